/*
 * Builds an in-memory host whose dispatch objects a plug-in calls: a client that hands out a
 * workspace with output and messages panels, timers on the event loop, option readers and writers
 * per section, a progress indicator, the installed-plug-in registry and named server modules.
 * Every object comes from NewObject, so the host keeps a reference to it and can clear its
 * handlers later; each handler captures the host and records the call in member state that tests
 * read back. The constructor registers the host in a process-wide list only after all objects
 * exist. TarvoHost_GetClient publishes either an override or the newest registered host's client.
 */
#include "refhost/ReferenceHost.h"

#include "host/Dispids.h"
#include "host/HostObjects.h"
#include "platform/Dispatch.h"
#include "platform/Files.h"

#include <algorithm>
#include <ostream>

namespace tvo::refhost {

namespace {

// The hosts alive, oldest first; the client of the newest is published.
std::vector<ReferenceHost*>& Hosts() {
    // Pointers are borrowed: the constructor appends and the destructor erases, so the list only
    // ever holds hosts that are alive.
    static std::vector<ReferenceHost*> hosts;
    return hosts;
}

// The value of a name=value pair of a "|"-separated parameter text (names
// ignoring case and surrounding blanks, the first "=" separating), or "".
std::string ParameterValue(std::string_view text, std::string_view name) {
    // The loop condition uses <= so that the last pair, which has no "|" after it, is still read;
    // after it, start passes the size and the loop ends. For example, "Class=Error| Text =a=b"
    // with name "text" gives "a=b", because only the key is trimmed and the value keeps any later
    // "=".
    size_t start = 0;
    while (start <= text.size()) {
        size_t bar = text.find('|', start);
        if (bar == std::string_view::npos) bar = text.size();
        const std::string_view pair = text.substr(start, bar - start);
        const size_t eq = pair.find('=');
        if (eq != std::string_view::npos) {
            std::string_view key = pair.substr(0, eq);
            while (!key.empty() && key.front() == ' ')
                key.remove_prefix(1);
            while (!key.empty() && key.back() == ' ')
                key.remove_suffix(1);
            if (SameText(key, name)) return std::string(pair.substr(eq + 1));
        }
        start = bar + 1;
    }
    return {};
}

// An absent value, or text the Variant conversion rejects with DispatchError, gives -1, the
// default image index of HostMessage.
int32_t ParseImageIndex(const std::string& text) {
    try {
        return text.empty() ? -1 : Variant(text).ToInt32();
    } catch (const DispatchError&) {
        return -1;
    }
}

[[noreturn]] void BadArgument(const std::string& message) {
    ThrowStatus(E_INVALIDARG, message);
}

} // namespace

// When the newest host is destroyed, the next older one still alive becomes current again.
ReferenceHost* ReferenceHost::Current() {
    return Hosts().empty() ? nullptr : Hosts().back();
}

ReferenceHost::ReferenceHost(HostConfig config) : FConfig(std::move(config)) {
    // Empty paths are filled in before any object is built, so the handlers and the lazy loader
    // only ever see resolved values.
    if (FConfig.PluginPath.empty()) FConfig.PluginPath = PluginLoader::DefaultPath();
    if (FConfig.BaseFolder.empty()) FConfig.BaseFolder = ProgramFolder();
    FOptions = std::make_unique<OptionsStore>(FConfig.OptionsFile);
    // The build steps only add handlers; those handlers read the other objects through this when
    // called, so each one finds every object in place. The plug-in folder entry needs the
    // registry's item list, so it is added after the services are built.
    BuildWorkspace();
    BuildServices();
    BuildClient();
    if (FConfig.RegisterPluginFolder) AddInstalledPlugin(ExtractFilePath(ExpandFileName(FConfig.PluginPath)));
    // Registration is the last step, so a constructor that throws leaves no dangling pointer in
    // the list.
    Hosts().push_back(this);
}

ReferenceHost::~ReferenceHost() {
    auto& hosts = Hosts();
    hosts.erase(std::remove(hosts.begin(), hosts.end(), this), hosts.end());
    // The plug-in may still hold these objects after the host is gone; clearing their handlers
    // drops the lambdas that capture this.
    for (auto& object : FObjects)
        object->ClearHandlers();
}

PluginLoader& ReferenceHost::Plugin() {
    // Loaded on first use; a host that never touches the plug-in never loads it.
    if (!FPlugin) FPlugin = std::make_unique<PluginLoader>(FConfig.PluginPath);
    return *FPlugin;
}

DispatchPtr ReferenceHost::CreateDriver(int32_t kind) {
    return Plugin().CreateDriver(kind);
}

ComPtr<DispatchObject> ReferenceHost::NewObject(const char* service) {
    auto object = DispatchObject::Make<DispatchObject>();
    if (service) object->AddService(service);
    // Recorded so the destructor can clear this object's handlers.
    FObjects.push_back(object);
    return object;
}

void ReferenceHost::AddInstalledPlugin(std::string folder, int32_t state) {
    // The folder always ends with a path delimiter.
    FPlugins.push_back({IncludeTrailingPathDelimiter(folder), state});
    const size_t index = FPlugins.size() - 1;
    auto item = NewObject("PluginItem");
    // Handlers capture the index rather than a reference, because a later push_back may reallocate
    // FPlugins; each call reads the entry's current folder and state.
    item->On(dispid::PluginItem::Folder,
             [this, index](const DispatchArgs&) { return Variant(FPlugins[index].Folder); });
    item->On(dispid::PluginItem::State,
             [this, index](const DispatchArgs&) { return Variant(FPlugins[index].State); });
    FPluginItems.push_back(item);
}

void ReferenceHost::RegisterServerModule(const std::string& name, DispatchPtr module) {
    // Upper-cased keys make lookup case-insensitive; registering a name again replaces the earlier
    // module.
    FServerModules[UpperCase(name)] = std::move(module);
}

void ReferenceHost::AddMessage(HostMessage message, const std::string& replaceMode) {
    // Stamped from the current BeginUpdate depth, so a message added at depth 1 or more is marked
    // as added inside an update.
    message.InUpdate = FUpdateDepth > 0;
    if (FEcho) *FEcho << "message: [" << message.Class << "] " << message.Text << "\n";
    // "IfSameClass" looks only at the last message: with messages of classes A then B, a new B
    // replaces the last one, but a new A is appended.
    if (replaceMode == "IfSameClass" && !FMessages.empty() &&
        SameText(FMessages.back().Class, message.Class)) {
        FMessages.back() = std::move(message);
        return;
    }
    // "OfSameClass" scans from the newest backwards and replaces the first match, wherever it is;
    // any other mode, including "", appends.
    if (replaceMode == "OfSameClass") {
        for (auto it = FMessages.rbegin(); it != FMessages.rend(); ++it)
            if (SameText(it->Class, message.Class)) {
                *it = std::move(message);
                return;
            }
    }
    FMessages.push_back(std::move(message));
}

void ReferenceHost::BuildWorkspace() {
    FMessagesManager = NewObject("MessagesManager");
    namespace m = dispid::MessagesManager;
    FMessagesManager->On(m::AddMessage, [this](const DispatchArgs& a) {
        // Arguments are positional: class and text are required, and each later field is read only
        // when the caller passed that many arguments.
        if (a.Count() < 2) ThrowStatus(DISP_E_BADPARAMCOUNT, "a message needs a class and a text");
        HostMessage message;
        message.Class = a.Str(0);
        message.Text = a.Str(1);
        if (a.Count() > 2) message.Source = a.Str(2);
        if (a.Count() > 3) message.Document = a.Str(3);
        if (a.Count() > 4) message.CallBackProcess = a.Str(4);
        if (a.Count() > 5) message.CallBackParameters = a.Str(5);
        if (a.Count() > 6) message.ImageIndex = a.Int(6);
        AddMessage(std::move(message), {});
        return Variant();
    });
    FMessagesManager->On(m::AddMessageParametric, [this](const DispatchArgs& a) {
        const std::string text = a.Str(0);
        HostMessage message;
        // Every field comes from one "|"-separated text such as "Class=Error|Text=x|ImageIndex=3";
        // absent names give "" (or -1 for the image index).
        message.Class = ParameterValue(text, "Class");
        message.Text = ParameterValue(text, "Text");
        message.Source = ParameterValue(text, "Source");
        message.Document = ParameterValue(text, "Document");
        message.CallBackProcess = ParameterValue(text, "CallBackProcess");
        message.ImageIndex = ParseImageIndex(ParameterValue(text, "ImageIndex"));
        // Callback parameters are not read from the text; they come only from an optional second
        // argument.
        if (a.Count() > 1) message.CallBackParameters = a.Str(1);
        std::string replace;
        if (SameText(ParameterValue(text, "ReplaceLastMessageIfSameClass"), "True")) replace = "IfSameClass";
        // Checked second, so when both flags are "True" the message replaces the newest one of its
        // class anywhere, not just the last one.
        if (SameText(ParameterValue(text, "ReplaceLastMessageOfSameClass"), "True")) replace = "OfSameClass";
        AddMessage(std::move(message), replace);
        return Variant();
    });
    FMessagesManager->On(m::BeginUpdate, [this](const DispatchArgs&) {
        ++FUpdateDepth;
        return Variant();
    });
    FMessagesManager->On(m::EndUpdate, [this](const DispatchArgs&) {
        // An EndUpdate without a matching BeginUpdate is ignored, so the depth never goes below
        // zero.
        if (FUpdateDepth > 0) --FUpdateDepth;
        return Variant();
    });

    FWorkspace = NewObject("Workspace");
    namespace w = dispid::Workspace;
    FWorkspace->On(w::AppendOutputLine, [this](const DispatchArgs& a) {
        // Lines are kept in arrival order; GetOutputLineCount reports how many there are.
        FOutputLines.push_back(a.Str(0));
        if (FEcho) *FEcho << "output: " << FOutputLines.back() << "\n";
        return Variant();
    });
    FWorkspace->On(w::GetOutputLineCount, [this](const DispatchArgs&) {
        return Variant(static_cast<int32_t>(FOutputLines.size()));
    });
    FWorkspace->On(w::GetMessagesManager,
                   [this](const DispatchArgs&) { return Variant(FMessagesManager.Get()); });
}

void ReferenceHost::BuildServices() {
    FTimerManager = NewObject("TimerManager");
    namespace t = dispid::TimerManager;
    FTimerManager->On(t::AddHandler, [this](const DispatchArgs& a) {
        DispatchPtr handler = a.Object(0);
        // A null handler is rejected with E_INVALIDARG; otherwise the loop's timer id is returned
        // as a 32-bit integer.
        if (!handler) BadArgument("a timer needs a handler");
        return Variant(static_cast<int32_t>(FLoop.AddTimer(std::move(handler), a.Int(1))));
    });
    FTimerManager->On(t::RemoveHandler, [this](const DispatchArgs& a) {
        // An unknown timer id raises E_INVALIDARG instead of doing nothing.
        if (!FLoop.RemoveTimer(a.UInt(0))) BadArgument("no timer " + std::to_string(a.UInt(0)));
        return Variant();
    });
    FTimerManager->On(t::Enable, [this](const DispatchArgs& a) {
        if (!FLoop.EnableTimer(a.UInt(0), a.Bool(1))) BadArgument("no timer " + std::to_string(a.UInt(0)));
        return Variant();
    });

    FOptionsManager = NewObject("OptionsManager");
    FOptionsManager->On(dispid::OptionsManager::GetOptionsReader, [this](const DispatchArgs& a) {
        const std::string section = a.Str(0);
        // One reader per section, made on first request; later requests for the same section
        // return the same object.
        auto& reader = FOptionReaders[section];
        if (!reader) {
            reader = NewObject("OptionsReader");
            // The section is captured by value, so the reader keeps working after the request's
            // argument text is gone.
            reader->On(dispid::OptionsReader::ReadBoolean, [this, section](const DispatchArgs& r) {
                return Variant(FOptions->ReadBoolean(section, r.Str(0), r.Str(1), r.Bool(2)));
            });
        }
        return Variant(reader.Get());
    });
    FOptionsManager->On(dispid::OptionsManager::GetOptionsWriter, [this](const DispatchArgs& a) {
        const std::string section = a.Str(0);
        // Writers are cached per section like readers, in a separate map.
        auto& writer = FOptionWriters[section];
        if (!writer) {
            writer = NewObject("OptionsWriter");
            writer->On(dispid::OptionsWriter::WriteBoolean, [this, section](const DispatchArgs& w) {
                FOptions->WriteBoolean(section, w.Str(0), w.Str(1), w.Bool(2));
                return Variant();
            });
        }
        return Variant(writer.Get());
    });

    FProgressIndicator = NewObject("ProgressIndicator");
    namespace p = dispid::ProgressIndicator;
    FProgressIndicator->On(p::Begin, [this](const DispatchArgs& a) {
        FProgress.Caption = a.Str(0);
        FProgress.Total = a.Int(1);
        // Begin always restarts the run, and resetting the echoed tenth lets the new run print its
        // tenths again.
        FProgress.Position = 0;
        FProgress.Active = true;
        ++FProgress.Runs;
        FProgressShown = -1;
        if (FEcho) *FEcho << "progress: " << FProgress.Caption << " 0%\n";
        return Variant();
    });
    FProgressIndicator->On(p::Step, [this](const DispatchArgs& a) {
        // Step advances by its argument, or by 1 when called without one.
        FProgress.Position += a.Count() > 0 ? a.Int(0) : 1;
        if (FEcho && FProgress.Active && FProgress.Total > 0) {
            // One line per tenth, so that a long transfer prints a handful.
            const auto tenth =
                static_cast<int32_t>(std::clamp<int64_t>(FProgress.Position * 10 / FProgress.Total, 0, 10));
            // Tenths 0 and 10 are never printed here, because Begin prints 0% and End prints
            // "done".
            if (tenth > FProgressShown && tenth > 0 && tenth < 10) {
                FProgressShown = tenth;
                *FEcho << "progress: " << FProgress.Caption << " " << tenth * 10 << "%\n";
            }
        }
        return Variant();
    });
    FProgressIndicator->On(p::End, [this](const DispatchArgs&) {
        // End after End, or End without Begin, prints nothing.
        if (FEcho && FProgress.Active) *FEcho << "progress: " << FProgress.Caption << " done\n";
        FProgress.Active = false;
        return Variant();
    });

    FPluginsRegistry = NewObject("PluginsRegistry");
    FPluginsRegistry->On(dispid::PluginsRegistry::Count, [this](const DispatchArgs&) {
        return Variant(static_cast<int32_t>(FPluginItems.size()));
    });
    FPluginsRegistry->On(dispid::PluginsRegistry::Item, [this](const DispatchArgs& a) {
        const int32_t index = a.Int(0);
        // An index out of range gives a null object, not an error.
        if (index < 0 || static_cast<size_t>(index) >= FPluginItems.size()) return Variant(nullptr);
        return Variant(FPluginItems[index].Get());
    });
}

void ReferenceHost::BuildClient() {
    FClient = NewObject("Client");
    namespace c = dispid::Client;
    FClient->On(c::GetMainWindowHandle,
                [this](const DispatchArgs&) { return Variant(FConfig.MainWindowHandle); });
    FClient->On(c::GetBaseFolder, [this](const DispatchArgs&) {
        // Folders are handed out with a trailing delimiter, even when configured without one.
        return Variant(IncludeTrailingPathDelimiter(FConfig.BaseFolder));
    });
    FClient->On(c::GetEmbeddedToolchainFolder, [this](const DispatchArgs&) {
        return Variant(IncludeTrailingPathDelimiter(FConfig.EmbeddedToolchainFolder));
    });
    FClient->On(c::GetPluginsRegistry,
                [this](const DispatchArgs&) { return Variant(FPluginsRegistry.Get()); });
    FClient->On(c::GetTimerManager, [this](const DispatchArgs&) { return Variant(FTimerManager.Get()); });
    FClient->On(c::GetOptionsManager, [this](const DispatchArgs&) { return Variant(FOptionsManager.Get()); });
    FClient->On(c::GetProgressIndicator,
                [this](const DispatchArgs&) { return Variant(FProgressIndicator.Get()); });
    FClient->On(c::GetWorkspace, [this](const DispatchArgs&) { return Variant(FWorkspace.Get()); });
    FClient->On(c::GetServerModuleByName, [this](const DispatchArgs& a) {
        auto it = FServerModules.find(UpperCase(a.Str(0)));
        // Lookup is case-insensitive, like registration.
        return it == FServerModules.end() ? Variant(nullptr) : Variant(it->second);
    });
    FClient->On(c::StartServer, [this](const DispatchArgs& a) {
        // Starts nothing; it answers true exactly when a module of that name, in any case, is
        // registered.
        return Variant(FServerModules.count(UpperCase(a.Str(0))) != 0);
    });
    FClient->On(c::ShowMessage, [this](const DispatchArgs& a) {
        FDialogs.push_back({DialogKind::Message, a.Str(0)});
        if (FEcho) *FEcho << "dialog: " << FDialogs.back().Text << "\n";
        return Variant();
    });
    FClient->On(c::ShowErrorDialog, [this](const DispatchArgs& a) {
        FDialogs.push_back({DialogKind::Error, a.Str(0)});
        if (FEcho) *FEcho << "error dialog: " << FDialogs.back().Text << "\n";
        return Variant();
    });
    FClient->On(c::BusyCursor, [this](const DispatchArgs&) {
        // Busy and restore calls nest; the depth shows how many busy calls are still unrestored.
        ++FBusyDepth;
        return Variant();
    });
    FClient->On(c::RestoreCursor, [this](const DispatchArgs&) {
        if (FBusyDepth > 0) --FBusyDepth;
        return Variant();
    });
    FClient->On(c::ProcessMessages, [this](const DispatchArgs&) {
        // Runs whatever the event loop has pending, such as due timers, inside the plug-in's call.
        FLoop.ProcessPending();
        return Variant();
    });
}

namespace {
// Borrowed and null by default; while set, it takes precedence over every host's own client.
IDispatch* ClientOverride = nullptr;
}

void SetClientOverride(IDispatch* client) { ClientOverride = client; }

} // namespace tvo::refhost

// The client the plug-in finds: a client set in place of the reference
// host's own, or else the client of the newest reference host alive;
// borrowed; null without either.
extern "C" tvo::IDispatch* TarvoHost_GetClient() {
    if (tvo::refhost::ClientOverride) return tvo::refhost::ClientOverride;
    tvo::refhost::ReferenceHost* host = tvo::refhost::ReferenceHost::Current();
    return host ? host->Client() : nullptr;
}
