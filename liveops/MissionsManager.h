#pragma once
// The daily missions service: three current missions drawn by weight from the
// remote configuration, kept for one mission day (a countdown timer that also
// counts the time the game was closed) and stored under "PlayerMission".
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "framework/TarvelSignal.h"
#include "framework/TarvelTimer.h"
#include "liveops/BaseMission.h"
#include "liveops/MissionModel.h"

class MissionsManager : public engine::Component {
public:
    static constexpr int MaxAmountOfMissions = 3;
    // Draws allowed per row before the row is left empty: remote data whose
    // entries can never pass must not hang the game.
    static constexpr int kMaxDrawsPerRow = 100;
    static constexpr const char* kTimerKey = "MissionsTimer";
    static constexpr float kMissionDaySeconds = 24 * 60 * 60;

    static inline TarvelSignal OnMissionsRerolled;
    static inline TarvelSignal GiveTheList;

    static MissionsManager* Instance() { return _instance.get(); }

    std::shared_ptr<TarvelTimer> _missionsTimer;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Initialize();
    bool Initialized() const { return _initialized; }
    bool MissionRewardAvailable() const;
    void RerollMissions();
    // Developer tools: the configured mission with that id takes the first row
    // (started, and stored with the set); an unknown id logs "Mission - Reroll
    // Error" and changes nothing. False when nothing changed.
    bool RerollMisionsCheat(const std::string& missionID);
    void ResetTimers();
    float GetTimerCurrentValue() const { return _missionsTimer ? _missionsTimer->currentValue : 0.0f; }
    std::string GetTimeRemaining() const;
    BaseMission* TryGetCurrentMissionByID(const std::string& missionID) const;
    std::unique_ptr<BaseMission> GetMissionFromID(const std::string& missionID) const;
    static std::unique_ptr<BaseMission> CreateMissionFromModel(const std::shared_ptr<MissionModel>& model);
    // None when the kind text names no value (logged).
    static std::optional<MissionType> GetMissionTypeFromModel(const MissionModel& model);
    // Copies the live missions into the record and writes it; `payment` runs
    // after the record is written and before the one flush of both.
    void SaveMissionsProgress_Instant(const std::function<void()>& payment);
    void SaveMissionsData();

    const std::vector<std::unique_ptr<BaseMission>>& CurrentMissions() const { return _currentMissions; }
    const MissionsConfigModel& Config() const { return _missions; }
    bool TimedOutOffSession() const { return _timedoutOffSession; }
    const std::shared_ptr<TarvelTimer>& MissionsTimer() const { return _missionsTimer; }

    // Forgets the instance and the static events (tests).
    static void ResetForTests();

private:
    void TryInitializeTimers();
    bool TryGetMissions();
    void TimerEnded();
    void PopulateRandomMissions();
    void LoadMissionsSaveFile();
    // Writes the current missions as the stored set (the record must exist).
    void StoreCurrentSet();
    std::shared_ptr<MissionModel> Draw(const std::vector<std::shared_ptr<MissionModel>>& pool) const;

    static inline engine::Ref<MissionsManager> _instance;
    MissionsConfigModel _missions;
    std::vector<std::unique_ptr<BaseMission>> _currentMissions;
    MissionsSaveManager _missionsSaveManager;
    std::optional<MissionsSaveData> _missionsSaveData;
    bool _timedoutOffSession = false;
    bool _initialized = false;
};
