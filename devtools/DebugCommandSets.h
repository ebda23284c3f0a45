/*
 * Gives the command panel its operations, grouped into holder classes that share one macro for
 * their common members. The panel calls Init first, then reads Methods() and keeps pointers to the
 * entries for later presses, so that table must outlive the panel's buttons. A press turns the
 * input texts into values and calls the listed member function with them in parameter order. For
 * that, a command has to return void and take only int, float, bool or std::string parameters;
 * KindOf refuses other types at compile time. A command declared here but absent from Methods()
 * gets no button.
 */
#pragma once
// The command holders of the developer panel. Each lists its public operations
// in declaration order; every "CMD_" one becomes a button on its tab.
//
// Play state, map and offers: DebugGameplayCommand, DebugMapCommand,
// DebugDailiesCommand, DebugAdsCommand, DebugOfferPacksCommand,
// DebugPromoGemsCommand, and the empty DebugPanelsCommand and DebugLocalAB
// (DebugPlayCommands.cpp). Timers, saves, tutorials and system:
// DebugCalendarCommand, DebugGeneralCommand, DebugNotificationsCommand,
// DebugSavegameCommand, DebugTutorialCommand (DebugSystemCommands.cpp).
//
#include <memory>
#include <string>
#include <vector>

#include "devtools/AbstractCommanderHolder.h"

#include "engine/Ref.h"

// Held only through a Ref in this header, so the full definition can stay with the code that uses
// it.
class ClaimChestBehaviour;
class LocalNotificationsManager;
// A shared_ptr member accepts an incomplete type, so this declaration is enough for
// DebugGeneralCommand.
class TarvelTimer;

// ClassName() must match an entry of enabledDebugCommands exactly for the tab to be enabled, and
// #Class takes it from the class name: ORVANTHE_COMMAND_HOLDER(DebugMapCommand) yields
// "DebugMapCommand". Renaming a holder therefore also means changing the configuration. The macro
// only declares Methods() and Init(), so a class using it has to define both. It leaves the access
// public and omits the last semicolon, which the use supplies.
#define ORVANTHE_COMMAND_HOLDER(Class)                                          \
public:                                                                         \
    Class() { tabName = #Class; }                                               \
    std::string ClassName() const override { return #Class; }                   \
    const std::vector<CommandMethod>& Methods() const override;                 \
    void Init() override

class DebugGameplayCommand : public AbstractCommanderHolder {
    ORVANTHE_COMMAND_HOLDER(DebugGameplayCommand);
    engine::Ref<ClaimChestBehaviour> claimChestBehaviour;   // made on first use
    // The caption on the button comes from the name string in Methods(), less its CMD_, and not
    // from the spelling of the declaration.
    void CMD_SendExeption();
    void CMD_DebugSaveColiseum();
    void CMD_ClaimChest(int chest);
    void CMD_RefillColliseumTickets();
    void CMD_SetColliseumTimerValue(int value);
    void CMD_RemoveColliseumTickets();
    void CMD_IncrementExperience();
    void CMD_SetExperience(float value);
    void CMD_IncrementLevel();
    void CMD_SetLevel(int level);
    void CMD_IncrementWave();
    void CMD_SetWave(int wave);
    void CMD_IncrementGold();
    void CMD_SetGold(float gold);
    void CMD_IncrementCurrency();
    void CMD_IncrementXpPotions();
    void CMD_SetCurrency(int currency);
    void CMD_SetXpPotions(int xpPotions);
    // Two parameters give two input fields, one below the other, read as heroIndex first and level
    // second. Both are int, so swapping them here would still compile and would swap what is
    // typed.
    void CMD_SetHeroLevel(int heroIndex, int level);
    void CMD_SetAllHeroLevels(int level);
    void CMD_UnlockMercenaries(int mercenaryIndex);
    void CMD_ForceMoneyForVideo();
    void CMD_ForceVideoRewardDamage();
    void CMD_ForceRatePopup();
    void CMD_AllGeneralHabilities(int level);
    void CMD_ClearCards();
    void CMD_AddBronzeCards(int count);
    void CMD_AddSilverCards(int count);
    void CMD_AddGoldCards(int count);
    void CMD_SetBankPendingReward(int value);
    void CMD_SetBankMaxPendingReward(int minus);
    // Three int parameters take three rows of the tab, 120 units at the default row step of 40.
    void CMD_AddCard(int effect, int grade, int count);
    void CMD_SetWallLevel(int level);
};

class DebugMapCommand : public AbstractCommanderHolder {
    ORVANTHE_COMMAND_HOLDER(DebugMapCommand);
    void CMD_ConquerCity(int cityIndex);
    void CMD_ConquerCitiesTo(int cityIndex);
    // Without parameters there is nothing to type: the press calls it at once, unless its table
    // entry is marked destructive.
    void CMD_ConquerAllCities();
    void CMD_ReleaseCity(int cityIndex);
    void CMD_ReleaseCitiesTo(int cityIndex);
    void CMD_ReleaseAllCities();
    void CMD_MaxAllCities();
    void CMD_DefendCitiesTo(int cityIndex);
    void CMD_DefendAllCities();
    void CMD_RemoveDefenceTo(int cityIndex);
    void CMD_RemoveAllDefences();
    void CMD_ShowAllAttackIcons();
    void CMD_ShowAllDefenceIcons(int level);
};

class DebugDailiesCommand : public AbstractCommanderHolder {
    ORVANTHE_COMMAND_HOLDER(DebugDailiesCommand);
    std::string dailyMisionScene = "DailyMissionScene";
    void CMD_WinChallenge();
    void CMD_GoToChallengeState();
    void CMD_ResetChallengeTutorial();
    void CMD_SkipChallengeTutorial();
};

class DebugAdsCommand : public AbstractCommanderHolder {
    ORVANTHE_COMMAND_HOLDER(DebugAdsCommand);
    void CMD_ShowInterstitial();
    // Text that does not parse as an integer stops the press with a logged error, before the
    // command is called.
    void CMD_ShowVideoReward(int index);
    void CMD_ForceAdsError();
};

class DebugOfferPacksCommand : public AbstractCommanderHolder {
    ORVANTHE_COMMAND_HOLDER(DebugOfferPacksCommand);
    void CMD_CleanStarterPackPurchase();
    void CMD_ForceOfferPackPopup();
    void CMD_SetStarterPackBought();
};

class DebugPromoGemsCommand : public AbstractCommanderHolder {
    ORVANTHE_COMMAND_HOLDER(DebugPromoGemsCommand);
    void CMD_ResetPopUp();
};

class DebugPanelsCommand : public AbstractCommanderHolder {
    ORVANTHE_COMMAND_HOLDER(DebugPanelsCommand);
    std::string debugTechTreeTemplate, debugGeneralTreeTemplate, debugCastlePanelTemplate;
};

// A holder with no CMD_ entry still gets a tab button and a blank panel, because the tab is made
// before the table is read.
class DebugLocalAB : public AbstractCommanderHolder {
    ORVANTHE_COMMAND_HOLDER(DebugLocalAB);
};

class DebugCalendarCommand : public AbstractCommanderHolder {
    ORVANTHE_COMMAND_HOLDER(DebugCalendarCommand);
    static constexpr const char* kForcedTimeStampKey = "WeeklyEventForcedTimeStamp";
    void CMD_SetTimerValue(int value);
    void CMD_SetTimeOutValue(int value);
    void CMD_ResetCalendarProgress();
    void CMD_RerrollDailyMissions();
    void CMD_EventsStart(int value);
    void CMD_Reduce24HS();
    void CMD_Reduce10HS();
    void CMD_Reduce1HS();
    void CMD_Reduce30MN();
    void CMD_Reduce10MN();
    void CMD_Reduce1MN();
    void CMD_RemoveEventTime();
    void CMD_ResetMissionsTimer();
    // A string input is passed on as typed, even when empty, since ParseInput has no failing case
    // for text. The field starts with "foo".
    void CMD_ActivateDailyMission(std::string value);
    void CMD_SetMissionsTimer(int value);
    void CMD_WinAllMissions();

private:
    // Static, so it uses no state of the holder instance; without the CMD_ prefix it would get no
    // button even if Methods() listed it.
    static void ReduceForcedTimeStamp(int seconds);
};

class DebugGeneralCommand : public AbstractCommanderHolder {
    ORVANTHE_COMMAND_HOLDER(DebugGeneralCommand);
    // The timer CMD_ResetTimer restarts; unset, the arena's ticket renewal timer
    // is taken when the command first runs.
    std::shared_ptr<TarvelTimer> timer;
    static constexpr const char* kSelfTestScene = "DebugTestScene";
    void CMD_DestroyDebugCommander();
    void CMD_ResetScene();
    void CMD_ResetCloud();
    void CMD_ResetTimer();
    void CMD_ForceGC(int ammount);
    void CMD_ForceOpenURL(std::string url);
    void CMD_FORCERATEURL();
    void CMD_ForceLegacyTimeRetriever();
    void CMD_ResetTimeRetrieverToDefault();
    void CMD_ResetPotionsNotification();
    void CMD_ResetAllWhatsNewPopups();
    void CMD_ResetUnlockedEgyptPopup();
    // Loads the framework self-test scene.
    void CMD_OpenSelfTestScene();
};

class DebugNotificationsCommand : public AbstractCommanderHolder {
    ORVANTHE_COMMAND_HOLDER(DebugNotificationsCommand);
    void CMD_CheckNotificationStatus();
    void CMD_TestNotification1Second();
    void CMD_TestNotificationXSecond(int seconds);
    void CMD_TestRepeatNotificationXSecond(int seconds, int repeat);
};

// Whether the panel asks before running one of these is set in the Methods() table, by the third
// argument of Method(), which is false by default.
class DebugSavegameCommand : public AbstractCommanderHolder {
    ORVANTHE_COMMAND_HOLDER(DebugSavegameCommand);
    void CMD_SaveDecimalPayTime();
    void CMD_LoadJSONSave(std::string json);
    void CMD_CopySaveString();
    void CMD_SetMapSave();

    // The save of an advanced game that CMD_SetMapSave loads (a data asset).
    static constexpr const char* kSampleSave = "Debug/SampleSave";
    // The slot is part of the command's name and not a parameter, so its button has no input
    // field.
    void CMD_SaveLocalSaveSlot1();
    void CMD_SaveLocalSaveSlot2();
    void CMD_SaveLocalSaveSlot3();
    void CMD_LoadLocalSaveSlot1();
    void CMD_LoadLocalSaveSlot2();
    void CMD_LoadLocalSaveSlot3();

private:
    static void SaveSlot(int n);
    static void LoadSlot(int n);
};

class DebugTutorialCommand : public AbstractCommanderHolder {
    ORVANTHE_COMMAND_HOLDER(DebugTutorialCommand);
    std::string tutorialPrefix = "tutorialStep_";
    int tutorialSteps = 27;
    // One string shared by all instances, so it outlives any single holder; inline lets the header
    // define it without a separate definition.
    static inline std::string dataString;
    void CMD_ResetPrivacyPopup();
    void CMD_ClearAllPrefs();
    void CMD_ResetSave();
    void CMD_SkipAllTutorials();
    void CMD_ResetAllTutorials();
    void CMD_ResetTutorialWaves();
    void CMD_SetPlayTime(float value);
    void CMD_ForceCloudSave();
    void CMD_ClearLegacyCloudSave(std::string cloudSaveData);
    void CMD_ClearCloudSave(std::string cloudSaveData);

private:
    // Being static, it cannot read tutorialPrefix or tutorialSteps; dataString is the one data
    // member here it could reach.
    static void OverwriteCloudSave(const std::string& name, const std::string& text);
};

// Every holder, in the panel's order.
std::vector<std::shared_ptr<AbstractCommanderHolder>> MakeAllCommandHolders();

// A cloud save of the current state (LoginManager.CloudSaveGame) when the login manager exists.
void DebugCloudSave();
