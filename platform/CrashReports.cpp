/*
 * Keeps crash keys, log lines, low-memory listeners and a simulated memory figure in one state
 * under one mutex, and answers dependency checks from worker threads. A check settles its answer
 * when it is called, then its worker waits while checks are held, calls back and counts itself
 * out. The condition variable announces both the end of a hold and the end of a check, which the
 * workers and WaitIdle wait for.
 */
#include "platform/CrashReports.h"

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/DurableFile.h"
#include "engine/MainThreadQueue.h"
#include "platform/Settings.h"

namespace platform {
namespace {

struct State {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::thread> workers;
    // Checks begun whose callback has not returned yet.
    int running = 0;
    bool hold = false;
    std::optional<bool> available;
    std::string userId;
    std::map<std::string, std::string> keys;
    std::vector<std::string> lines;
    std::vector<std::function<void()>> lowMemory;
    long long usedMemory = 64ll * 1024 * 1024;
    int collections = 0;

    // Ends any hold before joining, as a held worker would never finish; destroying a std::thread
    // that is still joinable would terminate the program.
    ~State() {
        {
            std::lock_guard lock(mutex);
            hold = false;
        }
        changed.notify_all();
        for (auto& t : workers)
            if (t.joinable()) t.join();
    }
};

State& S() {
    static State state;
    return state;
}

void Append(const std::string& line) {
    const std::string dir = Settings::DataDir();
    if (dir.empty()) return;
    // A report is kept for after a crash: each line is synced as it is added.
    engine::DurableFile::AppendLine((std::filesystem::path(dir) / "crash-reports.log").string(), line);
}

} // namespace

void CrashReports::CheckDependencies(std::function<void(bool, const std::string&)> onDone) {
    // The lambda limits the first lock to this step; the mutex is locked again just below. A later
    // SetDependenciesAvailable does not change a check already begun.
    const bool available = [] {
        std::lock_guard lock(S().mutex);
        if (S().available) return *S().available;
        return Settings::GetBool("crashReports.dependenciesAvailable", true);
    }();
    std::unique_lock lock(S().mutex);
    ++S().running;
    auto work = [available, onDone = std::move(onDone)] {
        {
            std::unique_lock lock(S().mutex);
            S().changed.wait(lock, [] { return !S().hold; });
        }
        // Runs on the worker thread with the mutex free, so the callback may use the other
        // CrashReports calls.
        if (onDone) onDone(available, available ? "Available" : "UnavailableOther");
        {
            std::lock_guard lock(S().mutex);
            --S().running;
        }
        S().changed.notify_all();
    };
    // A held check is released by the test holding it: it cannot be waited for here.
    if (!engine::MainThreadQueue::SerialWorkers() || S().hold) {
        // Finished threads also stay in this list until Reset or the end of the program joins
        // them.
        S().workers.emplace_back(std::move(work));
        return;
    }
    // The worker needs this mutex, so joining it with the lock held would never return. In this
    // branch the callback has run by the time the call returns.
    lock.unlock();
    std::thread(std::move(work)).join();
}

void CrashReports::SetDebugLogLevel() {}

void CrashReports::SetUserId(const std::string& id) {
    std::lock_guard lock(S().mutex);
    S().userId = id;
}

void CrashReports::SetCustomKey(const std::string& key, const std::string& value) {
    std::lock_guard lock(S().mutex);
    S().keys[key] = value;
}

void CrashReports::Log(const std::string& message) {
    std::lock_guard lock(S().mutex);
    S().lines.push_back(message);
    // Still under the mutex, so the file gets its lines in the same order as the list.
    Append(message);
}

void CrashReports::AddLowMemoryListener(std::function<void()> listener) {
    std::lock_guard lock(S().mutex);
    S().lowMemory.push_back(std::move(listener));
}

void CrashReports::RaiseLowMemory() {
    std::vector<std::function<void()>> listeners;
    {
        std::lock_guard lock(S().mutex);
        // A copy is called, so a listener may add listeners or call ReleaseMemory; one added now
        // is first called at the next raise.
        listeners = S().lowMemory;
    }
    for (auto& l : listeners) l();
}

long long CrashReports::UsedMemoryBytes() {
    std::lock_guard lock(S().mutex);
    return S().usedMemory;
}

void CrashReports::ReleaseMemory() {
    std::lock_guard lock(S().mutex);
    ++S().collections;
    // Each call takes off a quarter: 64 MiB becomes 48, then 36. Multiplying first keeps the
    // integer division from turning 3/4 into 0.
    S().usedMemory = S().usedMemory * 3 / 4;
}

int CrashReports::Collections() {
    std::lock_guard lock(S().mutex);
    return S().collections;
}

std::string CrashReports::UserId() {
    std::lock_guard lock(S().mutex);
    return S().userId;
}

std::map<std::string, std::string> CrashReports::CustomKeys() {
    std::lock_guard lock(S().mutex);
    return S().keys;
}

std::vector<std::string> CrashReports::Lines() {
    std::lock_guard lock(S().mutex);
    return S().lines;
}

void CrashReports::SetDependenciesAvailable(std::optional<bool> available) {
    std::lock_guard lock(S().mutex);
    S().available = available;
}

void CrashReports::HoldChecks(bool hold) {
    {
        std::lock_guard lock(S().mutex);
        S().hold = hold;
    }
    S().changed.notify_all();
}

void CrashReports::WaitIdle() {
    std::unique_lock lock(S().mutex);
    // A hold also ends the wait, because held checks cannot finish; on return some may still be
    // running.
    S().changed.wait(lock, [] { return S().running == 0 || S().hold; });
}

void CrashReports::Reset() {
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(S().mutex);
        S().hold = false;
        // The threads are taken out under the lock but joined without it, since each needs the
        // mutex to finish. Held checks still call back here, and what they record is cleared
        // below. The running count needs no reset, as each worker lowers it.
        workers.swap(S().workers);
    }
    S().changed.notify_all();
    for (auto& t : workers)
        if (t.joinable()) t.join();
    std::lock_guard lock(S().mutex);
    S().available.reset();
    S().userId.clear();
    S().keys.clear();
    S().lines.clear();
    S().lowMemory.clear();
    S().usedMemory = 64ll * 1024 * 1024;
    S().collections = 0;
}

} // namespace platform
