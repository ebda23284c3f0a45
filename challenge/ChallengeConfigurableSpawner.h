#pragma once
// Loads the wave to play and releases its enemies at their moments, at most
// one a frame, each from its kind's template with its faction's record.
//
// The wave is handed over as a number: by the arena in memory, or else in
// "WAVE_TO_PLAY" as the wave prefix and a decimal number (or the number alone);
// anything else in the key is not a wave, and the path loaded is always built
// here from the prefix.
#include <optional>
#include <string>

#include "challenge/ChallengeData.h"
#include "engine/Component.h"
#include "engine/Ref.h"

class ChallengeGameManager;

class ChallengeConfigurableSpawner : public engine::Component {
public:
    static constexpr const char* kWaveToPlayKey = "WAVE_TO_PLAY";

    std::optional<ChallengeWaveConfig> waveConfiguration;
    int waveNumber = -1;
    std::string factionPrefix;
    int lastSpawnIndex = 0;
    float waveSpawnCounter = 0.0f;
    bool started = false;
    float zOffset = 0.5f;

    // Stores the wave to play as the arena does (flushed).
    static void SetWaveToPlay(int waveNumber);
    // The wave number in the stored key, or none when it holds anything else.
    static std::optional<int> StoredWaveNumber();

    bool HasWave() const { return waveConfiguration.has_value(); }
    void StartWave();
    static std::string GetInstanceTemplate(ChallengeEnemyType type, Faction faction);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Release(int index);
    engine::Ref<ChallengeGameManager> manager_;
};
