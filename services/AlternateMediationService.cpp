/*
 * Connects the static events of the SDK to the manager's events and keeps an interstitial and a
 * rewarded video loaded. Initialize subscribes and starts the SDK; its completion reports success
 * and requests the first ads, and later loads come from the manager's preload check, from a show
 * that found nothing ready, or from the closed and failed handlers. _currentInterstitialTries
 * counts interstitial load failures and closes RequestInterstitial at the limit, until an
 * interstitial is closed or fails to show. Dispose ends all this by removing the handlers.
 */
#include "services/AlternateMediationService.h"

#include "framework/LogHelper.h"
#include "platform/AdNetwork.h"
#include "platform/Settings.h"
#include "services/AdTypes.h"
#include "services/AdsManager.h"

using engine::Bind;
using platform::AdError;
using platform::AlternateAdSdk;

std::string AlternateMediationService::MEDIATION_APP_KEY() { return platform::Settings::GetString(kAppKeySetting); }

// The SDK events are static and hold handlers bound to this object, so they must be gone before
// its memory is.
AlternateMediationService::~AlternateMediationService() { Dispose(); }

void AlternateMediationService::Dispose() {
    // Makes a second call harmless: the manager disposes the service, and the destructor does so
    // again.
    if (Disposed()) return;
    AdsService::Dispose();
    Subscribe(false);
    _initializationFinished = nullptr;
}

void AlternateMediationService::Subscribe(bool on) {
    // Keeps a repeated Initialize from adding the handlers twice, and a Dispose without Initialize
    // from removing what was never added.
    if (on == subscribed_) return;
    subscribed_ = on;
    // One list serves both directions, so a handler added here is also removed. A new event needs
    // only one more line below.
    auto wire = [on](auto& event, auto handler) {
        if (on) event.Add(handler);
        else event.Remove(handler);
    };
    wire(AlternateAdSdk::onInitializationCompleted, Bind(this, &AlternateMediationService::OnInitializationCompleted));
    wire(AlternateAdSdk::onRewardedVideoAdRewarded, Bind(this, &AlternateMediationService::OnRewarded));
    wire(AlternateAdSdk::onRewardedVideoAdClosed, Bind(this, &AlternateMediationService::OnRewardedClosed));
    wire(AlternateAdSdk::onRewardedVideoAdShowFailed, Bind(this, &AlternateMediationService::OnRewardedShowFailed));
    wire(AlternateAdSdk::onRewardedVideoAdLoadFailed, Bind(this, &AlternateMediationService::OnRewardedLoadFailed));
    wire(AlternateAdSdk::onRewardedVideoAdClicked, Bind(this, &AlternateMediationService::OnRewardedClicked));
    wire(AlternateAdSdk::onInterstitialAdLoadFailed, Bind(this, &AlternateMediationService::OnInterstitialLoadFailed));
    wire(AlternateAdSdk::onInterstitialAdClicked, Bind(this, &AlternateMediationService::OnInterstitialClicked));
    wire(AlternateAdSdk::onInterstitialAdShowFailed, Bind(this, &AlternateMediationService::OnInterstitialShowFailed));
    wire(AlternateAdSdk::onInterstitialAdClosed, Bind(this, &AlternateMediationService::OnInterstitialClosed));
}

void AlternateMediationService::Initialize(std::function<void(bool)> callback, const std::vector<int>&) {
    // Callback and handlers are in place before Init, so a completion raised during that call is
    // not missed. The requested ad kinds are ignored; the SDK is started for two fixed ones.
    _initializationFinished = std::move(callback);
    Subscribe(true);
    AlternateAdSdk::Init(MEDIATION_APP_KEY(), {"interstitial", "rewardedVideo"});
}

void AlternateMediationService::OnInitializationCompleted() {
    if (_initializationFinished) {
        // Called through a copy, because the callback may lead to Dispose, which empties the
        // member while the function is still running.
        auto finished = _initializationFinished;
        finished(true);
    }
    // The callback may just have disposed this service; a dropped one must load nothing.
    if (Disposed()) return;
    RequestInterstitial();
    RequestRewardedVideo();
}

void AlternateMediationService::RequestRewardedVideo() {
    if (!Disposed() && !AlternateAdSdk::IsRewardedVideoAvailable()) AlternateAdSdk::LoadRewardedVideo();
}

void AlternateMediationService::RequestInterstitial() {
    // With a limit of 10 requests pass at counts 0 to 9 and stop at 10.
    if (Disposed() || _currentInterstitialTries >= _maxInterstitialsTries) return;
    if (!AlternateAdSdk::IsInterstitialReady()) AlternateAdSdk::LoadInterstitial();
}

bool AlternateMediationService::IsAdAvailable(int adType) {
    switch (adType) {
    case AdTypes::REWARDED_VIDEO: return AlternateAdSdk::IsRewardedVideoAvailable();
    case AdTypes::INTERSTITIAL: return AlternateAdSdk::IsInterstitialReady();
    // Rewarded interstitials end here; SupportsRewardedInterstitials, inherited as false, keeps
    // the manager from requesting them.
    default: return false;
    }
}

bool AlternateMediationService::ShowInterstitial(const std::string& placementId) {
    if (AlternateAdSdk::IsInterstitialReady()) {
        AlternateAdSdk::ShowInterstitial(placementId);
        return true;
    }
    // Not held back by the failure limit. After the limit is reached this is a way out: an ad
    // loaded here, shown and closed sets the count to zero.
    AlternateAdSdk::LoadInterstitial();
    return false;
}

bool AlternateMediationService::ShowVideoReward(const std::string& placementId) {
    if (AlternateAdSdk::IsRewardedVideoAvailable()) {
        AlternateAdSdk::ShowRewardedVideo(placementId);
        return true;
    }
    // This call fails, but the load prepares an ad for a later one.
    AlternateAdSdk::LoadRewardedVideo();
    return false;
}

// True means that the banner type is known and a load was started, not that a banner is visible.
bool AlternateMediationService::ShowBanner(int bannerType) {
    if (bannerType == AdTypes::BANNER_BOTTOM) {
        AlternateAdSdk::LoadBanner(platform::BannerPosition::Bottom);
        return true;
    }
    if (bannerType == AdTypes::BANNER_TOP) {
        AlternateAdSdk::LoadBanner(platform::BannerPosition::Top);
        return true;
    }
    return false;
}

// One SDK call hides the banner at either position, so the type is not needed.
void AlternateMediationService::HideBanner(int) { AlternateAdSdk::HideBanner(); }

void AlternateMediationService::NotifyApplicationPause(bool isPaused) { AlternateAdSdk::OnApplicationPause(isPaused); }

// --- SDK events ---------------------------------------------------------------------------

void AlternateMediationService::OnRewarded() { AdsManager::DispatchPlayerEarnedRewardEvent(); }

void AlternateMediationService::OnRewardedClosed() {
    // Raised before the reload, so the manager has already cleared its showing flag when the next
    // video is requested.
    AdsManager::OnRewardedClosed.Invoke();
    if (!AlternateAdSdk::IsRewardedVideoAvailable()) AlternateAdSdk::LoadRewardedVideo();
}

void AlternateMediationService::OnRewardedShowFailed(AdError) {
    if (!AlternateAdSdk::IsRewardedVideoAvailable()) AlternateAdSdk::LoadRewardedVideo();
}

// Starts no new load; the next attempt is left to the manager's preload check or to a show that
// finds no video.
void AlternateMediationService::OnRewardedLoadFailed(AdError) {}
void AlternateMediationService::OnRewardedClicked() {}
void AlternateMediationService::OnInterstitialClicked() {}

// Retries at once, without a delay. With a limit of 10, failures 1 to 9 each start another load;
// the tenth raises the event and stops.
void AlternateMediationService::OnInterstitialLoadFailed(AdError) {
    ++_currentInterstitialTries;
    if (_currentInterstitialTries >= _maxInterstitialsTries) {
        OnMaxInterstitialRetriesReached.Invoke();
        return;
    }
    if (!AlternateAdSdk::IsInterstitialReady()) AlternateAdSdk::LoadInterstitial();
}

void AlternateMediationService::OnInterstitialShowFailed(AdError) {
    // Reopens RequestInterstitial, which refuses once the count has reached the limit.
    _currentInterstitialTries = 0;
    if (!AlternateAdSdk::IsInterstitialReady()) AlternateAdSdk::LoadInterstitial();
}

void AlternateMediationService::OnInterstitialClosed() {
    _currentInterstitialTries = 0;
    if (!AlternateAdSdk::IsInterstitialReady()) AlternateAdSdk::LoadInterstitial();
}
