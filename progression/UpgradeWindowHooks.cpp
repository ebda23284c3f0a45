#include "progression/UpgradeWindowHooks.h"

#include <exception>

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

namespace {

template <class T>
T* Lookup() {
    try {
        return TarvelInjector::the().InjectInstance<T>();
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace

void UpgradeWindowHooks::ResetForTests() {
    BackFromUpgradeWindow = nullptr;
    UpdateUIGems = nullptr;
    SetTowerAmmoSprite = nullptr;
    SetCatapultAmmoSprite = nullptr;
    CalculateColonyIncome = nullptr;
}

TutorialController* UpgradeWindowHooks::Tutorial() {
    if (auto* tutorial = Lookup<TutorialController>()) return tutorial;
    if (auto* main = Main()) return main->tutorialController.get();
    return nullptr;
}

UIController* UpgradeWindowHooks::Display() {
    if (auto* display = Lookup<UIController>()) return display;
    if (auto* main = Main()) return main->uiController.get();
    return nullptr;
}

UpgradesController* UpgradeWindowHooks::Upgrades() { return Lookup<UpgradesController>(); }
MainController* UpgradeWindowHooks::Main() { return Lookup<MainController>(); }
SfxUIController* UpgradeWindowHooks::Sfx() { return Lookup<SfxUIController>(); }
UILayersController* UpgradeWindowHooks::Layers() { return Lookup<UILayersController>(); }
AchievementsController* UpgradeWindowHooks::Achievements() { return Lookup<AchievementsController>(); }
UIIncomeColonies* UpgradeWindowHooks::ColonyIncome() { return Lookup<UIIncomeColonies>(); }

int UpgradeWindowHooks::TutorialStep() { return TutorialController::CurrentStep(); }

void UpgradeWindowHooks::ActivateTutorialStep(int step) {
    if (auto* tutorial = Tutorial()) tutorial->ActivateStep(step);
}

bool UpgradeWindowHooks::TouchEndedOutside(bool& wasTouchMoved) {
    bool outside = false;
    for (const engine::Touch& touch : engine::Input::touches()) {
        if (touch.phase == engine::TouchPhase::Moved) {
            wasTouchMoved = true;
        } else if (touch.phase == engine::TouchPhase::Ended) {
            if (wasTouchMoved) {
                wasTouchMoved = false;
                continue;
            }
            const auto hits = engine::EventSystem::RaycastAll(touch.position);
            if (hits.empty() || !hits.front().gameObject || hits.front().gameObject->name == kBackgroundCheck)
                outside = true;
        }
    }
    return outside;
}
