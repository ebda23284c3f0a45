#pragma once
// Stand-in for the remote-configuration service: fetch, activate, and the map of
// activated values.
//
// A fetch reads a JSON object of values, each member a value: from the file
// settings "remoteConfig.file" (relative to the data folder) or else from the
// address "remoteConfig.url" (one HTTP GET, "remoteConfig.timeoutSeconds",
// default 10). With neither set, the shipped server-side file answers
// (ServerSideConfig, dated by LocalTimeSource), unless "network.offline" or
// "remoteConfig.offline" is true: then a fetch faults. It runs on a worker thread and
// its task ends there, cancelled, faulted or completed; continuations run on the
// thread that ends the task, so game code hands its work to the main thread
// itself (engine::MainThreadQueue). Values fetched less than the given cache
// expiry ago are handed out again without reading the source.
//
// Tests script it: replace the source text, make the next fetch fail or be
// cancelled, hold fetches until released, and step the cache's clock.
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// One value as the service hands it over.
class RemoteConfigValue {
public:
    RemoteConfigValue() = default;
    explicit RemoteConfigValue(std::string text) : text_(std::move(text)) {}
    const std::string& StringValue() const { return text_; }
    // The service's boolean reading, any case: "1", "true", "t", "yes", "y", "on"
    // are true; "0", "false", "f", "no", "n", "off" and "" are false; anything else
    // has no boolean reading.
    std::optional<bool> BooleanValue() const;

private:
    std::string text_;
};

using RemoteConfigValues = std::map<std::string, RemoteConfigValue>;

enum class RemoteConfigTaskStatus { Running, Cancelled, Faulted, Completed };

class RemoteConfigTask {
public:
    using Continuation = std::function<void(const RemoteConfigTask&)>;

    RemoteConfigTaskStatus Status() const;
    bool IsDone() const { return Status() != RemoteConfigTaskStatus::Running; }
    bool IsCanceled() const { return Status() == RemoteConfigTaskStatus::Cancelled; }
    bool IsFaulted() const { return Status() == RemoteConfigTaskStatus::Faulted; }
    bool IsCompletedSuccessfully() const { return Status() == RemoteConfigTaskStatus::Completed; }
    std::string Error() const;

    // Runs once the task ends, on the thread that ends it; at once (on this
    // thread) when it has already ended.
    void ContinueWith(Continuation continuation);
    // Ends a running task as cancelled; false when it had already ended.
    bool Cancel();
    // Blocks until the task ends (tests and tools, never the game's frame).
    void Wait() const;

    // Ends the task; false (and nothing happens) when it had already ended.
    bool Finish(RemoteConfigTaskStatus status, std::string error = {});

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable ended_;
    RemoteConfigTaskStatus status_ = RemoteConfigTaskStatus::Running;
    std::string error_;
    std::vector<Continuation> continuations_;
};

class RemoteConfig {
public:
    // Starts a fetch; the values become the fetched ones when it completes.
    static std::shared_ptr<RemoteConfigTask> FetchAsync(double cacheExpirySeconds);
    // Makes the fetched values the activated ones; the task ends on a worker thread.
    static std::shared_ptr<RemoteConfigTask> ActivateAsync();
    // A copy of the activated values.
    static RemoteConfigValues AllValues();

    // Reads a JSON object of values (strings keep their text, other values their
    // JSON text, null is ""). Empty with `error` set when it is not an object or
    // repeats a key.
    static std::optional<RemoteConfigValues> ParseValues(const std::string& json, std::string* error = nullptr);

    // --- scripting (tests) ---
    // Waits for every worker, then forgets fetched and activated values, the
    // cache, the script and the counters.
    static void Reset();
    // Fetches read this text instead of the configured source; nullopt restores the source.
    static void SetSourceText(std::optional<std::string> json);
    // The next fetch ends this way (Cancelled or Faulted) without reading the source.
    static void FailNextFetch(RemoteConfigTaskStatus outcome, std::string error = "scripted failure");
    // While held, fetches wait (still running) until ReleaseFetches or Reset.
    static void HoldFetches(bool hold);
    static void ReleaseFetches();
    // The cache's clock in seconds (default: a steady clock).
    static void SetClock(std::function<double()> now);
    // Blocks until every fetch and activation started so far has ended (tests; not
    // while fetches are held).
    static void WaitIdle();
    static int FetchCount();
    static double LastCacheExpiry();
};

} // namespace platform
