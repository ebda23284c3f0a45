/*
 * Builds the store's windows, panels, promotion views and purchase effects as object trees in
 * code, and registers each builder under a template path. Nothing is built at registration: a
 * builder runs when Resources instantiates its path under a parent. It then adds the controller
 * component, creates the pictures, texts and buttons, and hands them to the controller's fields.
 * Where a controller keeps lists, the position in the list is the same index that the buttons pass
 * to its methods, so items must be added in index order. Canvas sorting orders decide which window
 * covers which.
 */
#include "content/StoreTemplates.h"

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "content/HeroArenaTemplates.h"
#include "content/ParticleLooks.h"
#include "content/UiKit.h"
#include "battle/hooks/OfferHooks.h"
#include "battle/hooks/StoreHooks.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/LayoutGroup.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Text.h"
#include "framework/StartupManagerCatalog.h"
#include "framework/TranslationTextUI.h"
#include "liveops/OfferPackController.h"
#include "liveops/OfferPackDefinition.h"
#include "liveops/OfferPacksHooks.h"
#include "liveops/OfferPacksManager.h"
#include "liveops/PromotionController.h"
#include "liveops/PromotionUIController.h"
#include "liveops/UICanvasClaimPurchase.h"
#include "liveops/UIShowOfferController.h"
#include "progression/AnimationCrystalIAP.h"
#include "progression/CardUI.h"
#include "progression/CardsController.h"
#include "progression/DoubleConfirmBehaviour.h"
#include "progression/GemStoreHooks.h"
#include "progression/InAppsManager.h"
#include "progression/OpenCardPack.h"
#include "progression/UIStoreChests.h"
#include "progression/UIStoreHeroes.h"
#include "progression/UIStoreIAPs.h"
#include "progression/UIStoreMenu.h"
#include "progression/UIStoreMercenaries.h"
#include "progression/UIWindowStoreChest.h"
#include "progression/UIWindowStoreHero.h"
#include "progression/UIWindowStoreMercenary.h"
#include "state/PlayerSaveController.h"
#include "state/ConfigPrefsController.h"
#include "state/HeroUnitData.h"
#include "state/RemoteConfigLoadData.h"

namespace content {
namespace {

using namespace kit;

constexpr int kStoreOrder = 95;     // over the display and the map's windows
// Pop-ups and effects place themselves relative to these two: the promotion pop-up uses 95 - 1 =
// 94 and the falling icons 130 + 10 = 140. The small offer pop-up has its own order, 40, and so
// stays under the store.
constexpr int kConfirmOrder = 130;  // confirmations and the pack scene over the store
const Color kStoreFrame{0.14f, 0.12f, 0.18f, 0.97f};
const Color kCell{0.24f, 0.20f, 0.30f, 1.0f};

// A canvas over a shade that takes the touches meant for what lies below.
GameObject* CanvasAt(const std::string& name, Transform* parent, int order, Color shade) {
    GameObject* root = Canvas(name, parent, order);
    // The shade is made before anything else on the canvas, so the window built afterwards is
    // drawn over it and keeps its own touches.
    Shade(root->transform(), shade, "Backdrop");
    return root;
}

// A store button calls `onClick` while its owner lives.
engine::Button* Tap(const std::string& name, Transform* parent, Vec2 size, Vec2 at, const engine::Object* owner,
                    std::function<void()> onClick, const std::string& captionKey = "") {
    // Callers capture their controller in the lambda as a raw pointer, so `owner` has to be the
    // same object the lambda uses: the delegate's tie to the owner is what keeps a late click from
    // reaching a dead controller. Many callers leave out the caption key because they add a text
    // of their own to the button, such as a price or an X.
    return Press(name, parent, size, at, captionKey, engine::Delegate<void()>::Owned(owner, std::move(onClick)), false,
                 {"ButtonWindow", Color::white(), 22});
}

// The number is the one given, counted from zero: Indexed("textPack", 1) is "textPack_1".
std::string Indexed(const std::string& stem, size_t i) { return stem + "_" + std::to_string(i); }

// --- the store window ---------------------------------------------------------------------

GameObject* BuildStore(Transform* parent) {
    GameObject* root = CanvasAt("Store", parent, kStoreOrder, Color{0, 0, 0, 0.7f});
    // The controller is added before its parts, here and in the other builders, so that its fields
    // can be filled as the parts are made and the button lambdas can capture it.
    auto* menu = root->AddComponent<UIStoreMenu>();
    RectTransform* frame = Box("mainWindow", root->transform(), {1700, 960}, {0, 0});
    Img(frame, "WindowFrame", kStoreFrame, true)->type = engine::Image::Type::Sliced;
    Transform* f = frame->transform();
    menu->textTitle = Txt(Box("textTitle", f, {800, 60}, {0, 430}), 40);
    menu->textSubtitle = Txt(Box("textSubtitle", f, {800, 40}, {0, 380}), 26);
    menu->imageGlowSubtitle = Img(Box("imageGlowSubtitle", f, {820, 44}, {0, 380}), "SubtitleGlow", Color{1, 1, 1, 0.4f}, false);
    Img(Box("iconCrystals", f, {44, 44}, {560, 430}), "IconGem", Color::white(), false);
    menu->textCrystals = Txt(Box("textCrystals", f, {200, 50}, {680, 430}), 32);
    // The button gets no caption key; its X is a separate text child, added on the next line,
    // which needs the returned button as its parent.
    menu->buttonClose = Tap("ButtonClose", f, {80, 80}, {800, 430}, menu, [menu] { menu->ButtonClose(); });
    Txt(Box("ButtonCloseSign", menu->buttonClose->transform(), {80, 80}, {0, 0}), 36)->text = "X";
    RectTransform* tabs = Box("Categories", f, {260, 700}, {-690, -40});
    auto* column = tabs->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    column->spacing = 0;
    // The order is a contract with UIStoreMenu::PanelTemplates(), whose entries are registered
    // below in the same sequence: gems, chests, heroes, mercenaries, offer packs. A new panel
    // needs a key here too, because an array entry without one is a null pointer, which cannot be
    // turned into the std::string that Tap takes.
    const char* tabKeys[UIStoreMenu::kPanels] = {"STORE/tab_iap", "STORE/tab_chest", "STORE/tab_hero",
                                                 "STORE/tab_mercenary", "STORE/tab_offerpacks"};
    // The menu closes the column up over hidden tabs with a negative spacing: each tab's picture
    // leaves a clear band above and below it, so the tabs never cover one another.
    for (int i = 0; i < UIStoreMenu::kPanels; ++i) {
        // The lambda captures `i` by value, so each tab keeps its own panel number after the loop
        // ends. The y positions run from 280 for tab 0 down to 280 - 130 * 4 = -240 for tab 4,
        // though the layout group on the column has the final say over placement.
        engine::Button* tab = Tap(Indexed("ButtonPanel", static_cast<size_t>(i)), tabs->transform(), {240, 110},
                                  {0, 280 - 130.0f * static_cast<float>(i)}, menu, [menu, i] { menu->ButtonPanel(i); },
                                  tabKeys[i]);
        // Replaces the "ButtonWindow" picture that Tap gives its buttons, so this has to come
        // after the Tap call.
        tab->GetComponent<engine::Image>()->sprite = "ButtonTab";
        // Dark words on the light tab: the tab's clear bands leave the painter no light ground to judge by.
        if (Transform* caption = tab->transform()->Find(tab->gameObject()->name + "Text"))
            caption->gameObject()->GetComponent<engine::Text>()->color = Color{0.16f, 0.11f, 0.06f, 1};
        menu->buttonPanel[static_cast<size_t>(i)] = tab;
    }
    // An empty holder of 1360 x 780, the same size as the root box of the five panel templates. No
    // panel is built here, so opening the store window alone does not create their contents.
    menu->transformPanelsBin = Box("transformPanelsBin", f, {1360, 780}, {130, -60})->gameObject();
    return root;
}

// A row of cells across a panel, each with a buy button.
struct Cell {
    Transform* cell;
    engine::Button* buy;
};
// `i` is the column within one row, and it also becomes the number in the names of the cell and
// button. A panel with several rows therefore passes a column here and corrects the names
// afterwards. `count` is the number of columns and must not be zero, since the row's width is
// divided by it.
Cell MakeCell(const std::string& name, Transform* panel, size_t i, size_t count, float y, const engine::Object* owner,
              std::function<void()> onBuy, const std::string& buyName) {
    // The row is 1300 wide and centred on the panel. With three columns the pitch is about 433.3,
    // each cell is 20 narrower, and the centres fall at -433.3, 0 and 433.3. With two columns the
    // pitch is 650 and the centres are -325 and 325.
    const float width = 1300.0f / static_cast<float>(count);
    RectTransform* cell = Box(Indexed(name, i), panel, {width - 20, 300}, {-650 + width * (static_cast<float>(i) + 0.5f), y});
    Img(cell, "PanelRow", kCell, false);
    engine::Button* buy = Tap(Indexed(buyName, i), cell->transform(), {width - 60, 80}, {0, -100}, owner, std::move(onBuy));
    return {cell->transform(), buy};
}

// The gem packs; during a promotion the same cells also show the promotion's amounts.
template <class Panel>
GameObject* BuildCrystals(Transform* parent, const std::string& name) {
    // One template serves two controller types, so the ordinary and the promotion panel keep the
    // same grid, names and indices. Panel must offer ButtonBuyIAP, textRewardIAP and textPriceIAP;
    // the promotion type needs its extra fields as well.
    GameObject* panel = Box(name, parent, {1360, 780}, {0, 0})->gameObject();
    auto* iaps = panel->AddComponent<Panel>();
    for (size_t i = 0; i < 6; ++i) {
        // Packs 0 to 2 form the upper row and 3 to 5 the lower one. Pack 4, for example, gets
        // column 4 % 3 = 1 and y = -180, the middle of the lower row.
        const float y = i < 3 ? 180.0f : -180.0f;
        Cell c = MakeCell("IAP", panel->transform(), i % 3, 3, y, iaps,
                          [iaps, i] { iaps->ButtonBuyIAP(static_cast<int>(i)); }, "ButtonBuyIAP");
        // MakeCell numbered the button and the cell by column, so packs 1 and 4 would share a
        // name. Both are renamed with the pack's own index, which is also the index the click
        // passes on.
        c.buy->gameObject()->name = Indexed("ButtonBuyIAP", i);
        c.cell->gameObject()->name = Indexed("IAP", i);
        Img(Box(Indexed("iconGems", i), c.cell, {90, 90}, {0, 60}), "IconGem", Color::white(), false);
        iaps->textRewardIAP.push_back(Txt(Box(Indexed("textRewardIAP", i), c.cell, {300, 44}, {0, -20}), 30));
        iaps->textPriceIAP.push_back(Txt(Box(Indexed("textPriceIAP", i), c.buy->transform(), {300, 60}, {0, 0}), 28));
        // The test is made at compile time and the branch is dropped for the other panel type,
        // which therefore need not have the promotion fields. An ordinary `if` would require them
        // of both types.
        if constexpr (std::is_same_v<Panel, PromoUIStoreIAPs>) {
            // The sale's amount in gold over the gem; the usual amount below it, struck through.
            engine::Text* promo = Txt(Box(Indexed("textPromoRewardIAP", i), c.cell, {300, 44}, {0, 112}), 36);
            promo->color = Color{1.0f, 0.84f, 0.3f, 1};
            iaps->textPromoRewardIAP.push_back(promo);
            iaps->textRewardIAP.back()->color = Color{0.75f, 0.72f, 0.78f, 1};
            Img(Box(Indexed("strikeRewardIAP", i), c.cell, {110, 4}, {0, -20}), "", Color{0.9f, 0.3f, 0.25f, 1}, false);
        }
    }
    // The upper cells end at 180 + 150 = 330, which leaves the strip at the top of the panel free
    // for this line.
    if constexpr (std::is_same_v<Panel, PromoUIStoreIAPs>)
        iaps->textPromoTimeLeft = Txt(Box("textPromoTimeLeft", panel->transform(), {900, 44}, {0, 370}), 28);
    return panel;
}

// The default promotion's button: a box on the home screen's promotion canvas,
// under the pause button, with the time left and a way to the store.
GameObject* BuildPromoButton(Transform* parent) {
    // The position is counted from the {1, 1} corner, so both offsets are negative to bring the
    // box inward. It has no canvas of its own and relies on the parent's.
    RectTransform* r = Box("PromoButton", parent, {260, 130}, {-150, -190}, {1, 1});
    Img(r, "PanelRow", kCell, false);
    auto* promo = r->gameObject()->AddComponent<PromoButtonController>();
    Img(Box("iconGems", r->transform(), {44, 44}, {-95, 35}), "IconGem", Color::white(), false);
    Txt(Box("title", r->transform(), {180, 40}, {20, 35}), 22, "PROMO/button_title");
    promo->text = Txt(Box("text", r->transform(), {240, 30}, {0, 2}), 20);
    Tap("PromoButtonOpenStore", r->transform(), {220, 48}, {0, -38}, promo, [promo] { promo->OpenStore(); },
        "STORE/special_offer");
    return r->gameObject();
}

// The default promotion's pop-up: a window over the home screen until it is closed.
GameObject* BuildPromoPopUp(Transform* parent) {
    // One below the store, so a store opened from the pop-up's button covers it even if the pop-up
    // is still there.
    GameObject* root = CanvasAt("PromoPopUp", parent, kStoreOrder - 1, Color{0, 0, 0, 0.6f});
    auto* promo = root->AddComponent<PromoPopUpController>();
    RectTransform* frame = Box("windowTransform", root->transform(), {760, 460}, {0, 0});
    Img(frame, "WindowFrame", kStoreFrame, true)->type = engine::Image::Type::Sliced;
    Transform* f = frame->transform();
    Txt(Box("title", f, {600, 60}, {0, 170}), 38, "PROMO/popup_title");
    Img(Box("iconGems", f, {90, 90}, {0, 80}), "IconGem", Color::white(), false);
    Txt(Box("description", f, {660, 50}, {0, 0}), 26, "PROMO/popup_text");
    Txt(Box("header", f, {240, 40}, {-80, -60}), 24, "PROMO/christmas_store_header");
    promo->text = Txt(Box("text", f, {200, 40}, {105, -60}), 24);
    Tap("PromoPopUpOpenStore", f, {300, 90}, {0, -160}, promo, [promo] { promo->OpenStore(); }, "STORE/special_offer");
    engine::Button* close = Tap("PromoPopUpClose", f, {70, 70}, {330, 180}, promo, [promo] { promo->Close(); });
    Txt(Box("PromoPopUpCloseSign", close->transform(), {70, 70}, {0, 0}), 32)->text = "X";
    return root;
}

// A gem before a price, so the number reads as gems.
void GemBeside(Transform* priceButton, float x) {
    // `x` is measured from the button's centre and is negative at each call. The callers shift
    // their price text 15 or 25 to the right to balance the picture, so change the two offsets
    // together.
    Img(Box("iconPriceGem", priceButton, {40, 40}, {x, 0}), "IconGem", Color::white(), false);
}

// Two card packs make up the upper row and three potion sizes the lower one. The two groups have
// separate lists, each indexed from zero: pack 1 is textPriceChest[1] and potion 1 is
// potasPrices[1].
GameObject* BuildChests(Transform* parent) {
    GameObject* panel = Box("panel_CardPot", parent, {1360, 780}, {0, 0})->gameObject();
    auto* chests = panel->AddComponent<UIStoreChests>();
    const char* packKeys[2] = {"STORE/cardpack_basic", "STORE/cardpack_advanced"};
    const char* packPictures[2] = {"WoodPackBack", "GoldPackBack"};
    for (size_t i = 0; i < 2; ++i) {
        // Each pack's index goes both to ButtonOk, for the buy button, and to ButtonInfoCarPack,
        // for the info button, so textPriceChest and firstButtons must be filled in this same
        // order.
        Cell c = MakeCell("CardPack", panel->transform(), i, 2, 180, chests,
                          [chests, i] { chests->ButtonOk(static_cast<int>(i)); }, "ButtonOk");
        Txt(Box(Indexed("textPack", i), c.cell, {500, 44}, {0, 110}), 30, packKeys[i]);
        // The pack pictures are fitted into a 150 x 100 box; keeping the aspect stops a picture of
        // another shape from being stretched to fill it.
        Img(Box(Indexed("imagePack", i), c.cell, {150, 100}, {0, 20}), packPictures[i], Color::white(),
            false)->preserveAspect = true;
        chests->textPriceChest.push_back(Txt(Box(Indexed("textPriceChest", i), c.buy->transform(), {160, 60}, {25, 0}), 28));
        GemBeside(c.buy->transform(), -60);
        chests->firstButtons.push_back(c.buy->gameObject());
        Tap(Indexed("ButtonInfoCarPack", i), c.cell, {70, 70}, {250, 110}, chests,
            [chests, i] { chests->ButtonInfoCarPack(static_cast<int>(i)); }, "STORE/info");
    }
    for (size_t i = 0; i < 3; ++i) {
        Cell c = MakeCell("Potions", panel->transform(), i, 3, -180, chests,
                          [chests, i] { chests->BuyPotas(static_cast<int>(i)); }, "BuyPotas");
        // The slot kept here is the whole cell, so switching it off takes the picture, amount,
        // price and button with it.
        chests->potasSlots.push_back(c.cell->gameObject());
        Img(Box(Indexed("imagePotion", i), c.cell, {80, 80}, {0, 90}), "IconPotion", Color::white(), false);
        chests->potasAmount.push_back(Txt(Box(Indexed("potasAmount", i), c.cell, {300, 44}, {0, 20}), 30));
        chests->potasPrices.push_back(Txt(Box(Indexed("potasPrices", i), c.buy->transform(), {160, 60}, {25, 0}), 28));
        GemBeside(c.buy->transform(), -60);
    }
    return panel;
}

// Each hero's price button covers its confirm button: the first tap uncovers it.

GameObject* BuildHeroes(Transform* parent) {
    GameObject* panel = Box("PanelHeroes", parent, {1360, 780}, {0, 0})->gameObject();
    auto* heroes = panel->AddComponent<UIStoreHeroes>();
    // One DoubleConfirmBehaviour serves the whole panel. Every hero's price button is added to its
    // list and reports to it, so it can tell the buttons apart by the pointer it is given.
    auto* twoTaps = panel->AddComponent<DoubleConfirmBehaviour>();
    // The records may be missing or shorter than the hero list, so each use below checks both. A
    // hero without a record still gets a cell and its buttons, with no name key and no gem by the
    // price.
    const auto records = ConfigHeroesData::Load();
    const std::vector<std::string> portraits = HeroPortraits();
    // The unlock tutorial's halo round the third cell, behind every cell (the first child).
    heroes->imageGlowHero = Img(Box("imageGlowHero", panel->transform(), {345, 330}, {-650 + 1300.0f / 4 * 2.5f, 200}), "Glow",
                                Color{1, 1, 1, 0.1f}, false);
    // The halo's centre, -650 + 325 * 2.5 = 162.5 at y = 200, repeats MakeCell's sum for column 2
    // of 4. It stands out 20 units at each side of the 305 x 300 cell and 15 above and below, so a
    // change to the grid must be made there too. It starts hidden.
    heroes->imageGlowHero->SetEnabled(false);
    for (size_t i = 0; i < PlayerSaveController::kHeroes; ++i) {
        // Heroes 0 to 3 fill the upper row and the rest the lower one, so hero 5 gets column 1 at
        // y = -180. The grid has room for eight: index 8 would land on the cell of hero 4.
        Cell c = MakeCell("Hero", panel->transform(), i % 4, 4, i < 4 ? 200.0f : -180.0f, heroes,
                          [heroes, i] { heroes->ButtonBuyHero(static_cast<int>(i)); }, "ButtonBuyHero");
        // MakeCell knew only the column, so hero 5's button was named ButtonBuyHero_1 until now.
        c.buy->gameObject()->name = Indexed("ButtonBuyHero", i);
        Txt(Box(Indexed("confirmHero", i), c.buy->transform(), {280, 60}, {0, 0}), 24, "STORE/confirm");
        const std::string nameKey = records && i < records->heroes.size() ? records->heroes[i].keyHeroName : "";
        heroes->heroTitle.push_back(Txt(Box(Indexed("heroTitle", i), c.cell, {220, 44}, {-30, 110}), 26, nameKey)->gameObject());
        // A hero beyond the end of the portrait list simply gets no picture; the rest of the cell
        // is built as usual.
        if (i < portraits.size()) Img(Box(Indexed("heroPortrait", i), c.cell, {130, 130}, {0, 10}), portraits[i], Color::white(),
                                      false);
        // The price button made below is a child of this one, so hiding this object hides both
        // steps of the purchase at once.
        heroes->heroUnlockedHide.push_back(c.buy->gameObject());
        // Made as a child of the buy button and, at 300 x 80, wider than its 265 x 80, so it
        // covers the confirm caption and takes the first tap. No action is given yet, because the
        // real one needs the pointer that this call returns.
        engine::Button* price = Tap(Indexed("PriceHero", i), c.buy->transform(), {300, 80}, {0, 0}, twoTaps, nullptr);
        // Removes the empty action that Tap attached, so that the handler added next is the only
        // one to run on a click.
        price->onClick.Clear();
        price->onClick.Add(engine::Delegate<void()>::Owned(twoTaps, [twoTaps, price] { twoTaps->OnButtonClicked(price); }));
        twoTaps->PriceButtons.push_back(price);
        heroes->textPriceHero.push_back(Txt(Box(Indexed("textPriceHero", i), price->transform(), {200, 60}, {15, 0}), 26));
        // The gem marks a price in gems, so it is left out for Arcani heroes and also when the
        // hero's record, and with it the type, is unknown.
        if (records && i < records->heroes.size() && records->heroes[i].heroType != HeroeType::Arcani)
            GemBeside(price->transform(), -70);
        Tap(Indexed("ButtonHeroInfo", i), c.cell, {70, 70}, {130, 110}, heroes,
            [heroes, i] { heroes->ButtonHeroInfo(static_cast<int>(i)); }, "STORE/info");
        // Sits at {0, -100}, the same spot as the buy button, so the two are meant as alternatives
        // and would overlap if both were shown. Both lists are indexed by hero.
        GameObject* owned = Txt(Box(Indexed("heroUnlockedShow", i), c.cell, {280, 60}, {0, -100}), 26,
                                "STORE/owned")->gameObject();
        heroes->heroUnlockedShow.push_back(owned);
    }
    return panel;
}

// The window is built without a particular hero: the title, stats, description and price start
// without text keys, and the controller gets the text objects to fill in.
GameObject* BuildHeroInfo(Transform* parent) {
    GameObject* root = CanvasAt("CanvasStoreBuyHero", parent, kConfirmOrder, Color{0, 0, 0, 0.5f});
    auto* w = root->AddComponent<UIWindowStoreHero>();
    RectTransform* frame = Box("windowTransform", root->transform(), {900, 620}, {0, 0});
    Img(frame, "WindowFrame", kStoreFrame, true);
    Transform* f = frame->transform();
    w->textHeroTitle = Txt(Box("textHeroTitle", f, {800, 60}, {0, 250}), 36);
    // Taken from the same HeroPortraits() call that the hero panel uses, so one hero index picks
    // the same picture in both places.
    w->spriteHero = HeroPortraits();
    w->imageHero = Img(Box("imageHero", f, {170, 170}, {-300, 110}), "HeroPortrait", Color::white(), false);
    const char* statKeys[3] = {"HEROES/stat_Health", "HEROES/stat_Attack", "HEROES/stat_Defence"};
    engine::Text* stats[3] = {};
    for (size_t k = 0; k < 3; ++k) {
        // The three columns stand at x = -120, 70 and 260, to the right of the portrait, each with
        // its label 45 units above its value.
        const float x = -120 + 190.0f * static_cast<float>(k);
        Txt(Box(Indexed("statName", k), f, {180, 36}, {x, 170}), 22, statKeys[k]);
        stats[k] = Txt(Box(Indexed("statValue", k), f, {180, 50}, {x, 125}), 30);
    }
    // These assignments follow the order of statKeys: health, attack, defence. Reordering the keys
    // without these lines would put numbers under the wrong labels.
    w->textStatsHp = stats[0];
    w->textStatsAttack = stats[1];
    w->textStatsDefence = stats[2];
    w->textHeroDescription = Txt(Box("textHeroDescription", f, {800, 130}, {0, -50}), 24);
    // The click acts on the window's own controller and carries no index, so which hero is being
    // bought has to be known to that controller beforehand.
    engine::Button* ok = Tap("ButtonOk", f, {280, 90}, {-160, -220}, w, [w] { w->ButtonOk(); });
    GemBeside(ok->transform(), -95);
    w->textHeroPrice = Txt(Box("textHeroPrice", ok->transform(), {200, 60}, {15, 0}), 28);
    Tap("ButtonCancel", f, {280, 90}, {160, -220}, w, [w] { w->ButtonCancel(); }, "COMMON/cancel");
    return root;
}

// The same pattern as the hero window, with its sorting order and its price beside a gem on the OK
// button, but without stats or a description.
GameObject* BuildMercenaryInfo(Transform* parent) {
    GameObject* root = CanvasAt("CanvasStoreBuyMercenary", parent, kConfirmOrder, Color{0, 0, 0, 0.5f});
    auto* w = root->AddComponent<UIWindowStoreMercenary>();
    RectTransform* frame = Box("windowTransform", root->transform(), {760, 480}, {0, 0});
    Img(frame, "WindowFrame", kStoreFrame, true);
    w->textMercenaryTitle = Txt(Box("textMercenaryTitle", frame->transform(), {700, 60}, {0, 180}), 34);
    // The controller gets the full portrait list, in the order the mercenary panel uses. The
    // picture named on the image below is only what it starts with.
    w->spriteMercenary = MercenaryPortraits();
    w->imageMercenary = Img(Box("imageMercenary", frame->transform(), {180, 180}, {0, 30}), "HeroPortrait", Color::white(),
                            false);
    engine::Button* ok = Tap("ButtonOk", frame->transform(), {260, 90}, {-150, -170}, w, [w] { w->ButtonOk(); });
    GemBeside(ok->transform(), -85);
    w->textMercenaryPrice = Txt(Box("textMercenaryPrice", ok->transform(), {180, 60}, {15, 0}), 28);
    Tap("ButtonCancel", frame->transform(), {260, 90}, {150, -170}, w, [w] { w->ButtonCancel(); }, "COMMON/cancel");
    return root;
}

// Three rows of three: the portrait on the left, the name, price or requirement on the right.
GameObject* BuildMercenaries(Transform* parent) {
    GameObject* panel = Box("PanelMercenaries", parent, {1360, 780}, {0, 0})->gameObject();
    auto* mercs = panel->AddComponent<UIStoreMercenaries>();
    // One portrait is needed for each index below kMercenaries, because the loop reads
    // portraits[i] for every cell.
    const std::vector<std::string> portraits = MercenaryPortraits();
    for (size_t i = 0; i < PlayerSaveController::kMercenaries; ++i) {
        // The cells are laid out here rather than by MakeCell, with the same 1300 width split in
        // three. Mercenary 5 gets column 2, so x = 433.3, and row 5 / 3 = 1, so y = 260 - 260 = 0.
        // The integer division in the y sum picks the row and must happen before the cast to
        // float.
        const float x = -650 + 1300.0f / 3 * (static_cast<float>(i % 3) + 0.5f);
        RectTransform* cell = Box(Indexed("Mercenary", i), panel->transform(), {413, 240}, {x, 260.0f - 260.0f * static_cast<float>(i / 3)});
        Img(cell, "PanelRow", kCell, false);
        Transform* c = cell->transform();
        mercs->imageMercenaryCard.push_back(
            Img(Box(Indexed("imageMercenaryCard", i), c, {130, 130}, {-125, 20}), portraits[i], Color::white(), false));
        const std::string nameKey(ConfigPrefsController::GetMercenaryNameKey(static_cast<int>(i)));
        mercs->mercenaryTitle.push_back(Txt(Box(Indexed("mercenaryTitle", i), c, {250, 70}, {70, 55}), 22,
                                            nameKey)->gameObject());
        mercs->textRequirementMercenary.push_back(Txt(Box(Indexed("textRequirementMercenary", i), c, {250, 70}, {70, 20}), 22));
        engine::Button* buy = Tap(Indexed("ButtonBuyMercenary", i), c, {230, 70}, {70, -70}, mercs,
                                  [mercs, i] { mercs->ButtonBuyMercenary(static_cast<int>(i)); });
        GemBeside(buy->transform(), -80);
        // The button's object goes into the hide list, and its gem and price, being children,
        // disappear with it. The owned text below takes the same place, {70, -70}, and belongs to
        // the show list under the same index.
        mercs->mercenaryUnlockedHide.push_back(buy->gameObject());
        mercs->textPriceMercenary.push_back(Txt(Box(Indexed("textPriceMercenary", i), buy->transform(), {160, 60}, {15, 0}), 26));
        GameObject* owned = Txt(Box(Indexed("mercenaryUnlockedShow", i), c, {250, 60}, {70, -70}), 26,
                                "STORE/owned")->gameObject();
        mercs->mercenaryUnlockedShow.push_back(owned);
        Tap(Indexed("ButtonInfo", i), c, {60, 60}, {-125, -85}, mercs, [mercs, i] { mercs->ButtonInfo(static_cast<int>(i)); },
            "STORE/info");
    }
    return panel;
}

// Only the empty row is built here; the cards have a template of their own, registered under
// OfferPackController::kCardTemplate. Four cards of 320 with gaps of 10 take 1310 of the row's
// 1340, so a fifth would not fit at full width.
GameObject* BuildOfferPacks(Transform* parent) {
    GameObject* panel = Box("PanelOfferPacks", parent, {1360, 780}, {0, 0})->gameObject();
    auto* tab = panel->AddComponent<OfferPackController>();
    RectTransform* row = Box("PacksContainer", panel->transform(), {1340, 760}, {0, 0});
    row->gameObject()->AddComponent<engine::HorizontalLayoutGroup>()->spacing = 10;
    tab->PacksContainer = row->gameObject();
    return panel;
}

// Offer items by key and the pictures that show them; the packs' header colours by index.
const std::vector<std::string> kOfferItemKeys = {"gems", "gold", "skillpoint", "cardgold", "cardsilver", "cardbronze", "card"};
// Matched to kOfferItemKeys by position: "gold" is second there and "IconGold" second here, while
// the four card keys share one picture. Add or move entries in both lists together. The pack card
// and the claim row receive the same pair.
const std::vector<std::string> kOfferItemIcons = {"IconGem", "IconGold", "IconSkillPoint", "IconCard", "IconCard", "IconCard", "IconCard"};
// The first colour also serves as the starting colour of the card's header and the claim window's
// header, so this list must not be empty.
const std::vector<Color> kOfferHeaders = {{0.20f, 0.45f, 0.30f, 1}, {0.55f, 0.25f, 0.20f, 1}, {0.50f, 0.38f, 0.12f, 1},
                                          {0.25f, 0.30f, 0.55f, 1}, {0.45f, 0.22f, 0.50f, 1}, {0.60f, 0.45f, 0.10f, 1},
                                          {0.60f, 0.15f, 0.15f, 1}};
// Bounded by the card's height: the slots start at y = 210 and step down by 72, so the sixth is at
// -150 and ends at -184, just above the old price. A seventh, at -222, would lie on top of that
// price.
constexpr size_t kOfferCardSlots = 6;

GameObject* BuildPackCard(Transform* parent) {
    RectTransform* r = Box("PackCard", parent, {320, 740}, {0, 0});
    Img(r, "PanelRow", kCell, false);
    auto* card = r->gameObject()->AddComponent<PackCardUI>();
    Transform* t = r->transform();
    card->headers = kOfferHeaders;
    card->iconNames = kOfferItemKeys;
    card->iconItems = kOfferItemIcons;
    // The header and the name share one position. The name is made second, so it is drawn over the
    // coloured bar.
    card->offerHeader = Img(Box("offerHeader", t, {300, 60}, {0, 320}), "", kOfferHeaders.front(), false);
    card->offerNameText = Txt(Box("offerNameText", t, {300, 50}, {0, 320}), 26);
    // This ribbon and the next occupy the same strip and are both built, so the words would run
    // into each other if both were left showing.
    card->bestDealRibbon = Txt(Box("bestDealRibbon", t, {300, 36}, {0, 270}), 20, "STORE/best_deal")->gameObject();
    card->mostPopularRibbon = Txt(Box("mostPopularRibbon", t, {300, 36}, {0, 270}), 20, "STORE/most_popular")->gameObject();
    for (size_t i = 0; i < kOfferCardSlots; ++i) {
        RectTransform* slot = Box(Indexed("offerObjs", i), t, {300, 68}, {0, 210 - 72.0f * static_cast<float>(i)});
        // The four lists grow together, one entry per slot, so index i names the same row in each.
        // The icon and both texts are children of the slot, so switching the slot off clears the
        // whole row.
        card->offerObjs.push_back(slot->gameObject());
        card->offerItems.push_back(Img(Box(Indexed("offerItems", i), slot->transform(), {56, 56}, {-110, 0}), "", Color::white(),
                                       false));
        card->offerItemsTexts.push_back(Txt(Box(Indexed("offerItemsTexts", i), slot->transform(), {210, 36}, {40, 12}), 26));
        card->offerItemsNames.push_back(Txt(Box(Indexed("offerItemsNames", i), slot->transform(), {210, 26}, {40, -20}), 18));
    }
    card->offerOldPrice = Txt(Box("offerOldPrice", t, {300, 40}, {0, -225}), 22);
    card->offerOldPrice->color = Color{0.75f, 0.72f, 0.78f, 1};
    // The strike is a child of the old price text, so it moves and hides with it. Its width of 120
    // is only a starting value that does not follow the text by itself; the card is given the
    // rectangle.
    RectTransform* strike = Box("offerOldPriceStrike", card->offerOldPrice->transform(), {120, 3}, {0, 0});
    Img(strike, "", Color{0.9f, 0.3f, 0.25f, 1}, false);
    card->offerOldPriceStrike = strike;
    card->buyButton = Tap("Buy", t, {280, 90}, {0, -300}, card, [card] { card->Buy(); });
    card->offerPrice = Txt(Box("offerPrice", card->buyButton->transform(), {260, 60}, {0, 0}), 26);
    return r->gameObject();
}

// The row is 340 x 62, the same as the cell size of the grid in BuildClaim, and the icon, amount
// and name are placed for that width. Change the two sizes together.
GameObject* BuildClaimItem(Transform* parent) {
    RectTransform* r = Box("ClaimItem", parent, {340, 62}, {0, 0});
    auto* row = r->gameObject()->AddComponent<UIPurchaseItem>();
    row->iconNames = kOfferItemKeys;
    row->iconItems = kOfferItemIcons;
    row->icon = Img(Box("icon", r->transform(), {50, 50}, {-140, 0}), "", Color::white(), false);
    row->amount = Txt(Box("amount", r->transform(), {120, 50}, {-50, 0}), 28);
    row->itemName = Txt(Box("itemName", r->transform(), {170, 50}, {85, 0}), 22);
    return r->gameObject();
}

// Shared by the basic and the advanced pack; the two registrations differ only in the root's name.
// The percentages and the price are left for the controller to fill.
GameObject* BuildPackConfirm(Transform* parent, const std::string& name) {
    GameObject* root = CanvasAt(name, parent, kConfirmOrder, Color{0, 0, 0, 0.5f});
    auto* w = root->AddComponent<UIWindowStoreChest>();
    RectTransform* frame = Box("windowTransform", root->transform(), {760, 520}, {0, 0});
    Img(frame, "WindowFrame", kStoreFrame, true);
    Transform* f = frame->transform();
    w->textProbabilityBronze = Txt(Box("textProbabilityBronze", f, {200, 50}, {-220, 80}), 30);
    w->textProbabilitySilver = Txt(Box("textProbabilitySilver", f, {200, 50}, {0, 80}), 30);
    w->textProbabilityGold = Txt(Box("textProbabilityGold", f, {200, 50}, {220, 80}), 30);
    engine::Button* ok = Tap("ButtonOk", f, {260, 90}, {-150, -170}, w, [w] { w->ButtonOk(); });
    // ButtonPrice is the OK button's own object and the price text is its child, so hiding it
    // removes the price and the means to buy together.
    w->ButtonPrice = ok->gameObject();
    w->textChestPrice = Txt(Box("textChestPrice", ok->transform(), {240, 60}, {0, 0}), 28);
    Tap("ButtonCancel", f, {260, 90}, {150, -170}, w, [w] { w->ButtonCancel(); }, "COMMON/cancel");
    return root;
}

GameObject* BuildCardPackScene(Transform* parent) {
    // A near-opaque shade: the opened cards and their captions must not read against the store behind.
    GameObject* root = CanvasAt("CanvasCardPacks", parent, kConfirmOrder, Color{0, 0, 0, 0.98f});
    auto* pack = root->AddComponent<OpenCardPack>();
    // The box groups the closed pack's two pictures and its tap area, so the controller can move
    // or hide the pack as one object without touching the cards, which hang from the root.
    RectTransform* box = Box("box", root->transform(), {360, 300}, {0, 0});
    pack->box = box->gameObject();
    pack->back = Img(Box("back", box->transform(), {360, 240}, {0, -30}), "WoodPackBack", Color::white(), false);
    pack->lit = Img(Box("lit", box->transform(), {380, 100}, {0, 110}), "WoodPackLit", Color::white(), false);
    // An area as large as the box, made after the pictures so that it lies over them: a tap
    // anywhere on the pack stops the opening animation.
    Tap("StopAnimationInit", box->transform(), {360, 300}, {0, 0}, pack, [pack] { pack->StopAnimationInit(); });
    // Each card: the pack's card back, lying across, then the card widget itself, turned
    // half round beforehand so it reads the right way once the card has turned over.
    for (size_t i = 0; i < OpenCardPack::kCards; ++i) {
        // All the cards start on the same spot in the middle of the scene, and the controller gets
        // each one under its index.
        RectTransform* c = Box(Indexed("card", i), root->transform(), {300, 200}, {0, 0});
        pack->cards[i] = c->gameObject();
        auto* flip = c->gameObject()->AddComponent<flipCard>();
        RectTransform* back = Box(Indexed("cardBack", i), c->transform(), {200, 300}, {0, 0});
        Img(back, "CardFront", Color::white(), false);
        // The back picture is 200 x 300, upright; a quarter turn about z makes it cover the card's
        // 300 x 200 area.
        back->transform()->SetLocalEulerAngles({0, 0, 90});
        flip->back = back->gameObject();
        RectTransform* front = Box(Indexed("cardFront", i), c->transform(), {300, 200}, {0, 0});
        front->transform()->SetLocalEulerAngles({0, 180, 0});
        flip->front = front->gameObject();
        // The plate hangs from the front side, so it turns over with it and the caption reads the
        // right way at the same moment as the card.
        RectTransform* plate = Box(Indexed("cardCaptionPlate", i), front->transform(), {350, 46}, {0, -130});
        Img(plate, "PanelRow", kStoreFrame, false);
        flip->caption = Txt(Box(Indexed("cardCaption", i), plate->transform(), {340, 40}, {0, 0}), 24);
        // The card widget is registered elsewhere, so its template may be absent. The scene is
        // then still built, with backs, captions and sparkle but no widget on the front. The
        // widget is looked up when the scene is built, not when it is registered.
        if (engine::Resources::HasTemplate(CardsController::DEFAULT_CARD_PATH))
            if (GameObject* widget = engine::Resources::Instantiate(CardsController::DEFAULT_CARD_PATH, front->transform())) {
                widget->transform()->localScale = {2.5f, 2.5f, 1};
                if (auto* ui = widget->GetComponent<CardUI>()) ui->SetRaycasteable(false);
            }
        // The gold sparkle round a gold card, shown once it has turned over.
        flip->particles = Box(Indexed("particles", i), c->transform(), {320, 220}, {0, 0})->gameObject();
        AddParticleLook(flip->particles.get(), "CardGold");
    }
    // The close button hangs from the root rather than the box, so it does not go away with the
    // pack. The controller receives its object and can decide when it shows.
    pack->closeButton = Tap("Close", root->transform(), {260, 90}, {0, -400}, pack, [pack] { pack->Close(); },
                            "COMMON/close")->gameObject();
    return root;
}

// One falling icon of a grant's burst, on a canvas of its own.
GameObject* BuildDrop(Transform* parent, const std::string& name, std::vector<std::string> icons, bool offerPack) {
    // Made without CanvasAt, so there is no shade and the falling icon does not block the windows
    // below. `icons` must hold at least one name, because the first is used as the starting
    // picture.
    GameObject* root = GameObject::Create(name, parent);
    root->AddComponent<engine::Canvas>()->sortingOrder = kConfirmOrder + 10;
    RectTransform::Of(root)->Stretch();
    RectTransform* icon = Box("transformCrystal", root->transform(), {60, 60}, {0, 0});
    auto* fall = icon->gameObject()->AddComponent<AnimationCrystalIAP>();
    fall->imageCrystal = Img(icon, icons.front(), Color::white(), false);
    // The target is the root, not the icon, so that the whole canvas goes when the fall ends and
    // no empty canvases pile up after a burst.
    fall->destroyTarget = root;
    // The list is moved away here, so the read of icons.front() above has to stay before this
    // line.
    fall->icons = std::move(icons);
    if (offerPack) {   // the pack items fall wider and later, between fixed heights
        fall->maxDistanceCenterX = 400;
        fall->minDelay = 0.5f;
        fall->maxDelay = 2.0f;
        fall->fixedHeights = true;
        fall->startY = 400;
        fall->targetY = -200;
    }
    return root;
}

// Holds no rows of its own: ItemsParent is filled with copies of the claim item template, which
// the grid places.
GameObject* BuildClaim(Transform* parent) {
    GameObject* root = CanvasAt("CanvasClaimPurchase", parent, kConfirmOrder, Color{0, 0, 0, 0.6f});
    auto* claim = root->AddComponent<UICanvasClaimPurchase>();
    RectTransform* frame = Box("windowTransform", root->transform(), {800, 640}, {0, 0});
    Img(frame, "WindowFrame", kStoreFrame, true);
    claim->headers = kOfferHeaders;
    claim->header = Img(Box("header", frame->transform(), {640, 64}, {0, 260}), "", kOfferHeaders.front(), false);
    claim->titleText = Txt(Box("titleText", frame->transform(), {700, 60}, {0, 260}), 34);
    // Every item gets a row: one column of six, two columns past that.
    RectTransform* items = Box("ItemsParent", frame->transform(), {700, 400}, {0, 10});
    auto* grid = items->gameObject()->AddComponent<engine::GridLayoutGroup>();
    grid->cellSize = {340, 62};
    grid->spacing = {10, 4};
    // With six fixed rows and a vertical start axis, items fill a column from the top before the
    // next begins, so the seventh item opens the second column. Six rows take 6 * 62 + 5 * 4 = 392
    // of the 400 height and two columns 2 * 340 + 10 = 690 of the 700 width. Twelve items
    // therefore fit; a thirteenth would start a column outside the frame.
    grid->constraint = engine::GridLayoutGroup::Constraint::FixedRowCount;
    grid->constraintCount = 6;
    grid->startAxis = engine::GridLayoutGroup::Axis::Vertical;
    // Keeps a single column in the middle of the frame, where aligning to a side would leave it
    // beside an empty half.
    grid->childAlignment = engine::TextAnchor::UpperCenter;
    claim->ItemsParent = items->gameObject();
    Tap("ButtonClose", frame->transform(), {260, 90}, {0, -250}, claim, [claim] { claim->ButtonClose(); }, "COMMON/close");
    return root;
}

GameObject* BuildOfferPopup(Transform* parent) {
    GameObject* root = GameObject::Create("CanvasShowOffer", parent);
    // There is no shade here, so the home screen stays usable around the pop-up.
    root->AddComponent<engine::Canvas>()->sortingOrder = 40;
    RectTransform::Of(root);
    // Added before the box is made, because the box takes its starting place from the component's
    // positionHidden and so begins out of sight.
    auto* popup = root->AddComponent<UIShowOfferController>();
    // Anchored at the left edge: it slides out from there.
    RectTransform* main = Box("mainTransform", root->transform(), {360, 200}, popup->positionHidden, {0, 1});
    Img(main, "PanelRow", kCell, false);
    popup->mainTransform = main;
    popup->offerNameText = Txt(Box("offerNameText", main->transform(), {340, 50}, {0, 50}), 24);
    Tap("OpenOffer", main->transform(), {240, 70}, {-30, -50}, popup, [popup] { popup->OpenOffer(); }, "STORE/special_offer");
    engine::Button* close = Tap("CloseOffer", main->transform(), {60, 60}, {150, -50}, popup, [popup] { popup->Close(); });
    Txt(Box("CloseOfferSign", close->transform(), {60, 60}, {0, 0}), 30)->text = "X";
    return root;
}

} // namespace

// Has to run before any of these paths is instantiated. The keys come mostly from constants on the
// controllers that ask for them, so a renamed path stays in step on both sides.
void RegisterStoreTemplates() {
    using engine::Resources;
    // This only makes the class available under that name; it does not create or start the
    // manager.
    StartupManagerCatalog::Register<InAppsManager>("InAppsManager");

    Resources::RegisterTemplate("UI/Store", BuildStore);
    // The index here is the panel number used by the tabs, so the five registrations must keep the
    // order of tabKeys in BuildStore.
    const auto& panels = UIStoreMenu::PanelTemplates();
    // A template builder takes only the parent, so a lambda supplies the other arguments wherever
    // a builder needs a name or options.
    Resources::RegisterTemplate(panels[0], [](Transform* p) { return BuildCrystals<UIStoreIAPs>(p, "PanelIAPs"); });
    // The promotion's id appears twice, as the folder and as the prefix of the template name. For
    // an id "Abc" the panel's path would be "GemsPromotions/Abc/AbcPanelIAPs", and the button and
    // pop-up differ only in the ending.
    const std::string promo = std::string("GemsPromotions/") + PromotionUIController::kDefaultId + "/" +
                              PromotionUIController::kDefaultId;
    Resources::RegisterTemplate(promo + "PanelIAPs",
                                [](Transform* p) { return BuildCrystals<PromoUIStoreIAPs>(p, "PromoPanelIAPs"); });
    Resources::RegisterTemplate(promo + "ButtonOffer", BuildPromoButton);
    Resources::RegisterTemplate(promo + "PopUp", BuildPromoPopUp);
    Resources::RegisterTemplate(panels[1], BuildChests);
    Resources::RegisterTemplate(panels[2], BuildHeroes);
    Resources::RegisterTemplate(panels[3], BuildMercenaries);
    Resources::RegisterTemplate(panels[4], BuildOfferPacks);
    Resources::RegisterTemplate(OfferPackController::kCardTemplate, BuildPackCard);
    Resources::RegisterTemplate(UICanvasClaimPurchase::kItemTemplate, BuildClaimItem);
    Resources::RegisterTemplate(UIStoreChests::kBasicInfoTemplate,
                                [](Transform* p) { return BuildPackConfirm(p, "CanvasStoreBuyPackBasic"); });
    Resources::RegisterTemplate(UIStoreChests::kAdvancedInfoTemplate,
                                [](Transform* p) { return BuildPackConfirm(p, "CanvasStoreBuyPackAdvanced"); });
    Resources::RegisterTemplate(UIStoreMenu::kCardPackTemplate, BuildCardPackScene);
    Resources::RegisterTemplate(UIStoreHeroes::kInfoTemplate, BuildHeroInfo);
    Resources::RegisterTemplate(UIStoreMercenaries::kInfoTemplate, BuildMercenaryInfo);
    Resources::RegisterTemplate(InAppsManager::kCrystalTemplate,
                                [](Transform* p) { return BuildDrop(p, "CanvasCrystalIAP", {"IconGem"}, false); });
    Resources::RegisterTemplate(InAppsManager::kPackItemTemplate,
                                [](Transform* p) {
        // The first name is the picture the icon starts with; the whole list goes to the
        // animation. The last argument turns on the wider, later fall, which the gem and potion
        // drops leave at the component's defaults.
        return BuildDrop(p, "CanvasOfferPackIAP", {"IconGem", "IconGold", "IconCard", "IconSkillPoint"}, true);
    });
    Resources::RegisterTemplate(UIStoreChests::kPotionDropTemplate,
                                [](Transform* p) { return BuildDrop(p, "CanvasPotasIAP", {"IconPotion"}, false); });
    Resources::RegisterTemplate(InAppsManager::kClaimTemplate, BuildClaim);
    Resources::RegisterTemplate(OfferPacksManager::kPopupTemplate, BuildOfferPopup);
}

} // namespace content
