// The reading of the reference host's small ini files (project manifests,
// vendor-tool settings): a reader takes every name = value line in turn; the
// first fault it notes, or a line that is not name = value, is raised as
// std::runtime_error naming the file and the line.
#pragma once

#include <string>

namespace tvo::refhost {

class IniReader {
public:
    virtual ~IniReader() = default;
    // `what` names the kind of file in the errors ("project manifest").
    void Read(const std::string& path, const std::string& what);

protected:
    // One name = value line of a section; false (after Fail) when it does not read.
    virtual bool Take(const char* section, const char* key, const char* value) = 0;
    bool Fail(std::string message);

private:
    static int Handler(void* user, const char* section, const char* key, const char* value);
    std::string FError;
};

} // namespace tvo::refhost
