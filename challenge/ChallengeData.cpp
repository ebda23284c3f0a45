/*
 * Turns the wave and enemy data files into records and builds the paths they are read from. Each
 * Load reads into a private plain struct, whose Fields table ties JSON keys to members, and copies
 * that into the public type. A wave also has its names looked up and its lists measured, so a
 * caller gets either a whole wave or none; an enemy record fails only when it cannot be read. The
 * path helpers keep no state and do not look at the disk.
 */
#include "challenge/ChallengeData.h"

#include "engine/Json.h"
#include "engine/Log.h"
#include "state/DataRecordLoader.h"

namespace {

// The files name kinds, levels and the faction by their member names.
struct WaveFile {
    float duration = 60.0f;
    std::string faction = "Dravikan";
    float dificulty = 1.0f;
    // Parallel with enemyLevel and enemyType: the same index in all three lists describes the same
    // enemy.
    std::vector<float> positions;
    std::vector<std::string> enemyLevel, enemyType;

    static constexpr auto Fields() {
        using engine::Json::Field;
        return engine::Json::Fields(Field("duration", &WaveFile::duration), Field("faction", &WaveFile::faction),
                                    Field("dificulty", &WaveFile::dificulty), Field("positions", &WaveFile::positions),
                                    Field("enemyLevel", &WaveFile::enemyLevel), Field("enemyType", &WaveFile::enemyType));
    }
};

struct EnemyFile {
    float maxHealth = 1.0f;
    int criticalPoints = 0;
    float shieldMaxHealth = 0.0f;
    float speed = 1.0f;
    float shieldSpeedModifier = 1.0f;
    std::vector<float> shieldSize;
    std::string animatorController, aditionalAnimatorController;

    static constexpr auto Fields() {
        using engine::Json::Field;
        return engine::Json::Fields(
            Field("maxHealth", &EnemyFile::maxHealth), Field("criticalPoints", &EnemyFile::criticalPoints),
            Field("shieldMaxHealth", &EnemyFile::shieldMaxHealth), Field("speed", &EnemyFile::speed),
            Field("shieldSpeedModifier", &EnemyFile::shieldSpeedModifier), Field("shieldSize", &EnemyFile::shieldSize),
            Field("animatorController", &EnemyFile::animatorController),
            Field("aditionalAnimatorController", &EnemyFile::aditionalAnimatorController));
    }
};

// Indexed by the enum's numeric value, so the order must follow ChallengeEnemyType. These are file
// names and not the words used in the wave lists: SoldierShield is "ShieldedSoldier" here but
// "SoldierShield" in TypeFromName.
constexpr const char* kKindNames[] = {"Soldier", "ShieldedSoldier", "Mounted", "Siege"};

std::optional<ChallengeEnemyType> TypeFromName(const std::string& name) {
    if (name == "Soldier") return ChallengeEnemyType::Soldier;
    if (name == "SoldierShield") return ChallengeEnemyType::SoldierShield;
    if (name == "Mounted") return ChallengeEnemyType::Mounted;
    if (name == "Siege") return ChallengeEnemyType::Siege;
    return std::nullopt;
}

std::optional<ChallengeEnemyLevel> LevelFromName(const std::string& name) {
    if (name == "Basic") return ChallengeEnemyLevel::Basic;
    if (name == "Advanced") return ChallengeEnemyLevel::Advanced;
    return std::nullopt;
}

} // namespace

std::optional<ChallengeWaveConfig> ChallengeWaveConfig::Load(const std::string& path) {
    auto file = data_records::Read<WaveFile>(path);
    if (!file) return std::nullopt;
    ChallengeWaveConfig wave;
    wave.duration = file->duration;
    wave.dificulty = file->dificulty;
    wave.positions = file->positions;
    bool ok = true;
    if (auto f = EnumFromName<Faction>(file->faction)) wave.faction = *f;
    else ok = false;
    // An unknown name is not pushed, which shifts the entries after it: "Basic", "X", "Advanced"
    // leaves Advanced at index 1 instead of 2. The ok flag rejects such a wave even if its lists
    // are still long enough.
    for (const auto& n : file->enemyLevel) {
        if (auto l = LevelFromName(n)) wave.enemyLevel.push_back(*l);
        else ok = false;
    }
    for (const auto& n : file->enemyType) {
        if (auto t = TypeFromName(n)) wave.enemyType.push_back(*t);
        else ok = false;
    }
    if (!ok) {
        engine::Log::Error("ChallengeWaveConfig: \"" + path + "\" names an unknown faction, level or kind");
        return std::nullopt;
    }
    // Every enemy needs its level and kind; a short list would read past its end.
    if (wave.enemyLevel.size() < wave.positions.size() || wave.enemyType.size() < wave.positions.size() ||
        wave.positions.empty() || !(wave.duration > 0.0f)) {
        // Three positions with two levels end up here; three positions with four levels pass, the
        // extra one being ignored. Writing the test as a negated comparison also rejects a
        // duration that is not a number.
        engine::Log::Error("ChallengeWaveConfig: \"" + path + "\" has no enemies, no duration or short lists");
        return std::nullopt;
    }
    return wave;
}

std::optional<ChallengeEnemyData> ChallengeEnemyData::Load(const std::string& path) {
    auto file = data_records::Read<EnemyFile>(path);
    if (!file) return std::nullopt;
    ChallengeEnemyData data;
    data.maxHealth = file->maxHealth;
    data.criticalPoints = file->criticalPoints;
    data.shieldMaxHealth = file->shieldMaxHealth;
    data.speed = file->speed;
    data.shieldSpeedModifier = file->shieldSpeedModifier;
    // Fewer than two numbers leave the default size, and numbers after the second are ignored.
    if (file->shieldSize.size() >= 2) data.shieldSize = {file->shieldSize[0], file->shieldSize[1]};
    data.animatorController = file->animatorController;
    data.aditionalAnimatorController = file->aditionalAnimatorController;
    return data;
}

namespace challenge_paths {

std::string FactionFolder(Faction faction) {
    switch (faction) {
        case Faction::Italian: return "Italian/";
        case Faction::Gallic: return "Gaul/";
        case Faction::Iberian: return "Iberian/";
        case Faction::Carthaginian: return "Carthaginian/";
        // Dravikan lands here, so its enemy path has no faction part:
        // "Challenge/SoldierData/Basic/Soldier".
        default: return "";
    }
}

std::string LevelFolder(ChallengeEnemyLevel level) {
    return level == ChallengeEnemyLevel::Advanced ? "Advanced/" : "Basic/";
}

std::string KindName(ChallengeEnemyType type) {
    const int i = static_cast<int>(type);
    // A further kind needs this bound raised as well as a new entry in kKindNames.
    return i >= 0 && i < 4 ? kKindNames[i] : "";
}

std::string EnemyDataPath(Faction faction, ChallengeEnemyLevel level, ChallengeEnemyType type) {
    // Gallic, Advanced and SoldierShield give
    // "Challenge/SoldierData/Gaul/Advanced/ShieldedSoldier".
    return std::string(SOLDIER_DATA_PREFIX) + FactionFolder(faction) + LevelFolder(level) + KindName(type);
}

std::string WavePath(int waveNumber) { return WAVE_CONFIGURATION_PREFIX + std::to_string(waveNumber); }

} // namespace challenge_paths
