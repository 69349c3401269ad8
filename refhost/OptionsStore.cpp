/*
 * Keeps option values in a map keyed by section, group and key. It loads them from a tab-separated
 * text file on construction and rewrites the whole file after each change. Load turns each line
 * into a map entry through SplitEntry and keeps the lines that fail exactly as read. Save writes
 * the map back through Escape, appends those kept lines, and writes everything to a temporary file
 * that is renamed over the store. An empty path makes both Load and Save return at once.
 */
#include "refhost/OptionsStore.h"

#include "platform/Dispatch.h"
#include "platform/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace tvo::refhost {

namespace {

// Inverse of SplitEntry's escapes: a tab inside a value becomes backslash-t, so it cannot be taken
// for a field separator on reload.
std::string Escape(const std::string& text) {
    std::string r;
    for (char c : text) {
        switch (c) {
        case '\t': r += "\\t"; break;
        case '\n': r += "\\n"; break;
        case '\r': r += "\\r"; break;
        case '\\': r += "\\\\"; break;
        default: r += c;
        }
    }
    return r;
}

// Splits one line into its tab-separated fields and undoes the escapes;
// false for an unknown escape or a trailing backslash.
bool SplitEntry(std::string_view line, std::vector<std::string>& fields) {
    // Starts with one empty field and adds one per tab, so a line with three tabs gives the four
    // fields Load requires.
    fields.assign(1, {});
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\t') {
            fields.emplace_back();
        } else if (c == '\\') {
            // A backslash as the last character has nothing to escape, and the line fails.
            if (++i == line.size()) return false;
            switch (line[i]) {
            case 't': fields.back() += '\t'; break;
            case 'n': fields.back() += '\n'; break;
            case 'r': fields.back() += '\r'; break;
            case '\\': fields.back() += '\\'; break;
            default: return false;
            }
        } else {
            fields.back() += c;
        }
    }
    return true;
}

} // namespace

OptionsStore::OptionsStore(std::string path) : FPath(std::move(path)) {
    Load();
}

void OptionsStore::Load() {
    if (FPath.empty()) return;
    const auto bytes = ReadFileBytes(FPath);
    if (!bytes) return; // no file yet
    std::vector<std::string> fields;
    size_t start = 0;
    while (start < bytes->size()) {
        size_t end = bytes->find('\n', start);
        if (end == std::string::npos) end = bytes->size();
        std::string_view line(bytes->data() + start, end - start);
        // Lines ending in CR LF read the same as lines ending in LF.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // After the last newline, start reaches the end, so a final newline adds no empty line.
        start = end + 1;
        if (line.empty() || line.front() == '#') continue;
        // A wrong field count also makes a line damaged; such lines are kept as read for Save to
        // append.
        if (!SplitEntry(line, fields) || fields.size() != 4) {
            FDamagedLines.emplace_back(line);
            continue;
        }
        // A key repeated in the file keeps the value from its last line.
        FValues[{fields[0], fields[1], fields[2]}] = fields[3];
    }
}

void OptionsStore::Save() const {
    if (FPath.empty()) return;
    std::string text = "# tvo-host options: section, group, key, value (tab separated)\n";
    // The map is ordered by the key tuple, so entries come out sorted by section, then group, then
    // key.
    for (const auto& [key, value] : FValues)
        text += Escape(std::get<0>(key)) + '\t' + Escape(std::get<1>(key)) + '\t' + Escape(std::get<2>(key)) +
                '\t' + Escape(value) + '\n';
    for (const auto& line : FDamagedLines)
        text += line + '\n';
    // Written beside the file and renamed over it, so that a failed write
    // never leaves a half-written store.
    std::error_code ec;
    const std::string folder = ExtractFilePath(FPath);
    // Directory errors go to ec and are not thrown; a folder that cannot be made shows up as a
    // failed write below.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    const std::string temporary = FPath + ".new";
    if (!WriteFileBytes(temporary, text) || std::rename(temporary.c_str(), FPath.c_str()) != 0) {
        const std::string reason = std::strerror(errno);
        // errno is read before remove, which could change it.
        std::remove(temporary.c_str());
        throw std::runtime_error("cannot write the options file " + FPath + ": " + reason);
    }
}

std::optional<std::string> OptionsStore::Read(const std::string& section, const std::string& group,
                                              const std::string& key) const {
    auto it = FValues.find({section, group, key});
    if (it == FValues.end()) return std::nullopt;
    return it->second;
}

void OptionsStore::Write(const std::string& section, const std::string& group, const std::string& key,
                         const std::string& value) {
    // The value is stored before Save, so when Save throws, the change stays in memory.
    FValues[{section, group, key}] = value;
    Save();
}

void OptionsStore::Remove(const std::string& section, const std::string& group, const std::string& key) {
    // erase returns the number of entries removed, so a missing key causes no save.
    if (FValues.erase({section, group, key})) Save();
}

bool OptionsStore::ReadBoolean(const std::string& section, const std::string& group, const std::string& key,
                               bool fallback) const {
    const auto value = Read(section, group, key);
    if (!value) return fallback;
    // SameText lets "TRUE" or "false" in any case match; other text goes to the Variant
    // conversion, and a DispatchError there gives the fallback.
    if (SameText(*value, "true")) return true;
    if (SameText(*value, "false")) return false;
    try {
        return Variant(*value).ToBool();
    } catch (const DispatchError&) {
        return fallback;
    }
}

void OptionsStore::WriteBoolean(const std::string& section, const std::string& group, const std::string& key,
                                bool value) {
    Write(section, group, key, value ? "True" : "False");
}

} // namespace tvo::refhost
