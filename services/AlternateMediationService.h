#pragma once
// The ad service over the second mediation SDK: interstitials, rewarded videos
// and banners, with a limit of ten interstitial load failures in a row. Its
// application key is a setting ("ads.alternate.appKey").
#include "services/AdsService.h"

namespace platform {
struct AdError;
}

class AlternateMediationService : public AdsService {
public:
    static constexpr bool SUPPORTS_REWARDED_INTERSTITIALS = false;
    static constexpr const char* kAppKeySetting = "ads.alternate.appKey";

    std::function<void(bool)> _initializationFinished;

    ~AlternateMediationService() override;

    static std::string MEDIATION_APP_KEY();

    void Initialize(std::function<void(bool)> callback, const std::vector<int>& adTypes) override;
    void RequestRewardedVideo() override;
    void RequestInterstitial() override;
    bool IsAdAvailable(int adType) override;
    bool ShowInterstitial(const std::string& placementId) override;
    bool ShowVideoReward(const std::string& placementId) override;
    bool ShowBanner(int bannerType) override;
    void HideBanner(int bannerType) override;
    void NotifyApplicationPause(bool isPaused) override;
    void Dispose() override;

private:
    void Subscribe(bool on);
    void OnInitializationCompleted();
    void OnRewarded();
    void OnRewardedClosed();
    void OnRewardedShowFailed(platform::AdError error);
    void OnRewardedLoadFailed(platform::AdError error);
    void OnRewardedClicked();
    void OnInterstitialLoadFailed(platform::AdError error);
    void OnInterstitialClicked();
    void OnInterstitialShowFailed(platform::AdError error);
    void OnInterstitialClosed();

    bool subscribed_ = false;
};
