/*
 * Carries a daily mission from its start to its paid reward. MakeMissionOfKind builds it,
 * Initialize fixes its start wave, objective and reward and subscribes it, and handlers such as
 * OnGold then feed Count and UpdateProgress. Reaching the objective runs CompleteMission, which
 * unsubscribes and disposes; ClaimMissionReward pays as a separate step. The kinds differ by
 * switches on one MissionType value.
 */
#include "liveops/BaseMission.h"

#include <algorithm>
#include <numeric>

#include "battle/UIController.h"
#include "battle/UpgradesController.h"
#include "engine/Localization.h"
#include "engine/Numbers.h"
#include "engine/PlayerPrefs.h"
#include "framework/LogHelper.h"
#include "framework/TarvelEventHandler.h"
#include "framework/TarvelFormatter.h"
#include "framework/TarvelInjector.h"
#include "liveops/CalendarManager.h"
#include "liveops/MissionsManager.h"
#include "services/AnalyticEvents.h"
#include "state/ConfigPrefsController.h"
#include "state/PlayerSaveController.h"

using engine::PlayerPrefs;

BaseMission::~BaseMission() = default;

void BaseMission::Initialize() {
    if (!_model) return;
    MissionId = _model->missionId;
    MissionTitle = _model->missionId;
    isRecurrent = _model->isRecurrent;
    const std::string key = StartWaveKey(MissionId);
    // The start wave is kept in the prefs, with -1 for none stored, so the reward does not drift
    // as the player advances: a mission begun at wave 12 and loaded at wave 20 is still priced for
    // 12.
    _model->initialWave = PlayerPrefs::GetInt(key, -1);
    if (_model->initialWave == -1) {
        _model->initialWave = PlayerSaveController::playerWave();
        PlayerPrefs::SetInt(key, _model->initialWave);
        PlayerPrefs::Save();
    }
    missionObjective = CalculateMissionObjectiveCount();
    _model->missionReward = GetMissionReward(_model->initialWave);
    uiController = TarvelInjector::the().InjectInstance<UIController>();
}

// Base gold plus an increment per wave, both from the wave's era, scaled by the modifier as a
// percentage. With 200 gold and a modifier of 50, 200 * 50 / 100 pays 100. A missing model pays 0.
int BaseMission::GetMissionReward(int playerWave) const {
    const auto e = static_cast<size_t>(ConfigPrefsController::EraIndex(playerWave));
    const float gold = ConfigPrefsController::waveUnitsEnemy_Gold_Base[e] +
                       ConfigPrefsController::waveUnitsEnemy_Gold_Increment[e] * static_cast<float>(playerWave);
    // The modifier is an outside value (percent of a wave's gold): never a debt, at most 100 waves' gold.
    const int modifier = std::clamp(_model ? _model->missionRewardModifier : 0, 0, 10'000);
    const float share = gold * static_cast<float>(modifier);
    return std::max(0, engine::SaturateToInt(share / 100.0f));
}

// The log line reads members after UpdateProgress returns, so listeners to the update and
// completion signals must not destroy the mission while they run.
void BaseMission::Count(int amount) {
    UpdateProgress(amount, true);
    LogHelper::DebugLog(std::string("Mission - ") + MissionTypeName(missionType) + " - Updated: " +
                            std::to_string(missionProgress) + "/" + std::to_string(missionObjective),
                        BriselSDK::Helpers::LogLevel::LOG);
}

// Saving comes before the notify check, so silent updates are stored too, and listeners run after
// the manager has been asked to save.
void BaseMission::UpdateProgress(int count, bool shouldNotify) {
    missionProgress = engine::SaturatingAdd(missionProgress, count);
    if (_model) _model->missionProgress = missionProgress;
    if (MissionsManager* manager = MissionsManager::Instance()) manager->SaveMissionsProgress_Instant(nullptr);
    if (!shouldNotify) return;
    OnObjectiveUpdated.Dispatch(missionProgress);
    if (IsMissionCompleted()) {
        OnMissionCompleted.Dispatch();
        CompleteMission();
    }
}

void BaseMission::CompleteMission() {
    DailyMissionCompletedAnalyticEvent::Instance()->Send(MissionTypeName(missionType));
    if (MissionsManager* manager = MissionsManager::Instance()) manager->SaveMissionsProgress_Instant(nullptr);
    Dispose();
}

void BaseMission::ClaimMissionReward() {
    if (UIController* ui = uiController.get()) {
        ui->UpdateUIUpgrade();
        ui->UpdateExclamationUnits();
    }
    isClaimed = true;
    CalendarManager::OnRewardClaimed.Dispatch();
    const int reward = MissionReward();
    auto pay = [reward] { PlayerSaveController::AddMoney(reward); };
    // The claim and the gold reach the disk in one write: a crash between them
    // can neither lose the gold of a recorded claim nor pay twice.
    if (MissionsManager* manager = MissionsManager::Instance()) manager->SaveMissionsProgress_Instant(pay);
    else {
        pay();
        PlayerPrefs::Save();
    }
}

void BaseMission::DeInit() { Dispose(); }

void BaseMission::Dispose() {
    // A completed mission is already disposed, so a DeInit after its claim stops here and leaves
    // isClaimed as the claim set it.
    if (_disposed) return;
    isClaimed = false;
    if (_model) _model->initialWave = -1;
    // Adding 0 keeps the progress but has the manager save with isClaimed and initialWave cleared.
    // _disposed is still false, so passing false is what prevents a loop through CompleteMission.
    UpdateProgress(0, false);
    LogHelper::Log("DEINIT CALLED");
    _disposed = true;
}

// --- the kinds ------------------------------------------------------------------------------

namespace {

int NotConquered() {
    const auto& c = PlayerSaveController::CitiesConquered;
    return static_cast<int>(std::count(c.begin(), c.end(), false));
}

// Counts the steps to level 3 over a line's entries, less one. Levels 1, 2 and 3 give 2 + 1 + 0 -
// 1 = 2; a line full of 3s gives -1.
template <class Line>
int UpgradesLeft(const Line& line) {
    int left = 0;
    for (int level : line) left += 3 - level;
    return left - 1;
}

struct Titles {
    const char* one;
    const char* many;
    const char* builtIn;
};

Titles TitlesOf(MissionType kind) {
    switch (kind) {
    case MissionType::KILL_ENEMIES: return {"MISSIONS/kill_enemy", "MISSIONS/kill_enemies", "Kill {0} Enemies"};
    case MissionType::GET_GOLD: return {"MISSIONS/earn_gold", "MISSIONS/earn_gold", "Earn {0} gold"};
    case MissionType::USE_POWER: return {"MISSIONS/general_skill", "MISSIONS/general_skills", "Use {0} Powers"};
    case MissionType::DEFEAT_WAVES: return {"MISSIONS/win_wave", "MISSIONS/win_waves", "Win {0} Waves"};
    case MissionType::DEPLOY_UNITS: return {"MISSIONS/batallions_waves", "MISSIONS/batallions_waves", "Deploy Battallions"};
    case MissionType::OPEN_INSTAGRAM: return {"MISSIONS/connect_instagram", "MISSIONS/connect_instagram", "Open Instagram"};
    case MissionType::OPEN_DISCORD: return {"MISSIONS/connect_discord", "MISSIONS/connect_discord", "Open Discord"};
    case MissionType::LEVEL_UNITS: return {"MISSIONS/levelup_units", "MISSIONS/levelup_units", "Level up a unit"};
    case MissionType::LEVEL_HEROES: return {"MISSIONS/levelup_hero", "MISSIONS/levelup_heroes", "Level up {0} heroes"};
    case MissionType::DEFEND_COLONIES: return {"MISSIONS/defence", "MISSIONS/defences", "Defend {0} colonies"};
    case MissionType::CONQUER_CITY: return {"MISSIONS/conquer_city", "MISSIONS/conquer_cities", "Conquer {0} cities"};
    case MissionType::USE_CARD: return {"MISSIONS/card", "MISSIONS/cards", "Use {0} cards"};
    default: return {"", "", ""};
    }
}

std::string FillCount(const std::string& format, int count) {
    std::string out = format;
    const std::string mark = "{0}";
    // The search resumes after the inserted digits: "Win {0} Waves" with 12 continues from index
    // 6. The comma keeps both steps inside the unbraced loop.
    for (size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at))
        out.replace(at, mark.size(), std::to_string(count)), at += std::to_string(count).size();
    return out;
}

} // namespace

KindMission::KindMission(MissionType kind, std::shared_ptr<MissionModel> model)
    : BaseMission(std::move(model)), kind_(kind) {}

void KindMission::Initialize() {
    BaseMission::Initialize();
    missionType = kind_;
    missionObjective = CalculateMissionObjectiveCount();
    // A mission whose progress already meets the objective stays unsubscribed, so later signals
    // cannot complete it again.
    if (missionProgress < missionObjective) Listen(true);
    const std::string line = std::string("Mission - ") + MissionTypeName(kind_) + " - Initialized";
    if (kind_ == MissionType::KILL_ENEMIES) LogHelper::Log(line);
    else LogHelper::DebugLog(line, BriselSDK::Helpers::LogLevel::LOG);
}

// The remote modifier m is scaled by kind, and a missing model gives m = 0. With m = 4, USE_POWER
// needs 4 * 4 = 16 and DEPLOY_UNITS 4 * 2.5 = 10, while LEVEL_HEROES takes 4 as it is.
int KindMission::CalculateMissionObjectiveCount() {
    const int m = _model ? _model->missionModifier : 0;
    const int w = InitialWave();
    switch (kind_) {
    // Remote modifiers and far waves can take the products past the int range:
    // they are held at its ends.
    case MissionType::KILL_ENEMIES: return engine::SaturatingMul(ConfigPrefsController::GetUnitsBarbarianAmount(w, 0), m);
    case MissionType::GET_GOLD:
        // Widened to 64 bits before multiplying, since an int product could overflow before
        // SaturateToInt sees it.
        return engine::SaturateToInt(static_cast<float>(int64_t{ConfigPrefsController::GetGoldForWave(w)} * m));
    case MissionType::USE_POWER: return engine::SaturatingMul(m, 4);
    case MissionType::DEFEAT_WAVES: {
        // Ten player levels add one wave: level 20 with m = 3 gives 2 + 3 = 5.
        const float level = static_cast<float>(PlayerSaveController::playerLevel) * 0.1f;
        return engine::SaturatingRoundToInt(level + static_cast<float>(m));
    }
    case MissionType::DEPLOY_UNITS: return engine::SaturatingRoundToInt(static_cast<float>(m) * 2.5f);
    case MissionType::OPEN_INSTAGRAM:
    case MissionType::OPEN_DISCORD: return 1;
    default: return m;
    }
}

// Checks that the player's save leaves enough to do for the objective, so Initialize must have set
// missionObjective first.
bool KindMission::CanBeSelected() {
    const int objective = missionObjective;
    switch (kind_) {
    case MissionType::CONQUER_CITY: return NotConquered() >= objective;
    case MissionType::DEFEND_COLONIES: {
        const auto& stars = PlayerSaveController::CitiesStars;
        const auto& conquered = PlayerSaveController::CitiesConquered;
        const int below = static_cast<int>(std::count_if(stars.begin(), stars.end(), [](int s) { return s < 3; }));
        // Entry 0 is not counted as a colony, so a player holding only that city has none. The
        // container must not be empty.
        const int colonies = static_cast<int>(std::count(conquered.begin() + 1, conquered.end(), true));
        return below >= objective && colonies >= ConfigPrefsController::colonyColoniesRequiredToUnlock;
    }
    // Integer division: with N cities left, objectives up to 3N - 1 pass. Two cities allow 5 cards
    // (5 / 3 = 1) but not 6 (6 / 3 = 2).
    case MissionType::USE_CARD: return objective / 3 < NotConquered();
    case MissionType::LEVEL_HEROES: {
        const auto& levels = PlayerSaveController::heroeLvl;
        int left = 0;
        // Counts the levels left up to 99. Heroes at 97, 98 and 99 leave 2 + 1 + 0 = 3, so an
        // objective of 2 passes and 3 does not.
        for (int level : levels) left += 99 - level;
        return levels[2] >= 1 && objective < left;
    }
    case MissionType::LEVEL_UNITS: {
        if (!TarvelInjector::the().InjectInstance<UpgradesController>()) return false;
        const int left = UpgradesLeft(PlayerSaveController::UnitsTechMelee) + UpgradesLeft(PlayerSaveController::UnitsTechSpear) +
                         UpgradesLeft(PlayerSaveController::UnitsTechRanged) + UpgradesLeft(PlayerSaveController::UnitsTechMounted) +
                         UpgradesLeft(PlayerSaveController::UnitsTechSiege);
        return objective < left;
    }
    default: return true;
    }
}

std::string KindMission::GetMissionTitle() {
    const Titles titles = TitlesOf(kind_);
    const std::string key = missionObjective == 1 ? titles.one : titles.many;
    const std::string text = engine::Localization::TryGet(key).value_or("");
    // These translations are shown as written, without a count. The built-in text goes through
    // FillCount regardless, which leaves a text without {0} unchanged.
    const bool plain = kind_ == MissionType::OPEN_INSTAGRAM || kind_ == MissionType::OPEN_DISCORD ||
                       kind_ == MissionType::LEVEL_UNITS || (kind_ == MissionType::USE_CARD && missionObjective <= 1);
    if (!text.empty()) return plain ? text : FillCount(text, missionObjective);
    return FillCount(titles.builtIn, missionObjective);
}

void KindMission::CompleteMission() {
    // Unsubscribes first, so a signal raised during the base steps cannot count again. For gold
    // this runs inside onWaveAccumulatedMoney's own dispatch, because OnGold leads here through
    // Count.
    Listen(false);
    BaseMission::CompleteMission();
    LogHelper::DebugLog(std::string("Mission - ") + MissionTypeName(kind_) + " - Completed", BriselSDK::Helpers::LogLevel::LOG);
}

void KindMission::DeInit() {
    // The handlers are bound to this object, so they come off before it is disposed; a mission
    // dropped unfinished gets here without CompleteMission.
    Listen(false);
    BaseMission::DeInit();
}

void KindMission::OnGold(float gold) { Count(engine::SaturatingRoundToInt(gold)); }

// Picks the signal by kind; gold and cards have handlers of their own, the kinds in the switch
// share OnSignal. The HasCallback tests keep a repeated Listen(true) from subscribing twice, which
// would count one event double.
void KindMission::Listen(bool on) {
    TarvelSignal* plain = nullptr;
    switch (kind_) {
    case MissionType::KILL_ENEMIES: plain = &TarvelEventHandler::onEnemyKill; break;
    case MissionType::USE_POWER: plain = &TarvelEventHandler::onPowerHabilityUsed; break;
    case MissionType::DEFEAT_WAVES: plain = &TarvelEventHandler::onWaveWon; break;
    case MissionType::DEPLOY_UNITS: plain = &TarvelEventHandler::onBattallionDeployed; break;
    case MissionType::OPEN_INSTAGRAM: plain = &TarvelEventHandler::onOpenInstagram; break;
    case MissionType::OPEN_DISCORD: plain = &TarvelEventHandler::onOpenDiscord; break;
    case MissionType::LEVEL_UNITS: plain = &TarvelEventHandler::onUpgradeUnit; break;
    case MissionType::LEVEL_HEROES: plain = &TarvelEventHandler::onUpgradeHero; break;
    case MissionType::DEFEND_COLONIES: plain = &TarvelEventHandler::onDefendColony; break;
    case MissionType::CONQUER_CITY: plain = &TarvelEventHandler::onConquerCity; break;
    default: break;
    }
    if (plain) {
        // Built anew on each call, so removal relies on two handlers bound to the same object and
        // method comparing equal.
        const auto handler = engine::Bind(this, &KindMission::OnSignal);
        if (on && !plain->HasCallback(handler)) plain->AddCallback(handler);
        if (!on) plain->RemoveCallback(handler, true);
    } else if (kind_ == MissionType::GET_GOLD) {
        const auto handler = engine::Bind(this, &KindMission::OnGold);
        if (on && !TarvelEventHandler::onWaveAccumulatedMoney.HasCallback(handler))
            TarvelEventHandler::onWaveAccumulatedMoney.AddCallback(handler);
        if (!on) TarvelEventHandler::onWaveAccumulatedMoney.RemoveCallback(handler, true);
    } else if (kind_ == MissionType::USE_CARD) {
        const auto handler = engine::Bind(this, &KindMission::OnCards);
        if (on && !TarvelEventHandler::onCardsUsed.HasCallback(handler)) TarvelEventHandler::onCardsUsed.AddCallback(handler);
        if (!on) TarvelEventHandler::onCardsUsed.RemoveCallback(handler, true);
    }
    BaseMission::Listen(on);
}

// An unknown kind gives null, which callers must test for. A new kind needs a case here and in
// TitlesOf and Listen; without the latter two it has an empty title and hears no signal, and its
// objective defaults to the plain modifier.
std::unique_ptr<BaseMission> MakeMissionOfKind(MissionType kind, std::shared_ptr<MissionModel> model) {
    switch (kind) {
    case MissionType::KILL_ENEMIES: return std::make_unique<KillEnemiesMission>(std::move(model));
    case MissionType::GET_GOLD: return std::make_unique<GetGoldMission>(std::move(model));
    case MissionType::USE_POWER: return std::make_unique<UsePowerMission>(std::move(model));
    case MissionType::DEFEAT_WAVES: return std::make_unique<DefeatWavesMission>(std::move(model));
    case MissionType::DEPLOY_UNITS: return std::make_unique<DeployBattallionsMission>(std::move(model));
    case MissionType::OPEN_INSTAGRAM: return std::make_unique<OpenInstagramMission>(std::move(model));
    case MissionType::OPEN_DISCORD: return std::make_unique<OpenDiscordMission>(std::move(model));
    case MissionType::LEVEL_UNITS: return std::make_unique<UpgradeUnitsMission>(std::move(model));
    case MissionType::LEVEL_HEROES: return std::make_unique<UpgradeHeroesMission>(std::move(model));
    case MissionType::DEFEND_COLONIES: return std::make_unique<DefendColoniesMission>(std::move(model));
    case MissionType::CONQUER_CITY: return std::make_unique<ConquerCities>(std::move(model));
    case MissionType::USE_CARD: return std::make_unique<UseCardsMission>(std::move(model));
    default: return nullptr;
    }
}
