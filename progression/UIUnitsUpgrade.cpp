/*
 * Runs the unit upgrade window, where five unit lines are raised level by level with gold. A line
 * number from 0 to 4 is the common key to the table, the saved levels, the prices, the widgets and
 * the index of the current unit. UpdateWindowStatus recomputes the lines and stores each current
 * unit through ActualIndex; ButtonPressUpgrade buys for exactly that unit, so a refresh has to
 * come before a press. OnEnable provides the first one, and Update and the purchase itself repeat
 * it.
 */
#include "progression/UIUnitsUpgrade.h"

#include <cmath>

#include "battle/TutorialController.h"
#include "battle/UIController.h"
#include "engine/Localization.h"
#include "engine/Numbers.h"
#include "engine/Resources.h"
#include "framework/LogHelper.h"
#include "framework/SfxUIController.h"
#include "framework/TarvelEventHandler.h"
#include "framework/TarvelFormatter.h"
#include "framework/TarvelInjector.h"
#include "framework/NumberPattern.h"
#include "progression/UpgradeWindowHooks.h"
#include "services/AchievementsController.h"
#include "services/AnalyticEvents.h"
#include "state/BalancePrefsController.h"
#include "state/ConfigPrefsController.h"
#include "state/PlayerSaveController.h"

using PSC = PlayerSaveController;
using Sources = SpentGoldAnalyticEvent::SpentSources;

namespace {

// Row order is the line number and must agree with the switches in Levels, Prices, Widgets and
// ActualIndex. The last column holds the analytics source as an int, turned back into the enum
// when a purchase is reported.
const UIUnitsUpgrade::UnitLine kLineTable[UIUnitsUpgrade::kLines] = {
    {"melee", 10, CohortType::Mixed, CohortSubType::None, UnitType::Sword, "UNITS/melee",
     static_cast<int>(Sources::BUY_MELEE_SOLDIER)},
    {"spear", 7, CohortType::Mixed, CohortSubType::Spear, UnitType::Spear, "UNITS/spear",
     static_cast<int>(Sources::BUY_LANCERS)},
    {"ranged", 5, CohortType::Ranged, CohortSubType::Javaline, UnitType::Archer, "UNITS/ranged",
     static_cast<int>(Sources::BUY_RANGED_SOLDIER)},
    {"mounted", 4, CohortType::Mixed, CohortSubType::Mounted, UnitType::Mounted, "UNITS/mounted",
     static_cast<int>(Sources::BUY_CAVALRY)},
    {"siege", 4, CohortType::Siege, CohortSubType::None, UnitType::Siege, "UNITS/siege",
     static_cast<int>(Sources::BUY_SIEGE)},
};

// Prices returns a reference, so the empty answer needs an object that outlives the call.
const std::vector<int> kNoPrices;

// A unit outside the list counts as not at its maximum, which keeps a line closed when its data is
// too short.
bool AtMax(std::span<const int> levels, int unit) {
    return unit >= 0 && unit < static_cast<int>(levels.size()) &&
           levels[static_cast<size_t>(unit)] >= UIUnitsUpgrade::kMaxUnitLevel;
}

std::string StatText(float value) { return NumberPattern::Format(value, "##0"); }

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

} // namespace

// --- the line rules -------------------------------------------------------------------

const UIUnitsUpgrade::UnitLine& UIUnitsUpgrade::Line(int line) {
    // An unknown line gets row 0, whereas Levels gives an empty span for it; a caller that writes
    // levels must check the range itself.
    return kLineTable[static_cast<size_t>(line < 0 || line >= kLines ? 0 : line)];
}

// The span looks directly into the save data: writing through it changes the player's level, as
// ButtonPressUpgrade does.
std::span<int> UIUnitsUpgrade::Levels(int line) {
    switch (line) {
        case 0: return PSC::UnitsTechMelee;
        case 1: return PSC::UnitsTechSpear;
        case 2: return PSC::UnitsTechRanged;
        case 3: return PSC::UnitsTechMounted;
        case 4: return PSC::UnitsTechSiege;
    }
    return {};
}

const std::vector<int>& UIUnitsUpgrade::Prices(int line) {
    switch (line) {
        case 0: return BalancePrefsController::price_Soldiers_Melee;
        case 1: return BalancePrefsController::price_Soldiers_Spear;
        case 2: return BalancePrefsController::price_Soldiers_Ranged;
        case 3: return BalancePrefsController::price_Soldiers_Mounted;
        case 4: return BalancePrefsController::price_Soldiers_Siege;
    }
    return kNoPrices;
}

// The first unit below the maximum is the one being upgraded: if units 0 and 1 are full and unit 2
// is not, the result is 2. When all are full it stays on the last, and an empty line gives 0.
int UIUnitsUpgrade::CurrentUnit(int line) {
    const std::span<int> levels = Levels(line);
    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i] < kMaxUnitLevel) return static_cast<int>(i);
    return levels.empty() ? 0 : static_cast<int>(levels.size()) - 1;
}

// The last unit speaks for the whole line because purchases follow CurrentUnit, which moves on
// when the unit before is full.
bool UIUnitsUpgrade::IsLineComplete(int line) {
    const std::span<int> levels = Levels(line);
    return !levels.empty() && levels.back() >= kMaxUnitLevel;
}

// Each later line waits for one full unit of an earlier one: spear for melee unit 0, ranged for
// spear unit 1, mounted for spear unit 2, siege for ranged unit 1. Unit numbers start at 0, so
// spear unit 1 is the second one.
bool UIUnitsUpgrade::IsLineOpen(int line) {
    switch (line) {
        case 0: return true;
        case 1: return AtMax(PSC::UnitsTechMelee, 0);
        case 2: return AtMax(PSC::UnitsTechSpear, 1);
        case 3: return AtMax(PSC::UnitsTechSpear, 2);
        case 4: return AtMax(PSC::UnitsTechRanged, 1);
    }
    return false;
}

// --- widgets of a line ------------------------------------------------------------------

struct UIUnitsUpgrade::LineWidgets {
    // These are pointers to the window's own members, which lets UpdateLine and UpdateHistory
    // treat all lines alike. They own nothing and must not outlive the window.
    engine::Ref<engine::Image>* portrait;
    std::vector<std::string>* portraits;
    std::vector<engine::Ref<engine::GameObject>>* badges;
    engine::Ref<engine::Text>* price;
    engine::Ref<engine::Text>* name;
    std::vector<engine::Ref<engine::Text>>* statsOld;
    std::vector<engine::Ref<engine::Text>>* statsNew;
    engine::Ref<engine::Text>* number;
    engine::Ref<engine::Button>* button;
    std::vector<engine::Ref<engine::RectTransform>>* cards;
    std::vector<engine::Ref<engine::Image>>* cardImages;
    std::vector<engine::Ref<engine::GameObject>>* cardLocks;
    engine::Ref<engine::RectTransform>* content;
};

// Pastes the line's name onto the member names, so Spear gives imagePortraitSpear and so on. The
// values are matched by position: the order here must follow the fields of LineWidgets.
#define ORVANTHE_UNIT_LINE_WIDGETS(Line)                                                                              \
    LineWidgets {                                                                                                     \
        &imagePortrait##Line, &spritePortrait##Line, &imageUpgradeLvl##Line, &textButtonPrice##Line, &textName##Line, \
            &textStatsOld##Line, &textStatsNew##Line, &textNumber##Line, &buttonUpgrade##Line,                        \
            &transformHistory##Line, &imageHistory##Line, &objectHistoryLock##Line, &transformContentScroll##Line     \
    }

UIUnitsUpgrade::LineWidgets UIUnitsUpgrade::Widgets(int line) {
    switch (line) {
        case 1: return ORVANTHE_UNIT_LINE_WIDGETS(Spear);
        case 2: return ORVANTHE_UNIT_LINE_WIDGETS(Ranged);
        case 3: return ORVANTHE_UNIT_LINE_WIDGETS(Mounted);
        case 4: return ORVANTHE_UNIT_LINE_WIDGETS(Siege);
        default: return ORVANTHE_UNIT_LINE_WIDGETS(Melee);
    }
}
#undef ORVANTHE_UNIT_LINE_WIDGETS

// Returned by reference, because UpdateLine stores the unit through it and ButtonPressUpgrade
// reads it back.
int& UIUnitsUpgrade::ActualIndex(int line) {
    switch (line) {
        case 1: return actualSpearIndex;
        case 2: return actualRangedIndex;
        case 3: return actualMountedIndex;
        case 4: return actualSiegeIndex;
        default: return actualMeleeIndex;
    }
}

// --- lifecycle ------------------------------------------------------------------------

void UIUnitsUpgrade::Awake() { TarvelInjector::the().SetObject<UIUnitsUpgrade>(this); }

// Leaves the registration alone if another window has taken it over.
void UIUnitsUpgrade::OnDestroy() {
    if (TarvelInjector::the().TryGet<UIUnitsUpgrade>() == this) TarvelInjector::the().RemoveObject<UIUnitsUpgrade>(false);
}

// The controllers are fetched on every opening, and the contents are refreshed before the window
// joins the layers.
void UIUnitsUpgrade::OnEnable() {
    sfxUiController = UpgradeWindowHooks::Sfx();
    uiController = UpgradeWindowHooks::Display();
    achievementsController = UpgradeWindowHooks::Achievements();
    tutorialController = UpgradeWindowHooks::Tutorial();
    uiLayersController = UpgradeWindowHooks::Layers();
    if (sfxUiController) sfxUiController->PlaySound(SfxUI::ClickDefault);
    UpdateWindowStatus();
    if (uiLayersController) layer = uiLayersController->AddLayer(gameObject(), false);
}

void UIUnitsUpgrade::Update() {
    // Compares whole gold, so going from 99.2 to 99.7 refreshes nothing, while reaching 100 does.
    // Saturating keeps a balance too large for an int within its range.
    const int money = engine::SaturateToInt(std::floor(PSC::playerMoney()));
    if (money != lastPlayerMoney) {
        SetText(goldText, TarvelFormatter::FormatNumber(static_cast<float>(money), "##0"));
        // Gold also decides which upgrade buttons can be pressed, so the lines are refreshed along
        // with the number.
        UpdateWindowStatus();
        lastPlayerMoney = money;
    }
    if (uiLayersController && uiLayersController->TakeBackKey(layer)) ButtonPressClose();
}

// --- refresh ----------------------------------------------------------------------------

void UIUnitsUpgrade::UpdateWindowStatus() {
    for (int line = 0; line < kLines; ++line) UpdateLine(line);

    // Panels of the later lines.
    if (!objectAreaLocked.empty() && !objectAreaUnlocked.empty()) {
        // Panel k belongs to line k + 1, since melee is open from the start and has no locked
        // panel. Either list may be shorter than the number of lines.
        for (int k = 0; k < kLines - 1; ++k) {
            const bool open = IsLineOpen(k + 1);
            if (static_cast<size_t>(k) < objectAreaUnlocked.size())
                SetActive(objectAreaUnlocked[static_cast<size_t>(k)], open);
            if (static_cast<size_t>(k) < objectAreaLocked.size())
                SetActive(objectAreaLocked[static_cast<size_t>(k)], !open);
        }
    }
}

// Works out one line from the saved levels and writes all its widgets. It may run at any time, as
// it changes no player data.
void UIUnitsUpgrade::UpdateLine(int line) {
    const UnitLine& info = Line(line);
    const LineWidgets w = Widgets(line);
    const std::span<int> levels = Levels(line);
    const int unit = CurrentUnit(line);
    // Fixes the unit that the next press will buy, so it matches the price and name on show.
    ActualIndex(line) = unit;
    const bool complete = IsLineComplete(line);
    const int level = unit < static_cast<int>(levels.size()) ? levels[static_cast<size_t>(unit)] : 0;

    // Emptied first, because the increases below are written only where there is one; an old one
    // would otherwise remain.
    for (auto& t : *w.statsOld) SetText(t, "");
    for (auto& t : *w.statsNew) SetText(t, "");

    // Stats now and after the next level.
    using C = ConfigPrefsController;
    const float now[3] = {C::GetUnitsDravikanHealth(info.type, info.subType, unit, level),
                          C::GetUnitsDravikanAttack(info.type, info.subType, unit, level),
                          C::GetUnitsDravikanDefence(info.type, info.subType, unit, level)};
    // Below the maximum the preview is the same unit one level up. A full unit looks at the next
    // unit at level 0, but CurrentUnit returns a full unit only for a complete line, and there no
    // increase is shown.
    const int nextUnit = level + 1 <= kMaxUnitLevel ? unit : unit + 1;
    const int nextLevel = level + 1 <= kMaxUnitLevel ? level + 1 : 0;
    const float next[3] = {C::GetUnitsDravikanHealth(info.type, info.subType, nextUnit, nextLevel),
                           C::GetUnitsDravikanAttack(info.type, info.subType, nextUnit, nextLevel),
                           C::GetUnitsDravikanDefence(info.type, info.subType, nextUnit, nextLevel)};
    // With health at 120 now and 135 after the upgrade, the second text reads +15; a value that
    // does not rise leaves it blank.
    for (size_t i = 0; i < 3; ++i) {
        if (i < w.statsOld->size()) SetText((*w.statsOld)[i], StatText(now[i]));
        if (!complete && i < w.statsNew->size() && next[i] > now[i])
            SetText((*w.statsNew)[i], "+" + StatText(next[i] - now[i]));
    }

    // Level badges, portrait, name and numeral.
    for (size_t i = 0; i < w.badges->size(); ++i) SetActive((*w.badges)[i], level >= static_cast<int>(i));
    // A unit without a portrait in the list keeps the picture shown before.
    if (*w.portrait && unit < static_cast<int>(w.portraits->size()))
        (*w.portrait)->sprite = (*w.portraits)[static_cast<size_t>(unit)];
    // The key carries the index from 0, the numeral counts from 1: melee unit 2 looks up
    // UNITS/melee2 and shows the numeral for 3.
    SetText(*w.name, engine::Localization::Get(std::string(info.namePrefix) + std::to_string(unit)));
    SetText(*w.number, TarvelFormatter::GetNumeralText(unit + 1));

    // Price and button.
    const int price = C::GetUpgradeUnitPrice(info.type, info.subType, unit);
    SetText(*w.price, complete ? engine::Localization::Get("NORMAL/max_big")
                               : TarvelFormatter::FormatNumber(static_cast<float>(price), "##0"));
    // Gold equal to the price is enough. A complete line stays off however much gold there is.
    if (*w.button) (*w.button)->interactable = !complete && static_cast<float>(price) <= PSC::playerMoney();

    UpdateHistory(w, unit);
}

// Shows the cards up to the one after the current unit. With unit 2, cards 0 and 1 take the old
// size, 2 the current size, 3 the next size with a lock, and those from 4 on are hidden.
void UIUnitsUpgrade::UpdateHistory(const LineWidgets& w, int unit) {
    const int n = static_cast<int>(w.cards->size());
    // The image and lock lists may be shorter than the card list, so a missing entry gives null
    // and is skipped.
    auto image = [&](int i) -> engine::Image* {
        return i < static_cast<int>(w.cardImages->size()) ? (*w.cardImages)[static_cast<size_t>(i)].get() : nullptr;
    };
    auto lock = [&](int i) -> engine::GameObject* {
        return i < static_cast<int>(w.cardLocks->size()) ? (*w.cardLocks)[static_cast<size_t>(i)].get() : nullptr;
    };
    for (int i = 0; i < n; ++i) {
        engine::RectTransform* card = (*w.cards)[static_cast<size_t>(i)].get();
        if (!card) continue;
        const bool shown = i <= unit + 1;
        card->gameObject()->SetActive(shown);
        // Set before hidden cards are skipped, so a lock from an earlier position is switched off
        // on those too.
        if (engine::GameObject* l = lock(i)) l->SetActive(i == unit + 1);
        if (!shown) continue;
        card->sizeDelta =
            i == unit ? actualSizeHistoryPortrait : (i < unit ? oldSizeHistoryPortrait : nextSizeHistoryPortrait);
        // The material value is 0 on the current card and 1 on the past and the coming ones, which
        // sets the current one apart.
        if (engine::Image* img = image(i)) img->SetMaterialFloat(materialOldHistory, i == unit ? 0.0f : 1.0f);
    }

    // The last visible card: the next unit's, or the current one's when no card follows. With five
    // cards, unit 3 and unit 4 both give 4.
    const int k = unit + 1 < n ? unit + 1 : unit;
    engine::RectTransform* content = w.content->get();
    if (!content) return;
    // With edges of 200 and a distance of 150, a last card at index 3 makes the strip 650 wide.
    const float width = distanceEdges + distanceBetweenCards * static_cast<float>(k);
    content->sizeDelta = {width, 0.0f};
    if (width >= visibleContentMaxWidth && k >= 0 && k < n && (*w.cards)[static_cast<size_t>(k)]) {
        // Moves the strip so that the last visible card lands at magicRestToFeet: with 400 there
        // and the card at 650, the strip goes to -250. The height position is kept.
        const float cardX = (*w.cards)[static_cast<size_t>(k)]->anchoredPosition().x;
        content->SetAnchoredPosition({magicRestToFeet - cardX, content->anchoredPosition().y});
    } else {
        // A strip that fits starts at its left end again (after a progress reset or a loaded save).
        content->SetAnchoredPosition({0.0f, content->anchoredPosition().y});
    }
}

// --- buttons ------------------------------------------------------------------------------

void UIUnitsUpgrade::ButtonPressUpgrade(int upgradeIndex) {
    if (sfxUiController) sfxUiController->PlaySound(SfxUI::ClickBuy);
    // Checked here because Line would quietly answer with melee for a wrong number, and the
    // purchase would be booked on the wrong line.
    if (upgradeIndex < 0 || upgradeIndex >= kLines) {
        LogHelper::LogError("no unit line " + std::to_string(upgradeIndex));
        return;
    }
    const UnitLine& info = Line(upgradeIndex);
    const std::span<int> levels = Levels(upgradeIndex);
    const int unit = ActualIndex(upgradeIndex);
    if (unit < 0 || unit >= static_cast<int>(levels.size())) return;
    const int price = ConfigPrefsController::GetUpgradeUnitPrice(info.type, info.subType, unit);
    // No price means no sale. A negative one would also add gold: subtracting -50 gives 50.
    if (price <= 0) return;

    PSC::playerMoney(PSC::playerMoney() - static_cast<float>(price));
    // Writes through the span into the save data, so SaveBoughtUnitTech must come after this line
    // and after the payment.
    levels[static_cast<size_t>(unit)] += 1;

    SpentGoldAnalyticEvent::Instance()->Send(static_cast<Sources>(info.spentGoldSource), PSC::playerWave(),
                                             static_cast<float>(price), AnalyticPlatforms::DEFAULT);
    // The same purchase is reported twice on purpose: once under the line's own source, once under
    // the general unit source for the other platform group.
    SpentGoldAnalyticEvent::Instance()->Send(Sources::UPGRADE_UNITS, PSC::playerWave(), static_cast<float>(price),
                                             AnalyticPlatforms::LEGACY);

    PSC::SaveBoughtUnitTech();
    // The new level may fill the unit, which moves the line to its next unit and can open another
    // line, so all lines are refreshed and not just this one.
    UpdateWindowStatus();

    // Step 8 waits for the first melee unit to gain a level. The step after it is started through
    // the controller when there is one, otherwise through the hook.
    if (UpgradeWindowHooks::TutorialStep() == 8 && PSC::UnitsTechMelee[0] > 0) {
        TutorialAnalyticEvent::Instance()->Send(11);
        if (tutorialController)
            tutorialController->ActivateStep(9);
        else
            UpgradeWindowHooks::ActivateTutorialStep(9);
    }

    // Sent after saving and refreshing, so listeners find the new level in place.
    TarvelEventHandler::onUpgradeUnit.Dispatch();
    if (achievementsController) achievementsController->CheckAchievementsWave();
}

void UIUnitsUpgrade::ButtonPressClose() {
    // While the tutorial keeps its close object inactive, closing is refused; this covers the back
    // key too, as Update calls the same method.
    if (tutorialButtonClose && !tutorialButtonClose->activeSelf()) return;
    if (UpgradeWindowHooks::TutorialStep() == 10) TutorialAnalyticEvent::Instance()->Send(12);
    if (sfxUiController) sfxUiController->PlaySound(SfxUI::ClickClose);
    // Gives back the layer that OnEnable added; the next opening adds a new one.
    if (uiLayersController) uiLayersController->CloseOwnLayer(layer);
    gameObject()->SetActive(false);
    // Told last, when the window is already hidden, and looked up afresh instead of using the
    // controller stored at opening.
    if (UIController* display = UpgradeWindowHooks::Display()) display->BackFromUpgradeWindow();
}

void UIUnitsUpgrade::ButtonInfo() {
    if (!engine::Resources::Instantiate(kInfoTemplate))
        LogHelper::LogError(std::string("no template ") + kInfoTemplate);
}
