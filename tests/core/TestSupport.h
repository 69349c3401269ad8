// Helpers shared by the core tests: calling an object through Invoke as the
// host does, a driver on the generic base with its own picture folder, and a
// temporary folder per test.
#pragma once

#include "core/TarvoDriver.h"
#include "platform/Dispatch.h"
#include "platform/DispatchObject.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace tvo::test {

// The status and the result (as Variant::Describe shows it) of one call.
struct Answer {
    HRESULT Status;
    std::string Result;
    friend bool operator==(const Answer&, const Answer&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Answer& a) {
        char status[16];
        std::snprintf(status, sizeof status, "0x%08X", static_cast<uint32_t>(a.Status));
        return out << "{" << status << ", " << a.Result << "}";
    }
};

inline Answer Ask(IDispatch* object, DISPID dispid, const std::vector<Variant>& args = {}) {
    Variant result;
    const HRESULT status = TryCallDispatch(object, dispid, args, &result);
    return {status, result.Describe()};
}
template <class T> Answer Ask(T& object, DISPID dispid, const std::vector<Variant>& args = {}) {
    return Ask(static_cast<IDispatch*>(&object), dispid, args);
}

inline Answer Ok(std::string result) {
    return {S_OK, std::move(result)};
}
inline Answer Fails(HRESULT status) {
    return {status, "VT_EMPTY:"};
}

// A fresh folder below the temporary folder, removed with the object.
class ScratchFolder {
public:
    ScratchFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name =
            std::string("tvo-") + (info ? info->test_suite_name() + std::string("-") + info->name() : "t");
        for (char& c : name)
            if (c == '/') c = '_';
        static int serial = 0;
        FPath = TempFolder() + name + "-" + std::to_string(::getpid()) + "-" + std::to_string(++serial) + "/";
        std::filesystem::remove_all(FPath);
        std::filesystem::create_directories(FPath);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(FPath, ec);
    }
    const std::string& Path() const { return FPath; }
    // Creates the file (and its folders) below this folder; answers its path.
    std::string Write(const std::string& relative, const std::string& bytes = "x") const {
        const std::string path = FPath + relative;
        std::filesystem::create_directories(ExtractFilePath(path));
        EXPECT_TRUE(WriteFileBytes(path, bytes)) << path;
        return path;
    }

private:
    std::string FPath;
};

// The generic driver, looking for the generic device picture below its own
// folder instead of the test program's.
class TestDriver : public TTarvoDriver {
public:
    explicit TestDriver(std::string programFolder = {})
        : TTarvoDriver(".EDN"), FProgramFolder(std::move(programFolder)) {
        if (FProgramFolder.empty()) FProgramFolder = FOwnFolder.Path();
    }
    std::string HostProgramFolder() override { return FProgramFolder; }

private:
    ScratchFolder FOwnFolder;
    std::string FProgramFolder;
};

} // namespace tvo::test
