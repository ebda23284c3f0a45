/*
 * Builds the object trees for the reward pop-ups, the gold offers, the bank and the victory
 * tracks, and registers a builder for each under a resource path. The builders share one pattern:
 * make a root, add its controller component, then create the child boxes and store the ones the
 * controller works with in its fields. The controller comes first because buttons bind to its
 * methods and some positions and sprites are read from its own defaults. Only the starting look is
 * set here; amounts, prices and movement are left to the controllers. Later siblings are drawn
 * over earlier ones, so the order of creation is also the order of layers.
 */
#include "content/RewardTemplates.h"

#include "content/UiKit.h"

#include <string>

#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Text.h"
#include "framework/TranslationTextUI.h"
#include "framework/TweenUITransforms.h"
#include "progression/BankController.h"
#include "progression/BankVideo.h"
#include "progression/ClaimChestBehaviour.h"
#include "progression/HomeRewardsHooks.h"
#include "progression/MoneyForRate.h"
#include "progression/MoneyForVideo.h"
#include "progression/RewardAnimation.h"
#include "progression/UIBankIcon.h"
#include "progression/UIBankMenu.h"
#include "progression/UpgradeWindowHooks.h"
#include "progression/VictoriesUI.h"

namespace content {
namespace {

using namespace kit;

// Shared by the gold amounts, the bank's fill and glows and the slots of the victory tracks, so a
// change here recolours them all together.
const Color kGold{1.0f, 0.85f, 0.2f, 1.0f};

// --- reward pop-ups --------------------------------------------------------------------------

GameObject* BuildRewardPopup(Transform* parent, const std::string& name, const std::string& icon, Color tint) {
    // The order of 95 is the highest among the canvases built here, which puts a reward above the
    // bank window (50) and its video offer (60).
    GameObject* root = Canvas(name, parent, 95);
    auto* animation = root->AddComponent<RewardAnimation>();
    RectTransform* popup = Box("myTransform", root->transform(), {360, 110}, {0, 120});
    Img(popup, "RewardBanner", Color{0.1f, 0.1f, 0.1f, 0.7f});
    Img(Box("icon", popup->transform(), {70, 70}, {-120, 0}), icon, tint);
    engine::Text* amount = Txt(Box("textReward", popup->transform(), {240, 90}, {40, 0}), 52);
    amount->color = tint;
    animation->textReward = amount;
    // The animation gets the banner and not the canvas root: the icon and the amount are the
    // banner's children, so they follow whatever is done to it.
    animation->myTransform = popup->gameObject();
    return root;
}

// --- gold offers -------------------------------------------------------------------------------

GameObject* BuildMoneyForVideo(Transform* parent) {
    GameObject* root = Canvas("CanvasMoneyForVideo", parent, 25);
    auto* offer = root->AddComponent<MoneyForVideo>();
    // The button starts at the offer's own positionShown, so the component has to be on the root
    // before this line.
    RectTransform* button = Box("ButtonPressPlayVideo", root->transform(), {300, 110}, offer->positionShown, kBottom);
    // The caption key is empty because the icon on the left and the amount on the right fill the
    // button's face.
    Press(button, "", engine::Bind(offer, &MoneyForVideo::ButtonPressPlayVideo), false, kLightButton);
    Img(Box("iconVideo", button->transform(), {60, 60}, {-105, 0}), "IconVideo", Color::white());
    offer->textMoneyReward = Txt(Box("textMoneyReward", button->transform(), {200, 90}, {35, 0}), 40);
    offer->textMoneyReward->color = Color{0.1f, 0.1f, 0.1f, 1};
    offer->mainTransform = button;
    // Measured from the bottom edge: at -150 the whole 110-high button lies below the screen.
    offer->positionHidden = {0, -150};
    return root;
}

// The rating offer slides in from the right edge. Two empty boxes mark the ends of the slide, and
// the panel travels between them under the tween's control.
GameObject* BuildMoneyForRate(Transform* parent) {
    GameObject* root = Canvas("CanvasMoneyForRate", parent, 25);
    auto* offer = root->AddComponent<MoneyForRate>();
    auto* tween = root->AddComponent<TweenUITransforms>();
    // Both markers hang from the middle of the right edge. At x = 420 the 400-wide box lies past
    // the edge; at -20 it is inside, so the slide covers 440 units.
    RectTransform* hidden = Box("positionHidden", root->transform(), {400, 260}, {420, 0}, {1, 0.5f});
    RectTransform* shown = Box("positionShown", root->transform(), {400, 260}, {-20, 0}, {1, 0.5f});
    // As a child of the hidden marker with no offset, the panel is already off screen before the
    // tween has run.
    RectTransform* panel = Box("mainTransform", hidden->transform(), {400, 260}, {0, 0});
    Img(panel, "WindowFrame", kFrame, true);
    Txt(Box("textTitle", panel->transform(), {380, 60}, {0, -20}, kTop), 28, "RATE/title");
    offer->textMoneyReward = Txt(Box("textMoneyReward", panel->transform(), {380, 70}, {0, 10}), 44);
    offer->textMoneyReward->color = kGold;
    Press(Box("ButtonPressRateGame", panel->transform(), {260, 80}, {0, 20}, kBottom), "RATE/button",
        engine::Bind(offer, &MoneyForRate::ButtonPressRateGame), false, kLightButton);
    offer->mainTransform = panel;
    tween->target = panel;
    tween->fromTransform = hidden;
    tween->toTransform = shown;
    // The markers have the same size, so only the position needs to change.
    tween->tweenScale = false;
    tween->tweenFromToTime = 0.75f;
    tween->tweenToFromTime = 0.5f;
    // OutBack carries the panel slightly past its place and back as it arrives; InSine lets it
    // leave slowly and gather speed.
    tween->tweenFromToType = engine::Ease::OutBack;
    tween->tweenToFromType = engine::Ease::InSine;
    offer->uiTween = tween;
    return root;
}

// --- the bank ----------------------------------------------------------------------------------

GameObject* BuildBankIcon(Transform* parent) {
    // Unlike the other builders this one makes no canvas: the icon hangs straight from the given
    // parent, which has to lie in a canvas already. The layers go from back to front: glows, dark
    // background, fill, status picture.
    RectTransform* root = Box("BankIcon", parent, {90, 90}, {0, 95});
    auto* icon = root->gameObject()->AddComponent<UIBankIcon>();
    icon->imageGlowTutorial = Img(Box("imageGlowTutorial", root->transform(), {130, 130}, {0, 0}), "Glow", Color::white());
    icon->imageGlowCollect = Img(Box("imageGlowCollect", root->transform(), {120, 120}, {0, 0}), "Glow", kGold);
    icon->imageButtonBankBackground = Img(Box("imageButtonBankBackground", root->transform(), {90, 90}, {0, 0}),
                                          "BankFillBackground", Color{0.2f, 0.2f, 0.2f, 0.8f});
    engine::Image* fill = Img(Box("imageButtonBankFill", root->transform(), {90, 90}, {0, 0}), "BankFill", kGold);
    // A radial fill shows only the fillAmount share of the circle, so 0.25 would be a quarter
    // turn. Zero leaves just the dark background visible at first.
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Radial360;
    fill->fillAmount = 0.0f;
    icon->imageButtonBankFill = fill;
    // The first picture is entry 2 of the component's own sprite list, so that list needs at least
    // three entries as soon as the component is added.
    icon->imageButtonBankStatus = Img(Box("imageButtonBankStatus", root->transform(), {60, 60}, {0, 0}),
                                      icon->spriteButtonBankStatus[2], Color::white());
    // Both glows start switched off as objects, so showing one means activating its object, not
    // just changing its colour.
    for (auto* glow : {icon->imageGlowTutorial.get(), icon->imageGlowCollect.get()}) glow->gameObject()->SetActive(false);
    return root->gameObject();
}

// One cell of the bank's comparison table. It gets no translation key, so its text is the menu's
// to write.
engine::Text* Column(Transform* parent, const std::string& name, float x, float y, int size = 30) {
    return Txt(Box(name, parent, {260, 50}, {x, y}), size);
}

// The bank window is a table of four rows, with the current values at x = -40 and those of the
// next level at x = 240, above the notification switch and the upgrade button.
GameObject* BuildBankWindow(Transform* parent) {
    GameObject* root = Canvas("Bank", parent, 50);
    auto* menu = root->AddComponent<UIBankMenu>();
    // The shade is made before the frame so that it lies beneath it. Its name comes from
    // UpgradeWindowHooks, so keep the constant here and not a copy of its text.
    Shade(root->transform(), Color{0, 0, 0, 0.35f}, UpgradeWindowHooks::kBackgroundCheck);
    RectTransform* frame = Box("mainTransform", root->transform(), {900, 620}, {0, 0});
    Img(frame, "WindowFrame", kFrame, true);
    Transform* f = frame->transform();
    Txt(Box("textTitle", f, {700, 60}, {0, -20}, kTop), 38, "BANK/title");
    SignButton(Box("ButtonClose", f, {76, 76}, {-10, -10}, {1, 1}), "X", engine::Bind(menu, &UIBankMenu::ButtonClose),
               kLightButton);
    const char* rows[4] = {"BANK/level", "BANK/percentage", "BANK/income", "BANK/capacity"};
    // Rows are 70 apart: i = 0..3 gives y = 150, 80, 10 and -60. The columns below repeat these
    // heights as plain numbers, so a change of spacing has to be made in both places.
    for (int i = 0; i < 4; ++i)
        Txt(Box(std::string("label_") + std::to_string(i), f, {240, 50}, {-300, 150.0f - 70.0f * i}), 26, rows[i]);
    Txt(Box("headerActual", f, {260, 40}, {-40, 210}), 24, "BANK/current");
    Txt(Box("headerNext", f, {260, 40}, {240, 210}), 24, "BANK/next");
    menu->textLevelActual = Column(f, "textLevelActual", -40, 150);
    menu->textPercentageActual = Column(f, "textPercentageActual", -40, 80);
    menu->textIncomeActual = Column(f, "textIncomeActual", -40, 10);
    menu->textIncomeMaxActual = Column(f, "textIncomeMaxActual", -40, -60);
    menu->textLevelNext = Column(f, "textLevelNext", 240, 150);
    menu->textPercentageNext = Column(f, "textPercentageNext", 240, 80);
    menu->textIncomeNext = Column(f, "textIncomeNext", 240, 10);
    menu->textIncomeMaxNext = Column(f, "textIncomeMaxNext", 240, -60);
    // This runs after all four fields are filled, since it writes through them. Green marks what
    // an upgrade would bring.
    for (auto* next : {&menu->textLevelNext, &menu->textPercentageNext, &menu->textIncomeNext, &menu->textIncomeMaxNext})
        (*next)->color = Color{0.35f, 0.85f, 0.35f, 1};
    // The button has no caption of its own: the gem with its price and the "free" text are laid
    // over the same face, and nothing here hides either of them.
    RectTransform* upgrade = Box("ButtonUpgrade", f, {300, 100}, {180, 40}, kBottom);
    menu->buttonUpgrade = Press(upgrade, "", engine::Bind(menu, &UIBankMenu::ButtonUpgrade), false, kLightButton);
    menu->imageGlowPrice = Img(Box("imageGlowPrice", upgrade->transform(), {320, 120}, {0, 0}), "Glow", kGold);
    menu->imagePrice = Img(Box("imagePrice", upgrade->transform(), {50, 50}, {-90, 0}), "IconGems", Color::white());
    menu->textPrice = Txt(Box("textPrice", upgrade->transform(), {180, 80}, {30, 0}), 38);
    menu->textFree = Txt(Box("textFree", upgrade->transform(), {280, 80}, {0, 0}), 34, "BANK/free");
    for (auto* t : {menu->textPrice.get(), menu->textFree.get()}) t->color = Color{0.1f, 0.1f, 0.1f, 1};
    RectTransform* area = Box("ButtonNotification", f, {340, 80}, {-220, 50}, kBottom);
    Press(area, "BANK/notification", engine::Bind(menu, &UIBankMenu::ButtonNotification), false, kLightButton);
    RectTransform* tick = Box("objectTickNotification", area->transform(), {50, 50}, {10, 0}, {0, 0.5f});
    Img(tick, "Tick", Color{0.2f, 0.7f, 0.2f, 1});
    // The area is the whole button, with the tick as its child: hiding the area hides the tick
    // too, while the tick can be switched alone.
    menu->areaNotification = area->gameObject();
    menu->objectTickNotification = tick->gameObject();
    menu->mainTransform = frame;
    return root;
}

// The offer to watch a video for the bank's gold. Its order of 60 places it over the bank window
// at 50, and its own backdrop darkens what lies below.
GameObject* BuildDoubleBank(Transform* parent) {
    GameObject* root = Canvas("CanvasDoubleBank", parent, 60);
    auto* video = root->AddComponent<BankVideo>();
    Shade(root->transform(), Color{0, 0, 0, 0.5f}, "Backdrop");
    RectTransform* frame = Box("mainTransform", root->transform(), {640, 420}, {0, 0});
    Img(frame, "WindowFrame", kFrame, true);
    Txt(Box("textTitle", frame->transform(), {600, 60}, {0, -25}, kTop), 34, "BANK/video_title");
    video->textReward = Txt(Box("textReward", frame->transform(), {400, 90}, {0, 40}), 64);
    video->textReward->color = kGold;
    Press(Box("ButtonVideo", frame->transform(), {260, 90}, {140, 35}, kBottom), "BANK/video_watch",
        engine::Bind(video, &BankVideo::ButtonVideo), false, kLightButton);
    // The way out without a video: the caption key speaks of collecting, and the press goes to
    // ButtonClose.
    Press(Box("ButtonClose", frame->transform(), {260, 90}, {-140, 35}, kBottom), "BANK/video_collect",
        engine::Bind(video, &BankVideo::ButtonClose), false, kLightButton);
    return root;
}

// --- victory tracks ----------------------------------------------------------------------------

GameObject* BuildVictories(Transform* parent, const std::string& name, int slots, Vec2 anchor, int order) {
    // Used for both the main track and the map's, which differ in slot count, anchor and order.
    // Both the main and the map positions are filled in whichever of them is built.
    GameObject* root = Canvas(name, parent, order);
    auto* track = root->AddComponent<VictoriesUI>();
    const float step = 64.0f;
    // Each slot takes 64 units and 40 are added for the ends: five slots make a track 360 wide.
    const float width = step * static_cast<float>(slots) + 40.0f;
    RectTransform* window = Box("transformWindow", root->transform(), {width, 90}, {0, 0}, anchor);
    Img(window, "VictoryTrack", Color{0.12f, 0.1f, 0.08f, 1});
    for (int i = 0; i < slots; ++i) {
        // Centres the row on the track. With five slots x runs -128, -64, 0, 64, 128; with four it
        // runs -96, -32, 32, 96.
        const float x = (static_cast<float>(i) - static_cast<float>(slots - 1) / 2.0f) * step;
        RectTransform* slot = Box("transformSlot_" + std::to_string(i), window->transform(), {54, 54}, {x, 0});
        // The two lists grow together, so the same index always means the same slot in both.
        track->transformSlot.emplace_back(slot);
        track->imageSlot.emplace_back(Img(slot, track->spriteSlotOff, kGold));
    }
    RectTransform* marker = Box("transformVictory", window->transform(), {54, 54}, {0, 0});
    track->imageVictory = Img(marker, "VictoryMarker", Color::white());
    track->transformVictory = marker;
    track->transformWindow = window;
    // The offset equals the hidden button position set below, so the medallion begins out of view.
    RectTransform* again = Box("ButtonShowAgain", root->transform(), {84, 84}, {0, 80}, anchor);
    track->buttonShow = Press(again, "HUD/victories", engine::Bind(track, &VictoriesUI::ButtonShowAgain), false, kLightButton);
    kit::MedallionButton(track->buttonShow, "ButtonHomeWins");
    track->transformButtonShow = again;
    // The medallion and the track pass each other as one slides in and the other out: the track, opaque,
    // goes in front, so the medallion tucks under it and never lies over its slots.
    again->transform()->SetAsFirstSibling();
    // This layout hangs from the top edge: hidden above it, shown just below it.
    track->positionHiddenMain = track->positionHiddenMap = {0, 100};
    track->positionShownMain = {0, -140};   // clear of the top bar
    track->positionShownMap = {0, -20};
    track->positionHiddenButtonMain = track->positionHiddenButtonMap = {0, 80};
    track->positionShowButtonMain = {0, -131};
    track->positionShowButtonMap = {0, -10};
    return root;
}

} // namespace

// Several builders take more than a parent, so they are wrapped in lambdas that supply the rest.
// The paths have to match those the templates are asked for by; where a controller owns a constant
// for its path, that is used.
void RegisterRewardTemplates() {
    using engine::Resources;
    Resources::RegisterTemplate(BankController::kMoneyRewardPath, [](Transform* parent) {
        return BuildRewardPopup(parent, "CanvasMoneyReward", "IconGold", kGold);
    });
    Resources::RegisterTemplate(VictoriesUI::kCrystalRewardPath, [](Transform* parent) {
        return BuildRewardPopup(parent, "CanvasCrystalReward", "IconGems", Color{0.5f, 0.85f, 1.0f, 1});
    });
    Resources::RegisterTemplate("Canvas/CanvasMoneyForVideo", BuildMoneyForVideo);
    Resources::RegisterTemplate("Canvas/CanvasMoneyForRate", BuildMoneyForRate);
    Resources::RegisterTemplate(BankController::kIconPath, BuildBankIcon);
    Resources::RegisterTemplate("UI/Bank", BuildBankWindow);
    Resources::RegisterTemplate(BankVideo::kTemplatePath, BuildDoubleBank);
    Resources::RegisterTemplate("Canvas/CanvasVictories", [](Transform* parent) {
        return BuildVictories(parent, "CanvasVictories", VictoriesUI::victoriesMain, kTop, 9);  // slides in under the top bar
    });
    Resources::RegisterTemplate("Canvas/CanvasVictoriesMap", [](Transform* parent) {
        // On the map the top middle is full of cities: the track keeps to the top right corner, clear of their labels.
        GameObject* root = BuildVictories(parent, "CanvasVictoriesMap", VictoriesUI::victoriesMap, Vec2{1.0f, 1.0f}, 30);
        // The builder set positions for a track hung from the top middle. These shift the map's
        // own by 20 to the left, to keep off the right edge.
        auto* track = root->GetComponent<VictoriesUI>();
        track->positionHiddenMap = {-20, 100};
        track->positionShownMap = {-20, -20};
        track->positionHiddenButtonMap = {-20, 90};
        track->positionShowButtonMap = {-20, -10};
        // The claim's own sound: the chest opening.
        auto* sound = root->AddComponent<engine::AudioSource>();
        // Without this the chest would be heard as soon as the map's track appears, and not at a
        // claim.
        sound->playOnAwake = false;
        sound->clip = engine::AudioClip::Load("Sounds/UI/OpenChest");
        root->GetComponent<VictoriesUI>()->claimChestBehaviour = root->AddComponent<ClaimChestBehaviour>();
        return root;
    });
}

} // namespace content
