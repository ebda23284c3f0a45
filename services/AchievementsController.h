#pragma once
// Turns the player's progress into achievement unlocks. Every condition that
// holds is reported again at each check; the platform ignores repeats.
#include "engine/Component.h"

class LoginManager;

class AchievementsController : public engine::Component {
public:
    void Awake() override;
    void OnDestroy() override;

    void CheckAchievementsWave();
    void CheckAchievementsMap();

private:
    LoginManager* loginManager() const;
};
