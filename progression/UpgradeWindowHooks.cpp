/*
 * Gives the upgrade windows one place to find scene services and to notice a tap outside them. The
 * look-ups ask TarvelInjector again on each call and keep nothing, so a result can change between
 * calls and has to be tested for null.
 */
#include "progression/UpgradeWindowHooks.h"

#include "battle/MainController.h"
#include "battle/TutorialController.h"
#include "battle/UIController.h"
#include "battle/UpgradesController.h"
#include "engine/EventSystem.h"
#include "engine/Input.h"
#include "framework/SfxUIController.h"
#include "framework/TarvelInjector.h"
#include "framework/UILayersController.h"
#include "map/UIIncomeColonies.h"
#include "services/AchievementsController.h"

TutorialController* UpgradeWindowHooks::Tutorial() {
    if (auto* tutorial = TarvelInjector::the().TryGet<TutorialController>()) return tutorial;
    // Reached when nothing is registered; the result can still be null if the main controller
    // holds no tutorial.
    if (auto* main = Main()) return main->tutorialController.get();
    return nullptr;
}

UIController* UpgradeWindowHooks::Display() {
    if (auto* display = TarvelInjector::the().TryGet<UIController>()) return display;
    if (auto* main = Main()) return main->uiController.get();
    return nullptr;
}

UpgradesController* UpgradeWindowHooks::Upgrades() { return TarvelInjector::the().TryGet<UpgradesController>(); }
MainController* UpgradeWindowHooks::Main() { return TarvelInjector::the().TryGet<MainController>(); }
SfxUIController* UpgradeWindowHooks::Sfx() { return TarvelInjector::the().TryGet<SfxUIController>(); }
UILayersController* UpgradeWindowHooks::Layers() { return TarvelInjector::the().TryGet<UILayersController>(); }
AchievementsController* UpgradeWindowHooks::Achievements() { return TarvelInjector::the().TryGet<AchievementsController>(); }
UIIncomeColonies* UpgradeWindowHooks::ColonyIncome() { return TarvelInjector::the().TryGet<UIIncomeColonies>(); }

int UpgradeWindowHooks::TutorialStep() { return TutorialController::CurrentStep(); }

void UpgradeWindowHooks::ActivateTutorialStep(int step) {
    if (auto* tutorial = Tutorial()) tutorial->ActivateStep(step);
}

// One flag serves all touches and the caller keeps it between frames. A drag sets it while moving;
// the frame in which it ends clears it and reports nothing, so the next still tap counts again.
bool UpgradeWindowHooks::TouchEndedOutside(bool& wasTouchMoved) {
    bool outside = false;
    for (const engine::Touch& touch : engine::Input::touches()) {
        if (touch.phase == engine::TouchPhase::Moved) {
            wasTouchMoved = true;
        } else if (touch.phase == engine::TouchPhase::Ended) {
            if (wasTouchMoved) {
                wasTouchMoved = false;
                // Skips this touch but not the loop, so another finger lifted in the same frame is
                // still examined.
                continue;
            }
            const auto hits = engine::EventSystem::RaycastAll(touch.position);
            // The front hit alone decides. The order of the tests matters: front() needs a filled
            // list, and the name needs an object.
            if (hits.empty() || !hits.front().gameObject || hits.front().gameObject->name == kBackgroundCheck)
                outside = true;
        }
    }
    return outside;
}
