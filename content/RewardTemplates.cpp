#include "content/RewardTemplates.h"

#include "content/PopupWidgets.h"
#include "content/WindowKit.h"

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

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Transform;
using engine::Vec2;
using namespace popup_widgets;

const Color kGold{1.0f, 0.85f, 0.2f, 1.0f};

// --- reward pop-ups --------------------------------------------------------------------------

GameObject* BuildRewardPopup(Transform* parent, const std::string& name, const std::string& icon, Color tint) {
    GameObject* root = Root(name, parent, 95);
    auto* animation = root->AddComponent<RewardAnimation>();
    RectTransform* popup = Node("myTransform", root->transform(), kCentre, {0, 120}, {360, 110});
    Img(popup, "RewardBanner", Color{0.1f, 0.1f, 0.1f, 0.7f});
    Img(Node("icon", popup->transform(), kCentre, {-120, 0}, {70, 70}), icon, tint);
    engine::Text* amount = Txt(Node("textReward", popup->transform(), kCentre, {40, 0}, {240, 90}), 52);
    amount->color = tint;
    animation->textReward = amount;
    animation->myTransform = popup->gameObject();
    return root;
}

// --- gold offers -------------------------------------------------------------------------------

GameObject* BuildMoneyForVideo(Transform* parent) {
    GameObject* root = Root("CanvasMoneyForVideo", parent, 25);
    auto* offer = root->AddComponent<MoneyForVideo>();
    RectTransform* button = Node("ButtonPressPlayVideo", root->transform(), kBottom, offer->positionShown, {300, 110});
    Btn(button, "", engine::Bind(offer, &MoneyForVideo::ButtonPressPlayVideo));
    Img(Node("iconVideo", button->transform(), kCentre, {-105, 0}, {60, 60}), "IconVideo", Color::white());
    offer->textMoneyReward = Txt(Node("textMoneyReward", button->transform(), kCentre, {35, 0}, {200, 90}), 40);
    offer->textMoneyReward->color = Color{0.1f, 0.1f, 0.1f, 1};
    offer->mainTransform = button;
    offer->positionHidden = {0, -150};
    return root;
}

GameObject* BuildMoneyForRate(Transform* parent) {
    GameObject* root = Root("CanvasMoneyForRate", parent, 25);
    auto* offer = root->AddComponent<MoneyForRate>();
    auto* tween = root->AddComponent<TweenUITransforms>();
    RectTransform* hidden = Node("positionHidden", root->transform(), {1, 0.5f}, {420, 0}, {400, 260});
    RectTransform* shown = Node("positionShown", root->transform(), {1, 0.5f}, {-20, 0}, {400, 260});
    RectTransform* panel = Node("mainTransform", hidden->transform(), kCentre, {0, 0}, {400, 260});
    Img(panel, "WindowFrame", kFrame, true);
    Txt(Node("textTitle", panel->transform(), kTop, {0, -20}, {380, 60}), 28, "RATE/title");
    offer->textMoneyReward = Txt(Node("textMoneyReward", panel->transform(), kCentre, {0, 10}, {380, 70}), 44);
    offer->textMoneyReward->color = kGold;
    Btn(Node("ButtonPressRateGame", panel->transform(), kBottom, {0, 20}, {260, 80}), "RATE/button",
        engine::Bind(offer, &MoneyForRate::ButtonPressRateGame));
    offer->mainTransform = panel;
    tween->target = panel;
    tween->fromTransform = hidden;
    tween->toTransform = shown;
    tween->tweenScale = false;
    tween->tweenFromToTime = 0.75f;
    tween->tweenToFromTime = 0.5f;
    tween->tweenFromToType = engine::Ease::OutBack;
    tween->tweenToFromType = engine::Ease::InSine;
    offer->uiTween = tween;
    return root;
}

// --- the bank ----------------------------------------------------------------------------------

GameObject* BuildBankIcon(Transform* parent) {
    RectTransform* root = Node("BankIcon", parent, kCentre, {0, 95}, {90, 90});
    auto* icon = root->gameObject()->AddComponent<UIBankIcon>();
    icon->imageGlowTutorial = Img(Node("imageGlowTutorial", root->transform(), kCentre, {0, 0}, {130, 130}), "Glow", Color::white());
    icon->imageGlowCollect = Img(Node("imageGlowCollect", root->transform(), kCentre, {0, 0}, {120, 120}), "Glow", kGold);
    icon->imageButtonBankBackground = Img(Node("imageButtonBankBackground", root->transform(), kCentre, {0, 0}, {90, 90}),
                                          "BankFillBackground", Color{0.2f, 0.2f, 0.2f, 0.8f});
    engine::Image* fill = Img(Node("imageButtonBankFill", root->transform(), kCentre, {0, 0}, {90, 90}), "BankFill", kGold);
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Radial360;
    fill->fillAmount = 0.0f;
    icon->imageButtonBankFill = fill;
    icon->imageButtonBankStatus = Img(Node("imageButtonBankStatus", root->transform(), kCentre, {0, 0}, {60, 60}),
                                      icon->spriteButtonBankStatus[2], Color::white());
    for (auto* glow : {icon->imageGlowTutorial.get(), icon->imageGlowCollect.get()}) glow->gameObject()->SetActive(false);
    return root->gameObject();
}

engine::Text* Column(Transform* parent, const std::string& name, float x, float y, int size = 30) {
    return Txt(Node(name, parent, kCentre, {x, y}, {260, 50}), size);
}

GameObject* BuildBankWindow(Transform* parent) {
    GameObject* root = Root("Bank", parent, 50);
    auto* menu = root->AddComponent<UIBankMenu>();
    Shade(root->transform(), UpgradeWindowHooks::kBackgroundCheck, 0.35f);
    RectTransform* frame = Node("mainTransform", root->transform(), kCentre, {0, 0}, {900, 620});
    Img(frame, "WindowFrame", kFrame, true);
    Transform* f = frame->transform();
    Txt(Node("textTitle", f, kTop, {0, -20}, {700, 60}), 38, "BANK/title");
    SignButton(Node("ButtonClose", f, {1, 1}, {-10, -10}, {76, 76}), "X", engine::Bind(menu, &UIBankMenu::ButtonClose));
    const char* rows[4] = {"BANK/level", "BANK/percentage", "BANK/income", "BANK/capacity"};
    for (int i = 0; i < 4; ++i)
        Txt(Node(std::string("label_") + std::to_string(i), f, kCentre, {-300, 150.0f - 70.0f * i}, {240, 50}), 26, rows[i]);
    Txt(Node("headerActual", f, kCentre, {-40, 210}, {260, 40}), 24, "BANK/current");
    Txt(Node("headerNext", f, kCentre, {240, 210}, {260, 40}), 24, "BANK/next");
    menu->textLevelActual = Column(f, "textLevelActual", -40, 150);
    menu->textPercentageActual = Column(f, "textPercentageActual", -40, 80);
    menu->textIncomeActual = Column(f, "textIncomeActual", -40, 10);
    menu->textIncomeMaxActual = Column(f, "textIncomeMaxActual", -40, -60);
    menu->textLevelNext = Column(f, "textLevelNext", 240, 150);
    menu->textPercentageNext = Column(f, "textPercentageNext", 240, 80);
    menu->textIncomeNext = Column(f, "textIncomeNext", 240, 10);
    menu->textIncomeMaxNext = Column(f, "textIncomeMaxNext", 240, -60);
    for (auto* next : {&menu->textLevelNext, &menu->textPercentageNext, &menu->textIncomeNext, &menu->textIncomeMaxNext})
        (*next)->color = Color{0.35f, 0.85f, 0.35f, 1};
    RectTransform* upgrade = Node("ButtonUpgrade", f, kBottom, {180, 40}, {300, 100});
    menu->buttonUpgrade = Btn(upgrade, "", engine::Bind(menu, &UIBankMenu::ButtonUpgrade));
    menu->imageGlowPrice = Img(Node("imageGlowPrice", upgrade->transform(), kCentre, {0, 0}, {320, 120}), "Glow", kGold);
    menu->imagePrice = Img(Node("imagePrice", upgrade->transform(), kCentre, {-90, 0}, {50, 50}), "IconGems", Color::white());
    menu->textPrice = Txt(Node("textPrice", upgrade->transform(), kCentre, {30, 0}, {180, 80}), 38);
    menu->textFree = Txt(Node("textFree", upgrade->transform(), kCentre, {0, 0}, {280, 80}), 34, "BANK/free");
    for (auto* t : {menu->textPrice.get(), menu->textFree.get()}) t->color = Color{0.1f, 0.1f, 0.1f, 1};
    RectTransform* area = Node("ButtonNotification", f, kBottom, {-220, 50}, {340, 80});
    Btn(area, "BANK/notification", engine::Bind(menu, &UIBankMenu::ButtonNotification));
    RectTransform* tick = Node("objectTickNotification", area->transform(), {0, 0.5f}, {10, 0}, {50, 50});
    Img(tick, "Tick", Color{0.2f, 0.7f, 0.2f, 1});
    menu->areaNotification = area->gameObject();
    menu->objectTickNotification = tick->gameObject();
    menu->mainTransform = frame;
    return root;
}

GameObject* BuildDoubleBank(Transform* parent) {
    GameObject* root = Root("CanvasDoubleBank", parent, 60);
    auto* video = root->AddComponent<BankVideo>();
    Shade(root->transform(), "Backdrop", 0.5f);
    RectTransform* frame = Node("mainTransform", root->transform(), kCentre, {0, 0}, {640, 420});
    Img(frame, "WindowFrame", kFrame, true);
    Txt(Node("textTitle", frame->transform(), kTop, {0, -25}, {600, 60}), 34, "BANK/video_title");
    video->textReward = Txt(Node("textReward", frame->transform(), kCentre, {0, 40}, {400, 90}), 64);
    video->textReward->color = kGold;
    Btn(Node("ButtonVideo", frame->transform(), kBottom, {140, 35}, {260, 90}), "BANK/video_watch",
        engine::Bind(video, &BankVideo::ButtonVideo));
    Btn(Node("ButtonClose", frame->transform(), kBottom, {-140, 35}, {260, 90}), "BANK/video_collect",
        engine::Bind(video, &BankVideo::ButtonClose));
    return root;
}

// --- victory tracks ----------------------------------------------------------------------------

GameObject* BuildVictories(Transform* parent, const std::string& name, int slots, Vec2 anchor) {
    GameObject* root = Root(name, parent, 30);
    auto* track = root->AddComponent<VictoriesUI>();
    const float step = 64.0f;
    const float width = step * static_cast<float>(slots) + 40.0f;
    RectTransform* window = Node("transformWindow", root->transform(), anchor, {0, 0}, {width, 90});
    Img(window, "VictoryTrack", Color{0.12f, 0.1f, 0.08f, 1});
    for (int i = 0; i < slots; ++i) {
        const float x = (static_cast<float>(i) - static_cast<float>(slots - 1) / 2.0f) * step;
        RectTransform* slot = Node("transformSlot_" + std::to_string(i), window->transform(), kCentre, {x, 0}, {54, 54});
        track->transformSlot.emplace_back(slot);
        track->imageSlot.emplace_back(Img(slot, track->spriteSlotOff, kGold));
    }
    RectTransform* marker = Node("transformVictory", window->transform(), kCentre, {0, 0}, {54, 54});
    track->imageVictory = Img(marker, "VictoryMarker", Color::white());
    track->transformVictory = marker;
    track->transformWindow = window;
    RectTransform* again = Node("ButtonShowAgain", root->transform(), anchor, {0, 80}, {84, 84});
    track->buttonShow = Btn(again, "HUD/victories", engine::Bind(track, &VictoriesUI::ButtonShowAgain));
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
        return BuildVictories(parent, "CanvasVictories", VictoriesUI::victoriesMain, kTop);
    });
    Resources::RegisterTemplate("Canvas/CanvasVictoriesMap", [](Transform* parent) {
        // On the map the top middle is full of cities: the track keeps to the top right corner, clear of their labels.
        GameObject* root = BuildVictories(parent, "CanvasVictoriesMap", VictoriesUI::victoriesMap, Vec2{1.0f, 1.0f});
        auto* track = root->GetComponent<VictoriesUI>();
        track->positionHiddenMap = {-20, 100};
        track->positionShownMap = {-20, -20};
        track->positionHiddenButtonMap = {-20, 90};
        track->positionShowButtonMap = {-20, -10};
        // The claim's own sound: the chest opening.
        auto* sound = root->AddComponent<engine::AudioSource>();
        sound->playOnAwake = false;
        sound->clip = engine::AudioClip::Load("Sounds/UI/OpenChest");
        root->GetComponent<VictoriesUI>()->claimChestBehaviour = root->AddComponent<ClaimChestBehaviour>();
        return root;
    });
    InstallHomeRewardsHooks();
}

} // namespace content
