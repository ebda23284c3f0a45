/*
 * Loads one wave's configuration and releases its enemies over time. Start picks the wave number,
 * from the arena first and from the stored preference second, and loads the record, but nothing is
 * released until StartWave is called. From then on Update compares a running clock with each
 * unit's position in the wave and creates the units in list order. The game manager is told the
 * unit total at the start, so a unit that cannot be created must still be reported to it as
 * expired.
 */
#include "challenge/ChallengeConfigurableSpawner.h"

#include <cctype>

#include "challenge/ChallengeArenaHooks.h"
#include "challenge/ChallengeEnemyBehaviour.h"
#include "challenge/ChallengeGameManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "framework/TarvelInjector.h"

namespace {
// Accepts plain digits only, so a sign or a space is refused and "007" gives 7. The limit of six
// characters keeps stoi within the range of int.
std::optional<int> Digits(const std::string& text) {
    if (text.empty() || text.size() > 6) return std::nullopt;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    return std::stoi(text);
}
} // namespace

void ChallengeConfigurableSpawner::SetWaveToPlay(int number) {
    engine::PlayerPrefs::SetString(kWaveToPlayKey, challenge_paths::WavePath(number));
    engine::PlayerPrefs::Save();
}

// Reads both forms of the key: the full path that SetWaveToPlay writes and a bare number. Anything
// else gives no wave.
std::optional<int> ChallengeConfigurableSpawner::StoredWaveNumber() {
    const std::string stored = engine::PlayerPrefs::GetString(kWaveToPlayKey, "");
    const std::string prefix = challenge_paths::WAVE_CONFIGURATION_PREFIX;
    if (stored.rfind(prefix, 0) == 0) return Digits(stored.substr(prefix.size()));
    return Digits(stored);
}

void ChallengeConfigurableSpawner::Awake() { TarvelInjector::the().SetObject<ChallengeConfigurableSpawner>(this); }

void ChallengeConfigurableSpawner::OnDestroy() {
    auto& injector = TarvelInjector::the();
    // Removes the entry only while it is still this object, so a spawner registered later keeps
    // its place.
    if (injector.InjectInstance<ChallengeConfigurableSpawner>() == this)
        injector.RemoveObject<ChallengeConfigurableSpawner>(false);
}

void ChallengeConfigurableSpawner::Start() {
    manager_ = TarvelInjector::the().InjectInstance<ChallengeGameManager>();
    lastSpawnIndex = 0;
    waveSpawnCounter = 0.0f;
    // The arena hands the wave over in memory; the stored key serves a scene opened without one.
    std::optional<int> number = ChallengeArenaHooks::Get().WaveToPlay();
    if (!number) number = StoredWaveNumber();
    if (!number) {
        engine::Log::Error("ChallengeConfigurableSpawner: \"" + std::string(kWaveToPlayKey) + "\" names no wave");
        return;
    }
    waveNumber = *number;
    // A failed load leaves the configuration empty, and StartWave and Update then do nothing.
    waveConfiguration = ChallengeWaveConfig::Load(challenge_paths::WavePath(waveNumber));
    if (waveConfiguration) factionPrefix = challenge_paths::FactionFolder(waveConfiguration->faction);
}

void ChallengeConfigurableSpawner::StartWave() {
    if (!waveConfiguration) return;
    started = true;
    if (auto* manager = manager_.get()) manager->StartWave(waveConfiguration->unitCount());
}

std::string ChallengeConfigurableSpawner::GetInstanceTemplate(ChallengeEnemyType type, Faction faction) {
    switch (type) {
        case ChallengeEnemyType::Soldier:
        // Shield bearers share the plain soldier's template; only siege units have one for each
        // faction, chosen by the faction's number.
        case ChallengeEnemyType::SoldierShield: return challenge_paths::SOLDIER_BASE_PATH;
        case ChallengeEnemyType::Mounted: return challenge_paths::MOUNTED_BASE_PATH;
        case ChallengeEnemyType::Siege:
            return challenge_paths::SIEGE_PREFIX_PATH + std::to_string(static_cast<int>(faction));
    }
    return "";
}

void ChallengeConfigurableSpawner::Update() {
    ChallengeGameManager* manager = manager_.get();
    if (!started || !waveConfiguration || !manager || manager->waveFinished) return;
    waveSpawnCounter += engine::Time::deltaTime();
    const ChallengeWaveConfig& wave = *waveConfiguration;
    // Positions are percentages of the wave's duration: position 25 in a 60 second wave comes due
    // after 15 seconds. At most one unit leaves per frame, so units due together come out on
    // successive frames, and a unit waits for those listed before it.
    if (lastSpawnIndex < wave.unitCount() &&
        waveSpawnCounter > wave.positions[static_cast<size_t>(lastSpawnIndex)] / 100.0f * wave.duration) {
        Release(lastSpawnIndex);
        ++lastSpawnIndex;
    }
}

void ChallengeConfigurableSpawner::Release(int index) {
    const ChallengeWaveConfig& wave = *waveConfiguration;
    const auto i = static_cast<size_t>(index);
    const ChallengeEnemyType type = wave.enemyType[i];
    const ChallengeEnemyLevel level = wave.enemyLevel[i];
    const std::string dataPath = challenge_paths::EnemyDataPath(wave.faction, level, type);
    std::optional<ChallengeEnemyData> data = ChallengeEnemyData::Load(dataPath);
    engine::GameObject* enemy = engine::Resources::Instantiate(GetInstanceTemplate(type, wave.faction), transform());
    ChallengeEnemyBehaviour* behaviour = enemy ? enemy->GetComponent<ChallengeEnemyBehaviour>() : nullptr;
    if (!behaviour || !data) {
        // Nothing to march: the enemy counts as gone so the wave can still end.
        engine::Log::Error("ChallengeConfigurableSpawner: enemy " + std::to_string(index) + " has no template or record (" +
                           dataPath + ")");
        // The template may exist while its record does not, so the half-made enemy is removed
        // before it is counted as gone.
        if (enemy) engine::Destroy(enemy);
        if (auto* manager = manager_.get()) manager->unitsExpired(manager->unitsExpired() + 1);
        return;
    }
    behaviour->enemyData = *data;
    behaviour->faction = wave.faction;
    behaviour->enemyLevel = level;
    behaviour->dificulty = wave.dificulty;
    behaviour->deathDelay = type == ChallengeEnemyType::Siege ? 0.0f : 0.4f;
    const float dz = engine::Random::Gameplay().Range(-zOffset, zOffset);
    // Turning the offset by the local rotation shifts the enemy along its own z axis and not its
    // parent's, by up to zOffset either way, so units do not all start from the same spot.
    enemy->transform()->localPosition += enemy->transform()->localRotation * engine::Vec3{0, 0, dz};
}
