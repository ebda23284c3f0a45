#pragma once
// Composes the enemy of every battle as a queue of cohorts with release times
// and releases them while a countdown runs: numbered home waves (horde, army,
// elephants), the player's invasion army and a colony's attacking army. The
// spawning itself is the UpgradesController's.
#include <array>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "state/GameEnums.h"

class UpgradesController;
class UIWaveController;
class TutorialController;

class WaveController : public engine::Component {
public:
    // Home wave kinds, as the soldier-count formula numbers them.
    static constexpr int kWaveHorde = 0;
    static constexpr int kWaveArmy = 1;
    static constexpr int kWaveElephants = 2;

    // The queue: parallel lists, one entry per cohort still to be released.
    std::vector<float> waveCohortTime;
    std::vector<Faction> waveCohortFaction;
    std::vector<int> waveCohortSize;
    std::vector<int> waveCohortType;   // a UnitType, or an invasion hero's code
    std::vector<int> waveCohortPosition;
    std::vector<int> waveCohortLevel;
    std::vector<bool> waveCohortIsHero;

    bool isWavePlaying = false;
    float waveTime = 1.0f;
    float waveTimeActual = 1.0f;

    // Soldier count of the current home wave; stats and rewards divide by it.
    static inline int amountSoldiers = 0;

    std::array<float, 3> timeMiniWaves{48.0f, 28.0f, 8.0f};
    float timeSeparationLines = 3.0f;
    float timeSpawnBoss = 1.0f;
    float timeComplement = 5.0f;
    float timeWaveDurationPerCohort = 3.4f;

    engine::Ref<UpgradesController> upgradesController;
    engine::Ref<UIWaveController> uiWaveController;
    engine::Ref<TutorialController> tutorialController;

    const std::vector<Faction>& WaveCohortFaction() const { return waveCohortFaction; }
    bool QueueEmpty() const { return waveCohortFaction.empty(); }

    // The home wave kind of a wave number, and whether an army wave brings a ram.
    static int WaveTypeOf(int wave);
    static bool WaveHasRam(int wave);

    void StartWave();
    void StartWaveDravikan();
    void StartWaveDefend();
    void SetWaveDravikan();
    void SetWaveBarbarian();
    void FinishWave();
    void RemoveUnitAtIndex(int index);
    static int GetAdvancedSoldiersCount(int wave, int soldiers, Faction faction);
    std::array<UnitType, 2> GetWaveUnitTypes() const;
    std::vector<UnitType> GetArmyUnitsTypes() const;
    static std::vector<int> Shuffle(std::vector<int> list);

    // The queue builders of a home wave (public for tests).
    void CreateWaveElephants(int wave);
    void CreateWaveArmy(int wave, bool isHorde, bool spawnBoss);
    void ClearQueue();
    // The countdown step and the releases that fall due (the per-frame work).
    void Advance(float dt);

    // The invasion hero code back to the hero list position.
    static int HeroPositionFromCode(int code);
    // The player's cohort size for a level (2 plus the thresholds reached).
    static int CohortSizeForLevel(int playerLevel);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    static void ResetStaticState() { amountSoldiers = 0; }

private:
    void TakeCompanions();
    void AddEntry(float time, Faction faction, int size, int type, int lane, int level, bool isHero);
    void ReleaseHead();
    void ReleaseInitialLegion();
};
