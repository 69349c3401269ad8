// A small HTTP/1.1 server on the loopback interface, run from the caller's
// own loop: Poll() waits for network activity for a bounded time and answers
// every complete request through one handler, on the calling thread. The
// protocol work (parsing, keep-alive, time-outs) is libmicrohttpd's.
//
// Only this machine may talk to it: the socket is bound to 127.0.0.1, a
// connection from any other address is refused at accept, and a request
// whose Host header names anything but the loopback interface is answered
// 421, so that a web page of another site cannot reach it through a name
// that resolves to 127.0.0.1. Requests that change state must come from the
// server's own pages (an Origin header, when sent, must be the server's).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct MHD_Daemon;
struct sockaddr;

namespace tvo::refhost {

struct HttpRequest {
    std::string Method;
    std::string Path;                           // without the query
    std::map<std::string, std::string> Query;   // decoded arguments of the URL
    std::map<std::string, std::string> Headers; // names in lower case
    std::string Body;

    // A header's value, or "".
    std::string Header(const std::string& lowerCaseName) const;
};

struct HttpResponse {
    int Status = 200;
    std::string ContentType = "text/plain; charset=utf-8";
    std::string Body;
    std::vector<std::pair<std::string, std::string>> Headers;

    static HttpResponse Text(int status, std::string body);
};

struct HttpLimits {
    size_t MaxBody = 64 * 1024;          // a larger body is answered 413
    size_t ConnectionMemory = 32 * 1024; // request line and headers must fit (else 431 or 414)
    unsigned IdleTimeoutSeconds = 10;    // a connection silent this long is closed
    unsigned MaxConnections = 32;        // further connections are refused
};

class HttpServer {
public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;

    // Listens on 127.0.0.1:port (0: a free port). Throws std::runtime_error
    // when the port cannot be had.
    HttpServer(uint16_t port, Handler handler, HttpLimits limits = {});
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    uint16_t Port() const { return FPort; }
    const HttpLimits& Limits() const { return FLimits; }

    // Waits up to timeoutMs for network activity and serves what arrived.
    void Poll(int timeoutMs);

    // Whether a peer address is on the loopback interface (127.0.0.0/8 or ::1,
    // also as an IPv4-mapped IPv6 address).
    static bool IsLoopback(const sockaddr* address);
    // Whether a Host header names this server through the loopback interface
    // (127.0.0.1, localhost or [::1], with or without the port).
    bool IsOwnHost(const std::string& host) const;
    // Whether an Origin header is one of this server's own pages.
    bool IsOwnOrigin(const std::string& origin) const;

    // Handler calls so far (requests that reached the handler).
    size_t Served() const { return FServed; }

private:
    friend struct HttpServerGlue; // libmicrohttpd's callbacks

    Handler FHandler;
    HttpLimits FLimits;
    MHD_Daemon* FDaemon = nullptr;
    uint16_t FPort = 0;
    size_t FServed = 0;
};

} // namespace tvo::refhost
