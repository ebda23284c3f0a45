#pragma once
// The unit technology window (the window manager's UnitsTree): the five soldier
// lines, each a chain of units with upgrade levels 0 to 3. Gold buys one level
// at a time; once a unit reaches level 3 the next unit of its line is current.
// Per line it shows the current unit's portrait, name, numeral, level badges,
// stats and the gain of the next level, the price and the upgrade button, the
// strip of unit cards, and a locked or unlocked panel for each later line.
//
// The window is made once and reactivated by each opening; every enabling
// refreshes it and pushes its layer. It redraws only when the floored gold
// changes or someone asks (the tutorial, the colony income ticker).
#include <array>
#include <span>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "framework/UILayersController.h"
#include "state/GameEnums.h"

class SfxUIController;
class UIController;
class AchievementsController;
class TutorialController;

// The widgets of one soldier line, declared once per line name.
#define ORVANTHE_UNIT_LINE_FIELDS(Line)                                                          \
    engine::Ref<engine::Image> imagePortrait##Line;                                              \
    std::vector<std::string> spritePortrait##Line;                                               \
    std::vector<engine::Ref<engine::GameObject>> imageUpgradeLvl##Line;                          \
    engine::Ref<engine::Text> textButtonPrice##Line;                                             \
    engine::Ref<engine::Text> textName##Line;                                                    \
    std::vector<engine::Ref<engine::Text>> textStatsOld##Line; /* health, attack, defence */     \
    std::vector<engine::Ref<engine::Text>> textStatsNew##Line;                                   \
    engine::Ref<engine::Text> textNumber##Line;                                                  \
    engine::Ref<engine::Button> buttonUpgrade##Line;                                             \
    std::vector<engine::Ref<engine::RectTransform>> transformHistory##Line;                      \
    std::vector<engine::Ref<engine::Image>> imageHistory##Line;                                  \
    std::vector<engine::Ref<engine::GameObject>> objectHistoryLock##Line;                        \
    engine::Ref<engine::RectTransform> transformContentScroll##Line;

class UIUnitsUpgrade : public engine::Component {
public:
    // --- the five lines ---------------------------------------------------------------
    static constexpr int kLines = 5;   // melee, spear, ranged, mounted, siege
    static constexpr int kMaxUnitLevel = 3;

    struct UnitLine {
        const char* name;          // "melee"
        int units;                 // 10, 7, 5, 4, 4
        CohortType type;
        CohortSubType subType;
        UnitType unitType;         // the battle's name of the line
        const char* namePrefix;    // "UNITS/melee", followed by the unit index
        int spentGoldSource;       // SpentGoldAnalyticEvent::SpentSources
    };
    static const UnitLine& Line(int line);
    // The saved levels of a line's units (empty outside 0..4).
    static std::span<int> Levels(int line);
    // The line's gold price table (three entries per unit).
    static const std::vector<int>& Prices(int line);
    // The first unit below level 3; the last unit when all are at 3.
    static int CurrentUnit(int line);
    static bool IsLineComplete(int line);
    // Melee always; spear once melee unit 0 is at 3, ranged once spear unit 1 is,
    // mounted once spear unit 2 is, siege once ranged unit 1 is. The battle's spawn
    // buttons, the invasion list and the general's army skills use the same tests.
    static bool IsLineOpen(int line);

    // --- template-set widgets -----------------------------------------------------
    ORVANTHE_UNIT_LINE_FIELDS(Melee)
    ORVANTHE_UNIT_LINE_FIELDS(Spear)
    ORVANTHE_UNIT_LINE_FIELDS(Ranged)
    ORVANTHE_UNIT_LINE_FIELDS(Mounted)
    ORVANTHE_UNIT_LINE_FIELDS(Siege)

    // The panels of the spear, ranged, mounted and siege lines.
    std::vector<engine::Ref<engine::GameObject>> objectAreaLocked;
    std::vector<engine::Ref<engine::GameObject>> objectAreaUnlocked;
    engine::Ref<engine::Text> goldText;
    // The look of every card but the current one: this material property is 1 on
    // those images and 0 on the current card.
    std::string materialOldHistory = "_OldHistory";

    engine::Ref<engine::GameObject> tutorialButtonClose;
    engine::Ref<engine::GameObject> tutorialGlowClose;
    engine::Ref<engine::GameObject> tutorialGlowUpgrade;

    // Card strip layout.
    engine::Vec2 oldSizeHistoryPortrait{40, 40};
    engine::Vec2 actualSizeHistoryPortrait{50, 50};
    engine::Vec2 nextSizeHistoryPortrait{40, 40};
    float distanceBetweenCards = 50;
    float distanceEdges = 70;
    float visibleContentMaxWidth = 225;
    float magicRestToFeet = 190;

    // --- run time -------------------------------------------------------------------
    int actualMeleeIndex = 0;
    int actualSpearIndex = 0;
    int actualRangedIndex = 0;
    int actualMountedIndex = 0;
    int actualSiegeIndex = 0;
    int lastPlayerMoney = -1;
    UILayer layer;

    engine::Ref<SfxUIController> sfxUiController;
    engine::Ref<UIController> uiController;
    engine::Ref<AchievementsController> achievementsController;
    engine::Ref<TutorialController> tutorialController;
    engine::Ref<UILayersController> uiLayersController;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    // Recomputes and redraws all five lines.
    void UpdateWindowStatus();
    // Buys the next level of line 0 to 4.
    void ButtonPressUpgrade(int upgradeIndex);
    void ButtonPressClose();
    void ButtonInfo();

    static constexpr const char* kInfoTemplate = "Canvas/CanvasInfoBonusWeapon";

private:
    struct LineWidgets;
    LineWidgets Widgets(int line);
    int& ActualIndex(int line);
    void UpdateLine(int line);
    void UpdateHistory(const LineWidgets& w, int unit);
};
