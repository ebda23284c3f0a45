#pragma once
// The content a home battle needs, for tests that play one through a front end:
// a player past the first-run tutorial on the home screen, with the home scenery
// carrying a probe component of the test's own.
#include <string>

#include "battle/MainController.h"
#include "battle/TutorialController.h"
#include "content/BattleDisplay.h"
#include "content/DefenceTemplates.h"
#include "content/FrameworkTemplates.h"
#include "content/MainScene.h"
#include "content/SoldierTemplates.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "framework/TarvelInjector.h"

namespace testsupport {

template <class Probe>
void RegisterHomeBattleWithProbe() {
    TarvelInjector::ResetForTests();
    MainController::ResetStaticState();
    MainController::worldScreen = WorldScreen::Upgrade;
    TutorialController::forceTutorialDone = true;
    content::RegisterFrameworkTemplates();
    // The scene keeps a scenery registered before it.
    engine::Resources::RegisterTemplate("Scenarios/Scenario_Dravikan", [](engine::Transform* parent) {
        engine::GameObject* go = engine::GameObject::Create("Scenario_Dravikan", parent);
        go->AddComponent<Probe>();
        return go;
    });
    content::RegisterSoldierTemplates();
    content::RegisterMainScene();
    content::RegisterDefenceTemplates();
    content::RegisterBattleDisplay();
}

} // namespace testsupport
