#include "content/GameHooks.h"

#include <string>
#include <vector>

#include "battle/GateController.h"
#include "progression/HeroesSkinsManager.h"
#include "services/AdTypes.h"
#include "services/AdsManager.h"
#include "services/ConectivityManager.h"
#include "state/CloudSave.h"

namespace content {

void InstallGameHooks() {
    GateController::recoveryVideoAvailable = [] {
        const ConectivityManager* connectivity = ConectivityManager::Instance();
        const AdsManager* ads = AdsManager::Instance();
        return connectivity && connectivity->IsAvailable && ads && ads->SupportsRewardedInterstitials() &&
               ads->IsAdAvailable(AdTypes::REWARDED_INTERSTITIAL);
    };
    CloudSave::hooks().unlockedSkinKeys = [](const std::string& heroName) {
        std::vector<std::string> keys;
        if (const HeroesSkinsManager* skins = HeroesSkinsManager::Instance())
            for (const auto& skin : skins->GetUnlockedSkins(heroName)) keys.push_back(skin->SkinKey);
        return keys;
    };
}

} // namespace content
