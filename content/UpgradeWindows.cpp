/*
 * Builds the object trees of the city's upgrade windows in code and registers each builder under
 * the name its template is loaded by. A window builder makes a canvas root, adds the window
 * component, lays out a frame with its parts and stores the parts the window needs in the
 * component's fields. The component is added before the parts because click handlers bind to it
 * and some layout numbers are read from it. Texts that the window fills start empty, while fixed
 * labels carry translation keys. Nothing is built until a registered builder runs.
 */
#include "content/UpgradeWindows.h"

#include <string>
#include <vector>

#include "content/UiKit.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectMask2D.h"
#include "engine/RectTransform.h"
#include "engine/Numbers.h"
#include "engine/Resources.h"
#include "engine/Text.h"
#include "framework/TranslationTextUI.h"
#include "framework/UIWindowStackeable.h"
#include "progression/UIBallistaMenu.h"
#include "progression/UICatapultMenu.h"
#include "progression/UIGeneralTechnology.h"
#include "progression/UIUnitsUpgrade.h"
#include "progression/UIWindowResetXP.h"
#include "progression/UpgradeWindowHooks.h"

namespace content {
namespace {

using engine::Ref;
using engine::TextAnchor;
using namespace kit;

// The two pop-ups built here use 120 so that they lie above a window at 50 that is still open
// behind them. A new pop-up needs an order above 50 for the same reason.
constexpr int kWindowSortingOrder = 50;
constexpr int kConfirmSortingOrder = 120;
const Color kPanel{0.16f, 0.13f, 0.10f, 0.96f};
const Color kRow{0.26f, 0.21f, 0.16f, 1.0f};
// Marks the value after an upgrade, next to the present value in kLight. The banner of the
// selected ammunition takes the same tint.
const Color kGain{0.35f, 0.85f, 0.35f, 1.0f};
const Color kLight = Color::white();
constexpr auto kMid = TextAnchor::MiddleCenter;
// The round button art is a bare disc; the sign on it says what the button does.
const kit::ButtonLook kCloseLook{"ButtonClose", Color::white(), 24, Color::white()};
const kit::ButtonLook kInfoLook{"ButtonInfo", Color::white(), 24, Color::white()};
// Has no caption size or colour because buy buttons are made with Tap, which gets no caption here;
// their texts are added as children afterwards.
const kit::ButtonLook kBuyLook{"ButtonBuy", Color::white()};
const kit::ButtonLook kDialogLook{"ButtonDialog", Color::white(), 26, Color::white()};

// --- layout helpers --------------------------------------------------------------------
// Positions are offsets of the centre from the parent's centre, in the canvas's
// 1920 x 1080 reference units.

Transform* T(RectTransform* rect) { return rect->transform(); }

// Makes a hidden highlight centred on its parent. As a child of the button it marks, it moves and
// disappears with that button. Sizes are chosen larger than the button: 110 around an 80 unit
// button leaves a rim of 15 on each side.
GameObject* Glow(const std::string& name, Transform* parent, Vec2 size) {
    GameObject* glow = Picture(name, parent, size, {0, 0}, "TutorialGlow", Color{1, 0.9f, 0.3f, 0.8f})->gameObject();
    glow->SetActive(false);
    return glow;
}

// --- unit technology ---------------------------------------------------------------------

const char* const kLineFieldNames[UIUnitsUpgrade::kLines] = {"Melee", "Spear", "Ranged", "Mounted", "Siege"};

// Carries the parts of one unit line from BuildUnitLine to the window's fields, whose names differ
// per line. The portraits, cards, cardImages and cardLocks vectors are indexed by unit, badges by
// level, and statsOld and statsNew by stat in the order health, attack, defence.
struct BuiltLine {
    Ref<engine::Image> portrait;
    std::vector<std::string> portraits;
    std::vector<Ref<GameObject>> badges;
    Ref<engine::Text> price, name, number;
    std::vector<Ref<engine::Text>> statsOld, statsNew;
    Ref<engine::Button> button;
    std::vector<Ref<RectTransform>> cards;
    std::vector<Ref<engine::Image>> cardImages;
    std::vector<Ref<GameObject>> cardLocks;
    Ref<RectTransform> content;
};

// Builds one line under row and returns its parts without storing them in the window, so the same
// code serves each line. The line must be a valid index for both kLineFieldNames and
// UIUnitsUpgrade::Line. The window is read for card sizes and spacing, so those must hold their
// values before this runs.
BuiltLine BuildUnitLine(UIUnitsUpgrade* window, int line, Transform* row) {
    const std::string field = kLineFieldNames[line];
    const int units = UIUnitsUpgrade::Line(line).units;
    BuiltLine b;
    b.portrait = Picture("imagePortrait" + field, row, {120, 120}, {-760, 0}, "UnitPortrait_" + field + "_0");
    // These are sprite names, not images: the window can swap the portrait by unit index. The
    // image above starts with unit 0, and the history cards below use the same names.
    for (int u = 0; u < units; ++u) b.portraits.push_back("UnitPortrait_" + field + "_" + std::to_string(u));
    // The numeral starts right of the portrait and the name after the widest numeral ("VIII"), a space apart.
    b.number = Words("textNumber" + field, row, {64, 44}, {-656, 45}, 30, "", TextAnchor::MiddleLeft, kLight);
    b.name = Words("textName" + field, row, {260, 44}, {-482, 45}, 28, "", TextAnchor::MiddleLeft, kLight);
    // The pips are the unit's level; the word before them says so.
    Translated("labelUpgradeLvl" + field, row, {120, 36}, {-630, -35}, 22, "HUD/level", TextAnchor::MiddleLeft, kLight);
    // The bound is inclusive, so there is one pip more than kMaxUnitLevel and the level itself is
    // a valid index. Pips are 28 wide at steps of 36, which leaves 8 between them; pip 2 stands at
    // -546 + 72 = -474.
    for (int i = 0; i <= UIUnitsUpgrade::kMaxUnitLevel; ++i)
        b.badges.push_back(Picture("imageUpgradeLvl" + field + "_" + std::to_string(i), row, {28, 28},
                                   {-546 + 36.0f * static_cast<float>(i), -35}, "UpgradeLevelPip")
                               ->gameObject());

    const char* statKeys[3] = {"UNITS/health", "UNITS/attack", "UNITS/defence"};
    for (int s = 0; s < 3; ++s) {
        // Column centres are -280, -130 and 20. The boxes are 140 wide, so 10 units separate
        // neighbours, and label, old value and new value share one centre.
        const float x = -280 + 150.0f * static_cast<float>(s);
        Translated("statLabel" + field + "_" + std::to_string(s), row, {140, 30}, {x, 55}, 20, statKeys[s], kMid, kLight);
        b.statsOld.push_back(Words("textStatsOld" + field + "_" + std::to_string(s), row, {140, 40}, {x, 15}, 30, "", kMid,
                                   kLight));
        b.statsNew.push_back(Words("textStatsNew" + field + "_" + std::to_string(s), row, {140, 36}, {x, -30}, 24, "", kMid,
                                   kGain));
    }

    // The card strip: a viewport over a content row of one card per unit. Its mask leaves out
    // the viewport's first pixels, where a scrolled strip's oldest shown card would show cut in half:
    // the first card's left edge stands there unscrolled, a scrolled card ends there.
    constexpr float kMaskInset = 10;
    // The mask is narrower than the viewport by the inset and shifted right by half of it, so
    // their right edges meet. With a width of 600 the viewport spans -50 to 550 in the row and the
    // mask spans -40 to 550, hiding just the first 10 units.
    RectTransform* mask = Box("historyMask" + field, row, {window->visibleContentMaxWidth - kMaskInset, 90},
                               {250 + kMaskInset * 0.5f, 0});
    mask->gameObject()->AddComponent<engine::RectMask2D>();
    // The offset undoes the mask's shift, which puts the viewport's centre back at 250 in the row.
    // Changing the inset therefore never moves the cards, only the edge at which they are cut.
    RectTransform* viewport = Box("historyViewport" + field, T(mask), {window->visibleContentMaxWidth, 90}, {-kMaskInset * 0.5f, 0});
    RectTransform* content = Box("transformContentScroll" + field, T(viewport), {window->distanceEdges, 0}, {0, 0});
    // Anchors and pivot on the left edge make the anchored x the scroll offset: 0 shows the first
    // card, and a negative x moves the strip left. The height follows the viewport, while the
    // width starts at distanceEdges.
    content->anchorMin = {0, 0};
    content->anchorMax = {0, 1};
    content->pivot = {0, 0.5f};
    content->SetAnchoredPosition({0, 0});
    b.content = content;
    for (int u = 0; u < units; ++u) {
        engine::Image* card =
            Picture("transformHistory" + field + "_" + std::to_string(u), T(content), window->oldSizeHistoryPortrait,
                    {0, 0}, "UnitPortrait_" + field + "_" + std::to_string(u));
        RectTransform* rect = card->rectTransform();
        rect->anchorMin = rect->anchorMax = {0, 0.5f};
        // Measured from the content's left edge, because the card's anchors were just moved there.
        // Card 0 stands half of distanceEdges in, and card 2 stands two steps of
        // distanceBetweenCards further right.
        rect->SetAnchoredPosition(
            {window->distanceEdges * 0.5f + window->distanceBetweenCards * static_cast<float>(u), 0});
        b.cards.push_back(rect);
        b.cardImages.push_back(card);
        // A child of the card, so it travels along when the strip scrolls. It starts hidden, and
        // the window gets the reference to show it.
        GameObject* lock =
            Picture("objectHistoryLock" + field + "_" + std::to_string(u), T(rect), {24, 24}, {0, 0}, "Lock")
                ->gameObject();
        lock->SetActive(false);
        b.cardLocks.push_back(lock);
    }

    // The line is captured by value because the handler runs long after this call has returned.
    // The window arrives as an argument and is not captured.
    engine::Button* button =
        Tap("ButtonPressUpgrade_" + std::to_string(line), row, {230, 100}, {700, 0},
            On(window, [line](UIUnitsUpgrade* w) { w->ButtonPressUpgrade(line); }), kBuyLook);
    // The button says what the price buys.
    Translated("labelButtonUpgrade" + field, button->transform(), {210, 34}, {0, 24}, 22, "NORMAL/upgrade", kMid, kLight);
    // Coin and price share the lower half of the button, with the label above them. The coin ends
    // at -54 and the price box starts at -50, so a wide price is centred clear of the coin.
    Picture("coin" + field, button->transform(), {32, 32}, {-70, -16}, "IconGold");
    b.price = Words("textButtonPrice" + field, button->transform(), {150, 44}, {25, -16}, 28, "", kMid, kLight);
    b.button = button;
    return b;
}

// Copies a BuiltLine into the window fields that end in the given line name, which a function
// could not do since the names are put together by the preprocessor. It expects a variable called
// window in scope. It expands to several statements with their own semicolons, so it must not be
// the body of an if without braces.
#define ORVANTHE_ASSIGN_LINE(Line, b)              \
    window->imagePortrait##Line = b.portrait;      \
    window->spritePortrait##Line = b.portraits;    \
    window->imageUpgradeLvl##Line = b.badges;      \
    window->textButtonPrice##Line = b.price;       \
    window->textName##Line = b.name;               \
    window->textStatsOld##Line = b.statsOld;       \
    window->textStatsNew##Line = b.statsNew;       \
    window->textNumber##Line = b.number;           \
    window->buttonUpgrade##Line = b.button;        \
    window->transformHistory##Line = b.cards;      \
    window->imageHistory##Line = b.cardImages;     \
    window->objectHistoryLock##Line = b.cardLocks; \
    window->transformContentScroll##Line = b.content;

GameObject* BuildUnitsTree(Transform* parent) {
    GameObject* root = Canvas("UnitsTree", parent, kWindowSortingOrder);
    // Added before the rows because BuildUnitLine reads the card measurements from it and binds
    // the upgrade buttons to it.
    auto* window = root->AddComponent<UIUnitsUpgrade>();
    Shade(root->transform(), Color{0, 0, 0, 0.6f}, "Backdrop");
    RectTransform* frame = Frame("windowTransform", root->transform(), {1760, 990}, {0, 0}, kPanel);

    Translated("textTitle", T(frame), {700, 60}, {0, 450}, 40, "UNITS/title", kMid, kLight);
    Picture("iconGold", T(frame), {44, 44}, {470, 450}, "IconGold");
    window->goldText = Words("goldText", T(frame), {240, 50}, {610, 450}, 32, "", TextAnchor::MiddleLeft, kLight);
    engine::Button* close = SignButton("ButtonPressClose", T(frame), {80, 80}, {830, 445}, "X",
                                       engine::Bind(window, &UIUnitsUpgrade::ButtonPressClose), kCloseLook);
    window->tutorialButtonClose = close->gameObject();
    window->tutorialGlowClose = Glow("tutorialGlowClose", close->transform(), {110, 110});
    SignButton("ButtonInfo", T(frame), {80, 80}, {-830, 445}, "?",
               engine::Bind(window, &UIUnitsUpgrade::ButtonInfo), kInfoLook);

    for (int line = 0; line < UIUnitsUpgrade::kLines; ++line) {
        const std::string field = kLineFieldNames[line];
        RectTransform* row =
            Frame("row" + field, T(frame), {1720, 165}, {0, 330 - 178.0f * static_cast<float>(line)}, kRow, "PanelRow");
        Transform* content = T(row);
        if (line > 0) {
            RectTransform* unlocked =
                RectTransform::Create("objectAreaUnlocked_" + std::to_string(line - 1), content, {0, 0});
            unlocked->Stretch();
            RectTransform* locked =
                RectTransform::Create("objectAreaLocked_" + std::to_string(line - 1), content, {0, 0});
            locked->Stretch();
            // A dark veil over the whole row, created after the unlocked area so that it covers
            // the controls. Both areas are left active here, and the window gets both references
            // to pick one.
            locked->gameObject()->AddComponent<engine::Image>()->color = Color{0, 0, 0, 0.7f};
            // The lock stands left of its line's text, which starts after it: a long text never runs under it.
            Picture("lockIcon", T(locked), {70, 70}, {-300, 0}, "Lock");
            // The key is made from the name in the line table, not from kLineFieldNames. Renaming
            // an entry there needs a matching translation key.
            Translated("lockText", T(locked), {1000, 60}, {260, 0}, 28,
                       "UNITS/locked_" + std::string(UIUnitsUpgrade::Line(line).name), TextAnchor::MiddleLeft, kLight);
            // Both lists must grow together, since one index has to mean the same line in each.
            window->objectAreaUnlocked.push_back(unlocked->gameObject());
            window->objectAreaLocked.push_back(locked->gameObject());
            // From here on the line's controls go into the unlocked area, so switching that area
            // off hides them all at once.
            content = T(unlocked);
        }
        BuiltLine b = BuildUnitLine(window, line, content);
        switch (line) {
            case 0: ORVANTHE_ASSIGN_LINE(Melee, b) break;
            case 1: ORVANTHE_ASSIGN_LINE(Spear, b) break;
            case 2: ORVANTHE_ASSIGN_LINE(Ranged, b) break;
            case 3: ORVANTHE_ASSIGN_LINE(Mounted, b) break;
            default: ORVANTHE_ASSIGN_LINE(Siege, b) break;
        }
    }
    window->tutorialGlowUpgrade = Glow("tutorialGlowUpgrade", window->buttonUpgradeMelee->transform(), {260, 130});
    return root;
}
#undef ORVANTHE_ASSIGN_LINE

// Builds an information pop-up with fixed texts. It uses the plain stackable window class, since
// closing is its single action and no field needs filling.
GameObject* BuildInfoBonusWeapon(Transform* parent) {
    GameObject* root = Canvas("CanvasInfoBonusWeapon", parent, kConfirmSortingOrder);
    auto* window = root->AddComponent<UIWindowStackeable>();
    Shade(root->transform(), Color{0, 0, 0, 0.6f}, "Backdrop");
    RectTransform* frame = Frame("windowTransform", root->transform(), {900, 520}, {0, 0}, kPanel);
    Translated("textTitle", T(frame), {800, 60}, {0, 200}, 36, "UNITS/info_title", kMid, kLight);
    Translated("textBody", T(frame), {800, 280}, {0, 20}, 26, "UNITS/info_body", kMid, kLight);
    Press("ButtonClose", T(frame), {220, 80}, {0, -190}, "COMMON/close",
          engine::Bind(window, &UIWindowStackeable::ButtonClose), false, kDialogLook);
    return root;
}

// --- the general's skill tree ----------------------------------------------------------------

struct SkillButtons {
    // The three vectors share one index, the skill number that is also passed to the select
    // handler.
    std::vector<Ref<engine::Button>> buttons;
    std::vector<Ref<GameObject>> badges;
    std::vector<Ref<engine::Text>> levels;
};

// Builds one tab's skill buttons. The member pointer tells which method a press calls, so powers,
// base and army skills share this code; handler and field only shape object and sprite names, such
// as SelectPower_0 and SkillPower_0.
SkillButtons BuildSkillButtons(UIGeneralTechnology* window, RectTransform* container, const std::string& handler,
                               const std::string& field, int count, void (UIGeneralTechnology::*select)(int)) {
    SkillButtons out;
    for (int i = 0; i < count; ++i) {
        // The layout is chosen by the count alone. This works as long as kPowers and kSkills
        // differ; if they became equal, the base and army tabs would take the powers layout.
        const bool powers = count == UIGeneralTechnology::kPowers;
        const float size = powers ? 240.0f : 180.0f;
        // Powers stand in one row at -300, 0 and 300. Skills fill rows of four from the left:
        // skill 5 has column 5 % 4 = 1 and row 5 / 4 = 1, which gives -110, -150.
        const Vec2 position =
            powers ? Vec2{-300.0f + 300.0f * static_cast<float>(i), 0.0f}
                   : Vec2{-330.0f + 220.0f * static_cast<float>(i % 4), 150.0f - 300.0f * static_cast<float>(i / 4)};
        engine::Button* button =
            Tap(handler + "_" + std::to_string(i), T(container), {size, size}, position,
                engine::Delegate<void()>::Owned(window, [window, select, i] { (window->*select)(i); }),
                {"Skill" + field + "_" + std::to_string(i), Color::white()});
        // The centre is 20 in from the lower right corner and the badge is 64 wide, so it sticks
        // out by 12 on both sides at either button size. The level text is its child, so hiding
        // the badge hides the number too.
        GameObject* badge = Picture("image" + field + "Index_" + std::to_string(i), button->transform(), {64, 64},
                                    {size * 0.5f - 20, -size * 0.5f + 20}, "LevelBadge")
                                ->gameObject();
        out.levels.push_back(
            Words("textUpgradeLevel" + field + "_" + std::to_string(i), badge->transform(), {64, 64}, {0, 0}, 28, "", kMid,
                  kLight));
        out.buttons.push_back(button);
        out.badges.push_back(badge);
    }
    return out;
}

// A value row: left value, arrow, right value; the two texts go in the left and right holders.
void BuildValueRow(Transform* parent, const std::string& prefix, float y, Ref<GameObject>& left,
                   Ref<GameObject>& center, Ref<GameObject>& right, Ref<engine::Text>& oldText,
                   Ref<engine::Text>& newText) {
    // The left box ends at 80, the arrow spans 85 to 135 and the right box starts at 140. That
    // keeps the parts from touching and leaves the space left of -100 free for the caller's label.
    RectTransform* l = Box(prefix + "Left", parent, {180, 56}, {-10, y});
    RectTransform* c = Picture(prefix + "Center", parent, {50, 40}, {110, y}, "ArrowRight")->rectTransform();
    RectTransform* r = Box(prefix + "Right", parent, {180, 56}, {230, y});
    // The holders are returned apart from the texts, so the window can hide or move a whole side
    // without touching the text in it.
    left = l->gameObject();
    center = c->gameObject();
    right = r->gameObject();
    oldText = Words(prefix + "Old", T(l), {180, 56}, {0, 0}, 32, "", kMid, kLight);
    newText = Words(prefix + "New", T(r), {180, 56}, {0, 0}, 32, "", kMid, kGain);
}

// Builds the general's window: three tabs with their skill pages on the left, the description of
// the selected skill on the right, and level, points and reset along the bottom.
GameObject* BuildGeneralTree(Transform* parent) {
    GameObject* root = Canvas("GeneralTree", parent, kWindowSortingOrder);
    auto* w = root->AddComponent<UIGeneralTechnology>();
    Shade(root->transform(), Color{0, 0, 0, 0.6f}, "Backdrop");
    RectTransform* frame = Frame("windowTransform", root->transform(), {1760, 990}, {0, 0}, kPanel);

    Translated("textTitle", T(frame), {700, 60}, {-300, 450}, 40, "GENERAL/title", kMid, kLight);
    engine::Button* close = SignButton("ButtonClose", T(frame), {80, 80}, {830, 445}, "X",
                                       engine::Bind(w, &UIGeneralTechnology::ButtonClose), kCloseLook);
    w->tutorialButtonClose = close->gameObject();
    w->tutorialGlowClose = Glow("tutorialGlowClose", close->transform(), {110, 110});

    const char* tabKeys[3] = {"GENERAL/tab_powers", "GENERAL/tab_base", "GENERAL/tab_army"};
    // Points at the window's own fields, so the loop can assign them by index. The order powers,
    // base, army has to be the same here, in tabKeys and in windowNames, because the index is also
    // the argument of OpenWindow.
    Ref<engine::Button>* tabs[3] = {&w->buttonPowers, &w->buttonBase, &w->buttonArmy};
    for (int i = 0; i < 3; ++i) {
        *tabs[i] = Press("OpenWindow_" + std::to_string(i), T(frame), {260, 70},
                         {-650.0f + 280.0f * static_cast<float>(i), 360}, tabKeys[i],
                                 engine::Delegate<void()>::Owned(w, [w, i] { w->OpenWindow(i); }), false, kDialogLook);
        // Pushed in tab order, so the tutorial array can be indexed with the same number as
        // OpenWindow.
        w->tutorialButtonsArray.push_back((*tabs[i])->gameObject());
    }

    // Spans -870 to 130, and the description panel starts at 150, so the two sides stay 20 apart.
    // Widening one means narrowing the other.
    RectTransform* tabsArea = Box("tabsArea", T(frame), {1000, 700}, {-370, -20});
    RectTransform* windows[3];
    const char* windowNames[3] = {"windowPowers", "windowBase", "windowArmy"};
    for (int i = 0; i < 3; ++i) {
        // The three pages are stretched over the same area and lie on top of each other. All are
        // left active here; the window holds the references needed to show one at a time.
        windows[i] = RectTransform::Create(windowNames[i], T(tabsArea), {0, 0});
        windows[i]->Stretch();
    }
    w->windowPowers = windows[0]->gameObject();
    w->windowBase = windows[1]->gameObject();
    w->windowArmy = windows[2]->gameObject();

    RectTransform* powers = Box("powerTransform", T(windows[0]), {960, 680}, {0, 0});
    RectTransform* base = Box("baseTransform", T(windows[1]), {960, 680}, {0, 0});
    RectTransform* army = Box("armyTransform", T(windows[2]), {960, 680}, {0, 0});
    w->powerTransform = powers;
    w->baseTransform = base;
    w->armyTransform = army;
    // The container, the object names, the count and the method passed in each call must belong to
    // the same tab. A mismatch would still compile, since the three select methods have the same
    // signature.
    SkillButtons p = BuildSkillButtons(w, powers, "SelectPower", "Power", UIGeneralTechnology::kPowers,
                                       &UIGeneralTechnology::SelectPower);
    SkillButtons b = BuildSkillButtons(w, base, "SelectBase", "Base", UIGeneralTechnology::kSkills,
                                       &UIGeneralTechnology::SelectBase);
    SkillButtons a = BuildSkillButtons(w, army, "SelectArmy", "Army", UIGeneralTechnology::kSkills,
                                       &UIGeneralTechnology::SelectArmy);
    w->upgradeButtonsPower = p.buttons;
    w->imagePowerIndex = p.badges;
    w->textUpgradeLevelPower = p.levels;
    w->upgradeButtonsBase = b.buttons;
    w->imageBaseIndex = b.badges;
    w->textUpgradeLevelBase = b.levels;
    w->upgradeButtonsArmy = a.buttons;
    w->imageArmyIndex = a.badges;
    w->textUpgradeLevelArmy = a.levels;

    // The description of the selected skill.
    RectTransform* info = Frame("descriptionPanel", T(frame), {700, 780}, {500, -40}, kRow, "PanelRow");
    w->textDescriptionTitle = Words("textDescriptionTitle", T(info), {660, 60}, {0, 340}, 36, "", kMid, kLight);
    // Values stand a little apart from their labels ("Cost: 3", not "Cost:3").
    Translated("costLabel", T(info), {200, 44}, {-60, 280}, 24, "GENERAL/cost", TextAnchor::MiddleRight, kLight);
    w->textDescriptionCost = Words("textDescriptionCost", T(info), {120, 44}, {112, 280}, 28, "", TextAnchor::MiddleLeft, kLight);
    w->textEffectPowerDescription = Words("textEffectPowerDescription", T(info), {660, 130}, {0, 180}, 24, "", kMid, kLight);

    RectTransform* statsPowers = Box("statsPowers", T(info), {660, 220}, {0, 10});
    w->statsPowers = statsPowers->gameObject();
    w->textEffectPowerA = Words("textEffectPowerA", T(statsPowers), {200, 56}, {-230, 55}, 26, "", TextAnchor::MiddleLeft,
                                kLight);
    // Primary and secondary rows differ only in height, 55 and -55. Each has the same y as the
    // label made just before it, so label and values form one line.
    BuildValueRow(T(statsPowers), "textEffectPowerDataA", 55, w->primaryLeft, w->primaryCenter, w->primaryRight,
                  w->textEffectPowerDataAOld, w->textEffectPowerDataANew);
    w->textEffectPowerB = Words("textEffectPowerB", T(statsPowers), {200, 56}, {-230, -55}, 26, "", TextAnchor::MiddleLeft,
                                kLight);
    BuildValueRow(T(statsPowers), "textEffectPowerDataB", -55, w->secondaryLeft, w->secondaryCenter, w->secondaryRight,
                  w->textEffectPowerDataBOld, w->textEffectPowerDataBNew);
    // Holds the same two arrow objects as primaryCenter and secondaryCenter, so a change made
    // through either reference shows in both.
    w->arrowsPower = {w->primaryCenter, w->secondaryCenter};

    // Takes the same place and size as statsPowers, so the two would overlap if both were visible.
    // It has one value row and no label of its own.
    RectTransform* statsSkills = Box("statsSkills", T(info), {660, 220}, {0, 10});
    w->statsSkills = statsSkills->gameObject();
    BuildValueRow(T(statsSkills), "textEffectBonusData", 0, w->statsLeft, w->statsCenter, w->statsRight,
                  w->textEffectBonusDataOld, w->textEffectBonusDataNew);
    w->arrowBonus = w->statsCenter;

    RectTransform* required = Box("objectLvlRequired", T(info), {660, 60}, {0, -150});
    w->objectLvlRequired = required->gameObject();
    w->textPowerLvlRequired = Words("textPowerLvlRequired", T(required), {660, 60}, {0, 0}, 26, "", kMid,
                                    Color{1, 0.4f, 0.35f, 1});
    // Made with Tap and given an untranslated text of its own, so that the window decides what the
    // button says.
    engine::Button* upgrade = Tap("ButtonUpgrade", T(info), {320, 100}, {0, -300},
                                  engine::Bind(w, &UIGeneralTechnology::ButtonUpgrade), kBuyLook);
    w->buttonUpgrade = upgrade;
    w->textButtonUpgrade = Words("textButtonUpgrade", upgrade->transform(), {320, 100}, {0, 0}, 32, "", kMid, kLight);
    w->tutorialGlowUpgrade = Glow("tutorialGlowUpgrade", upgrade->transform(), {360, 130});

    // The label is right aligned and ends at -660, and its value is left aligned from -644. The
    // pair reads as one phrase with a gap of 16 whatever the length of either; the points pair
    // below keeps the same gap.
    Translated("levelLabel", T(frame), {200, 50}, {-760, -450}, 26, "GENERAL/level", TextAnchor::MiddleRight, kLight);
    w->textLevel = Words("textLevel", T(frame), {120, 50}, {-584, -450}, 30, "", TextAnchor::MiddleLeft, kLight);
    Translated("pointsLabel", T(frame), {220, 50}, {-420, -450}, 26, "GENERAL/points", TextAnchor::MiddleRight, kLight);
    w->textExperiencePoints =
        Words("textExperiencePoints", T(frame), {120, 50}, {-234, -450}, 30, "", TextAnchor::MiddleLeft, kLight);
    w->buttonReset = Press("ButtonReset", T(frame), {240, 70}, {-40, -450}, "GENERAL/reset",
                           engine::Bind(w, &UIGeneralTechnology::ButtonReset), false, kDialogLook);
    return root;
}

// Makes a selection marker of 100 by 100 units and sets no position. Placing it on the selected
// button is left to whoever loads the template.
GameObject* BuildSelector(Transform* parent, const char* name, const char* sprite) {
    RectTransform* rect = RectTransform::Create(name, parent, {100, 100});
    auto* image = rect->gameObject()->AddComponent<engine::Image>();
    image->sprite = sprite;
    image->color = Color{1, 0.85f, 0.2f, 1};
    image->raycastTarget = false; // the skill button under it keeps its touches
    return rect->gameObject();
}

// Builds the confirm for resetting the general's skills, with its price in gems. It shares the
// higher sorting order with the info pop-up, as it opens over the skill tree.
GameObject* BuildResetXP(Transform* parent) {
    GameObject* root = Canvas("CanvasResetXP", parent, kConfirmSortingOrder);
    // The window wakes once the tree is built, so its fields are set before it reads them.
    auto* w = root->AddComponent<UIWindowResetXP>();
    Shade(root->transform(), Color{0, 0, 0, 0.6f}, "Backdrop");
    RectTransform* frame = Frame("windowTransform", root->transform(), {720, 440}, {0, 0}, kPanel);
    Translated("textTitle", T(frame), {660, 60}, {0, 160}, 36, "GENERAL/reset_title", kMid, kLight);
    Translated("textBody", T(frame), {660, 110}, {0, 65}, 26, "GENERAL/reset_body", kMid, kLight);
    Picture("iconGems", T(frame), {50, 50}, {-50, -40}, "IconGems");
    w->textPrice = Words("textPrice", T(frame), {160, 60}, {60, -40}, 34, "", TextAnchor::MiddleLeft, kLight);
    // Kept in a field so the window can change its state. The cancel button below is not kept,
    // since nothing but its click matters. They stand at 150 and -150, which leaves 70 between
    // them.
    w->buttonReset = Press("ButtonPressReset", T(frame), {230, 80}, {150, -160}, "GENERAL/reset",
                           engine::Bind(w, &UIWindowResetXP::ButtonPressReset), false, kDialogLook);
    Press("ButtonPressCancel", T(frame), {230, 80}, {-150, -160}, "COMMON/cancel",
          engine::Bind(w, &UIWindowResetXP::ButtonPressCancel), false, kDialogLook);
    return root;
}

// --- ammunition menus ---------------------------------------------------------------------------

struct AmmoPanel {
    // Plain pointers that only carry results to BuildBallista and BuildCatapult, which copy them
    // into the window's fields. The objects belong to the tree, so nothing here is freed.
    RectTransform* panel;
    engine::Text* level;
    engine::Text* damageOld;
    engine::Text* damageNew;
    engine::Text* price;
    engine::Button* levelButton;
    engine::Button* selectButton;
    GameObject* banner;
};

// Builds one of the two panels of an ammunition window. The type must be exactly "Big" for the big
// variant; any other value gets the small title and banner 1, though its own text still goes into
// the object names. Both handlers are moved into their buttons.
AmmoPanel BuildAmmoPanel(Transform* parent, const std::string& prefix, const std::string& type, float x,
                         engine::Event<>::Handler onLevel, const std::string& levelHandler,
                         engine::Event<>::Handler onSelect, const std::string& selectHandler) {
    AmmoPanel p{};
    p.panel = Frame("transformPanel" + type + "Ammo", parent, {420, 520}, {x, -10}, kRow, "PanelRow");
    Transform* t = T(p.panel);
    // Banner 0 is big and 1 is small, the same numbers the select handlers pass. It is left
    // visible here for both panels, so the window has to settle which one shows.
    p.banner = Picture("imageBannerSelected_" + std::string(type == "Big" ? "0" : "1"), t, {420, 60}, {0, 235},
                       "BannerSelected", kGain)
                   ->gameObject();
    Translated("title", t, {380, 50}, {0, 175}, 30, "AMMO/" + std::string(type == "Big" ? "big" : "small"), kMid, kLight);
    Translated("levelLabel", t, {160, 40}, {-60, 120}, 24, "AMMO/level", TextAnchor::MiddleRight, kLight);
    p.level = Words(prefix + "Text" + type + "Lvl", t, {100, 40}, {70, 120}, 28, "", TextAnchor::MiddleLeft, kLight);
    Translated("damageLabel", t, {380, 36}, {0, 60}, 22, "NORMAL/damage", kMid, kLight);
    p.damageOld = Words(prefix + "Text" + type + "DamageOld", t, {150, 50}, {-100, 15}, 30, "", kMid, kLight);
    Picture("arrow", t, {40, 32}, {0, 15}, "ArrowRight");
    p.damageNew =
        Words(prefix + "Text" + type + "DamageNew", t, {150, 50}, {100, 15}, 30, "", kMid, kGain);
    // The price and coin are children of this button, so the whole area reads as one control and
    // they follow it when it moves.
    p.levelButton = Tap(levelHandler, t, {300, 90}, {0, -80}, std::move(onLevel), kBuyLook);
    Picture("coin", p.levelButton->transform(), {36, 36}, {-90, 0}, "IconGold");
    p.price = Words(prefix + "Text" + type + "Price", p.levelButton->transform(), {200, 60}, {25, 0}, 30, "", kMid, kLight);
    p.selectButton = Press(selectHandler, t, {300, 80}, {0, -195}, "AMMO/select", std::move(onSelect), false, kDialogLook);
    return p;
}

// Builds the part that the ballista and catapult windows share. W must offer ButtonClose and the
// three given methods. The caller passes room for two panels and gets the component, the panels
// and the main frame back, because the fields to store them in are named differently in each
// class.
template <class W>
GameObject* BuildAmmoWindow(Transform* parent, const char* name, const std::string& prefix,
                            const std::string& kindTitle, const std::string& selectHandler,
                            const std::string& bigHandler, const std::string& smallHandler, void (W::*select)(int),
                            void (W::*big)(), void (W::*small)(), W** out, AmmoPanel* panels, RectTransform** main) {
    GameObject* root = Canvas(name, parent, kWindowSortingOrder);
    // Comes first because the handlers for closing, levelling and selecting all bind to this
    // component.
    W* w = root->template AddComponent<W>();
    // Outside the panels: a tap here closes the window.
    Shade(root->transform(), Color{0, 0, 0, 0.35f}, UpgradeWindowHooks::kBackgroundCheck);
    RectTransform* frame = Frame("transformMainWindow", root->transform(), {960, 680}, {0, 0}, kPanel);
    Translated("textTitle", T(frame), {700, 60}, {0, 295}, 36, kindTitle, kMid, kLight);
    SignButton("ButtonClose", T(frame), {76, 76}, {440, 300}, "X", engine::Bind(w, &W::ButtonClose), kCloseLook);
    // Panel 0 is big and calls select with 0; panel 1 is small and calls it with 1. Centres at
    // -225 and 225 with a width of 420 leave 30 between the panels and 45 to each side of the
    // frame.
    panels[0] =
        BuildAmmoPanel(T(frame), prefix, "Big", -225, engine::Bind(w, big), bigHandler,
                       engine::Delegate<void()>::Owned(w, [w, select] { (w->*select)(0); }), selectHandler + "_0");
    panels[1] =
        BuildAmmoPanel(T(frame), prefix, "Small", 225, engine::Bind(w, small), smallHandler,
                       engine::Delegate<void()>::Owned(w, [w, select] { (w->*select)(1); }), selectHandler + "_1");
    *out = w;
    *main = frame;
    return root;
}

// Gives the shared builder the ballista's names and methods, then stores the returned parts in its
// fields. The field and text names say upgradeTower, while the level handlers say Ballista.
GameObject* BuildBallista(Transform* parent) {
    UIBallistaMenu* w = nullptr;
    // Not initialized here; BuildAmmoWindow assigns both entries before they are read.
    AmmoPanel p[2];
    RectTransform* main = nullptr;
    GameObject* root = BuildAmmoWindow<UIBallistaMenu>(
        parent, "Ballista", "upgradeTower", "AMMO/ballista_title", "ButtonPressUpgradeTowerAmmoSelect",
        "ButtonPressUpgradeBallistaAmmoBig", "ButtonPressUpgradeBallistaAmmoSmall",
        &UIBallistaMenu::ButtonPressUpgradeTowerAmmoSelect, &UIBallistaMenu::ButtonPressUpgradeBallistaAmmoBig,
        &UIBallistaMenu::ButtonPressUpgradeBallistaAmmoSmall, &w, p, &main);
    w->transformMainWindow = main;
    w->transformPanelBigAmmo = p[0].panel;
    w->transformPanelSmallAmmo = p[1].panel;
    w->upgradeTowerTextBigLvl = p[0].level;
    w->upgradeTowerTextSmallLvl = p[1].level;
    w->upgradeTowerTextBigDamageOld = p[0].damageOld;
    w->upgradeTowerTextBigDamageNew = p[0].damageNew;
    w->upgradeTowerTextSmallDamageOld = p[1].damageOld;
    w->upgradeTowerTextSmallDamageNew = p[1].damageNew;
    w->upgradeTowerTextBigPrice = p[0].price;
    w->upgradeTowerTextSmallPrice = p[1].price;
    w->upgradeTowerButtonBigLvl = p[0].levelButton;
    w->upgradeTowerButtonSmallLvl = p[1].levelButton;
    w->upgradeTowerButtonBigSelect = p[0].selectButton;
    w->upgradeTowerButtonSmallSelect = p[1].selectButton;
    // The order has to stay big, small, so that the index equals the number the select button
    // passes.
    w->imageBannerSelected = {p[0].banner, p[1].banner};
    return root;
}

// Does the same as BuildBallista for the other class. A part added to AmmoPanel has to be stored
// in both functions, or one of the windows keeps an empty field.
GameObject* BuildCatapult(Transform* parent) {
    UICatapultMenu* w = nullptr;
    AmmoPanel p[2];
    RectTransform* main = nullptr;
    GameObject* root = BuildAmmoWindow<UICatapultMenu>(
        parent, "Catapult", "upgradeCatapult", "AMMO/catapult_title", "ButtonPressUpgradeCatapultAmmoSelect",
        "ButtonPressUpgradeCatapultAmmoBig", "ButtonPressUpgradeCatapultAmmoSmall",
        &UICatapultMenu::ButtonPressUpgradeCatapultAmmoSelect, &UICatapultMenu::ButtonPressUpgradeCatapultAmmoBig,
        &UICatapultMenu::ButtonPressUpgradeCatapultAmmoSmall, &w, p, &main);
    w->transformMainWindow = main;
    w->transformPanelBigAmmo = p[0].panel;
    w->transformPanelSmallAmmo = p[1].panel;
    w->upgradeCatapultTextBigLvl = p[0].level;
    w->upgradeCatapultTextSmallLvl = p[1].level;
    w->upgradeCatapultTextBigDamageOld = p[0].damageOld;
    w->upgradeCatapultTextBigDamageNew = p[0].damageNew;
    w->upgradeCatapultTextSmallDamageOld = p[1].damageOld;
    w->upgradeCatapultTextSmallDamageNew = p[1].damageNew;
    w->upgradeCatapultTextBigPrice = p[0].price;
    w->upgradeCatapultTextSmallPrice = p[1].price;
    w->upgradeCatapultButtonBigLvl = p[0].levelButton;
    w->upgradeCatapultButtonSmallLvl = p[1].levelButton;
    w->upgradeCatapultButtonBigSelect = p[0].selectButton;
    w->upgradeCatapultButtonSmallSelect = p[1].selectButton;
    w->imageBannerSelected = {p[0].banner, p[1].banner};
    return root;
}

} // namespace

// Has to run before any of these windows is loaded by name. Where the window class has a constant
// for the name, it is used here as well, so that loader and registration cannot drift apart.
void RegisterUpgradeWindowTemplates() {
    using engine::Resources;
    Resources::RegisterTemplate("UI/UnitsTree", BuildUnitsTree);
    Resources::RegisterTemplate(UIUnitsUpgrade::kInfoTemplate, BuildInfoBonusWeapon);
    Resources::RegisterTemplate("UI/GeneralTree", BuildGeneralTree);
    // A template builder takes just the parent, while BuildSelector also needs a name and a
    // sprite. The lambda supplies those two and captures nothing.
    Resources::RegisterTemplate(UIGeneralTechnology::kSelectorPower, [](Transform* parent) {
        return BuildSelector(parent, "SelectorPower", "SelectorPower");
    });
    Resources::RegisterTemplate(UIGeneralTechnology::kSelectorUpgrade, [](Transform* parent) {
        return BuildSelector(parent, "SelectorUpgrade", "SelectorUpgrade");
    });
    Resources::RegisterTemplate(UIGeneralTechnology::kResetWindow, BuildResetXP);
    Resources::RegisterTemplate("UI/Ballista", BuildBallista);
    Resources::RegisterTemplate("UI/Catapult", BuildCatapult);
}

} // namespace content
