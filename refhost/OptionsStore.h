// The reference host's options store: values by section, group and key,
// kept in memory and, when the store has a file, written to it after every
// change. The file holds one entry per line: section, group, key and value
// separated by tabs, with \t, \n, \r and \\ escaped. Lines that do not read
// as an entry are skipped on load and counted, and written back unchanged at
// the end of the file, so that saving loses nothing.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace tvo::refhost {

class OptionsStore {
public:
    // path "" keeps the values in memory only.
    explicit OptionsStore(std::string path = {});

    const std::string& Path() const { return FPath; }
    size_t SkippedLines() const { return FDamagedLines.size(); }
    size_t Count() const { return FValues.size(); }

    std::optional<std::string> Read(const std::string& section, const std::string& group,
                                    const std::string& key) const;
    // Stores the value and saves the file; throws std::runtime_error when the
    // file cannot be written (the value is kept in memory all the same).
    void Write(const std::string& section, const std::string& group, const std::string& key,
               const std::string& value);

    // Forgets the value (saving the file as Write does); nothing happens
    // when there is none.
    void Remove(const std::string& section, const std::string& group, const std::string& key);

    // A Boolean is stored as "True" or "False"; a value that does not read as
    // a Boolean ("true"/"false" in any case, or an integer) gives the fallback.
    bool ReadBoolean(const std::string& section, const std::string& group, const std::string& key,
                     bool fallback) const;
    void WriteBoolean(const std::string& section, const std::string& group, const std::string& key,
                      bool value);

private:
    void Load();
    void Save() const;

    using Key = std::tuple<std::string, std::string, std::string>;
    std::string FPath;
    std::map<Key, std::string> FValues;
    std::vector<std::string> FDamagedLines;
};

} // namespace tvo::refhost
