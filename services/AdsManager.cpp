/*
 * Runs advertising from loading to reward. StartLoading builds a service and either initializes it
 * at once or starts the consent flow, whose callbacks only set a flag; the coroutine started in
 * OnEnable polls that flag and then calls InitializeAdServices. After that Update preloads ads,
 * the Show methods forward to the service unless ads are suspended or stopped, and static events
 * bring errors in and carry rewards out. The weak copies of life_ keep late callbacks from
 * touching a destroyed manager.
 */
#include "services/AdsManager.h"

#include "engine/Engine.h"
#include "engine/Numbers.h"
#include "framework/LogHelper.h"
#include "framework/TarvelInjector.h"
#include "platform/AdNetwork.h"
#include "platform/DeviceInfo.h"
#include "services/AlternateMediationService.h"
#include "services/DefaultMediationService.h"
#include "state/ConfigPrefsController.h"
#include "state/RemoteConfigManager.h"

// The events are static and outlive the instance, so handlers left by one test would otherwise
// fire in the next. The last event in the list belongs to AdsService.
void AdsManager::ResetForTests() {
    LoadableSingleton<AdsManager>::ResetForTests();
    for (auto* e : {&OnUserEarnedReward, &OnRewardedClosed, &OnUserEarnedRewardedInterstitial,
                    &OnRewardedInterstitialClosed, &OnAdErrorsTreesholdReached, &OnAdErrorsMaxRestartsReached,
                    &AdsService::OnMaxInterstitialRetriesReached})
        e->Clear();
}

void AdsManager::OnEnable() {
    LoadableSingleton<AdsManager>::OnEnable();
    // Enabling the object again must not start a second polling loop beside the first.
    if (!IsRoutineRunning(consentRoutine_)) consentRoutine_ = StartCoroutine(WaitForConsent());
}

void AdsManager::OnDestroy() {
    // Expired before anything else, so that a callback arriving during the teardown already finds
    // the manager gone.
    life_.reset();
    if (_adsService) _adsService->Dispose();
    if (subscribed_) {
        // The handlers are bound to this object while the events are static; left in place, they
        // would be called on a destroyed manager.
        OnAdErrorsTreesholdReached.Remove(engine::Bind(this, &AdsManager::SuspendAdsService));
        OnAdErrorsMaxRestartsReached.Remove(engine::Bind(this, &AdsManager::StopAdsService));
        OnRewardedClosed.Remove(engine::Bind(this, &AdsManager::HandleRewardedClosed));
    }
}

// --- start --------------------------------------------------------------------------------

void AdsManager::StartLoading(bool allDependenciesReady) {
    if (!allDependenciesReady) {
        FinishedLoading(false);
        return;
    }
    _remoteConfigManager = engine::Ref<RemoteConfigManager>(RemoteConfigManager::Instance());
    std::string provider;
    // With no remote configuration the provider stays empty, which selects the default service, as
    // does every text other than PROVIDER_ALTERNATE.
    if (_remoteConfigManager) provider = _remoteConfigManager->GetString(PROVIDER_KEY);

    // The replaced service is cut off first: its late results must not reach the game.
    if (_adsService) _adsService->Dispose();
    const bool alternate = provider == PROVIDER_ALTERNATE;
    if (alternate) _adsService = std::make_shared<AlternateMediationService>();
    else _adsService = std::make_shared<DefaultMediationService>();
    _adsService->_maxInterstitialsTries = 10;

    if (alternate) {
        InitializeAdServices();
        return;
    }
    // Both flags are set before the flow starts. Clearing the first one afterwards would lose a
    // consent answer delivered during the call, and the service would never be initialized.
    _canInitializeAdServices = false;
    initializePending_ = true;
    RunConsentFlow();
}

void AdsManager::RunConsentFlow() {
    std::weak_ptr<int> life = life_;
    platform::AdSdk::RequestConsentInfoUpdate(false, [this, life](const std::string& updateError) {
        // Has to come before every use of `this`, since the SDK may answer after the manager is
        // destroyed.
        if (life.expired()) return;
        if (!updateError.empty()) LogHelper::LogWarning("Consent gathering failed: " + updateError);
        platform::AdSdk::LoadAndShowConsentFormIfRequired([this, life](const std::string& formError) {
            if (life.expired()) return;
            if (!formError.empty()) LogHelper::LogWarning("Consent form error " + formError);
            LogHelper::Log("consent status: " + platform::AdSdk::ConsentStatus());
            // Reached after errors too: a failed update or form is logged, and initialization goes
            // ahead.
            _canInitializeAdServices = true;
        });
    });
}

// Looks at the two flags once per frame. The loop never ends, because a repeated StartLoading sets
// initializePending_ again and needs the same wait.
engine::Routine AdsManager::WaitForConsent() {
    for (;;) {
        if (initializePending_ && _canInitializeAdServices) {
            co_await engine::EndOfFrame();
            // Cleared before the call, so one start leads to one initialization.
            initializePending_ = false;
            InitializeAdServices();
        }
        co_await engine::NextFrame();
    }
}

void AdsManager::InitializeAdServices() {
    try {
        std::vector<int> kinds = {AdTypes::INTERSTITIAL, AdTypes::REWARDED_VIDEO};
        if (_adsService->SupportsRewardedInterstitials()) kinds.push_back(AdTypes::REWARDED_INTERSTITIAL);
        std::weak_ptr<int> life = life_;
        _adsService->Initialize(
            [this, life](bool success) {
                // Tests only the manager's life. Results of a replaced service are held back by
                // its own Dispose.
                if (!life.expired()) FinishedLoading(success);
            },
            kinds);
        // InitializeAdServices runs again on a repeated start; without this flag each handler
        // would be added twice and each error or close handled twice.
        if (!subscribed_) {
            OnAdErrorsTreesholdReached.Add(engine::Bind(this, &AdsManager::SuspendAdsService));
            OnAdErrorsMaxRestartsReached.Add(engine::Bind(this, &AdsManager::StopAdsService));
            OnRewardedClosed.Add(engine::Bind(this, &AdsManager::HandleRewardedClosed));
            subscribed_ = true;
        }
    } catch (const std::exception& e) {
        SendAdsCrashLine(engine::Numbers::Format("Ads Manager Failed to Initialize: {0}", {e.what()}));
        // An exception counts as a failed load, so the loader still gets its answer.
        FinishedLoading(false);
    }
}

// Lets PreloadCheck request rewarded videos again after ShowRewardedVideo has blocked them.
void AdsManager::HandleRewardedClosed() { _isShowingRewarded = false; }

// --- per frame ------------------------------------------------------------------------------

void AdsManager::Update() {
    // The timer stands still while ads are off and later goes on from where it was.
    if (_adServiceSuspended || _adsServiceStoped) return;
    _currentTimer += engine::Time::deltaTime();
    if (_currentTimer < _waitBetweenRequests) return;
    // Starts again from zero instead of subtracting the interval: at 30.02 s the extra 0.02 s is
    // dropped, so the checks lie at least 30 s apart.
    _currentTimer = 0.0f;
    PreloadCheck();
}

void AdsManager::PreloadCheck() {
    if (platform::DeviceInfo::InternetReachability() == platform::NetworkReachability::NotReachable) return;
    if (!IsAvailable || !_adsService) return;
    try {
        if (!_adsService->IsAdAvailable(AdTypes::INTERSTITIAL)) _adsService->RequestInterstitial();
        // While a rewarded video is on screen none may be available, yet no new one is requested
        // until the closed event clears the flag.
        if (!_adsService->IsAdAvailable(AdTypes::REWARDED_VIDEO) && !_isShowingRewarded)
            _adsService->RequestRewardedVideo();
        if (!_adsService->IsAdAvailable(AdTypes::REWARDED_INTERSTITIAL) && _adsService->SupportsRewardedInterstitials())
            _adsService->RequestRewardedInterstitial();
    } catch (const std::exception& e) {
        // A failing request is the service's to report; the preloading goes on.
        LogHelper::LogError(std::string("ad preload failed: ") + e.what());
    }
}

void AdsManager::OnApplicationFocus(bool hasFocus) {
    // Stored first, because the dispatch below reads it to decide between raising and deferring
    // the reward.
    _applicationHasFocus = hasFocus;
    if (hasFocus && _pendingReward) DispatchPlayerEarnedRewardEvent();
}

// --- shows ------------------------------------------------------------------------------------

bool AdsManager::IsAdAvailable(int adType) const {
    if (!_adsService || _adServiceSuspended || _adsServiceStoped) return false;
    return _adsService->IsAdAvailable(adType);
}

bool AdsManager::ShowInterstitial(const std::string&) {
    if (!_adsService || _adServiceSuspended || _adsServiceStoped || !isActiveAndEnabled()) return false;
    const bool shown = _adsService->ShowInterstitial("");
    // The counter starts over only when the service reports a shown ad; a refused show leaves it
    // as it is.
    if (shown) ConfigPrefsController::adsInterstitialCounter = 0;
    return shown;
}

bool AdsManager::ShowRewardedVideo(const std::string&) {
    if (!_adsService || _adServiceSuspended || _adsServiceStoped) return false;
    // Holds the result of this attempt, so a refused show does not block preloading.
    _isShowingRewarded = _adsService->ShowVideoReward("");
    return _isShowingRewarded;
}

void AdsManager::ShowBanner(int bannerType) {
    if (!_adsService || _adServiceSuspended || _adsServiceStoped) return;
    _adsService->ShowBanner(bannerType);
}

void AdsManager::HideBanner(int bannerType) {
    if (!_adsService || _adServiceSuspended || _adsServiceStoped) return;
    _adsService->HideBanner(bannerType);
}

bool AdsManager::ShowRewardedInterstitial(const std::string& placementId) {
    if (!_adsService || _adServiceSuspended || _adsServiceStoped) return false;
    return _adsService->ShowRewardedInterstitial(placementId);
}

// Tells what the service is able to do, not whether an ad is ready; suspension and stop do not
// change the answer.
bool AdsManager::SupportsRewardedInterstitials() const {
    return _adsService && _adsService->SupportsRewardedInterstitials();
}

// --- rewards ------------------------------------------------------------------------------------

void AdsManager::RaiseEarnedReward() {
    if (OnUserEarnedReward.Count() > 0) OnUserEarnedReward.Invoke();
}

// A reward earned while the game lacks focus is kept in _pendingReward and raised by
// OnApplicationFocus on return. Without a manager there is no focus state to ask, so the event is
// raised at once.
void AdsManager::DispatchPlayerEarnedRewardEvent() {
    AdsManager* manager = Instance();
    if (!manager) {
        if (OnUserEarnedReward.Count() > 0) OnUserEarnedReward.Invoke();
        return;
    }
    if (manager->_applicationHasFocus) {
        // Cleared before the handlers run, so a focus change they cause does not pay the same
        // reward again.
        manager->_pendingReward = false;
        manager->RaiseEarnedReward();
    } else {
        manager->_pendingReward = true;
    }
}

void AdsManager::DispatchPlayerEarnedRewardedInterstitialEvent() {
    if (OnUserEarnedRewardedInterstitial.Count() > 0) OnUserEarnedRewardedInterstitial.Invoke();
}

void AdsManager::DispatchRewardedInterstitialClosedEvent() {
    if (OnRewardedInterstitialClosed.Count() > 0) OnRewardedInterstitialClosed.Invoke();
}

// --- suspension and stop ----------------------------------------------------------------------

void AdsManager::SuspendAdsService() {
    // Further errors during a suspension neither prolong it nor schedule a second restart.
    if (_adServiceSuspended) return;
    SendAdsCrashLine("Ads Services SUSPENDED due to errors");
    _adServiceSuspended = true;
    Invoke("RestartAdsService", [this] { RestartAdsService(); }, _adServiceSupendTime);
}

void AdsManager::RestartAdsService() {
    SendAdsCrashLine("Ads Services Restarted");
    _adServiceSuspended = false;
}

// RestartAdsService clears only the suspension, so a restart already scheduled does not undo a
// stop.
void AdsManager::StopAdsService() {
    SendAdsCrashLine("Ads Services STOPPED due to errors");
    _adsServiceStoped = true;
}

void AdsManager::DEBUG_FORCE_ERROR() {
    // The cast gives null for the alternate service and when no service exists; the call then does
    // nothing.
    if (auto* service = dynamic_cast<DefaultMediationService*>(_adsService.get())) service->HandleAdError();
}
