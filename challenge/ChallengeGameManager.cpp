/*
 * Referees one archery wave from the check that it can be played to the return to the main scene.
 * Start either refuses the wave with a refund, runs the tutorial or starts the wave. From then on
 * the unitsExpired and playerLives setters drive everything: each stores its value, notifies, and
 * calls TestOutcome, which picks victory or defeat and sets waveFinished so that it cannot pick
 * again. Each way out calls AskReturn before LoadMain, so the main scene's parameter is already
 * handed over when loading begins.
 */
#include "challenge/ChallengeGameManager.h"

#include <algorithm>

#include "battle/TimeController.h"
#include "challenge/ChallengeArenaHooks.h"
#include "challenge/ChallengeConfigurableSpawner.h"
#include "challenge/ChallengeTutorialController.h"
#include "challenge/ChallengeTutorialTouch.h"
#include "challenge/ChallengeUIController.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "framework/MusicController.h"
#include "framework/TarvelEngine.h"
#include "framework/TarvelInjector.h"
#include "liveops/EventDefinition.h"
#include "services/AnalyticEvents.h"
#include "services/LoginManager.h"
#include "state/AudioPrefsController.h"
#include "state/CloudSave.h"
#include "state/ConfigPrefsController.h"
#include "state/PlayerSaveController.h"

bool ChallengeGameManager::invertInput() { return engine::PlayerPrefs::GetInt(kInvertInputKey, 0) == 1; }

void ChallengeGameManager::invertInput(bool value) { engine::PlayerPrefs::SetInt(kInvertInputKey, value ? 1 : 0); }

void ChallengeGameManager::Awake() {
    playerLives_ = ConfigPrefsController::challengeLives;
    auto& injector = TarvelInjector::the();
    spawner_ = injector.InjectInstance<ChallengeConfigurableSpawner>();
    timeController_ = injector.InjectInstance<TimeController>();
    music_ = injector.InjectInstance<MusicController>();
    audioSource_ = gameObject()->GetComponent<engine::AudioSource>();
    injector.SetObject<ChallengeGameManager>(this);
}

void ChallengeGameManager::OnDestroy() {
    auto& injector = TarvelInjector::the();
    // Unregisters only itself: if another manager has been registered in the meantime, that one
    // stays.
    if (injector.InjectInstance<ChallengeGameManager>() == this) injector.RemoveObject<ChallengeGameManager>(false);
}

// Null when no event is being played; Start then skips the event checks and a victory records no
// progress.
const EventDefinition* ChallengeGameManager::EventInPlay() const {
    return ChallengeArenaHooks::Get().CurrentEventInPlay();
}

void ChallengeGameManager::Start() {
    display_ = TarvelInjector::the().InjectInstance<ChallengeUIController>();
    ChallengeConfigurableSpawner* spawner = spawner_.get();
    if (!spawner || !spawner->HasWave()) {
        ReturnUnplayable("no playable wave record");
        return;
    }
    if (const EventDefinition* event = EventInPlay()) {
        const int wave = spawner->waveNumber;
        if (PlayerSaveController::IsEventCompleted(*event)) {
            ReturnUnplayable("event '" + event->eventID + "' is already completed");
            return;
        }
        // The end wave is exclusive: with a start of 10 and an end of 15, waves 10 to 14 can be
        // played.
        if (wave < event->eventStartWave || wave >= event->eventEndWave) {
            ReturnUnplayable("wave " + std::to_string(wave) + " is not a wave of event '" + event->eventID + "'");
            return;
        }
    }
    ChallengeArenaHooks::Get().WavePlayable();
    if (ChallengeTutorialController::challengeTutorialDone()) StartWaveNow();
    else StartTutorial();
}

void ChallengeGameManager::StartWave(int waveUnitCount) {
    // Written directly and not through the setter, which would dispatch onUnitExpired and test the
    // outcome. The total has to be in place before either setter is used, since 0 expired of 0
    // units already counts as won.
    unitsExpired_ = 0;
    waveTotalUnits = waveUnitCount;
}

void ChallengeGameManager::StartWaveNow() {
    if (auto* spawner = spawner_.get()) spawner->StartWave();
    if (auto* display = display_.get()) display->SetEnemiesCounter(true);
}

void ChallengeGameManager::unitsExpired(int value) {
    unitsExpired_ = value;
    // Listeners run before the outcome is tested, so they also hear of the last enemy while the
    // wave is still open.
    onUnitExpired.Dispatch();
    TestOutcome();
}

void ChallengeGameManager::playerLives(int value) {
    // Order matters to a caller that changes both values. With one life left and the last enemy at
    // the barrier, taking the life first loses the wave; counting the enemy first wins it.
    playerLives_ = std::max(value, 0);
    if (auto* display = display_.get()) display->UpdateLifeSlots();
    TestOutcome();
}

void ChallengeGameManager::TestOutcome() {
    if (waveFinished) return;
    if (unitsExpired_ >= waveTotalUnits && playerLives_ > 0) {
        // Set before the hook and the signal run, so a listener that changes lives or units cannot
        // decide the outcome a second time.
        waveFinished = true;
        engine::Log::Info("ChallengeGameManager: wave won with " + std::to_string(playerLives_) + " lives left");
        ChallengeArenaHooks::Get().OnEventWaveFinished(true);
        ApplyVictory();
        onGameEnd.Dispatch();
    } else if (playerLives_ <= 0) {
        waveFinished = true;
        engine::Log::Info("ChallengeGameManager: wave lost, " + std::to_string(unitsExpired_) + " of " +
                          std::to_string(waveTotalUnits) + " enemies gone");
        // Only the parameter is prepared here. Unlike a victory, a defeat starts no timer, and the
        // scene stays until something calls LoadMain.
        AskReturn(kOpenEventsMenu);
        ChallengeArenaHooks::Get().OnEventWaveFinished(false);
        SetDefeat();
        onGameEnd.Dispatch();
    }
}

void ChallengeGameManager::SetVictory() {
    // A developer's win counts only while the wave is still being played: a
    // wave already lost (its defeat canvas showing) stays lost.
    if (waveFinished) {
        engine::Log::Warning("ChallengeGameManager: the wave's outcome is already decided; no victory");
        return;
    }
    // TestOutcome calls ApplyVictory itself and not this method, because it has already set
    // waveFinished and would be turned away above.
    ApplyVictory();
}

void ChallengeGameManager::ApplyVictory() {
    if (victoryApplied_) return;
    victoryApplied_ = true;
    waveFinished = true;
    const EventDefinition* event = EventInPlay();
    if (!event) {
        engine::Log::Warning("ChallengeGameManager: a victory with no event in play changes nothing");
        AskReturn(kOpenEventsMenu);
        Invoke("LoadMain", [this] { LoadMain(); }, kVictoryReturnDelay);
        return;
    }
    // The arena keeps the progress and grants the skin when this win completes the event.
    const bool completed = ChallengeArenaHooks::Get().RecordVictory().completed;
    // Comes after RecordVictory so that the state written to the cloud is taken once the win has
    // been recorded.
    if (auto* login = LoginManager::Instance()) login->CloudSaveGame(CloudSave::CloudSaveWrite());
    engine::Resources::Instantiate(kWinPath);

    const int wave = spawner_ ? spawner_->waveNumber : -1;
    // The event's wave is sent as text, "12" for wave 12, and as "NULL" without a spawner or with
    // its initial -1.
    const std::string waveId = wave >= 0 ? std::to_string(wave) : "NULL";
    using State = ColliseumEventStartedAnalyticsEvent::State;
    ColliseumEventStartedAnalyticsEvent::Instance()->Send(State::Ended, event->eventID, waveId);
    // The win that completes the event sends Completed in addition to Ended and opens the reward
    // instead of the menu.
    if (completed) {
        ColliseumEventStartedAnalyticsEvent::Instance()->Send(State::Completed, event->eventID, waveId);
        AskReturn(kOpenEventsReward);
    } else {
        AskReturn(kOpenEventsMenu);
    }
    Invoke("LoadMain", [this] { LoadMain(); }, kVictoryReturnDelay);
    PlayPool(victorySound);
    PlayerSaveController::CheckpointSave();
}

void ChallengeGameManager::SetDefeat() {
    engine::Resources::Instantiate(eventActive ? kLoseEventPath : kLosePath);
    PlayPool(lossSound);
}

void ChallengeGameManager::PlayPool(const SoundPool& pool) {
    if (!PlayerSaveController::isSfx || !audioSource_) return;
    // The factors multiply: UI 0.5, master 0.8 and a pool modifier of 1 play at 0.4.
    pool.PlayRandomSound(audioSource_.get(),
                         AudioPrefsController::volumeUI * AudioPrefsController::volumeMaster * pool.volumeModifier);
}

void ChallengeGameManager::AskReturn(const char* parameter) {
    returnParameter = parameter;
    ChallengeArenaHooks::Get().SubscribeToSceneChange(kMainSceneName, parameter);
}

// Leaves at once, with no defeat canvas and no delay.
void ChallengeGameManager::SetSurrender() {
    AskReturn(kOpenEventsMenu);
    LoadMain();
}

void ChallengeGameManager::ReturnUnplayable(const std::string& why) {
    engine::Log::Error("ChallengeGameManager: " + why + "; back to the arena, the wave's payment returned");
    // Closes the outcome first: no units were announced, so a later change of lives would
    // otherwise pass the test as a win.
    waveFinished = true;
    ChallengeArenaHooks::Get().RefundWavePayment();
    AskReturn(kOpenEventsMenu);
    // Opened on its own there is no arena to go back to, and a reload would find the same record.
    if (TarvelInjector::the().InjectInstance<TarvelEngine>()) LoadMain();
}

void ChallengeGameManager::LoadMain() {
    // The victory timer and SetSurrender can both arrive here within the same two seconds; once a
    // return to the main scene has begun, later calls are dropped.
    if (returning_) return;
    if (auto* music = music_.get()) music->ChangeTrack(MusicController::UPGRADE_INDEX);
    const bool normalStart = TarvelInjector::the().InjectInstance<TarvelEngine>() != nullptr;
    // Opened on its own (no engine service): the scene starts again, with no way back to leave to.
    if (normalStart) returning_ = true;
    engine::SceneManager::LoadScene(normalStart ? kMainSceneName : kSceneName);
}

void ChallengeGameManager::ResetScene() { engine::SceneManager::LoadScene(kSceneName); }

void ChallengeGameManager::StartTutorial() {
    if (auto* tutorial = tutorialController.get()) tutorial->InitChallengeTutorial();
    if (auto* touch = tutorialTouch.get()) touch->InitTouchState();
}
