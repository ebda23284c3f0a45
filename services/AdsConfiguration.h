#pragma once
// The ad unit identifiers. They are deployment data, never code: the block
// "ads.configuration" of the settings holds them, and remote configuration may
// replace the Android ones. No id is ever written to the log.
//
//   { "ads": { "configuration": { "AndroidRewardedVideoAdUnitId": "...",
//                                 "AndroidInterstitialAdUnitId": "...",
//                                 "AndroidRewardedInterstitialAdUnitId": "...",
//                                 "AndroidBannerAdUnitId": "..." } } }
#include <optional>
#include <string>

class RemoteConfigManager;

class AdsConfiguration {
public:
    static constexpr const char* kSettingsBlock = "ads.configuration";

    static constexpr const char* RemoteAndroidInterstitialIdKey = "android_interstitial_id";
    static constexpr const char* RemoteAndroidRewardedVideoIdKey = "android_rewarded_video_id";
    static constexpr const char* RemoteAndroidRewardedInterstitialIdKey = "android_rewarded_interstitial_id";
    static constexpr const char* RemoteAppleInterstitialIdKey = "apple_interstitial_id";
    static constexpr const char* RemoteAppleRewardedInterstitialIdKey = "apple_rewarded_interstitial_id";
    static constexpr const char* RemoteAppleRewardedVideoIdKey = "apple_rewarded_video_id";

    std::string AndroidRewardedVideoAdUnitId;
    std::string AndroidInterstitialAdUnitId;
    std::string AndroidRewardedInterstitialAdUnitId;
    std::string AndroidBannerAdUnitId;
    std::string AppleRewardedVideoAdUnitId;
    std::string AppleRewardedInterstitialAdUnitId;
    std::string AppleInterstitialAdUnitId;
    std::string AppleBannerAdUnitId;

    // The configuration of the settings; empty when the block is missing.
    static std::optional<AdsConfiguration> Load();

    std::string GetAdID(int adType) const;

    // Takes the Android ids remote configuration sends, unless the configuration
    // is the local defaults. An empty value keeps the configured id; a failing
    // read replaces none.
    void ReplaceAdIDsWithRemoteData(const RemoteConfigManager& remoteConfig);
};
