#pragma once
// The daily calendar: a month of gifts (entries 0-6 a week's daily gifts, 7-10
// the milestones closing weeks 1-4) from the remote "calendar" text, its
// progress stored under "PlayerCalendar", paced by a one-day countdown that
// also counts the time the game was closed.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Json.h"
#include "engine/Ref.h"
#include "framework/TarvelSignal.h"
#include "framework/TarvelTimer.h"

struct DailyRewardDataModel {
    enum class typeOfRewardEnum : int32_t {
        Potion = 0, Gem = 1, BronzeCard = 2, SilverCard = 3, GoldCard = 4,
        BronzeChest = 5, SilverChest = 6, GoldChest = 7, MasterChest = 8,
    };
    int32_t typeOfReward = 0;
    int32_t amountOfReward = 0;
    bool _rewardClaimed = false;

    int TypeOfReward() const { return typeOfReward; }
    int AmountOfReward() const { return amountOfReward; }
    bool IsClaimed() const { return _rewardClaimed; }
    void SetRewardClaimed() { _rewardClaimed = true; }
    void ResetClaimStatus() { _rewardClaimed = false; }

    static constexpr auto Fields() {
        using engine::Json::Field;
        return engine::Json::Fields(Field("typeOfReward", &DailyRewardDataModel::typeOfReward),
                                    Field("amountOfReward", &DailyRewardDataModel::amountOfReward),
                                    Field("_rewardClaimed", &DailyRewardDataModel::_rewardClaimed));
    }
};

enum class CalendarRewardClaimStatus : int32_t { CLAIMED = 0, ACTIVE = 1, PENDING = 2, NONE = 3 };

class CalendarDataModel {
public:
    static constexpr int kDefaultIndexToReset = 8;
    // The window draws entries 0 to 10.
    static constexpr int kMonthEntries = 11;
    // Far above any gift the game ships (25 potions, 4 gems, 1 card): a gift
    // outside 0 to this is held to it, so a bad month can neither take
    // currency away nor stall the claim granting millions of cards.
    static constexpr int kMaxGiftAmount = 10000;

    // Shared so that the model stays a plain copyable record.
    std::shared_ptr<TarvelSignal> EvtCalendarReset = std::make_shared<TarvelSignal>();
    std::vector<DailyRewardDataModel> calendarRewards;
    int32_t currentIndex = 0;
    int indexToReset = kDefaultIndexToReset;

    int CurrentDay() const { return currentIndex; }
    void CurrentDayClaimed();
    void IncrementCalendarDay();
    void ResetCalendarProgress();
    void RepairIndexToRewardMonth(int specialIndex);
    void ResetIndex() { indexToReset = kDefaultIndexToReset; }
    // Puts a fresh month at the entry that the month's day count `dayCount`
    // (1 to 32) claims, the week's earlier gifts claimed: a month rebuilt from
    // the configuration (after an update) must agree with the count, or the
    // milestone comes up on a count at which it cannot be claimed. False for
    // a count outside the month (the model is left at its start).
    bool PlaceAtMonthDay(int dayCount);
    static constexpr int kMonthClaims = 32;

    std::string ToJson() const;

    static constexpr auto Fields() {
        using engine::Json::Field;
        return engine::Json::Fields(Field("calendarRewards", &CalendarDataModel::calendarRewards),
                                    Field("currentIndex", &CalendarDataModel::currentIndex));
    }
};

class CalendarSaveManager {
public:
    static constexpr const char* CALENDARSAVEDKEY = "PlayerCalendar";
    static void DeleteCalendarProgress();
    static void SaveCalendarProgress(const std::string& json);
    static void SaveCalendarProgress(const CalendarDataModel& model);
    static std::shared_ptr<CalendarDataModel> LoadCalendarDataFromPlayerSave();
    static std::shared_ptr<CalendarDataModel> LoadCalendarDataFromConfig(const std::string& defaultConfig);
    static std::shared_ptr<CalendarDataModel> LoadFromJson(const std::string& json);
    // Enough entries for a whole month and an index inside the list: shorter
    // lists would send the window past their end.
    static bool IsCalendarDataValid(const CalendarDataModel* model);
};

class CalendarManager : public engine::Component {
public:
    static constexpr int CALENDAR_NOTIFICATION_ID = 99;
    static constexpr const char* kTimerKey = "DailyRewardTimer";
    static constexpr const char* kTimeoutTimerKey = "DailyRewardTimerTimeout";
    static constexpr float kDaySeconds = 24 * 60 * 60;
    static constexpr int kRepeatSeconds = 86400;

    static inline TarvelSignal OnRewardClaimeable;
    static inline TarvelSignal OnRewardClaimed;

    static CalendarManager* Instance() { return _instance.get(); }

    std::shared_ptr<TarvelTimer> _calendarTimer;
    std::shared_ptr<TarvelTimer> _calendarTimeout;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    void Initialize();
    bool Initialized() const { return _initialized; }
    // Hands the timers to the time manager (once the main scene has loaded the save).
    void TryInitializeCalendar();
    CalendarDataModel* GetCalendarModel() const { return _configModel.get(); }
    // A calendar that did not start has no gift to claim, whatever its timer says.
    bool IsRewardClaimeable() const { return _initialized && _calendarTimer && _calendarTimer->finished(); }
    CalendarRewardClaimStatus GetStatusForReward(int index) const;
    int GetActiveDay() const { return _configModel ? _configModel->currentIndex : 0; }
    std::string GetTimeRemaining() const;
    // Marks the day's gift claimed, runs `grant` (what the gift pays), and saves
    // the claim and the grant in one write.
    void NotifyRewardClaimed(const std::function<void()>& grant = nullptr);
    void SaveCalendarProgress();
    bool AllowNotifications() const { return _allowNotifications; }
    void ToggleAllowNotifications(bool allow);
    void SetNotification();
    void SetNotificationRepeat();
    void ResetCalendarProgress();
    void ResetWeeklyProgress();
    // What the month-end reset asks of the window (its display).
    static inline std::function<void()> clearMonthDisplay;

    static void ResetForTests();

private:
    bool TryLoadProgress();
    void ReloadRewardsFromJson();
    void CalendarTimerFinished();

    static inline engine::Ref<CalendarManager> _instance;
    std::shared_ptr<CalendarDataModel> _configModel;
    bool _allowNotifications = true;
    bool _initialized = false;
    bool _timerConnected = false;
};
