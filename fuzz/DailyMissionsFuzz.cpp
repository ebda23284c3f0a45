// The daily missions' remote configuration ("dailyMissions"): read, then each
// entry made into its mission and started at a few player waves; and the
// stored progress ("PlayerMission") read and put onto those missions.
#include <climits>
#include <cstdint>
#include <string>

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "liveops/MissionModel.h"
#include "liveops/MissionsManager.h"
#include "state/PlayerSaveController.h"

namespace {

void StartEach(const MissionsConfigModel& config, const MissionsSaveData* saved) {
    for (int wave : {1, 60, INT_MAX}) {
        engine::PlayerPrefs::DeleteAll();
        for (const auto& model : config.missions) {
            (void)MissionsManager::GetMissionTypeFromModel(*model);
            auto mission = MissionsManager::CreateMissionFromModel(model);
            if (!mission) continue;
            engine::PlayerPrefs::SetInt(BaseMission::StartWaveKey(model->missionId), wave);
            mission->Initialize();
            (void)mission->CanBeSelected();
            (void)mission->GetMissionTitle();
            (void)mission->MissionReward();
            if (saved)
                for (const MissionProgress& p : saved->CurrentMissions)
                    if (p.MissionID == mission->MissionId) {
                        mission->missionProgress = p.MissionProgression;
                        mission->UpdateProgress(1, false);
                        mission->UpdateProgress(p.MissionProgression, false);
                    }
            (void)mission->IsMissionCompleted();
            mission->DeInit();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::Log::SetEcho(false), engine::PlayerPrefs::OpenInMemory(), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);

    // Odd lengths go to the remote reader, even ones to the stored record read
    // against a fixed configuration naming every kind.
    if (size % 2) {
        if (auto config = MissionsConfigModel::FromJson(text)) StartEach(*config, nullptr);
        return 0;
    }
    static const MissionsConfigModel every = [] {
        std::string json = R"({"missions": [)";
        const char* kinds[] = {"KILL_ENEMIES", "GET_GOLD", "USE_POWER", "DEFEAT_WAVES", "DEPLOY_UNITS", "OPEN_INSTAGRAM",
                               "OPEN_DISCORD", "LEVEL_UNITS", "LEVEL_HEROES", "DEFEND_COLONIES", "CONQUER_CITY", "USE_CARD"};
        for (const char* k : kinds)
            json += std::string(json.back() == '[' ? "" : ",") + R"({"missionId": ")" + k +
                    R"(_1", "missionModifier": 3, "missionRewardModifier": 50, "missionWeight": 5})";
        return *MissionsConfigModel::FromJson(json + "]}");
    }();
    engine::PlayerPrefs::SetString(MissionsSaveManager::PLAYERSAVEKEY, text);
    if (auto saved = MissionsSaveManager().LoadMissionsData()) {
        (void)saved->TryClearMissionsProgress("USE_POWER_1");
        StartEach(every, &*saved);
    }
    return 0;
}
