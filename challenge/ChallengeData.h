#pragma once
// The archery wave and enemy records, read from the data files under
// "Challenge/": one wave per arena wave number, one enemy record per faction,
// level and kind.
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "state/GameEnums.h"

enum class ChallengeEnemyType : int { Soldier = 0, SoldierShield = 1, Mounted = 2, Siege = 3 };
enum class ChallengeEnemyLevel : int { Basic = 0, Advanced = 1 };
enum class ChallengeEnemyPart : int { Other = 0, Head = 1, Legs = 2, Body = 3, Shield = 4, CriticalHitpoint = 5 };

struct ChallengeWaveConfig {
    float duration = 60.0f;
    Faction faction = Faction::Dravikan;
    float dificulty = 1.0f;
    std::vector<float> positions;
    std::vector<ChallengeEnemyLevel> enemyLevel;
    std::vector<ChallengeEnemyType> enemyType;

    int unitCount() const { return static_cast<int>(positions.size()); }

    // The record at `path`; none when it is missing, unreadable, names an
    // unknown kind or level, or lists fewer levels or kinds than enemies (logged).
    static std::optional<ChallengeWaveConfig> Load(const std::string& path);
};

struct ChallengeEnemyData {
    float maxHealth = 1.0f;
    int criticalPoints = 0;
    float shieldMaxHealth = 0.0f;
    float speed = 1.0f;
    float shieldSpeedModifier = 1.0f;
    engine::Vec2 shieldSize{};
    std::string animatorController;           // the template's controller carries these names
    std::string aditionalAnimatorController;

    static std::optional<ChallengeEnemyData> Load(const std::string& path);
};

namespace challenge_paths {
inline constexpr const char* WAVE_CONFIGURATION_PREFIX = "Challenge/WaveConfig/ChallengeWaveConfig_";
inline constexpr const char* SOLDIER_BASE_PATH = "Challenge/ChallengeEnemySoldierBase";
inline constexpr const char* MOUNTED_BASE_PATH = "Challenge/ChallengeEnemyMountedBase";
inline constexpr const char* SIEGE_PREFIX_PATH = "Challenge/ChallengeEnemySiege";
inline constexpr const char* SOLDIER_DATA_PREFIX = "Challenge/SoldierData/";

// "Italian/", "Gaul/", "Iberian/", "Carthaginian/"; "" for any other faction.
std::string FactionFolder(Faction faction);
std::string LevelFolder(ChallengeEnemyLevel level);
std::string KindName(ChallengeEnemyType type);
std::string EnemyDataPath(Faction faction, ChallengeEnemyLevel level, ChallengeEnemyType type);
std::string WavePath(int waveNumber);
} // namespace challenge_paths
