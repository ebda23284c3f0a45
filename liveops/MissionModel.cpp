/*
 * Maps mission kinds to names and back, reads the mission configuration from JSON, and keeps the
 * progress record as JSON text in PlayerPrefs. MissionsManager loads and saves through these
 * types.
 */
#include "liveops/MissionModel.h"

#include <array>

#include "engine/PlayerPrefs.h"
#include "framework/LogHelper.h"

namespace {
// A name's position is the numeric value of its MissionType, since both lookups cast between the
// two; a change in the enum's order has to be made here too.
constexpr std::array<const char*, 24> kNames = {
    "KILL_ENEMIES", "GET_GOLD", "USE_POWER", "DEFEAT_WAVES", "DEPLOY_UNITS", "OPEN_INSTAGRAM", "OPEN_FACEBOOK",
    "OPEN_DISCORD", "OPEN_YOUTUBE", "UPGRADE_CARD", "GAIN_XP", "LEVEL_WALL", "LEVEL_ARCHERS", "LEVEL_BALLISTA",
    "LEVEL_CATAPULT", "LEVEL_UNITS", "LEVEL_HERO", "LEVEL_HEROES", "LEVEL_COLONIES", "DEFEND_COLONIES", "USE_CARDS",
    "CONQUER_CITY", "USE_CARD", "DEFAULT"};
}

const char* MissionTypeName(MissionType type) {
    // A negative value becomes a huge size_t, so the one bounds check covers both ends.
    const auto i = static_cast<size_t>(type);
    return i < kNames.size() ? kNames[i] : "";
}

std::optional<MissionType> MissionTypeFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i]) return static_cast<MissionType>(i);
    return std::nullopt;
}

std::optional<MissionsConfigModel> MissionsConfigModel::FromJson(const std::string& json) {
    MissionsConfigRecord record;
    if (!engine::Json::FromJson(json, record)) return std::nullopt;
    MissionsConfigModel model;
    // Each model moves into its own shared_ptr, so copies of the configuration point at the same
    // models.
    for (auto& m : record.missions) model.missions.push_back(std::make_shared<MissionModel>(std::move(m)));
    return model;
}

bool MissionsSaveData::TryAddMissionToProgress(const MissionProgress& entry) {
    for (const MissionProgress& held : CurrentMissions)
        if (&held == &entry) {
            LogHelper::LogError("Truing To Save Mission (" + entry.MissionID + ") but is already persisted");
            return false;
        }
    CurrentMissions.push_back(entry);
    return true;
}

bool MissionsSaveData::TryClearMissionsProgress(const std::string& missionId) {
    for (auto it = CurrentMissions.begin(); it != CurrentMissions.end(); ++it)
        if (it->MissionID == missionId) {
            // The erase invalidates the iterator, so the loop has to end here; only the first
            // entry with the id goes.
            CurrentMissions.erase(it);
            return true;
        }
    return false;
}

std::optional<MissionsSaveData> MissionsSaveManager::LoadMissionsData() const {
    const std::string text = engine::PlayerPrefs::GetString(PLAYERSAVEKEY, "");
    // Nothing stored and text that does not parse look the same to the caller, which then starts a
    // new record.
    if (text.empty()) return std::nullopt;
    MissionsSaveData data;
    if (!engine::Json::FromJson(text, data)) return std::nullopt;
    return data;
}

void MissionsSaveManager::SaveMissionsData(const MissionsSaveData& data, bool flush) const {
    engine::PlayerPrefs::SetString(PLAYERSAVEKEY, engine::Json::ToJson(data));
    if (flush) engine::PlayerPrefs::Save();
}
