#pragma once
// The daily rewards window: a week of daily gifts and four milestones from the
// calendar, the month's progress bar, the countdown to the next gift, the
// reminders toggle, and the missions panel on its second tab. OpenRewardsPanel
// is the home screen's button that opens it and pulses while something waits.
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "engine/Toggle.h"
#include "framework/UILayersController.h"
#include "liveops/CalendarManager.h"
#include "progression/CardBase.h"
#include "liveops/DailyMissionUIElement.h"

// One gift slot: the state picture, the amount and the glow.
class DailyRewardUI : public engine::Component {
public:
    engine::Ref<engine::Image> rewardImage, glow;
    engine::Ref<engine::Image> colorPedestal;   // gold once claimed, white before
    static constexpr engine::Color kPedestalClaimed{229 / 255.0f, 207 / 255.0f, 49 / 255.0f, 1};
    engine::Ref<engine::Text> amountText;
    int day = 0;
    bool milestone = false;
    // A milestone's seal, over its box once it was taken (a month's stamps come from the day count).
    engine::Ref<engine::Image> stamp;
    void SetDay(int d) { day = d; }
    void ShowRewardInUI(int rewardType, int rewardState, int rewardAmount, bool timerFinished);
    void ShowStamp(bool on);
    // The seal pressed down in front of the player, as the claim is made.
    void PressStamp();
    void TurnAllSpritesOff();
    void ClaimReward();

private:
    void ShowMilestoneInUI(int rewardState, bool timerFinished);
};

class DailiesRewardUIWindow : public engine::Component {
public:
    static constexpr int kDailySlots = 7;
    static constexpr int kMilestones = 4;
    static constexpr int kMonthDays = 30;

    std::vector<engine::Ref<DailyRewardUI>> dailySlots, milestoneSlots;
    engine::Ref<engine::GameObject> DailyGiftsPanel, WeeklyMissionsPanel, missionsNotification;
    engine::Ref<RewardsTabNotification> missionsTabNotification;  // on the missions tab, its mark missionsNotification
    bool missionNotificationPlaying = false;
    // The cards a card gift drew, shown over the window until its "CloseBtn" is pressed.
    engine::Ref<engine::GameObject> RewardsParent;
    static constexpr const char* kRewardsCloseName = "CloseBtn";
    static constexpr float kGiftCardSpacing = 260;
    void ShowGiftCard(const CardBase& card);
    void DisableRewardsParent();
    static constexpr const char* kPotionDropTemplate = "Canvas/CanvasPotasIAP";
    static constexpr const char* kGemDropTemplate = "Canvas/CanvasCrystalIAP";
    // 5 x amount + 5 falling icons per potion or gem gift, at most as many as can move at once.
    static int DropCount(int amount);
    static void DropIcons(const char* path, int amount);
    engine::Ref<engine::Text> windowTitle, timerText;
    engine::Ref<engine::Image> progressBar;
    engine::Ref<engine::Toggle> notificationsToggle;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void LoadRewards();
    void ClaimReward(int day);
    // The claim and whatever goes `alongside` it are saved in one write.
    bool ClaimWithoutReward(int day, const std::function<void()>& alongside = nullptr);
    void ClaimMilestone(int day);
    // The seventh gift: the pop-up grants instead of the entry.
    void ClaimLastRewardWeek();
    void AssignReward(int type, int amount);
    void OpenDailyGiftsPanel();
    void OpenWeeklyMissionsPanel();
    void SetWindowTitle(int activeSection);
    void UpdateProgressBar(int currentDay);
    // The milestones' stamps by the month's day count: each week's milestone taken shows its seal.
    void SaveMonthyUIProgress();
    void ToggleNotifications(bool isOn);
    void ButtonPressClose();
    void RefreshMissionNotification();
    void ClearMonthDisplay();

private:
    void PressPendingStamp();
    UILayer layer;
    // The milestone whose seal waits to be pressed until the window is on top again (its chest's
    // screen opens over it); -1: none.
    int pendingStamp_ = -1;
};

class OpenRewardsPanel : public engine::Component {
public:
    engine::Ref<engine::GameObject> exclamation;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Open();
    void OnRewardClaimable();
    void OnRewardClaimed();
    // The remote configuration, the calendar and the network all answer.
    static bool CanOpen();

private:
    bool playing_ = false;
    bool listening_ = false;
};

// The automatic opening happens once a process.
struct DailyGiftState {
    static inline bool IsDailyGiftInstantiated = false;
};
