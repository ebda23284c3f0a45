/*
 * Answers device and application questions in layers: a value scripted through a setter wins where
 * there is one, then the settings, then the environment or a built-in default. Scripted values and
 * the records of opened addresses and shared texts sit in one state object behind one mutex.
 * Getters that consult a script release the mutex before they turn to the settings or run a
 * scripted clock. Reset drops scripts and records together, after which the settings decide again.
 */
#include "platform/DeviceInfo.h"

#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Numbers.h"
#include "platform/Settings.h"

namespace platform {
namespace {

// An empty optional means "not scripted", which keeps a scripted services code of 0 distinct from
// no script. An empty clock function plays the same part for the time.
struct State {
    std::mutex mutex;
    std::function<double()> clock;
    std::optional<NetworkReachability> reachability;
    std::optional<std::string> language;
    std::optional<int> servicesCode;
    std::vector<std::string> urls;
    std::vector<SharedText> shared;
};

// Built on first use, so calls made during static initialisation find it ready. The reference
// comes back unlocked; callers take the mutex themselves.
State& S() {
    static State state;
    return state;
}

} // namespace

const char* NetworkReachabilityName(NetworkReachability reachability) {
    switch (reachability) {
    case NetworkReachability::NotReachable: return "NotReachable";
    case NetworkReachability::ReachableViaCarrierDataNetwork: return "ReachableViaCarrierDataNetwork";
    case NetworkReachability::ReachableViaLocalAreaNetwork: return "ReachableViaLocalAreaNetwork";
    }
    return "NotReachable";
}

std::string DeviceInfo::DeviceModel() { return Settings::GetString("device.model", "Desktop"); }
std::string DeviceInfo::DeviceUniqueIdentifier() {
    return Settings::GetString("device.uniqueId", "00000000-0000-0000-0000-000000000000");
}
std::string DeviceInfo::Platform() { return Settings::GetString("device.platform", "Android"); }
std::string DeviceInfo::ApplicationVersion() { return Settings::GetString("app.version", "1.0.0"); }
std::string DeviceInfo::ApplicationIdentifier() { return Settings::GetString("app.identifier", "com.orvanthe.game"); }
std::string DeviceInfo::InstallerName() { return Settings::GetString("device.installerName", "local"); }
std::string DeviceInfo::InstallMode() { return Settings::GetString("device.installMode", "Developer"); }

std::string DeviceInfo::SystemLanguage() {
    {
        std::lock_guard lock(S().mutex);
        // A scripted language is returned word for word, not looked up as a code: "es" stays "es".
        if (S().language) return *S().language;
    }
    // Has is asked first because a plain GetString with a default would end the search here and
    // the environment would never be tried.
    if (Settings::Has("device.systemLanguage")) return Settings::GetString("device.systemLanguage", "Unknown");
    // The locale's own order: the first of these that is set and not empty names the messages' language.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // The first non-empty variable decides even if its language is not in the table: LC_ALL=C
        // with LANG=es_ES gives "Unknown", while an empty LC_ALL lets LANG give "Spanish".
        const char* value = std::getenv(variable);
        if (value && *value) return LanguageFromLocaleName(value);
    }
    return LanguageFromLocaleName("");
}

std::string DeviceInfo::LanguageFromLocaleName(const std::string& locale) {
    static const std::map<std::string, std::string> names = {
        {"en", "English"},   {"es", "Spanish"},  {"pt", "Portuguese"}, {"fr", "French"},   {"de", "German"},
        {"it", "Italian"},   {"ru", "Russian"},  {"ja", "Japanese"},   {"ko", "Korean"},   {"zh", "Chinese"},
        {"tr", "Turkish"},   {"pl", "Polish"},   {"nl", "Dutch"},      {"ar", "Arabic"},   {"id", "Indonesian"},
        {"th", "Thai"},      {"vi", "Vietnamese"}, {"uk", "Ukrainian"}, {"sv", "Swedish"}, {"hi", "Hindi"},
    };
    // Keeps what precedes the first separator, in lower case: "pt-BR" becomes "pt". Without a
    // separator find_first_of returns npos and substr takes the whole text, so "C" is looked up as
    // "c" and not found.
    std::string code = engine::Numbers::ToLower(locale.substr(0, locale.find_first_of("_.@-")));
    auto it = names.find(code);
    return it == names.end() ? "Unknown" : it->second;
}

NetworkReachability DeviceInfo::InternetReachability() {
    {
        std::lock_guard lock(S().mutex);
        if (S().reachability) return *S().reachability;
    }
    // An offline network reads as no connection unless the device block says otherwise.
    const std::string mode =
        Settings::GetString("device.reachability", Settings::GetBool("network.offline", false) ? "none" : "local");
    // A mode that matches neither name, such as "wifi", counts as the local network. An explicit
    // "local" also wins over network.offline, which only picks the default.
    if (mode == "none") return NetworkReachability::NotReachable;
    if (mode == "carrier") return NetworkReachability::ReachableViaCarrierDataNetwork;
    return NetworkReachability::ReachableViaLocalAreaNetwork;
}

int DeviceInfo::PlatformServicesAvailabilityCode() {
    {
        std::lock_guard lock(S().mutex);
        if (S().servicesCode) return *S().servicesCode;
    }
    return static_cast<int>(Settings::GetNumber("device.platformServicesCode", 0));
}

std::vector<std::string> DeviceInfo::InstalledPackages() {
    std::vector<std::string> out;
    auto json = Settings::GetJson("device.installedPackages");
    if (!json) return out;
    engine::JsonParseOptions options;
    options.logErrors = false;
    auto parsed = engine::Json::Parse(*json, options);
    // Items without a string value are left out, so the result can be shorter than the array.
    for (const auto& item : parsed.value.Items())
        if (auto s = item.AsString()) out.push_back(*s);
    return out;
}

void DeviceInfo::OpenURL(const std::string& url) {
    {
        std::lock_guard lock(S().mutex);
        S().urls.push_back(url);
    }
    // The address itself stays out of the log: some are private settings.
    engine::Log::Info("DeviceInfo :: opening an address in the browser");
}

void DeviceInfo::Share(const SharedText& text) {
    {
        std::lock_guard lock(S().mutex);
        S().shared.push_back(text);
    }
    engine::Log::Info("DeviceInfo :: share sheet opened (" + text.type + ")");
}

std::vector<std::string> DeviceInfo::OpenedUrls() {
    std::lock_guard lock(S().mutex);
    return S().urls;
}

std::vector<SharedText> DeviceInfo::SharedTexts() {
    std::lock_guard lock(S().mutex);
    return S().shared;
}

double DeviceInfo::ClockSeconds() {
    std::function<double()> clock;
    {
        std::lock_guard lock(S().mutex);
        // The clock is copied out and called after the lock ends: a scripted clock that calls back
        // into this class would otherwise deadlock on the non-recursive mutex.
        clock = S().clock;
    }
    if (clock) return clock();
    using namespace std::chrono;
    // A floating-point duration keeps the fraction: 1500 ms counts as 1.5.
    return duration_cast<duration<double>>(system_clock::now().time_since_epoch()).count();
}

void DeviceInfo::SetClock(std::function<double()> clock) {
    std::lock_guard lock(S().mutex);
    S().clock = std::move(clock);
}

void DeviceInfo::SetReachability(std::optional<NetworkReachability> reachability) {
    std::lock_guard lock(S().mutex);
    S().reachability = reachability;
}

void DeviceInfo::SetSystemLanguage(std::optional<std::string> language) {
    std::lock_guard lock(S().mutex);
    S().language = std::move(language);
}

void DeviceInfo::SetPlatformServicesCode(std::optional<int> code) {
    std::lock_guard lock(S().mutex);
    S().servicesCode = code;
}

void DeviceInfo::Reset() {
    // Cleared field by field because the state holds a mutex and so cannot be assigned a fresh
    // value.
    std::lock_guard lock(S().mutex);
    S().clock = nullptr;
    S().reachability.reset();
    S().language.reset();
    S().servicesCode.reset();
    S().urls.clear();
    S().shared.clear();
}

} // namespace platform
