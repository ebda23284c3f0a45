/*
 * Drives the dummy half of the tutorial from the manager's count of expired units.
 * InitChallengeTutorial opens a padded wave and subscribes; StartDummyTutorial brings the first
 * dummy; OnUnitExpired then spawns the second or, at DUMMY_COUNT, stores the done flag and
 * schedules EndTutorial, which starts the real wave. The subscription has to be in place before
 * the first dummy falls, or the second never comes.
 */
#include "challenge/ChallengeTutorialController.h"

#include "challenge/ChallengeGameManager.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "framework/TarvelInjector.h"
#include "framework/UIGenericDialog.h"

bool ChallengeTutorialController::challengeTutorialDone() {
    return engine::PlayerPrefs::GetInt(CHALLENGE_TUTORIAL_DONE, 0) == 1;
}

void ChallengeTutorialController::challengeTutorialDone(bool value) {
    engine::PlayerPrefs::SetInt(CHALLENGE_TUTORIAL_DONE, value ? 1 : 0);
    engine::PlayerPrefs::Save();
}

void ChallengeTutorialController::InitChallengeTutorial() {
    manager_ = TarvelInjector::the().InjectInstance<ChallengeGameManager>();
    ChallengeGameManager* manager = manager_.get();
    if (!manager) return;
    // One more than the dummies, so the dummies alone never win the wave.
    manager->StartWave(DUMMY_COUNT + 1);
    manager->onUnitExpired.AddCallback(engine::Bind(this, &ChallengeTutorialController::OnUnitExpired));
}

void ChallengeTutorialController::StartDummyTutorial() {
    Invoke("SpawnDummy", [this] { SpawnDummy(TARGET_DUMMY_SIMPLE_PATH); }, spawnUnitDelay);
}

void ChallengeTutorialController::SpawnDummy(const char* path) {
    // Without a spawn point the dummy hangs on this object.
    engine::Transform* parent = dummySpawnPoint ? dummySpawnPoint->transform() : transform();
    engine::Resources::Instantiate(path, parent);
}

void ChallengeTutorialController::OnUnitExpired() {
    ChallengeGameManager* manager = manager_.get();
    if (!manager) return;
    if (manager->unitsExpired() == 1) {
        Invoke("SpawnDummy", [this] { SpawnDummy(TARGET_DUMMY_SHIELD_PATH); }, spawnUnitDelay);
    } else if (manager->unitsExpired() >= DUMMY_COUNT) {
        // Saved before the closing delay, so leaving the scene during it still counts as done.
        challengeTutorialDone(true);
        // Dropped here so that units of the real wave do not run this branch again.
        manager->onUnitExpired.RemoveCallback(engine::Bind(this, &ChallengeTutorialController::OnUnitExpired));
        Invoke("EndTutorial", [this] { EndTutorial(); }, tutorialEndTime);
    }
}

void ChallengeTutorialController::EndTutorial() {
    UIGenericDialog::CreateGenericDialogTimed(tutorialEndDialogTextKey, kEndDialogSeconds, 500, 100, true);
    if (auto* manager = manager_.get()) manager->StartWaveNow();
}

void ChallengeTutorialController::OnDestroy() {
    if (auto* manager = manager_.get())
        manager->onUnitExpired.RemoveCallback(engine::Bind(this, &ChallengeTutorialController::OnUnitExpired));
}
