/*
 * Binds mission rows to the live missions and draws them again whenever progress, a claim or a
 * reroll changes what they show. The panel hands each row a mission ID by position; the row looks
 * the mission up afresh, derives its state in RefreshUI, and ClaimMission relies on that stored
 * state. The tab mark and the social buttons work apart from the rows, through signals and the
 * manager. Callbacks added on enable, awake or start are removed in the matching disable or
 * destroy.
 */
#include "liveops/DailyMissionUIElement.h"

#include "battle/SocialLinks.h"
#include "engine/Resources.h"
#include "engine/Tween.h"
#include "engine/TweenUI.h"
#include "framework/LogHelper.h"
#include "framework/SfxUIController.h"
#include "framework/TarvelEventHandler.h"
#include "framework/TarvelInjector.h"
#include "framework/UIManager.h"
#include "liveops/BaseMission.h"
#include "liveops/MissionsManager.h"
#include "liveops/WeeklyRewardsController.h"
#include "progression/RewardAnimation.h"

namespace {
void Click() {
    if (auto* sfx = TarvelInjector::the().InjectInstance<SfxUIController>()) sfx->PlaySound(SfxUI::ClickDefault);
}
// An unassigned group is skipped, so a layout may leave out parts of the row.
void Show(const engine::Ref<engine::GameObject>& group, bool on) {
    if (group) group->SetActive(on);
}
// These kinds must match the buttons in ActivateButton; one listed here alone would give a social
// row with no button.
bool IsSocial(MissionType t) {
    return t == MissionType::OPEN_INSTAGRAM || t == MissionType::OPEN_FACEBOOK || t == MissionType::OPEN_DISCORD ||
           t == MissionType::OPEN_YOUTUBE;
}
} // namespace

// Searched on each call instead of keeping a pointer, because a reroll can replace the missions.
// Null means no manager, no ID yet, or an ID no longer among the current missions.
BaseMission* DailyMissionUIElement::Mission() const {
    MissionsManager* manager = MissionsManager::Instance();
    if (!manager || _missionID.empty()) return nullptr;
    for (const auto& m : manager->CurrentMissions())
        if (m->MissionId == _missionID) return m.get();
    return nullptr;
}

// Events raised while the row was disabled were missed, so it redraws at once. Before Initialize
// the ID is empty and nothing is drawn.
void DailyMissionUIElement::OnEnable() {
    BaseMission::OnMissionCompleted.AddCallback(engine::Bind(this, &DailyMissionUIElement::RefreshUI));
    BaseMission::OnObjectiveUpdated.AddCallback(engine::Bind(this, &DailyMissionUIElement::MissionUpdated));
    if (Mission()) RefreshUI();
}

void DailyMissionUIElement::OnDisable() {
    BaseMission::OnMissionCompleted.RemoveCallback(engine::Bind(this, &DailyMissionUIElement::RefreshUI), true);
    BaseMission::OnObjectiveUpdated.RemoveCallback(engine::Bind(this, &DailyMissionUIElement::MissionUpdated), true);
}

void DailyMissionUIElement::Initialize(const std::string& missionId) {
    // Stored before the check, so after a failed lookup the row holds the new ID but still shows
    // its earlier contents.
    _missionID = missionId;
    MissionsManager* manager = MissionsManager::Instance();
    if (manager && manager->TryGetCurrentMissionByID(missionId)) RefreshUI();
    else LogHelper::LogError("Initializing a NULL Mission by ID (" + missionId + ")");
}

void DailyMissionUIElement::RefreshUI() {
    BaseMission* mission = Mission();
    if (!mission) return;
    // The claimed flag counts only once the objective is met: 3 of 5 is Available, 5 of 5 is
    // Claimable until claimed. An objective of 0 is met from the start.
    if (mission->missionProgress < mission->missionObjective) _missionState = MissionState::Available;
    else _missionState = mission->IsClaimed() ? MissionState::Claimed : MissionState::Claimable;
    _isSocial = IsSocial(mission->missionType);
    const std::string reward = std::to_string(mission->MissionReward());
    if (ClaimableState) {
        if (ClaimRewardCoinLabel) ClaimRewardCoinLabel->text = reward;
        Show(ClaimableState, _missionState == MissionState::Claimable);
    }
    Show(ClaimedState, _missionState == MissionState::Claimed);
    // A row hidden by a parent starts no tween here; the refresh in OnEnable starts it when the
    // row appears.
    if (_missionState == MissionState::Claimable && gameObject()->activeInHierarchy()) StartGlowPulse();
    std::string title = mission->GetMissionTitle();
    if (title.empty()) title = mission->MissionId;
    if (ClaimableMissionTitle) ClaimableMissionTitle->text = title;
    if (ClaimedMissionTitle) ClaimedMissionTitle->text = title;
    // Both groups are needed from here on, since showing one means hiding the other. The claimable
    // and claimed parts are already up to date.
    if (!AvailableState || !AvailableStateSocial) return;
    if (_isSocial) {
        Show(AvailableStateSocial, _missionState == MissionState::Available);
        Show(AvailableState, false);
        if (auto* body = AvailableStateSocial->GetComponent<DailyMissionSocialBodyUI>()) body->ActivateButton(mission->missionType);
        else LogHelper::LogWarning("There is not dmsocial");
        if (SocialMissionTitle) SocialMissionTitle->text = title;
        if (SocialMissionRewardAmount) SocialMissionRewardAmount->text = reward;
    } else {
        Show(AvailableState, _missionState == MissionState::Available);
        Show(AvailableStateSocial, false);
        if (MissionTitle) MissionTitle->text = title;
        if (MissionCountProgress)
            MissionCountProgress->text = std::to_string(mission->missionProgress) + "/" + std::to_string(mission->missionObjective);
        if (MissionProgressSlider) {
            MissionProgressSlider->maxValue = static_cast<float>(mission->missionObjective);
            // Set without notifying, so drawing the progress doesn't fire the slider's change
            // listeners.
            MissionProgressSlider->SetValueWithoutNotify(static_cast<float>(mission->missionProgress));
        }
        if (MissionRewardAmount) MissionRewardAmount->text = reward;
    }
}

// The guard reads the state from the last refresh, so unfinished or already claimed missions are
// ignored.
void DailyMissionUIElement::ClaimMission() {
    BaseMission* mission = Mission();
    if (!mission || _missionState != MissionState::Claimable) return;
    Click();
    mission->ClaimMissionReward();
    UIManager* windows = TarvelInjector::the().InjectInstance<UIManager>();
    if (engine::GameObject* popup = engine::Resources::Instantiate(kMoneyRewardPath, windows ? windows->transform() : nullptr))
        if (auto* animation = popup->GetComponentInChildren<RewardAnimation>(true)) animation->SetDataMoney(mission->MissionReward());
    // Moves the stored state on from Claimable once the mission reports itself claimed, which
    // makes a second press do nothing.
    RefreshUI();
}

void DailyMissionUIElement::StartGlowPulse() {
    // The tween is tied to the row's object, so repeated refreshes restart one pulse instead of
    // stacking several.
    engine::Tween::Kill(gameObject());
    engine::Image* glow = ClaimeableGlow.get();
    if (!glow) return;
    engine::Ref<engine::Image> ref = ClaimeableGlow;
    // Only alpha changes, from 0.1 to about 0.95 in one second and back in the next. The callback
    // checks the image on every step because it may be gone before the tween ends.
    engine::Tween::Value(gameObject(), kGlowDim, kGlowBright, 1.0f,
                         [ref](engine::Color c) {
                             if (auto* g = ref.get()) g->color = c;
                         })
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetUpdate(true);
}

// Subscribed from Awake to OnDestroy, so the signal also reaches the mark while it is disabled.
void RewardsTabNotification::Awake() {
    OnNotificationRefresh.AddCallback(engine::Bind(this, &RewardsTabNotification::RefreshNotification));
}

void RewardsTabNotification::OnDestroy() {
    OnNotificationRefresh.RemoveCallback(engine::Bind(this, &RewardsTabNotification::RefreshNotification), true);
}

void RewardsTabNotification::RefreshNotification() {
    if (!RewardsClaimeableExclamation) return;
    MissionsManager* manager = MissionsManager::Instance();
    if (manager && manager->MissionRewardAvailable()) {
        OnRewardMissionClaimeable();
        LogHelper::Log("I have rewards");
    } else {
        Hide();
        LogHelper::Log("No rewards");
    }
}

void RewardsTabNotification::OnRewardMissionClaimeable() {
    engine::GameObject* mark = RewardsClaimeableExclamation.get();
    if (!mark) return;
    engine::Tween::Kill(mark);
    // Restores full size before the new pulse. Killed at 1.1, the mark would otherwise swing
    // between 1.1 and 1.15 instead of 1 and 1.15.
    mark->transform()->localScale = {1, 1, 1};
    engine::Tween::Scale(mark->transform(), 1.15f, 0.5f).SetEase(engine::Ease::InOutSine).SetLoops(-1, engine::LoopType::Yoyo);
    mark->SetActive(true);
}

void RewardsTabNotification::Hide() {
    engine::GameObject* mark = RewardsClaimeableExclamation.get();
    if (!mark) return;
    engine::Tween::Kill(mark);
    mark->transform()->localScale = {1, 1, 1};
    mark->SetActive(false);
}

// At most one button is shown; a kind outside these four hides them all.
void DailyMissionSocialBodyUI::ActivateButton(MissionType kind) {
    Show(instagramButton, kind == MissionType::OPEN_INSTAGRAM);
    Show(facebookButton, kind == MissionType::OPEN_FACEBOOK);
    Show(discordButton, kind == MissionType::OPEN_DISCORD);
    Show(youtubeButton, kind == MissionType::OPEN_YOUTUBE);
}

// The weekly challenge is told before the link opens, as in the other three handlers. Instagram
// and Discord also dispatch an event of their own.
void DailyMissionSocialBodyUI::ButtonPressInstagram() {
    WeeklyRewardsController::OnOpenSocial.Dispatch();
    TarvelEventHandler::onOpenInstagram.Dispatch();
    SocialLinks::Open(SocialLinks::kInstagram);
    Click();
}

void DailyMissionSocialBodyUI::ButtonPressFacebook() {
    WeeklyRewardsController::OnOpenSocial.Dispatch();
    Click();
    SocialLinks::OpenFacebook();
}

void DailyMissionSocialBodyUI::ButtonPresDiscord() {
    WeeklyRewardsController::OnOpenSocial.Dispatch();
    Click();
    TarvelEventHandler::onOpenDiscord.Dispatch();
    SocialLinks::Open(SocialLinks::kDiscord);
}

void DailyMissionSocialBodyUI::ButtonPressYouTB() {
    WeeklyRewardsController::OnOpenSocial.Dispatch();
    Click();
    SocialLinks::Open(SocialLinks::kYoutube);
}

// The flag prevents a second subscription and tells OnEnable that the first fill has been done
// here.
void WeeklyMissionsUIManager::Start() {
    if (!_listening) {
        MissionsManager::OnMissionsRerolled.AddCallback(engine::Bind(this, &WeeklyMissionsUIManager::OnMissionsRerolled));
        _listening = true;
    }
    UpdateView();
}

// Skips the enable that comes before Start; later ones pick up mission changes.
void WeeklyMissionsUIManager::OnEnable() {
    if (_listening) UpdateView();
}

void WeeklyMissionsUIManager::OnDestroy() {
    MissionsManager::OnMissionsRerolled.RemoveCallback(engine::Bind(this, &WeeklyMissionsUIManager::OnMissionsRerolled), true);
}

void WeeklyMissionsUIManager::UpdateView() {
    MissionsManager* manager = MissionsManager::Instance();
    if (!manager || manager->CurrentMissions().empty()) return;
    const auto& missions = manager->CurrentMissions();
    // Pairs by index up to the shorter list: with 3 missions and 5 rows, the last two rows stay as
    // they were. Empty slots and objects without the row component are passed over, and their
    // mission isn't moved to another row.
    for (size_t i = 0; i < missions.size() && i < _missionElements.size(); ++i)
        if (auto* row = _missionElements[i] ? _missionElements[i]->GetComponent<DailyMissionUIElement>() : nullptr)
            row->Initialize(missions[i]->MissionId);
}
