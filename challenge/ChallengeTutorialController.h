#pragma once
// The archery tutorial's second half: two target dummies, one after the other;
// when both are down the tutorial is stored as done and the real wave starts.
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

class ChallengeGameManager;

class ChallengeTutorialController : public engine::Component {
public:
    static constexpr const char* TARGET_DUMMY_SIMPLE_PATH = "Challenge/ChallengeEnemyTargetDummySimple";
    static constexpr const char* TARGET_DUMMY_SHIELD_PATH = "Challenge/ChallengeEnemyTargetDummyShield";
    static constexpr int DUMMY_COUNT = 2;
    static constexpr const char* CHALLENGE_TUTORIAL_DONE = "ChallengeTutorialDone";
    static constexpr float kEndDialogSeconds = 2.0f;

    float spawnUnitDelay = 0.5f;
    float tutorialEndTime = 1.0f;
    std::string tutorialEndDialogTextKey = "COLISEUM/tutorial_end";
    engine::Ref<engine::GameObject> dummySpawnPoint;

    static bool challengeTutorialDone();
    static void challengeTutorialDone(bool value);

    void InitChallengeTutorial();
    void StartDummyTutorial();
    void OnDestroy() override;

private:
    void SpawnDummy(const char* path);
    void OnUnitExpired();
    void EndTutorial();
    engine::Ref<ChallengeGameManager> manager_;
};
