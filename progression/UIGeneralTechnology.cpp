/*
 * Runs the skill screen, where experience points buy levels in three groups: powers, base skills
 * and army skills. Static functions map a group and index to the stored level, price, unlock rule
 * and display text, and the window methods draw from them. Initialize must come first, since it
 * fills the titles and unlock flags that the refresh reads. A click then goes through Select,
 * which stores the group and index and redraws the description, and ButtonUpgrade buys whatever
 * that pair names. Stored levels decide limits and buying, while effective levels from the save
 * controller feed the figures shown.
 */
#include "progression/UIGeneralTechnology.h"

#include <exception>

#include "battle/MainController.h"
#include "battle/TutorialController.h"
#include "battle/UIController.h"
#include "engine/Localization.h"
#include "engine/Numbers.h"
#include "engine/Resources.h"
#include "framework/LogHelper.h"
#include "framework/SfxUIController.h"
#include "framework/TarvelInjector.h"
#include "framework/NumberPattern.h"
#include "map/UIIncomeColonies.h"
#include "progression/UpgradeWindowHooks.h"
#include "services/AnalyticEvents.h"
#include "state/ConfigPrefsController.h"
#include "state/PlayerSaveController.h"

using C = ConfigPrefsController;
using PSC = PlayerSaveController;
using engine::Localization;

namespace {

// The order must match the index cases in BaseLevel and the table in PerLevelEffect, because one
// index is used for all three. Index 4 is WallHp in each of them.
constexpr const char* kBaseNames[UIGeneralTechnology::kSkills] = {
    "TowerDamage", "CatapultDamage", "ArchersRange", "ArchersDamage",
    "WallHp",      "IncomeColony",   "IncomeKill",   "ExperienceKill",
};
// Same rule as the base names: position has to agree with ArmyLevel and the army table in
// PerLevelEffect.
constexpr const char* kArmyNames[UIGeneralTechnology::kSkills] = {
    "MeleeDamage",   "RangedDamage", "SiegeDamage", "SiegeHealth",
    "SpawnCooldown", "HeroHealth",   "HeroDamage",  "MercenaryCost",
};
// Index 1 is the catapult shower and index 2 the archer shower, here and in PowerLevel, PowerCost
// and the text functions. The localisation keys number those two the other way round, hence the
// mapping below.
constexpr const char* kPowerNames[UIGeneralTechnology::kPowers] = {"Warcry", "CatapultShower", "ArcherShower"};
// Power index -> the number in its localisation keys.
constexpr int kPowerKeyNumber[UIGeneralTechnology::kPowers] = {0, 2, 1};

// These two army skills get their own wording in SkillBonusText: one is shown as seconds, the
// other as a reduction.
constexpr int kSpawnCooldown = static_cast<int>(UIGeneralTechnology::ArmyUpgrades::SpawnCooldown);
constexpr int kMercenaryCost = static_cast<int>(UIGeneralTechnology::ArmyUpgrades::MercenaryCost);

bool InRange(int index, int count) { return index >= 0 && index < count; }

// This helper and the two after it skip widgets that are not assigned, so a layout lacking one of
// them still refreshes the rest.
void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->text = value;
}
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}
void SetInteractable(const engine::Ref<engine::Button>& button, bool value) {
    if (button) button->interactable = value;
}
// Gives null for an index outside the list as well as for an empty reference, so a button or badge
// list shorter than the skill count is tolerated as long as the caller checks the pointer.
template <class T>
T* At(const std::vector<engine::Ref<T>>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)].get() : nullptr;
}

// Returns the configured gain per level as a fraction, so 0.02 means 2%. An index out of range
// gives 0. Any group other than Army reads the base table, so callers should pass Base or Army.
float PerLevelEffect(UIGeneralTechnology::UpgradeSelected group, int index) {
    // The tables hold the addresses of the config values, not copies, so a value changed at run
    // time is picked up on the next call.
    static float* const base[UIGeneralTechnology::kSkills] = {
        &C::generalBaseTowerDamagePerLevel,  &C::generalBaseCatapultDamagePerLevel,
        &C::generalBaseArchersRangePerLevel, &C::generalBaseArchersDamagePerLevel,
        &C::generalBaseWallHpPerLevel,       &C::generalBaseIncomeColonyPerLevel,
        &C::generalBaseIncomeKillPerLevel,   &C::generalBaseExperienceKillPerLevel,
    };
    static float* const army[UIGeneralTechnology::kSkills] = {
        &C::generalArmyMeleeDamagePerLevel, &C::generalArmyRangedDamagePerLevel,  &C::generalArmySiegeDamagePerLevel,
        &C::generalArmySiegeHealthPerLevel, &C::generalArmySpawnCooldown,         &C::generalArmyHeroHealthPerLevel,
        &C::generalArmyHeroDamagePerLevel,  &C::generalArmyMercenaryCostPerLevel,
    };
    if (!InRange(index, UIGeneralTechnology::kSkills)) return 0.0f;
    return group == UIGeneralTechnology::UpgradeSelected::Army ? *army[index] : *base[index];
}

} // namespace

// --- the rules ------------------------------------------------------------------------------

int& UIGeneralTechnology::PowerLevel(int index) {
    // Returns a reference to the saved level itself, which is how ButtonUpgrade raises it. An
    // unknown index falls through to the war cry, so the index has to be range-checked before
    // writing.
    switch (index) {
        case 1: return PSC::GeneralTechPowers_CatapultsShower;
        case 2: return PSC::GeneralTechPowers_ArchersShower;
        default: return PSC::GeneralTechPowers_WarCry;
    }
}

// As with PowerLevel, the result is writable and an unknown index lands on a real skill, here
// tower damage. ButtonUpgrade checks the range before it adds a level.
int& UIGeneralTechnology::BaseLevel(int index) {
    switch (index) {
        case 1: return PSC::GeneralTechBase_CatapultDamage;
        case 2: return PSC::GeneralTechBase_ArchersRange;
        case 3: return PSC::GeneralTechBase_ArchersDamage;
        case 4: return PSC::GeneralTechBase_WallHp;
        case 5: return PSC::GeneralTechBase_IncomeColony;
        case 6: return PSC::GeneralTechBase_IncomeKill;
        case 7: return PSC::GeneralTechBase_ExperienceKill;
        default: return PSC::GeneralTechBase_TowerDamage;
    }
}

// Writable too, with melee damage as the fallback for index 0 and for any unknown index.
int& UIGeneralTechnology::ArmyLevel(int index) {
    switch (index) {
        case 1: return PSC::GeneralTechArmy_RangedDamage;
        case 2: return PSC::GeneralTechArmy_SiegeDamage;
        case 3: return PSC::GeneralTechArmy_SiegeHealth;
        case 4: return PSC::GeneralTechArmy_SpawnCooldown;
        case 5: return PSC::GeneralTechArmy_HeroHealth;
        case 6: return PSC::GeneralTechArmy_HeroDamage;
        case 7: return PSC::GeneralTechArmy_MercenaryCost;
        default: return PSC::GeneralTechArmy_MeleeDamage;
    }
}

// The price depends on the power alone and not on its level, so each further level of the same
// power costs the same number of points.
int UIGeneralTechnology::PowerCost(int index) {
    switch (index) {
        case 1: return C::generalPowerCostUpgrade_Boulders;
        case 2: return C::generalPowerCostUpgrade_Arrows;
        default: return C::generalPowerCostUpgrade_WarCry;
    }
}

// Takes the current level and gives the player level needed to buy the next one: entry 0 is the
// requirement for the first level.
int UIGeneralTechnology::PowerRequiredLevel(int index, int level) {
    const auto& table = index == 1   ? C::generalPowerUnlock_Boulders
                        : index == 2 ? C::generalPowerUnlock_Arrows
                                     : C::generalPowerUnlock_WarCry;
    // Levels outside the table are pulled to its ends. With three entries, level 5 reads entry 2
    // and level -1 reads entry 0. The table needs at least one entry for this to work.
    if (level < 0) level = 0;
    if (level >= static_cast<int>(table.size())) level = static_cast<int>(table.size()) - 1;
    return table[static_cast<size_t>(level)];
}

// Event bonuses are added to the stored level for the badges in UpdateButton and are not written
// back to the save. Among the powers, just the catapult shower has one.
int UIGeneralTechnology::PowerEventBonus(int index) { return index == 1 ? PSC::eventCatapultShowerBonusLevel() : 0; }

int UIGeneralTechnology::BaseEventBonus(int index) {
    switch (static_cast<BaseUpgrades>(index)) {
        case BaseUpgrades::TowerDamage: return PSC::eventTowerDamageBonusLevel();
        case BaseUpgrades::CatapultDamage: return PSC::eventCatapultDamageBonusLevel();
        case BaseUpgrades::WallHp: return PSC::eventWallBonusLevel();
        default: return 0;
    }
}

int UIGeneralTechnology::ArmyEventBonus(int index) {
    switch (static_cast<ArmyUpgrades>(index)) {
        case ArmyUpgrades::SiegeHealth: return PSC::eventSiegeHealthBonusLevel();
        case ArmyUpgrades::HeroHealth: return PSC::eventHeroHealthBonusLevel();
        default: return 0;
    }
}

// The level used for the damage and cooldown figures. It differs in source from PowerLevel for the
// catapult shower alone, the same power that has an event bonus.
int UIGeneralTechnology::PowerEffectiveLevel(int index) {
    return index == 1 ? PSC::UpgradeCatapultShowerLevel() : PowerLevel(index);
}

// The three skills listed here are the ones with a case in BaseEventBonus. A skill given an event
// bonus later needs a case in both functions, or its badge and its figures will disagree.
int UIGeneralTechnology::BaseEffectiveLevel(int index) {
    switch (static_cast<BaseUpgrades>(index)) {
        case BaseUpgrades::TowerDamage: return PSC::UpgradeTowerDamageLevel();
        case BaseUpgrades::CatapultDamage: return PSC::UpgradeCatapultDamageLevel();
        case BaseUpgrades::WallHp: return PSC::UpgradeWallHealthLevel();
        default: return BaseLevel(index);
    }
}

// Keep its cases in step with ArmyEventBonus for the same reason.
int UIGeneralTechnology::ArmyEffectiveLevel(int index) {
    switch (static_cast<ArmyUpgrades>(index)) {
        case ArmyUpgrades::SiegeHealth: return PSC::UpgradeSiegeHealthLevel();
        case ArmyUpgrades::HeroHealth: return PSC::UpgradeHeroHealthLevel();
        default: return ArmyLevel(index);
    }
}

// Decides whether the skill's button can be pressed. Tower damage opens at wall level 3 and
// catapult damage at 21. Skills without a case are open from the start, and an index out of range
// counts as locked.
bool UIGeneralTechnology::IsBaseUnlocked(int index, bool anySettlementColonized_) {
    switch (static_cast<BaseUpgrades>(index)) {
        case BaseUpgrades::TowerDamage: return PSC::WallLvl >= 3;
        case BaseUpgrades::CatapultDamage: return PSC::WallLvl >= 21;
        case BaseUpgrades::IncomeColony: return anySettlementColonized_;
        default: return InRange(index, kSkills);
    }
}

// Each troop skill waits on the tech of another troop type: ranged damage needs the second spear
// entry at 3 or more, and both siege skills need the second ranged entry at 3 or more. Hero and
// mercenary skills depend on the flags that Initialize gathers.
bool UIGeneralTechnology::IsArmyUnlocked(int index, bool anyHeroUnlocked_, bool anyMercenaryUnlocked_) {
    switch (static_cast<ArmyUpgrades>(index)) {
        case ArmyUpgrades::RangedDamage: return PSC::UnitsTechSpear[1] >= 3;
        case ArmyUpgrades::SiegeDamage:
        case ArmyUpgrades::SiegeHealth: return PSC::UnitsTechRanged[1] >= 3;
        case ArmyUpgrades::HeroHealth:
        case ArmyUpgrades::HeroDamage: return anyHeroUnlocked_;
        case ArmyUpgrades::MercenaryCost: return anyMercenaryUnlocked_;
        default: return InRange(index, kSkills);
    }
}

// Gives the fixed, untranslated name that ButtonUpgrade sends to analytics, so the reported value
// does not change with the player's language. None or an index out of range gives an empty string.
std::string UIGeneralTechnology::SkillName(UpgradeSelected group, int index) {
    switch (group) {
        case UpgradeSelected::Power: return InRange(index, kPowers) ? kPowerNames[index] : "";
        case UpgradeSelected::Base: return InRange(index, kSkills) ? kBaseNames[index] : "";
        case UpgradeSelected::Army: return InRange(index, kSkills) ? kArmyNames[index] : "";
        case UpgradeSelected::None: break;
    }
    return "";
}

std::string UIGeneralTechnology::PowerDamageText(int index, int level) {
    const float l = static_cast<float>(level);
    switch (index) {
        case 1:
            return NumberPattern::Format(C::generalPowerBouldersDamageBase + C::generalPowerBouldersDamagePerLevel * l,
                                         "###,###,##0.#");
        case 2:
            return NumberPattern::Format(C::generalPowerArrowsDamageBase + C::generalPowerArrowsDamagePerLevel * l,
                                         "###,###,##0.#");
        default:
            return "+" + NumberPattern::Format(C::generalPowerWarCryDamagePerLevel * l * 100.0f, "###,###,##0.#") + "%";
    }
}

// The level raises the recharge rate, and the cooldown is divided by that rate, so each level
// saves less time than the one before. With a cooldown of 60, a base of 1 and 0.1 per level, level
// 5 gives 60 / 1.5 = 40 seconds. The base must not be zero.
std::string UIGeneralTechnology::PowerCooldownText(int index, int level) {
    const float l = static_cast<float>(level);
    float cooldown = C::generalPowerWarCryCooldown, base = C::generalPowerWarCryCooldownBase,
          perLevel = C::generalPowerWarCryCooldownPerLevel;
    if (index == 1) {
        cooldown = C::generalPowerBouldersCooldown;
        base = C::generalPowerBouldersCooldownBase;
        perLevel = C::generalPowerBouldersCooldownPerLevel;
    } else if (index == 2) {
        cooldown = C::generalPowerArrowsCooldown;
        base = C::generalPowerArrowsCooldownBase;
        perLevel = C::generalPowerArrowsCooldownPerLevel;
    }
    return NumberPattern::Format(cooldown / (base + base * perLevel * l), "###,###,##0.0") + "s";
}

std::string UIGeneralTechnology::SkillBonusText(UpgradeSelected group, int index, int level) {
    const float l = static_cast<float>(level);
    // Spawn cooldown is shown as a time, not a percentage. The level raises the increment that
    // divides 0.5: with an increment of 0.05 and a gain of 0.1, level 10 gives 0.5 / 0.1 = 5.0s.
    if (group == UpgradeSelected::Army && index == kSpawnCooldown) {
        const float inc = C::spawnTimeIncrementBase;
        return engine::Numbers::Fixed(0.5f / (inc + inc * C::generalArmySpawnCooldown * l), 1) + "s";
    }
    // The mercenary skill lowers a price, so its percentage carries a minus. The rest are gains:
    // 0.02 per level at level 5 reads +10%.
    const char* sign = group == UpgradeSelected::Army && index == kMercenaryCost ? "-" : "+";
    return sign + NumberPattern::Format(PerLevelEffect(group, index) * l * 100.0f, "###,###,##0.##") + "%";
}

// --- lifecycle --------------------------------------------------------------------------------

void UIGeneralTechnology::Awake() { TarvelInjector::the().SetObject<UIGeneralTechnology>(this); }

// Removes the registration only while it still points at this object. If another window has
// registered itself since, its entry must survive this one's destruction.
void UIGeneralTechnology::OnDestroy() {
    if (TarvelInjector::the().TryGet<UIGeneralTechnology>() == this)
        TarvelInjector::the().RemoveObject<UIGeneralTechnology>(false);
}

// The layer controller decides whether the back key belongs to this window's layer. Closing goes
// through ButtonClose, so the tutorial's block on closing applies to the key as well.
void UIGeneralTechnology::Update() {
    if (uiLayersController && uiLayersController->TakeBackKey(layer)) ButtonClose();
}

// Prepares the window each time it is opened. Any controller passed as null is replaced by the one
// the hooks supply, so callers may leave arguments out.
void UIGeneralTechnology::Initialize(MainController* mainController_, UIController* uiController_,
                                     SfxUIController* sfxUiController_, TutorialController* tutorialController_,
                                     UIIncomeColonies*) {
    mainController = mainController_ ? mainController_ : UpgradeWindowHooks::Main();
    uiController = uiController_ ? uiController_ : UpgradeWindowHooks::Display();
    sfxUiController = sfxUiController_ ? sfxUiController_ : UpgradeWindowHooks::Sfx();
    tutorialController = tutorialController_ ? tutorialController_ : UpgradeWindowHooks::Tutorial();
    uiLayersController = UpgradeWindowHooks::Layers();

    // Has to precede SelectPower, because the description copies its titles from the arrays filled
    // here.
    FillTexts();
    // The three flags are taken once per opening and must be set before UpdateWindow uses them for
    // the skill buttons. City entry 0 is skipped, so a save where just that entry is conquered
    // still counts as having no colony.
    anySettlementColonized = false;
    for (size_t i = 1; i < PSC::CitiesConquered.size(); ++i) anySettlementColonized |= PSC::CitiesConquered[i];
    anyHeroUnlocked = false;
    for (int level : PSC::heroeLvl) anyHeroUnlocked |= level > 0;
    anyMercenaryUnlocked = false;
    for (bool owned : PSC::UnitsTechMercenary) anyMercenaryUnlocked |= owned;

    // Every opening starts on the powers tab with the first power selected, whatever was chosen
    // last time.
    windowOpened = Window::Powers;
    SelectPower(0);
    UpdateWindow();
    if (sfxUiController) sfxUiController->PlaySound(SfxUI::ClickDefault);
    // Opened again while still on top (a second press in one frame): one layer is enough.
    if (uiLayersController && !(layer.HasInstance() && uiLayersController->IsCurrentLayer(layer)))
        layer = uiLayersController->AddLayer(gameObject(), false);
}

// Looks the titles up once per Initialize, so a change of language reaches them at the next
// opening.
void UIGeneralTechnology::FillTexts() {
    for (int i = 0; i < kPowers; ++i) {
        // Power texts go through the key mapping: index 1 reads skill2 and index 2 reads skill1.
        // Base and army keys below use the index directly.
        const std::string n = std::to_string(kPowerKeyNumber[i]);
        titleUpgradePower[static_cast<size_t>(i)] = Localization::Get("GENERAL/skill" + n + "_title");
        descriptionUpgradePower[static_cast<size_t>(i)] = Localization::Get("GENERAL/skill" + n + "_description");
    }
    for (int i = 0; i < kSkills; ++i) {
        titleUpgradeBase[static_cast<size_t>(i)] = Localization::Get("GENERAL/base" + std::to_string(i) + "_title");
        titleUpgradeArmy[static_cast<size_t>(i)] = Localization::Get("GENERAL/army" + std::to_string(i) + "_title");
    }
}

// --- refresh ------------------------------------------------------------------------------------

void UIGeneralTechnology::UpdateWindow() {
    if (UIController* display = UpgradeWindowHooks::Display()) display->UpdateUIGems(false);
    SetText(textLevel, engine::Numbers::Grouped(PSC::playerLevel));

    // Starts from a neutral state, with the three tab buttons enabled and the three panels hidden.
    // The switch then shows one panel and disables its own tab button, so the open tab cannot be
    // pressed again.
    SetInteractable(buttonPowers, true);
    SetInteractable(buttonBase, true);
    SetInteractable(buttonArmy, true);
    SetInteractable(buttonReset, PSC::CanResetXP());
    SetActive(windowPowers, false);
    SetActive(windowBase, false);
    SetActive(windowArmy, false);

    switch (windowOpened) {
        case Window::Powers:
            // Badges take the stored level and the event bonus separately, because UpdateButton
            // needs to know whether a bonus is part of the number.
            for (int i = 0; i < kPowers; ++i)
                UpdateButton(At(imagePowerIndex, i), At(textUpgradeLevelPower, i), PowerLevel(i), PowerEventBonus(i));
            SetInteractable(buttonPowers, false);
            SetActive(windowPowers, true);
            break;
        case Window::Base:
            for (int i = 0; i < kSkills; ++i) {
                // The unlock rules are applied here, on each refresh. A skill can be locked and
                // still show a badge, as the badge depends on the level and bonus alone.
                if (auto* b = At(upgradeButtonsBase, i)) b->interactable = IsBaseUnlocked(i, anySettlementColonized);
                UpdateButton(At(imageBaseIndex, i), At(textUpgradeLevelBase, i), BaseLevel(i), BaseEventBonus(i));
            }
            SetInteractable(buttonBase, false);
            SetActive(windowBase, true);
            break;
        case Window::Army:
            for (int i = 0; i < kSkills; ++i) {
                if (auto* b = At(upgradeButtonsArmy, i))
                    b->interactable = IsArmyUnlocked(i, anyHeroUnlocked, anyMercenaryUnlocked);
                UpdateButton(At(imageArmyIndex, i), At(textUpgradeLevelArmy, i), ArmyLevel(i), ArmyEventBonus(i));
            }
            SetInteractable(buttonArmy, false);
            SetActive(windowArmy, true);
            break;
    }

    SetText(textExperiencePoints, engine::Numbers::Int(PSC::playerExpPoints()));
    // The description is redrawn as well, since a purchase or a change in points affects its price
    // check and button.
    UpdateDescription();
}

// Shows level plus bonus on a skill's badge. Level 0 with a bonus of 2 shows 2 in the event
// colour, level 3 without a bonus shows 3 in the normal colour, and a total of 0 hides the badge.
void UIGeneralTechnology::UpdateButton(engine::GameObject* badge, engine::Text* text, int level, int eventBonus) {
    const int shown = level + eventBonus;
    if (shown <= 0) {
        if (badge) badge->SetActive(false);
        if (text) {
            text->text.clear();
            text->color = normalColor;
        }
        return;
    }
    if (badge) badge->SetActive(true);
    if (text) {
        text->text = engine::Numbers::Int(shown);
        text->color = eventBonus > 0 ? eventModifiedColor : normalColor;
    }
}

// Left shows the left object alone, Right the right one alone, and Default shows all three. The
// set is treated as a unit: if one object is missing, a warning is logged and none of them is
// touched.
void UIGeneralTechnology::ApplyState(SkillInfoState state, engine::GameObject* left, engine::GameObject* center,
                                     engine::GameObject* right) {
    if (!left || !center || !right) {
        LogHelper::LogWarning("Missing Object When update Skill Tree Visuals");
        return;
    }
    left->SetActive(state != SkillInfoState::Right);
    center->SetActive(state == SkillInfoState::Default);
    right->SetActive(state != SkillInfoState::Left);
}

// Redraws the details of the selected skill and decides whether the upgrade button works. It
// depends on the stored group and index alone, so it can be called again at any time.
void UIGeneralTechnology::UpdateDescription() {
    const bool power = upgradeGroupSelected == UpgradeSelected::Power;
    const bool skill = upgradeGroupSelected == UpgradeSelected::Base || upgradeGroupSelected == UpgradeSelected::Army;
    SetActive(statsPowers, power);
    SetActive(statsSkills, skill);
    SetActive(arrowBonus, skill);
    for (auto& arrow : arrowsPower) SetActive(arrow, power);

    const std::string maxText = Localization::Get("NORMAL/max_big");
    // Powers and skills fill different fields, so everything is blanked first. Otherwise texts of
    // the previous selection would stay beside the new ones.
    for (auto* t : {&textDescriptionTitle, &textDescriptionCost, &textEffectPowerDescription, &textEffectPowerA,
                    &textEffectPowerDataAOld, &textEffectPowerDataANew, &textEffectPowerB, &textEffectPowerDataBOld,
                    &textEffectPowerDataBNew, &textPowerLvlRequired, &textEffectBonusDataOld, &textEffectBonusDataNew})
        SetText(*t, "");
    SetActive(objectLvlRequired, false);

    const int index = upgradeIndexSelected;
    // With nothing valid selected the method stops here, button disabled, before the index is used
    // on the title arrays.
    if ((!power && !skill) || (power && !InRange(index, kPowers)) || (skill && !InRange(index, kSkills))) {
        SetText(textButtonUpgrade, Localization::Get("NORMAL/upgrade"));
        SetInteractable(buttonUpgrade, false);
        return;
    }

    int level = 0;
    int maximum = 0;
    bool canBuy = false;
    if (power) {
        level = PowerLevel(index);
        maximum = C::generalPowerMaxUpgrade;
        // Two levels are in play from here on: the stored one for the maximum, the requirement and
        // the labels, the effective one for the figures. With 2 stored and 3 effective, the old
        // value is that of level 3 and the new one that of level 4.
        const int effective = PowerEffectiveLevel(index);
        const int cost = PowerCost(index);
        SetText(textDescriptionTitle, titleUpgradePower[static_cast<size_t>(index)]);
        SetText(textEffectPowerDescription, descriptionUpgradePower[static_cast<size_t>(index)]);
        SetText(textDescriptionCost, engine::Numbers::Grouped(cost));
        SetText(textEffectPowerA, Localization::Get("NORMAL/damage"));
        SetText(textEffectPowerB, Localization::Get("GENERAL/cooldown"));

        std::string aNew = PowerDamageText(index, effective + 1);
        std::string bNew = PowerCooldownText(index, effective + 1);
        // Before the first level the left slot shows what the first level gives.
        const std::string aOld = level < 1 ? aNew : PowerDamageText(index, effective);
        const std::string bOld = level < 1 ? bNew : PowerCooldownText(index, effective);
        // Stays 0 at the maximum, where no next level exists to look up. The level check in canBuy
        // still refuses the purchase there.
        int required = 0;
        if (level < maximum) {
            required = PowerRequiredLevel(index, level);
            SetText(textPowerLvlRequired,
                    Localization::Get("GENERAL/required_level_power") + " " + engine::Numbers::Int(required));
            // The notice appears only while the player's level is too low, although its text is
            // filled in whenever another level can be bought.
            SetActive(objectLvlRequired, PSC::playerLevel < required);
        } else {
            // Done after the old values were worked out, so at the maximum the left side keeps its
            // figures and just the right side reads as full.
            aNew = bNew = maxText;
        }
        SetText(textEffectPowerDataAOld, aOld);
        SetText(textEffectPowerDataANew, aNew);
        SetText(textEffectPowerDataBOld, bOld);
        SetText(textEffectPowerDataBNew, bNew);
        // A power needs three things: room below the maximum, the required player level and enough
        // points.
        canBuy = level < maximum && PSC::playerLevel >= required && PSC::playerExpPoints() >= cost;
    } else {
        const bool army = upgradeGroupSelected == UpgradeSelected::Army;
        level = army ? ArmyLevel(index) : BaseLevel(index);
        maximum = army ? C::generalArmyMaxUpgrade : C::generalBaseMaxUpgrade;
        const int cost = army ? C::generalArmyCostUpgrade : C::generalBaseCostUpgrade;
        const int effective = army ? ArmyEffectiveLevel(index) : BaseEffectiveLevel(index);
        SetText(textDescriptionTitle, (army ? titleUpgradeArmy : titleUpgradeBase)[static_cast<size_t>(index)]);
        SetText(textDescriptionCost, engine::Numbers::Grouped(cost));
        std::string bonusNew = SkillBonusText(upgradeGroupSelected, index, effective + 1);
        const std::string bonusOld = level < 1 ? bonusNew : SkillBonusText(upgradeGroupSelected, index, effective);
        if (level >= maximum) bonusNew = maxText;
        SetText(textEffectBonusDataOld, bonusOld);
        SetText(textEffectBonusDataNew, bonusNew);
        // Base and army skills have no player-level requirement, so room below the maximum and
        // enough points are sufficient.
        canBuy = level < maximum && PSC::playerExpPoints() >= cost;
    }
    SetInteractable(buttonUpgrade, canBuy);

    // The stored level picks both the button label and the arrow layout: unlock and Left before
    // the first level, upgrade and Default in between, full and Right at the maximum.
    SkillInfoState state = SkillInfoState::Default;
    if (level < 1) {
        SetText(textButtonUpgrade, Localization::Get("NORMAL/unlock"));
        state = SkillInfoState::Left;
    } else if (level < maximum) {
        SetText(textButtonUpgrade, Localization::Get("NORMAL/upgrade"));
    } else {
        SetText(textButtonUpgrade, maxText);
        state = SkillInfoState::Right;
    }
    if (power) {
        ApplyState(state, primaryLeft.get(), primaryCenter.get(), primaryRight.get());
        ApplyState(state, secondaryLeft.get(), secondaryCenter.get(), secondaryRight.get());
    } else {
        ApplyState(state, statsLeft.get(), statsCenter.get(), statsRight.get());
    }
}

// --- buttons -------------------------------------------------------------------------------------

void UIGeneralTechnology::OpenWindow(int windowOpen) {
    // The number is cast to the Window enum, so anything outside 0 to 2 is rejected before the
    // cast.
    if (!InRange(windowOpen, 3)) {
        LogHelper::LogError("no skill tab " + std::to_string(windowOpen));
        return;
    }
    if (sfxUiController) sfxUiController->PlaySound(SfxUI::ClickDefault);
    windowOpened = static_cast<Window>(windowOpen);
    // Switches the panel first. The description is briefly drawn for the old selection, and the
    // Select call below replaces it with the new tab's first choice.
    UpdateWindow();
    switch (windowOpened) {
        case Window::Powers: SelectPower(0); break;
        case Window::Base:
            // Tower damage is preselected once the wave is past 6. Until then wall health is
            // chosen, a skill without an unlock condition.
            SelectBase(static_cast<int>(PSC::playerWave() > 6 ? BaseUpgrades::TowerDamage : BaseUpgrades::WallHp));
            break;
        case Window::Army: SelectArmy(static_cast<int>(ArmyUpgrades::MeleeDamage)); break;
    }
}

// The three Select functions ignore an index out of range and pass on the button's rectangle for
// the marker. If the button is missing, the skill is still selected but gets no marker.
void UIGeneralTechnology::SelectPower(int index) {
    if (!InRange(index, kPowers)) return;
    auto* button = At(upgradeButtonsPower, index);
    Select(UpgradeSelected::Power, index, powerTransform.get(),
           button ? button->gameObject()->GetComponent<engine::RectTransform>() : nullptr, kSelectorPower);
}

void UIGeneralTechnology::SelectBase(int index) {
    if (!InRange(index, kSkills)) return;
    auto* button = At(upgradeButtonsBase, index);
    Select(UpgradeSelected::Base, index, baseTransform.get(),
           button ? button->gameObject()->GetComponent<engine::RectTransform>() : nullptr, kSelectorUpgrade);
}

void UIGeneralTechnology::SelectArmy(int index) {
    if (!InRange(index, kSkills)) return;
    auto* button = At(upgradeButtonsArmy, index);
    Select(UpgradeSelected::Army, index, armyTransform.get(),
           button ? button->gameObject()->GetComponent<engine::RectTransform>() : nullptr, kSelectorUpgrade);
}

// Stores the selection, redraws the description and moves the marker, in that order. The text
// therefore updates even when the marker cannot be placed.
void UIGeneralTechnology::Select(UpgradeSelected group, int index, engine::RectTransform* container,
                                 engine::RectTransform* button, const char* selectorPath) {
    if (sfxUiController) sfxUiController->PlaySound(SfxUI::ClickDefault);
    upgradeGroupSelected = group;
    upgradeIndexSelected = index;
    UpdateDescription();

    // One marker exists at a time: the old one is destroyed and the reference cleared before any
    // early return, so it never points at a destroyed object.
    if (selectedObject) engine::Destroy(selectedObject.get());
    selectedObject = nullptr;
    if (!container || !button) return;
    engine::GameObject* marker = engine::Resources::Instantiate(selectorPath, container->transform());
    if (!marker) return;
    selectedObject = marker;
    marker->transform()->localScale = {1, 1, 1};
    engine::RectTransform* rect = engine::RectTransform::Of(marker);
    // The marker takes over the button's anchors, pivot, size and position so that it lies exactly
    // on it. This needs a container laid out like the button's own parent.
    rect->anchorMin = button->anchorMin;
    rect->anchorMax = button->anchorMax;
    rect->pivot = button->pivot;
    rect->sizeDelta = button->sizeDelta;
    rect->SetAnchoredPosition(button->anchoredPosition());
}

// Buys one level of the selected skill. The maximum, the points and the required player level are
// not tested here: UpdateDescription does that by disabling the button, so code that calls this
// directly must make the same checks first.
void UIGeneralTechnology::ButtonUpgrade() {
    if (sfxUiController) sfxUiController->PlaySound(SfxUI::ClickBuy);
    const int index = upgradeIndexSelected;
    int cost = 0;
    switch (upgradeGroupSelected) {
        case UpgradeSelected::None: return;
        case UpgradeSelected::Power:
            if (!InRange(index, kPowers)) return;
            cost = PowerCost(index);
            PowerLevel(index) += 1;
            break;
        case UpgradeSelected::Base:
            if (!InRange(index, kSkills)) return;
            cost = C::generalBaseCostUpgrade;
            BaseLevel(index) += 1;
            break;
        case UpgradeSelected::Army:
            if (!InRange(index, kSkills)) return;
            cost = C::generalArmyCostUpgrade;
            ArmyLevel(index) += 1;
            break;
    }
    // Charged after the switch, so a call with no selection or a bad index has already returned
    // without costing points.
    PSC::playerExpPoints(PSC::playerExpPoints() - cost);
    // Two base skills have results held elsewhere that must be recalculated at once: the wall's
    // life and the colony income. Both calls come after the level was raised.
    if (upgradeGroupSelected == UpgradeSelected::Base) {
        if (index == static_cast<int>(BaseUpgrades::WallHp)) {
            if (MainController* main = mainController ? mainController.get() : UpgradeWindowHooks::Main())
                main->SetWallLife();
        } else if (index == static_cast<int>(BaseUpgrades::IncomeColony)) {
            if (UIIncomeColonies* income = UpgradeWindowHooks::ColonyIncome()) income->CalculateIncome();
        }
    }

    GeneralPointsSpentAnalyticEvent::Instance()->Send(PSC::playerWave(), SkillName(upgradeGroupSelected, index), cost,
                                                      AnalyticPlatforms::DEFAULT);
    PSC::SaveBoughtGeneralTech();
    PSC::UpdateSkills();

    // The tutorial's purchase step ends here: the window returns to the powers tab before step 14
    // begins. The stored controller is preferred, with the hook as the fallback.
    if (UpgradeWindowHooks::TutorialStep() == 13) {
        OpenWindow(static_cast<int>(Window::Powers));
        if (tutorialController)
            tutorialController->ActivateStep(14);
        else
            UpgradeWindowHooks::ActivateTutorialStep(14);
        TutorialAnalyticEvent::Instance()->Send(17);
    }
    // Brings the badges, the remaining points and the upgrade button up to date, so the next press
    // is judged by the new level and balance.
    UpdateWindow();
}

// Opens the reset window from its template and leaves the reset itself to it. The button is
// enabled by UpdateWindow only when the save allows a reset.
void UIGeneralTechnology::ButtonReset() {
    if (sfxUiController) sfxUiController->PlaySound(SfxUI::ClickDefault);
    if (!engine::Resources::Instantiate(kResetWindow)) LogHelper::LogError(std::string("no template ") + kResetWindow);
}

void UIGeneralTechnology::ButtonClose() {
    if (selectedObject) engine::Destroy(selectedObject.get());
    selectedObject = nullptr;
    // When the tutorial's close button is assigned but inactive, closing is refused, for the back
    // key too. Without such an object the window can always be closed.
    if (tutorialButtonClose && !tutorialButtonClose->activeSelf()) return;
    if (UpgradeWindowHooks::TutorialStep() == 14) TutorialAnalyticEvent::Instance()->Send(18);
    if (sfxUiController) sfxUiController->PlaySound(SfxUI::ClickClose);
    // The layer controller normally takes the window down. If there is none, or it does not close
    // this layer, the window hides itself instead.
    if (!uiLayersController || !uiLayersController->CloseOwnLayer(layer)) gameObject()->SetActive(false);
    if (UIController* display = UpgradeWindowHooks::Display()) display->BackFromUpgradeWindow();
}
