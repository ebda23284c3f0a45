#pragma once
// The daily missions' configuration ("dailyMissions") and their stored
// progress ("PlayerMission"). A MissionModel is shared by every mission made
// from it: missions write their start wave, reward and progress into it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Json.h"
#include "state/GameEnums.h"


const char* MissionTypeName(MissionType type);
// The value with that exact name; none otherwise.
std::optional<MissionType> MissionTypeFromName(std::string_view name);

struct MissionModel {
    std::string missionId;
    int32_t missionModifier = 0;
    int32_t missionRewardModifier = 0;
    int32_t missionReward = 0;
    int32_t missionWeight = 0;
    bool isRecurrent = false;
    int32_t initialWave = -1;
    int32_t missionProgress = 0;

    static constexpr auto Fields() {
        using engine::Json::Field;
        return engine::Json::Fields(Field("missionId", &MissionModel::missionId),
                                    Field("missionModifier", &MissionModel::missionModifier),
                                    Field("missionRewardModifier", &MissionModel::missionRewardModifier),
                                    Field("missionReward", &MissionModel::missionReward),
                                    Field("missionWeight", &MissionModel::missionWeight),
                                    Field("isRecurrent", &MissionModel::isRecurrent),
                                    Field("initialWave", &MissionModel::initialWave),
                                    Field("missionProgress", &MissionModel::missionProgress));
    }
};

struct MissionsConfigRecord {
    std::vector<MissionModel> missions;
    static constexpr auto Fields() {
        return engine::Json::Fields(engine::Json::Field("missions", &MissionsConfigRecord::missions));
    }
};

struct MissionsConfigModel {
    std::vector<std::shared_ptr<MissionModel>> missions;
    // None (logged by the reader) for text that is not a configuration.
    static std::optional<MissionsConfigModel> FromJson(const std::string& json);
};

struct MissionProgress {
    std::string MissionID;
    int32_t MissionProgression = 0;
    bool MissionCompleted = false;
    bool MissionClaimed = false;
    static constexpr auto Fields() {
        using engine::Json::Field;
        return engine::Json::Fields(Field("MissionID", &MissionProgress::MissionID),
                                    Field("MissionProgression", &MissionProgress::MissionProgression),
                                    Field("MissionCompleted", &MissionProgress::MissionCompleted),
                                    Field("MissionClaimed", &MissionProgress::MissionClaimed));
    }
};

struct MissionsSaveData {
    std::vector<MissionProgress> CurrentMissions;
    static constexpr auto Fields() {
        return engine::Json::Fields(engine::Json::Field("CurrentMissions", &MissionsSaveData::CurrentMissions));
    }
    // Appends the entry unless that very entry is already in the list.
    bool TryAddMissionToProgress(const MissionProgress& entry);
    bool TryClearMissionsProgress(const std::string& missionId);
};

class MissionsSaveManager {
public:
    static constexpr const char* PLAYERSAVEKEY = "PlayerMission";
    std::optional<MissionsSaveData> LoadMissionsData() const;
    // Writes the record to the store's memory; flushes unless told the caller flushes.
    void SaveMissionsData(const MissionsSaveData& data, bool flush = true) const;
};
