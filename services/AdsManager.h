#pragma once
// The game's one entry point to advertising. It picks the ad service from the
// remote configuration ("selected_provider"), runs the consent flow the
// default service needs, keeps one ad of each kind preloaded (a check every
// 30 s of game time), shows ads, suspends ads for 30 s after too many errors
// and stops them after too many suspensions, and tells the game about rewards
// and closed ads through static events.
//
// A repeated start (the loader's retry) disposes the service it replaces, so
// the dropped one can neither pay a reward nor report the end of loading.
#include <memory>
#include <string>

#include "engine/Delegate.h"
#include "engine/Ref.h"
#include "framework/LoadableSingleton.h"
#include "services/AdTypes.h"
#include "services/AdsService.h"

class RemoteConfigManager;

class AdsManager : public LoadableSingleton<AdsManager> {
public:
    static constexpr const char* PROVIDER_KEY = "selected_provider";
    static constexpr const char* PROVIDER_DEFAULT = "default";
    static constexpr const char* PROVIDER_ALTERNATE = "alternate";

    static inline engine::Event<> OnUserEarnedReward;
    static inline engine::Event<> OnRewardedClosed;
    static inline engine::Event<> OnUserEarnedRewardedInterstitial;
    static inline engine::Event<> OnRewardedInterstitialClosed;
    static inline engine::Event<> OnAdErrorsTreesholdReached;
    static inline engine::Event<> OnAdErrorsMaxRestartsReached;

    std::shared_ptr<AdsService> _adsService;
    engine::Ref<RemoteConfigManager> _remoteConfigManager;
    float _currentTimer = 0.0f;
    float _waitBetweenRequests = 30.0f;
    float _adServiceSupendTime = 30.0f;
    bool _adServiceSuspended = false;
    bool _adsServiceStoped = false;
    bool _applicationHasFocus = true;
    bool _pendingReward = false;
    bool _isShowingRewarded = false;
    bool _canInitializeAdServices = false;

    AdsService* adsService() const { return _adsService.get(); }
    bool IsServiceSuspended() const { return _adServiceSuspended; }
    bool IsServiceStopped() const { return _adsServiceStoped; }

    void OnEnable() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnDestroy() override;

    void StartLoading(bool allDependenciesReady) override;

    bool IsAdAvailable(int adType) const;
    virtual bool ShowInterstitial(const std::string& placementId = "");
    virtual bool ShowRewardedVideo(const std::string& placementId = "");
    virtual void ShowBanner(int bannerType);
    virtual void HideBanner(int bannerType);
    virtual bool ShowRewardedInterstitial(const std::string& placementId = "");
    bool SupportsRewardedInterstitials() const;

    // Called by the services.
    static void DispatchPlayerEarnedRewardEvent();
    static void DispatchPlayerEarnedRewardedInterstitialEvent();
    static void DispatchRewardedInterstitialClosedEvent();

    void SuspendAdsService();
    void StopAdsService();
    void RestartAdsService();
    void DEBUG_FORCE_ERROR();

    // The instance record and every static event cleared (tests).
    static void ResetForTests();

private:
    void RunConsentFlow();
    void InitializeAdServices();
    engine::Routine WaitForConsent();
    void HandleRewardedClosed();
    void PreloadCheck();
    void RaiseEarnedReward();

    bool initializePending_ = false;
    bool subscribed_ = false;
    engine::RoutineId consentRoutine_ = 0;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
