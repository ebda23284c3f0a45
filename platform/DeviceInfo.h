#pragma once
// Stand-in for the device and application facts the phone reports, read from
// the "device" block of the settings and scriptable from tests:
//
//   { "device": { "model": "Pixel", "uniqueId": "abc", "systemLanguage": "Spanish",
//                 "reachability": "local" | "carrier" | "none",
//                 "platformServicesCode": 0, "installedPackages": ["com.example"] } }
//
// The system language defaults to the one the environment names (LC_ALL, else
// LC_MESSAGES, else LANG), as an English language name ("Spanish"), or "Unknown". Opening addresses and sharing
// are kept in memory and logged without the address itself.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };
const char* NetworkReachabilityName(NetworkReachability reachability);

struct SharedText {
    std::string action, type, subject, title, text;
};

class DeviceInfo {
public:
    static std::string DeviceModel();
    static std::string DeviceUniqueIdentifier();
    static std::string Platform();                 // "Android"
    static std::string SystemLanguage();           // English name of the language, or "Unknown"
    static std::string ApplicationVersion();       // "app.version", default "1.0.0"
    static std::string ApplicationIdentifier();    // "app.identifier", default "com.orvanthe.game"
    static std::string InstallerName();
    static std::string InstallMode();              // "Store", "Developer", ...
    static NetworkReachability InternetReachability();
    // The platform's services check: 0 means available, any other code not.
    static int PlatformServicesAvailabilityCode();
    static std::vector<std::string> InstalledPackages();

    static void OpenURL(const std::string& url);
    static void Share(const SharedText& text);
    static std::vector<std::string> OpenedUrls();
    static std::vector<SharedText> SharedTexts();

    // The device's own clock in seconds (unix time). Unlike the engine's real
    // time it keeps running while the application is suspended, so it measures
    // how long a pause lasted. Tests replace it.
    static double ClockSeconds();

    // --- scripting (tests) ---
    static void SetClock(std::function<double()> clock);
    static void SetReachability(std::optional<NetworkReachability> reachability);
    static void SetSystemLanguage(std::optional<std::string> language);
    static void SetPlatformServicesCode(std::optional<int> code);
    // Scripts and the kept addresses forgotten.
    static void Reset();

    // "es_ES.UTF-8" -> "Spanish"; "C", "" or an unknown code -> "Unknown".
    static std::string LanguageFromLocaleName(const std::string& locale);
};

} // namespace platform
