// The saved state of the simulated board: "key value" lines, read back into
// a map. Values are decimal or 0x hex integers, or text without line breaks.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace tvo::refhost {

class StateText {
public:
    StateText() = default;
    // Parses saved text; throws std::runtime_error naming the line for a line
    // without a key.
    static StateText Parse(const std::string& text);

    void Put(const std::string& key, uint64_t value);
    void PutText(const std::string& key, const std::string& value);
    bool Has(const std::string& key) const { return FValues.count(key) != 0; }
    // Throws std::runtime_error when the key is missing or not a number.
    uint64_t Get(const std::string& key) const;
    uint64_t Get(const std::string& key, uint64_t fallback) const { return Has(key) ? Get(key) : fallback; }
    std::string GetText(const std::string& key) const;

    std::string Text() const;

private:
    std::map<std::string, std::string> FValues;
};

} // namespace tvo::refhost
