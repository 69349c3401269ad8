/*
 * Serves HTTP on the loopback interface through libmicrohttpd, which runs no thread of its own
 * here: Poll drives every callback on the caller's thread. HttpServerGlue holds the static
 * callbacks, each given the HttpServer as context. The first callback of a request creates an
 * HttpExchange, copies the headers and runs the host, origin and declared-length checks before any
 * body is read. Later callbacks append body pieces, and the last one calls the handler and queues
 * its answer. Completed frees the exchange however the request ended.
 */
#include "refhost/web/HttpServer.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace tvo::refhost {

namespace {

// Each char goes through unsigned char so that bytes above 127 never hand std::tolower a negative
// value.
std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

// The name is looked up as given, so the caller must pass it in lower case, as CollectHeader
// stores it; an absent header and an empty one both come back as "".
std::string HttpRequest::Header(const std::string& lowerCaseName) const {
    auto it = Headers.find(lowerCaseName);
    return it == Headers.end() ? std::string() : it->second;
}

HttpResponse HttpResponse::Text(int status, std::string body) {
    HttpResponse response;
    response.Status = status;
    response.Body = std::move(body);
    // A newline is added only to a non-empty body that lacks one: "ok" becomes "ok\n", while ""
    // stays empty.
    if (!response.Body.empty() && response.Body.back() != '\n') response.Body += '\n';
    return response;
}

// One request as it arrives in pieces.
struct HttpExchange {
    HttpRequest Request;
    bool Rejected = false; // a response went out before the body was read
};

struct HttpServerGlue {
    // Answering MHD_NO drops a connection from any address IsLoopback rejects, before a byte of it
    // is read.
    static MHD_Result Accept(void* self, const sockaddr* address, socklen_t) {
        (void)self;
        return HttpServer::IsLoopback(address) ? MHD_YES : MHD_NO;
    }

    static MHD_Result CollectValue(void* target, MHD_ValueKind, const char* key, const char* value) {
        auto& values = *static_cast<std::map<std::string, std::string>*>(target);
        if (key) values[key] = value ? value : "";
        return MHD_YES;
    }

    // Headers by lower-case name; a name given twice is kept as "\n" so
    // that no check reads one copy while the handler reads the other.
    static MHD_Result CollectHeader(void* target, MHD_ValueKind, const char* key, const char* value) {
        auto& values = *static_cast<std::map<std::string, std::string>*>(target);
        if (!key) return MHD_YES;
        const auto [it, added] = values.emplace(Lower(key), value ? value : "");
        // The "\n" fails every later check: as Host it matches no own name (421), as Origin it is
        // non-empty and foreign (403 on a changing method), and as Content-Length it does not
        // parse (413).
        if (!added) it->second = "\n";
        return MHD_YES;
    }

    static MHD_Result Queue(MHD_Connection* connection, const HttpResponse& answer) {
        MHD_Response* response = MHD_create_response_from_buffer(
            answer.Body.size(), const_cast<char*>(answer.Body.data()), MHD_RESPMEM_MUST_COPY);
        if (!response) return MHD_NO;
        MHD_add_response_header(response, "Content-Type", answer.ContentType.c_str());
        MHD_add_response_header(response, "X-Content-Type-Options", "nosniff");
        MHD_add_response_header(response, "Cache-Control", "no-store");
        for (const auto& [name, value] : answer.Headers)
            MHD_add_response_header(response, name.c_str(), value.c_str());
        const MHD_Result queued =
            MHD_queue_response(connection, static_cast<unsigned>(answer.Status), response);
        MHD_destroy_response(response);
        return queued;
    }

    static MHD_Result Request(void* self, MHD_Connection* connection, const char* url, const char* method,
                              const char*, const char* uploadData, size_t* uploadSize, void** state) {
        HttpServer& server = *static_cast<HttpServer*>(self);
        // The library keeps *state per request: it is null on the first call, which has the
        // headers but no body, and holds the HttpExchange pointer on every later call.
        auto* exchange = static_cast<HttpExchange*>(*state);
        if (!exchange) {
            // Once released into *state, the exchange is owned by the library's per-request state,
            // and Completed deletes it, also for requests refused below.
            auto fresh = std::make_unique<HttpExchange>();
            HttpRequest& request = fresh->Request;
            request.Method = method ? method : "";
            request.Path = url ? url : "";
            MHD_get_connection_values(connection, MHD_HEADER_KIND, &CollectHeader, &request.Headers);
            MHD_get_connection_values(connection, MHD_GET_ARGUMENT_KIND, &CollectValue, &request.Query);
            *state = fresh.release();
            exchange = static_cast<HttpExchange*>(*state);
            // Refused before any body is read.
            if (!server.IsOwnHost(request.Header("host"))) {
                exchange->Rejected = true;
                return Queue(connection, HttpResponse::Text(421, "this server answers only on 127.0.0.1"));
            }
            // A page of another site may send requests here through the
            // person's browser: only this server's own pages may change
            // anything.
            const bool reading = request.Method == "GET" || request.Method == "HEAD";
            const std::string origin = request.Header("origin");
            if (!reading && !origin.empty() && !server.IsOwnOrigin(origin)) {
                exchange->Rejected = true;
                return Queue(connection, HttpResponse::Text(403, "requests from other sites are refused"));
            }
            // Text that is not all digits, or that overflows size_t, becomes SIZE_MAX, so "12abc"
            // or a 30-digit length is answered 413 like a real oversize body.
            const std::string length = request.Header("content-length");
            size_t declared = 0;
            if (!length.empty()) {
                const auto [end, error] = std::from_chars(length.data(), length.data() + length.size(), declared);
                if (error != std::errc() || end != length.data() + length.size()) declared = SIZE_MAX;
            }
            if (declared > server.FLimits.MaxBody) {
                exchange->Rejected = true;
                return Queue(connection, HttpResponse::Text(413, "request body too large"));
            }
            return MHD_YES;
        }
        // A non-zero *uploadSize carries one piece of body; setting it back to 0 tells the library
        // the piece was consumed.
        if (*uploadSize > 0) {
            // A body without a declared length (chunked) that outgrows the
            // limit cannot be answered half-read: the connection is closed.
            if (exchange->Rejected || exchange->Request.Body.size() + *uploadSize > server.FLimits.MaxBody)
                return MHD_NO;
            exchange->Request.Body.append(uploadData, *uploadSize);
            *uploadSize = 0;
            return MHD_YES;
        }
        // This is the final call of a refused request: its answer is already queued, so the
        // handler is not called.
        if (exchange->Rejected) return MHD_YES;
        ++server.FServed;
        HttpResponse answer;
        try {
            // Any exception becomes a 500 answer so that it never propagates into the C library;
            // the increment above still counts the call.
            answer = server.FHandler(exchange->Request);
        } catch (const std::exception& e) {
            answer = HttpResponse::Text(500, std::string("internal error: ") + e.what());
        } catch (...) {
            answer = HttpResponse::Text(500, "internal error");
        }
        return Queue(connection, answer);
    }

    static void Completed(void*, MHD_Connection*, void** state, MHD_RequestTerminationCode) {
        delete static_cast<HttpExchange*>(*state);
        *state = nullptr;
    }
};

HttpServer::HttpServer(uint16_t port, Handler handler, HttpLimits limits)
    : FHandler(std::move(handler)), FLimits(limits) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    FDaemon = MHD_start_daemon(
        MHD_USE_AUTO, port, &HttpServerGlue::Accept, this, &HttpServerGlue::Request, this,
        MHD_OPTION_SOCK_ADDR, reinterpret_cast<const sockaddr*>(&address), MHD_OPTION_CONNECTION_MEMORY_LIMIT,
        static_cast<size_t>(FLimits.ConnectionMemory), MHD_OPTION_CONNECTION_TIMEOUT,
        static_cast<unsigned>(FLimits.IdleTimeoutSeconds), MHD_OPTION_CONNECTION_LIMIT,
        static_cast<unsigned>(FLimits.MaxConnections), MHD_OPTION_NOTIFY_COMPLETED, &HttpServerGlue::Completed,
        this, MHD_OPTION_STRICT_FOR_CLIENT, 1, MHD_OPTION_END);
    if (!FDaemon) throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port));
    // With port 0 the system picks a free port, so the port actually bound is read back from the
    // listening socket; IsOwnHost matches against it.
    const MHD_DaemonInfo* info = MHD_get_daemon_info(FDaemon, MHD_DAEMON_INFO_LISTEN_FD);
    sockaddr_in bound{};
    socklen_t size = sizeof bound;
    if (!info || getsockname(info->listen_fd, reinterpret_cast<sockaddr*>(&bound), &size) != 0) {
        // The daemon is stopped here because the destructor does not run when a constructor
        // throws.
        MHD_stop_daemon(FDaemon);
        throw std::runtime_error("cannot tell the port of the server");
    }
    FPort = ntohs(bound.sin_port);
}

HttpServer::~HttpServer() {
    MHD_stop_daemon(FDaemon);
}

void HttpServer::Poll(int timeoutMs) {
    // A negative timeout is clamped to 0, so MHD_run_wait returns without waiting rather than
    // waiting without end.
    MHD_run_wait(FDaemon, std::max(0, timeoutMs));
}

bool HttpServer::IsLoopback(const sockaddr* address) {
    if (!address) return false;
    if (address->sa_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
        return (ntohl(v4->sin_addr.s_addr) >> 24) == 127;
    }
    if (address->sa_family == AF_INET6) {
        const in6_addr& v6 = reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr;
        if (IN6_IS_ADDR_LOOPBACK(&v6)) return true;
        // Bytes 12 to 15 of an IPv4-mapped address hold the IPv4 address, so byte 12 is its first
        // octet, as in ::ffff:127.0.0.1.
        return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
    }
    return false;
}

bool HttpServer::IsOwnHost(const std::string& hostIn) const {
    const std::string host = Lower(hostIn);
    for (const char* name : {"127.0.0.1", "localhost", "[::1]"}) {
        const std::string bare = name;
        // With FPort 8080, "localhost" and "LOCALHOST:8080" pass, while "localhost:9090", an empty
        // Host and any other name fail.
        if (host == bare || host == bare + ":" + std::to_string(FPort)) return true;
    }
    return false;
}

bool HttpServer::IsOwnOrigin(const std::string& origin) const {
    const std::string prefix = "http://";
    return Lower(origin).rfind(prefix, 0) == 0 && IsOwnHost(origin.substr(prefix.size()));
}

} // namespace tvo::refhost
