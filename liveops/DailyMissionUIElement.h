#pragma once
// The missions panel: one row per current mission in three states (to do,
// claimable, claimed), bound again after every reroll.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "framework/TarvelSignal.h"
#include "liveops/MissionModel.h"

class BaseMission;

enum class MissionState : int32_t { Available = 0, Claimable = 1, Claimed = 2 };

class DailyMissionUIElement : public engine::Component {
public:
    static constexpr const char* kMoneyRewardPath = "Canvas/CanvasMoneyReward";

    engine::Ref<engine::GameObject> ClaimableState, ClaimedState, AvailableState, AvailableStateSocial;
    engine::Ref<engine::Text> ClaimRewardCoinLabel, MissionTitle, MissionCountProgress, MissionRewardAmount;
    engine::Ref<engine::Text> SocialMissionTitle, SocialMissionRewardAmount;
    // The title again on the claimable and claimed rows, so a done row still says what it was.
    engine::Ref<engine::Text> ClaimableMissionTitle, ClaimedMissionTitle;
    engine::Ref<engine::Slider> MissionProgressSlider;
    engine::Ref<engine::Image> ClaimeableGlow;

    void OnEnable() override;
    void OnDisable() override;

    void Initialize(const std::string& missionId);
    void RefreshUI();
    void ClaimMission();
    // The claimable row's glow: a blue pulse, on real time, until the state changes.
    void StartGlowPulse();
    static constexpr engine::Color kGlowDim{0, 146 / 255.0f, 1, 0.1f};
    static constexpr engine::Color kGlowBright{0, 146 / 255.0f, 1, 242 / 255.0f};
    MissionState State() const { return _missionState; }
    const std::string& MissionID() const { return _missionID; }

private:
    BaseMission* Mission() const;
    void MissionUpdated(int) { RefreshUI(); }
    std::string _missionID;
    MissionState _missionState = MissionState::Available;
    bool _isSocial = false;
};

// A pulsing mark on the rewards tab while a mission reward waits.
class RewardsTabNotification : public engine::Component {
public:
    static inline TarvelSignal OnNotificationRefresh;  // nothing in the game raises it yet
    engine::Ref<engine::GameObject> RewardsClaimeableExclamation;

    void Awake() override;
    void OnDestroy() override;
    void RefreshNotification();
    void OnRewardMissionClaimeable();
    void Hide();
};

// The social row's buttons: each tells the weekly challenge first, then the
// bus. The addresses are the pause window's ("social.*" settings).
class DailyMissionSocialBodyUI : public engine::Component {
public:
    engine::Ref<engine::GameObject> instagramButton, youtubeButton, facebookButton, discordButton;

    void ActivateButton(MissionType myMissionType);
    void ButtonPressInstagram();
    void ButtonPressFacebook();
    void ButtonPresDiscord();
    void ButtonPressYouTB();
};

class WeeklyMissionsUIManager : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> _missionElements;

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
    void UpdateView();

private:
    void OnMissionsRerolled() { UpdateView(); }
    bool _listening = false;
};
