// Command holders for timers, saves, tutorials and system functions.
#include <stdexcept>

#include "battle/SocialLinks.h"
#include "battle/TutorialController.h"
#include "battle/UIController.h"
#include "battle/UpgradesController.h"
#include "devtools/DebugCommandSets.h"
#include "devtools/DebugCommanderBehaviour.h"
#include "engine/Clipboard.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Numbers.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "framework/TarvelEventHandler.h"
#include "framework/TarvelInjector.h"
#include "framework/TarvelTimer.h"
#include "liveops/ColliseumEventsManager.h"
#include "liveops/CalendarManager.h"
#include "liveops/MissionsManager.h"
#include "liveops/NewsPopupDatabase.h"
#include "platform/DeviceInfo.h"
#include "platform/GameServices.h"
#include "platform/Settings.h"
#include "services/AnalyticEvents.h"
#include "services/AnalyticsManager.h"
#include "services/LocalNotificationsManager.h"
#include "services/PrivacyManager.h"
#include "state/BalancePrefsController.h"
#include "state/CloudSave.h"
#include "state/PlayerSaveController.h"

using PSC = PlayerSaveController;
using engine::PlayerPrefs;

// --- DebugCalendarCommand ---------------------------------------------------------------

void DebugCalendarCommand::Init() {}

const std::vector<CommandMethod>& DebugCalendarCommand::Methods() const {
    using H = DebugCalendarCommand;
    static const std::vector<CommandMethod> table = {
        Method("CMD_SetTimerValue", &H::CMD_SetTimerValue),
        Method("CMD_SetTimeOutValue", &H::CMD_SetTimeOutValue),
        Method("CMD_ResetCalendarProgress", &H::CMD_ResetCalendarProgress),
        Method("CMD_RerrollDailyMissions", &H::CMD_RerrollDailyMissions),
        Method("CMD_EventsStart", &H::CMD_EventsStart),     Method("CMD_Reduce24HS", &H::CMD_Reduce24HS),
        Method("CMD_Reduce10HS", &H::CMD_Reduce10HS),       Method("CMD_Reduce1HS", &H::CMD_Reduce1HS),
        Method("CMD_Reduce30MN", &H::CMD_Reduce30MN),       Method("CMD_Reduce10MN", &H::CMD_Reduce10MN),
        Method("CMD_Reduce1MN", &H::CMD_Reduce1MN),         Method("CMD_RemoveEventTime", &H::CMD_RemoveEventTime),
        Method("CMD_ResetMissionsTimer", &H::CMD_ResetMissionsTimer),
        Method("CMD_ActivateDailyMission", &H::CMD_ActivateDailyMission),
        Method("CMD_SetMissionsTimer", &H::CMD_SetMissionsTimer),
        Method("CMD_WinAllMissions", &H::CMD_WinAllMissions),
    };
    return table;
}

namespace {
// The calendar and missions managers live in the main scene: without them a
// command only says so.
CalendarManager* Calendar() {
    CalendarManager* c = CalendarManager::Instance();
    if (!c) engine::Log::Warning("the calendar manager has not started: nothing changed");
    return c;
}
MissionsManager* Missions() {
    MissionsManager* m = MissionsManager::Instance();
    if (!m) engine::Log::Warning("the missions manager has not started: nothing changed");
    return m;
}
// Takes the place of a null test in each timer command: a manager can exist while its timer has
// not been started. The value is written as the timer's current value, without a restart.
void SetTimer(const std::shared_ptr<TarvelTimer>& timer, int value) {
    if (timer) timer->currentValue = static_cast<float>(value);
    else engine::Log::Warning("that timer has not started: nothing changed");
}
} // namespace

void DebugCalendarCommand::CMD_SetTimerValue(int value) {
    if (auto* c = Calendar()) SetTimer(c->_calendarTimer, value);
}
void DebugCalendarCommand::CMD_SetTimeOutValue(int value) {
    if (auto* c = Calendar()) SetTimer(c->_calendarTimeout, value);
}
void DebugCalendarCommand::CMD_ResetCalendarProgress() {
    if (auto* c = Calendar()) c->ResetCalendarProgress();
}
void DebugCalendarCommand::CMD_RerrollDailyMissions() {
    if (auto* m = Missions()) m->RerollMissions();
}
void DebugCalendarCommand::CMD_ResetMissionsTimer() {
    if (auto* m = Missions()) m->ResetTimers();
}
void DebugCalendarCommand::CMD_ActivateDailyMission(std::string value) {
    if (auto* m = Missions()) m->RerollMisionsCheat(value);
}
void DebugCalendarCommand::CMD_SetMissionsTimer(int value) {
    if (auto* m = Missions()) SetTimer(m->MissionsTimer(), value);
}
void DebugCalendarCommand::CMD_WinAllMissions() {
    // Progress only: nothing is saved or announced, so a restart forgets it.
    if (auto* m = Missions())
        for (const auto& mission : m->CurrentMissions()) mission->missionProgress = mission->MissionReward();
}

// Moves the stored time stamp back by the given seconds. A missing key counts as 0 and repeated
// calls add up: after CMD_EventsStart(100000), one day less gives 13600 and a further hour 10000;
// from a missing key one hour gives -3600. The prefs are saved at once.
void DebugCalendarCommand::ReduceForcedTimeStamp(int seconds) {
    PlayerPrefs::SetInt(kForcedTimeStampKey, PlayerPrefs::GetInt(kForcedTimeStampKey, 0) - seconds);
    PlayerPrefs::Save();
}

// Replaces the stamp, where the reduce commands shift it.
void DebugCalendarCommand::CMD_EventsStart(int value) {
    PlayerPrefs::SetInt(kForcedTimeStampKey, value);
    PlayerPrefs::Save();
}
void DebugCalendarCommand::CMD_Reduce24HS() { ReduceForcedTimeStamp(86400); }
void DebugCalendarCommand::CMD_Reduce10HS() { ReduceForcedTimeStamp(36000); }
void DebugCalendarCommand::CMD_Reduce1HS() { ReduceForcedTimeStamp(3600); }
void DebugCalendarCommand::CMD_Reduce30MN() { ReduceForcedTimeStamp(1800); }
void DebugCalendarCommand::CMD_Reduce10MN() { ReduceForcedTimeStamp(600); }
void DebugCalendarCommand::CMD_Reduce1MN() { ReduceForcedTimeStamp(60); }
// Removes the key rather than storing 0, so a reader can tell that no stamp is forced.
void DebugCalendarCommand::CMD_RemoveEventTime() {
    PlayerPrefs::DeleteKey(kForcedTimeStampKey);
    PlayerPrefs::Save();
}

// --- DebugGeneralCommand ---------------------------------------------------------------------

void DebugGeneralCommand::Init() {}

const std::vector<CommandMethod>& DebugGeneralCommand::Methods() const {
    using H = DebugGeneralCommand;
    static const std::vector<CommandMethod> table = {
        Method("CMD_DestroyDebugCommander", &H::CMD_DestroyDebugCommander),
        Method("CMD_ResetScene", &H::CMD_ResetScene),
        Method("CMD_ResetCloud", &H::CMD_ResetCloud, true),
        Method("CMD_ResetTimer", &H::CMD_ResetTimer),
        Method("CMD_ForceGC", &H::CMD_ForceGC),
        Method("CMD_ForceOpenURL", &H::CMD_ForceOpenURL),
        Method("CMD_FORCERATEURL", &H::CMD_FORCERATEURL),
        Method("CMD_ForceLegacyTimeRetriever", &H::CMD_ForceLegacyTimeRetriever),
        Method("CMD_ResetTimeRetrieverToDefault", &H::CMD_ResetTimeRetrieverToDefault),
        Method("CMD_ResetPotionsNotification", &H::CMD_ResetPotionsNotification),
        Method("CMD_ResetAllWhatsNewPopups", &H::CMD_ResetAllWhatsNewPopups),
        Method("CMD_ResetUnlockedEgyptPopup", &H::CMD_ResetUnlockedEgyptPopup),
        Method("CMD_OpenSelfTestScene", &H::CMD_OpenSelfTestScene),
    };
    return table;
}

// Destroys the panel's whole game object, not just the component; if the panel is not in the
// registry, nothing happens.
void DebugGeneralCommand::CMD_DestroyDebugCommander() {
    if (auto* panel = TarvelInjector::the().InjectInstance<DebugCommanderBehaviour>()) engine::Destroy(panel->gameObject());
}

void DebugGeneralCommand::CMD_ResetScene() {
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name);
}

// The wipe comes first, so that the cloud save is asked for with the prefs already empty; the
// reverse order would start it from the state before the wipe.
void DebugGeneralCommand::CMD_ResetCloud() {
    PlayerPrefs::DeleteAll();
    DebugCloudSave();
}

// A timer the holder already has is used as it is. Otherwise the arena's ticket timer is taken and
// kept, so later calls restart that same object without asking the arena again.
void DebugGeneralCommand::CMD_ResetTimer() {
    if (!timer)
        if (ColliseumEventsManager* arena = ColliseumEventsManager::Instance()) timer = arena->TicketsTimer;
    if (!timer) {
        engine::Log::Warning("CMD_ResetTimer has no timer: nothing changed");
        return;
    }
    timer->Restart();
}

void DebugGeneralCommand::CMD_OpenSelfTestScene() {
    if (!engine::SceneManager::IsRegistered(kSelfTestScene)) {
        engine::Log::Warning(std::string("the self-test scene \"") + kSelfTestScene + "\" is not in this build");
        return;
    }
    engine::SceneManager::LoadScene(kSelfTestScene);
}

// Runs ammount wall upgrades back to back. Each round charges the price for the current wall
// level, jumps to a random level, refreshes structure and UI, announces the upgrade, saves, and
// then moves the tutorial on as the new levels allow.
void DebugGeneralCommand::CMD_ForceGC(int ammount) {
    auto& registry = TarvelInjector::the();
    auto* ui = registry.InjectInstance<UIController>();
    auto* upgrades = registry.InjectInstance<UpgradesController>();
    auto* tutorial = registry.InjectInstance<TutorialController>();
    // The three controllers are used without further tests in the loop, so one missing stops the
    // command before any round. For zero or less no round runs, and none is needed.
    if (ammount > 0 && (!ui || !upgrades || !tutorial)) {
        engine::Log::Warning("CMD_ForceGC needs the main scene: nothing changed");
        return;
    }
    for (int i = 0; i < ammount; ++i) {
        const auto& prices = BalancePrefsController::price_Walls;
        // The charge comes before the new level is drawn, so it is the price of the old one: at
        // level 3, prices[3] is taken off. A level outside the table costs nothing.
        if (PSC::WallLvl >= 0 && static_cast<size_t>(PSC::WallLvl) < prices.size())
            PSC::playerMoney(PSC::playerMoney() - static_cast<float>(prices[static_cast<size_t>(PSC::WallLvl)]));
        // The level is drawn, not raised by one, so it can also fall.
        PSC::WallLvl = engine::Random::Gameplay().Range(0, 174);
        upgrades->SetInitialStructure(false);
        ui->UpdateUIUpgrade();
        TarvelEventHandler::onUpgradeWall.Dispatch();
        PSC::SaveBoughtBuilding();
        ui->UpdateExclamationUnits();
        // The step is read anew in each round, since an earlier round may have moved it. At step
        // 15 a drawn level of 3 or more sends event 19 and activates step 16; level 2 leaves the
        // step as it is.
        int step = tutorial->GetActualIndex();
        if (step == 15 && PSC::WallLvl >= 3) {
            TutorialAnalyticEvent::Instance()->Send(19, AnalyticPlatforms::DEFAULT);
            tutorial->ActivateStep(16);
        } else if (step == 5) {
            // Both a wall and an archer level of at least 1 are needed to leave step 5. The loop
            // itself does not raise the archers, so with ArchersLvl at 0 a round at this step
            // takes the else branch and sets the glow to 2.
            if (PSC::WallLvl >= 1 && PSC::ArchersLvl >= 1) {
                TutorialAnalyticEvent::Instance()->Send(7, AnalyticPlatforms::DEFAULT);
                tutorial->ActivateStep(6);
            } else {
                tutorial->ClearGlow();
                tutorial->SetGlow(2);
            }
        }
    }
}

void DebugGeneralCommand::CMD_ForceOpenURL(std::string url) {
    // Only web and store addresses: a typed text never starts another program.
    if (!SocialLinks::IsOpenable(url)) {
        engine::Log::Warning("not a web or store address; nothing opens");
        return;
    }
    platform::DeviceInfo::OpenURL(url);
}

// The setting devtools.rateUrl overrides the store page of the running application. The result
// goes through CMD_ForceOpenURL, so a configured address meets the same test as a typed one.
void DebugGeneralCommand::CMD_FORCERATEURL() {
    std::string url = platform::Settings::GetString(
        "devtools.rateUrl", "market://details?id=" + platform::DeviceInfo::ApplicationIdentifier());
    CMD_ForceOpenURL(url);
}

void DebugGeneralCommand::CMD_ForceLegacyTimeRetriever() { PSC::ForcedLegacyTimeRetriever(true); }
void DebugGeneralCommand::CMD_ResetTimeRetrieverToDefault() { PSC::ForcedLegacyTimeRetriever(false); }

// Clears the granted mark and sets the stored last version to 0.0.0. The three parts have to be
// reset together, or a mixed version such as 0.2.0 would remain.
void DebugGeneralCommand::CMD_ResetPotionsNotification() {
    PSC::isXpPotionRewardGranted(false);
    for (const char* key : {"lastVersionMajor", "lastVersionMinor", "lastVersionMicro"}) PlayerPrefs::SetInt(key, 0);
    PlayerPrefs::Save();
}

void DebugGeneralCommand::CMD_ResetAllWhatsNewPopups() {
    std::shared_ptr<NewsPopupDatabase> news = NewsPopupDatabase::Load();
    if (!news) return;   // Load logged why
    for (const NewsDefinition& entry : news->News) {
        // An entry without a key has no pref to reset. The others are saved one by one, while the
        // cloud save waits until after the loop and is asked for once.
        if (entry.PlayerSaveKey.empty()) continue;
        PlayerPrefs::SetInt(entry.PlayerSaveKey, 0);
        PlayerPrefs::Save();
    }
    DebugCloudSave();
}

void DebugGeneralCommand::CMD_ResetUnlockedEgyptPopup() {
    PlayerPrefs::SetInt("hasSeenUnlockEgyptPopup", 0);
    PlayerPrefs::Save();
    DebugCloudSave();
}

// --- DebugNotificationsCommand ----------------------------------------------------------------------

// The start-up manager is never put in the registry: the holder asks for it
// there first and otherwise takes the start-up manager's instance.
void DebugNotificationsCommand::Init() {}

const std::vector<CommandMethod>& DebugNotificationsCommand::Methods() const {
    using H = DebugNotificationsCommand;
    static const std::vector<CommandMethod> table = {
        Method("CMD_CheckNotificationStatus", &H::CMD_CheckNotificationStatus),
        Method("CMD_TestNotification1Second", &H::CMD_TestNotification1Second),
        Method("CMD_TestNotificationXSecond", &H::CMD_TestNotificationXSecond),
        Method("CMD_TestRepeatNotificationXSecond", &H::CMD_TestRepeatNotificationXSecond),
    };
    return table;
}

namespace {
// Returns null, with a warning, when neither source has a manager, so each command tests the
// result.
LocalNotificationsManager* Notifications() {
    if (auto* m = TarvelInjector::the().InjectInstance<LocalNotificationsManager>()) return m;
    LocalNotificationsManager* m = LocalNotificationsManager::Instance();
    if (!m) engine::Log::Warning("the notifications manager has not started");
    return m;
}
constexpr const char* kTitle = "Test Notification";
} // namespace

// "False" covers two cases, a missing manager and one that is not available; the warning from
// Notifications tells the first from the second.
void DebugNotificationsCommand::CMD_CheckNotificationStatus() {
    LocalNotificationsManager* m = Notifications();
    engine::Log::Info(std::string("Notification Status: ") + (m && m->IsAvailable ? "True" : "False"));
}

// The first argument is the delay in seconds and the last the repeat interval, 0 here;
// CMD_TestRepeatNotificationXSecond passes a real interval in that place.
void DebugNotificationsCommand::CMD_TestNotification1Second() {
    if (auto* m = Notifications()) m->ScheduleNotification(1, kTitle, "This took 1 second", 0, 0);
}

void DebugNotificationsCommand::CMD_TestNotificationXSecond(int seconds) {
    if (auto* m = Notifications())
        m->ScheduleNotification(seconds, kTitle, "This took " + std::to_string(seconds) + " second", 0, 0);
}

// With 5 and 60 the text reads "This took 5 second, repeated every 60 seconds", so the
// notification itself shows what was asked for.
void DebugNotificationsCommand::CMD_TestRepeatNotificationXSecond(int seconds, int repeat) {
    if (auto* m = Notifications())
        m->ScheduleNotification(seconds, kTitle,
                                "This took " + std::to_string(seconds) + " second, repeated every " +
                                    std::to_string(repeat) + " seconds",
                                0, repeat);
}

// --- DebugSavegameCommand -------------------------------------------------------------------------

void DebugSavegameCommand::Init() {}

const std::vector<CommandMethod>& DebugSavegameCommand::Methods() const {
    using H = DebugSavegameCommand;
    static const std::vector<CommandMethod> table = {
        Method("CMD_SaveDecimalPayTime", &H::CMD_SaveDecimalPayTime),
        Method("CMD_LoadJSONSave", &H::CMD_LoadJSONSave, true),
        Method("CMD_CopySaveString", &H::CMD_CopySaveString),
        Method("CMD_SetMapSave", &H::CMD_SetMapSave, true),
        Method("CMD_SaveLocalSaveSlot1", &H::CMD_SaveLocalSaveSlot1),
        Method("CMD_SaveLocalSaveSlot2", &H::CMD_SaveLocalSaveSlot2),
        Method("CMD_SaveLocalSaveSlot3", &H::CMD_SaveLocalSaveSlot3),
        Method("CMD_LoadLocalSaveSlot1", &H::CMD_LoadLocalSaveSlot1, true),
        Method("CMD_LoadLocalSaveSlot2", &H::CMD_LoadLocalSaveSlot2, true),
        Method("CMD_LoadLocalSaveSlot3", &H::CMD_LoadLocalSaveSlot3, true),
    };
    return table;
}

// Stores a play time with a fraction and logs what the prefs give back, so the log shows how the
// fraction survived. The value overwrites the stored play time and stays there.
void DebugSavegameCommand::CMD_SaveDecimalPayTime() {
    PlayerPrefs::SetFloat("playTime", 999.9f);
    PlayerPrefs::Save();
    engine::Log::Info("PlayTime Persisted As: " + engine::Numbers::Float(PlayerPrefs::GetFloat("playTime")));
}

void DebugSavegameCommand::CMD_LoadJSONSave(std::string json) {
    // The same checked reader as a cloud save: a text that does not read changes nothing.
    std::string error;
    if (!CloudSave::CloudSaveRead(json, true, {}, &error)) {
        engine::Log::Warning("the save text was not loaded: " + error);
        return;
    }
    // Reached after a successful read, so a rejected text does not lead to a cloud save.
    DebugCloudSave();
}

void DebugSavegameCommand::CMD_CopySaveString() {
    std::string text = CloudSave::CloudSaveWrite();
    engine::Clipboard::SetText(text);
    engine::Log::Info("Save clipboarded: " + text);
}

void DebugSavegameCommand::CMD_SetMapSave() {
    std::optional<std::string> text = engine::Resources::LoadText(kSampleSave);
    if (!text) {
        engine::Log::Warning(std::string("the sample save ") + kSampleSave + " is missing");
        return;
    }
    std::string error;
    if (!CloudSave::CloudSaveRead(*text, true, {}, &error)) {
        engine::Log::Warning("the sample save was not loaded: " + error);
        return;
    }
    // The cloud save is asked for before the quit, while the program is still running. Without a
    // current engine the quit is skipped and the program goes on with the loaded save.
    DebugCloudSave();
    if (engine::Engine* e = engine::Engine::Current()) e->Quit();
}

// Slot 2 lives under the pref "SaveSlot2", and a new save replaces what the slot held. Since the
// slots are prefs, CMD_ClearAllPrefs and CMD_ResetCloud erase them as well.
void DebugSavegameCommand::SaveSlot(int n) { PlayerPrefs::SetString("SaveSlot" + std::to_string(n), CloudSave::CloudSaveWrite()); }

// An empty text stands for a slot that was not filled, so it is reported and left alone. A text
// that does not read leaves the program running; one that does ends it. Unlike CMD_SetMapSave, no
// cloud save is asked for, so the cloud copy is not replaced here.
void DebugSavegameCommand::LoadSlot(int n) {
    std::string text = PlayerPrefs::GetString("SaveSlot" + std::to_string(n), "");
    if (text.empty()) {
        engine::Log::Info("Local save index " + std::to_string(n) + " not found");
        return;
    }
    std::string error;
    if (!CloudSave::CloudSaveRead(text, true, {}, &error)) {
        engine::Log::Warning("local save slot " + std::to_string(n) + " was not loaded: " + error);
        return;
    }
    if (engine::Engine* e = engine::Engine::Current()) e->Quit();
}

void DebugSavegameCommand::CMD_SaveLocalSaveSlot1() { SaveSlot(1); }
void DebugSavegameCommand::CMD_SaveLocalSaveSlot2() { SaveSlot(2); }
void DebugSavegameCommand::CMD_SaveLocalSaveSlot3() { SaveSlot(3); }
void DebugSavegameCommand::CMD_LoadLocalSaveSlot1() { LoadSlot(1); }
void DebugSavegameCommand::CMD_LoadLocalSaveSlot2() { LoadSlot(2); }
void DebugSavegameCommand::CMD_LoadLocalSaveSlot3() { LoadSlot(3); }

// --- DebugTutorialCommand ------------------------------------------------------------------------------

void DebugTutorialCommand::Init() {}

const std::vector<CommandMethod>& DebugTutorialCommand::Methods() const {
    using H = DebugTutorialCommand;
    static const std::vector<CommandMethod> table = {
        Method("CMD_ResetPrivacyPopup", &H::CMD_ResetPrivacyPopup),
        Method("CMD_ClearAllPrefs", &H::CMD_ClearAllPrefs, true),
        Method("CMD_ResetSave", &H::CMD_ResetSave),
        Method("CMD_SkipAllTutorials", &H::CMD_SkipAllTutorials),
        Method("CMD_ResetAllTutorials", &H::CMD_ResetAllTutorials),
        Method("CMD_ResetTutorialWaves", &H::CMD_ResetTutorialWaves),
        Method("CMD_SetPlayTime", &H::CMD_SetPlayTime),
        Method("CMD_ForceCloudSave", &H::CMD_ForceCloudSave),
        Method("CMD_ClearLegacyCloudSave", &H::CMD_ClearLegacyCloudSave, true),
        Method("CMD_ClearCloudSave", &H::CMD_ClearCloudSave, true),
    };
    return table;
}

void DebugTutorialCommand::CMD_ResetPrivacyPopup() { PlayerPrefs::SetInt(PrivacyManager::KEY_ACCEPTANCE, 0); }
// Unlike CMD_ResetCloud this asks for no cloud save, so the cloud copy stays as it was; values
// held in the save model are not reset here either.
void DebugTutorialCommand::CMD_ClearAllPrefs() { PlayerPrefs::DeleteAll(); }
void DebugTutorialCommand::CMD_ResetSave() { PSC::ResetStats(true); }

// The bound is inclusive: if tutorialSteps were 20, the prefs for 0 to 20 would be written, 21 of
// them. Each is tutorialPrefix followed by the number, and CMD_ResetAllTutorials must cover the
// same range to undo this.
void DebugTutorialCommand::CMD_SkipAllTutorials() {
    for (int i = 0; i <= tutorialSteps; ++i) PlayerPrefs::SetInt(tutorialPrefix + std::to_string(i), 1);
}

void DebugTutorialCommand::CMD_ResetAllTutorials() {
    for (int i = 0; i <= tutorialSteps; ++i) PlayerPrefs::SetInt(tutorialPrefix + std::to_string(i), 0);
}

void DebugTutorialCommand::CMD_ResetTutorialWaves() {
    PSC::tutorialSpecialArmy = false;
    PSC::tutorialSpecialElephants = false;
}

// Sets the value in the model, while CMD_SaveDecimalPayTime writes the stored one.
void DebugTutorialCommand::CMD_SetPlayTime(float value) { PSC::playTime = value; }
void DebugTutorialCommand::CMD_ForceCloudSave() { DebugCloudSave(); }

// Replaces a named cloud save in two steps: open it, then commit new bytes from the callback of
// the open. Control may return before either callback has run, so the outcome is reported through
// the log. dataString carries the text between the steps; the lambda captures only the name, so
// dataString has to be a static member.
void DebugTutorialCommand::OverwriteCloudSave(const std::string& name, const std::string& text) {
    dataString = text;
    engine::Log::Info("Clearing the cloud save " + name);
    // Reads from the network and not from a local cache, and settles a conflict in favour of the
    // most recently saved copy, without asking. The name is captured by value because the
    // reference parameter may be gone when the callback runs.
    platform::GameServices::OpenWithAutomaticConflictResolution(
        name, platform::DataSource::ReadNetworkOnly, platform::ConflictResolutionStrategy::UseMostRecentlySaved,
        [name](platform::SavedGameRequestStatus status, const platform::SavedGameMetadata& game) {
            // Without a successful open there is no saved game to commit to, so this ends before
            // the commit.
            if (status != platform::SavedGameRequestStatus::Success) {
                engine::Log::Warning("Clearing the cloud save " + name + " failed: " +
                                     platform::SavedGameRequestStatusName(status));
                return;
            }
            platform::SavedGameMetadataUpdate update;
            update.description = "";
            update.playedTimeSeconds = 0.0;
            // The text goes up as raw bytes, without a terminator; an empty text gives an empty
            // save.
            std::vector<uint8_t> bytes(dataString.begin(), dataString.end());
            platform::GameServices::CommitUpdate(
                game, update, bytes, [name](platform::SavedGameRequestStatus committed, const platform::SavedGameMetadata&) {
                    if (committed == platform::SavedGameRequestStatus::Success)
                        engine::Log::Info("The cloud save " + name + " was cleared");
                    else
                        engine::Log::Warning("Clearing the cloud save " + name + " failed: " +
                                             platform::SavedGameRequestStatusName(committed));
                });
        });
}

// The legacy save is named by the bare application identifier; CMD_ClearCloudSave adds "_nv". For
// an identifier app.demo the names are app.demo and app.demo_nv, so each command leaves the
// other's save alone.
void DebugTutorialCommand::CMD_ClearLegacyCloudSave(std::string cloudSaveData) {
    OverwriteCloudSave(platform::DeviceInfo::ApplicationIdentifier(), cloudSaveData);
}

void DebugTutorialCommand::CMD_ClearCloudSave(std::string cloudSaveData) {
    OverwriteCloudSave(platform::DeviceInfo::ApplicationIdentifier() + "_nv", cloudSaveData);
}

// --- the panel's holders --------------------------------------------------------------------------------

std::vector<std::shared_ptr<AbstractCommanderHolder>> MakeAllCommandHolders() {
    // Callers of this function get their holders from this list, so a new holder class has to be
    // added here. Each call makes fresh holders, owned through the returned shared pointers.
    return {
        std::make_shared<DebugGameplayCommand>(),   std::make_shared<DebugMapCommand>(),
        std::make_shared<DebugDailiesCommand>(),    std::make_shared<DebugAdsCommand>(),
        std::make_shared<DebugOfferPacksCommand>(), std::make_shared<DebugPromoGemsCommand>(),
        std::make_shared<DebugPanelsCommand>(),     std::make_shared<DebugLocalAB>(),
        std::make_shared<DebugCalendarCommand>(),   std::make_shared<DebugGeneralCommand>(),
        std::make_shared<DebugNotificationsCommand>(), std::make_shared<DebugSavegameCommand>(),
        std::make_shared<DebugTutorialCommand>(),
    };
}
