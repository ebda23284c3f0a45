/*
 * Loads, shows and frees one ad each of three full-screen kinds, and turns their failures into
 * suspend and stop events. Initialize applies the configuration, starts the SDK and, once an
 * adapter is ready, requests one ad of each kind. A loaded ad sits in its own member until it
 * closes, fails or is replaced, and a flag per kind keeps a second load from starting meanwhile.
 * Load and show failures meet in HandleAdError, and results reach the game through AdsManager's
 * static events. SDK callbacks check the alive_ token before they touch the service.
 */
#include "services/DefaultMediationService.h"

#include "engine/Numbers.h"
#include "framework/LogHelper.h"
#include "services/AdTypes.h"
#include "services/AdsManager.h"
#include "state/RemoteConfigManager.h"

using engine::Bind;
using engine::Numbers::Format;
using platform::AdError;
using platform::AdFormat;
using platform::SimAd;

// Covers an owner that never called Dispose; after an explicit Dispose the check at its top ends
// this call early.
DefaultMediationService::~DefaultMediationService() { Dispose(); }

void DefaultMediationService::Dispose() {
    if (Disposed()) return;
    AdsService::Dispose();
    ClearRewarded();
    ClearInterstitial();
    if (_rewardedInterstitialAd) {
        _rewardedInterstitialAd->Destroy();
        _rewardedInterstitialAd.reset();
    }
    // The handler is bound to this object, so it must leave the remote config's event before the
    // object goes. The flag skips the lookup when nothing was added, and a remote config manager
    // that is already gone needs no removal.
    if (subscribedToRemoteConfig_) {
        if (RemoteConfigManager* rc = RemoteConfigManager::Instance())
            rc->OnFinishedLoading.Remove(Bind(this, &DefaultMediationService::OnRemoteConfigLoaded));
        subscribedToRemoteConfig_ = false;
    }
    // Drops the start callback together with whatever it captured.
    _initializationFinished = nullptr;
}

// --- start ----------------------------------------------------------------------------------

void DefaultMediationService::Initialize(std::function<void(bool)> callback, const std::vector<int>&) {
    _config = AdsConfiguration::Load();
    // Without a configuration there are no ad ids to request, so the caller gets false at once and
    // the SDK is not started.
    if (!_config) {
        LogHelper::LogWarning("no ads configuration is set");
        if (callback) callback(false);
        return;
    }
    // Done before the SDK starts, so that the first requests already use remote ids if the remote
    // config has loaded by then.
    TryReplaceAdIDsWithRemoteData();
    _initializationFinished = std::move(callback);
    if (platform::AdSdk::IsConsentFormAvailable())
        platform::AdSdk::SetAdapterConsent(kConsentAdapter, "privacy.consent", platform::AdSdk::CanRequestAds());
    platform::AdSdk::SetRequestConfiguration(false);
    // The lambdas hold a raw this, which may be used only while the token lives. It is tested in
    // the SDK's callback and again on the main thread, because the service can be destroyed
    // between the two.
    std::weak_ptr<int> alive = alive_;
    platform::AdSdk::Initialize([this, alive](const std::vector<platform::AdapterStatus>& adapters) {
        if (alive.expired()) return;
        // The rest runs on the main thread, through the SDK's executor.
        platform::AdSdk::RunOnMainThread([this, alive, adapters] {
            if (!alive.expired()) OnInitialized(adapters);
        });
    });
}

void DefaultMediationService::OnInitialized(const std::vector<platform::AdapterStatus>& adapters) {
    // One ready adapter is enough. With three adapters of which one is ready, ready is 1, the
    // callback gets true and all three kinds are requested; with none ready, or an empty list, it
    // gets false and nothing is requested.
    int ready = 0;
    for (const auto& a : adapters) {
        if (a.ready) ++ready;
        else LogHelper::Log("adapter " + a.name + " not ready: " + a.description);
    }
    if (_initializationFinished) {
        // Called through a copy: if the callback disposes of the service, Dispose clears the
        // member, and the function would otherwise be destroyed while it runs.
        auto finished = _initializationFinished;
        finished(ready > 0);
    }
    // Disposed() is asked after the callback, which may have ended the service.
    if (ready > 0 && !Disposed()) {
        RequestRewardedVideo();
        RequestInterstitial();
        RequestRewardedInterstitial();
    }
}

// Replaces the configured ids now if the remote config is loaded, or else subscribes once and
// leaves it to OnRemoteConfigLoaded. Without a remote config manager the configured ids stay.
void DefaultMediationService::TryReplaceAdIDsWithRemoteData() {
    RemoteConfigManager* rc = RemoteConfigManager::Instance();
    if (!rc || !_config) return;
    if (rc->IsLoaded) {
        _config->ReplaceAdIDsWithRemoteData(*rc);
    } else if (!subscribedToRemoteConfig_) {
        rc->OnFinishedLoading.Add(Bind(this, &DefaultMediationService::OnRemoteConfigLoaded));
        subscribedToRemoteConfig_ = true;
    }
}

void DefaultMediationService::OnRemoteConfigLoaded(std::string) {
    RemoteConfigManager* rc = RemoteConfigManager::Instance();
    // Changes only the configuration: an ad already loaded or loading keeps its old id, and the
    // next request reads the new one.
    if (rc && _config) _config->ReplaceAdIDsWithRemoteData(*rc);
}

// --- error counting ---------------------------------------------------------------------------

void DefaultMediationService::HandleAdError() {
    if (Disposed()) return;
    AdsManager* manager = AdsManager::Instance();
    // Errors that arrive while the service is suspended are not counted towards the next
    // suspension.
    if (manager && manager->IsServiceSuspended()) return;
    ++_currentErrorCount;
    SendAdsCrashLine(Format("HandleAdError - ErrorCount: ({0})", {engine::Numbers::Int(_currentErrorCount)}));
    // With a threshold of 3 and 2 restarts allowed, say, errors one and two stop here. The third
    // sends the suspend event, resets the error count to 0 and makes the restart count 1. The
    // sixth counted error suspends again, brings the restart count to 2 and sends the stop event
    // as well.
    if (_currentErrorCount < _maxErrorsThreshold) return;
    SendAdsCrashLine("DISPATCH EVENT: Ads Services SUSPEND");
    AdsManager::OnAdErrorsTreesholdReached.Invoke();
    _currentErrorCount = 0;
    // Unlike the error count, this one is not reset here, so it adds up over the suspensions.
    ++_currentRestartsCount;
    if (_currentRestartsCount < _maxRestarts) return;
    SendAdsCrashLine("DISPATCH EVENT: Ads Services STOP");
    AdsManager::OnAdErrorsMaxRestartsReached.Invoke();
}

// --- rewarded video ---------------------------------------------------------------------------

void DefaultMediationService::RequestRewardedVideo() {
    if (Disposed() || !_config) return;
    const std::string id = _config->GetAdID(AdTypes::REWARDED_VIDEO);
    // One load at a time; an empty id means this kind has no ad unit, and the request ends
    // silently.
    if (_isRequestingRewarded || id.empty()) return;
    if (_rewardedAd) {
        // An ad on screen is not replaced: its reward and close are still to come.
        if (_rewardedAd->CanShowAd() || _rewardedAd->IsOnScreen()) return;
        // What is left here is an ad that can neither be shown nor is on screen, so it is freed to
        // make room.
        ClearRewarded();
    }
    std::weak_ptr<int> alive = alive_;
    // Set before Load, so that a callback run from inside Load would still find it set and clear
    // it last.
    _isRequestingRewarded = true;
    SimAd::Load(AdFormat::RewardedVideo, id, [this, alive](std::shared_ptr<SimAd> ad, std::optional<AdError> error) {
        // The service is gone and nobody else will take the ad, so it is destroyed here and the
        // members stay untouched.
        if (alive.expired()) {
            if (ad) ad->Destroy();
            return;
        }
        OnRewardedLoaded(std::move(ad), std::move(error));
    });
    SendAdsCrashLine("RequestRewardedVideo");
}

void DefaultMediationService::OnRewardedLoaded(std::shared_ptr<SimAd> ad, std::optional<AdError> error) {
    // A missing ad counts as a failure even without an error, and an error counts even if an ad
    // came with it.
    if (!ad || error) {
        const std::string text = error ? error->ToString() : "no ad";
        LogHelper::Log("Rewarded ad failed to load an ad with error : " + text);
        SendAdsCrashLine(Format("RewardedAdOnAdFailedToLoad - ({0})", {text}));
        HandleAdError();
        ClearRewarded();
        // Cleared only after HandleAdError, so a listener of its events that requests a rewarded
        // ad is turned away until this failure is dealt with.
        _isRequestingRewarded = false;
        return;
    }
    LogHelper::Log("Rewarded ad loaded with response : " + ad->ResponseInfo());
    _rewardedAd = std::move(ad);
    _isRequestingRewarded = false;
    // Each handler added here has its matching Remove in ClearRewarded; a new one must be added in
    // both places.
    _rewardedAd->OnAdFullScreenContentClosed.Add(Bind(this, &DefaultMediationService::RewardedClosed));
    _rewardedAd->OnAdFullScreenContentFailed.Add(Bind(this, &DefaultMediationService::RewardedFailedToShow));
    _rewardedAd->OnAdFullScreenContentOpened.Add(Bind(this, &DefaultMediationService::RewardedOpened));
    _rewardedAd->OnAdImpressionRecorded.Add(Bind(this, &DefaultMediationService::RewardedImpression));
    _rewardedAd->OnAdClicked.Add(Bind(this, &DefaultMediationService::RewardedClicked));
    _rewardedAd->OnAdPaid.Add(Bind(this, &DefaultMediationService::RewardedPaid));
}

// Returns true only if an ad was handed to the screen. Otherwise it starts a load for a later
// attempt and returns false; that ad is not shown by itself when it arrives. The string argument
// is ignored.
bool DefaultMediationService::ShowVideoReward(const std::string&) {
    if (IsAdAvailable(AdTypes::REWARDED_VIDEO)) {
        std::weak_ptr<int> alive = alive_;
        // True from this method does not mean the reward was earned: that is reported separately,
        // when the ad calls this function. It needs only the token, since both calls in it are
        // made without the object.
        _rewardedAd->Show([alive](const platform::AdReward&) {
            if (alive.expired()) return;
            SendAdsCrashLine("RewardedAdOnUserEarnedReward");
            AdsManager::DispatchPlayerEarnedRewardEvent();
        });
        SendAdsCrashLine("ShowVideoReward");
        return true;
    }
    RequestRewardedVideo();
    return false;
}

void DefaultMediationService::RewardedClosed() {
    SendAdsCrashLine("RewardedAdOnAdClosed");
    // Listeners hear of the close while the ad is still held; it is freed afterwards. No new load
    // is started here.
    AdsManager::OnRewardedClosed.Invoke();
    ClearRewarded();
}

void DefaultMediationService::RewardedFailedToShow(AdError error) {
    _isRequestingRewarded = false;
    SendAdsCrashLine(Format("RewardedAdOnAdFailedToShow - ({0})", {error.ToString()}));
    // A failure to show weighs the same as a failure to load in the error count.
    HandleAdError();
    ClearRewarded();
}

void DefaultMediationService::RewardedOpened() { SendAdsCrashLine("RewardedAdOnAdOpened"); }
void DefaultMediationService::RewardedImpression() { SendAdsCrashLine("RewardedAdOnAdImpressionRecorded"); }
void DefaultMediationService::RewardedClicked() { SendAdsCrashLine("RewardedAdOnAdClicked"); }
void DefaultMediationService::RewardedPaid(int64_t value, std::string currency) {
    // A value of 1500 in EUR is written as "Rewarded ad paid 1500 EUR."; the number is logged as
    // received, without scaling.
    SendAdsCrashLine(Format("Rewarded ad paid {0} {1}.", {engine::Numbers::Int(value), currency}));
}

void DefaultMediationService::ClearRewarded() {
    // Does nothing when no ad is held, so the failure paths can call it without checking.
    if (!_rewardedAd) return;
    _rewardedAd->OnAdFullScreenContentClosed.Remove(Bind(this, &DefaultMediationService::RewardedClosed));
    _rewardedAd->OnAdFullScreenContentFailed.Remove(Bind(this, &DefaultMediationService::RewardedFailedToShow));
    _rewardedAd->OnAdFullScreenContentOpened.Remove(Bind(this, &DefaultMediationService::RewardedOpened));
    _rewardedAd->OnAdImpressionRecorded.Remove(Bind(this, &DefaultMediationService::RewardedImpression));
    _rewardedAd->OnAdClicked.Remove(Bind(this, &DefaultMediationService::RewardedClicked));
    _rewardedAd->OnAdPaid.Remove(Bind(this, &DefaultMediationService::RewardedPaid));
    // Comes after the handlers are removed, so destroying the ad cannot call back into this
    // service.
    _rewardedAd->Destroy();
    _rewardedAd.reset();
}

// --- interstitial -------------------------------------------------------------------------------

void DefaultMediationService::RequestInterstitial() {
    if (Disposed() || !_config) return;
    try {
        const std::string id = _config->GetAdID(AdTypes::INTERSTITIAL);
        // Here a missing id leaves a line in the crash trail, whereas the other two kinds skip it
        // silently.
        if (id.empty()) {
            SendAdsCrashLine("The interstitial ad unit id is not set");
            return;
        }
        if (_isRequestingInterstitial) return;
        if (_interstitialAd) {
            // As with rewarded video, an ad that is ready or on screen is kept, and only a spent
            // one is cleared for a new load.
            if (_interstitialAd->CanShowAd() || _interstitialAd->IsOnScreen()) return;
            ClearInterstitial();
        }
        std::weak_ptr<int> alive = alive_;
        _isRequestingInterstitial = true;
        SimAd::Load(AdFormat::Interstitial, id, [this, alive](std::shared_ptr<SimAd> ad, std::optional<AdError> error) {
            if (alive.expired()) {
                if (ad) ad->Destroy();
                return;
            }
            OnInterstitialLoaded(std::move(ad), std::move(error));
        });
        SendAdsCrashLine("RequestInterstitial");
    } catch (const std::exception& e) {
        // Reported, not raised again: the caller is the per-frame preload check.
        SendAdsCrashLine(std::string("Error en RequestInterstitial ") + e.what());
    }
}

void DefaultMediationService::OnInterstitialLoaded(std::shared_ptr<SimAd> ad, std::optional<AdError> error) {
    // Follows the same rule as the rewarded load: no ad or an error is a failure, which is
    // counted; otherwise the ad is stored and its six handlers attached.
    if (!ad || error) {
        const std::string text = error ? error->ToString() : "no ad";
        LogHelper::LogError("interstitial ad failed to load an ad with error : " + text);
        _isRequestingInterstitial = false;
        SendAdsCrashLine(Format("InterstitialAdOnAdFailedToLoad - ({0})", {text}));
        HandleAdError();
        ClearInterstitial();
        return;
    }
    LogHelper::Log("Interstitial ad loaded with response : " + ad->ResponseInfo());
    _isRequestingInterstitial = false;
    _interstitialAd = std::move(ad);
    _interstitialAd->OnAdFullScreenContentClosed.Add(Bind(this, &DefaultMediationService::InterstitialClosed));
    _interstitialAd->OnAdFullScreenContentFailed.Add(Bind(this, &DefaultMediationService::InterstitialFailedToShow));
    _interstitialAd->OnAdFullScreenContentOpened.Add(Bind(this, &DefaultMediationService::InterstitialOpened));
    _interstitialAd->OnAdImpressionRecorded.Add(Bind(this, &DefaultMediationService::InterstitialImpression));
    _interstitialAd->OnAdClicked.Add(Bind(this, &DefaultMediationService::InterstitialClicked));
    _interstitialAd->OnAdPaid.Add(Bind(this, &DefaultMediationService::InterstitialPaid));
}

// Same contract as ShowVideoReward, but Show gets no function, as this kind pays no reward.
bool DefaultMediationService::ShowInterstitial(const std::string&) {
    if (IsAdAvailable(AdTypes::INTERSTITIAL)) {
        _interstitialAd->Show();
        SendAdsCrashLine("ShowInterstitial");
        return true;
    }
    RequestInterstitial();
    return false;
}

void DefaultMediationService::InterstitialClosed() {
    SendAdsCrashLine("InterstitialAdOnAdClosed");
    // Only frees the ad: unlike the two rewarded kinds, closing an interstitial sends no
    // AdsManager event.
    ClearInterstitial();
}

void DefaultMediationService::InterstitialFailedToShow(AdError error) {
    SendAdsCrashLine(Format("InterstitialAdOnAdFailedToShow - ({0})", {error.ToString()}));
    HandleAdError();
    ClearInterstitial();
}

void DefaultMediationService::InterstitialOpened() { SendAdsCrashLine("InterstitialAdOnAdOpened"); }
void DefaultMediationService::InterstitialImpression() { SendAdsCrashLine("InterstitialAdOnAdImpressionRecorded"); }
void DefaultMediationService::InterstitialClicked() { SendAdsCrashLine("InterstitialAdOnAdClicked"); }
void DefaultMediationService::InterstitialPaid(int64_t value, std::string currency) {
    // Currency first here: 1500 in EUR gives "InterstitialAdOnAdPaid - (EUR) (1500)".
    SendAdsCrashLine(Format("InterstitialAdOnAdPaid - ({0}) ({1})", {currency, engine::Numbers::Int(value)}));
}

// The counterpart of OnInterstitialLoaded: it removes the same six handlers, then destroys and
// releases the ad.
void DefaultMediationService::ClearInterstitial() {
    if (!_interstitialAd) return;
    _interstitialAd->OnAdFullScreenContentClosed.Remove(Bind(this, &DefaultMediationService::InterstitialClosed));
    _interstitialAd->OnAdFullScreenContentFailed.Remove(Bind(this, &DefaultMediationService::InterstitialFailedToShow));
    _interstitialAd->OnAdFullScreenContentOpened.Remove(Bind(this, &DefaultMediationService::InterstitialOpened));
    _interstitialAd->OnAdImpressionRecorded.Remove(Bind(this, &DefaultMediationService::InterstitialImpression));
    _interstitialAd->OnAdClicked.Remove(Bind(this, &DefaultMediationService::InterstitialClicked));
    _interstitialAd->OnAdPaid.Remove(Bind(this, &DefaultMediationService::InterstitialPaid));
    _interstitialAd->Destroy();
    _interstitialAd.reset();
}

// --- rewarded interstitial ------------------------------------------------------------------------

void DefaultMediationService::RequestRewardedInterstitial() {
    if (Disposed() || !_config) return;
    const std::string id = _config->GetAdID(AdTypes::REWARDED_INTERSTITIAL);
    // Any ad held blocks a new load, whatever its state. It leaves the member through
    // CleanUsedRewardedInterstitial or Dispose.
    if (_isLoadingRewardedInterstitial || id.empty() || _rewardedInterstitialAd) return;
    try {
        SendAdsCrashLine("RequestRewardedInterstitial");
        std::weak_ptr<int> alive = alive_;
        SimAd::Load(AdFormat::RewardedInterstitial, id,
                    [this, alive](std::shared_ptr<SimAd> ad, std::optional<AdError> error) {
                        if (alive.expired()) {
                            if (ad) ad->Destroy();
                            return;
                        }
                        OnRewardedInterstitialLoaded(std::move(ad), std::move(error));
                    });
        _isLoadingRewardedInterstitial = true;
    } catch (const std::exception& e) {
        SendAdsCrashLine(Format("RewardedInterstitialLoadException - ({0})", {e.what()}));
        // A load that throws is treated like one that reports failure: clean up, then count the
        // error.
        CleanUsedRewardedInterstitial();
        HandleAdError();
    }
}

void DefaultMediationService::OnRewardedInterstitialLoaded(std::shared_ptr<SimAd> ad, std::optional<AdError> error) {
    // Cleared before the outcome is looked at, so a later request is possible after success and
    // failure alike.
    _isLoadingRewardedInterstitial = false;
    if (!ad || error) {
        SendAdsCrashLine(Format("HandleRewardedInterstitialLoadCallback - ({0})", {error ? error->ToString() : "no ad"}));
        CleanUsedRewardedInterstitial();
        HandleAdError();
        return;
    }
    SendAdsCrashLine(Format("HandleRewardedInterstitialLoadCallback - ({0})", {ad->ResponseInfo()}));
    _rewardedInterstitialAd = std::move(ad);
    // Only failure and close are followed for this kind; openings, clicks and payments are not
    // logged.
    _rewardedInterstitialAd->OnAdFullScreenContentFailed.Add(
        Bind(this, &DefaultMediationService::RewardedInterstitialFailedToPresent));
    _rewardedInterstitialAd->OnAdFullScreenContentClosed.Add(
        Bind(this, &DefaultMediationService::RewardedInterstitialDismissed));
}

bool DefaultMediationService::ShowRewardedInterstitial(const std::string&) {
    // Tests only that an ad is held, in step with IsAdAvailable, and does not ask CanShowAd as the
    // other two kinds do.
    if (_rewardedInterstitialAd) {
        std::weak_ptr<int> alive = alive_;
        _rewardedInterstitialAd->Show([alive](const platform::AdReward&) {
            if (!alive.expired()) AdsManager::DispatchPlayerEarnedRewardedInterstitialEvent();
        });
        return true;
    }
    RequestRewardedInterstitial();
    return false;
}

void DefaultMediationService::RewardedInterstitialDismissed() {
    SendAdsCrashLine("RewardedInterstitialDidDismiss");
    // Cleaned before the event goes out: a listener that asks for the next ad would be refused by
    // RequestRewardedInterstitial while the old one is still held.
    CleanUsedRewardedInterstitial();
    AdsManager::DispatchRewardedInterstitialClosedEvent();
}

void DefaultMediationService::RewardedInterstitialFailedToPresent(AdError error) {
    SendAdsCrashLine(Format("RewardedInterstitialFailedToPresent - ({0})", {error.ToString()}));
    // The member is emptied before the error is counted, so listeners of the suspend or stop event
    // no longer find this ad.
    CleanUsedRewardedInterstitial();
    HandleAdError();
}

void DefaultMediationService::CleanUsedRewardedInterstitial() {
    // Logged even when no ad is held, so this line in the trail does not prove that one was freed.
    SendAdsCrashLine("CleanUsedRewardedInterstitial");
    if (!_rewardedInterstitialAd) return;
    _rewardedInterstitialAd->OnAdFullScreenContentFailed.Remove(
        Bind(this, &DefaultMediationService::RewardedInterstitialFailedToPresent));
    _rewardedInterstitialAd->OnAdFullScreenContentClosed.Remove(
        Bind(this, &DefaultMediationService::RewardedInterstitialDismissed));
    _rewardedInterstitialAd->Destroy();
    _rewardedInterstitialAd.reset();
}

// --- availability and banners -----------------------------------------------------------------

bool DefaultMediationService::IsAdAvailable(int adType) {
    // A type not listed here, banners included, is reported as unavailable.
    switch (adType) {
    case AdTypes::INTERSTITIAL: return _interstitialAd && _interstitialAd->CanShowAd();
    case AdTypes::REWARDED_VIDEO: return _rewardedAd && _rewardedAd->CanShowAd();
    case AdTypes::REWARDED_INTERSTITIAL: return _rewardedInterstitialAd != nullptr;
    default: return false;
    }
}

// Shows nothing and returns false, so callers can tell that no banner appeared.
bool DefaultMediationService::ShowBanner(int) {
    LogHelper::LogWarning("banners are not offered by this ad service");
    return false;
}

// Empty because ShowBanner never puts a banner up.
void DefaultMediationService::HideBanner(int) {}
