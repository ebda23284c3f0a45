/*
 * Runs the battle scene from loading the save to applying the result. Awake loads the save, then
 * builds the scenario and the wall's life from it. StartWave arms expectingFinishGame, Update
 * polls CheckEndBattle while a battle runs, and ScheduleResult disarms the flag and calls the
 * matching win or lose handler after a delay. The static worldScreen steers nearly all branches: 0
 * and 1 are home, 2 and 3 an invasion, 4 and 5 a defence, the odd value being the running battle.
 * Home results return to the Upgrade screen in place, while the other battles leave for the map
 * scene.
 */
#include "battle/MainController.h"

#include <algorithm>

#include "battle/hooks/BankHooks.h"
#include "battle/hooks/CardsHooks.h"
#include "battle/hooks/HeroHooks.h"
#include "battle/hooks/HomeRewardHooks.h"
#include "battle/hooks/OfferHooks.h"
#include "battle/CatapultController.h"
#include "battle/Cohort.h"
#include "battle/TutorialController.h"
#include "battle/UIController.h"
#include "battle/UISelectLanguage.h"
#include "battle/UIWaveController.h"
#include "battle/UpgradesController.h"
#include "battle/WaveController.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "framework/MusicController.h"
#include "framework/SfxUIController.h"
#include "framework/TarvelEngine.h"
#include "framework/TarvelEventHandler.h"
#include "framework/TarvelInjector.h"
#include "framework/UILayersController.h"
#include "map/MapController.h"
#include "state/BalancePrefsController.h"
#include "state/ConfigPrefsController.h"
#include "state/EnemyPrefsController.h"
#include "state/PlayerSaveController.h"
#include "state/RemoteConfigManager.h"
#include "state/SaveStoreReader.h"
#include "services/AchievementsController.h"
#include "services/AdTypes.h"
#include "services/AdsManager.h"
#include "services/AnalyticEvents.h"
#include "services/AnalyticUserProperties.h"
#include "services/LoginManager.h"

using engine::PlayerPrefs;
using C = ConfigPrefsController;

namespace {
int Screen() { return static_cast<int>(MainController::worldScreen); }

// Step 27 is the last one, the same step whose saved row ShouldResetSave reads.
bool TutorialDone() { return PlayerSaveController::tutorialSteps[27]; }

// The achievements' wave check; the controller is a main-scene object.
void CheckWaveAchievements() {
    if (auto* achievements = TarvelInjector::the().InjectInstance<AchievementsController>())
        achievements->CheckAchievementsWave();
}

template <class Event, class... A>
void Send(A&&... a) {
    Event::Instance()->Send(std::forward<A>(a)...);
}
} // namespace

// Uses the same test as Update, so the answer is true just while a battle is being advanced.
bool MainController::pauseOnBlurScreen() { return IsRunningScreen(worldScreen); }

void MainController::ResetStaticState() {
    worldScreen = WorldScreen::Upgrade;
    expectingFinishGame = false;
    showingRateOffer = false;
}

std::string MainController::ScenarioPath(WorldScreen screen, CityTerrain terrain) {
    // The home screens share one scenario and ignore the terrain. A terrain outside the cases
    // below yields an empty path, for which BuildScenario creates nothing.
    if (static_cast<int>(screen) <= 1) return "Scenarios/Scenario_Dravikan";
    switch (terrain) {
        case CityTerrain::Beach: return "Scenarios/Scenario_4";
        case CityTerrain::GreenRiver: return "Scenarios/Scenario_6";
        case CityTerrain::PlainsGreen: return "Scenarios/Scenario_7";
        case CityTerrain::MountainSnow: return "Scenarios/Scenario_2";
        case CityTerrain::Mountain: return "Scenarios/Scenario_5";
        case CityTerrain::Rocky: return "Scenarios/Scenario_3";
        case CityTerrain::Cascade: return "Scenarios/Scenario_8";
        case CityTerrain::Desert: return "Scenarios/Scenario_9";
    }
    return "";
}

// --- creation ---------------------------------------------------------------------

void MainController::TakeCompanions() {
    // Fills just the references that are still empty, so ones already assigned are kept and the
    // method can be repeated. StartWave, WinWave and LoseWave call it again to pick up a companion
    // that was not found in Awake.
    if (!upgradesController) upgradesController = GetComponent<UpgradesController>();
    if (!waveController) waveController = GetComponent<WaveController>();
    if (!uiWaveController) uiWaveController = GetComponent<UIWaveController>();
    if (!uiController) uiController = GetComponent<UIController>();
    if (!tutorialController) tutorialController = GetComponent<TutorialController>();
    auto& registry = TarvelInjector::the();
    if (!sfxUIController) sfxUIController = registry.InjectInstance<SfxUIController>();
    if (!musicController) musicController = registry.InjectInstance<MusicController>();
    if (!uiLayersController) uiLayersController = registry.InjectInstance<UILayersController>();
    if (!tarvelEngine) tarvelEngine = registry.TryGet<TarvelEngine>();
}

bool MainController::ShouldResetSave() const {
    // A last-step row that is there but cannot be read is no proof of a new
    // player: wiping the save on it would lose real progress.
    const std::string lastStep = "tutorialStep_27";
    const bool unreadable = PlayerPrefs::HasRow(lastStep) && !PlayerPrefs::HasKey(lastStep);
    // A row that does not exist reads as 0, so a new player counts as unfinished and gets a fresh
    // save. A readable nonzero value means the tutorial is done and the save is kept.
    const bool tutorialUnfinished = !unreadable && save_store::ReadInt(lastStep, 0) == 0;
    // The reset is limited to the home screens of the main scene. Entering the scene for an
    // invasion or a defence keeps the save even with the tutorial unfinished.
    const bool candidate = engine::SceneManager::GetActiveScene().name == "MainScene" && Screen() <= 1 &&
                           tutorialUnfinished && !TutorialController::forceTutorialDone;
    // The flag works once: it is cleared here whether or not a reset was due, so the next load is
    // judged by the normal rule.
    if (UISelectLanguage::ChangedLanguage) {
        // The language window reloaded the scene: keep the progress.
        UISelectLanguage::ChangedLanguage = false;
        return false;
    }
    return candidate;
}

void MainController::Awake() {
    TakeCompanions();
    // The save loads before anything reads it: the structures, the scenario and
    // the wall's life below all come from it.
    PlayerSaveController::LoadInitial(ShouldResetSave());
    BankHooks::Get().BankInitialize();
    if (auto* up = upgradesController.get()) up->SetInitialStructure(true);
    if (auto* ui = uiController.get()) ui->SetInitialStructure();
    // Full charge of the three powers in the order war cry, boulders, arrows.
    // timeReloadPowerCounter uses the same indexes, and UpdatePowerAndSpawnMeters caps each
    // counter at its entry here.
    timeReloadPower = {C::generalPowerWarCryCooldown, C::generalPowerBouldersCooldown, C::generalPowerArrowsCooldown};
    BuildScenario();
    SetWallLife();
    if (auto* sfx = sfxUIController.get()) sfx->CheckScenarioSfx();
    // Registered last, so whoever finds the controller through the injector gets one whose save,
    // scenario and wall life are already set up.
    TarvelInjector::the().SetObject<MainController>(this);
}

void MainController::BuildScenario() {
    const std::string path = ScenarioPath(worldScreen, EnemyPrefsController::TerrainSelected);
    if (path.empty()) return;
    scenarioObject = engine::Resources::Instantiate(path);
}

void MainController::Start() {
    // worldScreen is static and was chosen before this scene loaded. Passing it through
    // ChangeScreen brings the music and the interface in line with it.
    ChangeScreen(worldScreen, false);
    TarvelEventHandler::mainSceneStart.Dispatch();
    if (worldScreen == WorldScreen::Upgrade) {
        if (auto* bar = uiWaveController.get()) bar->UpdateTopBar();
    } else if (worldScreen == WorldScreen::Defend) {
        if (auto* waves = waveController.get()) waves->SetWaveBarbarian();
    } else if (worldScreen == WorldScreen::Attack) {
        if (auto* waves = waveController.get()) waves->SetWaveDravikan();
    }
    HomeRewardHooks::Get().TryRestoreRateMoney();
    CheckWaveAchievements();
    if (auto* layers = uiLayersController.get()) {
        layers->layerClosed.AddCallback(engine::Bind(this, &MainController::CheckOffers));
        // Remembered so that OnDestroy removes the callback only if it was really added; the
        // layers controller may have been absent here.
        layerCallbackAdded_ = true;
    }
    if (OfferHooks::Get().HasOfferPacksManager()) OfferHooks::Get().TryShowOfferPack();
}

void MainController::OnDestroy() {
    if (layerCallbackAdded_)
        if (auto* layers = uiLayersController.get())
            layers->layerClosed.RemoveCallback(engine::Bind(this, &MainController::CheckOffers));
    // The next scene's controller may already have registered itself. Its entry must survive, so
    // the registry is cleared only while it still points at this object.
    if (TarvelInjector::the().InjectInstance<MainController>() == this)
        TarvelInjector::the().RemoveObject<MainController>(false);
}

// --- screens ---------------------------------------------------------------------------

void MainController::ChangeScreen(WorldScreen screenToLoad, bool isComingFromVictory) {
    // Set before anything else because Screen() reads it. WinWave and LoseWave rely on this when
    // they call SetWallLife right after changing the screen.
    worldScreen = screenToLoad;
    if (auto* music = musicController.get()) music->SetStatus(false, false, -1.0f);
    if (auto* ui = uiController.get()) ui->ChangeScreen(screenToLoad, isComingFromVictory);
}

void MainController::StartWave(WorldScreen worldScreenActual) {
    TakeCompanions();
    waveAccumulatedMoney = 0.0f;
    DestroyOffer();
    // The powers start a wave empty, unlike the tower and the catapults below, which start almost
    // loaded.
    timeReloadPowerCounter = {0.0f, 0.0f, 0.0f};
    auto* up = upgradesController.get();
    if (up) {
        // At 98 percent the first shot comes soon after the start: a reload of 10 begins at 9.8,
        // leaving 0.2 to go.
        up->towerTimeReloadCounter = 0.98f * up->towerTimeReload;
        for (auto& cat : up->catapultsController())
            if (auto* c = cat.get()) c->timeReloadCounter = 0.98f * c->timeReload;
    }
    auto* waves = waveController.get();
    switch (worldScreenActual) {
        case WorldScreen::Upgrade: {
            // Pandemonium needs both enough counted waves and a lucky draw. WinWave raises the
            // counter and LoseWave zeroes it, so it takes a run of wins. The draw is made only
            // once the counter has reached its limit, so below it the gameplay random sequence is
            // not advanced.
            if (PlayerPrefs::GetInt(C::pandemoniumCounterKey, 0) >= C::pandemoniumWaves &&
                engine::Random::Gameplay().Range(0.0f, 1.0f) < C::pandemoniumChance) {
                C::pandemoniumActivated = true;
                PlayerPrefs::SetInt(C::pandemoniumRepeatedKey, PlayerPrefs::GetInt(C::pandemoniumRepeatedKey, 0) + 1);
            }
            PlayerSaveController::CheckpointSave();
            if (waves) waves->StartWave();
            break;
        }
        case WorldScreen::Defend:
            if (waves) waves->StartWaveDefend();
            break;
        case WorldScreen::Attack:
            if (waves) waves->StartWaveDravikan();
            break;
        // A screen that is not waiting for a wave returns before expectingFinishGame is set, so no
        // result can follow from this call.
        default:
            engine::Log::Warning("MainController: StartWave on screen " + std::to_string(static_cast<int>(worldScreenActual)) +
                                 " ignored");
            return;
    }
    if (up) up->StartWave();
    // Arms CheckEndBattle. Update does not look at the flag until worldScreen is a running screen,
    // which the ChangeScreen calls below see to.
    expectingFinishGame = true;
    if (worldScreenActual == WorldScreen::Upgrade) {
        ChangeScreen(WorldScreen::UpgradeStarted, false);
        Send<WaveStartedAnalyticEvent>(PlayerSaveController::playerWave());
    } else if (worldScreenActual == WorldScreen::Attack) {
        ChangeScreen(WorldScreen::AttackStarted, false);
        // City battles are reported by city strength, whereas a home wave is reported by its wave
        // number.
        Send<ConquerStartedAnalyticEvent>(std::to_string(EnemyPrefsController::CityStrength));
    } else {
        ChangeScreen(WorldScreen::DefendStarted, false);
        Send<DefenseStartedAnalyticEvent>(std::to_string(EnemyPrefsController::CityStrength));
    }
}

// Call this on a waiting screen. The level is read on screens 0, 2 and 4 and stays 0 on a running
// one, which would leave the wall at its base life. Both full and current life are set, so the
// call also repairs all damage.
void MainController::SetWallLife() {
    const int screen = Screen();
    int level = 0;
    if (screen == 0) level = PlayerSaveController::WallLvl;
    else if (screen == 2 || screen == 4) level = EnemyPrefsController::WallLvl;
    // With example values of base 100, 20 per level and level 3 the wall has 160. On a home
    // screen, a bonus of 0.05 per level at health level 2 adds 16, giving 176, and a card
    // multiplier of 1.5 then makes 264. The order matters: the card also multiplies the bonus.
    gateLife = C::lifeWallBase + C::lifePerWallLevel * static_cast<float>(level);
    if (screen <= 1)
        gateLife += gateLife * C::generalBaseWallHpPerLevel * static_cast<float>(PlayerSaveController::UpgradeWallHealthLevel());
    gateLife *= CardsHooks::Get().CardMultiplier(CardEffect::ExtraWallLife);
    gateLifeActual = gateLife;
}

void MainController::RestoreGateLife(int percentage) {
    // Sets the life to a share of the full value and does not add to what is left: 50 percent of
    // 264 gives 132, whatever the gate had before.
    gateLifeActual = gateLife * static_cast<float>(percentage) / 100.0f;
}

void MainController::ResetPlayerUnitsSpawnTime() {
    if (auto* up = upgradesController.get()) up->ResetUnitsSpawnTime();
}

void MainController::LoadMap() {
    DestroyOffer();
    if (auto* music = musicController.get()) music->ChangeTrack(1);
    // The save is made while this scene and its objects still exist, before the map replaces them.
    if (auto* engineObject = tarvelEngine.get()) engineObject->AutoSave();
    engine::SceneManager::LoadScene("MapScene");
}

// --- offers ------------------------------------------------------------------------------

void MainController::HideOffer() {
    auto& rewards = HomeRewardHooks::Get();
    if (auto* offer = offerObject.get()) rewards.MoneyForVideoHide(offer);
    if (auto* rate = rateObject.get()) rewards.MoneyForRateHide(rate);
    OfferHooks::Get().HideOfferPackPopup();
}

void MainController::ShowOffer() {
    auto& rewards = HomeRewardHooks::Get();
    auto& offers = OfferHooks::Get();
    // The video and rate offers belong to the waiting home screen, so they come back only there.
    // The rate offer also stays hidden while a promotion is active. The offer pack below is tried
    // on whatever screen is showing.
    if (Screen() == 0) {
        if (auto* offer = offerObject.get()) rewards.MoneyForVideoUnhide(offer);
        if (!offers.IsPromoActive())
            if (auto* rate = rateObject.get()) rewards.MoneyForRateShow(rate);
    }
    offers.TryShowOfferPack();
}

void MainController::CheckOffers(UILayer) {
    auto* layers = uiLayersController.get();
    // Runs on each layer close, but closing one window can leave another open. Offers return only
    // once the base layer is on top again.
    if (layers && layers->onBaseLayer() && _shouldShowOffer) ShowOffer();
}

void MainController::DestroyOffer() {
    if (auto* offer = offerObject.get()) engine::Destroy(offer);
    // Cleared at once so that later tests of offerObject read it as absent without depending on
    // when the destroyed object really goes.
    offerObject = nullptr;
    DestroyRateOffer();
}

void MainController::DestroyRateOffer() {
    if (auto* rate = rateObject.get()) engine::Destroy(rate);
    rateObject = nullptr;
    showingRateOffer = false;
}

void MainController::CreateRateOffer() {
    // The pack popup gives way first, so the two offers are not on screen together.
    OfferHooks::Get().HideOfferPackPopup();
    rateObject = engine::Resources::Instantiate("Canvas/CanvasMoneyForRate");
    if (auto* rate = rateObject.get()) HomeRewardHooks::Get().MoneyForRateSetData(rate);
    showingRateOffer = true;
}

void MainController::ShowOfferVideo() {
    auto& rewards = HomeRewardHooks::Get();
    auto& offers = OfferHooks::Get();
    if (auto* offer = offerObject.get()) engine::Destroy(offer);
    offerObject = nullptr;
    const int wave = PlayerSaveController::playerWave();
    const bool homeScreen = Screen() <= 1;
    // The video offer waits for the finished tutorial, a minimum wave and enough points in
    // adsVideoCounter. The result handlers add those points, with separate amounts for a win and a
    // loss.
    if (TutorialDone() && wave >= C::adsVideoMinWave && homeScreen && C::adsVideoCounter >= C::adsVideoCounterFlag) {
        if (AdsManager* ads = AdsManager::Instance(); ads && ads->IsAdAvailable(AdTypes::REWARDED_VIDEO)) {
            // The counter is spent only when a video is ready. Without one it keeps its value, and
            // the next finished wave tries again.
            C::adsVideoCounter = 0;
            offerObject = engine::Resources::Instantiate("Canvas/CanvasMoneyForVideo");
            if (auto* offer = offerObject.get()) rewards.MoneyForVideoSetData(offer);
        } else {
            engine::Log::Info("MAIN - CAN'T SHOW REWARDED VIDEO - NO FILL RATE");
        }
    }
    // Must come before the rate offer, whose condition below asks whether a pack is already
    // showing.
    offers.TryShowOfferPack();
    // Rating is the last choice: it is considered only if no video offer was created and the game
    // is not yet marked as rated. The draw sits before the home-screen test, so moving it would
    // change how often the gameplay random sequence advances.
    if (!offerObject && PlayerPrefs::GetInt("ratedGame", 0) == 0 &&
        engine::Random::Gameplay().Range(0.0f, 1.0f) < C::rateProbability && homeScreen) {
        // A successful draw removes the old rate offer even if the next line then decides against
        // a new one.
        DestroyRateOffer();
        if (wave >= C::rateMinWave && !offers.IsOfferPackShowing() && !offers.IsPromoActive()) CreateRateOffer();
    }
}

void MainController::TryShowInterstitial() {
    // Decides whether an interstitial is due; TryShowInterstial then does the asking. Due means
    // the tutorial is done, the minimum wave is reached, a home screen is showing and the counter
    // is full.
    if (TutorialDone() && PlayerSaveController::playerWave() >= C::adsWaveStart && Screen() <= 1 &&
        C::adsInterstitialCounter >= C::adsWaveFlag)
        TryShowInterstial();
}

void MainController::TryShowInterstial() {
    engine::Log::Info("MAIN - SHOULD SHOW INTERSTITIAL");
    // Tested before the request event is sent, so these players do not appear in the request
    // figures.
    if (PlayerPrefs::GetInt("vipUser", 0) != 0) {
        engine::Log::Info("MAIN - NO INTERSTITIAL - USER IS VIP");
        return;
    }
    using Requested = AdsInterstitialsRequestedAnalyticEvent;
    using Impression = AdsInterstitialsImpressionAnalyticEvent;
    // Sent before it is known whether an ad can be shown. The impression event follows only when
    // ShowInterstitial succeeds, so the difference between the two counts is the requests that
    // went unfilled.
    Send<Requested>(Requested::Sources::WAVES);
    AdsManager* ads = AdsManager::Instance();
    if (ads && ads->isActiveAndEnabled() && ads->ShowInterstitial("")) Send<Impression>(Impression::Sources::WAVES);
}

void MainController::SubmitScore() {
    if (auto* login = LoginManager::Instance()) login->SubmitToLeaderboard(PlayerSaveController::playerWave(), 0);
}

// --- per frame ------------------------------------------------------------------------------

void MainController::Update() {
    if (!IsRunningScreen(worldScreen)) return;
    UpdatePowerAndSpawnMeters(engine::Time::deltaTime());
    // Once a result is scheduled the flag is off, yet the meters above keep filling until the
    // handler changes the screen.
    if (expectingFinishGame) CheckEndBattle();
}

void MainController::UpdatePowerAndSpawnMeters(float dt) {
    const float card = CardsHooks::Get().CardMultiplier(CardEffect::SkillCooldown);
    // Levels and cards speed up the filling and leave the target alone. With a base rate of 1, 0.1
    // per level, level 3 and no card effect, the counter gains 1.3 per second, so a cooldown of 26
    // fills in 20 seconds. The other two powers work the same way with their own levels.
    timeReloadPowerCounter[0] +=
        dt * C::generalPowerWarCryCooldownBase *
        (1.0f + C::generalPowerWarCryCooldownPerLevel * static_cast<float>(PlayerSaveController::GeneralTechPowers_WarCry)) *
        card;
    timeReloadPowerCounter[1] +=
        card * dt * C::generalPowerBouldersCooldownBase *
        (1.0f + C::generalPowerBouldersCooldownPerLevel * static_cast<float>(PlayerSaveController::UpgradeCatapultShowerLevel()));
    timeReloadPowerCounter[2] += card * dt * C::generalPowerArrowsCooldownBase *
                                 (1.0f + C::generalPowerArrowsCooldownPerLevel *
                                             static_cast<float>(PlayerSaveController::GeneralTechPowers_ArchersShower));
    // Stops at full charge, so waiting longer does not store up a second use.
    for (size_t i = 0; i < 3; ++i) timeReloadPowerCounter[i] = std::min(timeReloadPowerCounter[i], timeReloadPower[i]);

    auto* up = upgradesController.get();
    if (!up) return;
    const int screen = Screen();
    // On screens 1 and 5 the spawn meter follows the player's army technology. On screen 3 the
    // rate comes from the enemy settings instead. The waiting screens do not fill it.
    if (screen == 1 || screen == 5)
        up->timeSpawn += dt * C::spawnTimeIncrementBase *
                         (1.0f + C::generalArmySpawnCooldown * static_cast<float>(PlayerSaveController::GeneralTechArmy_SpawnCooldown));
    else if (screen == 3)
        up->timeSpawn += dt * C::spawnTimeIncrementBase * EnemyPrefsController::SoldiersSpawnTime;
    // The meter runs from 0 to 1, and time beyond a full meter is dropped.
    up->timeSpawn = std::min(up->timeSpawn, 1.0f);
}

namespace {
// References whose cohort is gone are skipped, and an empty list counts as nobody alive. An army
// that has no cohorts left therefore counts as beaten.
bool AnyAlive(const std::vector<engine::Ref<Cohort>>& cohorts) {
    for (const auto& ref : cohorts)
        if (const Cohort* c = ref.get(); c && c->IsAnySoldierAlive()) return true;
    return false;
}
} // namespace

bool MainController::CheckEndBattle() {
    if (!expectingFinishGame) return false;
    auto* up = upgradesController.get();
    auto* waves = waveController.get();
    // An empty list that outlives the call, so the two references below have something to bind to
    // when there is no upgrades controller. No cohort list is copied either way.
    static const std::vector<engine::Ref<Cohort>> kNone;
    const auto& enemies = up ? up->cohortsEnemyArray : kNone;
    const auto& friends = up ? up->cohortsFriendArray : kNone;
    const bool playing = waves && waves->isWavePlaying;
    // A missing wave controller counts as a wave that has ended with nothing left to send.
    const bool queueEmpty = !waves || waves->QueueEmpty();
    const bool gateDown = gateLifeActual <= 0.0f;

    switch (Screen()) {
        case 1:
            // The gate is tested first. If it falls in the same frame as the last enemy, the wave
            // is lost.
            if (gateDown) {
                ScheduleResult("LoseWave", kHomeResultDelay, &MainController::LoseWave, &UIController::LoseWave, false);
                return true;
            }
            // A home win needs three things together: the wave no longer playing, its time run out
            // and no enemy alive. A lull with the field empty but time left does not end the wave.
            if (!playing && (!waves || waves->waveTimeActual <= 0.0f) && !AnyAlive(enemies)) {
                ScheduleResult("WinWave", kHomeResultDelay, &MainController::WinWave, &UIController::WinWave, true);
                TarvelEventHandler::onMoneyGained.Dispatch(0.0f);
                return true;
            }
            return false;
        case 3:
            // The roles are swapped here: the gate belongs to the enemy, so its fall is the win,
            // and the loss depends on the player's own cohorts.
            if (gateDown) {
                ScheduleResult("WinInvasion", kInvasionWinDelay, &MainController::WinInvasion, &UIController::WinInvasion,
                               true);
                return true;
            }
            // An empty queue is enough even if the wave still counts as playing, because no more
            // soldiers can come. While the queue still holds some, losing everyone on the field
            // does not end the invasion.
            if ((!playing || queueEmpty) && !AnyAlive(friends)) {
                ScheduleResult("LoseInvasion", kInvasionLoseDelay, &MainController::LoseInvasion,
                               &UIController::LoseInvasion, false);
                return true;
            }
            return false;
        case 5:
            if (gateDown) {
                ScheduleResult("LoseWaveDefend", kDefendLoseDelay, &MainController::LoseWaveDefend,
                               &UIController::LoseWaveDefend, false);
                return true;
            }
            // Same rule as the invasion, but applied to the enemy cohorts, since here the player
            // holds the wall.
            if ((!playing || queueEmpty) && !AnyAlive(enemies)) {
                ScheduleResult("WinWaveDefend", kDefendWinDelay, &MainController::WinWaveDefend,
                               &UIController::WinWaveDefend, true);
                return true;
            }
            return false;
        default: return false;
    }
}

void MainController::ScheduleResult(const std::string& name, float delay, void (MainController::*handler)(),
                                    void (UIController::*banner)(), bool hideOptionsPanel) {
    // Disarmed before the delays begin. Otherwise Update would find the same ending in the next
    // frame and schedule the result again.
    expectingFinishGame = false;
    auto* ui = uiController.get();
    if (ui) {
        // The battle is already decided, so the player can no longer pause it during the delay.
        ui->pauseEnabled = false;
        if (hideOptionsPanel)
            if (auto* panel = ui->transformOptionsBattle.get()) panel->SetActive(false);
    }
    // The banner ignores the battle speed; the result follows it and waits while paused.
    Invoke("Banner" + name, [this, banner] {
        // Looked up again because the interface may have gone between scheduling and showing the
        // banner.
        if (auto* u = uiController.get()) (u->*banner)();
    }, kBannerDelay, true);
    Invoke(name, [this, handler] { (this->*handler)(); }, delay);
}

// --- results -----------------------------------------------------------------------------------

bool MainController::IsWaveAnalyticWave(int w) {
    // Reports thin out as waves rise: 1, then 5, 10 and so on to 195, then 200, 300 and so on to
    // 1000. Waves 7, 250 and 1100 are not reported.
    if (w == 1) return true;
    if (w >= 5 && w <= 195 && w % 5 == 0) return true;
    return w >= 200 && w <= 1000 && w % 100 == 0;
}

void MainController::TryToSendWaveAnalytic(int waveLevel) {
    if (IsWaveAnalyticWave(waveLevel)) Send<WavesAnalyticEvent>(waveLevel);
}

void MainController::SendWaveEndAnalytic() {
    Send<EarnedGoldAnalyticEvent>(EarnedGoldAnalyticEvent::EarnSources::WAVE, PlayerSaveController::playerWave(),
                                   waveAccumulatedMoney);
}

void MainController::KilledEnemy(float income, float exp) {
    // Kills earn money and experience only at home. Battles for cities still dispatch the kill
    // event below, so its listeners hear of them too.
    if (Screen() <= 1) {
        PlayerSaveController::playerMoney(PlayerSaveController::playerMoney() + income);
        // Kept apart from the player's total so the end of the wave can report what this wave
        // alone earned. StartWave sets it back to 0.
        waveAccumulatedMoney += income;
        AddExpAndTryLevelUp(exp);
    }
    TarvelEventHandler::onEnemyKill.Dispatch();
}

void MainController::AddExpAndTryLevelUp(float exp) {
    const int level = PlayerSaveController::playerLevel;
    // At the top level experience is no longer added at all.
    if (level >= BalancePrefsController::experience_Max_Level) return;
    PlayerSaveController::playerExp += exp;
    const auto& thresholds = BalancePrefsController::player_Exp_Levels;
    // A level without an entry in the table keeps the experience just gained but cannot level up,
    // and the table is not read out of range.
    if (level < 0 || static_cast<size_t>(level) >= thresholds.size()) return;
    // The table is indexed by the current level, and one call gives one level at most, however
    // much experience the kill brought.
    if (PlayerSaveController::playerExp >= static_cast<float>(thresholds[static_cast<size_t>(level)])) LevelUp();
}

void MainController::LevelUp() {
    if (auto* sfx = sfxUIController.get()) sfx->PlaySound(SfxUI::LevelUp);
    engine::Resources::Instantiate("Canvas/CanvasLevelUp");
    PlayerSaveController::SaveLevelUp();
    Send<GeneralLevelUpAnalyticEvent>(PlayerSaveController::playerLevel, PlayerSaveController::playerWave());
}

// The part that a won and a lost home wave share. City battles do not pass through here; their
// handlers save and clear the cards themselves.
void MainController::FinishWave() {
    const int reminder = PlayerPrefs::GetInt("rateReminder", 0);
    if (reminder > 0) {
        // Counts down one per finished wave and stops at 0: a stored 3 becomes 2. CancelWave adds
        // one beforehand to balance this step.
        PlayerSaveController::rateReminder(reminder - 1);
        engine::Log::Info("MAIN - WAVES UNTIL RATE: " + std::to_string(reminder - 1));
    }
    OfferHooks::Get().DecreaseWavesBetweenOffers();
    PlayerSaveController::CheckpointSave();
    if (auto* engineObject = tarvelEngine.get()) engineObject->AutoSave();
    if (auto* music = musicController.get()) music->ChangeTrack(0);
    CardsHooks::Get().ClearSelectedCards();
}

void MainController::WinWave() {
    TakeCompanions();
    TarvelEventHandler::onWaveWon.Dispatch();
    // Read before the wave number goes up. After winning wave 12, won stays 12 for the wave
    // reports, while wave further down reads 13 and decides what is unlocked next.
    const int won = PlayerSaveController::playerWave();
    TryToSendWaveAnalytic(won);
    PlayerPrefs::SetInt("playerVictories", PlayerPrefs::GetInt("playerVictories", 0) + 1);
    PlayerSaveController::playerWave(won + 1);
    // The screen changes before SetWallLife, which reads the player's wall level only on the
    // waiting home screen.
    ChangeScreen(WorldScreen::Upgrade, true);
    if (auto* waves = waveController.get()) waves->FinishWave();
    SetWallLife();
    if (auto* up = upgradesController.get()) up->SetInitialStructure(true);
    PlayerSaveController::SaveFinishedWave();
    if (auto* bar = uiWaveController.get()) bar->UpdateTopBar();
    if (auto* tutorial = tutorialController.get()) {
        // Tutorial steps 3, 6, 11 and 18 are the ones a won wave completes, and each moves to the
        // step after it. At any other step a win leaves the tutorial where it is.
        switch (tutorial->GetActualIndex()) {
            case 3: tutorial->ActivateStep(4); break;
            case 6: tutorial->ActivateStep(7); break;
            case 11: tutorial->ActivateStep(12); break;
            case 18: tutorial->ActivateStep(19); break;
            default: break;
        }
    }
    if (auto* ui = uiController.get()) ui->UpdateSpeedButton();
    // Added before ShowOfferVideo and TryShowInterstitial below, so this win already counts
    // towards the offers made for it.
    C::adsVideoCounter += C::adsVideoCounterWinWave;
    C::adsInterstitialCounter += C::adsInterstitialCounterWinWave;
    FinishWave();
    ShowOfferVideo();
    TryShowInterstitial();
    SubmitScore();
    const int wave = PlayerSaveController::playerWave();
    // Wins count towards pandemonium only from a minimum wave on. StartWave compares this counter
    // with pandemoniumWaves.
    if (wave >= C::pandemoniumMinWaves)
        PlayerPrefs::SetInt(C::pandemoniumCounterKey, PlayerPrefs::GetInt(C::pandemoniumCounterKey, 0) + 1);
    C::pandemoniumActivated = false;
    // The hero window opens only while hero 2 has no level. Testing for at least the unlock wave,
    // not the exact one, still catches players who are already past it.
    if (wave >= C::heroTutorialWaveUnlock && PlayerSaveController::heroeLvl[2] <= 0) {
        // A missing window is reported, and the rest of the win still applies.
        if (auto* canvas = engine::Resources::Instantiate("Canvas/Character/CanvasNewCharacter"))
            HeroHooks::Get().UnlockCharacter(canvas, ArmyType::Heroe, 2);
        else
            engine::Log::Error("Canvas/Character/CanvasNewCharacter. Not found!");
    }
    TarvelEventHandler::onWaveAccumulatedMoney.Dispatch(waveAccumulatedMoney);
    SendWaveEndAnalytic();
    CheckWaveAchievements();
    // Compared with the wave now to be played, so the property turns true as soon as the player
    // reaches the unlock wave.
    if (auto* remote = RemoteConfigManager::Instance())
        ColliseumUnlockedUserProperty::Instance()->Set(wave >= remote->GetInt("colliseum_unlock_wave"));
    Send<WaveCompletedAnalyticEvent>(won);
}

void MainController::LoseWave() {
    TakeCompanions();
    ChangeScreen(WorldScreen::Upgrade, false);
    // The wave number is left alone, so the player meets the same wave again. Only the count of
    // losses in a row goes up.
    const int lost = PlayerSaveController::wavesLostConsecutive() + 1;
    PlayerSaveController::wavesLostConsecutive(lost);
    engine::Log::Warning("Consecutive losses: " + std::to_string(lost));
    if (auto* waves = waveController.get()) waves->FinishWave();
    // As in WinWave, this relies on the screen having been changed to Upgrade above.
    SetWallLife();
    if (auto* up = upgradesController.get()) up->SetInitialStructure(true);
    if (auto* bar = uiWaveController.get()) bar->UpdateTopBar();
    if (auto* ui = uiController.get()) ui->UpdateSpeedButton();
    C::adsVideoCounter += C::adsVideoCounterLoseWave;
    C::adsInterstitialCounter += C::adsInterstitialCounterLoseWave;
    FinishWave();
    ShowOfferVideo();
    TryShowInterstitial();
    SubmitScore();
    // A loss breaks the run that leads to pandemonium, so both its counter and its repeat count
    // start over.
    PlayerPrefs::SetInt(C::pandemoniumCounterKey, 0);
    PlayerPrefs::SetInt(C::pandemoniumRepeatedKey, 0);
    C::pandemoniumActivated = false;
    PlayerSaveController::SaveFinishedWave();
    TarvelEventHandler::onWaveAccumulatedMoney.Dispatch(waveAccumulatedMoney);
    SendWaveEndAnalytic();
    CheckWaveAchievements();
    Send<WaveFailedAnalyticEvent>(PlayerSaveController::playerWave());
}

void MainController::CancelWave() {
    // Disarmed first, so a gate that falls or an enemy that dies during the delay below cannot
    // schedule a second result.
    expectingFinishGame = false;
    if (auto* ui = uiController.get()) ui->pauseEnabled = false;
    // LoseWave and FinishWave will add these again; an abandoned wave counts for nothing.
    C::adsVideoCounter -= C::adsVideoCounterLoseWave;
    // With a counter at 4 and a loss worth 2, it drops to 2 here and is back at 4 once LoseWave
    // has run.
    C::adsInterstitialCounter -= C::adsInterstitialCounterLoseWave;
    // Balances the countdown in FinishWave: 3 becomes 4 here and 3 again there.
    PlayerSaveController::rateReminder(PlayerPrefs::GetInt("rateReminder", 0) + 1);
    PlayerPrefs::SetInt("offerWave", PlayerPrefs::GetInt("offerWave", 0) + 1);
    // The banner appears at once here, without the banner delay that ScheduleResult uses, and the
    // result follows after kCancelWaveDelay.
    if (auto* ui = uiController.get()) ui->LoseWave();
    Invoke("LoseWave", [this] { LoseWave(); }, kCancelWaveDelay);
}

void MainController::WinInvasion() {
    // Static, so the news of the victory survives the change to the map scene.
    MapController::ComingFromInvasionVictory = true;
    PlayerPrefs::SetInt("playerVictoriesMap", PlayerPrefs::GetInt("playerVictoriesMap", 0) + 1);
    const int city = EnemyPrefsController::LevelIndex;
    // An index outside the city table marks nothing, and the rest of the victory still applies.
    if (city >= 0 && city < PlayerSaveController::kCities) PlayerSaveController::CitiesConquered[static_cast<size_t>(city)] = true;
    PlayerSaveController::SaveCitiesConquered();
    C::adsVideoCounter += C::adsVideoCounterWinInvasion;
    C::adsInterstitialCounter += C::adsInterstitialCounterWinInvasion;
    if (auto* engineObject = tarvelEngine.get()) engineObject->AutoSave();
    CardsHooks::Get().ClearSelectedCards();
    LoadMap();
    TarvelEventHandler::onConquerCity.Dispatch();
    Send<ConquerCompletedAnalyticEvent>(std::to_string(EnemyPrefsController::CityStrength));
}

// A failed invasion changes no city. It only adds to the ad counters, saves, clears the cards and
// returns to the map.
void MainController::LoseInvasion() {
    C::adsVideoCounter += C::adsVideoCounterLoseInvasion;
    C::adsInterstitialCounter += C::adsInterstitialCounterLoseInvasion;
    if (auto* engineObject = tarvelEngine.get()) engineObject->AutoSave();
    CardsHooks::Get().ClearSelectedCards();
    LoadMap();
    Send<ConquerFailedAnalyticEvent>(EnemyPrefsController::LevelIndex, PlayerSaveController::playerWave());
}

void MainController::WinWaveDefend() {
    MapController::ComingFromDefenceVictory = true;
    const int city = EnemyPrefsController::LevelIndex;
    // Three stars at most: a fourth would index past the reward table.
    if (city >= 0 && city < PlayerSaveController::kCities) {
        int& stars = PlayerSaveController::CitiesStars[static_cast<size_t>(city)];
        // A city with 2 stars goes to 3, and one with 3 stays there however often it is defended.
        stars = std::min(stars + 1, 3);
    }
    PlayerSaveController::SaveCitiesConquered();
    C::adsVideoCounter += C::adsVideoCounterWinDefence;
    C::adsInterstitialCounter += C::adsInterstitialCounterWinDefence;
    if (auto* engineObject = tarvelEngine.get()) engineObject->AutoSave();
    CardsHooks::Get().ClearSelectedCards();
    LoadMap();
    TarvelEventHandler::onDefendColony.Dispatch();
    Send<DefenseCompletedAnalyticEvent>(std::to_string(EnemyPrefsController::CityStrength));
    engine::Log::Info("SUCCESSFUL DEFENSE IN THE CITY Nº" + std::to_string(EnemyPrefsController::CityStrength) +
                      ", OF THE FACTION: " + std::string(EnumName(EnemyPrefsController::FactionSelected)));
}

// A lost defence takes nothing away here: the city stays conquered and keeps its stars.
void MainController::LoseWaveDefend() {
    C::adsVideoCounter += C::adsVideoCounterLoseDefence;
    C::adsInterstitialCounter += C::adsInterstitialCounterLoseDefence;
    if (auto* engineObject = tarvelEngine.get()) engineObject->AutoSave();
    CardsHooks::Get().ClearSelectedCards();
    LoadMap();
    Send<DefenseFailedAnalyticEvent>(EnemyPrefsController::CityDifficultyIndex, EnemyPrefsController::LevelIndex,
                                     PlayerSaveController::playerWave());
}
