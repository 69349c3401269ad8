// Parameter text: name=value pairs separated by "|", as the host's parameter
// lists write them. Names compare ignoring case and surrounding blanks; the
// first "=" of a pair separates name from value; a pair without "=" is ignored.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tvo {

class TParameterList {
public:
    TParameterList() = default;
    explicit TParameterList(std::string_view text);

    // The value of the first pair with this name, or nullopt.
    std::optional<std::string> Find(std::string_view name) const;
    std::string Value(std::string_view name, std::string_view fallback = {}) const {
        auto v = Find(name);
        return v ? *v : std::string(fallback);
    }
    const std::vector<std::pair<std::string, std::string>>& Pairs() const { return FPairs; }

    // Adds a pair; Text() joins the pairs as "name=value|name=value".
    void Add(std::string name, std::string value) { FPairs.emplace_back(std::move(name), std::move(value)); }
    std::string Text() const;

private:
    std::vector<std::pair<std::string, std::string>> FPairs;
};

std::string_view TrimBlanks(std::string_view text);

} // namespace tvo
