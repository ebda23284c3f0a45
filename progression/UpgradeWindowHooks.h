#pragma once
// What the home city's upgrade windows (unit technology, the general's tree,
// the ammunition menus) reach of the main scene beyond the services they look
// up: the home display and the colony income ticker are called directly once
// found; a window alone finds neither and skips those calls.
#include "state/GameEnums.h"

class TutorialController;
class UIController;
class UpgradesController;
class MainController;
class SfxUIController;
class UILayersController;
class AchievementsController;
class UIIncomeColonies;

struct UpgradeWindowHooks {
    // Service look-ups, null when absent. The tutorial and the display are found
    // in the registry or else on the main scene's driver.
    static TutorialController* Tutorial();
    static UIController* Display();
    static UpgradesController* Upgrades();
    static MainController* Main();
    static SfxUIController* Sfx();
    static UILayersController* Layers();
    static AchievementsController* Achievements();
    static UIIncomeColonies* ColonyIncome();

    // The first-run tutorial's current step (-1 when forced done, 28 when over).
    static int TutorialStep();
    // Moves the tutorial to a step; nothing without a tutorial in the scene.
    static void ActivateTutorialStep(int step);

    // The small windows close on a touch that ends without having moved and not
    // over an interface element (a backdrop named "UIBackgroundCheck" counts as
    // outside). Call once a frame: true when such a touch ended this frame. A
    // touch that moved only clears `wasTouchMoved` when it ends.
    static bool TouchEndedOutside(bool& wasTouchMoved);
    static constexpr const char* kBackgroundCheck = "UIBackgroundCheck";
};
