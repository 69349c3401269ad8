// The reference host's services as the plug-in reaches them: through the
// published client and the DISPIDs of the host objects.
#include "TestSupport.h"

#include "core/AbstractClasses.h"
#include "host/HostObjects.h"
#include "refhost/ReferenceHost.h"

namespace tvo {
namespace {

using refhost::HostConfig;
using refhost::ReferenceHost;
using test::ScratchFolder;

// A client is published only while a ReferenceHost exists, and hosts nest like a stack: the newest
// host's client is published, and when it is destroyed the enclosing host's client is published
// again.
TEST(HostClient, PublishedWhileTheHostLives) {
    // Before any host is built, the lookup answers an empty client.
    EXPECT_FALSE(host::Client::GetClient());
    {
        HostConfig config;
        config.BaseFolder = "/opt/host";
        config.EmbeddedToolchainFolder = "/opt/toolchain";
        ReferenceHost outer(config);
        const host::Client client = host::Client::GetClient();
        ASSERT_TRUE(client);
        // Folders are answered with a trailing slash added, so "/opt/host" comes back as
        // "/opt/host/".
        EXPECT_EQ(client.GetBaseFolder(), "/opt/host/");
        EXPECT_EQ(client.GetEmbeddedToolchainFolder(), "/opt/toolchain/");
        EXPECT_EQ(client.GetMainWindowHandle(), config.MainWindowHandle);
        {
            ReferenceHost inner;
            // While the inner host lives it shadows the outer one.
            EXPECT_EQ(host::Client::GetClient().Get(), inner.Client());
        }
        EXPECT_EQ(host::Client::GetClient().Get(), outer.Client());
    }
    EXPECT_FALSE(host::Client::GetClient());
}

// An object kept past its host stays callable but no longer reaches the destroyed host: the call
// answers DISP_E_MEMBERNOTFOUND instead.
TEST(HostClient, ObjectsKeptAfterTheHostAnswerWithoutCrashing) {
    DispatchPtr workspace;
    {
        ReferenceHost host;
        workspace = host::Client::GetClient().GetWorkspace();
        host::Workspace(workspace).AppendOutputLine("while alive");
        // The line lands in the host's own record, which the test reads directly.
        EXPECT_EQ(host.OutputLines().size(), 1u);
    }
    EXPECT_EQ(
        TryCallDispatch(workspace.Get(), dispid::Workspace::AppendOutputLine, {Variant("late")}, nullptr),
        DISP_E_MEMBERNOTFOUND);
}

// The registry lists the plug-in named in the config first, with state 0, and then each added
// plug-in in order; every folder is answered with a trailing slash.
TEST(HostClient, InstalledPluginsRegistry) {
    HostConfig config;
    // Only the folder part is kept, so "/opt/plugins/Quorin/Quorin.TVO" is listed as
    // "/opt/plugins/Quorin/".
    config.PluginPath = "/opt/plugins/Quorin/Quorin.TVO";
    ReferenceHost host(config);
    host.AddInstalledPlugin("/opt/plugins/Other", 1);
    const DispatchPtr registry = host::Client::GetClient().GetPluginsRegistry();
    ASSERT_EQ(CallDispatch(registry, dispid::PluginsRegistry::Count).ToInt32(), 2);
    const std::pair<const char*, int32_t> expected[] = {{"/opt/plugins/Quorin/", 0},
                                                        {"/opt/plugins/Other/", 1}};
    for (int32_t i = 0; i < 2; ++i) {
        const DispatchPtr item = CallDispatch(registry, dispid::PluginsRegistry::Item, {i}).ToDispatch();
        EXPECT_EQ(CallDispatch(item, dispid::PluginItem::Folder).ToString(), expected[i].first);
        EXPECT_EQ(CallDispatch(item, dispid::PluginItem::State).ToInt32(), expected[i].second);
    }
    // Indices outside 0..Count-1, both past the end (2) and negative (-1), answer a null dispatch
    // rather than a failing status.
    EXPECT_FALSE(CallDispatch(registry, dispid::PluginsRegistry::Item, {2}).ToDispatch());
    EXPECT_FALSE(CallDispatch(registry, dispid::PluginsRegistry::Item, {-1}).ToDispatch());
}

TEST(HostClient, DialogsCursorProgressAndServerModules) {
    ReferenceHost host;
    const host::Client client = host::Client::GetClient();
    client.ShowMessage("first");
    client.ShowErrorDialog("second");
    // Both dialogs are recorded in call order, each with its kind and text.
    ASSERT_EQ(host.Dialogs().size(), 2u);
    EXPECT_EQ(host.Dialogs()[1].Kind, refhost::DialogKind::Error);
    EXPECT_EQ(host.Dialogs()[1].Text, "second");

    // The busy cursor is counted: two busy calls give depth 2, and one restore brings it to 1.
    client.BusyCursor();
    client.BusyCursor();
    client.RestoreCursor();
    EXPECT_EQ(host.BusyCursorDepth(), 1);
    client.RestoreCursor();
    // The surplus restore leaves the depth at 0 instead of going negative.
    client.RestoreCursor(); // one too many: the cursor stays restored
    EXPECT_EQ(host.BusyCursorDepth(), 0);

    // Begin sets the caption and total; Step without an argument advances by one and Step(9) by
    // nine, so the position is 1 + 9 = 10.
    const host::ProgressIndicator progress(client.GetProgressIndicator());
    progress.Begin("Programming Device Via JTag...", 400);
    progress.Step();
    progress.Step(9);
    EXPECT_TRUE(host.Progress().Active);
    EXPECT_EQ(host.Progress().Caption, "Programming Device Via JTag...");
    EXPECT_EQ(host.Progress().Total, 400);
    EXPECT_EQ(host.Progress().Position, 10);
    progress.End();
    EXPECT_FALSE(host.Progress().Active);

    // Before registration the lookup is empty; afterwards the name matches regardless of case, so
    // "fpgaflow" finds the module registered as "FPGAFlow".
    EXPECT_FALSE(client.GetServerModuleByName("FPGAFlow"));
    auto module = DispatchObject::Make<DispatchObject>();
    host.RegisterServerModule("FPGAFlow", DispatchPtr(module.Get()));
    EXPECT_EQ(client.GetServerModuleByName("fpgaflow").Get(), static_cast<IDispatch*>(module.Get()));
}

TEST(HostWorkspace, OutputLinesAndMessagesInOrder) {
    ReferenceHost host;
    const host::Workspace workspace(host::Client::GetClient().GetWorkspace());
    // Empty lines are kept as lines of their own, so the count is 2.
    workspace.AppendOutputLine("one");
    workspace.AppendOutputLine("");
    EXPECT_EQ(workspace.GetOutputLineCount(), 2);
    EXPECT_EQ(host.OutputLines(), (std::vector<std::string>{"one", ""}));

    // Each parameter string is a "|"-separated list of Key=Value pairs. Traced: Map done replaces
    // the running message because the last message has the same class; ERROR: x is appended; Map
    // redone then replaces the last ProcessFlowInfo message even though an error follows it;
    // ERROR: y is appended, since its replace flag is False.
    const host::MessagesManager messages = workspace.GetMessagesManager();
    messages.AddMessageParametric("Class=ProcessFlowInfo|Text=Running map...|Source=Map|Document=top.ngd|"
                                  "CallBackProcess=WorkspaceManager:View|ImageIndex=71",
                                  "ShowInOutput=1");
    // Replaces the last message when it is of the same class.
    messages.AddMessageParametric(
        "Class=ProcessFlowInfo|Text=Map done|ImageIndex=71|ReplaceLastMessageIfSameClass=True", "");
    messages.AddMessageParametric("Class=ProcessFlowError|Text=ERROR: x|ImageIndex=73", "");
    // Replaces the last message of its class wherever it is.
    messages.AddMessageParametric("Class=ProcessFlowInfo|Text=Map redone|ImageIndex=71|"
                                  "ReplaceLastMessageOfSameClass=True",
                                  "");
    // An ImageIndex that is not a number is stored as -1.
    messages.AddMessageParametric("Class=ProcessFlowError|Text=ERROR: y|ImageIndex=oops|"
                                  "ReplaceLastMessageIfSameClass=False",
                                  "");
    // Messages added between BeginUpdate and EndUpdate are marked InUpdate, and the balanced pair
    // brings the update depth back to 0.
    messages.BeginUpdate();
    messages.AddMessage("ProcessFlowInfo", "Downloading via JTAG", "Download", "", "", "", 71);
    messages.EndUpdate();
    // The short form takes only a class and a text.
    CallDispatch(messages.Get(), dispid::MessagesManager::AddMessage, {"Note", "short form"});

    const auto& m = host.Messages();
    ASSERT_EQ(m.size(), 5u);
    EXPECT_EQ(m[0].Text, "Map redone");
    EXPECT_EQ(m[0].ImageIndex, 71);
    EXPECT_EQ(m[1].Text, "ERROR: x");
    EXPECT_EQ(m[2].Text, "ERROR: y");
    EXPECT_EQ(m[2].ImageIndex, -1);
    EXPECT_EQ(m[3].Source, "Download");
    EXPECT_TRUE(m[3].InUpdate);
    EXPECT_FALSE(m[4].InUpdate);
    EXPECT_EQ(m[4].Class, "Note");
    EXPECT_EQ(host.MessageUpdateDepth(), 0);

    // The first replaced message kept the callback of the second one.
    EXPECT_EQ(m[0].CallBackParameters, "");
    // A single argument is fewer than the short form needs, so the call answers
    // DISP_E_BADPARAMCOUNT.
    EXPECT_EQ(TryCallDispatch(messages.Get(), dispid::MessagesManager::AddMessage, {Variant("only a class")},
                              nullptr),
              DISP_E_BADPARAMCOUNT);
}

// Values written through one host are saved to the OptionsFile and read back by a second host with
// the same config. The "cfg" folder does not exist beforehand, so the write has to create it.
TEST(HostOptions, PersistedToTheFile) {
    ScratchFolder folder;
    HostConfig config;
    config.OptionsFile = folder.Path() + "cfg/options";
    {
        ReferenceHost host(config);
        const host::OptionsManager options(host::Client::GetClient().GetOptionsManager());
        // An unset key answers the default passed in.
        EXPECT_TRUE(options.ReadBoolean("TarvoManager", "Pin States Panel", "Auto Install Library", true));
        options.WriteBoolean("TarvoManager", "Pin States Panel", "Auto Install Library", false);
        // The key holds a tab and an "=", which are significant in the file format, so it checks
        // that such keys survive the round trip.
        options.WriteBoolean("TarvoManager", "Pin States Panel", "Hide/Show Column: Bank\tA=B", true);
        EXPECT_FALSE(options.ReadBoolean("TarvoManager", "Pin States Panel", "Auto Install Library", true));
        // Sections are separate: the same group and key under "Other" are unset.
        EXPECT_FALSE(options.ReadBoolean("Other", "Pin States Panel", "Hide/Show Column: Bank\tA=B", false));
    }
    ReferenceHost host(config);
    const host::OptionsManager options(host::Client::GetClient().GetOptionsManager());
    EXPECT_FALSE(options.ReadBoolean("TarvoManager", "Pin States Panel", "Auto Install Library", true));
    EXPECT_TRUE(
        options.ReadBoolean("TarvoManager", "Pin States Panel", "Hide/Show Column: Bank\tA=B", false));
}

// Each entry is a line of four tab-separated fields (section, group, key, value), and "#" lines
// are comments. Three lines are skipped: the one with too few fields, the one with a bad escape
// and the one ending in a lone backslash. "maybe" is loaded but reads as the default, and "-1"
// before a CR LF reads as true.
TEST(HostOptions, DamagedLinesAreSkippedAndTheRestKept) {
    ScratchFolder folder;
    const std::string path = folder.Write("options", "# comment\n"
                                                     "S\tG\tgood\tTrue\n"
                                                     "too\tfew\tfields\n"
                                                     "S\tG\tbad escape\\q\tTrue\n"
                                                     "S\tG\tnot a boolean\tmaybe\n"
                                                     "S\tG\tnumber\t-1\r\n"
                                                     "S\tG\ttrailing\\");
    refhost::OptionsStore store(path);
    EXPECT_EQ(store.SkippedLines(), 3u);
    EXPECT_TRUE(store.ReadBoolean("S", "G", "good", false));
    EXPECT_FALSE(store.ReadBoolean("S", "G", "not a boolean", false));
    EXPECT_TRUE(store.ReadBoolean("S", "G", "not a boolean", true));
    EXPECT_TRUE(store.ReadBoolean("S", "G", "number", false));
    store.WriteBoolean("S", "G", "new", true);
    refhost::OptionsStore again(path);
    // The four entries are good, not a boolean, number and new.
    EXPECT_EQ(again.Count(), 4u);
    // Skipped lines are written back verbatim, so the reload skips the same three.
    EXPECT_EQ(again.SkippedLines(), 3u); // written back as they were
    EXPECT_NE(ReadFileBytes(path).value_or("").find("S\tG\tbad escape\\q\tTrue\n"), std::string::npos);
}

// A folder cannot be created below a regular file, so the save fails and WriteBoolean answers
// E_UNEXPECTED. The value still stays in memory.
TEST(HostOptions, AFailedWriteIsReported) {
    ScratchFolder folder;
    const std::string blocker = folder.Write("file");
    HostConfig config;
    config.OptionsFile = blocker + "/options"; // below a file: cannot be written
    ReferenceHost host(config);
    const DispatchPtr writer = CallDispatch(host::Client::GetClient().GetOptionsManager(),
                                            dispid::OptionsManager::GetOptionsWriter, {"S"})
                                   .ToDispatch();
    EXPECT_EQ(TryCallDispatch(writer.Get(), dispid::OptionsWriter::WriteBoolean, {"G", "K", true}, nullptr),
              E_UNEXPECTED);
    EXPECT_TRUE(host.Options().ReadBoolean("S", "G", "K", false)); // kept in memory
}

// A plug-in timer handler that records the identifiers it is called with.
class RecordingTimerHandler : public TAbstractTimerHandler {
public:
    // Records the loop's current time (0 with no loop attached) with the identifier before running
    // the hook, so Fired.size() already counts the call in progress.
    void HandleTimer(int32_t timerId) override {
        Fired.push_back({Loop ? Loop->Now() : 0, timerId});
        if (OnFire) OnFire(timerId);
    }
    std::vector<std::pair<uint64_t, int32_t>> Fired;
    refhost::EventLoop* Loop = nullptr;
    std::function<void(int32_t)> OnFire;
};

// With 100 ms and 250 ms timers over 500 ms, fast fires at 100, 200, 300, 400 and 500 and slow at
// 250 and 500, which makes 7 calls. At the tie at 500, fast, added first, comes first.
TEST(HostTimers, FireInOrderOfDueTime) {
    ReferenceHost host;
    auto handler = MakeCounted<RecordingTimerHandler>();
    handler->Loop = &host.Loop();
    const host::TimerManager timers(host::Client::GetClient().GetTimerManager());
    const uint32_t fast = timers.AddHandler(handler.Get(), 100);
    const uint32_t slow = timers.AddHandler(handler.Get(), 250);
    EXPECT_EQ(host.Loop().RunFor(500), 7u);
    using Fire = std::pair<uint64_t, int32_t>;
    const auto f = static_cast<int32_t>(fast), s = static_cast<int32_t>(slow);
    EXPECT_EQ(handler->Fired,
              (std::vector<Fire>{{100, f}, {200, f}, {250, s}, {300, f}, {400, f}, {500, f}, {500, s}}));

    // Disabled timers stay quiet; enabling restarts the interval from now.
    handler->Fired.clear();
    timers.Enable(fast, false);
    // RunTicks counts firings, not milliseconds: with fast disabled, the only firing is slow's at
    // 750.
    EXPECT_EQ(host.Loop().RunTicks(1), 1u);
    EXPECT_EQ(handler->Fired, (std::vector<Fire>{{750, s}}));
    // Re-enabled at 750, fast is next due at 850 rather than on its old schedule, and again at
    // 950, before slow's 1000.
    timers.Enable(fast, true);
    EXPECT_EQ(host.Loop().RunTicks(2), 2u);
    EXPECT_EQ(handler->Fired, (std::vector<Fire>{{750, s}, {850, f}, {950, f}}));

    timers.RemoveHandler(fast);
    timers.RemoveHandler(slow);
    EXPECT_EQ(host.Loop().RunTicks(5), 0u);
    // Removing an identifier already removed, or adding a null handler, answers E_INVALIDARG.
    EXPECT_EQ(
        TryCallDispatch(timers.Get(), dispid::TimerManager::RemoveHandler, {Variant(int32_t(fast))}, nullptr),
        E_INVALIDARG);
    EXPECT_EQ(
        TryCallDispatch(timers.Get(), dispid::TimerManager::AddHandler, {Variant(nullptr), 10}, nullptr),
        E_INVALIDARG);
}

// A 1 ms timer fires at 1, 2 and 3. Each firing posts one work item and runs it through
// ProcessMessages, and the third firing removes its own timer, so RunFor(10) reports 3 and no
// timers remain.
TEST(HostTimers, HandlerMayRemoveItsTimerAndPumpTheLoop) {
    ReferenceHost host;
    auto handler = MakeCounted<RecordingTimerHandler>();
    handler->Loop = &host.Loop();
    const host::Client client = host::Client::GetClient();
    const host::TimerManager timers(client.GetTimerManager());
    int posted = 0;
    handler->OnFire = [&](int32_t id) {
        host.Loop().Post([&] { ++posted; });
        client.ProcessMessages(); // runs the posted work, does not re-enter this timer
        if (handler->Fired.size() == 3) timers.RemoveHandler(static_cast<uint32_t>(id));
    };
    timers.AddHandler(handler.Get(), 1);
    EXPECT_EQ(host.Loop().RunFor(10), 3u);
    EXPECT_EQ(posted, 3);
    EXPECT_EQ(host.Loop().TimerCount(), 0u);
}

// The handler is added straight to the loop. Its exceptions are caught and counted without
// stopping the timer: 10 ms over 30 ms gives 3 firings and 3 failures.
TEST(HostTimers, FailingHandlerIsCountedAndKeepsFiring) {
    ReferenceHost host;
    auto handler = MakeCounted<RecordingTimerHandler>();
    handler->OnFire = [](int32_t) { throw std::runtime_error("boom"); };
    host.Loop().AddTimer(AsDispatch(handler), 10);
    EXPECT_EQ(host.Loop().RunFor(30), 3u);
    EXPECT_EQ(host.Loop().FailedTimerCalls(), 3u);
}

} // namespace
} // namespace tvo
