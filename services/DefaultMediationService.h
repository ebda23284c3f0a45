#pragma once
// The ad service over the mediation SDK: interstitials, rewarded videos and
// rewarded interstitials, one held ad of each kind. Every load or show failure
// counts an error; five errors suspend ads (the manager restarts them 30 s
// later), and the third suspension stops them for the run.
#include <memory>
#include <optional>

#include "platform/AdNetwork.h"
#include "services/AdsConfiguration.h"
#include "services/AdsService.h"

class DefaultMediationService : public AdsService {
public:
    static constexpr bool SUPPORTS_REWARDED_INTERSTITIALS = true;
    static constexpr const char* kConsentAdapter = "simulated";

    std::optional<AdsConfiguration> _config;
    std::function<void(bool)> _initializationFinished;
    std::shared_ptr<platform::SimAd> _rewardedAd, _interstitialAd, _rewardedInterstitialAd;
    int _currentErrorCount = 0;
    int _currentRestartsCount = 0;
    int _maxErrorsThreshold = 5;
    int _maxRestarts = 3;
    bool _isRequestingRewarded = false;
    bool _isRequestingInterstitial = false;
    bool _isLoadingRewardedInterstitial = false;

    ~DefaultMediationService() override;

    void Initialize(std::function<void(bool)> callback, const std::vector<int>& adTypes) override;
    void RequestRewardedVideo() override;
    void RequestInterstitial() override;
    bool IsAdAvailable(int adType) override;
    bool ShowInterstitial(const std::string& placementId) override;
    bool ShowVideoReward(const std::string& placementId) override;
    bool ShowBanner(int bannerType) override;
    void HideBanner(int bannerType) override;
    bool SupportsRewardedInterstitials() override { return SUPPORTS_REWARDED_INTERSTITIALS; }
    void RequestRewardedInterstitial() override;
    bool ShowRewardedInterstitial(const std::string& placementId) override;
    void Dispose() override;

    void HandleAdError();

private:
    void OnInitialized(const std::vector<platform::AdapterStatus>& adapters);
    void OnRewardedLoaded(std::shared_ptr<platform::SimAd> ad, std::optional<platform::AdError> error);
    void OnInterstitialLoaded(std::shared_ptr<platform::SimAd> ad, std::optional<platform::AdError> error);
    void OnRewardedInterstitialLoaded(std::shared_ptr<platform::SimAd> ad, std::optional<platform::AdError> error);

    void ClearRewarded();
    void ClearInterstitial();
    void CleanUsedRewardedInterstitial();

    void RewardedClosed();
    void RewardedFailedToShow(platform::AdError error);
    void RewardedOpened();
    void RewardedImpression();
    void RewardedClicked();
    void RewardedPaid(int64_t value, std::string currency);
    void InterstitialClosed();
    void InterstitialFailedToShow(platform::AdError error);
    void InterstitialOpened();
    void InterstitialImpression();
    void InterstitialClicked();
    void InterstitialPaid(int64_t value, std::string currency);
    void RewardedInterstitialDismissed();
    void RewardedInterstitialFailedToPresent(platform::AdError error);

    // Subscribing to the remote configuration's end of loading, for the ids.
    void TryReplaceAdIDsWithRemoteData();
    void OnRemoteConfigLoaded(std::string id);
    bool subscribedToRemoteConfig_ = false;
};
