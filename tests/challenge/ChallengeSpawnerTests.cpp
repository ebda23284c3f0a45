/*
 * These tests cover the wave data and the spawner that plays it. The first ones check record
 * paths, shipped waves and the stored wave key without loading a scene. The spawner tests load
 * one, and most then hand the spawner a small wave of their own through Play. A position is a
 * percentage of the wave's duration, and the counter has to pass that moment before the enemy
 * comes, in list order and no more than one a frame.
 */
#include "tests/challenge/ChallengeFixture.h"

using namespace challenge_test;

namespace {

TEST(ChallengePaths, EnemyRecordsByFactionLevelAndKind) {
    using challenge_paths::EnemyDataPath;
    EXPECT_EQ(EnemyDataPath(Faction::Iberian, ChallengeEnemyLevel::Advanced, ChallengeEnemyType::SoldierShield),
              "Challenge/SoldierData/Iberian/Advanced/ShieldedSoldier");
    // The folder is called Gaul although the faction is Gallic.
    EXPECT_EQ(EnemyDataPath(Faction::Gallic, ChallengeEnemyLevel::Basic, ChallengeEnemyType::Soldier),
              "Challenge/SoldierData/Gaul/Basic/Soldier");
    // Egyptian has no folder of its own: the path falls back to the level alone, and the loop
    // below leaves this faction out.
    EXPECT_EQ(EnemyDataPath(Faction::Egyptian, ChallengeEnemyLevel::Basic, ChallengeEnemyType::Siege),
              "Challenge/SoldierData/Basic/Siege");
    // Every faction, level and kind a wave can name has its record.
    for (Faction f : {Faction::Italian, Faction::Gallic, Faction::Iberian, Faction::Carthaginian})
        for (auto l : {ChallengeEnemyLevel::Basic, ChallengeEnemyLevel::Advanced})
            for (int k = 0; k < 4; ++k)
                EXPECT_TRUE(ChallengeEnemyData::Load(EnemyDataPath(f, l, static_cast<ChallengeEnemyType>(k))))
                    << EnemyDataPath(f, l, static_cast<ChallengeEnemyType>(k));
}

TEST(ChallengeWaveConfig, ShippedWavesLoadWithTheirListsComplete) {
    for (int wave = 1; wave <= 10; ++wave) {
        auto config = ChallengeWaveConfig::Load(challenge_paths::WavePath(wave));
        ASSERT_TRUE(config) << wave;
        // Each position needs a type at the same index; surplus types do no harm.
        EXPECT_GE(config->enemyType.size(), config->positions.size());
        EXPECT_GE(static_cast<int>(config->faction), 1);
        EXPECT_LE(static_cast<int>(config->faction), 4);
    }
}

TEST(ChallengeConfigurableSpawner, TheStoredWaveIsANumberNeverAPath) {
    engine::PlayerPrefs::OpenInMemory();
    // The number may stand bare or after the wave prefix, but what follows the prefix must be a
    // number. The prefix alone and an empty string give no wave.
    const std::pair<std::string, std::optional<int>> cases[] = {
        {"Challenge/WaveConfig/ChallengeWaveConfig_12", 12},
        {"7", 7},
        {"Challenge/WaveConfig/ChallengeWaveConfig_../../Data/RemoteConfigDefaults", std::nullopt},
        {"Challenge/SoldierData/Italian/Basic/Soldier", std::nullopt},
        {"Challenge/WaveConfig/ChallengeWaveConfig_", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [stored, number] : cases) {
        engine::PlayerPrefs::SetString(ChallengeConfigurableSpawner::kWaveToPlayKey, stored);
        EXPECT_EQ(ChallengeConfigurableSpawner::StoredWaveNumber(), number) << stored;
    }
    engine::PlayerPrefs::Close();
}

class ChallengeSpawner : public ChallengeScene {
protected:
    // A wave of the test's own, started now.
    void Play(std::vector<float> positions, float duration = 60) {
        Load(1);
        ChallengeWaveConfig w;
        w.duration = duration;
        w.faction = Faction::Italian;
        w.positions = positions;
        // The level and type lists are matched to the positions by index, so all three need the
        // same length.
        w.enemyLevel.assign(positions.size(), ChallengeEnemyLevel::Basic);
        w.enemyType.assign(positions.size(), ChallengeEnemyType::Soldier);
        // Load has already run a frame of wave 1, so its enemies are removed and the index and
        // counter go back to zero before the new wave starts.
        for (auto* e : Enemies()) engine::Destroy(e->gameObject());
        s = spawner();
        s->waveConfiguration = w;
        s->lastSpawnIndex = 0;
        s->waveSpawnCounter = 0;
        s->StartWave();
    }
    ChallengeConfigurableSpawner* s = nullptr;
};

TEST_F(ChallengeSpawner, AtMostOneEnemyAFrameAfterItsMomentStrictly) {
    // With a duration of 60, position 50 means 30 s. The two at 0 are due together but come on
    // successive frames.
    Play({0, 0, 50});
    EXPECT_EQ(manager()->waveTotalUnits, 3);
    game->Step(1);
    EXPECT_EQ(s->lastSpawnIndex, 1);
    game->Step(1);
    EXPECT_EQ(s->lastSpawnIndex, 2);
    // Together with the two frames above this stays just short of 30 s; the 0.3 s below crosses
    // it.
    game->StepSeconds(29.8f);
    EXPECT_EQ(s->lastSpawnIndex, 2);
    game->StepSeconds(0.3f);
    EXPECT_EQ(s->lastSpawnIndex, 3);
}

TEST_F(ChallengeSpawner, UnsortedMomentsStillComeInListOrder) {
    // Over 10 s these positions mean 5 s, 0 s and 10 s.
    Play({50, 0, 100}, 10);
    game->StepSeconds(4.9f);
    EXPECT_EQ(s->lastSpawnIndex, 0);   // the first waits for its 5 s; the second waits behind it
    // Stepping until the first spawn stops on that very frame, so the single step below can show
    // that the second follows on the next one.
    ASSERT_TRUE(game->StepUntil([&] { return s->lastSpawnIndex == 1; }, 10));
    EXPECT_GT(s->waveSpawnCounter, 5.0f);
    game->Step(1);
    EXPECT_EQ(s->lastSpawnIndex, 2);   // its time has passed: the frame after its predecessor
    // The counter now stands just short of 10 s, and the last 0.2 s carries it past.
    game->StepSeconds(4.8f);
    EXPECT_EQ(s->lastSpawnIndex, 2);
    game->StepSeconds(0.2f);
    EXPECT_EQ(s->lastSpawnIndex, 3);   // a position of 100: just after the duration
}

TEST_F(ChallengeSpawner, TheCounterStopsWhileTheGameIsFrozen) {
    Play({10});
    game->StepSeconds(1);
    const float at = s->waveSpawnCounter;
    // Frames go on at a time scale of 0, but no game time passes, so the counter must not move at
    // all.
    engine::Time::SetTimeScale(0);
    game->StepSeconds(10);
    EXPECT_EQ(s->waveSpawnCounter, at);
    // The scale is global, so it is set back for whatever runs next.
    engine::Time::SetTimeScale(1);
}

TEST_F(ChallengeSpawner, EnemiesGetTheirRecordAndTheWavesDifficulty) {
    Load(6);   // difficulty 1.1, Gallic; the first is a basic soldier at 0
    game->Step(2);
    auto enemies = Enemies();
    ASSERT_EQ(enemies.size(), 1u);
    EXPECT_EQ(enemies[0]->faction, Faction::Gallic);
    // The record's health of 1 times the wave's difficulty of 1.1.
    EXPECT_FLOAT_EQ(enemies[0]->maxHealth(), 1.0f * 1.1f);
    EXPECT_FLOAT_EQ(enemies[0]->deathDelay, 0.4f);
    EXPECT_EQ(enemies[0]->animator->controller()->name, "GaulBasicSoldier");   // the record's controller
}

} // namespace
