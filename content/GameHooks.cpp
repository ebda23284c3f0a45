#include "content/GameHooks.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/MainController.h"
#include "battle/TutorialController.h"
#include "battle/UIWindowCloud.h"
#include "battle/hooks/ArenaHooks.h"
#include "battle/hooks/HeroHooks.h"
#include "challenge/ChallengeArenaLink.h"
#include "challenge/ChallengeEnemyBehaviour.h"
#include "challenge/ChallengeGameManager.h"
#include "content/ChallengeScene.h"
#include "engine/GameObject.h"
#include "framework/TarvelEngine.h"
#include "framework/TarvelEventHandler.h"
#include "framework/WorldScreenSource.h"
#include "liveops/CalendarManager.h"
#include "liveops/ColliseumEventsManager.h"
#include "liveops/MissionsManager.h"
#include "liveops/OfferPackDefinition.h"
#include "liveops/OfferPacksHooks.h"
#include "liveops/PromotionController.h"
#include "progression/CardsService.h"
#include "progression/ChestRewardsManager.h"
#include "progression/GemStoreHooks.h"
#include "progression/HeroesSkinsManager.h"
#include "progression/HomeRewardsHooks.h"
#include "progression/UIHeroesMenu.h"
#include "progression/UIUnlockCharacter.h"
#include "services/AnalyticEvents.h"
#include "services/AnalyticUserProperties.h"
#include "services/LoginManager.h"
#include "services/PrivacyManager.h"
#include "state/CloudSave.h"
#include "state/PlayerSaveController.h"
#include "state/RemoteConfigLoadData.h"
#include "state/RemoteConfigManager.h"

namespace content {

namespace {

// The save model's user properties and gem refunds, as analytics events.
class SaveModelAnalytics : public PlayerSaveAnalytics {
public:
    void WavesCompleted(int waves) override { WavesCompletedUserProperty::Instance()->Set(waves); }
    void Hero1(const std::string& heroName) override { Hero1UserProperty::Instance()->Set(heroName); }
    void Hero2(const std::string& heroName) override { Hero2UserProperty::Instance()->Set(heroName); }
    void CitiesConquered(int count) override { CitiesConqueredUserProperty::Instance()->Set(count); }
    void Mercenaries(int count) override { MercenariesUserProperty::Instance()->Set(count); }
    void VipUser(const std::string& trueOrFalse) override { VipUserUserProperty::Instance()->Set(trueOrFalse); }
    void SpentGemsResetAbilities(int currentWave, int price) override {
        SpentGemsAnalyticEvent::Instance()->Send(SpentGemsAnalyticEvent::SpentSources::RESET_ABILITIES, currentWave,
                                                 static_cast<float>(price));
    }
};

void ReportGameStarted() {
    GameStartedAnalyticEvent::Instance()->Send(PlayerSaveController::playerMoney(), PlayerSaveController::playerGems(),
                                               PlayerSaveController::playerWave(),
                                               PlayerSaveController::GetCitiesConqueredCount(),
                                               PlayerSaveController::BankLvl);
}

// The privacy manager's consent steps, as analytics events.
class ConsentAnalytics : public PrivacyHooks {
public:
    void GdprRequest() override { GdprRequestAnalyticEvent::Instance()->Send(); }
    void FirstLoading() override { FirstLoadingAnalyticEvent::Instance()->Send(); }
    void GdprAccepted() override { GdprAcceptedAnalyticEvent::Instance()->Send(); }
};

// The remote configuration's experiment id as a user property; a new version clears the calendar's progress.
class GameRemoteConfig : public RemoteConfigHooks {
public:
    void DeleteCalendarProgress() override { CalendarSaveManager::DeleteCalendarProgress(); }
    void SetExperimentId(const std::string& id) override { ExperimentIdUserProperty::Instance()->Set(id); }
};

// What the cloud save carries of the heroes' skins, the arena and the archery.
class GameCloudSave : public CloudSaveHooks {
public:
    std::vector<std::string> UnlockedSkinKeys(const std::string& heroName) override {
        std::vector<std::string> keys;
        if (const HeroesSkinsManager* skins = HeroesSkinsManager::Instance())
            for (const auto& skin : skins->GetUnlockedSkins(heroName)) keys.push_back(skin->SkinKey);
        return keys;
    }
    std::vector<std::string> ArenaEventIds() override {
        std::vector<std::string> ids;
        if (ColliseumEventsManager* arena = ColliseumEventsManager::Instance())
            for (const auto& e : arena->GetColliseumEvents()) ids.push_back(e.eventID);
        return ids;
    }
    std::optional<bool> InvertInput() override { return ChallengeGameManager::invertInput(); }
    void SetInvertInput(bool value) override { ChallengeGameManager::invertInput(value); }
};

// What the shell asks of the arena: the reward of the event just won.
class ArenaSkinHooks : public ArenaHooks {
public:
    void SetupSkinAwarded(engine::GameObject* popup) override {
        auto* reward = popup ? popup->GetComponentInChildren<UISkinAwarded>(true) : nullptr;
        ColliseumEventsManager* arena = ColliseumEventsManager::Instance();
        const EventDefinition* played = arena ? arena->CurrentEventInPlay() : nullptr;
        if (reward && played) reward->Setup(*played);
    }
};

// What the battle and the map ask of the heroes.
class HeroesHooks : public HeroHooks {
public:
    void UnlockCharacter(engine::GameObject* popup, ArmyType kind, int index) override {
        if (auto* p = popup ? popup->GetComponentInChildren<UIUnlockCharacter>(true) : nullptr) p->Initialize(kind, index, nullptr);
    }
    void InitializeHeroesWindow(engine::GameObject* window, int heroIndex) override {
        if (auto* menu = window ? window->GetComponentInChildren<UIHeroesMenu>(true) : nullptr) menu->Initialize(heroIndex);
    }
};

} // namespace

// Analytics: the event bus's game start, the save model and the consent steps.
void InstallAnalyticsHooks() {
    TarvelEventHandler::gameStartedReporter = &ReportGameStarted;
    PlayerSaveAnalytics::Install(std::make_shared<SaveModelAnalytics>());
    PrivacyHooks::Install(std::make_shared<ConsentAnalytics>());
}

// Game services: the autosave's cloud half goes to whichever login manager is current.
void InstallLoginHooks() {
    TarvelEngine::CloudSaveGame = [] {
        if (LoginManager* manager = LoginManager::Instance()) manager->CloudSaveGame("");
    };
}

// The battle: the music reads which screen the main scene shows.
void InstallMainSceneHooks() {
    WorldScreenSource::reader = [] { return static_cast<int>(MainController::worldScreen); };
}

// Cards: the battle's and the map's card questions, and the chests the remote configuration lists.
void InstallCardsHooks() {
    CardsHooks::Install(std::make_shared<CardsService>());
    RemoteConfigLoadData::receivers().beginChests = [] { ChestRewardsManager::ClearChests(); };
    RemoteConfigLoadData::receivers().decodeChest = [](const engine::JsonValue& json) { ChestRewardsManager::DecodeChests(json); };
}

// Home rewards: the bank, the victory track and the gold offers.
void InstallHomeRewardsHooks() {
    BankHooks::Install(MakeBankHooks());
    HomeRewardHooks::Install(MakeHomeRewardHooks());
}

// Store and offers: the gem store, the offer packs and the gems promotion the remote configuration defines.
void InstallStoreHooks() {
    RemoteConfigLoadData::receivers().makeOfferPack = OfferPackDefinition::FromJson;
    RemoteConfigLoadData::receivers().loadGemsPromotion = [](const std::string& text) {
        PromotionController::Initialize();
        PromotionController::LoadDefinition(text);
    };
    StoreHooks::Install(std::make_shared<GemStoreHooks>());
    OfferHooks::Install(std::make_shared<OfferPacksHooks>());
}

// Heroes and the arena: recruiting, the heroes' window, the arena's rewards and a reset's arena progress.
void InstallHeroAndArenaHooks() {
    HeroHooks::Install(std::make_shared<HeroesHooks>());
    ArenaHooks::Install(std::make_shared<ArenaSkinHooks>());
    UIWindowCloud::deleteColliseumEventsProgress = [] {
        if (ColliseumEventsManager* arena = ColliseumEventsManager::Instance()) arena->DeleteColliseumEventsProgress();
    };
}

// The archery challenge: the arena's event in play and the enemies' animators.
void InstallChallengeHooks() {
    ChallengeArenaHooks::Install(std::make_shared<ChallengeArenaLink>());
    ChallengeEnemyBehaviour::controllerNamed = &ChallengeAnimatorController;
}

// The cloud save: the heroes' skins, the arena's events and the archery's setting it carries.
void InstallCloudSaveHooks() {
    CloudSaveHooks::Install(std::make_shared<GameCloudSave>());
}

// The remote configuration: the experiment id for analytics, the calendar's progress on a new version.
void InstallRemoteConfigHooks() {
    RemoteConfigHooks::Install(std::make_shared<GameRemoteConfig>());
}

// Daily rewards and missions: the calendar and the missions start once the save is loaded and the tutorial is over.
void InstallDailyRewardsHooks() {
    TutorialController::StartDailyMissions = [] {
        if (MissionsManager* missions = MissionsManager::Instance()) missions->Initialize();
    };
    UIWindowCloud::resetCalendarProgress = [] {
        if (CalendarManager* calendar = CalendarManager::Instance()) calendar->ResetCalendarProgress();
    };
    // The save is loaded by the main scene: only then is it known whether the
    // tutorial is over and what the timers held.
    PlayerSaveController::onLoadInitialComplete = [] {
        if (CalendarManager* calendar = CalendarManager::Instance()) calendar->TryInitializeCalendar();
        MissionsManager* missions = MissionsManager::Instance();
        if (missions && !missions->Initialized() && PlayerSaveController::tutorialSteps.back()) missions->Initialize();
    };
}

void InstallGameHooks() {
    InstallAnalyticsHooks();
    InstallLoginHooks();
    InstallMainSceneHooks();
    InstallCardsHooks();
    InstallHomeRewardsHooks();
    InstallStoreHooks();
    InstallHeroAndArenaHooks();
    InstallChallengeHooks();
    InstallCloudSaveHooks();
    InstallRemoteConfigHooks();
    InstallDailyRewardsHooks();
}

} // namespace content
