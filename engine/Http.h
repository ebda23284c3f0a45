#pragma once
// One HTTP GET with a time-out, run on a worker thread; its result reaches the
// game on the main thread through MainThreadQueue (the next Drain after it ends).
//
//   auto request = engine::Http::Get(url, 10.0f, [](const engine::HttpResult& r) {
//       if (r.ok) Use(r.body); else Log::Warning(r.error);
//   });
//   ... later: request->IsDone(), request->Result(), request->Cancel()
//
// Only http:// and https:// addresses are fetched (redirects too); anything else
// is a reported failure. Failures are logged as warnings.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace engine {

struct HttpResult {
    bool ok = false;        // the transfer completed with a 2xx status
    int statusCode = 0;     // 0 when no reply came
    std::string body;
    std::string error;      // empty when ok
};

using HttpCallback = std::function<void(const HttpResult&)>;

// A request in flight. Main thread only, apart from what the worker sets internally.
class HttpRequest {
public:
    const std::string& Url() const { return url_; }
    // True once the result has been delivered on the main thread, or after Cancel.
    bool IsDone() const { return done_; }
    bool IsCancelled() const { return cancelled_; }
    // Stops the transfer; the callback is then never called and Result() says "cancelled".
    void Cancel();
    const HttpResult& Result() const { return result_; }

    explicit HttpRequest(std::string url) : url_(std::move(url)) {}

private:
    friend class Http;
    std::string url_;
    bool done_ = false;
    std::atomic<bool> cancelled_{false};
    HttpResult result_;
};

// A TCP connect to host:port with a time-out, on a worker thread.
class ReachabilityProbe {
public:
    // True once the answer has been delivered on the main thread.
    bool IsDone() const { return done_; }
    // Milliseconds until the connection was accepted; negative on failure or time-out.
    int ReplyTimeMs() const { return replyMs_; }

private:
    friend class Http;
    bool done_ = false;
    int replyMs_ = -1;
};

class Http {
public:
    // A non-positive time-out means 30 seconds.
    static std::shared_ptr<HttpRequest> Get(const std::string& url, float timeoutSeconds, HttpCallback onDone = {});
    // A request answered on this machine (a local stand-in of a service): the
    // answer reaches the main thread through the same queue as a fetched one.
    static std::shared_ptr<HttpRequest> Answered(const std::string& url, HttpResult result, HttpCallback onDone = {});
    // Blocks the caller (tools and tests; never the game's frame).
    static HttpResult GetSync(const std::string& url, float timeoutSeconds);

    static std::shared_ptr<ReachabilityProbe> Probe(const std::string& host, int port, float timeoutSeconds,
                                                    std::function<void(int replyMs)> onDone = {});
    // Blocking form: milliseconds, or negative on failure.
    static int ProbeSync(const std::string& host, int port, float timeoutSeconds);

    // True for http:// and https:// addresses (any case).
    static bool IsAllowedUrl(const std::string& url);

    // Blocks until every request and probe started so far has handed its answer
    // to the main-thread queue (each is bounded by its own time-out). The
    // headless front end calls it each frame so a run does not race the network
    // and a seed plays the same on any machine.
    static void WaitIdle();

private:
    // Hands the result to the request (and the callback) on the main thread, unless it was cancelled.
    static void Deliver(const std::shared_ptr<HttpRequest>& request, HttpResult result, HttpCallback onDone);
};

} // namespace engine
