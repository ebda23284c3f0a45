/*
 * Tests the HTTP client against servers on the loopback interface, so no outside network is
 * needed. A small socket server runs on its own thread, records the first line of each request and
 * sends a canned reply or stays silent. The client works on worker threads and hands results to a
 * main-thread queue; callbacks run and asynchronous requests complete when the test drains that
 * queue, which is why tests pump it in a bounded loop.
 */
#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using engine::Http;
using engine::HttpResult;
using engine::LogCapture;
using engine::LogLevel;
using engine::MainThreadQueue;

namespace {

// A loopback HTTP server that answers every connection with one canned reply
// (or holds it open without answering), serving until it is destroyed.
class LocalServer {
public:
    // Port 0 lets the system pick a free port, and getsockname reads back which one it was. If
    // bind or listen fails, no thread is started and the port stays 0.
    explicit LocalServer(std::string reply, bool answer = true) : reply_(std::move(reply)), answer_(answer) {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        int one = 1;
        setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd_, 16) != 0) return;
        socklen_t len = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~LocalServer() {
        // The order matters: the server thread uses the sockets until it has been joined, so they
        // are closed only afterwards. The stop flag is seen within one 10 ms poll when the thread
        // is idle.
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        for (int c : held_) close(c);
        close(fd_);
    }
    int Port() const { return port_; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    std::vector<std::string> Requests() {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }

private:
    void Serve() {
        // Bounded: the loop ends when the test ends, and polls at most 60 s.
        for (int rounds = 0; !stop_ && rounds < 6000; ++rounds) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 10) != 1) continue;
            int c = accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            std::string request;
            char buf[4096];
            // A request can arrive in several pieces, so reading goes on until the blank line that
            // ends the headers. A client that sends nothing for 2 s or closes the connection ends
            // the wait.
            while (request.find("\r\n\r\n") == std::string::npos) {
                pollfd q{c, POLLIN, 0};
                if (poll(&q, 1, 2000) != 1) break;
                ssize_t n = recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                request.append(buf, static_cast<size_t>(n));
            }
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // Recorded before the reply goes out, so a test that has its answer will find the
                // request in the list.
                requests_.push_back(request.substr(0, request.find("\r\n")));
            }
            if (!answer_) {
                held_.push_back(c);
                continue;
            }
            // MSG_NOSIGNAL turns a client that has already hung up into a plain error. Without it,
            // SIGPIPE could end the whole test process.
            send(c, reply_.data(), reply_.size(), MSG_NOSIGNAL);
            close(c);
        }
    }

    std::string reply_;
    bool answer_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::string> requests_;
    // Touched by the server thread alone until the destructor has joined it, so it needs no lock,
    // unlike requests_.
    std::vector<int> held_;
};

// The length is taken from the body, so "nope" gives Content-Length: 4. Text in extra must consist
// of complete header lines, each ending in CR LF, because the blank line follows directly.
std::string Reply(int status, const std::string& reason, const std::string& body, const std::string& extra = "") {
    return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n" + extra + "\r\n" + body;
}

// A port with nothing listening on it.
int ClosedPort() {
    // The socket is bound to get a port number from the system but never listens, and it is closed
    // before the number is returned.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

// Runs frames (drains) until the condition holds; bounded, for worker threads.
template <class Fn>
bool PumpUntil(Fn done) {
    // 2000 rounds with 5 ms of sleep give a worker at least 10 s. Draining comes before the check,
    // because the drain is what completes a request.
    for (int i = 0; i < 2000; ++i) {
        MainThreadQueue::Drain();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

class HttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        // Drops work left in the shared queue by an earlier test. Clearing again in TearDown
        // discards callbacks that refer to locals of the finished test.
        MainThreadQueue::Clear();
    }
    void TearDown() override { MainThreadQueue::Clear(); }
};

} // namespace

TEST_F(HttpTest, GetDeliversTheReplyOnTheMainThread) {
    LocalServer server(Reply(200, "OK", "{\"timestamp\":1700000000}"));
    std::thread::id mainId = std::this_thread::get_id();
    int calls = 0;
    bool onMain = false;
    HttpResult seen;
    auto request = Http::Get(server.Url("/time?token=abc"), 5.0f, [&](const HttpResult& r) {
        ++calls;
        onMain = std::this_thread::get_id() == mainId;
        seen = r;
    });
    // This holds even if the worker has already finished, because completion waits for a drain and
    // none has happened yet.
    EXPECT_FALSE(request->IsDone());
    ASSERT_TRUE(PumpUntil([&] { return request->IsDone(); }));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(onMain);
    EXPECT_TRUE(seen.ok);
    EXPECT_EQ(seen.statusCode, 200);
    EXPECT_EQ(seen.body, "{\"timestamp\":1700000000}");
    EXPECT_TRUE(seen.error.empty());
    EXPECT_EQ(request->Result().body, seen.body);
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0], "GET /time?token=abc HTTP/1.1");
}

TEST_F(HttpTest, SyncGetReportsHttpErrorsWithTheirStatus) {
    LocalServer server(Reply(404, "Not Found", "nope"));
    LogCapture log;
    HttpResult r = Http::GetSync(server.Url("/missing?key=secret"), 5.0f);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.statusCode, 404);
    // An error status still delivers the body and the code. Only ok and the error text mark the
    // failure.
    EXPECT_EQ(r.body, "nope");
    EXPECT_NE(r.error.find("404"), std::string::npos);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "/missing"));
    EXPECT_FALSE(log.Contains("secret"));   // query strings stay out of the log
}

TEST_F(HttpTest, RefusedConnectionIsALoggedFailureTheCallerSees) {
    LogCapture log;
    HttpResult seen;
    // Preset to the opposite of the expected value, so the check below fails if the callback never
    // runs.
    seen.ok = true;
    auto request = Http::Get("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/", 5.0f,
                             [&](const HttpResult& r) { seen = r; });
    ASSERT_TRUE(PumpUntil([&] { return request->IsDone(); }));
    EXPECT_FALSE(seen.ok);
    EXPECT_EQ(seen.statusCode, 0);
    EXPECT_FALSE(seen.error.empty());
    EXPECT_EQ(seen.error.find(" after "), std::string::npos) << "no wall-clock time in the text: " << seen.error;
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "HTTP GET"));
}

// A worker that handed its answer over is joined, not left to end on its own:
// one still unwinding when the process exits leaves its per-thread state behind.
TEST_F(HttpTest, WaitIdleLeavesNoWorkerThreadBehind) {
    auto threads = [] {
        size_t n = 0;
        // On Linux this directory has one subdirectory per thread of the process, so counting them
        // gives the number of live threads.
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) n += entry.is_directory();
        return n;
    };
    LogCapture log;
    const size_t before = threads();
    std::vector<std::shared_ptr<engine::HttpRequest>> requests;
    for (int i = 0; i < 8; ++i) requests.push_back(Http::Get("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/", 5.0f, nullptr));
    auto probe = Http::Probe("127.0.0.1", ClosedPort(), 5.0f, nullptr);
    Http::WaitIdle();
    // Checked before the drain: WaitIdle must have ended the workers by itself. Their results are
    // still queued, and the drain then marks the requests done.
    EXPECT_EQ(threads(), before);
    MainThreadQueue::Drain();
    for (auto& r : requests) EXPECT_TRUE(r->IsDone());
    EXPECT_TRUE(probe->IsDone());
}

TEST_F(HttpTest, OnlyHttpAndHttpsAreFetched) {
    const char* refused[] = {"ftp://127.0.0.1/file", "file:///etc/passwd", "gopher://x", "", "http:/", "127.0.0.1/x",
                             "javascript:alert(1)"};
    for (const char* url : refused) {
        // Declared inside the loop, so the count of exactly one warning applies to a single URL.
        LogCapture log;
        EXPECT_FALSE(Http::IsAllowedUrl(url)) << url;
        HttpResult r = Http::GetSync(url, 1.0f);
        EXPECT_FALSE(r.ok) << url;
        EXPECT_NE(r.error.find("http"), std::string::npos) << url;
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << url;
    }
    EXPECT_TRUE(Http::IsAllowedUrl("HTTPS://example.invalid/x"));

    // The asynchronous form reports the refusal through the queue like any failure.
    HttpResult seen;
    seen.ok = true;
    auto request = Http::Get("file:///etc/passwd", 1.0f, [&](const HttpResult& r) { seen = r; });
    EXPECT_FALSE(request->IsDone());
    // One drain is enough without pumping, because a refused URL needs no network and its result
    // is already queued when Get returns.
    MainThreadQueue::Drain();
    EXPECT_TRUE(request->IsDone());
    EXPECT_FALSE(seen.ok);
}

TEST_F(HttpTest, RedirectsToOtherSchemesAreNotFollowed) {
    LocalServer server(Reply(302, "Found", "", "Location: file:///etc/passwd\r\n"));
    HttpResult r = Http::GetSync(server.Url("/"), 5.0f);
    EXPECT_FALSE(r.ok);
    // "root:" is the usual start of that file, so finding it in the body would mean the redirect
    // had been followed.
    EXPECT_EQ(r.body.find("root:"), std::string::npos);
}

TEST_F(HttpTest, SilentServerTimesOut) {
    LocalServer server("", false);
    // The server accepts the connection and then stays silent, so only the 0.3 s limit can end the
    // call. No status line ever came, hence status 0.
    HttpResult r = Http::GetSync(server.Url("/slow"), 0.3f);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.statusCode, 0);
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(r.error.find(" after "), std::string::npos) << "no wall-clock time in the text: " << r.error;
}

TEST_F(HttpTest, CancelledRequestNeverCallsBack) {
    LocalServer server("", false);
    int calls = 0;
    auto request = Http::Get(server.Url("/held"), 2.0f, [&](const HttpResult&) { ++calls; });
    // Waits until the server has seen the request, so that the cancel hits a transfer under way
    // and not one yet to begin.
    ASSERT_TRUE(PumpUntil([&] { return !server.Requests().empty(); }));
    request->Cancel();
    // Cancelling completes the request on the spot, with no drain in between.
    EXPECT_TRUE(request->IsDone());
    EXPECT_TRUE(request->IsCancelled());
    EXPECT_EQ(request->Result().error, "cancelled");
    // The worker notices and ends; its result is dropped.
    ASSERT_TRUE(PumpUntil([&] { return request.use_count() == 1; }));
    MainThreadQueue::Drain();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(request->Result().ok);
}

TEST_F(HttpTest, ReachabilityProbeTimesAConnectOrFails) {
    LocalServer server(Reply(200, "OK", ""));
    // A start value that no successful probe reports, so equality with the measured time shows
    // that the callback ran.
    int reported = -100;
    auto up = Http::Probe("127.0.0.1", server.Port(), 2.0f, [&](int ms) { reported = ms; });
    auto down = Http::Probe("127.0.0.1", ClosedPort(), 2.0f);
    ASSERT_TRUE(PumpUntil([&] { return up->IsDone() && down->IsDone(); }));
    EXPECT_GE(up->ReplyTimeMs(), 0);
    EXPECT_EQ(reported, up->ReplyTimeMs());
    EXPECT_LT(down->ReplyTimeMs(), 0);
    // An empty host and a port above 65535 give a negative time, just as a refused connection
    // does.
    EXPECT_LT(Http::ProbeSync("", 80, 1.0f), 0);
    EXPECT_LT(Http::ProbeSync("127.0.0.1", 70000, 1.0f), 0);
}
