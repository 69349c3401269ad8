// tvo-host serve: the hard device viewer of a simulated device as a live web
// page on the loopback interface.
#include "refhost/Cli.h"
#include "refhost/web/HttpServer.h"
#include "refhost/web/InstrumentSession.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <ostream>

namespace tvo::refhost {

namespace {

std::atomic<bool> StopRequested{false};

extern "C" void RequestStop(int) {
    StopRequested = true;
}

// How long the server waits for the network at most between two looks at
// the clock and the stop flag.
constexpr int LongestWaitMs = 50;

int RunServe(CommandContext& context, const std::vector<std::string>& argsIn) {
    ArgList args(argsIn);
    SessionConfig config;
    config.ProjectFolder = args.TakeOption("--project").value_or("");
    config.BoardFolder = args.TakeOption("--board").value_or("");
    config.Target = args.TakeOption("--target").value_or("");
    int32_t port = 0;
    if (auto text = args.TakeOption("--port")) {
        port = ParseInt(*text, "--port");
        if (port < 0 || port > 65535) throw UsageError("--port takes a port 0..65535 (0: any free port)");
    }
    std::optional<int32_t> seconds;
    if (auto text = args.TakeOption("--seconds")) {
        seconds = ParseInt(*text, "--seconds");
        if (*seconds <= 0) throw UsageError("--seconds must be positive");
    }
    const std::vector<std::string> positional = args.Positional();
    if (positional.size() != 1)
        throw UsageError("usage: tvo-host serve <kind> [--project DIR] [--board DIR] [--port P]");

    const DispatchPtr driver = context.Driver(positional[0]);
    std::unique_ptr<InstrumentSession> session;
    try {
        session = std::make_unique<InstrumentSession>(context.Host(), driver, config);
    } catch (const std::runtime_error& e) {
        throw OperationFailed(e.what());
    }
    WebApp app(*session);
    std::unique_ptr<HttpServer> server;
    try {
        server = std::make_unique<HttpServer>(static_cast<uint16_t>(port), [&](const HttpRequest& request) {
            struct Answering {
                InstrumentSession& Session;
                ~Answering() { Session.SetAnsweringRequest(false); }
            } answering{*session};
            session->SetAnsweringRequest(true);
            return app.Handle(request);
        });
    } catch (const std::runtime_error& e) {
        throw OperationFailed(e.what());
    }
    context.Out << "serve-port: " << server->Port() << "\n"
                << "serve-url: http://127.0.0.1:" << server->Port() << "/" << std::endl;

    StopRequested = false;
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds.value_or(0));
    auto serving = [&] { return !StopRequested && (!seconds || std::chrono::steady_clock::now() < end); };
    // One turn: requests, then the clock. A modal dialog of the plug-in
    // turns it from inside its own run.
    session->SetPump([&] {
        server->Poll(session->MillisecondsToNextTick(LongestWaitMs));
        session->Advance();
        return serving();
    });
    while (serving()) {
        server->Poll(session->MillisecondsToNextTick(LongestWaitMs));
        session->Advance();
        session->RunPostedWork();
    }
    session->SetPump({});
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    context.Out << "serve: stopped" << std::endl;
    return 0;
}

const CommandRegistration serve{
    {"serve", "<kind> [--project DIR] [--board DIR] [--target NAME] [--port P] [--seconds S]",
     "shows the hard device viewer of the kind on a simulated board as a live web page on 127.0.0.1 "
     "(port 0 or none: a free port, printed as serve-port: N) until interrupted or S seconds pass",
     RunServe}};

} // namespace
} // namespace tvo::refhost
