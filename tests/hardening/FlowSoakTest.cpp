// The build flow's vendor-tool stage run a thousand times with stand-in tools
// that succeed, fail, hang until the run is stopped, and leave helpers behind
// that hold the output open: afterwards no process, no file descriptor and
// no file is left over.
#include "../flow/FakeHost.h"
#include "../flow/TestSupport.h"
#include "flow/FlowStage_VendorProcess.h"
#include "host/Dispids.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <filesystem>
#include <set>
#include <unistd.h>

namespace tvo {
namespace {

using R = TFlowRunResult;

constexpr const char* Definitions = R"(<Options>
  <command_filename>map.cmd</command_filename>
  <command pos="head">run</command>
  <section Id="Output">
    <option id="Part"><kind>string</kind><flag>part</flag><default_value>xc7vx485t</default_value></option>
  </section>
</Options>
)";

class ToolStage : public TFlowStage_VendorProcess {
public:
    ToolStage(IDispatch* driver, std::string path)
        : TFlowStage_VendorProcess(".ngd", ".ncd", "_map.mrp", "Map", "&Map", "Map Design", "MAP",
                                   std::move(path), driver) {}
    std::string DefaultOptionsFileName() override { return "DefaultOptions_Soak.xml"; }
};

size_t OpenDescriptors() {
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)entry;
        ++count;
    }
    return count;
}

// Processes whose parent is this one, zombies included.
std::vector<long> Children() {
    std::vector<long> children;
    const std::string self = std::to_string(getpid());
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string stat = test::ReadText(entry.path().string() + "/stat");
        const size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        // After ") S " comes the parent's id.
        const size_t start = close + 4;
        const size_t end = stat.find(' ', start);
        if (end != std::string::npos && stat.substr(start, end - start) == self)
            children.push_back(std::stol(name));
    }
    return children;
}

std::set<std::string> FilesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

TEST(FlowSoak, AThousandRunsLeaveNoProcessDescriptorOrFileBehind) {
    test::TempDir dir;
    test::FakeHost host(dir.Path());
    test::WriteText(dir / "DefaultOptions_Soak.xml", Definitions);
    const std::string design = dir / "design";
    std::filesystem::create_directory(design);
    auto driver = DispatchObject::Make<test::FakeObject>();
    driver->On(dispid::DeviceInformation::GetDeviceName,
               [](const DispatchArgs&) { return Variant("XC7VX485T"); });
    driver->On(dispid::DeviceInformation::GetVendorName,
               [](const DispatchArgs&) { return Variant("Xilinx"); });
    host.AddProject("/p/top.PrjFpg");

    const size_t descriptorsBefore = OpenDescriptors();
    const std::vector<long> childrenBefore = Children();
    std::vector<long> helpers;
    struct Kind {
        const char* Name;
        std::string Args;
        R Result;
    };
    const Kind kinds[] = {
        {"succeeds", "--say \"INFO:Map:1 - fine\" --write top.ncd", R::eFlowRun_Success},
        {"reports an error", "--err \"ERROR:Map:3 - broken\" --write top.ncd", R::eFlowRun_Failure},
        {"exits with a failure and no output file", "--say done --exit 3", R::eFlowRun_Failure},
        {"hangs until stopped", "--ignore-term --say ready --sleep 60000 --write top.ncd",
         R::eFlowRun_Cancelled},
        {"leaves a helper behind and hangs until stopped",
         "--spawn-sleeper helper.pid --say ready --sleep 60000", R::eFlowRun_Cancelled},
    };
    for (int run = 0; run < 1000; ++run) {
        const Kind& kind = kinds[run % std::size(kinds)];
        // A new stage now and then, as the host makes one for each flow it builds.
        auto stage = MakeCounted<ToolStage>(driver.Get(), test::StandinTool());
        stage->SetBasePath(design + "/top");
        stage->ProjectChanged("/p/top.PrjFpg");
        stage->Options->CustomUser_Scr = kind.Args;
        host.OnPump = [&] {
            if (!host.Output.empty() && host.Output.back() == "ready") stage->Stop();
        };
        host.Output.clear();
        host.Messages.clear();
        const auto result = static_cast<R>(
            CallDispatch(AsDispatch(stage), dispid::ProcessFlow::Run, {Variant(nullptr)}).ToInt32());
        ASSERT_EQ(result, kind.Result) << kind.Name << " (run " << run << ")";
        const std::string pidFile = design + "/helper.pid";
        if (FileExists(pidFile)) {
            helpers.push_back(std::stol(test::ReadText(pidFile)));
            std::filesystem::remove(pidFile);
        }
        ASSERT_EQ(OpenDescriptors(), descriptorsBefore) << kind.Name << " (run " << run << ")";
        ASSERT_EQ(Children(), childrenBefore) << kind.Name << " (run " << run << ")";
    }
    host.OnPump = nullptr;
    EXPECT_EQ(helpers.size(), 200u);
    for (long pid : helpers) {
        // The group's kill reaches a helper at once, but it may take a moment
        // to end (the last one was killed just now).
        for (int wait = 0; wait < 200 && test::ProcessAlive(pid); ++wait)
            usleep(10000);
        EXPECT_FALSE(test::ProcessAlive(pid)) << "helper " << pid << " outlived its tool";
    }
    // The design folder holds the command file, the output and its backup only.
    for (const std::string& name : FilesIn(design))
        EXPECT_TRUE(name == "map.cmd" || name == "top.ncd" || name == "top.~.ncd") << name;
    EXPECT_EQ(host.BusyCursors, host.RestoredCursors);
}

} // namespace
} // namespace tvo
