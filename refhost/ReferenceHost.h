// The reference host's services as the plug-in sees them: a client object
// (published through TarvoHost_GetClient) with the installed plug-ins, the
// workspace with its output panel and messages panel, the options store,
// the timers of the event loop, the progress indicator, the cursor, modal
// messages and server modules. Everything the plug-in does with them is kept
// in order, in memory, for tests and commands to inspect; an echo stream, when
// set, also shows it as it happens.
#pragma once

#include "platform/DispatchObject.h"
#include "refhost/EventLoop.h"
#include "refhost/OptionsStore.h"
#include "refhost/PluginLoader.h"

#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tvo::refhost {

struct HostConfig {
    std::string PluginPath;              // "" = Quorin.TVO beside the program
    std::string BaseFolder;              // "" = the program's folder
    std::string EmbeddedToolchainFolder; // the embedded-toolchain extension folder ("" = none)
    std::string OptionsFile;             // "" = options in memory only
    int64_t MainWindowHandle = 0x00010010;
    bool RegisterPluginFolder = true; // list the plug-in's folder as an installed plug-in (state 0)
};

// One message of the messages panel.
struct HostMessage {
    std::string Class;
    std::string Text;
    std::string Source;
    std::string Document;
    std::string CallBackProcess;
    std::string CallBackParameters;
    int32_t ImageIndex = -1;
    bool InUpdate = false; // added between BeginUpdate and EndUpdate
};

// A modal message or error dialog the plug-in showed.
enum class DialogKind { Message, Error };
struct HostDialog {
    DialogKind Kind;
    std::string Text;
};

struct InstalledPlugin {
    std::string Folder;
    int32_t State = 0; // the host skips items with a non-zero state
};

struct ProgressState {
    bool Active = false;
    std::string Caption;
    int32_t Total = 0;
    int64_t Position = 0;
    int32_t Runs = 0; // Begin calls so far
};

// Publishes `client` (borrowed; null to stop) to the plug-in in place of the
// reference host's own client: for programs that serve client objects of
// their own, such as tests with recording stand-ins.
void SetClientOverride(IDispatch* client);

class ReferenceHost {
public:
    explicit ReferenceHost(HostConfig config = {});
    ~ReferenceHost();
    ReferenceHost(const ReferenceHost&) = delete;
    ReferenceHost& operator=(const ReferenceHost&) = delete;

    // The host whose client TarvoHost_GetClient answers: the newest one alive.
    static ReferenceHost* Current();

    const HostConfig& Config() const { return FConfig; }
    IDispatch* Client() const { return FClient.Get(); }

    // The plug-in, loaded on first use (PluginError when it cannot be).
    PluginLoader& Plugin();
    // A new driver of the kind, or null when the plug-in serves no such kind.
    DispatchPtr CreateDriver(int32_t kind);

    EventLoop& Loop() { return FLoop; }
    OptionsStore& Options() { return *FOptions; }

    const std::vector<std::string>& OutputLines() const { return FOutputLines; }
    const std::vector<HostMessage>& Messages() const { return FMessages; }
    int MessageUpdateDepth() const { return FUpdateDepth; }
    const std::vector<HostDialog>& Dialogs() const { return FDialogs; }
    int BusyCursorDepth() const { return FBusyDepth; }
    const ProgressState& Progress() const { return FProgress; }

    const std::vector<InstalledPlugin>& InstalledPlugins() const { return FPlugins; }
    void AddInstalledPlugin(std::string folder, int32_t state = 0);
    // Named server modules ("PCB", "Sch", "FPGAFlow") the client hands out.
    void RegisterServerModule(const std::string& name, DispatchPtr module);
    // Serves one more operation on the client (replacing an earlier one): for
    // the services of a subsystem kept outside this class. The handler must
    // not outlive what it refers to; this host drops it when it goes.
    void ServeClient(DISPID dispid, DispatchObject::Handler handler) { FClient->On(dispid, std::move(handler)); }

    // The client and workspace objects, for further host services to add
    // their operations to.
    DispatchObject& ClientObject() { return *FClient; }
    DispatchObject& WorkspaceObject() { return *FWorkspace; }

    // Shows output lines, messages, dialogs and progress as they arrive
    // (null: silent).
    void SetEcho(std::ostream* echo) { FEcho = echo; }
    std::ostream* Echo() const { return FEcho; }

private:
    ComPtr<DispatchObject> NewObject(const char* service);
    void AddMessage(HostMessage message, const std::string& replaceMode);
    void BuildClient();
    void BuildWorkspace();
    void BuildServices();

    HostConfig FConfig;
    std::unique_ptr<PluginLoader> FPlugin;
    EventLoop FLoop;
    std::unique_ptr<OptionsStore> FOptions;
    std::vector<std::string> FOutputLines;
    std::vector<HostMessage> FMessages;
    int FUpdateDepth = 0;
    std::vector<HostDialog> FDialogs;
    int FBusyDepth = 0;
    ProgressState FProgress;
    std::vector<InstalledPlugin> FPlugins;
    std::map<std::string, DispatchPtr> FServerModules; // by upper-case name
    std::ostream* FEcho = nullptr;
    int32_t FProgressShown = -1; // last tenth of the progress echoed

    // Every object this host made; their handlers refer to this host and are
    // cleared when it goes, in case the plug-in still holds one.
    std::vector<ComPtr<DispatchObject>> FObjects;
    ComPtr<DispatchObject> FClient, FWorkspace, FMessagesManager, FTimerManager, FOptionsManager,
        FProgressIndicator, FPluginsRegistry;
    std::vector<ComPtr<DispatchObject>> FPluginItems;
    std::map<std::string, ComPtr<DispatchObject>> FOptionReaders, FOptionWriters;
};

} // namespace tvo::refhost
