#pragma once
// The archery challenge's manager: the lives, the expired enemies, the outcome
// (decided once), the victory's progress and skin, the defeat canvas and the
// way back to the main scene. Registered in the injector while it exists.
#include <string>

#include "engine/AudioSource.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "framework/SoundPool.h"
#include "framework/TarvelSignal.h"

class ChallengeConfigurableSpawner;
class ChallengeUIController;
class ChallengeTutorialController;
class ChallengeTutorialTouch;
class MusicController;
class TimeController;
struct EventDefinition;

class ChallengeGameManager : public engine::Component {
public:
    static constexpr const char* kInvertInputKey = "ChallengeInvertInput";
    static constexpr const char* INVERT_INPUT_KEY = kInvertInputKey;
    static constexpr const char* kLosePath = "Canvas/Message/CanvasChallengeLose";
    static constexpr const char* kLoseEventPath = "Canvas/Message/Events/St.Valentines/CanvasValentinesLose";
    static constexpr const char* kWinPath = "Canvas/Message/CanvasWin";
    static constexpr const char* kSceneName = "DailyMissionScene";
    static constexpr const char* kMainSceneName = "MainScene";
    static constexpr const char* kOpenEventsMenu = "OPEN_EVENTS_MENU";
    static constexpr const char* kOpenEventsReward = "OPEN_EVENTS_REWARD";
    static constexpr float kVictoryReturnDelay = 2.0f;

    // True when the store key holds 1 (absent: false); setting stores 1 or 0.
    static bool invertInput();
    static void invertInput(bool value);

    bool waveFinished = false;
    int waveTotalUnits = 0;
    bool eventActive = false;
    SoundPool victorySound, lossSound;
    TarvelSignal onUnitExpired;
    TarvelSignal onGameEnd;
    engine::Ref<ChallengeTutorialController> tutorialController;
    engine::Ref<ChallengeTutorialTouch> tutorialTouch;
    // What the next main scene opens with, as last asked ("" while none).
    std::string returnParameter;

    int unitsExpired() const { return unitsExpired_; }
    void unitsExpired(int value);
    int playerLives() const { return playerLives_; }
    void playerLives(int value);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void StartWave(int waveUnitCount);
    // The real wave: the spawner's start and the enemy counter.
    void StartWaveNow();
    // The victory steps; once the outcome is decided (a defeat included) nothing.
    void SetVictory();
    void SetSurrender();
    void LoadMain();
    void ResetScene();
    void StartTutorial();
    // The wave cannot be played (no record, or the event has nothing left to
    // play): the payment goes back and the arena opens again.
    void ReturnUnplayable(const std::string& why);

private:
    void TestOutcome();
    void ApplyVictory();
    void SetDefeat();
    void AskReturn(const char* parameter);
    void PlayPool(const SoundPool& pool);
    const EventDefinition* EventInPlay() const;

    int unitsExpired_ = 0;
    int playerLives_ = 0;
    bool victoryApplied_ = false;
    bool returning_ = false;
    engine::Ref<ChallengeConfigurableSpawner> spawner_;
    engine::Ref<ChallengeUIController> display_;
    engine::Ref<TimeController> timeController_;
    engine::Ref<MusicController> music_;
    engine::Ref<engine::AudioSource> audioSource_;
};
