/*
 * Builds the object trees of the card screens in code: the card, battle slots, picker, inventory,
 * merge dialog and animation, help, chests and reward screen. A builder takes a parent, makes a
 * root, adds the controller component where the screen has one, stores in its fields the child
 * widgets it works on, and binds the buttons to its methods. RegisterCardTemplates hands the
 * builders to engine::Resources under paths, by which other code asks for them. Siblings created
 * later are drawn over earlier ones, so the order of calls inside a builder is part of the layout.
 */
#include "content/CardTemplates.h"

#include <array>
#include <string>

#include "content/ParticleLooks.h"
#include "content/Sounds.h"
#include "content/UiKit.h"
#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/LayoutGroup.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Text.h"
#include "framework/TranslationTextUI.h"
#include "progression/CardPanelsUI.h"
#include "progression/CardUI.h"
#include "progression/CardsController.h"
#include "progression/CardsService.h"
#include "progression/ChestController.h"
#include "progression/ChestRewardUI.h"
#include "progression/ClaimChestBehaviour.h"
#include "progression/UICardSelectionMenu.h"
#include "progression/UIInventoryMenu.h"
#include "state/GameEnums.h"

namespace content {
namespace {

using namespace kit;

// Both badge paths are used twice, in the registration and in the panel's template fields. Sharing
// the constants keeps the two in step.
constexpr const char* kSelectedBadgePath = "Canvas/Cards/CardSelection/CardSelected";
constexpr const char* kResumeBadgePath = "Canvas/Cards/CardSelection/CardResume";
// The orders leave gaps for screens that must lie just above another: the merge animation takes
// kDialogOrder + 5 = 135, over the dialog but under the chests, and the reward screen takes
// kChestOrder + 5 = 155, over the chest.
constexpr int kPanelOrder = 40;     // over the battle display, under the windows
constexpr int kWindowOrder = 100;   // over the map's windows too
constexpr int kDialogOrder = 130;
constexpr int kChestOrder = 150;
const Color kShade{0, 0, 0, 0.55f};
const kit::ButtonLook kCardButton{"ButtonDialog", Color::white(), 24, Color{0.15f, 0.12f, 0.1f, 1}};
const kit::ButtonLook kCardClose{"ButtonClose", Color::white(), 24, Color::white(), 30};
const kit::ButtonLook kCardInfo{"ButtonInfo", Color::white(), 24, Color::white(), 30};

// The order is bronze, silver, gold, and code that indexes the list depends on it.
// GradeNames("Cards/Grade_") starts with "Cards/Grade_Bronze".
std::vector<std::string> GradeNames(const std::string& prefix) {
    return {prefix + "Bronze", prefix + "Silver", prefix + "Gold"};
}

// Numbers run from 0 to count - 1: Names("Cards/Effect_", 10) ends at "Cards/Effect_9". A count of
// zero gives an empty list.
std::vector<std::string> Names(const std::string& prefix, int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(prefix + std::to_string(i));
    return out;
}

// --- the card widget --------------------------------------------------------------------------

GameObject* BuildCard(Transform* parent) {
    // Wide and low: the inventory's grade rows are 85 apart.
    RectTransform* root = RectTransform::Create("Card_Default", parent, {120, 80});
    // The frame goes on the root object itself, so it lies beneath the child images made below.
    engine::Image* container = Img(root, "Cards/Frame", Color::white(), true);
    auto* card = root->gameObject()->AddComponent<CardUI>();
    card->cardContainerImage = container;
    Transform* t = root->transform();
    // The shadow is 4 larger than the card both ways and shifted by (3, -4), so it shows 5 past
    // the right edge and 6 below the bottom. The grade image that follows has the card's full size
    // and covers the rest, so it has to come after.
    card->imageShadow = Img(Box("imageShadow", t, {124, 84}, {3, -4}), "Shadow", Color{0, 0, 0, 0.35f}, false);
    card->imageGrade = Img(Box("imageGrade", t, {120, 80}, {0, 0}), "Cards/Grade_Bronze", Color::white(), false);
    card->imageEffect = Img(Box("imageEffect", t, {48, 48}, {-32, 8}), "Cards/Effect_0", Color::white(), false);
    card->imageType = Img(Box("imageType", t, {22, 22}, {-50, 29}), "Cards/Type_Offensive", Color::white(), false);
    // The stars stand at x = -30, 0 and 30. At 26 wide they leave a gap of 4.
    for (size_t i = 0; i < 3; ++i)
        card->gradeStars[i] = Img(Box("gradeStar_" + std::to_string(i), t, {26, 26}, {-30.0f + 30.0f * static_cast<float>(i), 0}),
                                  "Cards/Star", Color::white(), false);
    // The words stand on dark strips, light on dark over any grade's art.
    const Color strip{0.10f, 0.07f, 0.05f, 0.85f};
    // The two strips use the same boxes as the texts they back. Move or resize a text and its
    // strip must change with it; both strips must also stay ahead of the texts, or they would
    // cover the words.
    Img(Box("textEffectBack", t, {66, 28}, {28, 12}), "", strip, false);
    Img(Box("textEffectDescriptionBack", t, {116, 24}, {0, -27}), "", strip, false);
    card->textEffect = Txt(Box("textEffect", t, {66, 28}, {28, 12}), 20);
    card->textEffectDescription = Txt(Box("textEffectDescription", t, {116, 24}, {0, -27}), 14);
    card->textCounter = Txt(Box("textCounter", t, {44, 24}, {42, 29}), 16);
    for (engine::Text* text : {card->textEffect.get(), card->textEffectDescription.get(), card->textCounter.get()})
        text->color = Color{0.98f, 0.94f, 0.84f, 1};
    // The flag and the highlight are kept as game objects, not images, because they are switched
    // on and off as a whole. Both start hidden, so a fresh card shows neither.
    card->flagUpgrade = Img(Box("flagUpgrade", t, {20, 20}, {50, -28}), "Cards/UpgradeFlag", Color::white(), false)
                            ->gameObject();
    // At 128 by 88 around a card of 120 by 80, the highlight reaches 4 past each edge.
    card->selectedHighlight = Img(Box("selectedHighlight", t, {128, 88}, {0, 0}), "Cards/Highlight", Color::white(), false)
                                  ->gameObject();
    card->selectedHighlight->SetActive(false);
    card->clickEffect = Img(Box("clickEffect", t, {120, 80}, {0, 0}), "Cards/Click", Color::white(), false)->gameObject();
    card->spriteCardEffect = Names("Cards/Effect_", 10);
    card->spriteCardGrade = GradeNames("Cards/Grade_");
    // Defensive is at index 0 and offensive at index 1, and the two must not be swapped while
    // anything reads this list by number.
    card->spriteCardType = {"Cards/Type_Defensive", "Cards/Type_Offensive"};
    card->emptyCardSprite = "Cards/Empty";
    card->flagUpgrade->SetActive(false);
    return root->gameObject();
}

// --- battle card slots -------------------------------------------------------------------------

GameObject* BuildBadge(Transform* parent, const std::string& name, Vec2 size, bool background) {
    // The root stretches to fill the holder it is put into, while the parts below keep the size
    // passed in. The size should therefore match the holder: 150 by 210 for a battle slot, 110 by
    // 130 for a resume place.
    RectTransform* root = RectTransform::Create(name, parent, size);
    root->Stretch();
    auto* badge = root->gameObject()->AddComponent<CardSelectedUI>();
    Transform* t = root->transform();
    // Made first so that it lies under the border and the picture. Without the background the
    // field is left unset, which is the case for the "CardSelected" badge.
    if (background) badge->cardBackground = Img(Box("cardBackground", t, size, {0, 0}), "Cards/Resume_Bronze", Color::white(), false);
    badge->gradeBorder = Img(Box("gradeBorder", t, size, {0, 0}), "Cards/Grade_Bronze", Color::white(), false);
    // The picture is square and follows the width, while the offsets follow the height. For 110 by
    // 130 it is 66 by 66 and raised by 13, with the amount text 45.5 below the centre.
    badge->cardImage = Img(Box("cardImage", t, {size.x * 0.6f, size.x * 0.6f}, {0, size.y * 0.1f}), "Cards/Effect_0", Color::white(), false);
    badge->textEffectAmount = Txt(Box("textEffectAmount", t, {size.x, 36}, {0, -size.y * 0.35f}), 24);
    return root->gameObject();
}

// Builds three card slots along the bottom edge and three resume places at the left edge, both
// parked outside the screen. The panel receives their transforms, so it can move them into view,
// and the template paths of the badges that go inside.
GameObject* BuildCardPanel(Transform* parent) {
    GameObject* root = Canvas("CanvasCards", parent, kPanelOrder);
    auto* panel = root->AddComponent<CardPanelsUI>();
    Transform* t = root->transform();
    // Measured from the bottom edge of the canvas. The slots are 210 high, so 280 below the edge
    // hides them whole, including the remove button that rises 15 above the slot.
    constexpr float kHidden = -280.0f;
    for (size_t i = 0; i < 3; ++i) {
        // The click handlers run long after the loop has ended, so they capture this copy by
        // value. That way a button keeps its own slot number.
        const int slot = static_cast<int>(i);
        RectTransform* selector = Box("ShowCardActivationPanel_" + std::to_string(i), t, {150, 210},
                                      {-520.0f + 170.0f * static_cast<float>(i), kHidden}, {0.5f, 0.0f});
        Img(selector, "Cards/Slot", Color::white(), true);
        auto* button = selector->gameObject()->AddComponent<engine::Button>();
        button->onClick.Add(On(panel, [slot](CardPanelsUI* p) { p->ShowCardActivationPanel(slot); }));
        // The plus comes before the container, so a badge put into the container is drawn over it.
        // The remove button comes after both and stays on top of the badge.
        engine::Text* plus = Txt(Box("emptySlotSign", selector->transform(), {150, 210}, {0, 0}), 64);
        plus->color = Color{0.95f, 0.9f, 0.75f, 0.8f};
        plus->text = "+";
        panel->transformCardSelector[i] = selector;
        panel->transformCardSelectContainer[i] = Box("cardSelectContainer_" + std::to_string(i), selector->transform(),
                                                     {150, 210}, {0, 0});
        panel->removeButtons[i] = SignButton("RemoveCard_" + std::to_string(i), selector->transform(), {50, 50}, {60, 95}, "X",
                                             On(panel, [slot](CardPanelsUI* p) { p->RemoveCard(slot); }), kCardClose);
    }
    RectTransform* strip = Box("resumeContainer", t, {130, 480}, {0, 0}, {0.0f, 0.5f});
    panel->resumeContainer = strip;
    // The three places start at the same spot, 160 to the left of the strip's left side. With a
    // width of 110 they are out of view until they are moved.
    for (size_t i = 0; i < 3; ++i) {
        RectTransform* place = Box("transformCardResume_" + std::to_string(i), strip->transform(), {110, 130}, {-160, 0},
                                   {0.0f, 1.0f});
        panel->transformCardResume[i] = place;
    }
    panel->selectedTemplate = kSelectedBadgePath;
    panel->resumeTemplate = kResumeBadgePath;
    panel->cardSprite = Names("Cards/Effect_", 10);
    panel->cardIcon = Names("Cards/Effect_", 10);
    // Two sets of art for the same grades: the first is for borders, the second for the resume
    // badge's background. Both lists keep the bronze, silver, gold order of GradeNames.
    panel->gradeSprites = GradeNames("Cards/Grade_");
    panel->backgroundGradeSprites = GradeNames("Cards/Resume_");
    return root;
}

GameObject* BuildPicker(Transform* parent) {
    GameObject* root = Canvas("CanvasCardsApply", parent, kWindowOrder);
    auto* picker = root->AddComponent<UICardSelectionMenu>();
    Shade(root->transform(), kShade, "UICardSelectionMenu");
    RectTransform* container = Box("cardsContainer", root->transform(), {900, 600}, {0, 0});
    // The scale applies to sizes and offsets alike, so the container's 900 by 600 covers 1440 by
    // 960 on the canvas. Children are laid out in the unscaled units.
    container->transform()->localScale = engine::Vec3{1.6f, 1.6f, 1.0f};   // the picker's own units are small
    picker->cardsContainer = container->gameObject();
    engine::Text* none = Txt(Box("textNoCards", root->transform(), {800, 120}, {0, 0}), 32);
    // Starts hidden, so the message does not show until the menu finds it has no card to offer and
    // turns it on.
    none->gameObject()->SetActive(false);
    picker->textNoCards = none;
    return root;
}

// --- inventory and merge ------------------------------------------------------------------------

GameObject* BuildInventory(Transform* parent) {
    GameObject* root = Canvas("Inventory", parent, kWindowOrder);
    auto* w = root->AddComponent<UIInventoryMenu>();
    Shade(root->transform(), kShade, "UIBackgroundCheck");
    RectTransform* frame = Box("transformMainWindow", root->transform(), {1100, 760}, {0, 0});
    Img(frame, "WindowFrame", kFrame, true);
    Transform* f = frame->transform();
    w->titleText = Txt(Box("titleText", f, {600, 60}, {0, 330}), 38);
    SignButton("ButtonClose", f, {76, 76}, {505, 335}, "X", On(w, [](UIInventoryMenu* m) { m->ButtonClose(); }), kCardClose);
    // The glow sits under the button it points at.
    w->helpGlowImage = Img(Box("helpGlowImage", f, {100, 100}, {-505, 335}), "TutorialGlow", Color{1, 0.9f, 0.3f, 0.9f}, false);
    // Shares its centre with the glow. At 76 against the glow's 100 it leaves a rim of 12 showing
    // all round, so the two positions must be changed together.
    SignButton("ButtonInfo", f, {76, 76}, {-505, 335}, "?", On(w, [](UIInventoryMenu* m) { m->ButtonInfo(); }), kCardInfo);
    // The label is empty because two icons stand in for words. The knob starts at x = -55, under
    // the offensive icon, and its counterpart place is x = 55.
    engine::Button* toggle = Press("ToggleTypeFilter", f, {220, 70}, {0, 260}, "",
                                   On(w, [](UIInventoryMenu* m) { m->ToggleTypeFilter(); }), false, kCardButton);
    w->toggleTransform = Img(Box("toggleKnob", toggle->transform(), {100, 60}, {-55, 0}), "ButtonDialog",
                             Color{0.9f, 0.8f, 0.5f, 1}, false)->rectTransform();
    // The two sides of the switch say which cards they show; the knob slides under them.
    Img(Box("toggleIconOffensive", toggle->transform(), {48, 48}, {-55, 0}), "Cards/Type_Offensive", Color::white(), false);
    Img(Box("toggleIconDefensive", toggle->transform(), {48, 48}, {55, 0}), "Cards/Type_Defensive", Color::white(), false);
    RectTransform* grid = Box("cardContainerTransform", f, {1000, 420}, {0, 10});
    // A card of 120 by 80 appears as 192 by 128 here, and a row step of 85 becomes 136. Positions
    // given to cards must stay in the unscaled units.
    grid->transform()->localScale = engine::Vec3{1.6f, 1.6f, 1.0f};   // the grid's own units are small
    w->cardContainerTransform = grid->gameObject();
    engine::Text* none = Txt(Box("textNoCards", f, {800, 100}, {0, 10}), 30);
    w->textNoCards = none;
    engine::Button* upgrade = Press("ButtonUpgradeSelectedCard", f, {300, 90}, {180, -300}, "",
                                    On(w, [](UIInventoryMenu* m) { m->ButtonUpgradeSelectedCard(); }), false, kCardButton);
    w->upgradeButton = upgrade;
    // The button gets no label of its own; this text replaces it and is stored in upgradeText, so
    // the menu can change the wording. Stretching makes it follow the button's size.
    engine::Text* label = Txt(RectTransform::Create("upgradeText", upgrade->transform(), {300, 90}), 28);
    label->rectTransform()->Stretch();
    w->upgradeText = label;
    Press("ButtonChest", f, {300, 90}, {-180, -300}, "CARDS/chests", On(w, [](UIInventoryMenu* m) { m->ButtonChest(); }),
          false, kCardButton);
    return root;
}

GameObject* BuildMergeDialog(Transform* parent) {
    GameObject* root = Canvas("CardsMixConfirmDialog", parent, kDialogOrder);
    auto* d = root->AddComponent<CardMixConfirmDialog>();
    Shade(root->transform(), kShade, "dialogBackground");
    RectTransform* frame = Box("dialogFrame", root->transform(), {1000, 620}, {0, 0});
    Img(frame, "WindowFrame", kFrame, true);
    Transform* f = frame->transform();
    Txt(Box("dialogTitle", f, {600, 60}, {0, 260}), 36, "CARDS/merge_title");
    // The cards to merge stand at x = -360, -220 and -80, then the arrow at 90 and the result at
    // 300, so the row reads from left to right. The places are empty holders of a card's size.
    for (size_t i = 0; i < 3; ++i)
        d->cardsToUpgradeTransform[i] =
            Box("cardsToUpgradeTransform_" + std::to_string(i), f, {120, 80}, {-360.0f + 140.0f * static_cast<float>(i), 40})
                ->gameObject();
    Txt(Box("mergeArrow", f, {80, 60}, {90, 40}), 48)->text = ">";
    d->newCardTransform = Box("newCardTransform", f, {120, 80}, {300, 40})->gameObject();
    d->dialogText = Txt(Box("dialogText", f, {800, 50}, {0, -140}), 26);
    d->buttonConfirm = Press("ButtonConfirm", f, {260, 90}, {150, -240}, "CARDS/merge_confirm",
                             On(d, [](CardMixConfirmDialog* c) { c->ButtonConfirm(); }), false, kCardButton);
    Press("ButtonCancel", f, {260, 90}, {-150, -240}, "CARDS/cancel",
          On(d, [](CardMixConfirmDialog* c) { c->ButtonCancel(); }), false, kCardButton);
    return root;
}

// Holds three card places, the burst and the sparkle. The burst and sparkle are made after the
// places, so they are drawn over the cards.
GameObject* BuildMixAnimation(Transform* parent) {
    GameObject* root = Canvas("CardMixAnimation", parent, kDialogOrder + 5);
    auto* a = root->AddComponent<CardsMixAnimation>();
    a->imageBackground = Shade(root->transform(), Color{0, 0, 0, 0.8f}, "imageBackground");
    for (size_t i = 0; i < 3; ++i)
        a->transformCards[i] =
            Box("transformCards_" + std::to_string(i), root->transform(), {120, 80}, {-250.0f + 250.0f * static_cast<float>(i), 0})
                ->gameObject();
    // The centre parent comes first.
    std::swap(a->transformCards[0], a->transformCards[1]);
    // After the swap, index 0 is the centre place, 1 the left (-250) and 2 the right (250). The
    // object names keep the old numbers: index 0 is named "transformCards_1", so go by index and
    // not by name.
    a->imageMixEffect = Img(Box("imageMixEffect", root->transform(), {520, 520}, {0, 0}), "MergeBurst", Color::white(), false);
    a->particlesMergeSparkle = Box("ParticlesMergeSparkle", root->transform(), {420, 420}, {0, 0})->gameObject();
    AddParticleLook(a->particlesMergeSparkle.get(), "ParticlesMergeSparkle");
    // The look is attached before the object is switched off, so turning it on is enough to show
    // the sparkle.
    a->particlesMergeSparkle->SetActive(false);
    auto* sound = root->AddComponent<engine::AudioSource>();
    // Keeps the merge sound from playing as soon as the screen appears; it has to be started by a
    // call.
    sound->playOnAwake = false;
    sound->clip = SoundClip("Sounds/UI/CardMerge", 1.4f);
    a->audioSource = sound;
    return root;
}

// This screen has no controller component. Its button destroys the root, which removes the shade,
// the texts and the button itself.
GameObject* BuildHelp(Transform* parent) {
    GameObject* root = Canvas("CanvasInfoCards", parent, kDialogOrder);
    Shade(root->transform(), kShade, "helpBackground");
    RectTransform* frame = Box("helpFrame", root->transform(), {900, 520}, {0, 0});
    Img(frame, "WindowFrame", kFrame, true);
    Txt(Box("helpTitle", frame->transform(), {600, 60}, {0, 200}), 36, "CARDS/help_title");
    Txt(Box("helpText", frame->transform(), {800, 300}, {0, 0}), 26, "CARDS/help_text");
    Press("ButtonCloseHelp", frame->transform(), {240, 80}, {0, -200}, "CARDS/collect",
          engine::Delegate<void()>::Owned(root, [root] { engine::Destroy(root); }), false, kCardButton);
    return root;
}

// --- chests and the reward screen ------------------------------------------------------------------

GameObject* BuildChest(Transform* parent, ChestGrade grade) {
    const std::string name = std::string(EnumName(grade)) + "Chest";
    GameObject* root = Canvas(name, parent, kChestOrder);
    Shade(root->transform(), Color{0, 0, 0, 0.6f}, "chestBackground");
    RectTransform* chest = Box("transformChest", root->transform(), {320, 260}, {0, 450});
    // The art has four chests: plain, blue, purple and gold lids.
    const int art = grade == ChestGrade::Bronze ? 0 : grade == ChestGrade::Silver ? 1 : grade == ChestGrade::Gold ? 3 : 2;
    // Gold takes picture 3, so the numbers do not follow the order of the grades. Any grade
    // besides bronze, silver and gold falls through to 2, the purple lid, and so still gets a
    // picture.
    Img(chest, "Sprites/Chests/Chest_" + std::to_string(art), Color::white(), false);
    auto* controller = root->AddComponent<ChestController>();
    controller->transformChest = chest;
    return root;
}

GameObject* BuildRewardScreen(Transform* parent) {
    GameObject* root = Canvas("cnv_chestReward", parent, kChestOrder + 5);
    auto* ui = root->AddComponent<ChestRewardUI>();
    Shade(root->transform(), Color{0, 0, 0, 0.75f}, "rewardBackground");
    Transform* t = root->transform();
    Txt(Box("rewardTitle", t, {800, 70}, {0, 440}), 44, "CARDS/reward_title");
    RectTransform* cards = Box("CardsGeneralParent", t, {1600, 560}, {0, 90});
    ui->CardsGeneralParent = cards->gameObject();
    // The lanes stand 140 above and below the centre. At scale 1.6 a lane of 1000 by 150 covers
    // 1600 by 240, which leaves 40 between them. The layout group places the cards, so cards need
    // no offsets of their own.
    for (int lane = 0; lane < 2; ++lane) {
        RectTransform* row = Box(lane == 0 ? "CardsFirstLaneParent" : "CardsSecondLaneParent", cards->transform(), {1000, 150},
                                 {0, lane == 0 ? 140.0f : -140.0f});
        row->transform()->localScale = engine::Vec3{1.6f, 1.6f, 1.0f};   // the cards shown large
        auto* layout = row->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
        layout->spacing = 20;
        layout->childAlignment = engine::TextAnchor::MiddleCenter;
        // Both lanes start hidden, so a reward that uses one lane does not have to clear the
        // other.
        row->gameObject()->SetActive(false);
        (lane == 0 ? ui->CardsFirstLaneParent : ui->CardsSecondLaneParent) = row->gameObject();
    }
    // The last two parameters are references to the screen's own fields, which the lambda fills.
    // The counter starts hidden, so a currency that was not won takes no action to hide.
    auto counter = [t](const std::string& name, float x, const std::string& icon, engine::Ref<GameObject>& object,
                       engine::Ref<engine::Text>& label) {
        RectTransform* box = Box(name, t, {260, 90}, {x, -300});
        Img(Box(name + "Icon", box->transform(), {70, 70}, {-85, 0}), icon, Color::white(), false);
        label = Txt(Box(name + "Label", box->transform(), {170, 80}, {40, 0}), 40);
        object = box->gameObject();
        object->SetActive(false);
    };
    // The boxes are 260 wide and 320 apart, leaving 60 between neighbours. A hidden counter does
    // not make the others move, since they have fixed places.
    counter("GemsCounter", -320, "IconGems", ui->GemsCounter, ui->GemsCounterLabel);
    counter("GoldCounter", 0, "IconGold", ui->GoldCounter, ui->GoldCounterLabel);
    counter("PotionsCounter", 320, "Sprites/UI/Potion", ui->PotionsCounter, ui->PotionsCounterLabel);
    Press("Close", t, {300, 90}, {0, -440}, "CARDS/collect", On(ui, [](ChestRewardUI* r) { r->Close(); }), false, kCardButton);
    return root;
}

} // namespace

// Where the asking class declares a path constant, it is used here, so both sides change together.
// The paths written out as text must be kept equal by hand to those used by the code that asks for
// them.
void RegisterCardTemplates() {
    engine::Resources::RegisterTemplate(CardsController::DEFAULT_CARD_PATH, BuildCard);
    engine::Resources::RegisterTemplate("Canvas/Cards/CardSelection/CanvasCards", BuildCardPanel);
    engine::Resources::RegisterTemplate(kSelectedBadgePath, [](Transform* p) { return BuildBadge(p, "CardSelected", {150, 210}, false); });
    engine::Resources::RegisterTemplate(kResumeBadgePath, [](Transform* p) { return BuildBadge(p, "CardResume", {110, 130}, true); });
    engine::Resources::RegisterTemplate("UI/CanvasCardsApply", BuildPicker);
    engine::Resources::RegisterTemplate("UI/Inventory", BuildInventory);
    engine::Resources::RegisterTemplate(UIInventoryMenu::kMergeDialogPath, BuildMergeDialog);
    engine::Resources::RegisterTemplate("Canvas/Cards/CardMixAnimation", BuildMixAnimation);
    engine::Resources::RegisterTemplate(UIInventoryMenu::kHelpPath, BuildHelp);
    // Registers one template per grade value from 0 to 8. The grade is captured by value, so a
    // template builds its own chest whenever it is called. A grade added above 8 needs this bound
    // raised, or its path has no template.
    for (int g = 0; g <= 8; ++g) {
        const auto grade = static_cast<ChestGrade>(g);
        engine::Resources::RegisterTemplate(ClaimChestBehaviour::ChestPath(grade),
                                            [grade](Transform* p) { return BuildChest(p, grade); });
    }
    engine::Resources::RegisterTemplate(ClaimChestBehaviour::kRewardScreenPath, BuildRewardScreen);
}

} // namespace content
