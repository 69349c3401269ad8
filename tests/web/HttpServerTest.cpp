// The HTTP layer of the web page: what a client on this machine may send,
// what is refused, and what is answered when the request is bad.
#include "refhost/web/HttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <future>

namespace tvo::refhost {
namespace {

// Talks to the server from another thread while this one serves; answers
// everything the server sent until it closed the connection (or 5 s went by).
std::string Exchange(HttpServer& server, std::string raw) {
    const uint16_t port = server.Port();
    // The client runs on its own thread because the server makes progress only through Poll on
    // this thread; a blocking client here would never be answered.
    auto client = std::async(std::launch::async, [port, raw] {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        timeval limit{5, 0};
        // The 5 s receive limit ends the exchange even when the server neither answers nor closes.
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        std::string answer;
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            // The loop repeats send until every byte is out. MSG_NOSIGNAL keeps a connection the
            // server already closed from raising SIGPIPE.
            for (size_t sent = 0; sent < raw.size();) {
                const ssize_t n = send(fd, raw.data() + sent, raw.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
            char buffer[4096];
            // The loop reads until the server closes (0) or recv fails or times out (below 0).
            for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;)
                answer.append(buffer, static_cast<size_t>(n));
        }
        close(fd);
        return answer;
    });
    // The server is polled repeatedly until the client thread has its answer.
    while (client.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        server.Poll(10);
    return client.get();
}

// StatusOf returns 0 when there is no HTTP/1.x status line; otherwise it reads the three
// characters at offsets 9 to 11. For example, "HTTP/1.1 404 Not Found" gives 404.
int StatusOf(const std::string& answer) {
    if (answer.rfind("HTTP/1.", 0) != 0 || answer.size() < 12) return 0;
    return std::stoi(answer.substr(9, 3));
}

// BodyOf returns the text after the first blank line, or an empty string when the headers never
// end.
std::string BodyOf(const std::string& answer) {
    const size_t end = answer.find("\r\n\r\n");
    return end == std::string::npos ? std::string() : answer.substr(end + 4);
}

// "Connection: close" makes the server close after its answer, which is what ends Exchange.
std::string Get(const std::string& path, const std::string& headers = "Host: 127.0.0.1\r\n") {
    return "GET " + path + " HTTP/1.1\r\n" + headers + "Connection: close\r\n\r\n";
}

// The handler records each request it is given and throws for "/throw". The small limits
// (1024-byte body, 8 KiB per connection, 1 s idle) let the tests cross them cheaply.
struct Served : ::testing::Test {
    HttpServer server{0, [this](const HttpRequest& request) {
                          last = request;
                          if (request.Path == "/throw") throw std::runtime_error("broken");
                          return HttpResponse::Text(200, "seen " + request.Method + " " + request.Path);
                      },
                      [] {
                          HttpLimits limits;
                          limits.MaxBody = 1024;
                          limits.ConnectionMemory = 8 * 1024;
                          limits.IdleTimeoutSeconds = 1;
                          return limits;
                      }()};
    HttpRequest last;
};

TEST_F(Served, AnswersARequestWithItsQueryHeadersAndBody) {
    ASSERT_NE(server.Port(), 0);
    // The query is percent-decoded, so %20 becomes a space. Header lookup ignores case, as the
    // lowercase "content-type" shows.
    const std::string answer = Exchange(server, "POST /api/x?a=1&b=two%20words HTTP/1.1\r\nHost: localhost:" +
                                                    std::to_string(server.Port()) +
                                                    "\r\nContent-Type: text/plain\r\nContent-Length: 5\r\n"
                                                    "Connection: close\r\n\r\nhello");
    EXPECT_EQ(StatusOf(answer), 200) << answer;
    EXPECT_EQ(BodyOf(answer), "seen POST /api/x\n");
    EXPECT_EQ(last.Query.at("b"), "two words");
    EXPECT_EQ(last.Header("content-type"), "text/plain");
    EXPECT_EQ(last.Body, "hello");
    EXPECT_NE(answer.find("Cache-Control: no-store"), std::string::npos);
}

TEST_F(Served, RefusesWhatItMustNotServe) {
    const std::string port = std::to_string(server.Port());
    struct Case {
        const char* What;
        std::string Raw;
        int Status;
    };
    // At 9000 bytes, big is beyond the 8 KiB connection limit, whether it sits in a header or in
    // the request line.
    const std::string big(9000, 'x');
    // The declared body of 100000 bytes is refused with 413. The chunked body of 0x800 = 2048
    // bytes passes 1024 only while it streams, and then the connection is closed without a status.
    const Case cases[] = {
        {"no HTTP version", "GET /\r\n\r\n", 400},
        {"binary junk", "\x01\x02\x03 / HTTP/1.1\r\n\r\n", 400},
        {"a header without a colon", Get("/", "Host: 127.0.0.1\r\nBroken header\r\n"), 400},
        {"a bad length", Get("/", "Host: 127.0.0.1\r\nContent-Length: abc\r\n"), 400},
        {"an unknown HTTP version", "GET / HTTP/9.9\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n", 505},
        {"two Host headers", Get("/", "Host: 127.0.0.1\r\nHost: evil.example\r\n"), 421},
        {"no Host in HTTP/1.1", "GET / HTTP/1.1\r\nConnection: close\r\n\r\n", 400},
        {"another site's name", Get("/", "Host: evil.example\r\n"), 421},
        {"loopback name with another port", Get("/", "Host: 127.0.0.1:1\r\n"), 421},
        {"a header larger than the limit", Get("/", "Host: 127.0.0.1\r\nX-Big: " + big + "\r\n"), 431},
        {"a request line larger than the limit", Get("/" + big), 414},
        {"a body larger than the limit",
         "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 100000\r\nConnection: close\r\n\r\n", 413},
        {"a chunked body larger than the limit (the connection is closed)",
         "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
         "800\r\n" + std::string(0x800, 'y') + "\r\n0\r\n\r\n", 0},
        {"pure junk (the connection is closed)", "GARBAGE\r\n\r\n", 0},
        {"a change asked by another site's page",
         "POST / HTTP/1.1\r\nHost: 127.0.0.1:" + port +
             "\r\nOrigin: http://evil.example\r\nContent-Length: 0\r\nConnection: close\r\n\r\n", 403},
        {"a handler that throws", Get("/throw"), 500},
    };
    // Served must not move for a refused request, since the handler is never reached; only the
    // throwing handler (500) runs.
    for (const Case& c : cases) {
        const size_t served = server.Served();
        const std::string answer = Exchange(server, c.Raw);
        EXPECT_EQ(StatusOf(answer), c.Status) << c.What << ": " << answer.substr(0, 200);
        if (c.Status != 500) {
            EXPECT_EQ(server.Served(), served) << c.What << " reached the handler";
        }
    }
    // The server's own page may post.
    EXPECT_EQ(StatusOf(Exchange(server, "POST / HTTP/1.1\r\nHost: 127.0.0.1:" + port + "\r\nOrigin: http://127.0.0.1:" +
                                            port + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n")),
              200);
}

TEST_F(Served, ClosesAConnectionThatStaysSilent) {
    // Half a request, then nothing: the server gives up after its time-out
    // and the exchange ends without an answer to the request.
    const auto start = std::chrono::steady_clock::now();
    // The headers never end. The 1 s idle limit closes the connection well inside Exchange's own 5
    // s receive limit, which lets the test tell the two apart.
    const std::string answer = Exchange(server, "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    EXPECT_EQ(StatusOf(answer), 0) << answer;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "the connection was not closed";
}

TEST(HttpServerAddresses, OnlyTheLoopbackInterfaceIsLetIn) {
    auto v4 = [](const char* text) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        inet_pton(AF_INET, text, &address.sin_addr);
        return HttpServer::IsLoopback(reinterpret_cast<sockaddr*>(&address));
    };
    auto v6 = [](const char* text) {
        sockaddr_in6 address{};
        address.sin6_family = AF_INET6;
        inet_pton(AF_INET6, text, &address.sin6_addr);
        return HttpServer::IsLoopback(reinterpret_cast<sockaddr*>(&address));
    };
    EXPECT_TRUE(v4("127.0.0.1"));
    EXPECT_TRUE(v4("127.8.9.10"));
    EXPECT_TRUE(v6("::1"));
    EXPECT_TRUE(v6("::ffff:127.0.0.1"));
    EXPECT_FALSE(v4("10.0.0.1"));
    EXPECT_FALSE(v4("192.168.1.2"));
    EXPECT_FALSE(v4("0.0.0.0"));
    EXPECT_FALSE(v6("::ffff:10.0.0.1"));
    EXPECT_FALSE(v6("2001:db8::1"));
    sockaddr_un local{};
    local.sun_family = AF_UNIX;
    EXPECT_FALSE(HttpServer::IsLoopback(reinterpret_cast<sockaddr*>(&local)));
    EXPECT_FALSE(HttpServer::IsLoopback(nullptr));
}

// A loopback name is accepted without a port or with exactly this server's port, and case is
// ignored. An extra port digit, a suffix domain or userinfo is refused. An origin must use http
// with the own host and port.
TEST(HttpServerAddresses, HostAndOriginMustNameThisServer) {
    HttpServer server(0, [](const HttpRequest&) { return HttpResponse::Text(200, ""); });
    const std::string port = std::to_string(server.Port());
    for (const std::string& host : std::vector<std::string>{"127.0.0.1", "LOCALHOST:" + port, "[::1]:" + port, "127.0.0.1:" + port})
        EXPECT_TRUE(server.IsOwnHost(host)) << host;
    for (const std::string& host : std::vector<std::string>{"", "127.0.0.2", "localhost.evil.example", "127.0.0.1:" + port + "0",
                                   "evil.example:" + port, "127.0.0.1@evil.example"})
        EXPECT_FALSE(server.IsOwnHost(host)) << host;
    EXPECT_TRUE(server.IsOwnOrigin("http://127.0.0.1:" + port));
    EXPECT_FALSE(server.IsOwnOrigin("https://127.0.0.1:" + port));
    EXPECT_FALSE(server.IsOwnOrigin("null"));
}

// Binding a second server to a port already taken throws runtime_error.
TEST(HttpServerAddresses, ATakenPortIsReported) {
    HttpServer first(0, [](const HttpRequest&) { return HttpResponse::Text(200, ""); });
    EXPECT_THROW(HttpServer(first.Port(), [](const HttpRequest&) { return HttpResponse::Text(200, ""); }),
                 std::runtime_error);
}

} // namespace
} // namespace tvo::refhost
