#pragma once
// The weekly challenge on the missions panel: the first mission completed in a
// mission day earns a seal; with six seals, the next first completion makes
// the cycle's faction chest claimable. Cycles of a remote number of days run
// from a remote start date on the server clock; a new cycle clears the seals
// and draws new missions.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "framework/TarvelSignal.h"

class ClaimChestBehaviour;
class StampAnimation;

class WeeklyRewardsController : public engine::Component {
public:
    enum class Faction : int32_t { Iberian = 0, Carthaginian = 1, Egyptian = 2, Italian = 3, Gallic = 4 };
    static constexpr int TOTAL_FACTIONS = 5;
    static constexpr int kSeals = 6;
    static constexpr const char* CICLE_DURATION_KEY = "weeklyrewards_duration";
    static constexpr const char* EVENTS_WEEKLY_CHEST_START_KEY = "events_weekly_chest_start";
    static constexpr const char* CONCEEDED_SEALS_KEY = "ConceededSeals";
    static constexpr const char* SEAL_CONCEEDED_KEY = "SealConceded";
    static constexpr const char* FIRST_OPEN_KEY = "FirstOpen";
    static constexpr const char* CYCLE_TOTAL_DAYS = "CycleTotalDays";
    static constexpr const char* CHEST_CLAIMEABLE = "ChestClaimeable";
    static constexpr const char* EVENT_CURRENT_CYCLE = "ChestEventsCurrentCycle";
    static constexpr const char* CURRENT_CHEST_CLAIMED = "CurrentChestClaimed";
    static constexpr const char* PENDING_CLAIM_CHEST_FACTION = "PendingClaimChestFaction";

    static inline TarvelSignal OnOpenSocial;

    engine::Ref<engine::GameObject> ClaimChestObject, StampsContainer, ChallengeCompletedContainer;
    engine::Ref<engine::Image> ClaimChestImage, TimelineChestImage, CompletedChallengeChestImage;
    engine::Ref<engine::Text> _timerLabel, _globalTimerLabel;
    std::vector<engine::Ref<engine::Image>> _dailyStamps;
    std::vector<engine::Ref<engine::Text>> _stampsLabel;
    std::vector<std::string> _factionsChests;
    std::string _offStamp = "StampOff", _onStamp = "StampOn";

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;

    void Initialize();
    bool IsShowinChest() const;
    void ClaimChestReward();
    Faction SelectedFaction() const { return _selectedFaction; }
    static int GetChestCodeForFaction(int factionCode) { return factionCode + 3; }
    int ConceededSeals() const { return _conceededSeals; }
    int CycleCount() const { return _totalCycles; }

    // The cycle of day d (from the start): its number from 1 and its faction.
    // A duration of 0 or less has no cycles (0, faction unchanged).
    static int CycleOfDay(int64_t day, int duration);

    // Configuration and clock, normally read at start (tests set them).
    int _cicleDuration = -1;
    double _eventsStartDate = -1;
    void CheckCycles();

    void OnMissionCompleted();
    void OnMissionsRerolled();
    void OnOpenSocialCallback();
    // How long the game must keep its focus after a social page opened before
    // the player counts as back (no focus loss came).
    static constexpr float kSocialReturnSeconds = 1.0f;

private:
    void RefreshUI(bool shouldShowChest);
    void ReadCycleConfiguration();
    void UpdateDaysLocalizations();
    void BackFromSocial();
    void ResetProgress();
    void UpdateGlobalCountdown();
    bool ShouldConceedSeal() const;
    void ConceedSeal();
    bool CanNotProgressInWeeklyChallenge() const;
    bool IsTheFirstMissionCompleted() const;
    void ResetStamps();
    static int CompletedMissions();
    static double ServerNow();

    int _conceededSeals = 0;
    int _cycleTotalDays = 0;
    bool _openingSocial = false;
    bool _socialLeftGame = false;
    bool _socialSealAnimated = false;
    int FirstOffStampIndex() const;
    StampAnimation* StampAt(int index) const;
    float _socialOpenedAt = 0;
    int _totalCycles = 0;
    Faction _selectedFaction = Faction::Iberian;
    bool _checked = false;
    bool _initialized = false;
    engine::Ref<ClaimChestBehaviour> claimChestBehaviour;
};
