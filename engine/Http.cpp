/*
 * Fetches addresses with libcurl and times plain TCP connects, either blocking the caller
 * (GetSync, ProbeSync) or on a worker thread per request (Get, Probe). A worker does not write its
 * answer into the request or probe itself: it posts a step to MainThreadQueue, which stores the
 * answer and runs the callback. Cancel sets a flag that the transfer polls to stop early and that
 * the posted step checks to drop a late answer. Workers are counted and joined through one shared
 * InFlight record, whose mutex guards the count and both lists.
 */
#include "engine/Http.h"

#include "engine/Log.h"
#include "engine/MainThreadQueue.h"

#include <curl/curl.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace {

// libcurl's messages carry how long a failure took ("after 3 ms", "after 300
// milliseconds"): that is
// wall-clock time, and a seeded run must log the same text every time.
std::string WithoutTimings(std::string text) {
    // Cuts the whole phrase, so "timed out after 300 milliseconds with 0 bytes" becomes "timed out
    // with 0 bytes". An " after " without a number and a unit behind it stays.
    for (size_t at = text.find(" after "); at != std::string::npos; at = text.find(" after ", at + 1)) {
        size_t end = at + 7;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
        if (end == at + 7) continue;
        for (const char* unit : {" milliseconds", " ms"})
            if (text.compare(end, std::strlen(unit), unit) == 0) {
                text.erase(at, end + std::strlen(unit) - at);
                break;
            }
    }
    return text;
}


constexpr float kDefaultTimeout = 30.0f;

long TimeoutMs(float seconds) {
    // Written as a negation so that NaN, like zero and negative values, falls back to the default.
    if (!(seconds > 0.0f)) seconds = kDefaultTimeout;
    // Rounded up and kept at 1 or more, because libcurl takes a timeout of 0 as no limit: 0.0004 s
    // becomes 1 ms. The cap of one day is tested while the value is still a double, so a huge one
    // cannot overflow the cast.
    double ms = std::ceil(static_cast<double>(seconds) * 1000.0);
    return ms > 86400000.0 ? 86400000L : static_cast<long>(ms < 1.0 ? 1.0 : ms);
}

void EnsureCurl() {
    // Several workers may get here together; call_once lets one initialise libcurl while the
    // others wait for it.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Query strings may carry tokens; logs show the address without them.
std::string ForLog(const std::string& url) { return url.substr(0, url.find_first_of("?#")); }

// Called once per piece of the body, so it appends. Returning any other number than the bytes
// handed in would make libcurl abort the transfer.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// A non-zero return makes libcurl stop with CURLE_ABORTED_BY_CALLBACK, which Fetch reports as
// "cancelled".
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* cancelled = static_cast<const std::atomic<bool>*>(user);
    return cancelled && cancelled->load() ? 1 : 0;
}

HttpResult Fetch(const std::string& url, float timeoutSeconds, const std::atomic<bool>* cancelled) {
    HttpResult result;
    // Checked here as well as in Get, because GetSync comes straight to this function.
    if (!Http::IsAllowedUrl(url)) {
        result.error = "only http and https addresses are fetched";
        return result;
    }
    EnsureCurl();
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = "could not start a transfer";
        return result;
    }
    // Starts out empty so that, after a failure, an empty buffer shows that libcurl wrote no
    // details and the general text for the code is used instead.
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    long timeoutMs = TimeoutMs(timeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    // Keeps libcurl from using signals for its timeouts, which does not go together with transfers
    // on several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // IsAllowedUrl saw only the first address, so redirects are held to the same two schemes here.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &result.body);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    if (cancelled) {
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, cancelled);
        // Progress calls are off by default in libcurl; without this line OnProgress would not run
        // and a cancel could not stop the transfer.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    }
    CURLcode code = curl_easy_perform(curl);
    long status = 0;
    // Has to be read before the handle is cleaned up. It stays 0 when no response arrived.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);

    result.statusCode = static_cast<int>(status);
    if (code != CURLE_OK) {
        if (code == CURLE_ABORTED_BY_CALLBACK) result.error = "cancelled";
        else result.error = WithoutTimings(errorBuffer[0] ? errorBuffer : curl_easy_strerror(code));
        return result;
    }
    // To libcurl a 404 is a completed transfer, so the status is judged separately. The body and
    // status code stay in the result beside the error.
    if (status < 200 || status > 299) {
        result.error = "HTTP status " + std::to_string(status);
        return result;
    }
    result.ok = true;
    return result;
}

void LogFailure(const std::string& url, const HttpResult& result) {
    Log::Warning("HTTP GET " + ForLog(url) + " failed: " + result.error);
}

// Gives the milliseconds from the start, name lookup included, to the first address that accepts a
// connection, or -1 if none does. The addresses share one deadline: with a limit of 2 s, a first
// one that fails after 1.5 s leaves 0.5 s for the next.
int Connect(const std::string& host, int port, float timeoutSeconds) {
    using Clock = std::chrono::steady_clock;
    auto start = Clock::now();
    auto deadline = start + std::chrono::milliseconds(TimeoutMs(timeoutSeconds));
    if (host.empty() || port <= 0 || port > 65535) return -1;

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &list) != 0 || !list) return -1;

    int answer = -1;
    for (addrinfo* a = list; a && answer < 0; a = a->ai_next) {
        // Non-blocking, so connect returns at once with EINPROGRESS and the poll below can bound
        // the wait.
        int fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        int rc = connect(fd, a->ai_addr, a->ai_addrlen);
        bool connected = rc == 0;
        if (!connected && errno == EINPROGRESS) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            pollfd p{fd, POLLOUT, 0};
            // The test for time left matters, because poll takes a negative timeout as waiting
            // without end.
            if (left > 0 && poll(&p, 1, static_cast<int>(left)) == 1) {
                int err = 0;
                socklen_t len = sizeof err;
                // A refused connection also makes the socket writable, so only SO_ERROR tells
                // success from failure.
                connected = getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
            }
        }
        close(fd);
        if (connected)
            answer = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
        if (Clock::now() >= deadline) break;
    }
    freeaddrinfo(list);
    return answer;
}

// Workers started and not yet done handing their answer over. Workers are
// joined, never left detached: one still running its thread-exit clean-up (the
// TLS library keeps per-thread state) when the process ends leaves that state
// behind. A finished worker is joined by the next start, by WaitIdle, or at exit.
struct InFlight {
    std::mutex mutex;
    std::condition_variable idle;
    int count = 0;
    std::vector<std::thread> threads;        // started, not yet joined
    std::vector<std::thread::id> finished;   // done, not yet joined
};

// Never destroyed: a worker still fetching when the process ends may yet report in.
InFlight& Workers() {
    static InFlight* workers = new InFlight;
    return *workers;
}

void WorkerStarted() {
    std::lock_guard lock(Workers().mutex);
    ++Workers().count;
}

void WorkerDone() {
    {
        std::lock_guard lock(Workers().mutex);
        --Workers().count;
        // Listed under the same lock as the count, so whoever sees the count drop also finds this
        // thread ready to be joined.
        Workers().finished.push_back(std::this_thread::get_id());
    }
    Workers().idle.notify_all();
}

void JoinFinished() {
    std::vector<std::thread> done;
    {
        InFlight& w = Workers();
        std::lock_guard lock(w.mutex);
        for (auto id = w.finished.begin(); id != w.finished.end();) {
            auto t = std::find_if(w.threads.begin(), w.threads.end(),
                                  [&](const std::thread& x) { return x.get_id() == *id; });
            if (t == w.threads.end()) {
                ++id;   // its starter has not listed it yet
                continue;
            }
            done.push_back(std::move(*t));
            w.threads.erase(t);
            id = w.finished.erase(id);
        }
    }
    // Joined after the lock is released, so other workers can report in while this waits for
    // threads to exit.
    for (std::thread& t : done) t.join();
}

void JoinAtExit() {
    {
        std::unique_lock lock(Workers().mutex);
        // One that has just posted its answer is a moment from done; one still
        // fetching is let go rather than holding up the exit.
        Workers().idle.wait_for(lock, std::chrono::milliseconds(500), [] { return Workers().count == 0; });
    }
    JoinFinished();
    std::lock_guard lock(Workers().mutex);
    // Destroying a joinable std::thread calls std::terminate, so those still running are detached
    // before the list is cleared.
    for (std::thread& t : Workers().threads) t.detach();
    Workers().threads.clear();
}

void StartWorker(std::function<void()> work) {
    static std::once_flag once;
    std::call_once(once, [] { std::atexit(JoinAtExit); });
    // Each start clears away the workers that finished before it, so they do not pile up.
    JoinFinished();
    // Counted before the thread exists; otherwise WaitIdle could see zero while a worker is just
    // starting.
    WorkerStarted();
    std::thread worker([work = std::move(work)] {
        work();
        WorkerDone();
    });
    if (MainThreadQueue::SerialWorkers()) {
        // Taken before the join, because a joined std::thread no longer has its id.
        const std::thread::id id = worker.get_id();
        worker.join();
        std::lock_guard lock(Workers().mutex);
        auto& finished = Workers().finished;
        // This worker never enters the threads list, so JoinFinished would find no match for its
        // id and keep it for good.
        finished.erase(std::remove(finished.begin(), finished.end(), id), finished.end());
        return;
    }
    std::lock_guard lock(Workers().mutex);
    Workers().threads.push_back(std::move(worker));
}

} // namespace

// On return every counted worker has posted its answer; the callbacks still depend on the queue
// running those steps.
void Http::WaitIdle() {
    {
        std::unique_lock lock(Workers().mutex);
        Workers().idle.wait(lock, [] { return Workers().count == 0; });
    }
    JoinFinished();
}

bool Http::IsAllowedUrl(const std::string& url) {
    auto startsWith = [&](const char* prefix) {
        size_t n = std::strlen(prefix);
        if (url.size() <= n) return false;
        for (size_t i = 0; i < n; ++i) {
            char c = url[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != prefix[i]) return false;
        }
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

// The request counts as done at once, without waiting for the worker, and its callback will not
// run. After an answer has been stored this does nothing.
void HttpRequest::Cancel() {
    if (done_) return;
    cancelled_ = true;
    done_ = true;
    result_ = HttpResult{};
    result_.error = "cancelled";
}

void Http::Deliver(const std::shared_ptr<HttpRequest>& request, HttpResult result, HttpCallback onDone) {
    MainThreadQueue::Post([request, onDone = std::move(onDone), result = std::move(result)]() {
        // Cancel has already filled in the result, so a late answer must not replace it.
        if (request->cancelled_) return;
        request->result_ = result;
        request->done_ = true;
        if (!result.ok) LogFailure(request->url_, result);
        if (onDone) onDone(request->result_);
    });
}

// Sends a result that is already known through the same posted step as a fetched one, so callers
// handle both alike.
std::shared_ptr<HttpRequest> Http::Answered(const std::string& url, HttpResult result, HttpCallback onDone) {
    auto request = std::make_shared<HttpRequest>(url);
    Deliver(request, std::move(result), std::move(onDone));
    return request;
}

std::shared_ptr<HttpRequest> Http::Get(const std::string& url, float timeoutSeconds, HttpCallback onDone) {
    auto request = std::make_shared<HttpRequest>(url);
    auto deliver = [request, onDone](HttpResult result) { Deliver(request, std::move(result), onDone); };
    if (!IsAllowedUrl(url)) {
        HttpResult refused;
        refused.error = "only http and https addresses are fetched";
        deliver(std::move(refused));
        return request;
    }
    // The worker's copy of the request keeps the cancel flag alive for Fetch, even if the caller
    // has dropped its own pointer.
    StartWorker([request, url, timeoutSeconds, deliver]() { deliver(Fetch(url, timeoutSeconds, &request->cancelled_)); });
    return request;
}

HttpResult Http::GetSync(const std::string& url, float timeoutSeconds) {
    HttpResult result = Fetch(url, timeoutSeconds, nullptr);
    if (!result.ok) LogFailure(url, result);
    return result;
}

std::shared_ptr<ReachabilityProbe> Http::Probe(const std::string& host, int port, float timeoutSeconds,
                                               std::function<void(int)> onDone) {
    auto probe = std::make_shared<ReachabilityProbe>();
    // Everything is captured by value because the worker can outlast this call. An unreachable
    // host reaches onDone as -1.
    StartWorker([probe, host, port, timeoutSeconds, onDone]() {
        int ms = Connect(host, port, timeoutSeconds);
        MainThreadQueue::Post([probe, ms, onDone]() {
            probe->replyMs_ = ms;
            probe->done_ = true;
            if (onDone) onDone(ms);
        });
    });
    return probe;
}

int Http::ProbeSync(const std::string& host, int port, float timeoutSeconds) { return Connect(host, port, timeoutSeconds); }

} // namespace engine
