#pragma once
// Stand-in for the crash-report SDK: an asynchronous dependency check that ends
// on a worker thread (as the real one does), a user id, custom keys, log lines
// (breadcrumbs) and the platform's low-memory event. What the game reports is
// kept in memory and appended to DATA_DIR/crash-reports.log.
//
// "crashReports.dependenciesAvailable" (default true) answers the check; tests
// may fail it or hold it until released.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class CrashReports {
public:
    // Runs the check on a worker thread; `onDone` is called there with the
    // answer and a status text.
    static void CheckDependencies(std::function<void(bool available, const std::string& status)> onDone);
    static void SetDebugLogLevel();
    static void SetUserId(const std::string& id);
    static void SetCustomKey(const std::string& key, const std::string& value);
    static void Log(const std::string& message);

    // The platform's low-memory warning.
    static void AddLowMemoryListener(std::function<void()> listener);
    static void RaiseLowMemory();   // tests and the front end
    // Bytes of memory in use (an estimate the stand-in keeps: what the game frees lowers it).
    static long long UsedMemoryBytes();
    static void ReleaseMemory();    // unused resources and a collection
    static int Collections();

    // --- read back and scripting (tests) ---
    static std::string UserId();
    static std::map<std::string, std::string> CustomKeys();
    static std::vector<std::string> Lines();
    static void SetDependenciesAvailable(std::optional<bool> available);
    static void HoldChecks(bool hold);   // held checks end when released (or at Reset)
    static void WaitIdle();              // every check started so far has ended
    static void Reset();
};

} // namespace platform
