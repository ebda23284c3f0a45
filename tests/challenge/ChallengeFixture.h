/*
 * Each test gets a fresh headless game with the challenge content registered and a recording arena
 * behind the hooks. SetUp registers the templates and the scene but loads no scene; a test does
 * that through Load, which stores the wave and the tutorial flag first and then steps one frame.
 * The accessors look their objects up at every call, so a pointer kept from before a scene load
 * has to be fetched again. The arena is shared between the fixture and the hooks, which lets a
 * test change the event or read the records while the scene runs.
 */
#pragma once
// The archery scene loaded headless on a wave, with the loader's persistent
// layer stack, and an arena of the test's own behind the scene's hooks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "challenge/ChallengeArcherBehaviour.h"
#include "challenge/ChallengeArenaHooks.h"
#include "challenge/ChallengeConfigurableSpawner.h"
#include "challenge/ChallengeEnemyBehaviour.h"
#include "challenge/ChallengeGameManager.h"
#include "challenge/ChallengeTutorialController.h"
#include "challenge/ChallengeUIController.h"
#include "content/BattleDisplay.h"
#include "content/ChallengeScene.h"
#include "content/GameHooks.h"
#include "content/FrameworkTemplates.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "framework/TarvelInjector.h"
#include "liveops/EventDefinition.h"
#include "state/PlayerSaveController.h"
#include "tests/support/BattleStatics.h"
#include "tests/support/HeadlessGame.h"

namespace challenge_test {

// An arena that records what the scene tells it.
class FakeArena : public ChallengeArenaHooks {
public:
    // Empty means no event in play. It is read at each call, so a test can change it between loads
    // or in mid-scene.
    std::optional<EventDefinition> event;
    // One entry per call, in order, so the size shows whether an outcome was reported more than
    // once.
    std::vector<bool> finished;
    int refunds = 0;
    std::vector<std::string> parameters;

    // The pointer aims into the optional and is good only until the test resets the event.
    const EventDefinition* CurrentEventInPlay() override { return event ? &*event : nullptr; }
    Victory RecordVictory() override {
        if (!event) return {};
        // The win is stored before completion is asked for, so the winning wave counts towards it:
        // two stored wins of three become three, and the event is complete.
        PlayerSaveController::IncreasePlayerProgressForEvent(*event, false);
        return {true, PlayerSaveController::IsEventCompleted(*event)};
    }
    void OnEventWaveFinished(bool won) override { finished.push_back(won); }
    void RefundWavePayment() override { ++refunds; }
    void SubscribeToSceneChange(const std::string&, const std::string& parameter) override {
        parameters.push_back(parameter);
    }
};

// The end wave is exclusive: 1 and 4 give waves 1, 2 and 3. The ID is also the prefix of the
// stored win count that the tests read.
inline EventDefinition MakeEvent(int start, int end) {
    EventDefinition e;
    e.eventID = "Evt";
    e.eventName = "Evt";
    e.skinAwarded = "Gladiator_Gold";
    e.eventStartWave = start;
    e.eventEndWave = end;
    e.eventAvailable = true;
    return e;
}

class ChallengeScene : public ::testing::Test {
protected:
    void SetUp() override {
        battle_test::ResetBattleStatics();
        ChallengeArenaHooks::Reset();
        arena = std::make_shared<FakeArena>();
        ChallengeArenaHooks::Install(arena);
        game = std::make_unique<test::HeadlessGame>();
        // A fixed seed makes random choices repeat from run to run.
        engine::Random::SeedAll(7);
        content::RegisterFrameworkTemplates();
        content::RegisterBattleDisplay();
        content::RegisterChallengeScene();
        content::InstallChallengeHooks();
        ChallengeArenaHooks::Install(arena);   // the fake in place of the game's link
        engine::GameObject* layers = engine::Resources::Instantiate(content::kLayersControllerTemplate);
        // Load replaces the scene, and the layers have to survive that.
        engine::DontDestroyOnLoad(layers);
    }
    void TearDown() override {
        // The game goes first, so whatever is torn down with it still finds the fake arena.
        game.reset();
        ChallengeArenaHooks::Reset();
    }

    // Loads the scene on `wave`; past the tutorial unless asked otherwise.
    void Load(int wave, bool tutorialDone = true) {
        ChallengeConfigurableSpawner::SetWaveToPlay(wave);
        ChallengeTutorialController::challengeTutorialDone(tutorialDone);
        game->LoadScene(ChallengeGameManager::kSceneName);
        game->Step(1);
    }

    template <class T>
    T* Find() {
        return TarvelInjector::the().InjectInstance<T>();
    }
    ChallengeGameManager* manager() { return Find<ChallengeGameManager>(); }
    ChallengeConfigurableSpawner* spawner() { return Find<ChallengeConfigurableSpawner>(); }
    ChallengeArcherBehaviour* archer() {
        engine::GameObject* go = engine::GameObject::Find("ChallengeArcher");
        return go ? go->GetComponent<ChallengeArcherBehaviour>() : nullptr;
    }
    // A destroyed object can still be found until the engine removes it, so those on their way out
    // are filtered here.
    std::vector<ChallengeEnemyBehaviour*> Enemies() {
        std::vector<ChallengeEnemyBehaviour*> out;
        for (auto* e : engine::FindObjectsOfType<ChallengeEnemyBehaviour>())
            if (!e->IsDestroying()) out.push_back(e);
        return out;
    }
    std::string SceneName() { return engine::SceneManager::GetActiveScene().name; }

    std::shared_ptr<FakeArena> arena;
    std::unique_ptr<test::HeadlessGame> game;
};

} // namespace challenge_test
