/*
 * Runs the weekly challenge: the first mission completed after a reroll earns a seal, and with all
 * seals held the next such completion makes a chest claimable. Server days since the configured
 * start give the cycle, which picks the faction and wipes the progress when the stored cycle is
 * behind. Progress lives in PlayerPrefs, with some values mirrored in members, and RefreshUI draws
 * the panel from both. Initialize must run before events are handled, as it subscribes to them and
 * loads the counts.
 */
#include "liveops/WeeklyRewardsController.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Numbers.h"
#include "engine/PlayerPrefs.h"
#include "engine/Tween.h"
#include "framework/LogHelper.h"
#include "framework/SfxUIController.h"
#include "framework/TarvelInjector.h"
#include "framework/TarvelEngine.h"
#include "liveops/BaseMission.h"
#include "liveops/MissionsManager.h"
#include "liveops/StampAnimation.h"
#include "progression/ClaimChestBehaviour.h"
#include "services/AnalyticEvents.h"
#include "services/ServerTimeManager.h"
#include "state/RemoteConfigManager.h"

using engine::PlayerPrefs;

namespace {
constexpr double kDay = 86400.0;
void CloudSave() {
    if (TarvelEngine::CloudSaveGame) TarvelEngine::CloudSaveGame();
}
} // namespace

// Days count from 0 and cycles from 1. With a duration of 7, days 1 to 6 give cycle 1, day 7 gives
// 7 / 7 + 1 = 2 and day 14 gives 3. Day 0, earlier days and a duration without cycles give 0.
int WeeklyRewardsController::CycleOfDay(int64_t day, int duration) {
    if (duration <= 0 || day <= 0) return 0;
    return static_cast<int>(day / duration) + 1;
}

// Gives 0 when there is no clock, which Initialize treats as a time not yet known.
double WeeklyRewardsController::ServerNow() {
    ServerTimeManager* clock = ServerTimeManager::Instance();
    return clock ? clock->lastTimeStamp() : 0.0;
}

void WeeklyRewardsController::Initialize() {
    // Both the rewards button and Start can get here; a second pass would subscribe the handlers
    // again and count one event twice.
    if (_initialized) return;
    BaseMission::OnMissionCompleted.AddCallback(engine::Bind(this, &WeeklyRewardsController::OnMissionCompleted));
    MissionsManager::OnMissionsRerolled.AddCallback(engine::Bind(this, &WeeklyRewardsController::OnMissionsRerolled));
    OnOpenSocial.AddCallback(engine::Bind(this, &WeeklyRewardsController::OnOpenSocialCallback));
    LogHelper::Log("Subscribed to events");
    if (MissionsManager* m = MissionsManager::Instance(); m && m->TimedOutOffSession()) OnMissionsRerolled();
    _conceededSeals = PlayerPrefs::GetInt(CONCEEDED_SEALS_KEY, 0);
    _cycleTotalDays = PlayerPrefs::GetInt(CYCLE_TOTAL_DAYS, 0);
    _initialized = true;
    // The rewards button initialises the controller while its panel is still
    // hidden, and from then on it grants seals and chests: the cycle (its
    // faction and its reset) must be known from that moment, not from the
    // first time the missions tab is shown.
    ReadCycleConfiguration();
    // The day cannot be worked out without a server time, and _checked then stays unset, which
    // also holds back the countdown.
    if (ServerNow() > 0 && _cicleDuration > 0) CheckCycles();
}

void WeeklyRewardsController::ReadCycleConfiguration() {
    RemoteConfigManager* remote = RemoteConfigManager::Instance();
    // With local data only, the duration and start date keep the values the members already have.
    if (remote && !remote->IsLocalData()) {
        _cicleDuration = remote->GetInt(CICLE_DURATION_KEY);
        _eventsStartDate = remote->GetInt(EVENTS_WEEKLY_CHEST_START_KEY);
    }
    // A duration of 0 has no cycle end: the challenge runs without cycles.
    if (_cicleDuration == 0) {
        LogHelper::LogWarning("weeklyrewards_duration 0 is refused; the weekly cycles are off");
        // Any value of 0 or less turns cycles off in the later checks; -1 also keeps this warning
        // from repeating on another read.
        _cicleDuration = -1;
    }
}

void WeeklyRewardsController::Start() {
    Initialize();
    RefreshUI(false);
}

void WeeklyRewardsController::OnDestroy() {
    // The mission events are static and outlive this component, so a handler left behind would be
    // called on a destroyed object.
    BaseMission::OnMissionCompleted.RemoveCallback(engine::Bind(this, &WeeklyRewardsController::OnMissionCompleted), true);
    MissionsManager::OnMissionsRerolled.RemoveCallback(engine::Bind(this, &WeeklyRewardsController::OnMissionsRerolled), true);
    OnOpenSocial.RemoveCallback(engine::Bind(this, &WeeklyRewardsController::OnOpenSocialCallback), true);
}

void WeeklyRewardsController::CheckCycles() {
    if (_cicleDuration <= 0) return;
    const int64_t d = engine::SaturateToInt64(std::floor((ServerNow() - _eventsStartDate) / kDay));
    _checked = true;
    // On day 0 or before the start, cycle and faction keep their present values. On day 15 with a
    // duration of 7, the cycle is 3 and the faction index is 2 modulo TOTAL_FACTIONS.
    if (d > 0) {
        _totalCycles = CycleOfDay(d, _cicleDuration);
        _selectedFaction = static_cast<Faction>((_totalCycles - 1) % TOTAL_FACTIONS);
    }
    LogHelper::DebugLog("Selected Faction for day " + std::to_string(d) + " should be " +
                            std::to_string(static_cast<int>(_selectedFaction)), BriselSDK::Helpers::LogLevel::LOG);
    // The default of -1 is behind even cycle 0, so a player with no stored cycle gets one reset. A
    // stored cycle ahead of the computed one resets nothing.
    const int stored = PlayerPrefs::GetInt(EVENT_CURRENT_CYCLE, -1);
    if (stored < _totalCycles) {
        ResetProgress();
        RefreshUI(false);
        // The number is written after the reset, so a run that ends between the two repeats the
        // reset next time instead of missing it.
        PlayerPrefs::SetInt(EVENT_CURRENT_CYCLE, _totalCycles);
        PlayerPrefs::Save();
        CloudSave();
    }
}

void WeeklyRewardsController::ResetProgress() {
    LogHelper::Log("Weekly challenge reset with " + std::to_string(_conceededSeals) + " seals");
    // Sent before the count is cleared, so that the event reports the seals held when the cycle
    // ended.
    WeeklyChallengeRewardResetEvent::Instance()->Send(_conceededSeals, AnalyticPlatforms::DEFAULT);
    if (MissionsManager* m = MissionsManager::Instance()) {
        m->RerollMissions();
        m->ResetTimers();
    }
    // CHEST_CLAIMEABLE and the pending faction are left untouched: a chest earned but not yet
    // claimed survives into the new cycle.
    _conceededSeals = 0;
    PlayerPrefs::SetInt(CONCEEDED_SEALS_KEY, 0);
    PlayerPrefs::SetInt(CURRENT_CHEST_CLAIMED, 0);
    PlayerPrefs::Save();
    CloudSave();
    ResetStamps();
    // Cleared after the reroll above, because OnMissionsRerolled adds a day whenever it runs.
    _cycleTotalDays = 0;
    PlayerPrefs::SetInt(CYCLE_TOTAL_DAYS, 0);
}

int WeeklyRewardsController::CompletedMissions() {
    int n = 0;
    if (MissionsManager* m = MissionsManager::Instance())
        for (const auto& mission : m->CurrentMissions()) n += mission->IsMissionCompleted() ? 1 : 0;
    return n;
}

// Progress stops while a chest waits to be claimed, and again once the current cycle's chest has
// been claimed.
bool WeeklyRewardsController::CanNotProgressInWeeklyChallenge() const {
    return PlayerPrefs::GetInt(CHEST_CLAIMEABLE, 0) == 1 || PlayerPrefs::GetInt(CURRENT_CHEST_CLAIMED, 0) == 1;
}

bool WeeklyRewardsController::IsTheFirstMissionCompleted() const { return CompletedMissions() == 1; }

// The completed count must be exactly 1, so a second mission in the same round earns nothing.
// SEAL_CONCEEDED_KEY limits it to one seal per reroll, even if this is asked again with the count
// still at 1.
bool WeeklyRewardsController::ShouldConceedSeal() const {
    return !CanNotProgressInWeeklyChallenge() && CompletedMissions() == 1 && _conceededSeals != kSeals &&
           PlayerPrefs::GetInt(SEAL_CONCEEDED_KEY, 0) != 1;
}

bool WeeklyRewardsController::IsShowinChest() const { return PlayerPrefs::GetInt(CHEST_CLAIMEABLE, 0) == 1; }

void WeeklyRewardsController::OnMissionCompleted() {
    // While a social page is open the completion is put off; BackFromSocial clears the flag and
    // calls this again.
    if (CanNotProgressInWeeklyChallenge() || _openingSocial) return;
    if (ShouldConceedSeal()) {
        ConceedSeal();
    } else if (_conceededSeals == kSeals && IsTheFirstMissionCompleted()) {
        PlayerPrefs::SetInt(CHEST_CLAIMEABLE, 1);
        // The faction is fixed when the chest is earned, so a cycle change before the claim does
        // not swap the chest.
        PlayerPrefs::SetInt(PENDING_CLAIM_CHEST_FACTION, static_cast<int>(_selectedFaction));
        PlayerPrefs::Save();
        RefreshUI(true);
        CloudSave();
    }
}

// Counts up from the stored number rather than the member, and the clamp holds it at kSeals.
// SEAL_CONCEEDED_KEY blocks another seal until the next reroll, while FIRST_OPEN_KEY marks the
// seal's animation as still owed, for OnEnable to play.
void WeeklyRewardsController::ConceedSeal() {
    PlayerPrefs::SetInt(SEAL_CONCEEDED_KEY, 1);
    PlayerPrefs::SetInt(FIRST_OPEN_KEY, 1);
    _conceededSeals = std::clamp(PlayerPrefs::GetInt(CONCEEDED_SEALS_KEY, 0) + 1, 0, kSeals);
    PlayerPrefs::SetInt(CONCEEDED_SEALS_KEY, _conceededSeals);
    PlayerPrefs::Save();
    CloudSave();
    RefreshUI(false);
}

// Opens a new round: the next first completion may earn a seal again, and an animation still owed
// from the last round is dropped.
void WeeklyRewardsController::OnMissionsRerolled() {
    PlayerPrefs::SetInt(FIRST_OPEN_KEY, 0);
    PlayerPrefs::SetInt(SEAL_CONCEEDED_KEY, 0);
    ++_cycleTotalDays;
    PlayerPrefs::SetInt(CYCLE_TOTAL_DAYS, _cycleTotalDays);
    PlayerPrefs::Save();
    CloudSave();
}

// Starts the wait for the player's return. It ends either through a loss and regain of focus or,
// if focus is never lost, through the timeout in Update.
void WeeklyRewardsController::OnOpenSocialCallback() {
    _openingSocial = true;
    _socialLeftGame = false;
    _socialOpenedAt = engine::Time::unscaledTime();
}

void WeeklyRewardsController::OnApplicationFocus(bool hasFocus) {
    if (!_openingSocial) return;
    if (!hasFocus) {
        // Once focus has really been lost, the timeout in Update no longer applies and only
        // regaining it counts as the return.
        _socialLeftGame = true;
        return;
    }
    if (gameObject()->activeInHierarchy()) BackFromSocial();
}

void WeeklyRewardsController::BackFromSocial() {
    // This must come first, as OnMissionCompleted returns at once while the flag is set.
    _openingSocial = false;
    // The seal the return earns is stamped in front of the player.
    if (ShouldConceedSeal()) {
        // The stamp is looked up before OnMissionCompleted grants the seal; afterwards RefreshUI
        // has switched its sprite on and the first off stamp would be the following one.
        StampAnimation* stamp = StampAt(FirstOffStampIndex());
        if (stamp && !(ClaimChestObject && ClaimChestObject->activeSelf())) {
            stamp->InitAnim();
            // Tells OnEnable that this seal has had its animation.
            _socialSealAnimated = true;
        }
        // ConceedSeal, run just below, sets FIRST_OPEN_KEY to 1. Clearing it right here would be
        // overwritten, so it is cleared half a second later.
        engine::Tween::DelayedCall(this, 0.5f, [] {
            PlayerPrefs::SetInt(FIRST_OPEN_KEY, 0);
            PlayerPrefs::Save();
        });
    }
    OnMissionCompleted();
}

// A stamp counts as off by its sprite, not by the seal count, so the result depends on whether
// RefreshUI has already run. With none left off it gives -1, which StampAt turns into null.
int WeeklyRewardsController::FirstOffStampIndex() const {
    for (size_t i = 0; i < _dailyStamps.size() && i < static_cast<size_t>(kSeals); ++i)
        if (_dailyStamps[i] && _dailyStamps[i]->sprite == _offStamp) return static_cast<int>(i);
    return -1;
}

StampAnimation* WeeklyRewardsController::StampAt(int index) const {
    if (index < 0 || index >= static_cast<int>(_dailyStamps.size()) || !_dailyStamps[static_cast<size_t>(index)]) return nullptr;
    return _dailyStamps[static_cast<size_t>(index)]->GetComponent<StampAnimation>();
}

void WeeklyRewardsController::ClaimChestReward() {
    if (!claimChestBehaviour) {
        engine::GameObject* holder = engine::GameObject::Create("ClaimChestBehaviour");
        claimChestBehaviour = holder->AddComponent<ClaimChestBehaviour>();
    }
    if (auto* sfx = TarvelInjector::the().InjectInstance<SfxUIController>()) sfx->PlaySound(SfxUI::WeeklyChallengeChest);
    // Read before the key goes back to its default below, since it decides both the chest and
    // whether this cycle counts as claimed.
    const int p = PlayerPrefs::GetInt(PENDING_CLAIM_CHEST_FACTION, 1);
    claimChestBehaviour->ClaimChest(GetChestCodeForFaction(p));
    _conceededSeals = 0;
    PlayerPrefs::SetInt(CONCEEDED_SEALS_KEY, 0);
    PlayerPrefs::SetInt(CHEST_CLAIMEABLE, 0);
    // A chest carried over from a cycle of another faction does not close the current one: with 2
    // pending and 3 selected, the challenge stays open.
    if (p == static_cast<int>(_selectedFaction)) PlayerPrefs::SetInt(CURRENT_CHEST_CLAIMED, 1);
    PlayerPrefs::SetInt(PENDING_CLAIM_CHEST_FACTION, 1);
    // The keys must be written by now: with CHEST_CLAIMEABLE still 1, the refresh would show the
    // chest again.
    RefreshUI(false);
    _cycleTotalDays = 0;
    PlayerPrefs::SetInt(CYCLE_TOTAL_DAYS, 0);
    PlayerPrefs::Save();
}

// RefreshUI only ever switches stamps on, so this is the one place that switches them off and
// shrinks them.
void WeeklyRewardsController::ResetStamps() {
    for (auto& stamp : _dailyStamps)
        if (stamp) {
            stamp->sprite = _offStamp;
            stamp->gameObject()->transform()->localScale = {0.8f, 0.8f, 0.8f};
        }
}

// Shows one of three states, in this order of priority: a chest to claim, the challenge completed,
// or the row of stamps. A chest waiting from an earlier cycle therefore hides the current stamps
// until it is claimed.
void WeeklyRewardsController::RefreshUI(bool shouldShowChest) {
    const auto chestOf = [this](int faction) {
        return faction >= 0 && faction < static_cast<int>(_factionsChests.size()) ? _factionsChests[static_cast<size_t>(faction)] : std::string();
    };
    if (TimelineChestImage) TimelineChestImage->sprite = chestOf(static_cast<int>(_selectedFaction));
    if (CompletedChallengeChestImage) CompletedChallengeChestImage->sprite = chestOf(static_cast<int>(_selectedFaction));
    // The claim picture follows the faction stored with the chest, while the two above follow the
    // current cycle, and these can differ after a cycle change.
    if (ClaimChestImage) ClaimChestImage->sprite = chestOf(PlayerPrefs::GetInt(PENDING_CLAIM_CHEST_FACTION, 1));
    auto show = [](const engine::Ref<engine::GameObject>& g, bool on) {
        if (g) g->SetActive(on);
    };
    if (IsShowinChest() || shouldShowChest) {
        if (ClaimChestObject) {
            show(ChallengeCompletedContainer, false);
            show(StampsContainer, false);
            show(ClaimChestObject, true);
        }
        ResetStamps();
    } else if (PlayerPrefs::GetInt(CURRENT_CHEST_CLAIMED, 0) == 1) {
        show(StampsContainer, false);
        show(ClaimChestObject, false);
        show(ChallengeCompletedContainer, true);
    } else {
        show(ChallengeCompletedContainer, false);
        show(StampsContainer, true);
        show(ClaimChestObject, false);
        for (int i = 0; i < static_cast<int>(_dailyStamps.size()) && i < _conceededSeals; ++i)
            if (auto& s = _dailyStamps[static_cast<size_t>(i)]) {
                s->sprite = _onStamp;
                s->gameObject()->transform()->localScale = {1, 1, 1};
            }
    }
    // The next stamp to earn is drawn at full size but still off: with 3 seals, stamps 0 to 2 are
    // on and the one at index 3 is enlarged.
    if (_conceededSeals <= 5 && _conceededSeals < static_cast<int>(_dailyStamps.size()))
        if (auto& s = _dailyStamps[static_cast<size_t>(_conceededSeals)]) s->gameObject()->transform()->localScale = {1, 1, 1};
}

void WeeklyRewardsController::OnEnable() {
    UpdateDaysLocalizations();
    // Before Initialize the seal count is not loaded yet; Start does the first refresh in that
    // case.
    if (_initialized) RefreshUI(false);
    // A seal earned since the panel was last seen is stamped once when it shows.
    if (PlayerPrefs::GetInt(SEAL_CONCEEDED_KEY, 0) == 1 && PlayerPrefs::GetInt(FIRST_OPEN_KEY, 0) == 1 && !_socialSealAnimated) {
        if (_conceededSeals <= 5)
            if (const int next = FirstOffStampIndex(); next > 0)
                if (StampAnimation* stamp = StampAt(next - 1)) stamp->InitAnim();
        PlayerPrefs::SetInt(FIRST_OPEN_KEY, 0);
        PlayerPrefs::Save();
        CloudSave();
    }
}

// Labels count from 1, so index 0 reads as day 1. A translation without the {0} placeholder is
// shown unchanged on each label.
void WeeklyRewardsController::UpdateDaysLocalizations() {
    std::string format = engine::Localization::Get("MISSIONS/day");
    if (format.empty()) format = "DAY";
    for (size_t i = 0; i < _stampsLabel.size(); ++i) {
        if (!_stampsLabel[i]) continue;
        std::string text = format;
        if (const size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, std::to_string(i + 1));
        _stampsLabel[i]->text = text;
    }
}

// Forgotten when the panel hides, so that a later seal can be animated on the next showing.
void WeeklyRewardsController::OnDisable() { _socialSealAnimated = false; }

void WeeklyRewardsController::Update() {
    // Where opening an address leaves the game in front (a desktop browser
    // opens beside it), no focus change ever comes back: the player is back
    // once the game kept its focus for a moment after the page opened.
    if (_openingSocial && !_socialLeftGame && engine::Time::unscaledTime() - _socialOpenedAt >= kSocialReturnSeconds) BackFromSocial();
    MissionsManager* m = MissionsManager::Instance();
    // A negative timer value leaves the label's last text in place.
    if (_timerLabel && m && m->GetTimerCurrentValue() >= 0)
        _timerLabel->text = engine::Localization::Get("MISSIONS/timer_pending") + " " + m->GetTimeRemaining();
    if (_globalTimerLabel) UpdateGlobalCountdown();
}

void WeeklyRewardsController::UpdateGlobalCountdown() {
    // Before CheckCycles has run there is no reliable cycle, and an end computed from it could set
    // off a reset.
    if (!_checked || _cicleDuration <= 0) return;
    const int cycles = _totalCycles == 0 ? 1 : _totalCycles;
    // The end is counted from the start date, not from the last reset. Cycle 3 of 7 days ends 21
    // days after the start, the very day CycleOfDay first gives 4. Cycle 0 is treated as the
    // first.
    const double end = _eventsStartDate + static_cast<double>(_cicleDuration) * cycles * kDay;
    const double left = end - ServerNow();
    if (left <= 0) {
        // The cycle's own reset, then the check from a count of 0, which finds the stored cycle
        // behind and resets again (a second reset event, with no seals, and a second reroll).
        ResetProgress();
        _totalCycles = 0;
        CheckCycles();
        RefreshUI(false);
    }
    // After a reset this still holds the old remainder, so the label shows zeros until the next
    // update works out the new end.
    const int64_t s = engine::SaturateToInt64(std::max(0.0, left));
    char buf[64];
    // For example, 93784 seconds print as 1D 02h:03m:04s.
    std::snprintf(buf, sizeof buf, "%lldD %02lldh:%02lldm:%02llds", static_cast<long long>(s / 86400),
                  static_cast<long long>(s / 3600 % 24), static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
    const std::string format = engine::Localization::Get("MISSIONS/ending");
    std::string text = format;
    // A translation without the placeholder is replaced by the bare time, so the countdown is
    // still visible.
    if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, buf);
    else text = buf;
    _globalTimerLabel->text = text;
}
