/*
 * Carries the player's progress between this device and the cloud save. CloudSaveWrite gathers it
 * through Capture and turns it into text; CloudSaveRead parses such text and hands it to Apply,
 * and the old format has its own pair, CloudSaveRead_Legacy and ApplyLegacy. Progress lives in two
 * places, the static fields of PlayerSaveController and the keyed values of PlayerPrefs, so both
 * directions deal with both. A restore parses first, then resets local progress, fills in the
 * saved values and finally runs the save calls, so text that does not parse changes nothing.
 */
#include "state/CloudSave.h"

#include "engine/Log.h"
#include "engine/Numbers.h"
#include "engine/PlayerPrefs.h"
#include "framework/TarvelTimeManager.h"
#include "state/CloudSaveJson.h"
#include "state/ConfigPrefsController.h"
#include "state/LegacyCloudSave.h"
#include "state/PlayerSaveController.h"

static_assert(CloudSaveJson::kFirstTimeSignInKey == std::string_view(PlayerSaveController::kFirstTimeSignInKey),
              "the cloud object and the store share the first-sign-in key");

namespace {

using PSC = PlayerSaveController;
using engine::PlayerPrefs;

void Log(const std::string& text) { engine::Log::Info("<color=cyan>CloudSave</color> :: " + text); }
void LogError(const std::string& text) { engine::Log::Error("<color=red>CloudSave</color> :: " + text); }

// Builds a numbered store key: "tutorialStep_" with index 3 gives "tutorialStep_3". Capture and
// Apply have to use the same prefix for a value to find its way back.
std::string Key(const char* prefix, size_t i) { return prefix + engine::Numbers::Int(static_cast<int64_t>(i)); }

// Fills a list of optional elements from a fixed array, leaving none absent. Enumerations go out
// as their numbers, so renumbering an enumeration changes what existing cloud saves mean.
template <class T, size_t N>
void CopyOut(const std::array<T, N>& from, CloudSaveData::Elements<int32_t>& to) {
    to.assign(N, std::nullopt);
    for (size_t i = 0; i < N; ++i) to[i] = static_cast<int32_t>(from[i]);
}
template <size_t N>
void CopyOut(const std::array<bool, N>& from, CloudSaveData::Elements<bool>& to) {
    to.assign(N, std::nullopt);
    for (size_t i = 0; i < N; ++i) to[i] = from[i];
}
// The way back for both CopyOut forms. Only the overlap of the two lengths is visited, and absent
// elements are skipped: with three saved entries, the second absent, and an array of five, entries
// 0 and 2 are written while 1, 3 and 4 keep their values.
template <class T, size_t N, class E>
void CopyIn(const CloudSaveData::Elements<E>& from, std::array<T, N>& to) {
    for (size_t i = 0; i < N && i < from.size(); ++i)
        if (from[i]) to[i] = static_cast<T>(*from[i]);
}

void SetInt(const CloudSaveData::Opt<int32_t>& v, const char* key) {
    if (v) PlayerPrefs::SetInt(key, *v);
}
void SetFloat(const CloudSaveData::Opt<float>& v, const char* key) {
    if (v) PlayerPrefs::SetFloat(key, *v);
}

// Formations are not carried between devices.
void DeleteFormations() {
    for (int j = 0; j < 25; ++j) {
        for (const char* prefix : {"attackFormation_Type_", "attackFormation_Index_"}) {
            std::string key = Key(prefix, static_cast<size_t>(j));
            if (PlayerPrefs::HasKey(key)) PlayerPrefs::DeleteKey(key);
        }
    }
}

// After a restore the first-run tutorial never runs again.
void FinishTutorial() {
    // Both restore paths call this after ResetStats and after the saved values are in, so neither
    // can clear the flags again.
    PSC::tutorialSteps.fill(true);
    PSC::SaveJustTutorial();
}

} // namespace


const std::vector<std::string>& CloudSave::SkinHeroes() {
    // Built on the first call and kept, which is why a reference can be returned. Capture asks for
    // unlocked skins hero by hero from this list, so a hero missing here has no skins in the cloud
    // save.
    static const std::vector<std::string> heroes = {"Arcani", "Vesta", "BarbarianCommander", "Gladiator",
                                                    "Gladiatrix", "Ripper", "DravikanCommander"};
    return heroes;
}

// Takes a snapshot and writes nothing to the store itself. Values the controller holds in fields
// are read live; the others come from the store as last written, with a default where the key is
// missing, so a new player's save is filled in too.
CloudSaveData CloudSave::Capture() {
    CloudSaveData d;
    auto& store = PlayerPrefs::Store();
    auto storeInt = [&](const char* key, int32_t def = 0) { return store.GetInt(key, def); };
    auto storeFloat = [&](const char* key) { return store.GetFloat(key, 0.0f); };

    d.secondOfferId = storeInt("secondOfferId");
    d.nextTimeSecondOfferChanges = store.GetString("nextTimeSecondOfferChanges", "");
    d.new_offers_to_see = storeInt("new_offers_to_see");
    // A missing key gives -1, which stays distinct from a stored 0.
    d.greatestOfferPackPurchased = storeInt("greatestOfferPackPurchased", -1);
    d.catapultSupportBonus = PSC::eventCatapultShowerBonusLevel();
    d.catapultDamageBonus = PSC::eventCatapultDamageBonusLevel();
    d.towerDamageBonus = PSC::eventTowerDamageBonusLevel();
    d.wallHealthBonus = PSC::eventWallBonusLevel();
    d.heroHealthBonus = PSC::eventHeroHealthBonusLevel();
    d.siegeHealthBonus = PSC::eventSiegeHealthBonusLevel();
    if (const auto invert = CloudSaveHooks::Get().InvertInput()) d.ChallengeInvertInput = *invert;
    d.ChallengeTutorialDone = storeInt("ChallengeTutorialDone");
    d.openedOffer = storeInt("openedOffer");
    d.firstTimeSignIn = PSC::firstTimeSignIn();
    d.currentOfferWave = storeInt("currentOfferWave");
    d.currentOfferRatio = storeInt("currentOfferRatio");
    // Three cases: no key means a time of 0, a readable value is copied, and an unreadable one is
    // left absent rather than saved as 0, so a later restore does not write a made-up time.
    if (!store.HasKey("offerTimeLeft")) {
        d.offerTimeLeft = 0.0f;
    } else if (auto left = store.TryGetFloat("offerTimeLeft")) {
        d.offerTimeLeft = *left;
    } else {
        LogError("offerTimeLeft could not be read; it is left out of the cloud save");
    }
    d.lastOffer = storeInt("lastOffer");
    d.offerIndex = storeInt("offerIndex");
    d.iapIndex = storeInt("iapIndex");
    d.offerWave = storeInt("offerWave");
    d.rateReminder = PSC::rateReminder();
    d.videosSeen = storeInt("videosSeen");
    d.selectedLanguage = store.GetString("selectedLanguage", "");
    for (size_t i = 0; i < d.tutorialStep.size(); ++i) d.tutorialStep[i] = store.GetInt(Key("tutorialStep_", i), 0);
    d.playTime = PSC::playTime;
    d.lastVersionMajor = storeInt("lastVersionMajor");
    d.lastVersionMinor = storeInt("lastVersionMinor");
    d.lastVersionMicro = storeInt("lastVersionMicro");
    d.playerMoney = storeFloat("playerMoney");
    d.playerGems = storeInt("playerGems");
    d.playerXpPotions = storeInt("playerXpPotions");
    d.playerWave = storeInt("playerWave", 1);
    d.playerExpPoints = storeInt("playerExpPoints");
    d.playerLevel = PSC::playerLevel;
    d.playerExp = PSC::playerExp;
    d.playerVictories = storeInt("playerVictories");
    d.playerVictoriesMap = storeInt("playerVictoriesMap");
    d.wallLvl = PSC::WallLvl;
    d.bankLvl = PSC::BankLvl;
    d.archersLvl = PSC::ArchersLvl;
    d.ratedGame = storeInt("ratedGame");
    d.vipUser = storeInt("vipUser");
    CopyOut(PSC::heroeSelected, d.heroSelected);
    CopyOut(PSC::heroeLvl, d.heroLvl);
    CopyOut(PSC::TowerAmmo, d.towerAmmo);
    d.towerLvl = PSC::TowerLvl;
    d.towerSmallLvl = PSC::TowerAmmoSmallLvl;
    d.towerBigLvl = PSC::TowerAmmoBigLvl;
    CopyOut(PSC::CatapultAmmo, d.catapultAmmo);
    d.catapultLvl = PSC::CatapultLvl;
    d.catapultSmallLvl = PSC::CatapultAmmoSmallLvl;
    d.catapultBigLvl = PSC::CatapultAmmoBigLvl;
    CopyOut(PSC::UnitsTechSpear, d.techSpear);
    CopyOut(PSC::UnitsTechMelee, d.techMelee);
    CopyOut(PSC::UnitsTechRanged, d.techRanged);
    CopyOut(PSC::UnitsTechMounted, d.techMounted);
    CopyOut(PSC::UnitsTechSiege, d.techSiege);
    CopyOut(PSC::UnitsTechMercenary, d.techMerc);
    // Eight separate fields become one list in which the position is the only label. WallHp sits
    // at index 4, for instance, so the table base in Apply has to name it at 4 too. Inserting a
    // field in the middle would shift the meaning of existing saves. The two lists that follow
    // obey the same rule.
    CopyOut(std::array<int, 8>{PSC::GeneralTechBase_TowerDamage, PSC::GeneralTechBase_CatapultDamage,
                               PSC::GeneralTechBase_ArchersRange, PSC::GeneralTechBase_ArchersDamage,
                               PSC::GeneralTechBase_WallHp, PSC::GeneralTechBase_IncomeColony,
                               PSC::GeneralTechBase_IncomeKill, PSC::GeneralTechBase_ExperienceKill},
            d.genBase);
    CopyOut(std::array<int, 8>{PSC::GeneralTechArmy_MeleeDamage, PSC::GeneralTechArmy_RangedDamage,
                               PSC::GeneralTechArmy_SiegeDamage, PSC::GeneralTechArmy_SiegeHealth,
                               PSC::GeneralTechArmy_SpawnCooldown, PSC::GeneralTechArmy_HeroHealth,
                               PSC::GeneralTechArmy_HeroDamage, PSC::GeneralTechArmy_MercenaryCost},
            d.genArmy);
    CopyOut(std::array<int, 3>{PSC::GeneralTechPowers_WarCry, PSC::GeneralTechPowers_CatapultsShower,
                               PSC::GeneralTechPowers_ArchersShower},
            d.genPower);
    CopyOut(PSC::CitiesConquered, d.cityConquered);
    CopyOut(PSC::CitiesLevel, d.cityLvl);
    CopyOut(PSC::CitiesStars, d.cityStars);
    d.playerCards = storeInt("playerCards");
    // Order is kept on the way out and on the way back, so an effect and a grade at the same index
    // stay at the same index.
    for (CardEffect e : PSC::cardEffectArray) d.cardsEffect.push_back(static_cast<int32_t>(e));
    for (CardGrade g : PSC::cardGradeArray) d.cardsGrade.push_back(static_cast<int32_t>(g));
    d.tutorialArmy = PSC::tutorialSpecialArmy;
    d.tutorialElephant = PSC::tutorialSpecialElephants;
    // The number of entries comes from the length of a configuration table. The bare index is
    // saved and Apply rebuilds the key from it, so index 2 returns as tutorial_mercenary_2.
    for (size_t i = 0; i < ConfigPrefsController::storeRequirementMercenary.size(); ++i)
        d.tutorialMercenary[static_cast<int32_t>(i)] = store.GetInt(Key("tutorial_mercenary_", i), 0);
    d.tutorialDefendMode = storeInt("tutorialDefendMode");
    d.tutorialBank = storeInt("tutorialBank");
    d.xpPotionRewardGranted = PSC::isXpPotionRewardGranted();
    d.DailyRewardTimer = storeFloat("DailyRewardTimer");
    d.DailyRewardTimerTimeout = storeFloat("DailyRewardTimerTimeout");
    d.MissionsTimer = storeFloat("MissionsTimer");
    d.ConceededSeals = storeInt("ConceededSeals");
    d.SealConceded = storeInt("SealConceded");
    d.CycleTotalDays = storeInt("CycleTotalDays");
    d.ChestClaimeable = storeInt("ChestClaimeable");
    d.ChestEventsCurrentCycle = storeInt("ChestEventsCurrentCycle");
    d.CurrentChestClaimed = storeInt("CurrentChestClaimed");
    d.PendingClaimChestFaction = storeInt("PendingClaimChestFaction");
    d.HasSeenNewUnitsAndCivlizationPopup = storeInt("HasSeenNewUnitsAndCivlizationPopup");
    d.tutorialGoToEgypt = storeInt("tutorialGoToEgypt");
    d.HasSeenEgyptArrivalPopup = storeInt("HasSeenEgyptArrivalPopup");
    d.hasSeenUnlockEgyptPopup = storeInt("hasSeenUnlockEgyptPopup");
    d.hasBoughtStarterPack = storeInt("hasBoughtStarterPack");
    // A skin is saved as the full name of its store key, suffix included, so Apply only has to set
    // that key to 1. Skin keys with "Base" anywhere in them are left out.
    for (const std::string& hero : SkinHeroes())
        for (const std::string& skinKey : CloudSaveHooks::Get().UnlockedSkinKeys(hero))
            if (skinKey.find("Base") == std::string::npos)
                d.unlockedSkins.push_back(skinKey + std::string(CloudSaveJson::kUnlockedSuffix));
    d.ColliseumTimer = storeFloat("ColliseumTimer");
    d.colliseumTickets = PSC::ColliseumTickets();
    // Wins also travel under their complete store key, event id plus the common ending, which lets
    // Apply write them without knowing the events.
    for (const std::string& id : CloudSaveHooks::Get().ArenaEventIds())
        d.winsAmount.emplace_back(id + PSC::EventsWinsKey, PSC::GetPlayerProgressForEvent(id));
    return d;
}

std::string CloudSave::CloudSaveWrite() {
    CloudSaveData d = Capture();
    Log("Saving PlayTime with Value: " + engine::Numbers::Int(engine::FloatToInt(d.playTime.value_or(0.0f))));
    return CloudSaveJson::Write(d);
}

// Returns false with progress untouched when the text does not parse, and fills error if one was
// given. The callback runs only after Apply, so it sees the restored state; the unnamed flag has
// no effect.
bool CloudSave::CloudSaveRead(std::string_view cloudSave, bool, const std::function<void()>& callback,
                              std::string* error) {
    CloudSaveData d;
    std::string why;
    if (!CloudSaveJson::Read(cloudSave, d, &why)) {
        LogError("The cloud save was not applied; local progress is kept: " + why);
        if (error) *error = why;
        return false;
    }
    Apply(d);
    if (callback) callback();
    return true;
}

// Replaces local progress in three stages: reset, copy each present value to its field or store
// key, then save. An absent value is skipped and keeps what the reset left, so a save that lacks
// some fields can still be applied.
void CloudSave::Apply(const CloudSaveData& d) {
    // Has to come first, or it would wipe the values restored below.
    PSC::ResetStats(true);
    // Cards are appended one by one further down, so anything still in these lists would end up in
    // front of the restored ones.
    PSC::cardEffectArray.clear();
    PSC::cardGradeArray.clear();

    if (d.ChallengeInvertInput) CloudSaveHooks::Get().SetInvertInput(*d.ChallengeInvertInput);
    SetInt(d.ChallengeTutorialDone, "ChallengeTutorialDone");
    SetInt(d.openedOffer, "openedOffer");
    if (d.firstTimeSignIn) PSC::firstTimeSignIn(*d.firstTimeSignIn);
    SetInt(d.currentOfferWave, "currentOfferWave");
    SetInt(d.currentOfferRatio, "currentOfferRatio");
    SetFloat(d.offerTimeLeft, "offerTimeLeft");
    SetInt(d.lastOffer, "lastOffer");
    SetInt(d.offerIndex, "offerIndex");
    SetInt(d.iapIndex, "iapIndex");
    SetInt(d.offerWave, "offerWave");
    if (d.rateReminder) PSC::rateReminder(*d.rateReminder);
    SetInt(d.videosSeen, "videosSeen");
    if (d.selectedLanguage) PlayerPrefs::SetString("selectedLanguage", *d.selectedLanguage);
    if (d.playTime) PSC::playTime = *d.playTime;
    SetInt(d.lastVersionMajor, "lastVersionMajor");
    SetInt(d.lastVersionMinor, "lastVersionMinor");
    SetInt(d.lastVersionMicro, "lastVersionMicro");
    if (d.playerMoney) PSC::playerMoneyDirect(*d.playerMoney);
    if (d.playerGems) PSC::playerGemsDirect(*d.playerGems);
    if (d.playerXpPotions) PSC::playerXpPotionsDirect(*d.playerXpPotions);
    SetInt(d.playerWave, "playerWave");
    if (d.playerExpPoints) PSC::playerExpPoints(*d.playerExpPoints);
    if (d.playerLevel) PSC::playerLevel = *d.playerLevel;
    if (d.playerExp) PSC::playerExp = *d.playerExp;
    SetInt(d.playerVictories, "playerVictories");
    SetInt(d.playerVictoriesMap, "playerVictoriesMap");
    if (d.wallLvl) PSC::WallLvl = *d.wallLvl;
    if (d.bankLvl) PSC::BankLvl = *d.bankLvl;
    if (d.archersLvl) PSC::ArchersLvl = *d.archersLvl;
    SetInt(d.ratedGame, "ratedGame");
    SetInt(d.vipUser, "vipUser");
    CopyIn(d.heroSelected, PSC::heroeSelected);
    CopyIn(d.heroLvl, PSC::heroeLvl);
    CopyIn(d.towerAmmo, PSC::TowerAmmo);
    if (d.towerLvl) PSC::TowerLvl = *d.towerLvl;
    if (d.towerSmallLvl) PSC::TowerAmmoSmallLvl = *d.towerSmallLvl;
    if (d.towerBigLvl) PSC::TowerAmmoBigLvl = *d.towerBigLvl;
    CopyIn(d.catapultAmmo, PSC::CatapultAmmo);
    if (d.catapultLvl) PSC::CatapultLvl = *d.catapultLvl;
    if (d.catapultSmallLvl) PSC::CatapultAmmoSmallLvl = *d.catapultSmallLvl;
    if (d.catapultBigLvl) PSC::CatapultAmmoBigLvl = *d.catapultBigLvl;
    CopyIn(d.techSpear, PSC::UnitsTechSpear);
    CopyIn(d.techMelee, PSC::UnitsTechMelee);
    CopyIn(d.techRanged, PSC::UnitsTechRanged);
    CopyIn(d.techMounted, PSC::UnitsTechMounted);
    CopyIn(d.techSiege, PSC::UnitsTechSiege);
    CopyIn(d.techMerc, PSC::UnitsTechMercenary);
    // Pointers let one loop write fields that are separate variables. The order repeats Capture's
    // list: base[0] is TowerDamage and base[7] is ExperienceKill. Swapping two entries would still
    // compile and quietly exchange two upgrades.
    int* base[] = {&PSC::GeneralTechBase_TowerDamage, &PSC::GeneralTechBase_CatapultDamage,
                   &PSC::GeneralTechBase_ArchersRange, &PSC::GeneralTechBase_ArchersDamage,
                   &PSC::GeneralTechBase_WallHp,       &PSC::GeneralTechBase_IncomeColony,
                   &PSC::GeneralTechBase_IncomeKill,   &PSC::GeneralTechBase_ExperienceKill};
    int* army[] = {&PSC::GeneralTechArmy_MeleeDamage,   &PSC::GeneralTechArmy_RangedDamage,
                   &PSC::GeneralTechArmy_SiegeDamage,   &PSC::GeneralTechArmy_SiegeHealth,
                   &PSC::GeneralTechArmy_SpawnCooldown, &PSC::GeneralTechArmy_HeroHealth,
                   &PSC::GeneralTechArmy_HeroDamage,    &PSC::GeneralTechArmy_MercenaryCost};
    int* powers[] = {&PSC::GeneralTechPowers_WarCry, &PSC::GeneralTechPowers_CatapultsShower,
                     &PSC::GeneralTechPowers_ArchersShower};
    for (size_t i = 0; i < 8; ++i)
        if (d.genBase[i]) *base[i] = *d.genBase[i];
    for (size_t i = 0; i < 8; ++i)
        if (d.genArmy[i]) *army[i] = *d.genArmy[i];
    for (size_t i = 0; i < 3; ++i)
        if (d.genPower[i]) *powers[i] = *d.genPower[i];
    CopyIn(d.cityConquered, PSC::CitiesConquered);
    CopyIn(d.cityLvl, PSC::CitiesLevel);
    CopyIn(d.cityStars, PSC::CitiesStars);
    SetInt(d.playerCards, "playerCards");
    for (int32_t e : d.cardsEffect) PSC::cardEffectArray.push_back(static_cast<CardEffect>(e));
    for (int32_t g : d.cardsGrade) PSC::cardGradeArray.push_back(static_cast<CardGrade>(g));
    if (d.tutorialArmy) PSC::tutorialSpecialArmy = *d.tutorialArmy;
    if (d.tutorialElephant) PSC::tutorialSpecialElephants = *d.tutorialElephant;
    for (const auto& [i, v] : d.tutorialMercenary) PlayerPrefs::SetInt("tutorial_mercenary_" + engine::Numbers::Int(i), v);
    for (const auto& [i, v] : d.tutorialHero) PlayerPrefs::SetInt("tutorial_hero_" + engine::Numbers::Int(i), v);
    SetInt(d.tutorialDefendMode, "tutorialDefendMode");
    SetInt(d.tutorialBank, "tutorialBank");
    if (d.xpPotionRewardGranted) PlayerPrefs::SetInt("xpPotionRewardGranted", *d.xpPotionRewardGranted ? 1 : 0);
    SetFloat(d.DailyRewardTimer, "DailyRewardTimer");
    SetFloat(d.DailyRewardTimerTimeout, "DailyRewardTimerTimeout");
    SetFloat(d.MissionsTimer, "MissionsTimer");
    SetInt(d.ConceededSeals, "ConceededSeals");
    SetInt(d.SealConceded, "SealConceded");
    SetInt(d.CycleTotalDays, "CycleTotalDays");
    SetInt(d.ChestClaimeable, "ChestClaimeable");
    SetInt(d.ChestEventsCurrentCycle, "ChestEventsCurrentCycle");
    SetInt(d.CurrentChestClaimed, "CurrentChestClaimed");
    SetInt(d.PendingClaimChestFaction, "PendingClaimChestFaction");
    SetInt(d.HasSeenNewUnitsAndCivlizationPopup, "HasSeenNewUnitsAndCivlizationPopup");
    SetInt(d.tutorialGoToEgypt, "tutorialGoToEgypt");
    SetInt(d.HasSeenEgyptArrivalPopup, "HasSeenEgyptArrivalPopup");
    SetInt(d.hasSeenUnlockEgyptPopup, "hasSeenUnlockEgyptPopup");
    SetInt(d.hasBoughtStarterPack, "hasBoughtStarterPack");
    // Only unlocked skins are listed, so a skin missing from the save is not written here and
    // stays as the reset left it.
    for (const std::string& key : d.unlockedSkins) PlayerPrefs::SetInt(key, 1);
    SetFloat(d.ColliseumTimer, "ColliseumTimer");
    if (d.colliseumTickets) PSC::ColliseumTicketsDirect(*d.colliseumTickets);
    for (const auto& [key, wins] : d.winsAmount) PlayerPrefs::SetInt(key, wins);

    // The step keys go straight to the store, which is flushed here only if at least one came with
    // the save.
    bool anyStep = false;
    for (size_t i = 0; i < d.tutorialStep.size(); ++i) {
        if (!d.tutorialStep[i]) continue;
        PlayerPrefs::SetInt(Key("tutorialStep_", i), *d.tutorialStep[i]);
        anyStep = true;
    }
    if (anyStep) PlayerPrefs::Save();

    // Fields assigned directly above are changed in memory only; these calls save them group by
    // group, so a newly restored field needs its group's call here.
    PSC::SavePlayerStats();
    PSC::SaveDefenceStats();
    PSC::SaveGeneralBonus();
    PSC::SaveUnitsTech();
    PSC::SaveMap();
    PSC::SaveCharacters();
    PSC::SaveJustCards();
    DeleteFormations();
    FinishTutorial();
    // Comes last so that the checkpoint follows the removal of the formations and the finished
    // tutorial.
    PSC::CheckpointSave();
}

// Works like CloudSaveRead for the old format: parse first, and on failure log, fill error if
// given and leave progress alone. There is no callback, so the caller acts on the result.
bool CloudSave::CloudSaveRead_Legacy(std::string_view cloudSave, std::string* error) {
    LegacyCloudSaveData d;
    std::string why;
    if (!LegacyCloudSave::Read(cloudSave, d, &why)) {
        LogError("The old-format cloud save was not applied; local progress is kept: " + why);
        if (error) *error = why;
        return false;
    }
    ApplyLegacy(d);
    return true;
}

// Unlike Apply, this copies plain values without asking whether they are present, because the old
// record's fields are not optional. What it does not set, such as the bank level or the city
// stars, keeps what ResetStats left.
void CloudSave::ApplyLegacy(const LegacyCloudSaveData& d) {
    // The restore replaces the timers' saved state: stop ticking them first.
    if (TarvelTimeManager* timers = TarvelTimeManager::Instance()) timers->StopSystem();
    PSC::ResetStats(true);

    PSC::playerMoney(d.gold);
    PSC::playerWave(d.wave);
    PSC::playerExpPoints(d.expPoints);
    PSC::playerLevel = d.level;
    PSC::playerExp = d.exp;
    PSC::WallLvl = d.wallLvl;
    PSC::ArchersLvl = d.archersLvl;
    for (size_t i = 0; i < 2; ++i) PSC::heroeSelected[i] = static_cast<HeroeType>(d.heroSelected[i]);
    // The old list sets the length, so a longer current array keeps its reset values at the end;
    // the current array must never be the shorter one.
    for (size_t i = 0; i < d.heroLvl.size(); ++i) PSC::heroeLvl[i] = d.heroLvl[i];
    for (size_t i = 0; i < d.towerAmmo.size(); ++i) PSC::TowerAmmo[i] = static_cast<TowerAmmoType>(d.towerAmmo[i]);
    PSC::TowerLvl = d.towerLvl;
    PSC::TowerAmmoSmallLvl = d.towerAmmoSmallLvl;
    PSC::TowerAmmoBigLvl = d.towerAmmoBigLvl;
    for (size_t i = 0; i < d.catapultAmmo.size(); ++i)
        PSC::CatapultAmmo[i] = static_cast<CatapultAmmoType>(d.catapultAmmo[i]);
    PSC::CatapultLvl = d.catapultLvl;
    PSC::CatapultAmmoSmallLvl = d.catapultAmmoSmallLvl;
    PSC::CatapultAmmoBigLvl = d.catapultAmmoBigLvl;
    // Whole arrays are assigned, which compiles only while the old and current ones have the same
    // length. Lengthening a current tech array calls for an element loop like those above.
    PSC::UnitsTechSpear = d.techSpear;
    PSC::UnitsTechMelee = d.techMelee;
    PSC::UnitsTechRanged = d.techRanged;
    PSC::UnitsTechMounted = d.techMounted;
    PSC::UnitsTechSiege = d.techSiege;
    PSC::UnitsTechMercenary = d.mercenary;
    // One flat table serves three saved lists: entries 0 to 7 are the base upgrades, 8 to 15 the
    // army and 16 to 18 the powers.
    int* skills[] = {&PSC::GeneralTechBase_TowerDamage, &PSC::GeneralTechBase_CatapultDamage,
                     &PSC::GeneralTechBase_ArchersRange, &PSC::GeneralTechBase_ArchersDamage,
                     &PSC::GeneralTechBase_WallHp,       &PSC::GeneralTechBase_IncomeColony,
                     &PSC::GeneralTechBase_IncomeKill,   &PSC::GeneralTechBase_ExperienceKill,
                     &PSC::GeneralTechArmy_MeleeDamage,  &PSC::GeneralTechArmy_RangedDamage,
                     &PSC::GeneralTechArmy_SiegeDamage,  &PSC::GeneralTechArmy_SiegeHealth,
                     &PSC::GeneralTechArmy_SpawnCooldown, &PSC::GeneralTechArmy_HeroHealth,
                     &PSC::GeneralTechArmy_HeroDamage,   &PSC::GeneralTechArmy_MercenaryCost,
                     &PSC::GeneralTechPowers_WarCry,     &PSC::GeneralTechPowers_CatapultsShower,
                     &PSC::GeneralTechPowers_ArchersShower};
    // The index runs on through all three loops, so the lists have to hold 8, 8 and 3 entries and
    // be read in this order. The first army value then lands in skills[8], which is MeleeDamage.
    size_t s = 0;
    for (int32_t v : d.generalBase) *skills[s++] = v;
    for (int32_t v : d.generalArmy) *skills[s++] = v;
    for (int32_t v : d.generalPowers) *skills[s++] = v;
    for (size_t i = 0; i < d.citiesConquered.size(); ++i) PSC::CitiesConquered[i] = d.citiesConquered[i];
    for (size_t i = 0; i < d.citiesLevel.size(); ++i) PSC::CitiesLevel[i] = d.citiesLevel[i];
    PSC::tutorialSpecialArmy = d.tutorialSpecialArmy;
    PSC::tutorialSpecialElephants = d.tutorialSpecialElephants;

    // The same group saves as in Apply, except the one for cards, since no cards were restored
    // above.
    PSC::SavePlayerStats();
    PSC::SaveDefenceStats();
    PSC::SaveGeneralBonus();
    PSC::SaveUnitsTech();
    PSC::SaveMap();
    PSC::SaveCharacters();
    DeleteFormations();
    FinishTutorial();
    PSC::CheckpointSave();
}
