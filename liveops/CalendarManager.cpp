/*
 * Lets the player claim one gift per finished one-day countdown and keeps the position in the
 * month across runs. Awake makes the timers, Initialize loads the month (the save first, then the
 * configured text) and connects the handlers, and TryInitializeCalendar then sets the timers
 * going, doing nothing before Initialize has succeeded. A claim goes through NotifyRewardClaimed,
 * which moves the model's index on and saves it together with the grant. The index runs over
 * entries of the gift list, while PlayerSaveController's day count runs over claims of the month,
 * and the two have to be kept in step.
 */
#include "liveops/CalendarManager.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Numbers.h"
#include "engine/PlayerPrefs.h"
#include "framework/LogHelper.h"
#include "framework/TarvelEngine.h"
#include "framework/TarvelTimeManager.h"
#include "services/AnalyticEvents.h"
#include "services/LocalNotificationsManager.h"
#include "services/ServerTimeManager.h"
#include "state/ConfigPrefsController.h"
#include "state/PlayerSaveController.h"

using engine::PlayerPrefs;

// --- the month -------------------------------------------------------------------------------

void CalendarDataModel::CurrentDayClaimed() {
    // An index outside the list marks nothing, but the step below still runs and sends an index
    // past the end back to 0.
    if (currentIndex >= 0 && currentIndex < static_cast<int>(calendarRewards.size()))
        calendarRewards[static_cast<size_t>(currentIndex)].SetRewardClaimed();
    IncrementCalendarDay();
}

void CalendarDataModel::IncrementCalendarDay() {
    ++currentIndex;
    // With indexToReset 8, claiming daily entry 6 gives 7, the first milestone, and claiming that
    // gives 8 and starts over at 0. indexToReset is not among the saved fields, yet a month
    // reloaded at milestone 9 still resets, as 10 is past the default 8.
    if (currentIndex >= indexToReset || currentIndex >= static_cast<int>(calendarRewards.size())) ResetCalendarProgress();
}

void CalendarDataModel::ResetCalendarProgress() {
    for (auto& r : calendarRewards) r.ResetClaimStatus();
    currentIndex = 0;
    // Flags and index are already cleared when the handlers run, because one of them,
    // ReloadRewardsFromJson, may replace the manager's model.
    if (EvtCalendarReset->CallbackCount() > 0) EvtCalendarReset->Dispatch();
}

void CalendarDataModel::RepairIndexToRewardMonth(int specialIndex) {
    // The value is the month's day count, read at the claim that has just been made. At 15 the
    // seventh gift of week two has moved the index from 6 to 7, the milestone of week one, so it
    // is put on 8 instead, and indexToReset 9 ends the week right after that milestone.
    switch (specialIndex) {
    case 15: currentIndex = 8; indexToReset = 9; break;
    case 23: currentIndex = 9; indexToReset = 10; break;
    case 31: currentIndex = 10; indexToReset = 11; break;
    case 39:
        indexToReset = kDefaultIndexToReset;
        ResetCalendarProgress();
        break;
    default: break;
    }
}

bool CalendarDataModel::PlaceAtMonthDay(int dayCount) {
    if (dayCount < 1 || dayCount > kMonthClaims) return false;
    // Weeks of eight claims: seven daily gifts, then the week's milestone (entries 7 to 10).
    const int week = (dayCount - 1) / 8;
    // Day count 10 gives week 1, inWeek 1 and entry 1; day count 16 gives week 1, inWeek 7 and
    // entry 8, the second milestone.
    const int inWeek = (dayCount - 1) % 8;
    const int daily = std::min(inWeek, 7);
    const int index = inWeek < 7 ? inWeek : 7 + week;
    // Tested before anything is changed, so a refusal leaves the model as it was.
    if (index >= static_cast<int>(calendarRewards.size())) return false;
    for (int i = 0; i < static_cast<int>(calendarRewards.size()); ++i) {
        if (i < daily) calendarRewards[static_cast<size_t>(i)].SetRewardClaimed();
        else calendarRewards[static_cast<size_t>(i)].ResetClaimStatus();
    }
    currentIndex = index;
    // One past the milestone, as in RepairIndexToRewardMonth: 9 for entry 8.
    indexToReset = inWeek < 7 ? kDefaultIndexToReset : kDefaultIndexToReset + week;
    return true;
}

std::string CalendarDataModel::ToJson() const { return engine::Json::ToJson(*this); }

// --- the save --------------------------------------------------------------------------------

void CalendarSaveManager::DeleteCalendarProgress() {
    PlayerPrefs::DeleteKey(CALENDARSAVEDKEY);
    PlayerPrefs::Save();
}

void CalendarSaveManager::SaveCalendarProgress(const std::string& json) {
    PlayerPrefs::SetString(CALENDARSAVEDKEY, json);
    PlayerPrefs::Save();
}

void CalendarSaveManager::SaveCalendarProgress(const CalendarDataModel& model) { SaveCalendarProgress(model.ToJson()); }

std::shared_ptr<CalendarDataModel> CalendarSaveManager::LoadFromJson(const std::string& json) {
    if (json.empty()) return nullptr;
    auto model = std::make_shared<CalendarDataModel>();
    if (!engine::Json::FromJson(json, *model)) return nullptr;
    // Both the save and the configured text come through here, so either is held to the range: -5
    // becomes 0 and 20000 becomes 10000.
    for (DailyRewardDataModel& gift : model->calendarRewards) {
        const int kept = std::clamp(gift.amountOfReward, 0, CalendarDataModel::kMaxGiftAmount);
        if (kept == gift.amountOfReward) continue;
        LogHelper::LogError("CalendarData. A gift of " + std::to_string(gift.amountOfReward) + " is taken as " +
                            std::to_string(kept));
        gift.amountOfReward = kept;
    }
    return model;
}

bool CalendarSaveManager::IsCalendarDataValid(const CalendarDataModel* model) {
    return model && static_cast<int>(model->calendarRewards.size()) >= CalendarDataModel::kMonthEntries &&
           model->currentIndex >= 0 && model->currentIndex < static_cast<int>(model->calendarRewards.size());
}

std::shared_ptr<CalendarDataModel> CalendarSaveManager::LoadCalendarDataFromPlayerSave() {
    LogHelper::Log("CalendarData. Loading from player save");
    if (!PlayerPrefs::HasKey(CALENDARSAVEDKEY)) return nullptr;
    auto model = LoadFromJson(PlayerPrefs::GetString(CALENDARSAVEDKEY, ""));
    // The check accepts null, so text that could not be parsed is also deleted below, only without
    // the warning.
    if (IsCalendarDataValid(model.get())) return model;
    if (model) LogHelper::LogWarning("CalendarData. The saved month is not a whole month; it is replaced");
    DeleteCalendarProgress();
    return nullptr;
}

std::shared_ptr<CalendarDataModel> CalendarSaveManager::LoadCalendarDataFromConfig(const std::string& defaultConfig) {
    LogHelper::Log("CalendarData. Loading from config");
    auto model = LoadFromJson(defaultConfig);
    if (IsCalendarDataValid(model.get())) return model;
    if (model) LogHelper::LogError("CalendarData. The configured month has fewer than 11 gifts or a bad index; refused");
    return nullptr;
}

// --- the manager -----------------------------------------------------------------------------

void CalendarManager::Awake() {
    if (_instance && _instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    _instance = engine::Ref<CalendarManager>(this);
    auto day = [](const char* key) {
        TarvelTimerConfiguration c;
        c.time = kDaySeconds;
        c.countdown = true;
        return std::make_shared<TarvelTimer>(c, key, true);
    };
    if (!_calendarTimer) _calendarTimer = day(kTimerKey);
    if (!_calendarTimeout) _calendarTimeout = day(kTimeoutTimerKey);
}

void CalendarManager::Start() { Initialize(); }

void CalendarManager::OnDestroy() {
    // _timerConnected also stands for _calendarTimer being set: a duplicate that left Awake early
    // has neither.
    if (_timerConnected) _calendarTimer->onFinish.RemoveCallback(engine::Bind(this, &CalendarManager::CalendarTimerFinished), true);
    if (TarvelTimeManager* time = TarvelTimeManager::Instance())
        time->onTimeSave.RemoveCallback(engine::Bind(this, &CalendarManager::SetNotification), true);
    if (_configModel) _configModel->EvtCalendarReset->RemoveCallback(engine::Bind(this, &CalendarManager::ReloadRewardsFromJson), true);
    // A duplicate being destroyed must not clear the reference to the live manager.
    if (!_instance || _instance.get() == this) _instance.reset();
}

void CalendarManager::ResetForTests() {
    _instance.reset();
    OnRewardClaimeable.RemoveAllCallbacks();
    OnRewardClaimed.RemoveAllCallbacks();
    clearMonthDisplay = nullptr;
}

void CalendarManager::OnApplicationPause(bool paused) {
    if (!paused) SetNotification();
}

void CalendarManager::Initialize() {
    ServerTimeManager* clock = ServerTimeManager::Instance();
    if (!clock || !clock->IsAvailable) {
        LogHelper::LogWarning("Calendar: no server time; the calendar stays closed this run");
        return;
    }
    if (_initialized) return;
    // A player who turned the reminders off keeps them off after a restart.
    _allowNotifications = PlayerSaveController::AllowCalendarNotifications();
    if (!TryLoadProgress()) return;
    _configModel->EvtCalendarReset->AddCallback(engine::Bind(this, &CalendarManager::ReloadRewardsFromJson));
    if (TarvelTimeManager* time = TarvelTimeManager::Instance()) {
        const auto handler = engine::Bind(this, &CalendarManager::SetNotification);
        if (!time->onTimeSave.HasCallback(handler)) time->onTimeSave.AddCallback(handler);
    }
    if (!_timerConnected) {
        _calendarTimer->onFinish.AddCallback(engine::Bind(this, &CalendarManager::CalendarTimerFinished));
        _timerConnected = true;
    }
    // Must be set before the call below, which returns at once while it is false.
    _initialized = true;
    // The main scene may have loaded the save before the calendar started.
    if (PlayerSaveController::onLoadInitialComplete) TryInitializeCalendar();
}

bool CalendarManager::TryLoadProgress() {
    _configModel = CalendarSaveManager::LoadCalendarDataFromPlayerSave();
    if (!_configModel) {
        _configModel = CalendarSaveManager::LoadCalendarDataFromConfig(ConfigPrefsController::calendarRewardsJson);
        if (!_configModel) return false;
        // The saved month is gone (an update deletes it) while the day count
        // went on: the configured month starts where the count stands.
        const int count = PlayerSaveController::currentDayInMonth();
        // A count of 1 leaves the configured index alone. A count of 12 puts the month on entry 3,
        // while 40 is refused and the count itself goes back to 1.
        if (count != 1 && !_configModel->PlaceAtMonthDay(count)) {
            LogHelper::LogWarning("Calendar: day count " + std::to_string(count) + " is outside the month; the month starts again");
            PlayerSaveController::currentDayInMonth(1);
        } else if (count != 1) {
            LogHelper::Log("Calendar: the configured month starts at day " + std::to_string(count));
        }
    }
    SaveCalendarProgress();
    return true;
}

void CalendarManager::ReloadRewardsFromJson() {
    // Without a usable configured month the just-reset one stays.
    auto fresh = CalendarSaveManager::LoadCalendarDataFromConfig(ConfigPrefsController::calendarRewardsJson);
    if (!fresh) {
        LogHelper::LogWarning("Calendar: the configured month cannot replace the reset one; it is kept");
        return;
    }
    // The old model loses the manager's reference here, possibly in the middle of its own reset,
    // so callers of a reset hold a copy of the pointer.
    _configModel = std::move(fresh);
}

void CalendarManager::CalendarTimerFinished() {
    OnRewardClaimeable.Dispatch();
    const int index = GetActiveDay();
    int day = 0;
    if (index >= 0 && index <= 6) day = index + 1;
    else if (IsRewardClaimeable()) {
        // These days are labels for the event, not month counts: PlaceAtMonthDay puts entry 8 at
        // count 16, while 15 is sent here. A milestone is sent only if it can be claimed; daily
        // entries are sent without that test.
        switch (index) {
        case 7: day = 8; break;
        case 8: day = 15; break;
        case 9: day = 22; break;
        case 10: day = 30; break;
        default: break;
        }
    }
    if (day > 0) CalendarActiveDayAnalyticEvent::Instance()->Send(day);
}

void CalendarManager::TryInitializeCalendar() {
    if (!_initialized) return;
    if (TarvelTimeManager* time = TarvelTimeManager::Instance()) {
        time->AddExistingTimer(_calendarTimer);
        time->AddExistingTimer(_calendarTimeout);
    } else {
        _calendarTimer->Init();
        _calendarTimeout->Init();
    }
    SaveCalendarProgress();
}

CalendarRewardClaimStatus CalendarManager::GetStatusForReward(int index) const {
    if (!_configModel || index < 0 || index >= static_cast<int>(_configModel->calendarRewards.size()))
        return CalendarRewardClaimStatus::NONE;
    if (_configModel->calendarRewards[static_cast<size_t>(index)].IsClaimed()) return CalendarRewardClaimStatus::CLAIMED;
    // Claimed entries were answered above, so what falls through to NONE is an unclaimed entry
    // already passed, such as milestone 7 while the index is 8.
    if (index > _configModel->currentIndex) return CalendarRewardClaimStatus::PENDING;
    if (index == _configModel->currentIndex) return CalendarRewardClaimStatus::ACTIVE;
    return CalendarRewardClaimStatus::NONE;
}

std::string CalendarManager::GetTimeRemaining() const {
    return TarvelTimeUtils::GetFormattedSecondsAsClock(_calendarTimer ? _calendarTimer->currentValue : 0.0f);
}

void CalendarManager::NotifyRewardClaimed(const std::function<void()>& grant) {
    if (!_configModel) return;
    // Sent before the model moves on, so entry 0 is reported as 1.
    CalendarRewardClaimedAnalyticEvent::Instance()->Send(_configModel->currentIndex + 1);
    OnRewardClaimed.Dispatch();
    // SetNotificationRepeat below does nothing unless this timer is running and unfinished, so the
    // restart has to come before it.
    _calendarTimer->Restart();
    _calendarTimeout->Restart();
    // The month's reset may replace the live model while it runs.
    const auto claimed = _configModel;
    claimed->CurrentDayClaimed();
    // Applied to _configModel, not to claimed, because a reset may just have put a new month
    // there; the day count is read before grant runs.
    _configModel->RepairIndexToRewardMonth(PlayerSaveController::currentDayInMonth());
    // The claim is only staged: written on its own, a crash before the grant's
    // save would leave the gift claimed and never paid.
    if (_configModel) PlayerPrefs::SetString(CalendarSaveManager::CALENDARSAVEDKEY, _configModel->ToJson());
    if (grant) grant();
    PlayerSaveController::CheckpointSave();
    SetNotificationRepeat();
    if (TarvelEngine::CloudSaveGame) TarvelEngine::CloudSaveGame();
}

void CalendarManager::SaveCalendarProgress() {
    if (_configModel) CalendarSaveManager::SaveCalendarProgress(*_configModel);
}

void CalendarManager::ToggleAllowNotifications(bool allow) {
    _allowNotifications = allow;
    PlayerSaveController::AllowCalendarNotifications(allow);
    if (allow) SetNotification();
    else if (LocalNotificationsManager* n = LocalNotificationsManager::Instance()) n->CancelNotification(CALENDAR_NOTIFICATION_ID);
}

namespace {
std::string Text(const char* key) { return engine::Localization::Get(key); }
}

void CalendarManager::SetNotification() {
    LocalNotificationsManager* n = LocalNotificationsManager::Instance();
    if (!_calendarTimer || _calendarTimer->finished() || !_calendarTimer->running || !_allowNotifications || !n) return;
    n->CancelNotification(CALENDAR_NOTIFICATION_ID);
    // A remainder that rounds to 0, such as 0.3 seconds, schedules nothing, though the old
    // notification is already cancelled.
    const int seconds = engine::RoundToInt(_calendarTimer->currentValue);
    if (seconds > 0)
        n->ScheduleNotification(seconds, Text("CALENDAR/notification_title"), Text("CALENDAR/notification_body"),
                                CALENDAR_NOTIFICATION_ID, 0);
}

void CalendarManager::SetNotificationRepeat() {
    LocalNotificationsManager* n = LocalNotificationsManager::Instance();
    if (!_calendarTimer || _calendarTimer->finished() || !_calendarTimer->running || !_allowNotifications || !n) return;
    n->CancelNotification(CALENDAR_NOTIFICATION_ID);
    // The id is the one SetNotification uses, so the later of the two calls replaces the other's
    // notification; a day is passed both as the delay and in the last place, where SetNotification
    // passes 0.
    n->ScheduleNotification(kRepeatSeconds, Text("CALENDAR/notification_title"), Text("CALENDAR/notification_body"),
                            CALENDAR_NOTIFICATION_ID, kRepeatSeconds);
}

void CalendarManager::ResetCalendarProgress() {
    // The local copy keeps the model alive while its reset handler replaces _configModel.
    if (const auto model = _configModel) model->ResetCalendarProgress();
}

void CalendarManager::ResetWeeklyProgress() {
    if (clearMonthDisplay) clearMonthDisplay();
    PlayerSaveController::currentDayInMonth(1);
    if (const auto model = _configModel) {
        // ResetCalendarProgress leaves indexToReset as it is, so after the fourth week it could
        // stay at 11 and the first milestone would not end its week.
        model->ResetIndex();
        model->ResetCalendarProgress();
    }
}
