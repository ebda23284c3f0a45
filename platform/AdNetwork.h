#pragma once
// Stand-in for the advertising SDKs over one simulated ad network.
//
// The network loads an ad after a delay with a fill rate, shows it as an
// overlay for a few seconds, then pays the reward (rewarded kinds) and closes.
// Failures carry an error code. Every callback and event of the SDK stand-ins
// reaches game code through engine::MainThreadQueue; delays count the engine's
// real time, so a stepped test sees each result in an exact frame.
//
// Settings (all optional):
//   { "ads": { "network": { "loadDelaySeconds": 1, "showSeconds": 5, "fillRate": 1,
//                            "initDelaySeconds": 0.5, "seed": 1 },
//              "adapters": [ { "name": "simulated", "ready": true } ],
//              "consent": { "formRequired": false } } }
//
// Two SDK faces use it: AdSdk with SimAd objects (the mediation SDK of the
// default service, with its consent module) and AlternateAdSdk (the second
// mediation SDK, one held ad per kind and static events).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Delegate.h"

namespace platform {

enum class AdFormat { Interstitial, RewardedVideo, RewardedInterstitial, Banner };
const char* AdFormatName(AdFormat format);

// Error codes of the simulated network.
enum AdErrorCode : int {
    kAdInternalError = 0,
    kAdInvalidRequest = 1,   // no ad unit id, or the SDK was not initialised
    kAdNetworkError = 2,     // no internet
    kAdNoFill = 3,
    kAdNotReady = 4,         // shown before it loaded, after it expired or after it was destroyed
    kAdAlreadyShown = 5,
    kAdInvalidAppKey = 6,
};

struct AdError {
    int code = kAdInternalError;
    std::string message;
    std::string ToString() const;   // "Code 3: No fill."
};

struct AdReward {
    std::string type = "reward";
    double amount = 1;
};

struct AdapterStatus {
    std::string name;
    bool ready = true;
    std::string description;
};

class AdNetwork {
public:
    // --- scripting (tests); each script is used by the next load or show of any kind ---
    static void FailNextLoad(int code = kAdInternalError);
    static void NoFillNext(int count = 1);
    static void FailNextShow(int code = kAdInternalError);
    // The next rewarded ad shown closes without paying its reward.
    static void CloseBeforeRewardNext();
    static void SetFillRate(std::optional<double> rate);
    static void SetLoadDelay(std::optional<double> seconds);
    static void SetShowSeconds(std::optional<double> seconds);

    // --- read back ---
    static bool IsShowing();
    static std::optional<AdFormat> ShowingFormat();
    static int LoadRequests(AdFormat format);
    static int Shows(AdFormat format);

    // Scripts, counters, pending results and both SDKs' state forgotten.
    static void Reset();

    // --- used by the SDK faces ---
    static double LoadDelaySeconds();
    static double ShowSeconds();
    static double InitDelaySeconds();
    // Runs `job` through the main-thread queue once `seconds` of real time have passed.
    static void After(double seconds, std::function<void()> job);
    // The outcome of one load: empty for a fill.
    static std::optional<AdError> DecideLoad(AdFormat format, const std::string& unitId);
    static std::optional<AdError> DecideShow(AdFormat format);
    static bool DecideReward();
    static void BeginOverlay(AdFormat format);
    static void EndOverlay();
    // Runs the jobs that are due (the engine calls it each frame).
    static void Tick(double realNow);
};

// --- the default service's SDK ------------------------------------------------------------

class AdSdk {
public:
    // Completion after the initialisation delay, with each adapter's state.
    static void Initialize(std::function<void(const std::vector<AdapterStatus>&)> onComplete);
    static bool IsInitialized();
    static void SetRequestConfiguration(bool tagForUnderAgeOfConsent);
    static void SetAdapterConsent(const std::string& adapter, const std::string& key, bool value);
    static std::optional<bool> AdapterConsent(const std::string& adapter, const std::string& key);
    // The SDK's executor: runs the action on the main thread during the next frame.
    static void RunOnMainThread(std::function<void()> action);

    // Consent module. Callbacks receive an error text (empty without error).
    static void RequestConsentInfoUpdate(bool tagForUnderAgeOfConsent, std::function<void(const std::string&)> onDone);
    static void LoadAndShowConsentFormIfRequired(std::function<void(const std::string&)> onDismissed);
    static bool IsConsentFormAvailable();
    static bool CanRequestAds();
    static std::string ConsentStatus();   // "Unknown", "Required", "NotRequired", "Obtained"

    // --- scripting (tests) ---
    static void SetAdapters(std::optional<std::vector<AdapterStatus>> adapters);
    static void SetConsentFormRequired(std::optional<bool> required);
    static void FailNextConsentUpdate(const std::string& error);
    // Held consent callbacks wait until released (the player has not answered yet).
    static void HoldConsent(bool hold);
    static int ConsentFormsShown();
    static int Initializations();
};

// An ad of the default SDK: loaded, shown once, destroyed by its owner.
class SimAd : public std::enable_shared_from_this<SimAd> {
public:
    using LoadCallback = std::function<void(std::shared_ptr<SimAd> ad, std::optional<AdError> error)>;
    static void Load(AdFormat format, const std::string& unitId, LoadCallback onLoaded);

    AdFormat Format() const { return format_; }
    std::string ResponseInfo() const;
    bool CanShowAd() const;
    void Show(std::function<void(const AdReward&)> onReward = {});
    void Destroy();
    bool IsDestroyed() const { return destroyed_; }
    // Shown and not yet closed.
    bool IsOnScreen() const { return onScreen_; }
    // The ad can no longer be shown (tests).
    void Expire() { expired_ = true; }

    engine::Event<> OnAdFullScreenContentClosed;
    engine::Event<AdError> OnAdFullScreenContentFailed;
    engine::Event<> OnAdFullScreenContentOpened;
    engine::Event<> OnAdImpressionRecorded;
    engine::Event<> OnAdClicked;
    engine::Event<int64_t, std::string> OnAdPaid;   // value in micros, currency code

    SimAd(AdFormat format, int serial) : format_(format), serial_(serial) {}

private:
    AdFormat format_;
    int serial_;
    bool shown_ = false;
    bool onScreen_ = false;
    bool expired_ = false;
    bool destroyed_ = false;
};

// --- the alternate service's SDK ------------------------------------------------------------

enum class BannerPosition { Top, Bottom };

class AlternateAdSdk {
public:
    // The app key must be 9 lowercase hexadecimal characters; with any other key
    // the SDK still initialises but every load fails with kAdInvalidAppKey.
    static void Init(const std::string& appKey, const std::vector<std::string>& adUnits);
    static bool IsInitialized();

    static void LoadInterstitial();
    static bool IsInterstitialReady();
    static void ShowInterstitial(const std::string& placementName = "");
    static void LoadRewardedVideo();
    static bool IsRewardedVideoAvailable();
    static void ShowRewardedVideo(const std::string& placementName = "");
    static void LoadBanner(BannerPosition position);
    static void HideBanner();
    static std::optional<BannerPosition> Banner();
    static void OnApplicationPause(bool isPaused);
    static bool Paused();
    static std::string LastPlacement();

    static inline engine::Event<> onInitializationCompleted;
    static inline engine::Event<> onRewardedVideoAdRewarded;
    static inline engine::Event<> onRewardedVideoAdClosed;
    static inline engine::Event<AdError> onRewardedVideoAdShowFailed;
    static inline engine::Event<AdError> onRewardedVideoAdLoadFailed;
    static inline engine::Event<> onRewardedVideoAdClicked;
    static inline engine::Event<AdError> onInterstitialAdLoadFailed;
    static inline engine::Event<> onInterstitialAdClicked;
    static inline engine::Event<AdError> onInterstitialAdShowFailed;
    static inline engine::Event<> onInterstitialAdClosed;

    static bool ValidAppKey(const std::string& appKey);
};

} // namespace platform
