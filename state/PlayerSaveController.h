#pragma once
// The player's saved state: static fields that every subsystem reads and
// writes directly, mirrored key by key into the key-value store. The key
// names, value kinds and defaults are the store's format: stores written by
// earlier installs must keep loading, so they never change.
//
// Before the first LoadInitial every field holds its zero value (playerWave is
// 0 in the loader scene); LoadInitial brings in the stored values with their
// load defaults. Currencies and counters are properties whose setters write
// their key at once (and raise the bus signals); the rest is written by the
// save groups, each of which ends in a checkpoint that flushes the store.
//
// Stored values of the wrong kind or out of range are repaired on load (to the
// default, or clamped) and logged; a bad store never stops the load.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/HookSlot.h"
#include "state/GameEnums.h"

class CardBase;
struct ChangelogData;
struct EventDefinition;

// What the save model reports to analytics (installed by content/GameHooks.cpp);
// without it nothing is sent.
class PlayerSaveAnalytics : public HookSlot<PlayerSaveAnalytics> {
public:
    virtual ~PlayerSaveAnalytics() = default;
    virtual void WavesCompleted(int waves) {}
    virtual void Hero1(const std::string& heroName) {}
    virtual void Hero2(const std::string& heroName) {}
    virtual void CitiesConquered(int count) {}
    virtual void Mercenaries(int count) {}
    virtual void VipUser(const std::string& trueOrFalse) {}
    // The gems-spent event of a skill-tree refund (source RESET_ABILITIES).
    virtual void SpentGemsResetAbilities(int currentWave, int price) {}
};

class PlayerSaveController {
public:
    static constexpr int kCities = 156;
    static constexpr int kHeroes = 7;
    static constexpr int kMercenaries = 9;
    static constexpr int kTutorialSteps = 28;
    static constexpr int kTowerSlots = 6;
    static constexpr int kCatapultSlots = 2;
    static constexpr int kFormationSlots = 50;   // formation keys a reset deletes
    static constexpr int kMaxStoredCards = 100000;  // a larger stored count is corrupt

    // The text of the first-sign-in flag's key (no "_": the cloud reader splits at it).
    static constexpr const char* kFirstTimeSignInKey = "firstTimeSignIn";

    // --- currencies and counters (setters write at once) ----------------------------
    static float playerMoney() { return _playerMoney; }
    static void playerMoney(float value);
    static int playerGems() { return _playerGems; }
    static void playerGems(int value);
    static int playerXpPotions() { return _playerXpPotions; }
    static void playerXpPotions(int value);
    // Held within 0 .. ConfigPrefsController::ColliseumEventsMaxTickets.
    static int ColliseumTickets() { return _colliseumTickets; }
    static void ColliseumTickets(int value);
    static int playerExpPoints() { return _playerExpPoints; }
    static void playerExpPoints(int value);
    // A change of a balance, held to 0 .. the largest int (gold to 0 .. kMaxMoney)
    // instead of overflowing or going below zero; through the setters above.
    static void AddGems(int64_t delta);
    static void AddXpPotions(int64_t delta);
    static void AddExpPoints(int64_t delta);
    static void AddMoney(double delta);
    static constexpr float kMaxMoney = 2.0e9f;
    static constexpr int kMaxWave = 1'000'000;
    static int playerWave() { return _playerWave; }
    static void playerWave(int value);
    // Written, never read back: 0 in each run.
    static int wavesLostConsecutive() { return _wavesLostConsecutive; }
    static void wavesLostConsecutive(int value);
    static bool vipUser() { return _vipUser; }
    static void vipUser(bool value);
    // Gold waiting in the bank (whole gold, stored as a float); the bank loads it.
    static int pendingBankReward() { return _pendingBankReward; }
    static void pendingBankReward(int value);
    static bool cardWasDrawed() { return _cardWasDrawed; }
    static void cardWasDrawed(bool value);

    // Key and field with no signal and no clamp (the cloud-save reader only).
    static void playerMoneyDirect(float value);
    static void playerGemsDirect(int value);
    static void playerXpPotionsDirect(int value);
    static void ColliseumTicketsDirect(int value);

    // --- progress, defences and settings (saved by the groups) ---------------------
    static inline int playerLevel = 0;
    static inline float playerExp = 0.0f;
    static inline float playTime = 0.0f;
    static inline int WallLvl = 0;
    static inline int BankLvl = 0;   // -1 once loaded without a bank
    static inline int ArchersLvl = 0;
    static inline int TowerLvl = 0;
    static inline int TowerAmmoSmallLvl = 0;
    static inline int TowerAmmoBigLvl = 0;
    static inline std::array<TowerAmmoType, kTowerSlots> TowerAmmo{};
    static inline int CatapultLvl = 0;
    static inline int CatapultAmmoSmallLvl = 0;
    static inline int CatapultAmmoBigLvl = 0;
    static inline std::array<CatapultAmmoType, kCatapultSlots> CatapultAmmo{};
    static inline std::array<HeroeType, 2> heroeSelected{};
    static inline std::array<int, kHeroes> heroeLvl{};   // index = HeroeType - 1; 0 = not owned
    static inline std::array<bool, kMercenaries> UnitsTechMercenary{};
    static inline std::array<int, 7> UnitsTechSpear{};
    static inline std::array<int, 10> UnitsTechMelee{};
    static inline std::array<int, 5> UnitsTechRanged{};
    static inline std::array<int, 4> UnitsTechMounted{};
    static inline std::array<int, 4> UnitsTechSiege{};
    static inline std::array<bool, kCities> CitiesConquered{};
    static inline std::array<int, kCities> CitiesLevel{};
    static inline std::array<int, kCities> CitiesStars{};
    static inline std::array<bool, kTutorialSteps> tutorialSteps{};
    static inline bool tutorialSpecialArmy = false;
    static inline bool tutorialSpecialElephants = false;
    static inline bool isSfx = false;
    static inline bool isMusic = false;
    static inline bool isFastForward = false;
    static inline std::vector<CardEffect> cardEffectArray;
    static inline std::vector<CardGrade> cardGradeArray;

    // --- the general's skill tree ---------------------------------------------------
    static inline int GeneralTechBase_TowerDamage = 0;
    static inline int GeneralTechBase_CatapultDamage = 0;
    static inline int GeneralTechBase_ArchersRange = 0;
    static inline int GeneralTechBase_ArchersDamage = 0;
    static inline int GeneralTechBase_WallHp = 0;
    static inline int GeneralTechBase_IncomeColony = 0;
    static inline int GeneralTechBase_IncomeKill = 0;
    static inline int GeneralTechBase_ExperienceKill = 0;
    static inline int GeneralTechArmy_MeleeDamage = 0;
    static inline int GeneralTechArmy_RangedDamage = 0;
    static inline int GeneralTechArmy_SiegeDamage = 0;
    static inline int GeneralTechArmy_SiegeHealth = 0;
    static inline int GeneralTechArmy_SpawnCooldown = 0;
    static inline int GeneralTechArmy_HeroHealth = 0;
    static inline int GeneralTechArmy_HeroDamage = 0;
    static inline int GeneralTechArmy_MercenaryCost = 0;
    static inline int GeneralTechPowers_WarCry = 0;
    static inline int GeneralTechPowers_CatapultsShower = 0;
    static inline int GeneralTechPowers_ArchersShower = 0;

    // Mirrors of the levels for the display's "can buy" mark, rebuilt by UpdateSkills:
    // TowerDamage, CatapultDamage, WallHp, ArchersDamage, ArchersRange, IncomeColony,
    // IncomeKill, ExperienceKill, MeleeDamage, RangedDamage, SiegeDamage, SiegeHealth,
    // SpawnCooldown, HeroHealth, HeroDamage, MercenaryCost; and WarCry,
    // CatapultsShower, ArchersShower.
    static inline std::vector<int> generalTechBaseArmyList;
    static inline std::vector<int> generalTechPowersList;
    static void UpdateSkills();

    // --- values kept only in the store (read and written on every access) ----------
    static bool openOffer();
    static void openOffer(bool value);
    static bool AllowCalendarNotifications();
    static void AllowCalendarNotifications(bool value);
    static bool isXpPotionRewardGranted();
    static void isXpPotionRewardGranted(bool value);
    static bool ForcedLegacyTimeRetriever();
    static void ForcedLegacyTimeRetriever(bool value);
    static bool firstTimeSignIn();
    static void firstTimeSignIn(bool value);
    static int rateReminder();
    static void rateReminder(int value);
    static int currentDayInMonth();
    static void currentDayInMonth(int value);
    static int indexPurchased();
    static void indexPurchased(int value);
    static int offerRatio();
    static void offerRatio(int value);
    static int offerWave();
    static void offerWave(int value);
    static int SecondOfferId();
    static void SecondOfferId(int value);
    // The 64-bit packed date (ticks with the date kind in the two top bits);
    // 0, the minimum date, when absent, blank or unreadable.
    static int64_t NextTimeSecondOfferChanges();
    static void NextTimeSecondOfferChanges(int64_t packedDate);
    static bool NewOffersToSee();
    static void NewOffersToSee(bool value);
    static int FixedOfferToShow();
    static void FixedOfferToShow(int value);
    // Arena-event bonus levels, each an index into its table of the configuration.
    static int eventTowerDamageBonusLevel();
    static void eventTowerDamageBonusLevel(int value);
    static int eventCatapultDamageBonusLevel();
    static void eventCatapultDamageBonusLevel(int value);
    static int eventCatapultShowerBonusLevel();
    static void eventCatapultShowerBonusLevel(int value);
    static int eventWallBonusLevel();
    static void eventWallBonusLevel(int value);
    static int eventHeroHealthBonusLevel();
    static void eventHeroHealthBonusLevel(int value);
    static int eventSiegeHealthBonusLevel();
    static void eventSiegeHealthBonusLevel(int value);

    static inline const std::string unlockBankKey = "unlockBankKey";
    static inline const std::string EventsWinsKey = "_winsAmount";

    // --- run-time values, never stored ---------------------------------------------
    static inline float lastCheckpointPlayTime = 0.0f;
    static inline float timeSaveCounter = 0.0f;
    static inline float timeIncomeCounter = 0.0f;
    static inline std::array<std::shared_ptr<CardBase>, 3> cardsActivated{};
    static inline std::string savedVersion;

    // --- hooks into the layers above -------------------------------------------------
    // The application's version text (the device info sets it at start).
    static inline std::string applicationVersion = "1.0.0";
    // Invoked at the end of LoadInitial: the daily calendar and missions start
    // from it (filled in content/GameHooks.cpp).
    static inline std::function<void()> onLoadInitialComplete;

    // --- reads and derived values ----------------------------------------------------
    static int UpgradeTowerDamageLevel();
    static int UpgradeCatapultDamageLevel();
    static int UpgradeCatapultShowerLevel();
    static int UpgradeHeroHealthLevel();
    static int UpgradeWallHealthLevel();
    static int UpgradeSiegeHealthLevel();
    static int GetCitiesConqueredCount();
    static float GetKovranCompleted();
    static bool CheckHeroSelected(HeroeType hero);
    static int GetActiveCardCount();
    static bool ValidateList(const std::vector<int>& list, int reference);
    static int LoadAttackFormation(int dataIndex, int arrayIndex);
    static int GetPlayerProgressForEvent(const std::string& eventID);
    static void IncreasePlayerProgressForEvent(const EventDefinition& eventDefinition, bool reset);
    static bool IsEventCompleted(const EventDefinition& eventDefinition);
    static void SaveUnlockBank();
    static int GetIfUnlockedBank();
    static std::string GetCurrentVersion();
    static std::shared_ptr<const ChangelogData> GetVersionChangelog(const std::string& version);
    static bool IsANewVersion();
    static void ResetSkinsForHero(const std::string& heroName);

    // --- load and reset -----------------------------------------------------------
    static void LoadInitial(bool shouldReset);
    // Deletes saved progress from the store; the fields stay as they are.
    static void ResetStats(bool isReset);

    // --- save groups (each ends in a checkpoint) -------------------------------------
    static void SavePlayerStats();
    static void SaveDefenceStats();
    static void SaveGeneralBonus();
    static void SaveUnitsTech();
    static void SaveMap();
    static void SaveCharacters();
    static void SaveAttackFormation(const std::vector<ArmyType>& unitTypeSelected,
                                    const std::vector<int>& unitIndexSelected);
    static void SaveJustTutorial();
    static void SaveAudio();
    static void SaveSpeed();
    static void SaveJustCards();
    static void SaveJustMoney(float money);

    static void SaveFinishedWave();
    static void SaveBoughtBuilding();
    static void SaveBoughtGeneralTech();
    static void SaveBoughtUnitTech();
    static void SaveCitiesConquered();
    static void SaveStartInvasion(const std::vector<ArmyType>& types, const std::vector<int>& indexes);
    static void SaveTutorial();
    static void SaveSoundPrefs();
    static void SaveSpeedPrefs();
    static void SaveCards();
    static void SaveJustCharacters();

    // --- the skill tree over saved points -------------------------------------------
    static void SaveLevelUp();
    static int CalculateTotalGeneralXP();
    static bool CanResetXP();
    static void ResetXP(int priceForReset);

    // Stores the play time and the timers and flushes the store.
    static void CheckpointSave();

    // Lets the balance formulas read these fields (done by LoadInitial).
    static void InstallConfigReader();

    // Every field back to its zero value, hooks and run-time values cleared (tests).
    static void ResetStaticState();

private:
    static inline float _playerMoney = 0.0f;
    static inline int _playerGems = 0;
    static inline int _playerXpPotions = 0;
    static inline int _colliseumTickets = 0;
    static inline int _playerExpPoints = 0;
    static inline int _playerWave = 0;
    static inline int _wavesLostConsecutive = 0;
    static inline bool _vipUser = false;
    static inline int _pendingBankReward = 0;
    static inline bool _cardWasDrawed = false;
};
