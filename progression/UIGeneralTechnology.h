#pragma once
// The general's skill tree (the window manager's GeneralTree): skill points,
// three per general level, bought into 19 skills in three tabs: three timed
// powers whose levels also need a general level, eight base skills and eight
// army skills, some locked until the city or the army has what they improve.
// The levels are PlayerSaveController fields; costs, maxima, unlock tables and
// per-level effects are ConfigPrefsController values.
//
// Made once and re-initialised by each opening (UIController's general button).
#include <array>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "framework/UILayersController.h"

class MainController;
class UIController;
class SfxUIController;
class TutorialController;
class UIIncomeColonies;

class UIGeneralTechnology : public engine::Component {
public:
    enum class Window { Powers = 0, Base = 1, Army = 2 };
    enum class UpgradeSelected { None = 0, Power = 1, Base = 2, Army = 3 };
    enum class BaseUpgrades {
        TowerDamage = 0, CatapultDamage = 1, ArchersRange = 2, ArchersDamage = 3,
        WallHp = 4, IncomeColony = 5, IncomeKill = 6, ExperienceKill = 7,
    };
    enum class ArmyUpgrades {
        MeleeDamage = 0, RangedDamage = 1, SiegeDamage = 2, SiegeHealth = 3,
        SpawnCooldown = 4, HeroHealth = 5, HeroDamage = 6, MercenaryCost = 7,
    };
    enum class SkillInfoLabel { PrimaryTop = 0, PrimaryBottom = 1, Seconday = 2 };
    enum class SkillInfoState { Left = 0, Right = 1, Default = 2 };

    static constexpr int kPowers = 3;   // war cry, boulder shower, arrow shower
    static constexpr int kSkills = 8;   // per base or army branch
    static constexpr const char* kSelectorPower = "UI/WindowTechs/SelectorPower";
    static constexpr const char* kSelectorUpgrade = "UI/WindowTechs/SelectorUpgrade";
    static constexpr const char* kResetWindow = "Windows/CanvasResetXP";

    // --- template-set widgets -------------------------------------------------------
    engine::Ref<engine::GameObject> windowPowers, windowBase, windowArmy;
    engine::Ref<engine::Button> buttonPowers, buttonBase, buttonArmy;
    engine::Ref<engine::Button> buttonUpgrade, buttonReset;
    // The containers the skill buttons sit in; the selection marker goes there too.
    engine::Ref<engine::RectTransform> powerTransform, baseTransform, armyTransform;
    std::vector<engine::Ref<engine::Button>> upgradeButtonsPower;   // 3
    std::vector<engine::Ref<engine::Button>> upgradeButtonsBase;    // 8
    std::vector<engine::Ref<engine::Button>> upgradeButtonsArmy;    // 8
    std::vector<engine::Ref<engine::Text>> textUpgradeLevelPower, textUpgradeLevelBase, textUpgradeLevelArmy;
    std::vector<engine::Ref<engine::GameObject>> imagePowerIndex, imageBaseIndex, imageArmyIndex;
    engine::Ref<engine::Text> textLevel, textExperiencePoints;
    engine::Ref<engine::Text> textDescriptionTitle, textDescriptionCost, textEffectPowerDescription;
    engine::Ref<engine::Text> textEffectPowerA, textEffectPowerDataAOld, textEffectPowerDataANew;
    engine::Ref<engine::Text> textEffectPowerB, textEffectPowerDataBOld, textEffectPowerDataBNew;
    engine::Ref<engine::Text> textPowerLvlRequired;
    engine::Ref<engine::GameObject> objectLvlRequired;
    engine::Ref<engine::Text> textEffectBonusDataOld, textEffectBonusDataNew, textButtonUpgrade;
    std::vector<engine::Ref<engine::GameObject>> arrowsPower;   // 2
    engine::Ref<engine::GameObject> arrowBonus;
    engine::Ref<engine::GameObject> statsPowers, statsSkills;
    engine::Ref<engine::GameObject> primaryLeft, primaryCenter, primaryRight;
    engine::Ref<engine::GameObject> secondaryLeft, secondaryCenter, secondaryRight;
    engine::Ref<engine::GameObject> statsLeft, statsCenter, statsRight;
    engine::Color normalColor = engine::Color::white();
    engine::Color eventModifiedColor{0.35f, 0.85f, 0.35f, 1.0f};
    engine::Ref<engine::GameObject> tutorialButtonClose, tutorialGlowClose, tutorialGlowUpgrade;
    std::vector<engine::Ref<engine::GameObject>> tutorialButtonsArray, tutorialImagesArray;

    // --- run time ----------------------------------------------------------------------
    Window windowOpened = Window::Powers;
    UpgradeSelected upgradeGroupSelected = UpgradeSelected::None;
    int upgradeIndexSelected = 0;
    std::array<std::string, kPowers> titleUpgradePower{};
    std::array<std::string, kPowers> descriptionUpgradePower{};
    std::array<std::string, kSkills> titleUpgradeBase{};
    std::array<std::string, kSkills> titleUpgradeArmy{};
    engine::Ref<engine::GameObject> selectedObject;
    bool anySettlementColonized = false;
    bool anyHeroUnlocked = false;
    bool anyMercenaryUnlocked = false;
    UILayer layer;

    engine::Ref<TutorialController> tutorialController;
    engine::Ref<SfxUIController> sfxUiController;
    engine::Ref<MainController> mainController;
    engine::Ref<UIController> uiController;
    engine::Ref<UILayersController> uiLayersController;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Opens the tree (the income display is reached through UpgradeWindowHooks).
    void Initialize(MainController* mainController_, UIController* uiController_, SfxUIController* sfxUiController_,
                    TutorialController* tutorialController_, UIIncomeColonies* uiIncomeColonies_);
    void UpdateWindow();

    // Buttons.
    void OpenWindow(int windowOpen);
    void SelectPower(int index);
    void SelectBase(int index);
    void SelectArmy(int index);
    void ButtonUpgrade();
    void ButtonReset();
    void ButtonClose();

    // --- the rules, public for the display's marks and for tests ---------------------
    static int& PowerLevel(int index);     // saved level of a power (0 war cry, 1 boulders, 2 arrows)
    static int& BaseLevel(int index);
    static int& ArmyLevel(int index);
    static int PowerCost(int index);
    // The general level that the next level of a power needs at saved level L.
    static int PowerRequiredLevel(int index, int level);
    // The stored arena-event bonus level of a skill (0 for skills without one).
    static int PowerEventBonus(int index);
    static int BaseEventBonus(int index);
    static int ArmyEventBonus(int index);
    // Saved level plus the bonus table's entry, for the skills that have one.
    static int PowerEffectiveLevel(int index);
    static int BaseEffectiveLevel(int index);
    static int ArmyEffectiveLevel(int index);
    // Whether a skill's button takes presses (the three facts are the window's,
    // taken when it opened).
    static bool IsBaseUnlocked(int index, bool anySettlementColonized);
    static bool IsArmyUnlocked(int index, bool anyHeroUnlocked, bool anyMercenaryUnlocked);
    // The analytics name of a skill ("Warcry", "TowerDamage", ...).
    static std::string SkillName(UpgradeSelected group, int index);
    // Description numbers: a power's damage and cooldown at a level, a skill's
    // bonus at a level ("+0.4%", "-4%", "33.0s").
    static std::string PowerDamageText(int index, int level);
    static std::string PowerCooldownText(int index, int level);
    static std::string SkillBonusText(UpgradeSelected group, int index, int level);

private:
    void FillTexts();
    void UpdateDescription();
    void UpdateButton(engine::GameObject* badge, engine::Text* text, int level, int eventBonus);
    void ApplyState(SkillInfoState state, engine::GameObject* left, engine::GameObject* center,
                    engine::GameObject* right);
    void Select(UpgradeSelected group, int index, engine::RectTransform* container, engine::RectTransform* button,
                const char* selectorPath);
};
