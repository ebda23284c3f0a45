/*
 * Holds the ad unit ids and hands out the one for a given ad kind. Load fills them from the
 * platform settings, ReplaceAdIDsWithRemoteData may then overwrite three of the Android ids, and
 * GetAdID returns whatever is current. An id fetched before the replacement is therefore not
 * updated by it.
 */
#include "services/AdsConfiguration.h"

#include "framework/LogHelper.h"
#include "platform/Settings.h"
#include "services/AdTypes.h"
#include "state/RemoteConfigManager.h"

std::optional<AdsConfiguration> AdsConfiguration::Load() {
    // No settings block gives an empty optional, which the caller has to tell apart from a loaded
    // configuration.
    if (!platform::Settings::Has(kSettingsBlock)) return std::nullopt;
    auto read = [](const char* field) {
        // Fields are addressed as the block name, a dot and the field name.
        return platform::Settings::GetString(std::string(kSettingsBlock) + "." + field);
    };
    AdsConfiguration c;
    c.AndroidRewardedVideoAdUnitId = read("AndroidRewardedVideoAdUnitId");
    c.AndroidInterstitialAdUnitId = read("AndroidInterstitialAdUnitId");
    c.AndroidRewardedInterstitialAdUnitId = read("AndroidRewardedInterstitialAdUnitId");
    c.AndroidBannerAdUnitId = read("AndroidBannerAdUnitId");
    c.AppleRewardedVideoAdUnitId = read("AppleRewardedVideoAdUnitId");
    c.AppleRewardedInterstitialAdUnitId = read("AppleRewardedInterstitialAdUnitId");
    c.AppleInterstitialAdUnitId = read("AppleInterstitialAdUnitId");
    c.AppleBannerAdUnitId = read("AppleBannerAdUnitId");
    return c;
}

std::string AdsConfiguration::GetAdID(int adType) const {
    switch (adType) {
    case AdTypes::INTERSTITIAL: return AndroidInterstitialAdUnitId;
    case AdTypes::BANNER_BOTTOM:
    // Both banner positions share one unit id.
    case AdTypes::BANNER_TOP: return AndroidBannerAdUnitId;
    case AdTypes::REWARDED_VIDEO: return AndroidRewardedVideoAdUnitId;
    case AdTypes::REWARDED_INTERSTITIAL: return AndroidRewardedInterstitialAdUnitId;
    default: return "";
    }
}

void AdsConfiguration::ReplaceAdIDsWithRemoteData(const RemoteConfigManager& remoteConfig) {
    if (remoteConfig.IsLocalData()) return;
    // All three values are read into locals before a member changes, so an exception on the third
    // read leaves every id as it was instead of mixing old and new ones.
    std::string interstitial, rewarded, rewardedInterstitial;
    try {
        interstitial = remoteConfig.GetString(RemoteAndroidInterstitialIdKey);
        rewarded = remoteConfig.GetString(RemoteAndroidRewardedVideoIdKey);
        rewardedInterstitial = remoteConfig.GetString(RemoteAndroidRewardedInterstitialIdKey);
    } catch (const std::exception& e) {
        LogHelper::LogWarning(std::string("the remote ad unit ids could not be read: ") + e.what());
        return;
    }
    // Each id is judged by itself: an empty remote value keeps the loaded id while the others can
    // still be replaced. The banner id is not touched.
    if (!interstitial.empty()) AndroidInterstitialAdUnitId = interstitial;
    if (!rewarded.empty()) AndroidRewardedVideoAdUnitId = rewarded;
    if (!rewardedInterstitial.empty()) AndroidRewardedInterstitialAdUnitId = rewardedInterstitial;
}
