/*
 * Builds the object trees for the heroes window, the arena and their pop-ups in code and registers
 * each builder under a template path. A builder creates a root, adds the component that runs it,
 * then creates the children and stores them in that component's fields, so the component finds its
 * labels, buttons and pictures already wired. Button presses are bound to methods of the same
 * component. Components that need further objects, such as list rows, event cards or escort
 * figures, are given a template path, and the same path constant or helper is used when
 * registering, which keeps the two sides in step. Registration has to run before anything asks for
 * these paths. The hero config decides which preview heroes exist and which portraits the pop-ups
 * hold.
 */
#include "content/HeroArenaTemplates.h"

#include <memory>
#include <string>
#include <vector>

#include "battle/UIWindowCloud.h"
#include "battle/hooks/ArenaHooks.h"
#include "battle/hooks/HeroHooks.h"
#include "content/UiKit.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/LayoutGroup.h"
#include "engine/RectMask2D.h"
#include "engine/RenderTexture.h"
#include "engine/Resources.h"
#include "engine/ScrollRect.h"
#include "engine/SpriteRenderer.h"
#include "liveops/ColliseumButtonCheck.h"
#include "liveops/ColliseumEventsManager.h"
#include "liveops/ColliseumHeroRequired.h"
#include "liveops/ColliseumUiController.h"
#include "liveops/EventStoryPopup.h"
#include "progression/HeroesSkinsManager.h"
#include "progression/SkinChanger.h"
#include "progression/UIHeroesMenu.h"
#include "progression/UIUnlockCharacter.h"
#include "state/CloudSave.h"
#include "state/GameEnums.h"
#include "state/HeroUnitData.h"
#include "state/PlayerSaveController.h"

namespace content {

// Keeps the order of the config list, so entry i is the portrait of hero i there. When the config
// does not load, the result is an empty list, not an error.
std::vector<std::string> HeroPortraits() {
    std::vector<std::string> out;
    if (auto heroes = ConfigHeroesData::Load())
        for (const auto& hero : heroes->heroes) out.push_back(hero.heroPortrait);
    return out;
}

// The names are made from the index, Mercenaries/Portrait_0 up to kMercenaries - 1, so a sprite
// has to exist under each of those names.
std::vector<std::string> MercenaryPortraits() {
    std::vector<std::string> out;
    for (int i = 0; i < PlayerSaveController::kMercenaries; ++i) out.push_back("Mercenaries/Portrait_" + std::to_string(i));
    return out;
}

namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Ref;
using engine::Transform;
using engine::Vec2;
using namespace kit;

// Canvas orders, lowest to highest: the arena button at 20, windows at 60, pop-ups at 130. A
// pop-up opened from a window therefore lies over it, and the recruited banner adds 5 to lie over
// the pop-ups as well.
constexpr int kWindowOrder = 60;
constexpr int kPopupOrder = 130;
constexpr int kButtonOrder = 20;
// The preview stage stands far from every battlefield; only its own camera sees it.
constexpr engine::Vec3 kStagePosition{5000, 5000, 0};
// Used both for filling the stage's template lists and for registering the escorts. Raising it
// makes both ask for one more tier, which then needs a Soldiers sprite for each kind.
constexpr int kEscortTiers = 6;
// The kinds go into template paths and sprite names as they are spelled here. BuildPreviewStage
// repeats the same four words as literals, so a renamed kind has to change in both places.
const char* const kEscortKinds[] = {"Melee", "Ranged", "Spear", "Mounted"};

// These paths are read twice, once where a component is told what to instantiate and once where
// the builder is registered. Keeping them as constants stops the two from drifting apart.
constexpr const char* kHeroRowTemplate = "UI/Heroes/HeroRow";
constexpr const char* kPreviewStageTemplate = "Heroes/PreviewStage";
constexpr const char* kEventCardTemplate = "UI/Colliseum/EventCard";
constexpr const char* kArenaButtonTemplate = "Canvas/CanvasColliseumButton";
constexpr const char* kArenaManagerTemplate = "Services/ColliseumEventsManager";
// One renewal of the arena tickets.
constexpr float kTicketRenewalSeconds = 4 * 60 * 60;

// The one place that forms an escort's path, for example Heroes/Escort_Melee_0. Both the stage
// lists and the registration call it, so they cannot disagree on the format.
std::string EscortPath(const std::string& kind, int tier) { return "Heroes/Escort_" + kind + "_" + std::to_string(tier); }

// --- figures ----------------------------------------------------------------------------

// A hero's ring takes the colour of its look.
void AddRing(GameObject* hero, RepairSkin* repair) {
    // The ring hangs on the hero's root, not on the body, so it lies at the root's origin and does
    // not move with the offset given to the body.
    GameObject* ring = GameObject::Create("SkinRing", hero->transform());
    auto* sr = ring->AddComponent<engine::SpriteRenderer>();
    sr->size = {0.9f, 0.3f};
    sr->sortingOrder = 1;
    sr->sprite = "SkinRing_Base";
    // The entry pairs this renderer with its three sprite names. The first is also the sprite set
    // above, so the ring shows the base look until the component swaps it.
    repair->spritesChange.push_back({"ring", sr, "SkinRing_Base", "SkinRing_Awaken", "SkinRing_Origin"});
}

// The hero's name does three jobs here: it names the object, becomes the root's tag and selects
// the sprite Skins/<name>_Base. The callers pass the enum name of the hero type, so the sprite
// files have to follow that spelling.
GameObject* BuildPreviewHero(const std::string& heroName, Transform* parent) {
    GameObject* root = GameObject::Create("PreviewHero_" + heroName, parent);
    root->tag = heroName;
    GameObject* body = GameObject::Create("Body", root->transform());
    auto* sr = body->AddComponent<engine::SpriteRenderer>();
    sr->sprite = "Skins/" + heroName + "_Base";
    sr->size = {1.2f, 2.0f};
    sr->sortingOrder = 2;
    // Raises the body by half of its 2.0 height. With a centred pivot the feet then rest on the
    // root's origin, where the ring lies.
    body->transform()->localPosition = {0, 1.0f, 0};
    auto* changer = root->AddComponent<SkinChanger>();
    // The skin changer works through this renderer, which is why the body is built before the
    // changer is added.
    changer->spriteResolver = sr;
    AddRing(root, root->AddComponent<RepairSkin>());
    return root;
}

// Kind and tier together pick the sprite, for example Soldiers/Spear_3. There is no separate body
// object: the renderer sits on the root itself.
GameObject* BuildEscort(const std::string& kind, int tier, Transform* parent) {
    GameObject* root = GameObject::Create("Escort_" + kind + "_" + std::to_string(tier), parent);
    auto* sr = root->AddComponent<engine::SpriteRenderer>();
    sr->sprite = "Soldiers/" + kind + "_" + std::to_string(tier);
    sr->size = {0.7f, 1.3f};
    // A pivot at the bottom centre puts the feet on the slot's position, so figures of different
    // height would still stand on the same line.
    sr->pivot = {0.5f, 0.0f};
    return root;
}

// Creates the places only: one for the hero, a row of slots for the escort and a camera. The
// figures come later from the template paths stored in the stage component.
GameObject* BuildPreviewStage(Transform* parent) {
    GameObject* root = GameObject::Create("HeroPreviewStage", parent);
    // Sets the world position, so the stage ends up at the far point whatever the parent's own
    // position is. The children below use local positions and follow it.
    root->transform()->SetPosition(kStagePosition);
    auto* stage = root->AddComponent<HeroPreviewManager>();
    GameObject* hero = GameObject::Create("heroPosition", root->transform());
    hero->transform()->localPosition = {0, -1.2f, 0};
    stage->heroPosition = hero;
    for (int i = 0; i < HeroPreviewManager::kEscortSlots; ++i) {
        GameObject* slot = GameObject::Create("EscortSlot_" + std::to_string(i), root->transform());
        // Even slots go left and odd ones right, and i / 2 is the pair number, so the escort grows
        // outwards symmetrically. Slots 0 and 1 stand at x -1.0 and 1.0, y -1.4; slots 2 and 3 at
        // -1.55 and 1.55, y -1.3.
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        slot->transform()->localPosition = {side * (1.0f + 0.55f * static_cast<float>(i / 2)), -1.4f + 0.1f * static_cast<float>(i / 2), 0.1f};
        stage->soldiers.emplace_back(slot);
    }
    // The position in each list is the tier, so tier t of a kind is found at index t. The paths
    // must be ones that RegisterHeroAndArenaTemplates has registered, which holds because both
    // loops run to kEscortTiers.
    for (int t = 0; t < kEscortTiers; ++t) {
        stage->meleeTemplates.push_back(EscortPath("Melee", t));
        stage->rangedTemplates.push_back(EscortPath("Ranged", t));
        stage->spearTemplates.push_back(EscortPath("Spear", t));
        stage->mountedTemplates.push_back(EscortPath("Mounted", t));
    }
    GameObject* cameraGo = GameObject::Create("CameraPreview", root->transform());
    cameraGo->transform()->localPosition = {0, 0, -10};
    auto* camera = cameraGo->AddComponent<engine::Camera>();
    camera->orthographicSize = 2.2f;
    camera->depth = -10;
    camera->backgroundColor = Color{0.10f, 0.09f, 0.08f, 1};
    camera->SetEnabled(false);   // on while the window draws it
    return root;
}

// --- heroes window ---------------------------------------------------------------------

GameObject* BuildHeroRow(Transform* parent) {
    RectTransform* rect = RectTransform::Create("HeroRow", parent, {300, 64});
    // Anchor and pivot both sit at the top centre, so a row's position is measured down from the
    // top of the list. Its width of 300 fits inside the list's 320.
    rect->anchorMin = rect->anchorMax = {0.5f, 1.0f};
    rect->pivot = {0.5f, 1.0f};
    GameObject* go = rect->gameObject();
    auto* row = go->AddComponent<UIHeroSelectButton>();
    auto* frame = go->AddComponent<engine::Image>();
    // The frame starts with the sprite that the row component names as normal, so the component
    // has to be added before the image is set up.
    frame->sprite = row->normalFrame;
    frame->color = Color{0.30f, 0.24f, 0.18f, 1};
    row->portraitFrame = frame;
    // The whole row is the button: the click goes to the row component, which then knows which
    // hero was chosen.
    go->AddComponent<engine::Button>()->onClick.Add(On(row, [](UIHeroSelectButton* r) { r->Select(); }));
    row->heroPortrait = Picture("HeroPortrait", rect->transform(), {56, 56}, {-110, 0}, "HeroPortrait");
    // The name on top, its level under it.
    row->heroName = Words("HeroName", rect->transform(), {220, 30}, {40, 13}, 20, "", engine::TextAnchor::MiddleLeft);
    Translated("HeroLevelWord", rect->transform(), {90, 26}, {-25, -15}, 17, "HEROES/level", engine::TextAnchor::MiddleLeft);
    row->heroLevel = Words("HeroLevel", rect->transform(), {80, 26}, {60, -15}, 18, "", engine::TextAnchor::MiddleLeft);
    return go;
}

// The window component sits on the canvas root and everything below fills its fields. The texts
// created with an empty caption get their content from the component once a hero is shown.
GameObject* BuildHeroesWindow(Transform* parent) {
    GameObject* root = Canvas("Heroes", parent, kWindowOrder);
    auto* w = root->AddComponent<UIHeroesMenu>();
    // Rows and the preview stage are not built here; the window only receives the paths from which
    // to instantiate them.
    w->heroItemTemplate = kHeroRowTemplate;
    w->previewStageTemplate = kPreviewStageTemplate;
    Shade(root->transform());
    RectTransform* frame = Frame("HeroesFrame", root->transform(), {1560, 920}, {0, 0});
    Transform* f = frame->transform();

    // Header.
    w->heroRibbon = Picture("HeroRibbon", f, {560, 70}, {0, 410}, "Ribbon_Dravikan", Color{0.6f, 0.2f, 0.15f, 1});
    // The names are told apart by position alone, so inserting one shifts all that follow. The
    // first is the sprite the ribbon starts with.
    w->heroFactionRibbons = {"Ribbon_Dravikan", "Ribbon_Italian", "Ribbon_Gaul", "Ribbon_Iberian", "Ribbon_Carthaginian",
                             "Ribbon_Egyptian"};
    w->heroTitle = Words("HeroTitle", f, {540, 60}, {0, 410}, 36);
    // The level beside its word, the potions beside their flask: no bare number.
    Translated("HeroLevelWord", f, {120, 50}, {-60, 350}, 24, "HEROES/level")->alignment = engine::TextAnchor::MiddleRight;
    w->heroLevel = Words("HeroLevel", f, {110, 50}, {66, 350}, 28, "", engine::TextAnchor::MiddleLeft);
    w->heroAbility = Words("HeroAbility", f, {520, 90}, {460, 250}, 22);
    SignButton("ButtonCloseHeroes", f, {76, 76}, {730, 410}, "X", On(w, [](UIHeroesMenu* m) { m->ButtonClose(); }), kDialogSign);

    // The list of owned heroes.
    auto [scroll, content] = Scrolling("HeroList", "HeroListContent", f, {320, 620}, {-590, -40}, Color{0, 0, 0, 0.25f}, true);
    // Both contentTransform and viewportContent refer to the same content object, once as a
    // transform and once as a game object. Replacing the content means setting both.
    w->scrollRect = scroll;
    w->contentTransform = content;
    w->viewportContent = content->gameObject();

    // The preview, its escort locks and level requirements.
    RectTransform* previewBox = Box("HeroPreview", f, {512, 512}, {-80, 20});
    w->heroPreview = previewBox->gameObject()->AddComponent<engine::RawImage>();
    // The preview is only a picture; it must not catch the pointer and keep it from what lies
    // beneath.
    w->heroPreview->raycastTarget = false;
    // The numbers on the locks are hero levels: the row says so.
    Translated("EscortLevelsTitle", f, {560, 28}, {-80, -252}, 20, "HEROES/escort_levels");
    // One lock and one level text for each escort slot, pushed in slot order, so index i in both
    // lists belongs to the stage's slot i.
    for (int i = 0; i < HeroPreviewManager::kEscortSlots; ++i) {
        // The locks run rightwards in steps of 72 from x -332: slot 0 at -332, slot 1 at -260.
        // Each is 60 wide, which leaves a gap of 12.
        const Vec2 at{-80 - 252 + 72.0f * static_cast<float>(i), -298};
        GameObject* lock = Picture("SoldierLock_" + std::to_string(i), f, {60, 60}, at, "Lock", Color{0.2f, 0.2f, 0.2f, 0.9f})->gameObject();
        w->soldierLocks.emplace_back(lock);
        // The text is a child of its lock, so hiding the lock hides the level requirement with it.
        w->soldierLvlReq.emplace_back(Words("SoldierLvlReq_" + std::to_string(i), lock->transform(), {60, 30}, {0, -10}, 18));
    }

    // The skin browser under the preview.
    GameObject* header = Box("SkinSelectionHeader", f, {520, 70}, {-80, -370})->gameObject();
    // The skin browser sits on the window's root, not on the header it controls, so hiding the
    // header does not switch the browser itself off.
    auto* skins = root->AddComponent<HeroesUISkinSelection>();
    skins->_skinSelectionHeader = header;
    skins->_prevSkinButton =
        SignButton("ButtonPrevSkin", header->transform(), {70, 60}, {-220, 0}, "<",
                   On(skins, [](HeroesUISkinSelection* s) { s->PrevSkinButton(); }), kDialogSign)
            ->gameObject();
    skins->_nextSkinButton =
        SignButton("ButtonNextSkin", header->transform(), {70, 60}, {220, 0}, ">",
                   On(skins, [](HeroesUISkinSelection* s) { s->NextSkinButton(); }), kDialogSign)
            ->gameObject();
    skins->_skinNameLabel = Words("SkinName", header->transform(), {340, 60}, {0, 0}, 26);
    // The story button hangs on the frame, not on the header. Hiding the header leaves it visible,
    // so it has to be shown and hidden through its own field.
    skins->_storyButton =
        Press("ButtonSkinStory", f, {180, 56}, {260, -370}, "HEROES/skin_story", On(skins, [](HeroesUISkinSelection* s) { s->ShowSkinStory(); }))
            ->gameObject();
    // Links the two components on the root, so that the window can reach the skin browser
    // directly.
    w->_heroesUISkinSelection = skins;

    // Stats, gains and the upgrade.
    const char* statNames[3] = {"Health", "Attack", "Defence"};
    // These arrays hold the addresses of the component's fields, so one loop can fill six of them.
    // Names, stats and gains must keep the same order, or a value would appear beside the wrong
    // label.
    engine::Ref<engine::Text>* stats[3] = {&w->hpStatText, &w->attackStatText, &w->defenseStatText};
    engine::Ref<engine::Text>* gains[3] = {&w->hPStatUpgrade, &w->attackStatUpgrade, &w->defenseStatUpgrade};
    for (int i = 0; i < 3; ++i) {
        // The rows stand 70 apart at y 140, 70 and 0. The stat's name also goes into the object
        // names and the translation key: Health gives StatHealth, GainHealth and
        // HEROES/stat_Health.
        const float y = 140 - 70.0f * static_cast<float>(i);
        Translated(std::string("Label") + statNames[i], f, {200, 50}, {330, y}, 24, std::string("HEROES/stat_") + statNames[i]);
        *stats[i] = Words(std::string("Stat") + statNames[i], f, {140, 50}, {480, y}, 26);
        *gains[i] = Words(std::string("Gain") + statNames[i], f, {140, 50}, {620, y}, 26);
    }
    w->upgradeButton = Press("ButtonUpgradeHero", f, {260, 70}, {470, -100}, "HEROES/upgrade",
                             On(w, [](UIHeroesMenu* m) { m->UpgradeCurrentHero(); }));
    Picture("HeroUpgradePriceIcon", f, {34, 34}, {430, -160}, "IconPotion");
    w->heroUpgradePrice = Words("HeroUpgradePrice", f, {110, 40}, {510, -160}, 24, "", engine::TextAnchor::MiddleLeft);
    Picture("PotionsCounterIcon", f, {40, 40}, {580, 350}, "IconPotion");
    w->gemsCounter = Words("PotionsCounter", f, {100, 40}, {660, 350}, 26, "", engine::TextAnchor::MiddleLeft);
    w->heroShortcutButton = Press("ButtonHeroesStore", f, {260, 60}, {470, -240}, "HEROES/store",
                                  On(w, [](UIHeroesMenu* m) { m->ButtonOpenStore(); }));

    // The two battle slots.
    for (int slot = 0; slot < 2; ++slot) {
        // The slot number is captured by value, because the click comes long after the loop has
        // ended. The buttons stand at x 360 and 540, and their caption is empty since a portrait
        // covers them.
        engine::Button* b = Press("ButtonAssignHero_" + std::to_string(slot), f, {120, 120}, {360.0f + 180.0f * slot, -340}, "",
                                  On(w, [slot](UIHeroesMenu* m) { m->ButtonAssignHero(slot); }));
        (slot == 0 ? w->heroSlotButton : w->secondHeroSlotButton) = b;
        // Portraits are added in slot order, so the list index equals the number passed to
        // ButtonAssignHero. Each starts with the component's picture for an empty slot.
        w->heroPortrait.emplace_back(Picture("SlotPortrait_" + std::to_string(slot), b->transform(), {96, 96}, {0, 0}, w->emptyPortait));
    }
    // Only the second slot has a sign. It starts as the lock and hangs on the frame at the
    // button's upper right corner, so it is not tied to the button's own visibility.
    w->secondHeroSlotImage = Picture("SecondSlotSign", f, {60, 60}, {630, -260}, w->assignLock);
    return root;
}

// --- pop-ups ----------------------------------------------------------------------------

GameObject* BuildRecruitPopup(Transform* parent) {
    // The pop-up serves both heroes and mercenaries, which is why it receives both portrait lists.
    GameObject* root = Canvas("CanvasNewCharacter", parent, kPopupOrder);
    auto* p = root->AddComponent<UIUnlockCharacter>();
    p->spriteHeroes = HeroPortraits();
    p->spriteMercenaries = MercenaryPortraits();
    Shade(root->transform());
    Transform* f = Frame("NewCharacterFrame", root->transform(), {700, 560}, {0, 0})->transform();
    p->textTitle = Words("TextTitle", f, {640, 60}, {0, 230}, 34);
    p->imageCharacter = Picture("ImageCharacter", f, {200, 200}, {0, 90}, "HeroPortrait");
    p->textName = Words("TextName", f, {600, 50}, {0, -30}, 30);
    p->textDescription = Words("TextDescription", f, {600, 90}, {0, -100}, 22);
    engine::Button* store = Press("ButtonUnlockStore", f, {280, 70}, {0, -210}, "HEROES/recruit",
                                  On(p, [](UIUnlockCharacter* u) { u->ButtonPressStore(); }));
    p->buttonChest = store->gameObject();
    // The store's picture (a crown, or a sword and coin) is a badge at the button's left, the word beside it:
    // drawn as the button itself, the word lay across the picture.
    engine::Image* badge = Picture("ButtonUnlockStoreBadge", store->transform(), {66, 48}, {-95, 0}, "");
    // Leaves the pointer to the button beneath, so a press on the badge counts as a press on the
    // button.
    badge->raycastTarget = false;
    p->imageButtonStore = badge;
    // The caption is looked up by the button's name with Text added, so renaming the button means
    // changing this string too. If it is not found, the layout step is skipped. Otherwise the 280
    // wide button gives a text box of 280 - 130 = 150, moved right by 45: it spans -30 to 120,
    // while the badge ends at -62.
    if (Transform* caption = store->transform()->Find("ButtonUnlockStoreText")) {
        RectTransform* box = RectTransform::Of(caption->gameObject());
        box->sizeDelta = {-130, 0};   // stretched over the button less the badge's side
        box->SetAnchoredPosition({45, 0});
    }
    engine::Button* close = SignButton("ButtonUnlockClose", f, {76, 76}, {310, 240}, "X",
                                       On(p, [](UIUnlockCharacter* u) { u->ButtonPressClose(); }), kDialogSign);
    p->buttonClose = close->gameObject();
    // The pop-up starts without its close button and without the tavern line. Both are kept in
    // fields so the component can switch them on when they apply.
    p->buttonClose->SetActive(false);
    GameObject* tavern = Translated("TavernHero", f, {600, 40}, {0, 170}, 22, "HEROES/tavern_hero")->gameObject();
    p->tavernHeroObject = tavern;
    tavern->SetActive(false);
    return root;
}

// One builder for two templates: the flag sets the unlock type, and the name tells the canvases
// apart. There is no shade and no button, so the banner takes no choice from the player.
GameObject* BuildRecruitedBanner(Transform* parent, const char* name, bool mercenary) {
    GameObject* root = Canvas(name, parent, kPopupOrder + 5);
    auto* b = root->AddComponent<AnimationUnlockCharacter>();
    b->unlockType = mercenary ? AnimationUnlockCharacter::CardUnlock::Mercenary : AnimationUnlockCharacter::CardUnlock::Hero;
    b->spriteHeroes = HeroPortraits();
    b->spriteMercenaries = MercenaryPortraits();
    Transform* f = Frame("RecruitedFrame", root->transform(), {620, 200}, {0, 300})->transform();
    b->imagePortrait = Picture("ImagePortrait", f, {150, 150}, {-210, 0}, "HeroPortrait");
    Translated("TextRecruited", f, {400, 50}, {80, 40}, 28, "HEROES/recruited");
    b->textName = Words("TextName", f, {400, 50}, {80, -30}, 30);
    return root;
}

// The reward can be left in two ways: the large button hands over to the component to open the
// heroes panel, while the X simply destroys the pop-up.
GameObject* BuildSkinAwarded(Transform* parent) {
    GameObject* root = Canvas("CanvasNewSkin", parent, kPopupOrder);
    auto* p = root->AddComponent<UISkinAwarded>();
    Shade(root->transform());
    Transform* f = Frame("NewSkinFrame", root->transform(), {700, 600}, {0, 0})->transform();
    Translated("TextNewSkin", f, {640, 60}, {0, 250}, 34, "HEROES/new_skin");
    p->_heroSkinPortrait = Picture("SkinPortrait", f, {260, 260}, {0, 70}, "SkinPortrait");
    p->_skinNameLabel = Words("SkinName", f, {600, 50}, {0, -110}, 30);
    engine::Button* heroes = Press("ButtonNewSkinHeroes", f, {300, 76}, {0, -210}, "HEROES/see_skin",
                                   On(p, [](UISkinAwarded* s) { s->OpenHeroesPanel(); }));
    // The glow is larger than its 300 by 76 button, so it shows as a rim of 15 at the sides and 12
    // above and below. As a child it moves and hides with the button.
    p->_buttonGlow = Picture("ButtonGlow", heroes->transform(), {330, 100}, {0, 0}, "TutorialGlow", Color{1, 0.9f, 0.3f, 0.8f});
    // The player may also leave the reward for later.
    SignButton("ButtonNewSkinClose", f, {76, 76}, {310, 260}, "X",
               On(p, [](UISkinAwarded* s) { engine::Destroy(s->gameObject()); }), kDialogSign);
    return root;
}

// --- arena ------------------------------------------------------------------------------

GameObject* BuildEventCard(Transform* parent) {
    RectTransform* rect = RectTransform::Create("EventCard", parent, {360, 560});
    // Anchored to the left edge at mid-height, to suit a row that grows to the right. The height
    // of 560 is what the arena's 600 high view leaves after 20 of padding above and below.
    rect->anchorMin = rect->anchorMax = {0.0f, 0.5f};
    rect->pivot = {0.0f, 0.5f};
    GameObject* go = rect->gameObject();
    go->AddComponent<engine::Image>()->color = Color{0.26f, 0.21f, 0.16f, 1};
    auto* card = go->AddComponent<ColliseumUIEventLayout>();
    Transform* t = rect->transform();
    card->EventPortrait = Picture("EventPortrait", t, {320, 260}, {0, 120}, "EventPortrait");
    card->TitleLabel = Words("EventTitle", t, {340, 50}, {0, -40}, 28);
    card->subtitleBanner = Translated("EventSubtitle", t, {340, 36}, {0, -80}, 20, "TICKETS/new")->gameObject();
    Translated("EventProgressWord", t, {190, 40}, {-50, -118}, 22, "TICKETS/progress")->alignment = engine::TextAnchor::MiddleRight;
    card->EventProgressLabel = Words("EventProgress", t, {110, 40}, {110, -118}, 26, "", engine::TextAnchor::MiddleLeft);
    // Both play buttons go into one box, so that a finished event can hide them with a single
    // entry in objectsToHideOnCompleted.
    GameObject* buttons = Box("PlayButtons", t, {340, 80}, {0, -210})->gameObject();
    // The ticket and ad buttons share the same place and size, so they are alternatives: shown
    // together, one would cover the other. Their built-in captions stay empty because the
    // component writes to the separate labels.
    card->TicketsPlayButton = Press("ButtonPlayTicket", buttons->transform(), {260, 70}, {0, 0}, "",
                                    On(card, [](ColliseumUIEventLayout* c) { c->PlayEventForTicket(); }));
    card->EventPlayButtonLabel = Words("LabelPlayTicket", card->TicketsPlayButton->transform(), {260, 70}, {0, 0}, 26);
    card->AdsPlayButton = Press("ButtonPlayAd", buttons->transform(), {260, 70}, {0, 0}, "",
                                On(card, [](ColliseumUIEventLayout* c) { c->PlayEventForAd(); }));
    card->EventPlayButtonLabelAds = Words("LabelPlayAd", card->AdsPlayButton->transform(), {260, 70}, {0, 0}, 26);
    card->objectsToHideOnCompleted.emplace_back(buttons);
    // Takes the place of the play buttons at y -210. It starts hidden and is listed among the
    // objects to show on completion, so the two states swap without any layout change.
    GameObject* done = Words("EventCompleted", t, {340, 70}, {0, -210}, 30, "Completed")->gameObject();
    done->SetActive(false);
    card->objectsToShowOnCompleted.emplace_back(done);
    return go;
}

// Only the frame, the ticket line and an empty row are built here. The event cards are made from
// LayoutsTemplate and belong under EventsLayoutContainer.
GameObject* BuildArenaWindow(Transform* parent) {
    GameObject* root = Canvas("Colliseum", parent, kWindowOrder);
    auto* w = root->AddComponent<ColliseumUiController>();
    w->LayoutsTemplate = kEventCardTemplate;
    Shade(root->transform());
    Transform* f = Frame("ColliseumFrame", root->transform(), {1560, 860}, {0, 0})->transform();
    Translated("ColliseumTitle", f, {800, 60}, {0, 380}, 38, "TICKETS/title");
    SignButton("ButtonCloseColliseum", f, {76, 76}, {730, 380}, "X",
               On(w, [](ColliseumUiController* c) { c->ButtonPressClose(); }), kDialogSign);
    Picture("TicketIcon", f, {60, 60}, {-660, 300}, "Ticket");
    w->TicketsCounter = Words("TicketsCounter", f, {120, 50}, {-570, 300}, 30);
    w->TicketsRenovationLabel = Words("TicketsRenovation", f, {700, 40}, {-100, 300}, 22);

    auto [scroll, content] = Scrolling("EventsView", "EventsContent", f, {1480, 600}, {0, -60}, Color{0, 0, 0, 0.2f}, false);
    // The layout group places the cards side by side, so cards need no position of their own. It
    // sits on the content object, which is also the container handed to the window.
    auto* row = content->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    row->spacing = 20;
    row->padding = engine::RectOffset{20, 20, 20, 20};
    w->scrollRect = scroll;
    w->EventsLayoutContainer = content->gameObject();
    return root;
}

// One page is visible at a time: the title, picture and text are single objects whose content
// changes as the arrows call OnPrevNews and OnNextNews.
GameObject* BuildStoryPopup(Transform* parent) {
    GameObject* root = Canvas("CanvasEventStory", parent, kPopupOrder);
    auto* p = root->AddComponent<EventStoryPopup>();
    Shade(root->transform());
    Transform* f = Frame("StoryFrame", root->transform(), {1100, 760}, {0, 0})->transform();
    p->title = Words("StoryTitle", f, {900, 60}, {0, 330}, 36);
    p->pageImage = Picture("StoryPicture", f, {760, 380}, {0, 80}, "StoryPicture");
    p->pageText = Words("StoryText", f, {960, 140}, {0, -200}, 24);
    p->PrevPageButton = SignButton("ButtonStoryPrev", f, {80, 80}, {-500, 80}, "<",
                                   On(p, [](EventStoryPopup* s) { s->OnPrevNews(); }), kDialogSign)->gameObject();
    p->NextPageButton = SignButton("ButtonStoryNext", f, {80, 80}, {500, 80}, ">",
                                   On(p, [](EventStoryPopup* s) { s->OnNextNews(); }), kDialogSign)->gameObject();
    p->CloseButton = SignButton("ButtonStoryClose", f, {76, 76}, {510, 330}, "X",
                                On(p, [](EventStoryPopup* s) { s->ClosePopup(); }), kDialogSign)->gameObject();
    // The play button runs the same ClosePopup as the X. It starts hidden, so at first the X is
    // the way out.
    p->PlayButton = Press("ButtonStoryPlay", f, {260, 70}, {0, -320}, "TAVERN/play", On(p, [](EventStoryPopup* s) { s->ClosePopup(); }))->gameObject();
    p->PlayButton->SetActive(false);
    return root;
}

GameObject* BuildHeroRequired(Transform* parent) {
    GameObject* root = Canvas("CanvasHeroRequired", parent, kPopupOrder);
    auto* p = root->AddComponent<ColliseumHeroRequired>();
    // Each entry pairs a portrait with the enum name of the hero's type, so the pop-up can look a
    // portrait up by that name. Without the config the list stays empty and the pop-up is still
    // built.
    if (auto heroes = ConfigHeroesData::Load())
        for (const auto& hero : heroes->heroes) p->heroesPortraits.push_back({hero.heroPortrait, std::string(EnumName(hero.heroType))});
    Shade(root->transform());
    Transform* f = Frame("HeroRequiredFrame", root->transform(), {700, 560}, {0, 0})->transform();
    p->heroTitle = Words("HeroRequiredTitle", f, {640, 60}, {0, 230}, 34);
    p->heroPortrait = Picture("HeroRequiredPortrait", f, {200, 200}, {0, 80}, "HeroPortrait");
    p->description = Words("HeroRequiredText", f, {620, 100}, {0, -80}, 22);
    Press("ButtonHeroRequiredStore", f, {280, 70}, {0, -210}, "HEROES/store",
          On(p, [](ColliseumHeroRequired* h) { h->ButtonPressStore(); }));
    SignButton("ButtonHeroRequiredClose", f, {76, 76}, {310, 240}, "X",
               On(p, [](ColliseumHeroRequired* h) { h->ButtonPressClose(); }), kDialogSign);
    return root;
}

// Both components sit on the canvas root while the button is a child. The button can therefore be
// hidden without switching off the check that decides about it.
GameObject* BuildArenaButton(Transform* parent) {
    GameObject* root = Canvas("CanvasColliseumButton", parent, kButtonOrder);
    auto* check = root->AddComponent<ColliseumButtonCheck>();
    auto* open = root->AddComponent<OpenEventsWindow>();
    RectTransform* anchor = RectTransform::Create("ColliseumButtonAnchor", root->transform(), {140, 140});
    // Tied to the right edge at mid-height, so the button keeps its distance from the edge at any
    // screen width: 90 inwards and 120 above the middle.
    anchor->anchorMin = anchor->anchorMax = {1.0f, 0.5f};
    anchor->SetAnchoredPosition({-90, 120});
    engine::Button* button = Press("ButtonPressColliseum", anchor->transform(), {130, 130}, {0, 0}, "TICKETS/arena",
                                   On(open, [](OpenEventsWindow* o) { o->OpenEventsPanel(); }));
    MedallionButton(button, "ButtonHomeArena");
    check->button = button->gameObject();
    check->exclamation = Picture("ColliseumExclamation", button->transform(), {44, 44}, {50, 50}, "Exclamation", Color{1, 0.8f, 0.1f, 1});
    // The exclamation mark and the button both start hidden, so nothing flashes up before the
    // check has run. The mark is the button's child and cannot be seen while the button is off.
    check->exclamation->gameObject()->SetActive(false);
    button->gameObject()->SetActive(false);
    return root;
}

// The arena's persistent object: the manager with its ticket timer, and the
// arena button it places in every main scene.
class ArenaShell : public engine::Component {
public:
    void Awake() override {
        engine::SceneManager::sceneLoaded().Add(engine::Bind(this, &ArenaShell::OnSceneLoaded));
        // The returned instance is not used here, so the call matters only for what Instance()
        // itself does at this moment.
        HeroesSkinsManager::Instance();
    }
    // Removal has to name the same object and method as the Add in Awake. A subscription left
    // behind would call into a destroyed component at the next scene load.
    void OnDestroy() override { engine::SceneManager::sceneLoaded().Remove(engine::Bind(this, &ArenaShell::OnSceneLoaded)); }

private:
    // Runs on each scene load but acts only for MainScene. The load mode is ignored, so an
    // additive load counts too. The template check lets the manager work in a setup where the
    // arena button was not registered.
    void OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode) {
        if (scene.name == "MainScene" && engine::Resources::HasTemplate(kArenaButtonTemplate))
            engine::Resources::Instantiate(kArenaButtonTemplate);
    }
};

GameObject* BuildArenaManager(Transform* parent) {
    GameObject* root = GameObject::Create("ColliseumEventsManager", parent);
    auto* arena = root->AddComponent<ColliseumEventsManager>();
    // The timer counts down from 4 * 60 * 60 = 14400 seconds and is created under the manager's
    // own key. It is shared, so others may hold it alongside the manager.
    TarvelTimerConfiguration renewal;
    renewal.time = kTicketRenewalSeconds;
    renewal.countdown = true;
    arena->TicketsTimer = std::make_shared<TarvelTimer>(renewal, ColliseumEventsManager::kTimerKey);
    root->AddComponent<ArenaShell>();
    return root;
}

} // namespace

// Gives an already built hero the same skin parts that BuildPreviewHero gives a preview figure. A
// null hero is ignored. Calling it twice on one hero would add a second changer and a second ring.
void AddSkinParts(GameObject* hero) {
    if (!hero) return;
    GameObject* figure = nullptr;
    // Rider is searched for through the whole tree before Model is tried, so a mounted hero that
    // has both gets its skin on the rider. Inactive children are included, and the first match
    // ends the search.
    for (const char* name : {"Rider", "Model"})
        if (!figure) {
            for (auto* t : hero->GetComponentsInChildren<Transform>(true))
                if (t->gameObject()->name == name) {
                    figure = t->gameObject();
                    break;
                }
        }
    auto* changer = hero->AddComponent<SkinChanger>();
    // With neither name found the changer keeps its default renderer field, while the ring and its
    // component are still added.
    if (figure) changer->spriteResolver = figure->GetComponentInChildren<engine::SpriteRenderer>(true);
    AddRing(hero, hero->AddComponent<RepairSkin>());
}

// Registration only stores builders; the hero previews are the exception in that their paths come
// from the config, which therefore has to be available by now.
void RegisterHeroAndArenaTemplates() {
    using engine::Resources;
    Resources::RegisterTemplate("UI/Heroes", BuildHeroesWindow);
    Resources::RegisterTemplate(kHeroRowTemplate, BuildHeroRow);
    Resources::RegisterTemplate(kPreviewStageTemplate, BuildPreviewStage);
    // Registers one template for each pair of kind and tier, 4 * 6 = 24 in all. Both loop
    // variables are captured by value; kind points to a string literal, so the pointer stays valid
    // after the loop.
    for (int t = 0; t < kEscortTiers; ++t)
        for (const char* kind : kEscortKinds)
            Resources::RegisterTemplate(EscortPath(kind, t), [kind, t](Transform* p) { return BuildEscort(kind, t, p); });
    // Without the config no preview heroes are registered, but the templates below still are.
    if (auto heroes = ConfigHeroesData::Load())
        for (const auto& hero : heroes->heroes) {
            // The path comes from nameHeroTemplate, while the figure is built from the enum name,
            // so the two may differ. The name is copied into the lambda as a string and does not
            // depend on the config staying loaded.
            const std::string name(EnumName(hero.heroType));
            Resources::RegisterTemplate(std::string(HeroUnitData::HEROES_PREFIX) + hero.nameHeroTemplate,
                                        [name](Transform* p) { return BuildPreviewHero(name, p); });
        }
    Resources::RegisterTemplate(UIUnlockCharacter::kTemplatePath, BuildRecruitPopup);
    // The two recruited banners share a builder, so small lambdas supply the canvas name and the
    // mercenary flag that a plain builder function could not receive.
    Resources::RegisterTemplate(AnimationUnlockCharacter::kHeroTemplatePath,
                                [](Transform* p) { return BuildRecruitedBanner(p, "CanvasUnlockHero", false); });
    Resources::RegisterTemplate(AnimationUnlockCharacter::kMercenaryTemplatePath,
                                [](Transform* p) { return BuildRecruitedBanner(p, "CanvasUnlockMercenary", true); });
    Resources::RegisterTemplate(UISkinAwarded::kTemplatePath, BuildSkinAwarded);

    Resources::RegisterTemplate("UI/Colliseum", BuildArenaWindow);
    Resources::RegisterTemplate(kEventCardTemplate, BuildEventCard);
    Resources::RegisterTemplate(EventStoryPopup::kTemplatePath, BuildStoryPopup);
    Resources::RegisterTemplate(ColliseumHeroRequired::kTemplatePath, BuildHeroRequired);
    Resources::RegisterTemplate(kArenaButtonTemplate, BuildArenaButton);
    Resources::RegisterTemplate(kArenaManagerTemplate, BuildArenaManager);

}

} // namespace content
