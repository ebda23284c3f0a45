/*
 * Shows the calendar's daily gifts and milestones, hands out what is claimed, and drives the home
 * screen button that opens the window. The calendar owns each day's status and the timer; the
 * window redraws its slots from them every frame, so a slot holds no claim state of its own. A
 * press goes from the slot to the window, which checks the status, then moves the saved day count
 * and pays inside the calendar's claim notification. A claimed milestone also leaves a pending
 * seal, pressed later when the window is on top and game time runs. The button subscribes to
 * calendar and mission events for its mark.
 */
#include "liveops/DailiesRewardUIWindow.h"

#include <algorithm>
#include <vector>

#include "battle/MainController.h"
#include "battle/UIController.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Localization.h"
#include "engine/Numbers.h"
#include "engine/Random.h"
#include "framework/LogHelper.h"
#include "framework/SfxUIController.h"
#include "framework/TarvelInjector.h"
#include "framework/UIGenericDialog.h"
#include "framework/UIManager.h"
#include "engine/Resources.h"
#include "engine/Tween.h"
#include "engine/RectTransform.h"
#include "progression/CardsController.h"
#include "progression/CardUI.h"
#include "progression/CardBase.h"
#include "liveops/MissionsManager.h"
#include "liveops/StampAnimation.h"
#include "liveops/UIResumeRewardsPopUp.h"
#include "liveops/WeeklyRewardsController.h"
#include "progression/ClaimChestBehaviour.h"
#include "progression/UpgradeWindowHooks.h"
#include "services/AnalyticEvents.h"
#include "services/ConectivityManager.h"
#include "state/PlayerSaveController.h"
#include "state/RemoteConfigManager.h"
#include "platform/DeviceInfo.h"

using Type = DailyRewardDataModel::typeOfRewardEnum;

namespace {
void Play(SfxUI sound) {
    if (SfxUIController* sfx = UpgradeWindowHooks::Sfx()) sfx->PlaySound(sound);
}
CalendarManager* Calendar() { return CalendarManager::Instance(); }
// A missing calendar counts as not finished, so nothing glows or can be claimed without one.
bool TimerFinished() { return Calendar() && Calendar()->IsRewardClaimeable(); }
} // namespace

// --- a slot ---------------------------------------------------------------------------------

void DailyRewardUI::ShowRewardInUI(int rewardType, int rewardState, int rewardAmount, bool timerFinished) {
    // Out-of-range values leave the slot as it was. Type 8 is accepted for a milestone only; an
    // ordinary day stops at 7. Milestones leave through their own drawing before the type is
    // looked at again.
    if (rewardType > 8 || (!milestone && rewardType > 7) || rewardState > 3) {
        LogHelper::LogWarning("rewardState || rewardType value will be out of the index array");
        return;
    }
    if (milestone) {
        ShowMilestoneInUI(rewardState, timerFinished);
        return;
    }
    const auto state = static_cast<CalendarRewardClaimStatus>(rewardState);
    const bool active = state == CalendarRewardClaimStatus::ACTIVE;
    if (rewardImage) {
        switch (state) {
        case CalendarRewardClaimStatus::CLAIMED: rewardImage->sprite = "GiftClaimed"; break;
        case CalendarRewardClaimStatus::NONE: rewardImage->sprite = "GiftMissed"; break;
        default: rewardImage->sprite = "Gift_" + std::to_string(rewardType); break;
        }
    }
    // The glow needs both conditions: today's gift is ACTIVE while its timer still runs, but it
    // cannot be taken yet.
    if (glow) glow->gameObject()->SetActive(active && timerFinished);
    if (colorPedestal) {
        // An ACTIVE gift whose timer is still running matches neither branch and keeps the
        // pedestal colour it already had.
        if (state == CalendarRewardClaimStatus::CLAIMED || state == CalendarRewardClaimStatus::NONE) colorPedestal->color = kPedestalClaimed;
        else if (state == CalendarRewardClaimStatus::PENDING || timerFinished) colorPedestal->color = engine::Color::white();
    }
    // Claimed and missed days show no amount, and neither does an amount of 0; a pending gift of 3
    // reads "x3".
    if (amountText)
        amountText->text = (state == CalendarRewardClaimStatus::PENDING || active) && rewardAmount > 0
                               ? "x" + std::to_string(rewardAmount) : "";
}

// A milestone keeps its box in view and lays the seal over it. Its entry goes back to unclaimed when
// its week ends (the month's list starts the next week over), so a seal once shown stays until the
// day count or the month's end takes it away; a passed milestone changes nothing.
void DailyRewardUI::ShowMilestoneInUI(int rewardState, bool timerFinished) {
    const auto state = static_cast<CalendarRewardClaimStatus>(rewardState);
    if (state == CalendarRewardClaimStatus::NONE) return;
    if (rewardImage) rewardImage->sprite = "GiftMilestone";
    if (amountText) amountText->text = "";
    if (state == CalendarRewardClaimStatus::CLAIMED) ShowStamp(true);
    // An ACTIVE milestone whose timer still runs leaves the glow as it is; any other status that
    // gets here switches it off.
    if (glow) {
        if (state != CalendarRewardClaimStatus::ACTIVE) glow->gameObject()->SetActive(false);
        else if (timerFinished) glow->gameObject()->SetActive(true);
    }
}

// Sets visibility and pedestal colour but not the seal's alpha. LoadRewards can therefore call it
// every frame on a claimed milestone without revealing a seal that still waits, transparent, for
// its press.
void DailyRewardUI::ShowStamp(bool on) {
    if (engine::Image* seal = stamp.get()) seal->gameObject()->SetActive(on);
    // A taken milestone stands on gold, as a taken day does.
    if (colorPedestal) colorPedestal->color = on ? kPedestalClaimed : engine::Color::white();
}

void DailyRewardUI::PressStamp() {
    engine::Image* seal = stamp.get();
    if (!seal) return;
    // The seal's object is switched on before its animation is started, and the animation begins
    // from a fully transparent seal.
    ShowStamp(true);
    if (auto* press = seal->GetComponent<StampAnimation>()) {
        seal->color.a = 0;
        press->InitAnim();
    }
}

// Leaves the pedestal alone; ClearMonthDisplay resets that colour itself where it needs to.
void DailyRewardUI::TurnAllSpritesOff() {
    if (engine::Image* seal = stamp.get()) seal->gameObject()->SetActive(false);
    if (glow) glow->gameObject()->SetActive(false);
}

void DailyRewardUI::ClaimReward() {
    auto* window = gameObject()->GetComponentInParent<DailiesRewardUIWindow>();
    if (!window) return;
    // Three routes by position: a milestone, the last day of the week, which is claimed through a
    // pop-up instead of a direct payment, and an ordinary day. The first two choose their own
    // sound further on.
    if (milestone) {
        window->ClaimMilestone(day);
        return;
    }
    if (day == DailiesRewardUIWindow::kDailySlots - 1) {
        window->ClaimLastRewardWeek();
        return;
    }
    const auto* model = Calendar() ? Calendar()->GetCalendarModel() : nullptr;
    // Without a model, or for a day past its list, the type is -1, which matches no reward and
    // gives the default click.
    const int type = model && day < static_cast<int>(model->calendarRewards.size()) ? model->calendarRewards[day].typeOfReward : -1;
    const bool chest = type == static_cast<int>(Type::BronzeChest) || type == static_cast<int>(Type::SilverChest) ||
                       type == static_cast<int>(Type::GoldCard);
    Play(chest ? SfxUI::DailyGiftChest : SfxUI::ClickDefault);
    window->ClaimReward(day);
}

// --- the window -----------------------------------------------------------------------------

void DailiesRewardUIWindow::OnEnable() {
    // The slots are drawn before the seals, since SaveMonthyUIProgress afterwards adds the seals
    // that the day count implies even where the calendar no longer reports a claim.
    LoadRewards();
    if (UILayersController* layers = UpgradeWindowHooks::Layers()) layer = layers->AddLayer(gameObject(), false);
    SetWindowTitle(0);
    OpenDailyGiftsPanel();
    UpdateProgressBar(PlayerSaveController::currentDayInMonth());
    SaveMonthyUIProgress();
    // Set without notifying, so that showing the saved choice does not run the toggle's handler as
    // if the player had pressed it.
    if (notificationsToggle) notificationsToggle->SetIsOnWithoutNotify(PlayerSaveController::AllowCalendarNotifications());
    // The callback holds this window's address, so OnDisable has to clear it before the window can
    // go away.
    CalendarManager::clearMonthDisplay = [this] { ClearMonthDisplay(); };
}

void DailiesRewardUIWindow::OnDisable() {
    // From here on a month reset no longer reaches this window; the next OnEnable draws the slots
    // afresh.
    CalendarManager::clearMonthDisplay = nullptr;
    // Closed before the press: the seal is there, unpressed, the next time.
    if (pendingStamp_ >= 0)
        if (DailyRewardUI* slot = milestoneSlots[static_cast<size_t>(pendingStamp_)].get(); slot && slot->stamp)
            slot->stamp->color.a = 1;
    pendingStamp_ = -1;
}

void DailiesRewardUIWindow::PressPendingStamp() {
    // -1 means no press is waiting. Other values index milestoneSlots and were range-checked in
    // ClaimMilestone. The value is cleared right after the press, so the animation runs once per
    // claim.
    if (pendingStamp_ < 0) return;
    // Not while another window is over this one, nor while the game is frozen (a chest's screen
    // freezes it; the press runs on game time).
    UILayersController* layers = UpgradeWindowHooks::Layers();
    if ((layers && !layers->IsCurrentLayer(layer)) || engine::Time::timeScale() <= 0) return;
    if (DailyRewardUI* slot = milestoneSlots[static_cast<size_t>(pendingStamp_)].get()) slot->PressStamp();
    pendingStamp_ = -1;
}

void DailiesRewardUIWindow::Update() {
    if (timerText && Calendar()) {
        std::string next = TimerFinished() ? "" : engine::Localization::Get("DAILYGIFT/next_gift");
        // The 3 is the length of "{0}", which is replaced by the remaining time. A translation
        // without the placeholder is shown as it is, and the text is empty once a gift can be
        // taken.
        if (const size_t at = next.find("{0}"); at != std::string::npos) next.replace(at, 3, Calendar()->GetTimeRemaining());
        timerText->text = next;
    }
    // Redrawn every frame because the status and the timer can change while the window is open,
    // with no event to this window.
    LoadRewards();
    RefreshMissionNotification();
    PressPendingStamp();
    if (UILayersController* layers = UpgradeWindowHooks::Layers(); layers && layers->TakeBackKey(layer)) ButtonPressClose();
}

void DailiesRewardUIWindow::LoadRewards() {
    CalendarManager* calendar = Calendar();
    const CalendarDataModel* model = calendar ? calendar->GetCalendarModel() : nullptr;
    if (!model || model->calendarRewards.empty()) return;
    const bool finished = TimerFinished();
    // Bounded by both lists, so a short model leaves the remaining slots untouched. SetDay gives
    // the slot the index it later passes back when it is pressed.
    for (int i = 0; i < static_cast<int>(dailySlots.size()) && i < static_cast<int>(model->calendarRewards.size()); ++i)
        if (auto& slot = dailySlots[static_cast<size_t>(i)]) {
            const auto& entry = model->calendarRewards[static_cast<size_t>(i)];
            slot->SetDay(i);
            slot->ShowRewardInUI(entry.typeOfReward, static_cast<int>(calendar->GetStatusForReward(i)), entry.amountOfReward, finished);
        }
    for (int i = 0; i < static_cast<int>(milestoneSlots.size()); ++i)
        if (auto& slot = milestoneSlots[static_cast<size_t>(i)]) {
            // Milestones follow the daily gifts in the calendar's numbering: the first one has
            // index kDailySlots. The type 0 and amount 1 are only fillers, as a milestone's
            // drawing uses neither.
            slot->SetDay(i + kDailySlots);
            slot->ShowRewardInUI(0, static_cast<int>(calendar->GetStatusForReward(i + kDailySlots)), 1, finished);
        }
    // While a milestone other than the month's last waits, the week after it is shown in advance: its
    // first gift as the next to take, the rest to come. Only the look changes; the month keeps its claims.
    bool preview = false;
    // The bound i + 1 leaves out the last milestone, after which no week of this month follows.
    for (int i = 0; i + 1 < static_cast<int>(milestoneSlots.size()); ++i)
        preview = preview || (finished && calendar->GetStatusForReward(i + kDailySlots) == CalendarRewardClaimStatus::ACTIVE);
    if (!preview) return;
    // This pass overwrites the daily slots drawn above. A press on a previewed gift is still
    // judged by the calendar's own status in ClaimReward, not by what is shown here.
    for (int i = 0; i < static_cast<int>(dailySlots.size()) && i < static_cast<int>(model->calendarRewards.size()); ++i)
        if (auto& slot = dailySlots[static_cast<size_t>(i)]) {
            const auto& entry = model->calendarRewards[static_cast<size_t>(i)];
            const auto shown = i == 0 ? CalendarRewardClaimStatus::ACTIVE : CalendarRewardClaimStatus::PENDING;
            slot->ShowRewardInUI(entry.typeOfReward, static_cast<int>(shown), entry.amountOfReward, finished);
            if (slot->colorPedestal) slot->colorPedestal->color = engine::Color::white();
        }
}

void DailiesRewardUIWindow::ClaimReward(int day) {
    CalendarManager* calendar = Calendar();
    if (!calendar || !TimerFinished()) {
        LogHelper::Log("There is no reward available to claim in day: " + std::to_string(day));
        return;
    }
    if (calendar->GetStatusForReward(day) == CalendarRewardClaimStatus::ACTIVE) {
        // Copied before the notification, so the payment does not depend on what the claim does to
        // the calendar's list. The lambda borrows this copy by reference and therefore has to run
        // before NotifyRewardClaimed returns.
        const DailyRewardDataModel entry = calendar->GetCalendarModel()->calendarRewards[static_cast<size_t>(day)];
        // The day count first: a chest's claim flushes at once, and takes it along.
        calendar->NotifyRewardClaimed([&] {
            PlayerSaveController::currentDayInMonth(PlayerSaveController::currentDayInMonth() + 1);
            AssignReward(entry.typeOfReward, entry.amountOfReward);
        });
    } else {
        LogHelper::Log("Reward it is not available or is already claimed");
    }
    // Runs after a refused status as well, which brings a slot that looked claimable back in line
    // with the calendar.
    LoadRewards();
    UpdateProgressBar(PlayerSaveController::currentDayInMonth());
    SaveMonthyUIProgress();
}

// Marks a day as claimed without paying its entry. The caller's own changes go in through
// alongside, so they are made within the claim, as in ClaimReward. False means that nothing was
// claimed and alongside was not passed on.
bool DailiesRewardUIWindow::ClaimWithoutReward(int day, const std::function<void()>& alongside) {
    CalendarManager* calendar = Calendar();
    if (!calendar || !TimerFinished()) {
        LogHelper::Log("There is no reward available to claim in day: " + std::to_string(day));
        return false;
    }
    if (calendar->GetStatusForReward(day) != CalendarRewardClaimStatus::ACTIVE) return false;
    calendar->NotifyRewardClaimed(alongside);
    Play(SfxUI::ClickDefault);
    LoadRewards();
    return true;
}

void DailiesRewardUIWindow::ClaimLastRewardWeek() {
    constexpr int seventh = kDailySlots - 1;
    CalendarManager* calendar = Calendar();
    if (!calendar || calendar->GetStatusForReward(seventh) != CalendarRewardClaimStatus::ACTIVE) return;
    // The day count moves inside the claim, as for an ordinary day. The pop-up opens only after a
    // successful claim, so a repeated press cannot open a second one for the same day.
    if (!ClaimWithoutReward(seventh, [] { PlayerSaveController::currentDayInMonth(PlayerSaveController::currentDayInMonth() + 1); }))
        return;
    if (engine::Resources::HasTemplate(UIResumeRewardsPopUp::kTemplatePath)) engine::Resources::Instantiate(UIResumeRewardsPopUp::kTemplatePath);
    UpdateProgressBar(PlayerSaveController::currentDayInMonth());
}

void DailiesRewardUIWindow::ClaimMilestone(int day) {
    const int count = PlayerSaveController::currentDayInMonth();
    // Milestones are due at every eighth count. At 15 a press does nothing, not even a sound; at
    // 16 the second milestone can be claimed.
    if (count != 8 && count != 16 && count != 24 && count != 32) return;
    Play(SfxUI::DailyGiftChest);
    const int before = count;
    ClaimReward(day);
    // ClaimReward returns nothing, so the day count tells whether it paid: 16 becomes 17 on
    // success and stays 16 on a refusal. Everything below is for a successful claim only.
    if (PlayerSaveController::currentDayInMonth() == before) return;
    CalendarManager* calendar = Calendar();
    // After the milestones at 8, 16 and 24 the count is 9, 17 or 25 and the timer's value is set
    // to 0. After the one at 32 the count is 33 and the timer keeps its value.
    if (calendar && PlayerSaveController::currentDayInMonth() != 33) calendar->_calendarTimer->currentValue = 0;
    // The last milestone restarts the calendar's weekly progress and leaves no seal to press.
    if (calendar && day == kDailySlots + kMilestones - 1) {
        calendar->ResetWeeklyProgress();
        return;
    }
    // Pressed once, in front of the player once the chest's screen is gone; every later opening shows
    // the seal still.
    const int slot = day - kDailySlots;
    if (slot < 0 || slot >= static_cast<int>(milestoneSlots.size())) return;
    if (DailyRewardUI* taken = milestoneSlots[static_cast<size_t>(slot)].get(); taken && taken->stamp) {
        // ClaimReward has already switched the seal on, so it is made transparent here, in the
        // same call, before a frame can show it. PressPendingStamp reveals it; OnDisable restores
        // the alpha if the window closes first.
        taken->stamp->color.a = 0;
        pendingStamp_ = slot;
    }
}

int DailiesRewardUIWindow::DropCount(int amount) {
    // Past the tween runner's room every further icon would remove itself at once.
    const long long wanted = 5LL * std::max(amount, 0) + 5;
    return static_cast<int>(std::min<long long>(wanted, engine::TweenSystem::kDefaultCapacity));
}

void DailiesRewardUIWindow::DropIcons(const char* path, int amount) {
    // Only the visual drop depends on the template; AssignReward has added the potions or gems
    // before it calls this.
    if (!engine::Resources::HasTemplate(path)) return;
    for (int i = 0, n = DropCount(amount); i < n; ++i) engine::Resources::Instantiate(path);
}

void DailiesRewardUIWindow::ShowGiftCard(const CardBase& card) {
    engine::GameObject* parent = RewardsParent.get();
    if (!parent || !engine::Resources::HasTemplate(CardsController::DEFAULT_CARD_PATH)) return;
    parent->SetActive(true);
    engine::GameObject* shown = engine::Resources::Instantiate(CardsController::DEFAULT_CARD_PATH, parent->transform());
    if (!shown) return;
    // The close button stays the last child, over the cards.
    const std::vector<engine::Transform*> children = parent->transform()->children();
    for (engine::Transform* child : children)
        if (child->gameObject()->name == kRewardsCloseName) child->SetAsLastSibling();
    if (auto* ui = shown->GetComponent<CardUI>()) ui->SetData(card.effect, card.grade, card.type, 1, true, true);
    // The cards side by side, centred on the window.
    std::vector<engine::RectTransform*> cards;
    // Every card under the parent is placed again, not just the new one, since each addition
    // shifts the centre.
    for (engine::Transform* child : parent->transform()->children())
        if (child->gameObject()->name != kRewardsCloseName)
            if (auto* rect = engine::RectTransform::Of(child->gameObject())) cards.push_back(rect);
    for (size_t i = 0; i < cards.size(); ++i)
        cards[i]->SetAnchoredPosition({(static_cast<float>(i) - (static_cast<float>(cards.size()) - 1) / 2) * kGiftCardSpacing, 0});
    // Starts at zero size and grows to full size in half a second, slightly overshooting.
    shown->transform()->localScale = {0, 0, 0};
    engine::Tween::Scale(shown->transform(), 1.0f, 0.5f).SetEase(engine::Ease::OutBack);
}

void DailiesRewardUIWindow::DisableRewardsParent() {
    engine::GameObject* parent = RewardsParent.get();
    if (!parent) return;
    parent->SetActive(false);
    // Only the close button survives. Cards left behind would be counted into the row the next
    // time ShowGiftCard lays it out.
    for (engine::Transform* child : parent->transform()->children())
        if (child->gameObject()->name != kRewardsCloseName) engine::Destroy(child->gameObject());
}

void DailiesRewardUIWindow::AssignReward(int type, int amount) {
    switch (static_cast<Type>(type)) {
    case Type::Potion:
        // The saturating add stops at the type's limit, so a very large balance does not wrap
        // round to a negative one.
        PlayerSaveController::playerXpPotions(engine::SaturatingAdd(PlayerSaveController::playerXpPotions(), amount));
        DropIcons(kPotionDropTemplate, amount);
        break;
    case Type::Gem:
        PlayerSaveController::playerGems(engine::SaturatingAdd(PlayerSaveController::playerGems(), amount));
        EarnedGemsAnalyticEvent::Instance()->Send(EarnedGemsAnalyticEvent::Sources::DAILY_GIFT, PlayerSaveController::playerWave(),
                                                  static_cast<float>(amount));
        DropIcons(kGemDropTemplate, amount);
        break;
    case Type::BronzeChest: ClaimChestBehaviour::Claim(ChestGrade::Bronze); break;
    case Type::SilverChest: ClaimChestBehaviour::Claim(ChestGrade::Silver); break;
    case Type::GoldChest: ClaimChestBehaviour::Claim(ChestGrade::Gold); break;
    case Type::MasterChest: ClaimChestBehaviour::Claim(static_cast<ChestGrade>(8)); break;
    case Type::BronzeCard:
    case Type::SilverCard:
    case Type::GoldCard: {
        // The grade is the distance from BronzeCard, so BronzeCard gives 0. This relies on the
        // three card types following each other in the same order as CardGrade.
        const auto grade = static_cast<CardGrade>(type - static_cast<int>(Type::BronzeCard));
        std::vector<CardBase> drawn;
        for (int i = 0; i < amount; ++i) {
            const int effect = engine::Random::Gameplay().Range(1, 11);
            LogHelper::Log("card effect " + std::to_string(effect));
            const CardBase card(static_cast<CardEffect>(effect), grade);
            // Grade and effect live in two parallel arrays, where one index means one card. Both
            // must be pushed together or the later cards get mismatched.
            PlayerSaveController::cardGradeArray.push_back(card.grade);
            PlayerSaveController::cardEffectArray.push_back(card.effect);
            drawn.push_back(card);
        }
        if (!PlayerSaveController::cardWasDrawed()) PlayerSaveController::cardWasDrawed(true);
        // Saved once for the whole batch and before anything is drawn, so the display has no part
        // in whether the cards are kept.
        PlayerSaveController::SaveCards();
        for (const CardBase& card : drawn) ShowGiftCard(card);
        break;
    }
    // An unknown type pays nothing and is only logged; ClaimReward has already moved the day count
    // by then.
    default: LogHelper::LogWarning("Warning, the rewardType it is not being contemplated"); break;
    }
    if (UIController* display = UpgradeWindowHooks::Display()) display->UpdateUIGems(false);
}

// Plays no sound, because OnEnable also uses it to bring the window up on the gifts; the missions
// tab plays its click itself.
void DailiesRewardUIWindow::OpenDailyGiftsPanel() {
    if (DailyGiftsPanel) DailyGiftsPanel->SetActive(true);
    if (WeeklyMissionsPanel) WeeklyMissionsPanel->SetActive(false);
    SetWindowTitle(0);
}

void DailiesRewardUIWindow::OpenWeeklyMissionsPanel() {
    Play(SfxUI::ClickDefault);
    if (DailyGiftsPanel) DailyGiftsPanel->SetActive(false);
    if (WeeklyMissionsPanel) WeeklyMissionsPanel->SetActive(true);
    SetWindowTitle(1);
}

// Section 0 is the gifts and 1 the missions; any other value keeps the current title.
void DailiesRewardUIWindow::SetWindowTitle(int activeSection) {
    if (!windowTitle) return;
    if (activeSection == 0) windowTitle->text = engine::Localization::Get("DAILYGIFT/headertitle");
    else if (activeSection == 1) windowTitle->text = engine::Localization::Get("MISSIONS/title");
}

void DailiesRewardUIWindow::UpdateProgressBar(int currentDay) {
    // The cast avoids a whole-number division, and the cap keeps the bar full once the count
    // passes kMonthDays.
    if (progressBar) progressBar->fillAmount = std::min(1.0f, static_cast<float>(currentDay) / kMonthDays);
}

void DailiesRewardUIWindow::SaveMonthyUIProgress() {
    // A seal is due once the count has passed its milestone: at 8 the first is still to be taken,
    // at 9 it has been. A count of 17 gives 2, so slots 0 and 1 get their seals. Counts from 2 to
    // 8 and above 39 fall through and change nothing.
    const int d = PlayerSaveController::currentDayInMonth();
    int shown = -1;   // -1: leave the stamps as they are
    if (d <= 1) shown = 0;
    else if (d >= 9 && d <= 16) shown = 1;
    else if (d >= 17 && d <= 24) shown = 2;
    else if (d >= 25 && d <= 39) shown = 3;
    if (shown < 0) return;
    for (int i = 0; i < static_cast<int>(milestoneSlots.size()); ++i) {
        DailyRewardUI* slot = milestoneSlots[static_cast<size_t>(i)].get();
        if (!slot) continue;
        if (i < shown) slot->ShowStamp(true);
        else if (d <= 1) slot->ShowStamp(false);
    }
}

void DailiesRewardUIWindow::ToggleNotifications(bool isOn) {
    Play(SfxUI::ClickDefault);
    if (CalendarManager* c = Calendar()) c->ToggleAllowNotifications(isOn);
}

void DailiesRewardUIWindow::ButtonPressClose() {
    // Undoes what OpenRewardsPanel::Open set, so that the offer may appear again after the window.
    if (MainController* main = UpgradeWindowHooks::Main()) main->_shouldShowOffer = true;
    UILayersController* layers = UpgradeWindowHooks::Layers();
    if (layers && !layers->IsCurrentLayer(layer)) return;
    Play(SfxUI::ClickClose);
    if (layers) layers->CloseAllLayers();
    else gameObject()->SetActive(false);
}

void DailiesRewardUIWindow::RefreshMissionNotification() {
    if (!missionsNotification) return;
    // The search includes inactive objects: the missions panel is switched off while the gifts are
    // in front, which is just when the mark is needed.
    auto* weekly = WeeklyMissionsPanel ? WeeklyMissionsPanel->GetComponentInChildren<WeeklyRewardsController>(true) : nullptr;
    MissionsManager* missions = MissionsManager::Instance();
    const bool waiting = (weekly && weekly->IsShowinChest()) || (missions && missions->MissionRewardAvailable());
    // The mark points to the other tab, so it is hidden while the missions themselves are open.
    const bool shown = DailyGiftsPanel && DailyGiftsPanel->activeSelf() && waiting;
    // The tab's mark pulses while shown (its component owns the pulse), started once, not every frame.
    auto* mark = missionsTabNotification.get();
    if (!mark) {
        missionsNotification->SetActive(shown);
    } else if (!shown) {
        // Hide is called only on the change from shown to hidden, and the flag is reset so that
        // the next waiting reward starts the pulse again.
        if (missionNotificationPlaying) mark->Hide();
        missionNotificationPlaying = false;
        missionsNotification->SetActive(false);
    } else if (!missionNotificationPlaying) {
        mark->OnRewardMissionClaimeable();
        missionNotificationPlaying = true;
    }
}

void DailiesRewardUIWindow::ClearMonthDisplay() {
    for (auto& slot : milestoneSlots)
        if (slot) slot->TurnAllSpritesOff();
    // The size check also keeps front() and back() off an empty list.
    if (dailySlots.size() == kDailySlots) {
        if (DailyRewardUI* last = dailySlots.back().get()) last->TurnAllSpritesOff();
        if (DailyRewardUI* first = dailySlots.front().get()) {
            if (first->colorPedestal) first->colorPedestal->color = engine::Color::white();
            if (first->glow) first->glow->gameObject()->SetActive(false);
        }
    }
    UpdateProgressBar(0);
}

// --- the home screen's button --------------------------------------------------------------

void OpenRewardsPanel::Start() {
    BaseMission::OnMissionCompleted.AddCallback(engine::Bind(this, &OpenRewardsPanel::OnRewardClaimable));
    CalendarManager::OnRewardClaimeable.AddCallback(engine::Bind(this, &OpenRewardsPanel::OnRewardClaimable));
    CalendarManager::OnRewardClaimed.AddCallback(engine::Bind(this, &OpenRewardsPanel::OnRewardClaimed));
    listening_ = true;
    // The last tutorial step stands for the whole tutorial.
    const bool tutorialDone = PlayerSaveController::tutorialSteps.back();
    // Opening by itself only when the window can show: an error dialog at
    // every start would cover the home screen.
    if (tutorialDone && CanOpen() && TimerFinished() && !DailyGiftState::IsDailyGiftInstantiated) Open();
    MissionsManager* missions = MissionsManager::Instance();
    // Comes after the possible Open, which switches the mark off; a waiting gift or mission reward
    // switches it on again here.
    if (TimerFinished() || (missions && missions->MissionRewardAvailable())) OnRewardClaimable();
}

// Tests the same conditions as Open but without its dialogs: remote data that is not the local
// fallback, an initialized calendar and a connection.
bool OpenRewardsPanel::CanOpen() {
    RemoteConfigManager* remote = RemoteConfigManager::Instance();
    CalendarManager* calendar = Calendar();
    ConectivityManager* net = ConectivityManager::Instance();
    return remote && !remote->IsLocalData() && calendar && calendar->Initialized() && net && net->IsAvailable;
}

void OpenRewardsPanel::OnDestroy() {
    // Start may not have run, in which case there are no callbacks to remove.
    if (!listening_) return;
    BaseMission::OnMissionCompleted.RemoveCallback(engine::Bind(this, &OpenRewardsPanel::OnRewardClaimable), true);
    CalendarManager::OnRewardClaimeable.RemoveCallback(engine::Bind(this, &OpenRewardsPanel::OnRewardClaimable), true);
    CalendarManager::OnRewardClaimed.RemoveCallback(engine::Bind(this, &OpenRewardsPanel::OnRewardClaimed), true);
}

void OpenRewardsPanel::Update() {
    if (platform::DeviceInfo::InternetReachability() == platform::NetworkReachability::NotReachable && exclamation) {
        exclamation->SetActive(false);
        // Cleared together with the mark; left set, it would make OnRewardClaimable skip the next
        // reward.
        playing_ = false;
    }
}

void OpenRewardsPanel::Open() {
    if (exclamation) exclamation->SetActive(false);
    playing_ = false;
    if (MainController* main = UpgradeWindowHooks::Main()) {
        // HideOffer takes down the offer on screen and the flag holds back the next one; the
        // window's ButtonPressClose sets the flag again.
        main->HideOffer();
        main->_shouldShowOffer = false;
    }
    RemoteConfigManager* remote = RemoteConfigManager::Instance();
    CalendarManager* calendar = Calendar();
    // Calendar or configuration trouble is reported before a missing connection, so the player
    // gets one dialog at most. Clearing the closed event leaves the dialog with no listeners to
    // run when it is dismissed.
    if (!remote || remote->IsLocalData() || !calendar || !calendar->Initialized()) {
        if (auto* dialog = UIGenericDialog::CreateGenericDialogCloseable("CALENDAR/error", 350, 200, false))
            dialog->OnGenericDialogClosedEvent.Clear();
    } else if (ConectivityManager* net = ConectivityManager::Instance(); net && net->IsAvailable) {
        UIManager* windows = TarvelInjector::the().InjectInstance<UIManager>();
        engine::GameObject* window = windows ? windows->OpenWindow(Window::DailyRewards) : nullptr;
        if (auto* weekly = window ? window->GetComponentInChildren<WeeklyRewardsController>(true) : nullptr) weekly->Initialize();
        DailyGiftState::IsDailyGiftInstantiated = true;
        LogHelper::Log("DailyGift ha sido instanciado.");
    } else if (auto* dialog = UIGenericDialog::CreateGenericDialogCloseable("INTERNET/required", 350, 200, false)) {
        dialog->OnGenericDialogClosedEvent.Clear();
    }
    Play(SfxUI::ClickDefault);
}

void OpenRewardsPanel::OnRewardClaimable() {
    ConectivityManager* net = ConectivityManager::Instance();
    CalendarManager* calendar = Calendar();
    // Missions and the calendar both report here, so playing_ lets the first report switch the
    // mark on and ignores the rest until it is cleared.
    if (net && net->IsAvailable && calendar && calendar->Initialized() && !playing_) {
        if (exclamation) exclamation->SetActive(true);
        playing_ = true;
    }
}

void OpenRewardsPanel::OnRewardClaimed() {
    if (exclamation) exclamation->SetActive(false);
    playing_ = false;
}
