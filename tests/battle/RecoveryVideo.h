#pragma once
// The gate's recovery video as the running game finds it: the network is up
// and the ads manager's service has a rewarded interstitial ready, or not.
#include <memory>

#include "engine/GameObject.h"
#include "services/AdTypes.h"
#include "services/AdsManager.h"
#include "services/AdsService.h"
#include "services/ConectivityManager.h"

namespace battle_test {

class RewardedInterstitials : public AdsService {
public:
    bool ready = true;
    bool IsAdAvailable(int adType) override { return ready && adType == AdTypes::REWARDED_INTERSTITIAL; }
    bool SupportsRewardedInterstitials() override { return true; }
};

// Puts a connectivity manager online and gives the ads manager (a new one when
// none is given) a service whose rewarded interstitial is ready.
inline std::shared_ptr<RewardedInterstitials> OfferRecoveryVideo(AdsManager* ads = nullptr) {
    engine::GameObject::Create("ConectivityManager")->AddComponent<ConectivityManager>()->IsAvailable = true;
    if (!ads) ads = engine::GameObject::Create("AdsManager")->AddComponent<AdsManager>();
    auto service = std::make_shared<RewardedInterstitials>();
    ads->_adsService = service;
    return service;
}

} // namespace battle_test
