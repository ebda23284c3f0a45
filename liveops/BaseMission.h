/*
 * Models a mission as a counter measured against an objective, with its reward and starting wave
 * kept in a shared MissionModel. BaseMission on its own is inert: its objective is 0, it refuses
 * selection and its title is empty. KindMission overrides those answers and has signal handlers
 * that feed Count. The small classes at the end only pass a fixed MissionType to KindMission, and
 * MakeMissionOfKind hands a mission to its caller as an owning pointer.
 */
#pragma once
// One daily mission: its objective from the configured entry, its progress
// counted from one bus signal, its gold reward and its claim. The twelve kinds
// differ only in signal, objective, selection rule and title.
#include <memory>
#include <string>

#include "engine/Ref.h"
#include "framework/TarvelSignal.h"
#include "liveops/MissionModel.h"

class UIController;

class BaseMission {
public:
    // Static, so all missions share one signal; it carries no argument, so a listener cannot tell
    // from it which mission finished.
    static inline TarvelSignal OnMissionCompleted;
    static inline TarvelTypedSignal<int> OnObjectiveUpdated;

    BaseMission() = default;
    explicit BaseMission(std::shared_ptr<MissionModel> model) : _model(std::move(model)) {}
    // Virtual because MakeMissionOfKind returns kinds as BaseMission pointers, which are deleted
    // through this type.
    virtual ~BaseMission();
    // A copy would share _model and take over _listening without having connected a handler of its
    // own.
    BaseMission(const BaseMission&) = delete;
    BaseMission& operator=(const BaseMission&) = delete;

    MissionType missionType = MissionType::DEFAULT;
    std::string MissionId;
    std::string MissionTitle;
    int missionObjective = 0;
    int missionProgress = 0;
    bool isClaimed = false;
    bool isRecurrent = false;

    // With the default objective of 0 this is already true at progress 0, so the result means
    // something only once an objective above 0 is set.
    bool IsMissionCompleted() const { return missionProgress >= missionObjective; }
    bool IsClaimed() const { return isClaimed; }
    int MissionReward() const { return _model ? _model->missionReward : 0; }
    int InitialWave() const { return _model ? _model->initialWave : -1; }
    // The write lands in the shared model, so other holders of it see the new wave; without a
    // model it is dropped and InitialWave() goes on returning -1.
    void InitialWave(int wave) { if (_model) _model->initialWave = wave; }
    const std::shared_ptr<MissionModel>& Model() const { return _model; }

    virtual void Initialize();
    virtual int CalculateMissionObjectiveCount() { return 0; }
    virtual bool CanBeSelected() { return false; }
    virtual std::string GetMissionTitle() { return ""; }
    virtual void CompleteMission();
    virtual void DeInit();
    void UpdateProgress(int count, bool shouldNotify);
    void ClaimMissionReward();
    int GetMissionReward(int playerWave) const;
    void Dispose();
    bool Disposed() const { return _disposed; }
    bool Listening() const { return _listening; }
    void StopListening() { Listen(false); }

    static std::string StartWaveKey(const std::string& missionId) { return missionId + "_InitialWave"; }

protected:
    // The kind's signal: add or remove the handler.
    virtual void Listen(bool on) { _listening = on; }
    void Count(int amount);

    std::shared_ptr<MissionModel> _model;
    engine::Ref<UIController> uiController;
    bool _disposed = false;
    bool _listening = false;
};

// A kind: its signal, objective, selection rule and title come from its row of
// the kinds table.
class KindMission : public BaseMission {
public:
    KindMission(MissionType kind, std::shared_ptr<MissionModel> model);
    void Initialize() override;
    int CalculateMissionObjectiveCount() override;
    bool CanBeSelected() override;
    std::string GetMissionTitle() override;
    void CompleteMission() override;
    void DeInit() override;

protected:
    void Listen(bool on) override;

private:
    // One signal counts as one step, whereas OnCards passes on the number the signal brings: a
    // signal of 3 cards gives Count 3.
    void OnSignal() { Count(1); }
    void OnGold(float gold);
    void OnCards(int cards) { Count(cards); }
    MissionType kind_;
};

// Kind is pasted after MissionType::, so it must be an enumerator's bare name; the class adds no
// state or overrides, which leaves all behaviour to KindMission.
#define ORVANTHE_MISSION_KIND(Name, Kind)                                                        \
    class Name : public KindMission {                                                            \
    public:                                                                                      \
        explicit Name(std::shared_ptr<MissionModel> m) : KindMission(MissionType::Kind, std::move(m)) {} \
    };
ORVANTHE_MISSION_KIND(KillEnemiesMission, KILL_ENEMIES)
ORVANTHE_MISSION_KIND(GetGoldMission, GET_GOLD)
ORVANTHE_MISSION_KIND(UsePowerMission, USE_POWER)
ORVANTHE_MISSION_KIND(DefeatWavesMission, DEFEAT_WAVES)
ORVANTHE_MISSION_KIND(DeployBattallionsMission, DEPLOY_UNITS)
ORVANTHE_MISSION_KIND(OpenInstagramMission, OPEN_INSTAGRAM)
ORVANTHE_MISSION_KIND(OpenDiscordMission, OPEN_DISCORD)
ORVANTHE_MISSION_KIND(UpgradeUnitsMission, LEVEL_UNITS)
ORVANTHE_MISSION_KIND(UpgradeHeroesMission, LEVEL_HEROES)
ORVANTHE_MISSION_KIND(DefendColoniesMission, DEFEND_COLONIES)
ORVANTHE_MISSION_KIND(ConquerCities, CONQUER_CITY)
ORVANTHE_MISSION_KIND(UseCardsMission, USE_CARD)
#undef ORVANTHE_MISSION_KIND

// A new mission of the entry's kind; null for kinds without a class.
std::unique_ptr<BaseMission> MakeMissionOfKind(MissionType kind, std::shared_ptr<MissionModel> model);
