// Command holders for the play state, the map, the archery challenge, ads and offers.
#include <algorithm>
#include <stdexcept>

#include "battle/MainController.h"
#include "challenge/ChallengeGameManager.h"
#include "liveops/ColliseumEventsManager.h"
#include "liveops/OfferPacksManager.h"
#include "progression/BankController.h"
#include "progression/CardsController.h"
#include "progression/ClaimChestBehaviour.h"
#include "progression/MoneyForVideo.h"
#include "framework/TarvelTimer.h"
#include "battle/UIWaveController.h"
#include "battle/UpgradesController.h"
#include "devtools/DebugCommandSets.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "framework/TarvelInjector.h"
#include "map/CityIcon.h"
#include "map/MapController.h"
#include "services/AdsManager.h"
#include "services/LoginManager.h"
#include "state/CloudSaveData.h"
#include "state/ConfigPrefsController.h"
#include "state/GameEnums.h"
#include "state/PlayerSaveController.h"

using PSC = PlayerSaveController;
using engine::PlayerPrefs;

namespace {

// Asks the injector for the registered T. Callers in this file test the result for null, because a
// command can run before the scene with that controller is open.
template <class T>
T* Registry() {
    return TarvelInjector::the().InjectInstance<T>();
}

// An index into one of the save model's tables, checked before anything is written.
size_t Checked(int index, size_t size, const char* table) {
    // The sign is tested before the cast, since a negative int would turn into a huge size_t. With
    // 5 entries, 4 passes and both 5 and -1 throw, the message naming the table and the index,
    // such as "city index 5 out of range".
    if (index < 0 || static_cast<size_t>(index) >= size)
        throw std::out_of_range(std::string(table) + " index " + std::to_string(index) + " out of range");
    return static_cast<size_t>(index);
}

constexpr int kCities = CloudSaveData::kCities;

} // namespace

// Shared by the holders here and by those for saves, tutorials and system functions. Without a
// login manager it returns silently, so a command that ends with it then makes its local change
// without a cloud save.
void DebugCloudSave() {
    if (LoginManager* login = LoginManager::Instance()) login->CloudSaveGame();
}

// --- DebugGameplayCommand -----------------------------------------------------------

void DebugGameplayCommand::Init() {}

// The table is a local static: it is built on the first call and the returned reference stays
// valid for later calls. Each row pairs a text name with a member pointer, and the compiler does
// not compare the two, so a renamed command needs both changed, and a new command is not listed
// until it has a row.
const std::vector<CommandMethod>& DebugGameplayCommand::Methods() const {
    using H = DebugGameplayCommand;
    static const std::vector<CommandMethod> table = {
        Method("CMD_SendExeption", &H::CMD_SendExeption),
        Method("CMD_DebugSaveColiseum", &H::CMD_DebugSaveColiseum),
        Method("CMD_ClaimChest", &H::CMD_ClaimChest),
        Method("CMD_RefillColliseumTickets", &H::CMD_RefillColliseumTickets),
        Method("CMD_SetColliseumTimerValue", &H::CMD_SetColliseumTimerValue),
        Method("CMD_RemoveColliseumTickets", &H::CMD_RemoveColliseumTickets),
        Method("CMD_IncrementExperience", &H::CMD_IncrementExperience),
        Method("CMD_SetExperience", &H::CMD_SetExperience),
        Method("CMD_IncrementLevel", &H::CMD_IncrementLevel),
        Method("CMD_SetLevel", &H::CMD_SetLevel),
        Method("CMD_IncrementWave", &H::CMD_IncrementWave),
        Method("CMD_SetWave", &H::CMD_SetWave),
        Method("CMD_IncrementGold", &H::CMD_IncrementGold),
        Method("CMD_SetGold", &H::CMD_SetGold),
        Method("CMD_IncrementCurrency", &H::CMD_IncrementCurrency),
        Method("CMD_IncrementXpPotions", &H::CMD_IncrementXpPotions),
        Method("CMD_SetCurrency", &H::CMD_SetCurrency),
        Method("CMD_SetXpPotions", &H::CMD_SetXpPotions),
        Method("CMD_SetHeroLevel", &H::CMD_SetHeroLevel),
        Method("CMD_SetAllHeroLevels", &H::CMD_SetAllHeroLevels),
        Method("CMD_UnlockMercenaries", &H::CMD_UnlockMercenaries),
        Method("CMD_ForceMoneyForVideo", &H::CMD_ForceMoneyForVideo),
        Method("CMD_ForceVideoRewardDamage", &H::CMD_ForceVideoRewardDamage),
        Method("CMD_ForceRatePopup", &H::CMD_ForceRatePopup),
        Method("CMD_AllGeneralHabilities", &H::CMD_AllGeneralHabilities),
        Method("CMD_ClearCards", &H::CMD_ClearCards),
        Method("CMD_AddBronzeCards", &H::CMD_AddBronzeCards),
        Method("CMD_AddSilverCards", &H::CMD_AddSilverCards),
        Method("CMD_AddGoldCards", &H::CMD_AddGoldCards),
        Method("CMD_SetBankPendingReward", &H::CMD_SetBankPendingReward),
        Method("CMD_SetBankMaxPendingReward", &H::CMD_SetBankMaxPendingReward),
        Method("CMD_AddCard", &H::CMD_AddCard),
        Method("CMD_SetWallLevel", &H::CMD_SetWallLevel),
    };
    return table;
}

void DebugGameplayCommand::CMD_SendExeption() { throw std::runtime_error("test exception please ignore"); }
void DebugGameplayCommand::CMD_DebugSaveColiseum() { DebugCloudSave(); }
void DebugGameplayCommand::CMD_ClaimChest(int chest) {
    // The chest behaviour is created on the first claim and kept in the holder, so later claims
    // reuse the same object.
    if (!claimChestBehaviour)
        claimChestBehaviour = engine::GameObject::Create("DebugClaimChest")->AddComponent<ClaimChestBehaviour>();
    claimChestBehaviour->ClaimChest(chest);
}

void DebugGameplayCommand::CMD_SetColliseumTimerValue(int value) {
    ColliseumEventsManager* arena = ColliseumEventsManager::Instance();
    // Both the manager and its timer can be missing; the value is written straight into the timer,
    // without restarting it.
    if (!arena || !arena->TicketsTimer) {
        engine::Log::Warning("the arena's ticket timer is not running");
        return;
    }
    arena->TicketsTimer->currentValue = static_cast<float>(value);
}

void DebugGameplayCommand::CMD_RefillColliseumTickets() { PSC::ColliseumTickets(PSC::ColliseumTickets() + 3); }
void DebugGameplayCommand::CMD_RemoveColliseumTickets() { PSC::ColliseumTickets(0); }

void DebugGameplayCommand::CMD_IncrementExperience() {
    if (auto* main = Registry<MainController>()) main->AddExpAndTryLevelUp(10);
}

// The stored value and the model's field change first, so the call with 0 already works on the new
// experience. Without a main controller the value is set but no level-up is tried.
void DebugGameplayCommand::CMD_SetExperience(float value) {
    engine::PlayerPrefs::SetFloat("playerExp", value);
    PSC::playerExp = value;
    if (auto* main = Registry<MainController>()) main->AddExpAndTryLevelUp(0);
}

void DebugGameplayCommand::CMD_IncrementLevel() {
    if (auto* main = Registry<MainController>()) main->LevelUp();
}

// Sets the level directly, without going through MainController::LevelUp. Experience restarts at
// zero and the points are recomputed from the level, not added to: at 2 points per level, level 10
// gives 20 whatever was there before. Level and experience are written both to the model and to
// the prefs, so that the two agree, before the checkpoint save.
void DebugGameplayCommand::CMD_SetLevel(int level) {
    PSC::playerLevel = level;
    PSC::playerExp = 0;
    PSC::playerExpPoints(level * ConfigPrefsController::playerExperiencePointsPerLevel);
    engine::PlayerPrefs::SetInt("playerLevel", level);
    engine::PlayerPrefs::SetFloat("playerExp", 0);
    PSC::CheckpointSave();
}

// The wave is stored even when no wave UI is registered; the top bar is then simply not refreshed.
void DebugGameplayCommand::CMD_IncrementWave() {
    PSC::playerWave(PSC::playerWave() + 1);
    if (auto* ui = Registry<UIWaveController>()) ui->UpdateTopBar();
}

void DebugGameplayCommand::CMD_SetWave(int wave) {
    PSC::playerWave(wave);
    if (auto* ui = Registry<UIWaveController>()) ui->UpdateTopBar();
}

void DebugGameplayCommand::CMD_IncrementGold() { PSC::playerMoney(PSC::playerMoney() + 1000); }
void DebugGameplayCommand::CMD_SetGold(float gold) { PSC::playerMoney(gold); }
void DebugGameplayCommand::CMD_IncrementCurrency() { PSC::playerGems(PSC::playerGems() + 100); }
void DebugGameplayCommand::CMD_IncrementXpPotions() { PSC::playerXpPotions(PSC::playerXpPotions() + 100); }
void DebugGameplayCommand::CMD_SetCurrency(int currency) { PSC::playerGems(currency); }
void DebugGameplayCommand::CMD_SetXpPotions(int xpPotions) { PSC::playerXpPotions(xpPotions); }

// The index is checked before either write, so a bad one changes neither the model nor the prefs.
// The level itself is not limited: hero 2 at level 50 is stored under "heroLevel_2" as 50.
void DebugGameplayCommand::CMD_SetHeroLevel(int heroIndex, int level) {
    size_t i = Checked(heroIndex, PSC::heroeLvl.size(), "hero");
    PSC::heroeLvl[i] = level;
    engine::PlayerPrefs::SetInt("heroLevel_" + std::to_string(heroIndex), level);
}

void DebugGameplayCommand::CMD_SetAllHeroLevels(int level) {
    for (size_t i = 0; i < PSC::heroeLvl.size(); ++i) {
        PSC::heroeLvl[i] = level;
        engine::PlayerPrefs::SetInt("heroLevel_" + std::to_string(i), level);
    }
    // The selection is replaced too, by a fixed pair, and mirrored into the two prefs; entry 0 and
    // heroSelected_0 must name the same hero.
    PSC::heroeSelected = {HeroeType::Arcani, HeroeType::BarbarianCommander};
    engine::PlayerPrefs::SetInt("heroSelected_0", static_cast<int>(HeroeType::Arcani));
    engine::PlayerPrefs::SetInt("heroSelected_1", static_cast<int>(HeroeType::BarbarianCommander));
    PSC::SaveBoughtBuilding();
    if (auto* upgrades = Registry<UpgradesController>()) upgrades->SetInitialStructure(true);
}

// The argument is a count, not the last index: 3 unlocks entries 0, 1 and 2 and locks the rest.
// Zero or a negative number locks them all, and a number past the end unlocks them all. The change
// is made in the model and not saved here.
void DebugGameplayCommand::CMD_UnlockMercenaries(int mercenaryIndex) {
    for (size_t i = 0; i < PSC::UnitsTechMercenary.size(); ++i)
        PSC::UnitsTechMercenary[i] = static_cast<int>(i) < mercenaryIndex;
}

void DebugGameplayCommand::CMD_ForceMoneyForVideo() {
    if (engine::GameObject* go = engine::Resources::Instantiate("Canvas/CanvasMoneyForVideo"))
        if (auto* money = go->GetComponentInChildren<MoneyForVideo>(true)) money->SetData();
}

void DebugGameplayCommand::CMD_ForceVideoRewardDamage() { engine::Resources::Instantiate("Canvas/CanvasDamageForVideo"); }

void DebugGameplayCommand::CMD_ForceRatePopup() {
    if (auto* main = Registry<MainController>()) main->CreateRateOffer();
}

// Brings the three branches of general skills to one level, each within its own cap. A negative
// level counts as 0; if the caps were 10, 5 and 3, level 7 would give 7, 5 and 3. The lists hold
// pointers to the model's fields, so a new skill has to be added to its list to be covered.
void DebugGameplayCommand::CMD_AllGeneralHabilities(int level) {
    int base = level < 0 ? 0 : std::min(level, ConfigPrefsController::generalBaseMaxUpgrade);
    int army = level < 0 ? 0 : std::min(level, ConfigPrefsController::generalArmyMaxUpgrade);
    int power = level < 0 ? 0 : std::min(level, ConfigPrefsController::generalPowerMaxUpgrade);
    for (int* f : {&PSC::GeneralTechBase_TowerDamage, &PSC::GeneralTechBase_CatapultDamage, &PSC::GeneralTechBase_ArchersRange,
                   &PSC::GeneralTechBase_ArchersDamage, &PSC::GeneralTechBase_WallHp, &PSC::GeneralTechBase_IncomeColony,
                   &PSC::GeneralTechBase_IncomeKill, &PSC::GeneralTechBase_ExperienceKill})
        *f = base;
    for (int* f : {&PSC::GeneralTechArmy_MeleeDamage, &PSC::GeneralTechArmy_RangedDamage, &PSC::GeneralTechArmy_SiegeDamage,
                   &PSC::GeneralTechArmy_SiegeHealth, &PSC::GeneralTechArmy_SpawnCooldown, &PSC::GeneralTechArmy_HeroHealth,
                   &PSC::GeneralTechArmy_HeroDamage, &PSC::GeneralTechArmy_MercenaryCost})
        *f = army;
    for (int* f : {&PSC::GeneralTechPowers_WarCry, &PSC::GeneralTechPowers_CatapultsShower, &PSC::GeneralTechPowers_ArchersShower})
        *f = power;
    // The save and the skill update follow the writes, since both have to see the new levels.
    PSC::SaveBoughtGeneralTech();
    PSC::UpdateSkills();
}

// A card is the pair of entries at the same index in the two arrays, so both are cleared together.
// The stored count goes to zero as well, and SaveCards is not called.
void DebugGameplayCommand::CMD_ClearCards() {
    PSC::cardGradeArray.clear();
    PSC::cardEffectArray.clear();
    engine::PlayerPrefs::SetInt("playerCards", 0);
}

namespace {
// The cards a chest of that grade would give, appended to the player's cards.
void AddChestCards(ChestGrade grade, int count) {
    // DrawCard is called on the class, so the pointer serves just as a sign that a cards
    // controller exists.
    if (!Registry<CardsController>()) {
        engine::Log::Warning("no cards controller in the registry: no cards drawn");
        return;
    }
    for (int i = 0; i < count; ++i) {
        CardBase card = CardsController::DrawCard(grade);
        // Both arrays grow in the same pass to keep grade and effect of a card at one index.
        PSC::cardGradeArray.push_back(card.grade);
        PSC::cardEffectArray.push_back(card.effect);
    }
    // One save after the loop covers the whole batch; a count of zero or less draws nothing but
    // still saves.
    PSC::SaveCards();
}
} // namespace

void DebugGameplayCommand::CMD_AddBronzeCards(int count) { AddChestCards(ChestGrade::Bronze, count); }
void DebugGameplayCommand::CMD_AddSilverCards(int count) { AddChestCards(ChestGrade::Silver, count); }
void DebugGameplayCommand::CMD_AddGoldCards(int count) { AddChestCards(ChestGrade::Gold, count); }

void DebugGameplayCommand::CMD_SetBankPendingReward(int value) { PSC::pendingBankReward(value); }

// The argument is how far the reward falls short of its maximum: with a maximum of 500, 20 sets
// 480, 0 sets the full 500, and 600 sets 0 because of the floor. The maximum is that of the level
// stored under bankCheckLevel, or of level 0 when nothing is stored.
void DebugGameplayCommand::CMD_SetBankMaxPendingReward(int minus) {
    if (!Registry<BankController>()) {
        engine::Log::Warning("no bank in the registry: open the main scene first");
        return;
    }
    int level = PlayerPrefs::GetInt("bankCheckLevel", 0);
    PSC::pendingBankReward(std::max(0, BankController::GetMaxReward(level) - minus));
    engine::Log::Info("Bank reward pending set, value: " + std::to_string(PSC::pendingBankReward()));
}

// Appends the same card count times, without a draw and without needing a cards controller. The
// numbers are cast directly to the enums, so they must be the values of real enumerators.
void DebugGameplayCommand::CMD_AddCard(int effect, int grade, int count) {
    for (int i = 0; i < count; ++i) {
        PSC::cardEffectArray.push_back(static_cast<CardEffect>(effect));
        PSC::cardGradeArray.push_back(static_cast<CardGrade>(grade));
    }
    PSC::SaveCards();
}

void DebugGameplayCommand::CMD_SetWallLevel(int level) {
    PSC::WallLvl = level;
    engine::PlayerPrefs::SetInt("wallLvl", level);
}

// --- DebugMapCommand ------------------------------------------------------------------

void DebugMapCommand::Init() {}

const std::vector<CommandMethod>& DebugMapCommand::Methods() const {
    using H = DebugMapCommand;
    static const std::vector<CommandMethod> table = {
        Method("CMD_ConquerCity", &H::CMD_ConquerCity),
        Method("CMD_ConquerCitiesTo", &H::CMD_ConquerCitiesTo),
        Method("CMD_ConquerAllCities", &H::CMD_ConquerAllCities),
        Method("CMD_ReleaseCity", &H::CMD_ReleaseCity),
        Method("CMD_ReleaseCitiesTo", &H::CMD_ReleaseCitiesTo),
        Method("CMD_ReleaseAllCities", &H::CMD_ReleaseAllCities),
        Method("CMD_MaxAllCities", &H::CMD_MaxAllCities),
        Method("CMD_DefendCitiesTo", &H::CMD_DefendCitiesTo),
        Method("CMD_DefendAllCities", &H::CMD_DefendAllCities),
        Method("CMD_RemoveDefenceTo", &H::CMD_RemoveDefenceTo),
        Method("CMD_RemoveAllDefences", &H::CMD_RemoveAllDefences),
        Method("CMD_ShowAllAttackIcons", &H::CMD_ShowAllAttackIcons),
        Method("CMD_ShowAllDefenceIcons", &H::CMD_ShowAllDefenceIcons),
    };
    return table;
}

namespace {
// Cities 1 to n - 1: the home city 0 is never conquered or released.
void SetConqueredTo(int cityIndex, bool value) {
    // The argument is an exclusive end, cut to kCities. 4 covers cities 1, 2 and 3; 1 or less
    // gives n = 1, so the loop does not run, though the save still happens.
    int n = cityIndex >= 1 ? std::min(cityIndex, kCities) : 1;
    for (int k = 1; k < n; ++k) PSC::CitiesConquered[static_cast<size_t>(k)] = value;
    PSC::SaveCitiesConquered();
}

// Cities 0 to n - 1, the home city included.
void SetStarsTo(int cityIndex, int stars) {
    // Clamped to 0 to kCities: 4 covers cities 0 to 3, and a negative number covers none.
    int n = std::min(std::max(cityIndex, 0), kCities);
    for (int k = 0; k < n; ++k) PSC::CitiesStars[static_cast<size_t>(k)] = stars;
    PSC::SaveCitiesConquered();
}

// Empty slots in the map's array are skipped. The icons are changed directly, and the save model
// is not written here.
void ShowAllIcons(MapMode mode) {
    MapController* map = Registry<MapController>();
    if (!map) {
        engine::Log::Warning("no map in the registry: open the map first");
        return;
    }
    for (auto& icon : map->citiesArray)
        if (icon) icon->SetStatus(true, mode);
}
} // namespace

// Takes the city's own index, while CMD_ConquerCitiesTo takes an end: 5 here sets city 5, there
// cities 1 to 4. Index 0 is accepted here, and an index outside the table throws before the write.
void DebugMapCommand::CMD_ConquerCity(int cityIndex) {
    PSC::CitiesConquered[Checked(cityIndex, PSC::CitiesConquered.size(), "city")] = true;
    PSC::SaveCitiesConquered();
}
void DebugMapCommand::CMD_ConquerCitiesTo(int cityIndex) { SetConqueredTo(cityIndex, true); }
void DebugMapCommand::CMD_ConquerAllCities() { CMD_ConquerCitiesTo(kCities); }
void DebugMapCommand::CMD_ReleaseCity(int cityIndex) {
    PSC::CitiesConquered[Checked(cityIndex, PSC::CitiesConquered.size(), "city")] = false;
    PSC::SaveCitiesConquered();
}
void DebugMapCommand::CMD_ReleaseCitiesTo(int cityIndex) { SetConqueredTo(cityIndex, false); }
void DebugMapCommand::CMD_ReleaseAllCities() { CMD_ReleaseCitiesTo(kCities); }
// CMD_ConquerCitiesTo saves before the levels change, so a second save follows the fill. The fill
// reaches the home city too, which the conquest skips.
void DebugMapCommand::CMD_MaxAllCities() {
    CMD_ConquerCitiesTo(kCities);
    PSC::CitiesLevel.fill(4);
    PSC::SaveCitiesConquered();
}
// Stars stand for the defence of a city here: 3 defends it and 0 removes the defence, through the
// same SetStarsTo.
void DebugMapCommand::CMD_DefendCitiesTo(int cityIndex) { SetStarsTo(cityIndex, 3); }
void DebugMapCommand::CMD_DefendAllCities() { CMD_DefendCitiesTo(kCities); }
void DebugMapCommand::CMD_RemoveDefenceTo(int cityIndex) { SetStarsTo(cityIndex, 0); }
void DebugMapCommand::CMD_RemoveAllDefences() { CMD_RemoveDefenceTo(kCities); }
void DebugMapCommand::CMD_ShowAllAttackIcons() { ShowAllIcons(MapMode::Invasion); }
void DebugMapCommand::CMD_ShowAllDefenceIcons(int level) { ShowAllIcons(MapMode::DefendColony); }

// --- DebugDailiesCommand ----------------------------------------------------------------

void DebugDailiesCommand::Init() {}

const std::vector<CommandMethod>& DebugDailiesCommand::Methods() const {
    using H = DebugDailiesCommand;
    static const std::vector<CommandMethod> table = {
        Method("CMD_WinChallenge", &H::CMD_WinChallenge),
        Method("CMD_GoToChallengeState", &H::CMD_GoToChallengeState),
        Method("CMD_ResetChallengeTutorial", &H::CMD_ResetChallengeTutorial),
        Method("CMD_SkipChallengeTutorial", &H::CMD_SkipChallengeTutorial),
    };
    return table;
}

// Ends the running game through the game's own SetVictory; without a game it just warns.
void DebugDailiesCommand::CMD_WinChallenge() {
    ChallengeGameManager* game = Registry<ChallengeGameManager>();
    if (!game) {
        engine::Log::Warning("no archery game is running");
        return;
    }
    game->SetVictory();
}

void DebugDailiesCommand::CMD_GoToChallengeState() { engine::SceneManager::LoadScene(dailyMisionScene); }
void DebugDailiesCommand::CMD_ResetChallengeTutorial() { engine::PlayerPrefs::SetInt("ChallengeTutorialDone", 0); }
void DebugDailiesCommand::CMD_SkipChallengeTutorial() { engine::PlayerPrefs::SetInt("ChallengeTutorialDone", 1); }

// --- DebugAdsCommand ------------------------------------------------------------------------

void DebugAdsCommand::Init() {}

const std::vector<CommandMethod>& DebugAdsCommand::Methods() const {
    using H = DebugAdsCommand;
    static const std::vector<CommandMethod> table = {
        Method("CMD_ShowInterstitial", &H::CMD_ShowInterstitial),
        Method("CMD_ShowVideoReward", &H::CMD_ShowVideoReward),
        Method("CMD_ForceAdsError", &H::CMD_ForceAdsError),
    };
    return table;
}

namespace {
// Logs the reason itself, so that the three commands below can simply do nothing on null.
AdsManager* Ads() {
    AdsManager* ads = AdsManager::Instance();
    if (!ads) engine::Log::Warning("the ads manager has not started");
    return ads;
}
} // namespace

void DebugAdsCommand::CMD_ShowInterstitial() {
    if (AdsManager* ads = Ads()) ads->ShowInterstitial("");
}
void DebugAdsCommand::CMD_ShowVideoReward(int index) {
    if (AdsManager* ads = Ads()) ads->ShowRewardedVideo("");
}
void DebugAdsCommand::CMD_ForceAdsError() {
    if (AdsManager* ads = Ads()) ads->DEBUG_FORCE_ERROR();
}

// --- offers, promotion and the empty holders ---------------------------------------------------

void DebugOfferPacksCommand::Init() {}

const std::vector<CommandMethod>& DebugOfferPacksCommand::Methods() const {
    using H = DebugOfferPacksCommand;
    static const std::vector<CommandMethod> table = {
        Method("CMD_CleanStarterPackPurchase", &H::CMD_CleanStarterPackPurchase),
        Method("CMD_ForceOfferPackPopup", &H::CMD_ForceOfferPackPopup),
        Method("CMD_SetStarterPackBought", &H::CMD_SetStarterPackBought),
    };
    return table;
}

void DebugOfferPacksCommand::CMD_CleanStarterPackPurchase() {
    engine::PlayerPrefs::SetInt("hasBoughtStarterPack", 0);
    DebugCloudSave();
}
void DebugOfferPacksCommand::CMD_ForceOfferPackPopup() {
    OfferPacksManager* offers = Registry<OfferPacksManager>();
    if (!offers) {
        engine::Log::Warning("no offer manager in the registry: open the main scene first");
        return;
    }
    // The wave counter goes to 0 before the attempt, so TryShowOffer runs with the reset value.
    OfferPacksManager::WavesBetweenOffersCounter(0);
    offers->TryShowOffer();
}

void DebugOfferPacksCommand::CMD_SetStarterPackBought() {
    engine::PlayerPrefs::SetInt("hasBoughtStarterPack", 1);
    DebugCloudSave();
}

void DebugPromoGemsCommand::Init() {}

const std::vector<CommandMethod>& DebugPromoGemsCommand::Methods() const {
    static const std::vector<CommandMethod> table = {
        Method("CMD_ResetPopUp", &DebugPromoGemsCommand::CMD_ResetPopUp),
    };
    return table;
}

// Deletes the key instead of writing a value, so later reads fall back to their default.
void DebugPromoGemsCommand::CMD_ResetPopUp() { engine::PlayerPrefs::DeleteKey("promo_enddate"); }

void DebugPanelsCommand::Init() {}
const std::vector<CommandMethod>& DebugPanelsCommand::Methods() const {
    // An empty list still has to be static, because Methods returns a reference.
    static const std::vector<CommandMethod> none;
    return none;
}

void DebugLocalAB::Init() {}
const std::vector<CommandMethod>& DebugLocalAB::Methods() const {
    static const std::vector<CommandMethod> none;
    return none;
}
