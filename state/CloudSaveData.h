#pragma once
// The cloud save's content as plain values: what the writer prints and what the
// reader has checked, before anything of the player's state changes. A member
// the text did not carry is empty and leaves its target as it is.
//
// Names follow the cloud object's members; the comment says where the value
// goes when it is applied (store = the key-value key of the same name).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct CloudSaveData {
    template <class T> using Opt = std::optional<T>;
    template <class T> using Elements = std::vector<std::optional<T>>;

    static constexpr int kTutorialSteps = 28;
    static constexpr int kCities = 156;
    static constexpr int kHeroes = 7;
    static constexpr int kMercenaries = 9;

    // Written from the store, ignored by the reader.
    Opt<int32_t> secondOfferId;
    Opt<std::string> nextTimeSecondOfferChanges;
    Opt<int32_t> new_offers_to_see;
    Opt<int32_t> greatestOfferPackPurchased;
    Opt<int32_t> catapultSupportBonus, catapultDamageBonus, towerDamageBonus;
    Opt<int32_t> wallHealthBonus, heroHealthBonus, siegeHealthBonus;

    Opt<bool> ChallengeInvertInput;          // ChallengeGameManager.invertInput
    Opt<int32_t> ChallengeTutorialDone;      // store
    Opt<int32_t> openedOffer;                // store
    Opt<bool> firstTimeSignIn;               // PlayerSaveController.firstTimeSignIn
    Opt<int32_t> currentOfferWave, currentOfferRatio;   // store
    Opt<float> offerTimeLeft;                // store float (written truncated)
    Opt<int32_t> lastOffer, offerIndex, iapIndex, offerWave;   // store
    Opt<int32_t> rateReminder;               // PlayerSaveController.rateReminder
    Opt<int32_t> videosSeen;                 // store
    Opt<std::string> selectedLanguage;       // store string
    Elements<int32_t> tutorialStep = Elements<int32_t>(kTutorialSteps);   // store; JSON numbers
    Opt<float> playTime;                     // playTime (written truncated)
    Opt<int32_t> lastVersionMajor, lastVersionMinor, lastVersionMicro;    // store
    Opt<float> playerMoney;                  // playerMoneyDirect (written truncated)
    Opt<int32_t> playerGems;                 // playerGemsDirect
    Opt<int32_t> playerXpPotions;            // playerXpPotionsDirect
    Opt<int32_t> playerWave;                 // store only
    Opt<int32_t> playerExpPoints;            // playerExpPoints setter
    Opt<int32_t> playerLevel;                // playerLevel
    Opt<float> playerExp;                    // playerExp (written truncated)
    Opt<int32_t> playerVictories, playerVictoriesMap;   // store
    Opt<int32_t> wallLvl, bankLvl, archersLvl;          // WallLvl, BankLvl, ArchersLvl
    Opt<int32_t> ratedGame, vipUser;                    // store
    Elements<int32_t> heroSelected = Elements<int32_t>(2);         // heroeSelected
    Elements<int32_t> heroLvl = Elements<int32_t>(kHeroes);        // heroeLvl
    Elements<int32_t> towerAmmo = Elements<int32_t>(6);            // TowerAmmo
    Opt<int32_t> towerLvl, towerSmallLvl, towerBigLvl;             // TowerLvl, TowerAmmoSmallLvl, TowerAmmoBigLvl
    Elements<int32_t> catapultAmmo = Elements<int32_t>(2);         // CatapultAmmo
    Opt<int32_t> catapultLvl, catapultSmallLvl, catapultBigLvl;    // CatapultLvl, CatapultAmmoSmallLvl, CatapultAmmoBigLvl
    Elements<int32_t> techSpear = Elements<int32_t>(7);            // UnitsTechSpear
    Elements<int32_t> techMelee = Elements<int32_t>(10);           // UnitsTechMelee
    Elements<int32_t> techRanged = Elements<int32_t>(5);           // UnitsTechRanged
    Elements<int32_t> techMounted = Elements<int32_t>(4);          // UnitsTechMounted
    Elements<int32_t> techSiege = Elements<int32_t>(4);            // UnitsTechSiege
    Elements<bool> techMerc = Elements<bool>(kMercenaries);        // UnitsTechMercenary
    // GeneralTechBase_ TowerDamage, CatapultDamage, ArchersRange, ArchersDamage,
    // WallHp, IncomeColony, IncomeKill, ExperienceKill.
    Elements<int32_t> genBase = Elements<int32_t>(8);
    // GeneralTechArmy_ MeleeDamage, RangedDamage, SiegeDamage, SiegeHealth,
    // SpawnCooldown, HeroHealth, HeroDamage, MercenaryCost.
    Elements<int32_t> genArmy = Elements<int32_t>(8);
    // GeneralTechPowers_ WarCry, CatapultsShower, ArchersShower.
    Elements<int32_t> genPower = Elements<int32_t>(3);
    Elements<bool> cityConquered = Elements<bool>(kCities);        // CitiesConquered
    Elements<int32_t> cityLvl = Elements<int32_t>(kCities);        // CitiesLevel
    Elements<int32_t> cityStars = Elements<int32_t>(kCities);      // CitiesStars
    Opt<int32_t> playerCards;                                       // store
    // The owned cards; the reader appends to each list in the order it meets them.
    std::vector<int32_t> cardsEffect, cardsGrade;                  // cardEffectArray, cardGradeArray
    Opt<bool> tutorialArmy, tutorialElephant;                      // tutorialSpecialArmy, tutorialSpecialElephants
    std::map<int32_t, int32_t> tutorialMercenary;                  // store "tutorial_mercenary_" i
    std::map<int32_t, int32_t> tutorialHero;                       // store "tutorial_hero_" i (read only)
    Opt<int32_t> tutorialDefendMode, tutorialBank;                 // store
    Opt<bool> xpPotionRewardGranted;                               // store 1 or 0
    Opt<float> DailyRewardTimer, DailyRewardTimerTimeout, MissionsTimer;   // store float
    Opt<int32_t> ConceededSeals, SealConceded, CycleTotalDays, ChestClaimeable;
    Opt<int32_t> ChestEventsCurrentCycle, CurrentChestClaimed, PendingClaimChestFaction;
    Opt<int32_t> HasSeenNewUnitsAndCivlizationPopup, tutorialGoToEgypt, HasSeenEgyptArrivalPopup;
    Opt<int32_t> hasSeenUnlockEgyptPopup, hasBoughtStarterPack;    // store, like the eight above
    // Whole member names (a skin key followed by "_unlocked"); store key = 1.
    std::vector<std::string> unlockedSkins;
    Opt<float> ColliseumTimer;                                     // store float
    Opt<int32_t> colliseumTickets;                                 // ColliseumTicketsDirect
    // Whole member names (an event id followed by "_winsAmount") and their wins; store.
    std::vector<std::pair<std::string, int32_t>> winsAmount;
};
