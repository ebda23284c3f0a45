/*
 * Builds the campaign map in code, from the layout that MapLayout loads: camera, cities, windows,
 * display and the controllers that run them. RegisterMapScene only stores recipes, the scene under
 * its name and the cards and dialogs under template paths, and objects appear when one of those is
 * asked for. BuildMapScene makes the camera and cities first, then the two windows, then the
 * display, and passes the parts to each other as references, so each part must exist before it is
 * handed on. The small components at the top correct a city's marks in LateUpdate from what its
 * CityIcon or label holds at that moment.
 */
#include "content/MapScene.h"

#include <string>
#include <vector>

#include "content/NewsTemplates.h"
#include "content/UiKit.h"
#include "battle/TimeController.h"
#include "battle/TutorialController.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/RectMask2D.h"
#include "engine/RectTransform.h"
#include "engine/Numbers.h"
#include "engine/Resources.h"
#include "engine/ScrollRect.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "framework/TarvelInjector.h"
#include "framework/TranslationTextUI.h"
#include "map/AnimationVictoryMap.h"
#include "map/CityIcon.h"
#include "map/LoadingAnimation.h"
#include "map/MapController.h"
#include "map/MapLayout.h"
#include "map/Touch_Map.h"
#include "map/UIDefendColonyMenu.h"
#include "map/UIIncomeColonies.h"
#include "map/UIMapController.h"
#include "map/UISlotArmy.h"
#include "map/UIUnitCard.h"
#include "map/UIUnitCardMove.h"
#include "map/UIWindowAttack.h"
#include "map/UIWindowUpgradeColony.h"
#include "map/WaveDravikan.h"
#include "state/PlayerSaveController.h"
#include "state/HeroUnitData.h"

namespace content {
namespace {

// The land picture's size and centre in map units: it reaches past the farthest cities.
constexpr float kMapGroundSize[2] = {66.0f, 43.0f};
// With the size above, the picture covers x from -26 to 40 and y from -26 to 17. A city placed
// outside that range would stand off the land.
constexpr float kMapGroundCentre[2] = {7.0f, -4.5f};

using namespace kit;

// A city's strength is written beside crossed swords: the swords show with the number.
class StrengthMark : public engine::Component {
public:
    // Both are references that can come back empty. Without the swords nothing is done, and
    // without the label the swords are switched off.
    engine::Ref<engine::Text> label;
    engine::Ref<engine::SpriteRenderer> swords;
    void LateUpdate() override {
        // The label is read instead of the city's state, so whatever clears the text or hides its
        // object also takes the swords away. Only the renderer is switched, which leaves the
        // swords' object active.
        if (engine::SpriteRenderer* s = swords.get()) {
            const engine::Text* t = label.get();
            s->SetEnabled(t && !t->text.empty() && t->gameObject()->activeInHierarchy());
        }
    }
};

// A colony's level under its castle on the invasion map ("Level 3"): the castle's pips alone have no word.
class ColonyLevelTag : public engine::Component {
public:
    // This component sits on the city and the tag is a separate child. Hiding the tag therefore
    // leaves the component's own object active, and it can show the tag again later.
    engine::Ref<CityIcon> icon;
    engine::Ref<engine::Text> text;
    engine::Ref<engine::GameObject> tag;
    void LateUpdate() override {
        const CityIcon* c = icon.get();
        engine::GameObject* t = tag.get();
        if (!c || !t) return;
        // Index 0 is the home city, which has no level tag. The upper bound also protects the read
        // of CitiesLevel below, so this test has to come before it.
        const bool shown = c->isConquered && c->cityIndex > 0 && c->cityIndex < PlayerSaveController::kCities &&
                           c->settedMapMode == MapMode::Invasion;
        t->SetActive(shown);
        if (!shown) return;
        // Levels are stored from 0 and shown from 1: a stored 2 is written as 3.
        const int level = PlayerSaveController::CitiesLevel[static_cast<size_t>(c->cityIndex)];
        // Written again only when the level or the language changes: the map has many colonies.
        engine::Text* label = text.get();
        // A missing label returns before anything is remembered, so the text is still written once
        // a label is there. The revision is compared as well because the same level reads
        // differently in another language.
        if (!label || (level == written_ && engine::Localization::Revision() == revision_)) return;
        written_ = level;
        revision_ = engine::Localization::Revision();
        label->text = engine::Numbers::Format(engine::Localization::Get("HUD/level_n"), {std::to_string(level + 1)});
    }

private:
    // -1 lies below the levels, which count from 0, so the first pass that shows the tag writes
    // the text.
    int written_ = -1;
    unsigned revision_ = 0;
};

// Keeps a city's strength plate (label, swords, stars) at an enemy city's label size in the world, and puts a
// defended colony's under its castle: the colony's holder is shrunk to a fifth in the castle's middle.
class StrengthPlate : public engine::Component {
public:
    // The scale wanted in the world, after the city's, the holder's and the plate's own scales are
    // multiplied together.
    static constexpr float kWorldScale = 0.2f;       // an enemy city's label: city scale 0.2, holder 1
    static constexpr float kColonyPlateY = -1.25f;   // under the castle, in the city's own units
    engine::Ref<CityIcon> icon;
    void LateUpdate() override {
        // The plate must be a child of the holder, and the holder a child of the city: the sums
        // below undo exactly those two steps. With a link missing, the plate is left as it is.
        const CityIcon* c = icon.get();
        Transform* holder = transform()->parent();
        if (!c || !holder || !holder->parent()) return;
        // In every other state the plate follows its holder unchanged. The reset is needed because
        // a plate enlarged for a defended colony would otherwise keep that size and offset after
        // the mode changes.
        if (!(c->isConquered && c->settedMapMode == MapMode::DefendColony)) {
            transform()->localScale = {1, 1, 1};
            transform()->localPosition = {0, 0, 0};
            return;
        }
        // The city's part is taken from the conquered scale constant and not from its transform,
        // while the holder's scale is read as it stands now.
        const float hs = holder->localScale.x, cs = CityIcon::kConqueredScale;
        // Both results below divide by the holder's scale, so a holder shrunk to nothing leaves
        // the plate at its last size and place.
        if (hs <= 0.0f) return;
        // Solves city scale * holder scale * k = kWorldScale. With a city scale of 0.5 and a
        // holder at 0.2, for example, k is 0.2 / 0.1 = 2.
        const float k = kWorldScale / (cs * hs);
        transform()->localScale = {k, k, k};
        const engine::Vec3 at = holder->localPosition;
        // A point p in the holder lies at holder position + hs * p in the city, and this solves
        // that for (0, kColonyPlateY). With the holder at y -0.25 and hs 0.2, p.y is -1 / 0.2 =
        // -5, and -0.25 + 0.2 * -5 gives -1.25 again.
        transform()->localPosition = {-at.x / hs, (kColonyPlateY - at.y) / hs, 0.0f};
    }
};


// The canvases stack by these orders: the display at 10, windows and dialogs at 90, the victory
// crystal at 190 and the loading screen at 200. A new canvas needs a value that keeps it on the
// right side of these.
constexpr int kDisplayOrder = 10;

// A gold price: the coin, the amount beside it (left-aligned), and the rule that hides the coin without one.
engine::Text* CoinPrice(const std::string& name, Transform* parent, Vec2 at, float coinSize, Vec2 textSize, int fontSize);
constexpr int kWindowOrder = 90;
constexpr int kLoadingOrder = 200;
constexpr auto kMid = engine::TextAnchor::MiddleCenter;
// Must stay above kWindowLook. Objects in one file are initialised in the order they stand, and
// WindowLook reads this colour while kWindowLook is being built.
const Color kLight = Color::white();
kit::ButtonLook WindowLook(const std::string& sprite) { return {sprite, Color::white(), 22, kLight}; }
const kit::ButtonLook kWindowLook = WindowLook("ButtonWindow");

// A picture button telling how many new characters wait in the store: the
// count in a red disc at its top corner, what they are on a dark band under it.
// Returns the count's text.
engine::Text* NotificationBadge(engine::Button* button, const std::string& countName, const std::string& wordKey) {
    Transform* t = button->transform();
    // The band and the disc are placed from the button's size, so the button must have its final
    // size before this is called. A later resize would not move them.
    const Vec2 size = RectTransform::Of(button->gameObject())->sizeDelta;
    // The band straddles the button's lower edge. For a 90 by 90 button it is 130 wide with its
    // centre at y -49, so it reaches from -36 to -62.
    engine::Image* band = Picture(countName + "Band", t, {size.x + 40, 26}, {0, -size.y / 2 - 4}, "",
                                  Color{0.11f, 0.07f, 0.04f, 0.9f});
    Translated(countName + "Word", band->transform(), {size.x + 36, 24}, {0, 0}, 17, wordKey, kMid,
               Color{0.98f, 0.94f, 0.82f, 1});
    // The disc's centre lies 8 inside the top right corner, at (37, 37) for a 90 by 90 button, so
    // most of it overlaps the picture and the rest sticks out.
    engine::Image* disc = Picture(countName + "Disc", t, {34, 34}, {size.x / 2 - 8, size.y / 2 - 8}, "Sprites/UI/CountBadge");
    return Words(countName, disc->transform(), {30, 30}, {0, 0}, 19, "", kMid, kLight);
}

// Puts both anchors and the pivot on one point, so a position is then the distance between that
// point of the rect and the same point of its parent. With {0.5, 1} the top edge hangs from the
// parent's top edge. It returns the rect so it can wrap a Create call.
RectTransform* Anchored(RectTransform* rect, Vec2 anchor) {
    rect->anchorMin = rect->anchorMax = anchor;
    rect->pivot = anchor;
    return rect;
}

// --- the city icons ----------------------------------------------------------------------------

// The land under the cities: both regions, their coasts and roads, drawn as one picture.
void BuildMapGround(const MapLayout& layout) {
    GameObject* go = GameObject::Create("MapGround");
    auto* sr = go->AddComponent<engine::SpriteRenderer>();
    sr->sprite = "Sprites/Map/World";
    sr->size = {kMapGroundSize[0], kMapGroundSize[1]};
    // Below the cities, which are at 2, and below everything attached to them, so the land never
    // covers a mark.
    sr->sortingOrder = -10;
    go->transform()->localPosition = {kMapGroundCentre[0], kMapGroundCentre[1], 1.0f};
    (void)layout;
}

// The light plate under a city's strength or a colony's level, and its text (world units).
engine::SpriteRenderer* MapPlate(GameObject* go, Vec2 size) {
    auto* plate = go->AddComponent<engine::SpriteRenderer>();
    plate->sprite = "Sprites/Map/Label";
    plate->size = size;
    plate->color = {1, 1, 1, 0.85f};
    // A city's parts stack by number: castle 2, plate 3, text and swords 4, stars 5, plus sign 6
    // and its words 7. The plate is returned so that a caller can raise it, as the plus sign's tag
    // does.
    plate->sortingOrder = 3;
    return plate;
}

// Text needs a canvas, so each label gets a small one of its own that stands in the world and
// moves and scales with the city. Its size and font size are in the parent's units, which is why a
// font size of 1 is readable here.
engine::Text* MapPlateText(const std::string& name, Transform* parent, Vec2 size) {
    GameObject* go = GameObject::Create(name, parent);
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::WorldSpace;
    canvas->sortingOrder = 4;
    // The label lies over the castle's surroundings, and touches there are meant for the city's
    // collider.
    canvas->acceptsTouches = false;
    RectTransform::Of(go)->sizeDelta = size;
    auto* text = go->AddComponent<engine::Text>();
    text->fontSize = 1;
    text->color = Color::white();
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->raycastTarget = false;
    return text;
}

// Works in two passes: the first makes an icon for every record, the second joins them. The result
// has the same length and order as layout.cities, so an index means the same city in both.
std::vector<engine::Ref<CityIcon>> BuildCities(const MapLayout& layout) {
    BuildMapGround(layout);
    GameObject* root = GameObject::Create("Cities");
    std::vector<engine::Ref<CityIcon>> icons;
    for (size_t i = 0; i < layout.cities.size(); ++i) {
        const MapCityRecord& record = layout.cities[i];
        // The first record is the home city by position alone. Reordering the layout would give
        // its picture, its size and its lack of a collider to another city.
        const bool home = i == 0;
        GameObject* go = GameObject::Create("City_" + std::to_string(i), root->transform());
        go->transform()->localPosition = {record.x, record.y, 0.0f};
        const float scale = home ? 0.6f : CityIcon::kEnemyScale;
        go->transform()->localScale = {scale, scale, scale};
        auto* sprite = go->AddComponent<engine::SpriteRenderer>();
        // An enemy city shows its faction's colours.
        sprite->sprite = home ? "Sprites/Map/City_Home" : "Sprites/Map/City_" + record.faction;
        // Drawn smaller than the closest two cities are apart, so none covers another.
        sprite->size = {2.0f, 2.0f};
        // Above the land at -10 and below the plates at 3.
        sprite->sortingOrder = 2;
        auto* icon = go->AddComponent<CityIcon>();
        // The home city takes no touches: it is neither attacked nor defended.
        if (!home) {
            auto* box = go->AddComponent<engine::BoxCollider>();
            // In the city's own units, before its scale. The box is as wide as the picture but 3
            // high against 2, so a touch slightly above or below the castle still counts.
            box->size = {2.0f, 3.0f, 3.0f};
            icon->collider = box;
        }
        icon->renderer = sprite;
        // The same faction text was joined to the picture's path above, so a new faction needs
        // both a value from FactionOf and a picture called City_ plus that text.
        icon->cityFaction = MapLayout::FactionOf(record);
        icon->cityStrength = record.strength;
        // The place in the array is the level itself, 0 to 4, with no shift.
        for (int level = 0; level < 5; ++level)
            icon->cityIcon[static_cast<size_t>(level)] = "Sprites/Map/Colony_" + std::to_string(level);
        icon->cityIconDefenceColony = "Sprites/Map/Colony_Defence";
        for (int s = 0; s < 4; ++s) icon->cityIconStars[static_cast<size_t>(s)] = "Sprites/Map/Stars_" + std::to_string(s);

        // StrengthPlate climbs from its own object to this holder and on to the city, so no other
        // object may be put between them without changing its sums.
        GameObject* holder = GameObject::Create("transformPowerContainer", go->transform());
        holder->transform()->localPosition = {0.0f, -2.4f, 0.0f};
        icon->transformPowerContainer = holder;
        // The holder's parts sit on a plate that keeps them the size of an enemy city's label, under the castle,
        // also when a defended colony's holder is shrunk into the castle's middle.
        GameObject* plateObject = GameObject::Create("strengthPlate", holder->transform());
        auto* plate = plateObject->AddComponent<StrengthPlate>();
        plate->icon = icon;
        Transform* parts = plateObject->transform();
        icon->labelRenderer = MapPlate(GameObject::Create("labelRenderer", parts), {2.4f, 1.2f});
        engine::Text* label = MapPlateText("labelText", parts, {2.4f, 1.2f});
        icon->labelText = label;
        GameObject* swordsObject = GameObject::Create("strengthSwords", parts);
        // The plate's left edge is at -1.2 and the swords are 1.2 wide, so their right edge at
        // -1.15 just meets it. A wider plate needs the swords moved further left.
        swordsObject->transform()->localPosition = {-1.75f, 0.0f, 0.0f};
        auto* swords = swordsObject->AddComponent<engine::SpriteRenderer>();
        swords->sprite = "IconStrength";
        swords->size = {1.2f, 1.2f};
        swords->sortingOrder = 4;
        // Off until StrengthMark finds a text in the label, so no swords show beside an empty
        // plate.
        swords->SetEnabled(false);
        // On the city and not on the swords, since it needs only the two references and belongs to
        // the city as a whole.
        auto* mark = go->AddComponent<StrengthMark>();
        mark->label = label;
        mark->swords = swords;
        // A defended colony's stars stand under its strength.
        GameObject* starsAnchor = GameObject::Create("starsAnchor", parts);
        // The plate ends at y -0.6 and the stars, 1 high, start at -0.65. The offset is kept on
        // the anchor, so the stars object itself stays at its parent's origin.
        starsAnchor->transform()->localPosition = {0.0f, -1.15f, 0.0f};
        GameObject* stars = GameObject::Create("rendererStars", starsAnchor->transform());
        auto* starsSprite = stars->AddComponent<engine::SpriteRenderer>();
        starsSprite->size = {3.0f, 1.0f};
        starsSprite->sortingOrder = 5;
        // Off until the city becomes a colony with stars to show.
        starsSprite->SetEnabled(false);
        icon->rendererStars = starsSprite;
        GameObject* plus = GameObject::Create("objectPlus", go->transform());
        plus->transform()->localPosition = {1.6f, 1.6f, 0.0f};
        auto* plusSprite = plus->AddComponent<engine::SpriteRenderer>();
        plusSprite->sprite = "Sprites/Map/Plus";
        plusSprite->size = {1.0f, 1.0f};
        plusSprite->sortingOrder = 6;
        icon->objectPlus = plus;
        // The plus alone does not say what it offers: a plate above it names it.
        GameObject* plusTag = GameObject::Create("objectPlusTag", plus->transform());
        plusTag->transform()->localPosition = {0.0f, 0.95f, 0.0f};
        // At half scale the plate measures 2.2 by 0.6 in the plus sign's units. Centred at 0.95 it
        // starts at 0.65, clear of the sign's top edge at 0.5.
        plusTag->transform()->localScale = {0.5f, 0.5f, 0.5f};
        // Raised from the usual 3 to the plus sign's own order, and the text's canvas goes to 7
        // below. Left at 3 and 4, the tag would lie under the stars.
        MapPlate(plusTag, {4.4f, 1.2f})->sortingOrder = 6;
        engine::Text* plusText = MapPlateText("objectPlusText", plusTag->transform(), {4.4f, 1.2f});
        plusText->gameObject()->GetComponent<engine::Canvas>()->sortingOrder = 7;
        plusText->gameObject()->AddComponent<TranslationTextUI>()->textLabel = "MAP/upgrade_available";
        // Shown on the colonies that can grow; the home city never shows it.
        plus->SetActive(false);
        if (!home) {
            // The colony's level, under the castle and its pips; the same plate as an enemy city's strength.
            GameObject* levelTag = GameObject::Create("colonyLevel", go->transform());
            // At half scale the plate is 0.7 high, so it reaches from -1.1 to -1.8, just below the
            // castle's lower edge at -1.
            levelTag->transform()->localPosition = {0.0f, -1.45f, 0.0f};
            levelTag->transform()->localScale = {0.5f, 0.5f, 0.5f};
            MapPlate(levelTag, {4.4f, 1.4f});
            engine::Text* levelText = MapPlateText("colonyLevelText", levelTag->transform(), {4.4f, 1.4f});
            // Added to the city because the tag starts inactive: from here ColonyLevelTag can
            // switch it on once the city is a conquered colony in invasion mode.
            auto* levelMark = go->AddComponent<ColonyLevelTag>();
            levelMark->icon = icon;
            levelMark->text = levelText;
            levelMark->tag = levelTag;
            levelTag->SetActive(false);
        }
        // The home city is added too. Leaving it out would shift every index after it and break
        // the links below.
        icons.push_back(icon);
    }
    // Links are joined only now because a record may name a city further down the list, which had
    // no icon during the first pass. Each link must be a valid index into the cities. It is
    // one-way: a 3 in city 1's list adds city 3 to city 1, and the way back needs a 1 in city 3's
    // list.
    for (size_t i = 0; i < icons.size(); ++i)
        for (int link : layout.cities[i].links) icons[i]->citiesConnected.push_back(icons[static_cast<size_t>(link)]);
    return icons;
}

// --- the display ---------------------------------------------------------------------------------

void BuildDisplay(UIMapController* d, GameObject* root) {
    Transform* t = root->transform();
    RectTransform* top = Anchored(RectTransform::Create("TopBar", t, {1920, 120}), {0.5f, 1.0f});
    Picture("moneyIcon", top->transform(), {60, 60}, {-820, -60}, "Sprites/UI/Gold");
    d->textMoney = Words("textMoney", top->transform(), {220, 60}, {-680, -60}, 34, "", kMid, kLight);
    engine::Image* gems = Picture("transformGems", top->transform(), {60, 60}, {-480, -60}, "Sprites/UI/Gem");
    d->transformGems = gems->gameObject();
    d->textGems = Words("textGems", top->transform(), {180, 60}, {-360, -60}, 34, "", kMid, kLight);
    // The callback keeps the bare pointer d. The button hangs under the same object that carries
    // the display, so the two belong to one tree.
    d->buttonMoreGems = Press("ButtonPressStore_0", top->transform(), {60, 60}, {-240, -60}, "",
                              [d] { d->ButtonPressStore(0); }, false, WindowLook("Sprites/UI/Plus"))->gameObject();
    engine::Image* barBack = Picture("BarKovranBack", top->transform(), {500, 40}, {300, -60}, "", Color{0.1f, 0.1f, 0.1f, 0.8f});
    engine::Image* bar = Picture("imageBarKovran", barBack->transform(), {500, 40}, {0, 0}, "", Color{0.85f, 0.65f, 0.2f, 1});
    // A filled picture is drawn only as far as its fill amount, so the dark back of the same size
    // shows through for the part still to come.
    bar->type = engine::Image::Type::Filled;
    bar->fillMethod = engine::Image::FillMethod::Horizontal;
    d->imageBarKovran = bar;
    // Made after the bar on the same parent, so the words are drawn over the coloured fill and not
    // under it.
    d->textBarKovran = Words("textBarKovran", barBack->transform(), {500, 40}, {0, 0}, 24, "", kMid, kLight);

    engine::Image* banner = Picture("transformBannerMode", t, {420, 90}, {280, 0}, "Sprites/Map/Banner_Attack");
    // High on the right, under the victory track: lower down it lies over the right-hand cities' labels.
    Anchored(banner->rectTransform(), {1.0f, 0.86f});
    d->transformBannerMode = banner->gameObject();
    d->spriteBannerMode = {"Sprites/Map/Banner_Attack", "Sprites/Map/Banner_Defend"};
    d->textBannerMode = Words("textBannerMode", banner->transform(), {400, 80}, {0, 0}, 34, "", kMid, kLight);

    // The menu buttons, shown once the map's part of the tutorial is done.
    RectTransform* menu = Anchored(RectTransform::Create("mapMenuButtons", t, {1920, 200}), {0.5f, 0.0f});
    d->mapMenuButtons = menu->gameObject();
    // A second holder of the same size inside the first gives two separate switches:
    // mapMenuButtons for the whole group and mainMenu for the buttons in it.
    RectTransform* mainMenu = Anchored(RectTransform::Create("mainMenu", menu->transform(), {1920, 200}), {0.5f, 0.0f});
    d->mainMenu = mainMenu->gameObject();
    Transform* m = mainMenu->transform();
    Press("ButtonMainMenu", m, {180, 90}, {-820, 100}, "COMMON/back", engine::Bind(d, &UIMapController::ButtonMainMenu), false,
          kWindowLook);
    Press("ButtonPressStore_2", m, {180, 90}, {-600, 100}, "MAP/button_store", [d] { d->ButtonPressStore(2); }, false,
          kWindowLook);
    Press("ButtonPressInventory", m, {180, 90}, {-380, 100}, "MAP/button_inventory",
          engine::Bind(d, &UIMapController::ButtonPressInventory), false, kWindowLook);
    engine::Button* defend = Press("ButtonDefendColonyMode", m, {260, 90}, {600, 100}, "MAP/button_defend_mode",
                                   engine::Bind(d, &UIMapController::ButtonDefendColonyMode), false, kWindowLook);
    d->buttonDefendColony = defend->gameObject();
    // The glow is 320 by 150 behind a button of 260 by 90, so a rim of 30 shows on every side.
    d->imageGlowDefendColony = Picture("imageGlowDefendColony", defend->transform(), {320, 150}, {0, 0}, "Sprites/UI/Glow");
    // The glows shine under the buttons' words, not over them.
    d->imageGlowDefendColony->transform()->SetAsFirstSibling();
    // Shares its place, name and handler with the defend button, so one handler serves both
    // directions of the mode switch. Only the word and the field that keeps it differ: use the
    // fields to tell the two apart, as a search by name cannot.
    d->buttonAttackColony = Press("ButtonDefendColonyMode", m, {260, 90}, {600, 100}, "MAP/button_attack_mode",
                                  engine::Bind(d, &UIMapController::ButtonDefendColonyMode), false, kWindowLook)
                                ->gameObject();
    engine::Button* egypt = Press("ButtonGoToOtherRegion", m, {200, 90}, {840, 100}, "MAP/button_go_egypt",
                                  engine::Bind(d, &UIMapController::ButtonGoToOtherRegion), false, kWindowLook);
    d->buttonGoToEgypt = egypt->gameObject();
    d->imageGlowGoToRegion = Picture("imageGlowGoToRegion", egypt->transform(), {260, 150}, {0, 0}, "Sprites/UI/Glow");
    d->imageGlowGoToRegion->transform()->SetAsFirstSibling();
    // The same pairing as the two mode buttons: one place, one name and one handler for both
    // directions of travel, told apart by their fields. Moving one means moving the other.
    d->buttonGoToDravik = Press("ButtonGoToOtherRegion", m, {200, 90}, {840, 100}, "MAP/button_go_home",
                                engine::Bind(d, &UIMapController::ButtonGoToOtherRegion), false, kWindowLook)
                              ->gameObject();
    // A child of the menu and not of the button, so it does not follow when the button is moved or
    // hidden. Its lower edge at 145 meets the button's top edge.
    d->IconUnlockEgypt = Picture("IconUnlockEgypt", m, {50, 50}, {840, 170}, "Sprites/UI/Lock")->gameObject();
    engine::Button* hero = Press("ButtonHeroNotification", m, {90, 90}, {-160, 100}, "",
                                 engine::Bind(d, &UIMapController::ButtonHeroNotification), false, WindowLook("Sprites/UI/Hero"));
    d->heroNotificationButton = hero->gameObject();
    d->heroNotificationText = NotificationBadge(hero, "heroNotificationText", "MAP/tab_heroes");
    engine::Button* merc = Press("ButtonMercenaryNotification", m, {90, 90}, {-40, 100}, "",
                                 engine::Bind(d, &UIMapController::ButtonMercenaryNotification), false,
                                 WindowLook("Sprites/UI/Mercenary"));
    d->mercenaryNotificationButton = merc->gameObject();
    d->mercenaryNotificationText = NotificationBadge(merc, "mercenaryNotificationText", "MAP/tab_mercenaries");

    // The fade of the mode switch; it takes no touches.
    RectTransform* fade = RectTransform::Create("imageTransition", t, {0, 0});
    // The rect is made with no size and then stretched to its parent, so the fade fits the canvas
    // at any screen shape.
    fade->Stretch();
    auto* fadeImage = fade->gameObject()->AddComponent<engine::Image>();
    // Black with zero alpha: it is present from the start but shows nothing until its alpha is
    // raised.
    fadeImage->color = Color{0, 0, 0, 0};
    fadeImage->raycastTarget = false;
    d->imageTransition = fadeImage;
}

void BuildIncome(UIIncomeColonies* income, Transform* parent) {
    // What the colonies pay each minute: its words, the coin and "+16", and the bar to the next payment.
    RectTransform* box = Anchored(RectTransform::Create("IncomeColonies", parent, {300, 100}), {0.0f, 1.0f});
    box->SetAnchoredPosition({20, -165});   // under the top bar's gold
    box->gameObject()->AddComponent<engine::Image>()->color = Color{0.1f, 0.08f, 0.05f, 0.6f};
    Translated("IncomeTitle", box->transform(), {280, 30}, {0, 30}, 20, "MAP/income_per_minute", kMid, kLight);
    Picture("IncomeCoin", box->transform(), {36, 36}, {-105, -4}, "Coin");
    income->textIncome = Words("textIncome", box->transform(), {200, 38}, {25, -4}, 28, "", kMid, kLight);
    // Left-aligned so that the amount starts at the same place however long it is: the text box
    // begins at x -75 and the coin ends at -87.
    income->textIncome->alignment = engine::TextAnchor::MiddleLeft;
    // The bar fills towards the next payment; its words say so.
    Translated("IncomeBarLabel", box->transform(), {150, 24}, {-68, -36}, 18, "MAP/income_next", kMid, kLight)->alignment =
        engine::TextAnchor::MiddleLeft;
    // The bar runs from x 15 to 135 and its label's box ends at 7, so a longer label needs the bar
    // moved or shortened.
    engine::Image* barBack = Picture("IncomeBarBack", box->transform(), {120, 14}, {75, -36}, "", Color{0.2f, 0.2f, 0.2f, 0.9f});
    engine::Image* bar = Picture("imageIncome", barBack->transform(), {120, 14}, {0, 0}, "", Color{0.9f, 0.75f, 0.2f, 1});
    bar->type = engine::Image::Type::Filled;
    bar->fillMethod = engine::Image::FillMethod::Horizontal;
    // Empty at first, so no progress shows before the income component has set a value.
    bar->fillAmount = 0.0f;
    income->imageIncome = bar;
}

// Takes at.x as the seam between the two parts and leaves 4 on each side of it. For the total
// cost, at 570 with a coin of 36 and a text of 200, the coin's centre is 548 and the amount's is
// 674, so they cover 530 to 566 and 574 to 774.
engine::Text* CoinPrice(const std::string& name, Transform* parent, Vec2 at, float coinSize, Vec2 textSize, int fontSize) {
    engine::Image* coin = Picture(name + "Coin", parent, {coinSize, coinSize}, {at.x - coinSize / 2.0f - 4.0f, at.y}, "Coin");
    const float amountX = at.x + 4.0f + textSize.x / 2.0f;
    engine::Text* amount = Words(name, parent, textSize, {amountX, at.y}, fontSize, "", kMid, kLight);
    amount->alignment = engine::TextAnchor::MiddleLeft;
    auto* rule = amount->gameObject()->AddComponent<kit::CoinBesideAmount>();
    rule->amount = amount;
    rule->coin = coin;
    // The rule receives both positions, the amount's place beside the coin and the seam itself,
    // which are 674 and 570 in that example. Code that moves the amount later has to change these
    // too.
    rule->amountX = amountX;
    rule->centreX = at.x;
    return amount;
}

// --- the invasion army window ----------------------------------------------------------------------

void BuildAttackWindow(UIWindowAttack* w, GameObject* holder) {
    GameObject* window = Canvas("WindowAttack", holder->transform(), kWindowOrder);
    // The window is a child of the object that carries the component, so switching the window off
    // leaves the component active and able to open it again.
    w->windowObject = window;
    Transform* t = window->transform();
    Shade(t, Color{0, 0, 0, 0.7f}, "Backdrop");
    RectTransform* frame = RectTransform::Create("windowTransform", t, {1700, 960});
    frame->gameObject()->AddComponent<engine::Image>()->sprite = "WindowFrame";
    Transform* f = frame->transform();
    Translated("Title", f, {900, 70}, {0, 430}, 40, "MAP/title_army", kMid, kLight);

    // The slots: three legions of six, one row each, with the legion's name at the row's left, clear of the list.
    for (int s = 0; s < UIWindowAttack::kSlots; ++s) {
        // Slots count along a row first, then down. Slot 8 is legion 1, column 2, which puts it at
        // x -130 + 300 = 170 and y 280 - 190 = 90.
        const int legion = s / 6, column = s % 6;
        const Vec2 at{-130.0f + static_cast<float>(column) * 150.0f, 280.0f - static_cast<float>(legion) * 190.0f};
        // Each button's callback stores its own copy of this number, so a press removes from that
        // slot and not from the last one the loop reached.
        const int slot = s;
        engine::Button* button = Press("ClickSlotRemove_" + std::to_string(s), f, {130, 160}, at, "",
                                       [w, slot] { w->ClickSlotRemove(slot); }, false, WindowLook("Sprites/Map/Slot"));
        GameObject* slotObject = button->gameObject();
        slotObject->tag = UISlotArmy::kTag;
        auto* army = slotObject->AddComponent<UISlotArmy>();
        // The same number is the slot's place in slotArmyArray and the one its button passes on,
        // so the three must stay equal.
        army->slotIndex = s;
        // Fully transparent because it has no picture yet: an opaque image without a sprite would
        // show as a white square in the empty slot.
        army->imageSoldier = Picture("imageSoldier", slotObject->transform(), {110, 110}, {0, 15}, "", Color{1, 1, 1, 0});
        army->textCostSoldier = CoinPrice("textCostSoldier", slotObject->transform(), {-10, -60}, 24, {80, 36}, 22);
        w->slotArmyArray[static_cast<size_t>(s)] = army;
    }
    // Uses the same first row and the same step of 190 as the slots, so both must change together.
    // Each label covers x -322 to -198, between the list's right edge at -330 and the first slot's
    // left edge at -195.
    for (int l = 0; l < 3; ++l)
        Translated("LegionLabel_" + std::to_string(l), f, {124, 60}, {-260.0f, 280.0f - static_cast<float>(l) * 190.0f}, 24,
                   "MAP/legion_" + std::to_string(l + 1), kMid, kLight);

    // The three lists and their tabs: each tab is its picture, its name under it.
    w->buttonUnitType[0] = Press("ButtonUnitsHeroes", f, {150, 70}, {-720, 390}, "",
                                 engine::Bind(w, &UIWindowAttack::ButtonUnitsHeroes), false, kWindowLook);
    w->buttonUnitType[1] = Press("ButtonUnitsSoldiers", f, {150, 70}, {-560, 390}, "",
                                 engine::Bind(w, &UIWindowAttack::ButtonUnitsSoldiers), false, kWindowLook);
    w->buttonUnitType[2] = Press("ButtonUnitsMercenaries", f, {150, 70}, {-400, 390}, "",
                                 engine::Bind(w, &UIWindowAttack::ButtonUnitsMercenaries), false, kWindowLook);
    // Index 0 is heroes, 1 soldiers and 2 mercenaries in the buttons, in these names and in both
    // picture lists below. The names' x of -720, -560 and -400 repeats the buttons' places.
    const char* tabNames[3] = {"MAP/tab_heroes", "MAP/tab_soldiers", "MAP/tab_mercenaries"};
    for (int i = 0; i < 3; ++i)
        Translated(std::string("TabName_") + std::to_string(i), f, {156, 30}, {-720.0f + 160.0f * static_cast<float>(i), 336}, 20,
                   tabNames[i], kMid, kLight);
    w->buttonUnitTypeSpriteOn = {"Sprites/Map/TabHeroesOn", "Sprites/Map/TabSoldiersOn", "Sprites/Map/TabMercenariesOn"};
    w->buttonUnitTypeSpriteOff = {"Sprites/Map/TabHeroesOff", "Sprites/Map/TabSoldiersOff",
                                  "Sprites/Map/TabMercenariesOff"};
    engine::Image* scrollImage = Picture("soldierScroll", f, {460, 730}, {-560, -85}, "", Color{0, 0, 0, 0.3f}, true);
    auto* scroll = scrollImage->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->horizontal = false;
    // Cuts off cards that have scrolled out of the list's frame; without it they would be drawn
    // over the tabs and the window.
    scrollImage->gameObject()->AddComponent<engine::RectMask2D>();
    // Starts almost flat, as there are no cards yet. With its pivot at the top, a greater height
    // extends it downwards and the start of the list stays where it is.
    RectTransform* content = Anchored(RectTransform::Create("contentUnitsTransform", scrollImage->transform(), {440, 5}),
                                      {0.5f, 1.0f});
    scroll->content = content;
    // The scroll offset is dropped: ScrollingList is only told that the list moved.
    scroll->onValueChanged.Add([w](Vec2) { w->ScrollingList(); });
    w->soldierScroll = scroll;
    w->contentUnitsTransform = content;

    Translated("TotalCostLabel", f, {300, 50}, {350, -370}, 28, "MAP/total_cost", kMid, kLight);
    w->textTotalCost = CoinPrice("textTotalCost", f, {570, -370}, 36, {200, 50}, 30);
    w->buttonAttack = Press("ButtonStartAttack", f, {300, 80}, {500, -440}, "MAP/button_attack",
                            engine::Bind(w, &UIWindowAttack::ButtonStartAttack), false, kWindowLook);
    Press("CloseWindow", f, {80, 80}, {800, 430}, "", engine::Bind(w, &UIWindowAttack::CloseWindow), false,
          WindowLook("Sprites/UI/Close"));

    // Each kind gets ten pictures, and the place in the list is the level: Dravikan_Melee_0 to
    // Dravikan_Melee_9. A new kind needs its word here and an assignment below. The word is made a
    // std::string for the tests because == on two plain character pointers would compare
    // addresses.
    for (const char* kind : {"Melee", "Spear", "Ranged", "Mounted", "Siege"}) {
        std::vector<std::string> sprites;
        for (int level = 0; level < 10; ++level)
            sprites.push_back(std::string("Sprites/Units/Dravikan_") + kind + "_" + std::to_string(level));
        if (std::string(kind) == "Melee") w->spriteUnitsSoldierMeleeArray = sprites;
        if (std::string(kind) == "Spear") w->spriteUnitsSoldierSpearArray = sprites;
        if (std::string(kind) == "Ranged") w->spriteUnitsSoldierRangedArray = sprites;
        if (std::string(kind) == "Mounted") w->spriteUnitsSoldierMountedArray = sprites;
        if (std::string(kind) == "Siege") w->spriteUnitsSoldierSiegeArray = sprites;
    }
    // These two lists are appended to, not replaced, so building the window twice on one component
    // would double them. The number in each path equals its place in the list.
    for (int k = 0; k < 7; ++k) w->spriteUnitsHeroArray.push_back("Sprites/Units/Hero_" + std::to_string(k));
    for (int k = 0; k < 9; ++k) w->spriteUnitsMercenaryArray.push_back("Sprites/Units/Mercenary_" + std::to_string(k));
    w->configHeroesData = ConfigHeroesData::Load();
    // Last, once every part is in place, so the map opens with the window closed.
    window->SetActive(false);
}

// --- the colony upgrade window ---------------------------------------------------------------------

void BuildUpgradeColonyWindow(UIWindowUpgradeColony* w, GameObject* holder) {
    GameObject* window = Canvas("WindowUpgradeColony", holder->transform(), kWindowOrder);
    w->windowObject = window;
    Transform* t = window->transform();
    Shade(t, Color{0, 0, 0, 0.6f}, "Backdrop");
    RectTransform* frame = RectTransform::Create("windowTransform", t, {900, 560});
    frame->gameObject()->AddComponent<engine::Image>()->sprite = "WindowFrame";
    Transform* f = frame->transform();
    Translated("Title", f, {700, 70}, {0, 220}, 38, "MAP/title_colony", kMid, kLight);
    // The present state stands on the left and the next one on the right, mirrored at x -220 and
    // 220. Picture, level and income keep the same three heights on both sides, so the two can be
    // compared line by line.
    w->imageCityOld = Picture("imageCityOld", f, {160, 160}, {-220, 60}, "");
    w->imageCityNew = Picture("imageCityNew", f, {160, 160}, {220, 60}, "");
    w->textLevelOld = Words("textLevelOld", f, {300, 50}, {-220, -50}, 28, "", kMid, kLight);
    w->textLevelNew = Words("textLevelNew", f, {300, 50}, {220, -50}, 28, "", kMid, kLight);
    w->textIncomeOld = Words("textIncomeOld", f, {300, 50}, {-220, -100}, 28, "", kMid, kLight);
    w->textIncomeNew = Words("textIncomeNew", f, {300, 50}, {220, -100}, 28, "", kMid, kLight);
    // The price below is made a child of this button, so it moves and hides with it. The button is
    // 80 high and the price's box starts right at its lower edge, 40 below the centre.
    w->buttonUpgrade = Press("ButtonUpgradeCity", f, {300, 80}, {0, -172}, "NORMAL/upgrade",
                             engine::Bind(w, &UIWindowUpgradeColony::ButtonUpgradeCity), false, kWindowLook);
    // The price in gold: the coin beside the amount.
    w->textCost = CoinPrice("textCost", w->buttonUpgrade->transform(), {-24, -60}, 34, {130, 40}, 26);
    Press("CloseWindow", f, {80, 80}, {400, 230}, "", engine::Bind(w, &UIWindowUpgradeColony::CloseWindow), false,
          WindowLook("Sprites/UI/Close"));
    // The same five colony pictures that the city icons use, again indexed by level from 0, so the
    // window and the map show the same castle.
    for (int level = 0; level < 5; ++level)
        w->spriteCity[static_cast<size_t>(level)] = "Sprites/Map/Colony_" + std::to_string(level);
    window->SetActive(false);
}

// --- templates -------------------------------------------------------------------------------------

GameObject* BuildCard(Transform* parent) {
    // Hangs from the top centre, so a card's place in the list is counted down from the list's
    // start. Its 420 leave a margin of 10 on each side in a content 440 wide.
    RectTransform* rect = Anchored(RectTransform::Create("Unit_item", parent, {420, 110}), {0.5f, 1.0f});
    auto* back = rect->gameObject()->AddComponent<engine::Image>();
    back->sprite = "PanelRow";   // a plain plate: the unit's name and price read without a pattern under them
    auto* card = rect->gameObject()->AddComponent<UIUnitCard>();
    // The whole plate is given as the click image, not only the portrait, so the name and the
    // price belong to the touch area too.
    card->clickImage = back;
    card->imageCard = Picture("imageCard", rect->transform(), {90, 90}, {-150, 0}, "");
    card->textTitleCard = Words("textTitleCard", rect->transform(), {260, 40}, {40, 18}, 24, "", kMid, kLight);
    card->textCostCard = CoinPrice("textCostCard", rect->transform(), {10, -24}, 28, {160, 36}, 22);
    return rect->gameObject();
}

GameObject* BuildCardMove(Transform* parent) {
    RectTransform* rect = RectTransform::Create("Unit_Item_Move", parent, {110, 110});
    auto* image = rect->gameObject()->AddComponent<engine::Image>();
    // The picture must not catch the touch itself, or it would cover the slot lying under it.
    image->raycastTarget = false;
    rect->gameObject()->AddComponent<UIUnitCardMove>()->imageUnit = image;
    return rect->gameObject();
}

GameObject* BuildDefendDialog(Transform* parent, bool done) {
    GameObject* root = Canvas(done ? "DefendColonyDone" : "DefendColony", parent, kWindowOrder);
    auto* menu = root->AddComponent<UIDefendColonyMenu>();
    // One builder makes both dialogs and this flag tells the menu which it is. In the finished
    // version the faction picture, the reward and the difficulty are never made, so the menu's
    // code must not use them when the flag is set.
    menu->isConquered = done;
    Transform* t = root->transform();
    Shade(t, Color{0, 0, 0, 0.6f}, "Backdrop");
    RectTransform* frame = RectTransform::Create("windowTransform", t, {820, 540});
    frame->gameObject()->AddComponent<engine::Image>()->sprite = "WindowFrame";
    Transform* f = frame->transform();
    Translated("Title", f, {700, 70}, {0, 210}, 38, done ? "DEFEND/title_done" : "DEFEND/title", kMid, kLight);
    // The faction pictures are numbered from 1 but stored from 0: place 2 holds Faction_3. The
    // star pictures below have no such shift, as no stars at all is a picture too.
    for (int i = 0; i < 5; ++i) menu->spriteFaction[static_cast<size_t>(i)] = "Sprites/Map/Faction_" + std::to_string(i + 1);
    for (int s = 0; s < 4; ++s) menu->spriteStar[static_cast<size_t>(s)] = "Sprites/Map/Stars_" + std::to_string(s);
    if (done) {
        Translated("textDone", f, {700, 120}, {0, 40}, 30, "DEFEND/defended", kMid, kLight);
        menu->imageStars = Picture("imageStars", f, {240, 80}, {0, -70}, "Sprites/Map/Stars_3");
    } else {
        menu->imageFaction = Picture("imageFaction", f, {140, 140}, {-220, 60}, "");
        menu->imageStars = Picture("imageStars", f, {240, 80}, {140, 90}, "");
        Translated("RewardLabel", f, {200, 44}, {60, 10}, 26, "DEFEND/reward", kMid, kLight);
        menu->textReward = Words("textReward", f, {120, 44}, {220, 10}, 28, "", kMid, kLight);
        menu->textDifficulty = Words("textDifficulty", f, {360, 50}, {140, -60}, 28, "", kMid, kLight);
        Press("ButtonDefend", f, {260, 80}, {-150, -190}, "DEFEND/button_defend",
              engine::Bind(menu, &UIDefendColonyMenu::ButtonDefend), false, kWindowLook);
    }
    // Alone in the finished dialog the button sits in the middle. Otherwise it goes to 150,
    // mirroring the defend button at -150.
    Press("ButtonClose", f, {260, 80}, {done ? 0.0f : 150.0f, -190}, "COMMON/close",
          engine::Bind(menu, &UIDefendColonyMenu::ButtonClose), false, kWindowLook);
    // Returned active, unlike the two windows that live in the scene: a dialog is built when it is
    // wanted, so there is no closed state to prepare.
    return root;
}

GameObject* BuildLoadingScreen(Transform* parent) {
    GameObject* root = Canvas("CanvasLoadingInvasion", parent, kLoadingOrder);
    auto* loading = root->AddComponent<LoadingAnimation>();
    Transform* t = root->transform();
    RectTransform* bg = RectTransform::Create("imageBackground", t, {0, 0});
    bg->Stretch();
    auto* image = bg->gameObject()->AddComponent<engine::Image>();
    loading->imageBackground = image;
    // The two ends handed to LoadingAnimation are a fully transparent grey and an opaque white. As
    // tints on a picture they take it from unseen to its own full colours.
    loading->initialColorBackground = Color{0.3f, 0.3f, 0.3f, 0.0f};
    loading->finalColorBackground = Color{1, 1, 1, 1};
    engine::Text* title = Translated("transformTitle", t, {1200, 90}, {0, 380}, 56, "MAP/loading_title", kMid, kLight);
    // Only the rect is handed over. The words stay with the translation set up by Translated, so
    // the animation can move the title without knowing its text.
    loading->transformTitle = title->rectTransform();
    engine::Text* text = Translated("transformTextLoading", t, {800, 60}, {0, -420}, 34, "MAP/loading", kMid, kLight);
    loading->transformTextLoading = text->rectTransform();
    // Made with Words and not Translated because no fixed key belongs to a tip: both lines start
    // empty and wait for a text.
    loading->tipTitle = Words("tipTitle", t, {1400, 70}, {0, 120}, 40, "", kMid, kLight);
    loading->tipText = Words("tipText", t, {1400, 160}, {0, 0}, 30, "", kMid, kLight);
    return root;
}

GameObject* BuildCrystal(Transform* parent) {
    // Ten below the loading screen, so the crystal is drawn over open windows but disappears
    // behind the loading picture.
    GameObject* root = Canvas("CanvasVictoryCrystals", parent, kLoadingOrder - 10);
    engine::Image* crystal = Picture("transformCrystal", root->transform(), {80, 80}, {0, 0}, "Sprites/UI/Gem");
    root->AddComponent<AnimationVictoryMap>()->transformCrystal = crystal->rectTransform();
    return root;
}

void RegisterTemplate(const std::string& path, engine::TemplateBuilder builder) {
    // The first builder registered for a path stays. This allows registering again without harm,
    // but it also means that a different builder passed later for the same path is silently
    // ignored.
    if (!engine::Resources::HasTemplate(path)) engine::Resources::RegisterTemplate(path, std::move(builder));
}

// --- the scene ------------------------------------------------------------------------------------

void BuildMapScene() {
    auto layout = MapLayout::Load();
    // Checked before anything is created, so a missing layout leaves an empty scene and a log
    // line, not a half-built map whose parts lack their cities.
    if (!layout) {
        engine::Log::Error("MapScene: the map cannot be built without its layout");
        return;
    }

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = engine::Camera::kMainCameraTag;
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographic = true;
    // The opening zoom comes from the layout, as do the limits given to the touch control below.
    camera->orthographicSize = layout->initialSize;
    auto* touch = cameraObject->AddComponent<Touch_Map>();
    touch->myCamera = camera;
    touch->moveSpeedMin = layout->moveSpeedMin;
    touch->moveSpeedMax = layout->moveSpeedMax;
    touch->zoomSpeed = layout->zoomSpeed;
    touch->zoomMin = layout->zoomMin;
    touch->zoomMax = layout->zoomMax;
    // Takes the first three numbers of a list and ignores further ones. A shorter list, such as
    // {1, 2} or an empty one, gives the fallback whole and is never partly used.
    auto triple = [](const std::vector<float>& v, engine::Vec3 fallback) {
        return v.size() >= 3 ? engine::Vec3{v[0], v[1], v[2]} : fallback;
    };
    // The component's own default is passed as the fallback, so a layout without this position
    // leaves it unchanged.
    touch->dravikReferencePosition = triple(layout->dravikReferencePosition, touch->dravikReferencePosition);
    touch->egyptReferencePosition = triple(layout->egyptReferencePosition, touch->egyptReferencePosition);
    touch->regionTransitionTime = layout->regionTransitionTime;
    touch->easingType = layout->easingType;

    GameObject::Create("TimeController")->AddComponent<TimeController>();

    // The army's hand-over outlives the map: one persistent object for the run.
    if (!TarvelInjector::the().InjectInstance<WaveDravikan>()) {
        GameObject* army = GameObject::Create("WaveDravikan");
        // Keeps the object through scene changes. On a later visit to the map the check above
        // finds it, so no second army is made and the first keeps its contents.
        engine::DontDestroyOnLoad(army);
        army->AddComponent<WaveDravikan>();
    }

    std::vector<engine::Ref<CityIcon>> icons = BuildCities(*layout);

    // The windows first, so the display finds them registered when it starts.
    GameObject* attackHolder = GameObject::Create("UIWindowAttack");
    auto* attack = attackHolder->AddComponent<UIWindowAttack>();
    BuildAttackWindow(attack, attackHolder);
    GameObject* upgradeHolder = GameObject::Create("UIWindowUpgradeColony");
    auto* upgrade = upgradeHolder->AddComponent<UIWindowUpgradeColony>();
    BuildUpgradeColonyWindow(upgrade, upgradeHolder);

    // One object carries the canvas, the tutorial, the display, the map controller and the income,
    // so they live and end together.
    GameObject* driver = Canvas("MapController", nullptr, kDisplayOrder);
    driver->AddComponent<TutorialController>();
    auto* display = driver->AddComponent<UIMapController>();
    display->touchMap = touch;
    BuildDisplay(display, driver);
    auto* map = driver->AddComponent<MapController>();
    // The whole list goes over in layout order, so place 0 is the home city here as well.
    map->citiesArray = icons;
    auto* income = driver->AddComponent<UIIncomeColonies>();
    income->isMapScene = true;
    income->uiWindowAttack = attack;
    income->uiWindowUpgradeColony = upgrade;
    BuildIncome(income, driver->transform());
    // The income component and the upgrade window point at each other. The window was made first,
    // so its half of the link can only be set now that the income component exists.
    upgrade->uiIncomeColonies = income;
    touch->transitionFXImage = Picture("transitionFXImage", driver->transform(), {0, 0}, {0, 0}, "", Color{0, 0, 0, 0});
    touch->transitionFXImage->rectTransform()->Stretch();
    // It is stretched over the whole canvas and made after the display and the income panel, so it
    // lies above both. Inactive, it neither draws nor takes part in touches until a region change
    // needs it.
    touch->transitionFXImage->gameObject()->SetActive(false);
    PlaceNewsControllers("MapScene");
}

// The map's sprites have no art: cities, colonies and their badges in colours of their own.
void SetMapStandInColors() {
    using engine::SpriteRenderer;
    SpriteRenderer::SetStandInColor("Sprites/Map/City_Home", {0.95f, 0.78f, 0.25f, 1});
    SpriteRenderer::SetStandInColor("Sprites/Map/City_Enemy", {0.82f, 0.28f, 0.22f, 1});
    // These words must match the faction texts in the layout, because BuildCities joins the same
    // text to the same path. All five share the plain enemy city's red.
    for (const char* f : {"Italian", "Gallic", "Iberian", "Carthaginian", "Egyptian"})
        SpriteRenderer::SetStandInColor(std::string("Sprites/Map/City_") + f, {0.82f, 0.28f, 0.22f, 1});
    SpriteRenderer::SetStandInColor("Sprites/Map/World", {0.18f, 0.3f, 0.45f, 1});
    // Green rises by 0.08 with each level, from 0.45 at level 0 to 0.77 at level 4, so higher
    // colonies look lighter while staying blue.
    for (int level = 0; level < 5; ++level)
        SpriteRenderer::SetStandInColor("Sprites/Map/Colony_" + std::to_string(level),
                                        {0.25f, 0.45f + 0.08f * static_cast<float>(level), 0.95f, 1});
    SpriteRenderer::SetStandInColor("Sprites/Map/Colony_Defence", {0.3f, 0.75f, 0.85f, 1});
    SpriteRenderer::SetStandInColor("Sprites/Map/Label", {0.08f, 0.08f, 0.1f, 1});
    for (int stars = 0; stars < 4; ++stars)
        SpriteRenderer::SetStandInColor("Sprites/Map/Stars_" + std::to_string(stars), {0.95f, 0.85f, 0.3f, 1});
    SpriteRenderer::SetStandInColor("Sprites/Map/Plus", {0.3f, 0.8f, 0.35f, 1});
}
} // namespace

// Has to run before the scene is loaded or a window asks for one of these templates. Nothing is
// built here, so it needs no scene of its own.
void RegisterMapScene() {
    SetMapStandInColors();
    RegisterTemplate(UIWindowAttack::kCardTemplate, BuildCard);
    RegisterTemplate(UIWindowAttack::kCardMoveTemplate, BuildCardMove);
    // Both paths lead to the same builder, and only the flag differs. A change to the shared frame
    // or the close button therefore shows in both dialogs.
    RegisterTemplate("UI/DefendColony", [](Transform* parent) { return BuildDefendDialog(parent, false); });
    RegisterTemplate("UI/DefendColonyDone", [](Transform* parent) { return BuildDefendDialog(parent, true); });
    RegisterTemplate(UIWindowAttack::kLoadingTemplate, BuildLoadingScreen);
    RegisterTemplate("Canvas/CanvasVictoryCrystals", BuildCrystal);
    // The function runs on every load of the scene, so each visit gets new objects and reads the
    // layout again.
    engine::SceneManager::Register("MapScene", [] { BuildMapScene(); });
}

} // namespace content
