/*
 * Fetches configuration values on worker threads and keeps them in two stages: a fetch fills the
 * fetched map, and activation copies that map to the active one, which is what readers get. One
 * service object holds both maps, the cache time, the test script and the worker threads, all
 * behind its mutex. Each operation hands back a task that ends once; whoever ends it first, worker
 * or canceller, decides the outcome and runs its continuations.
 */
#include "platform/RemoteConfig.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/Http.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/Numbers.h"
#include "platform/LocalTimeSource.h"
#include "platform/ServerSideConfig.h"
#include "platform/Settings.h"

namespace platform {

// --- values -----------------------------------------------------------------

std::optional<bool> RemoteConfigValue::BooleanValue() const {
    std::string lower = engine::Numbers::ToLower(text_);
    for (const char* t : {"1", "true", "t", "yes", "y", "on"})
        if (lower == t) return true;
    // The empty text counts as false, so a JSON null, which ParseValues turns into "", reads as
    // false too.
    for (const char* f : {"0", "false", "f", "no", "n", "off", ""})
        if (lower == f) return false;
    return std::nullopt;
}

// --- tasks ------------------------------------------------------------------

RemoteConfigTaskStatus RemoteConfigTask::Status() const {
    std::lock_guard lock(mutex_);
    return status_;
}

std::string RemoteConfigTask::Error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

void RemoteConfigTask::ContinueWith(Continuation continuation) {
    {
        // The status test and the push share one lock; otherwise the task could end between them
        // and the continuation would never run.
        std::lock_guard lock(mutex_);
        if (status_ == RemoteConfigTaskStatus::Running) {
            continuations_.push_back(std::move(continuation));
            return;
        }
    }
    // Called without the lock, because a continuation that asks for Status() or Error() takes the
    // same non-recursive mutex.
    continuation(*this);
}

bool RemoteConfigTask::Cancel() { return Finish(RemoteConfigTaskStatus::Cancelled, "cancelled"); }

void RemoteConfigTask::Wait() const {
    std::unique_lock lock(mutex_);
    ended_.wait(lock, [this] { return status_ != RemoteConfigTaskStatus::Running; });
}

// The one place where a task changes state. The first call with an ending status wins; later ones
// return false and their error text is dropped. Running is refused because it would end nothing.
bool RemoteConfigTask::Finish(RemoteConfigTaskStatus status, std::string error) {
    std::vector<Continuation> continuations;
    {
        std::lock_guard lock(mutex_);
        if (status_ != RemoteConfigTaskStatus::Running || status == RemoteConfigTaskStatus::Running) return false;
        status_ = status;
        error_ = std::move(error);
        // Taken out under the lock and run after it, in the order they were added, so they can use
        // the task freely. Waiters are woken before the continuations run, so Wait() may return
        // while these are still at work.
        continuations.swap(continuations_);
    }
    ended_.notify_all();
    for (auto& c : continuations) c(*this);
    return true;
}

// --- the service --------------------------------------------------------------

namespace {

double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// State shared by callers and workers. The mutex guards all of it, and workers take it too, so no
// thread may be joined while it is held.
struct Service {
    std::mutex mutex;
    std::condition_variable holdChanged;
    bool held = false;
    std::vector<std::thread> workers;

    RemoteConfigValues fetched;
    RemoteConfigValues active;
    // Set by a successful fetch; empty means nothing can be served from the cache.
    std::optional<double> fetchedAt;

    std::optional<std::string> sourceText;
    std::optional<std::pair<RemoteConfigTaskStatus, std::string>> nextFailure;
    std::function<double()> clock = SteadySeconds;
    int fetchCount = 0;
    double lastCacheExpiry = 0;

    // A std::thread destroyed while joinable ends the program, so the workers are joined first.
    ~Service() { JoinWorkers(); }

    void JoinWorkers() {
        std::vector<std::thread> joining;
        {
            std::lock_guard lock(mutex);
            // Clearing the hold lets waiting fetches run on; without it the joins below would
            // block forever.
            held = false;
            joining.swap(workers);
        }
        holdChanged.notify_all();
        for (auto& t : joining)
            if (t.joinable()) t.join();
    }
};

Service& S() {
    static Service service;
    return service;
}

// A snapshot of the settings, taken on the calling thread and copied into the worker, so changes
// made during a fetch do not affect it.
struct Source {
    std::optional<std::string> text;   // scripted
    std::string file;
    std::string url;
    double timeoutSeconds = 10;
    bool serverSide = false;   // the shipped server-side file, dated at `now`
    double now = 0;
};

// Reads the configured source on the worker; empty with `error` set on failure.
std::optional<std::string> ReadSource(const Source& source, std::string& error) {
    // The order sets the precedence: scripted text, file, address, then the server-side file. A
    // file that cannot be read is a failure and does not fall through to the address.
    if (source.text) return source.text;
    if (!source.file.empty()) {
        std::ifstream in(source.file, std::ios::binary);
        if (!in) {
            error = "cannot read " + source.file;
            return std::nullopt;
        }
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    if (!source.url.empty()) {
        engine::HttpResult reply = engine::Http::GetSync(source.url, static_cast<float>(source.timeoutSeconds));
        if (!reply.ok) {
            error = "fetch from " + source.url + " failed: " + reply.error;
            return std::nullopt;
        }
        return reply.body;
    }
    if (source.serverSide) return ServerSideConfig::Serve(source.now, error);
    error = "no remote configuration source is set (remoteConfig.file or remoteConfig.url) and the network is offline";
    return std::nullopt;
}

// Must be called without the service mutex, which it locks itself. With serial workers the thread
// is joined before returning, so the work is over by then; otherwise it is kept for a later join.
void StartWorker(std::function<void()> work) {
    {
        std::lock_guard lock(S().mutex);
        // A held fetch is released by the test holding it: it cannot be waited for here.
        if (!engine::MainThreadQueue::SerialWorkers() || S().held) {
            S().workers.emplace_back(std::move(work));
            return;
        }
    }
    std::thread(std::move(work)).join();
}

} // namespace

std::optional<RemoteConfigValues> RemoteConfig::ParseValues(const std::string& json, std::string* error) {
    engine::JsonParseOptions options;
    // The reason goes back to the caller through `error`, so the parser does not log it.
    options.logErrors = false;
    engine::JsonParseResult parsed = engine::Json::ParseObject(json, options);
    if (!parsed) {
        if (error) *error = parsed.error;
        return std::nullopt;
    }
    RemoteConfigValues values;
    for (const auto& member : parsed.value.Members())
        values[member.key] = RemoteConfigValue(member.value.IsNull() ? std::string() : member.value.ToText());
    return values;
}

std::shared_ptr<RemoteConfigTask> RemoteConfig::FetchAsync(double cacheExpirySeconds) {
    auto task = std::make_shared<RemoteConfigTask>();
    Source source;
    source.file = Settings::GetString("remoteConfig.file");
    if (!source.file.empty()) source.file = Settings::ResolvePath(source.file);
    source.url = Settings::GetString("remoteConfig.url");
    source.timeoutSeconds = Settings::GetNumber("remoteConfig.timeoutSeconds", 10.0);
    source.serverSide = !Settings::GetBool("network.offline", false) && !Settings::GetBool("remoteConfig.offline", false);
    if (source.serverSide) source.now = LocalTimeSource::Now();

    std::optional<std::pair<RemoteConfigTaskStatus, std::string>> failure;
    bool cached = false;
    {
        std::lock_guard lock(S().mutex);
        ++S().fetchCount;
        S().lastCacheExpiry = cacheExpirySeconds;
        source.text = S().sourceText;
        // The swap also empties the stored failure, so it applies to a single fetch.
        failure.swap(S().nextFailure);
        // Decided when the fetch starts, not when its worker runs. With values fetched at 100 s, a
        // clock at 150 and an expiry of 60, the age of 50 is under 60 and the cache answers; an
        // expiry of 0 or less goes to the source. The clock runs under the service mutex, so a
        // replacement must not call back into RemoteConfig.
        cached = !failure && cacheExpirySeconds > 0 && S().fetchedAt &&
                 S().clock() - *S().fetchedAt < cacheExpirySeconds;
    }

    StartWorker([task, source, failure, cached] {
        {
            std::unique_lock lock(S().mutex);
            S().holdChanged.wait(lock, [] { return !S().held; });
        }
        if (task->IsDone()) return;   // cancelled while held
        if (failure) {
            task->Finish(failure->first, failure->second);
            return;
        }
        if (cached) {
            task->Finish(RemoteConfigTaskStatus::Completed);
            return;
        }
        std::string error;
        std::optional<std::string> text = ReadSource(source, error);
        std::optional<RemoteConfigValues> values;
        if (text) {
            values = ParseValues(*text, &error);
            if (!values) error = "the fetched values are not a JSON object of values: " + error;
        }
        if (!values) {
            engine::Log::Warning("RemoteConfig :: " + error);
            task->Finish(RemoteConfigTaskStatus::Faulted, error);
            return;
        }
        {
            std::lock_guard lock(S().mutex);
            // Checked again because the read can take long: a task cancelled meanwhile must not
            // replace the fetched values or renew the cache time.
            if (task->IsDone()) return;
            S().fetched = std::move(*values);
            S().fetchedAt = S().clock();
        }
        // Ended after the lock is released, since continuations run here and may call AllValues(),
        // which locks the same mutex.
        task->Finish(RemoteConfigTaskStatus::Completed);
    });
    return task;
}

std::shared_ptr<RemoteConfigTask> RemoteConfig::ActivateAsync() {
    auto task = std::make_shared<RemoteConfigTask>();
    StartWorker([task] {
        {
            std::lock_guard lock(S().mutex);
            // Copied, not moved: a fetch answered from the cache leaves `fetched` as it is, and a
            // later activation needs it again. Before any successful fetch this activates an empty
            // map.
            S().active = S().fetched;
        }
        task->Finish(RemoteConfigTaskStatus::Completed);
    });
    return task;
}

RemoteConfigValues RemoteConfig::AllValues() {
    std::lock_guard lock(S().mutex);
    return S().active;
}

void RemoteConfig::Reset() {
    // Joined before the lock is taken, so no earlier worker can store values after the clearing
    // below.
    S().JoinWorkers();
    std::lock_guard lock(S().mutex);
    S().fetched.clear();
    S().active.clear();
    S().fetchedAt.reset();
    S().sourceText.reset();
    S().nextFailure.reset();
    S().clock = SteadySeconds;
    S().fetchCount = 0;
    S().lastCacheExpiry = 0;
}

void RemoteConfig::SetSourceText(std::optional<std::string> json) {
    std::lock_guard lock(S().mutex);
    S().sourceText = std::move(json);
}

void RemoteConfig::FailNextFetch(RemoteConfigTaskStatus outcome, std::string error) {
    std::lock_guard lock(S().mutex);
    S().nextFailure = std::make_pair(outcome, std::move(error));
}

void RemoteConfig::HoldFetches(bool hold) {
    {
        std::lock_guard lock(S().mutex);
        S().held = hold;
    }
    S().holdChanged.notify_all();
}

void RemoteConfig::ReleaseFetches() { HoldFetches(false); }

void RemoteConfig::SetClock(std::function<double()> now) {
    std::lock_guard lock(S().mutex);
    // An empty function restores the steady clock, so clock() can be called without a check.
    S().clock = now ? std::move(now) : std::function<double()>(SteadySeconds);
}

void RemoteConfig::WaitIdle() {
    std::vector<std::thread> joining;
    {
        std::lock_guard lock(S().mutex);
        // Unlike JoinWorkers this leaves the hold in place, so a held fetch would keep the joins
        // below waiting.
        joining.swap(S().workers);
    }
    for (auto& t : joining)
        if (t.joinable()) t.join();
}

int RemoteConfig::FetchCount() {
    std::lock_guard lock(S().mutex);
    return S().fetchCount;
}

double RemoteConfig::LastCacheExpiry() {
    std::lock_guard lock(S().mutex);
    return S().lastCacheExpiry;
}

} // namespace platform
