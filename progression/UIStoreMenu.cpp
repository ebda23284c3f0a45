/*
 * Opens the store window, swaps its panels and exchanges gems for card packs, heroes and
 * mercenaries. Initialize picks the first panel; ButtonPanel and the hero and mercenary purchases
 * then return to UpdatePanel, which replaces the panel object and works out the tabs from the
 * saved state. A purchase checks index and balance, changes the state in memory, saves it, and
 * after that opens its show. BuyChest refreshes just the gem count and leaves its panel standing.
 * IsUnlockingTutorial is shared with the Heroes panel, which clears it when the Arcani is bought.
 */
#include "progression/UIStoreMenu.h"

#include <algorithm>
#include <exception>

#include "battle/MainController.h"
#include "battle/UIController.h"
#include "battle/UpgradesController.h"
#include "engine/Engine.h"
#include "engine/LayoutGroup.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Numbers.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Tween.h"
#include "engine/TweenUI.h"
#include "framework/LogHelper.h"
#include "liveops/OfferPackController.h"
#include "liveops/PromotionController.h"
#include "liveops/PromotionUIController.h"
#include "map/UIMapController.h"
#include "progression/CardsController.h"
#include "progression/OpenCardPack.h"
#include "progression/StoreCardDraw.h"
#include "progression/StoreServices.h"
#include "progression/UIStoreChests.h"
#include "progression/UIStoreHeroes.h"
#include "progression/UIStoreIAPs.h"
#include "progression/UIStoreMercenaries.h"
#include "progression/UIUnlockCharacter.h"
#include "services/AnalyticEvents.h"
#include "state/ConfigPrefsController.h"
#include "state/PlayerSaveController.h"

using PSC = PlayerSaveController;
using C = ConfigPrefsController;

namespace {

// The two strings are localization keys, looked up on each rebuild; glow switches the pulsing
// image behind the subtitle.
struct PanelTexts {
    const char* title;
    const char* subtitle;
    bool glow;
};
// Indexed by the panel number, so the rows must keep the order of WindowPanel. OfferPacks borrows
// the subtitle of Crystals.
constexpr PanelTexts kTexts[UIStoreMenu::kPanels] = {
    {"STORE/title_iap", "STORE/subtitle_iap", true},
    {"STORE/title_chest", "STORE/subtitle_chest", false},
    {"STORE/title_hero", "STORE/subtitle_hero", false},
    {"STORE/title_mercenary", "STORE/subtitle_mercenary", false},
    {"STORE/title_offerpacks", "STORE/subtitle_iap", true},
};

// A hero counts as owned from level 1; level 0 means not bought.
bool OwnsAHero() {
    for (int level : PSC::heroeLvl)
        if (level > 0) return true;
    return false;
}

bool InScene(const char* name) { return engine::SceneManager::GetActiveScene().name == name; }

} // namespace

const std::array<const char*, UIStoreMenu::kPanels>& UIStoreMenu::PanelTemplates() {
    static const std::array<const char*, kPanels> paths = {
        "UI/WindowStore/PanelIAPs", "UI/WindowStore/panel_CardPot", "UI/WindowStore/PanelHeroes",
        "UI/WindowStore/PanelMercenaries", "UI/WindowStore/PanelOfferPacks"};
    return paths;
}

void UIStoreMenu::Awake() {
    window = Window::Store;
    TarvelInjector::the().SetObject<UIStoreMenu>(this);
}

// Unregisters only itself: if another store window has registered since, that one stays reachable.
void UIStoreMenu::OnDestroy() {
    if (TarvelInjector::the().TryGet<UIStoreMenu>() == this) TarvelInjector::the().RemoveObject<UIStoreMenu>(false);
}

// An index outside the panels opens Crystals, so both -1 and 7 become 0.
void UIStoreMenu::Initialize(int indexPanelStart, SfxUIController*) {
    TarvelInjector::the().SetObject<UIStoreMenu>(this);
    // Loaded once per window; later openings reuse the records, including sold prices that BuyHero
    // wrote into them.
    if (!configHeroesData) configHeroesData = ConfigHeroesData::Load();
    if (auto* layers = TarvelInjector::the().TryGet<UILayersController>()) layer = layers->AddLayer(gameObject(), true);
    int start = indexPanelStart < 0 || indexPanelStart >= kPanels ? 0 : indexPanelStart;
    // With offer packs switched off their tab is hidden, so the window must not start on that
    // panel.
    if (start == static_cast<int>(WindowPanel::OfferPacks) && !C::offerspacks_enabled) start = 0;
    // Set directly, because ButtonPanel ignores the panel already selected and would build nothing
    // for the default, Crystals.
    panelSelected = static_cast<WindowPanel>(start);
    UpdatePanel();
}

void UIStoreMenu::Update() {
    if (IsUnlockingTutorial) return;
    auto* layers = TarvelInjector::the().TryGet<UILayersController>();
    // The closed-layer test comes before TakeBackKey, so a press that already closed another layer
    // in this frame does not close the store as well.
    if (layers && !layers->layerClosedThisFrame && layers->TakeBackKey(layer)) ButtonClose();
}

// Also called by panels when gems run short, with 0 for Crystals. Choosing the current panel does
// nothing, which spares a rebuild.
void UIStoreMenu::ButtonPanel(int panelIndex) {
    if (panelIndex < 0 || panelIndex >= kPanels || panelIndex == static_cast<int>(panelSelected)) return;
    store::Sound(SfxUI::ClickDefault);
    panelSelected = static_cast<WindowPanel>(panelIndex);
    UpdatePanel();
}

// The window is hidden, not destroyed, so its hero records are still there at the next Initialize.
void UIStoreMenu::ButtonClose() {
    if (IsUnlockingTutorial) return;
    store::Sound(SfxUI::ClickClose);
    ShowOffers();
    if (auto* layers = TarvelInjector::the().TryGet<UILayersController>()) layers->CloseOwnLayer(layer);
    gameObject()->SetActive(false);
}

// A battle controller found outside MainScene does not count; the map gets its turn then.
void UIStoreMenu::ShowOffers() {
    if (auto* main = TarvelInjector::the().TryGet<MainController>(); main && InScene("MainScene")) main->ShowOffer();
    else if (auto* map = TarvelInjector::the().TryGet<UIMapController>()) map->ShowOffer();
}

// Unassigned tabs are not counted, as they take no place in the column.
int UIStoreMenu::HiddenTabs() const {
    int hidden = 0;
    for (const auto& tab : buttonPanel)
        if (tab && !tab->gameObject()->activeSelf()) ++hidden;
    return hidden;
}

// Rebuilds even when the selection has not changed, which is how a purchase gets its new owned
// state onto the screen. The tab steps run even if the panel template is missing, so the player
// can still move to another panel.
void UIStoreMenu::UpdatePanel() {
    const int selected = static_cast<int>(panelSelected);
    // 1-2. Tabs, titles and the subtitle glow.
    for (int i = 0; i < kPanels; ++i)
        if (buttonPanel[static_cast<size_t>(i)]) buttonPanel[static_cast<size_t>(i)]->interactable = i != selected;
    const PanelTexts& texts = kTexts[selected];
    std::string title = engine::Localization::Get(texts.title);
    if (panelSelected == WindowPanel::OfferPacks) title = engine::Numbers::ToUpper(title);
    if (textTitle) textTitle->text = title;
    if (textSubtitle) textSubtitle->text = engine::Localization::Get(texts.subtitle);
    if (engine::Image* glow = imageGlowSubtitle.get()) {
        // Stops the endless loop of the panel before; otherwise it would go on changing the colour
        // beside the new one.
        engine::Tween::Kill(glow);
        glow->SetEnabled(texts.glow);
        if (texts.glow)
            engine::TweenUI::Color(glow, engine::Color{1, 1, 1, 0.5f}, 0.5f)
                .SetFrom(engine::Color::white())
                .SetLoops(-1, engine::LoopType::Yoyo)
                .SetEase(engine::Ease::OutSine)
                .SetUpdate(true);
    }
    // 3. The balance; the panel before is gone.
    UpdateGemsUI();
    if (auto* old = panelShown.get()) engine::Destroy(old);
    // Cleared at once, so a template that fails to load leaves no reference to the destroyed
    // panel.
    panelShown = nullptr;
    // 4. The selected panel, from its template (the promotion's own during a promotion).
    std::string path = PanelTemplates()[static_cast<size_t>(selected)];
    if (panelSelected == WindowPanel::Crystals && PromotionController::isPromoActive())
        path = PromotionUIController::TemplatePath("PanelIAPs");
    // Without a container the panel hangs directly under the window.
    engine::Transform* bin = transformPanelsBin ? transformPanelsBin->transform() : transform();
    engine::GameObject* panel = engine::Resources::HasTemplate(path) ? engine::Resources::Instantiate(path, bin) : nullptr;
    if (!panel) {
        LogHelper::LogError("UIStoreMenu: no panel at " + path);
    } else {
        panelShown = panel;
        if (auto* rect = engine::RectTransform::Of(panel)) rect->SetAnchoredPosition({0, 0});
        // Heroes and Mercenaries keep the menu to buy through it and to switch to Crystals when
        // gems run short.
        switch (panelSelected) {
            case WindowPanel::Crystals:
                if (auto* p = panel->GetComponentInChildren<UIStoreIAPs>(true)) p->Initialize();
                break;
            case WindowPanel::Chests:
                if (auto* p = panel->GetComponentInChildren<UIStoreChests>(true)) p->Initialize(this);
                break;
            case WindowPanel::Heroes:
                if (auto* p = panel->GetComponentInChildren<UIStoreHeroes>(true)) p->Initialize(this);
                break;
            case WindowPanel::Mercenaries:
                if (auto* p = panel->GetComponentInChildren<UIStoreMercenaries>(true)) p->Initialize(this);
                break;
            case WindowPanel::OfferPacks:
                if (auto* p = panel->GetComponentInChildren<OfferPackController>(true)) p->Initialize();
                break;
        }
    }
    // 5. Which tabs show.
    auto show = [this](WindowPanel p, bool on) {
        if (auto& tab = buttonPanel[static_cast<size_t>(p)]) tab->gameObject()->SetActive(on);
    };
    const bool tutorial = IsUnlockingTutorial;
    show(WindowPanel::Crystals, !tutorial);
    show(WindowPanel::Chests, !tutorial);
    show(WindowPanel::Mercenaries, !tutorial);
    // Outside the tutorial this tab appears once a hero is owned, so the first purchase is what
    // makes it stay.
    show(WindowPanel::Heroes, tutorial || OwnsAHero());
    show(WindowPanel::OfferPacks, !tutorial && C::offerspacks_enabled);
    if (buttonClose) buttonClose->gameObject()->SetActive(!tutorial);
    // 6. The tab column closes up over hidden tabs.
    if (auto& first = buttonPanel[0]) {
        engine::Transform* parent = first->transform()->parent();
        auto* layout = parent ? parent->gameObject()->GetComponent<engine::VerticalLayoutGroup>() : nullptr;
        // Runs after the show calls because HiddenTabs reads their result. The offset is -25 per
        // hidden tab: with Heroes and OfferPacks hidden the spacing is -50, in the tutorial with
        // four hidden -100, and with none hidden 0.
        if (layout) layout->spacing = CategoriesSpacingOffset * static_cast<float>(HiddenTabs());
    }
}

// Updates the store's own balance and the display behind it, which belongs to the battle in
// MainScene and to the map elsewhere.
void UIStoreMenu::UpdateGemsUI() {
    if (textCrystals) textCrystals->text = engine::Numbers::Grouped(PSC::playerGems());
    if (InScene("MainScene")) {
        if (auto* ui = TarvelInjector::the().TryGet<UIController>()) ui->UpdateUIGems(false);
    } else if (auto* map = TarvelInjector::the().TryGet<UIMapController>()) {
        map->UpdateUIGems(false);
    }
}

// False means nothing was taken or given. True means the pack is paid for and owned, even if its
// opening scene failed.
bool UIStoreMenu::BuyChest(int chestIndex) {
    if (chestIndex < 0 || chestIndex >= static_cast<int>(C::storePriceCardPack.size())) return false;
    const int price = std::max(0, C::storePriceCardPack[static_cast<size_t>(chestIndex)]);   // outside values: never a payment
    if (PSC::playerGems() < price) return false;
    // Index 1 is the gold pack; the other valid indexes draw bronze cards.
    const ChestGrade grade = chestIndex == 1 ? ChestGrade::Gold : ChestGrade::Bronze;
    std::vector<CardBase> cards;
    // Draws the whole pack before touching inventory or gems, so an exception on the last card
    // leaves the player with neither a part of a pack nor a loss.
    try {
        for (int i = 0; i < OpenCardPack::kCards; ++i) cards.push_back(StoreCardDraw::Draw(grade));
    } catch (const std::exception& e) {
        LogHelper::LogError(std::string("UIStoreMenu: the card pack could not be drawn, no gems taken: ") + e.what());
        return false;
    }
    // Cards and payment in one flush.
    for (const CardBase& card : cards) CardsController::AddOwnedCard(card);
    PSC::AddGems(-int64_t{price});
    PSC::SaveCards();
    // One event per card, but a single spending event for the pack, so the price is not counted
    // several times.
    for (const CardBase& card : cards)
        CardGainedAnalyticEvent::Instance()->Send(PSC::playerWave(), CardsController::CardName(card.grade, card.effect));
    SpentGemsAnalyticEvent::Instance()->Send(SpentGemsAnalyticEvent::SpentSources::CARDS_PACK, PSC::playerWave(),
                                             static_cast<float>(price));
    // The show: the cards are owned whether or not it opens.
    try {
        engine::GameObject* scene = engine::Resources::HasTemplate(kCardPackTemplate)
                                        ? engine::Resources::Instantiate(kCardPackTemplate)
                                        : nullptr;
        if (auto* pack = scene ? scene->GetComponentInChildren<OpenCardPack>(true) : nullptr) {
            // Receives the cards already granted; the scene must show these, not a fresh draw.
            pack->Initialize(grade, cards);
            pack->AnimationInit();
        } else {
            LogHelper::LogError("UIStoreMenu: the card pack scene is missing; the cards are in the inventory");
        }
    } catch (const std::exception& e) {
        LogHelper::LogError(std::string("UIStoreMenu: the card pack scene failed: ") + e.what());
    }
    UpdateGemsUI();
    return true;
}

// The value -1 marks a hero without a remote price. A remote 0 is a real price and makes that hero
// cost nothing.
int UIStoreMenu::RemoteHeroPrice(HeroeType type) {
    switch (type) {
        case HeroeType::DravikanCommander: return C::store_herodravikan_price;
        case HeroeType::Gladiator: return C::store_herogladiator_price;
        case HeroeType::BarbarianCommander: return C::store_herobarbarian_price;
        case HeroeType::Gladiatrix: return C::store_herogladiatrix_price;
        case HeroeType::Vesta: return C::store_herovesta_price;
        case HeroeType::Ripper: return C::store_heroripper_price;
        default: return -1;
    }
}

int UIStoreMenu::HeroPrice(const HeroUnitData& heroData) {
    if (heroData.heroType == HeroeType::Arcani) return 0;
    const int remote = RemoteHeroPrice(heroData.heroType);
    // With a record price of 500, a remote -1 gives 500, a remote 300 gives 300 and a remote 0
    // gives 0. Other negative values pass through here and are raised to 0 in BuyHero.
    return remote != -1 ? remote : heroData.purchasePrice;
}

namespace {
// The banner names and shows the one recruited, and closes itself when its time is up.
template <class Who>
void ShowRecruited(engine::GameObject* banner, const Who& who) {
    // Serves both the hero record and the mercenary index; a banner that was not created is
    // skipped, since the purchase is already saved.
    if (auto* b = banner ? banner->GetComponentInChildren<AnimationUnlockCharacter>(true) : nullptr) b->Initialize(who);
}
} // namespace

// Returns without a message for an index outside the save, an owned hero or too few gems.
void UIStoreMenu::BuyHero(const HeroUnitData& heroData) {
    const int index = heroData.heroIndex();
    if (index < 0 || index >= PSC::kHeroes) return;
    // An owned hero is not sold again: it would drop back to level 1.
    if (PSC::heroeLvl[static_cast<size_t>(index)] >= 1) return;
    // Clamped because the price is subtracted: a price of -100 would otherwise add 100 gems.
    const int price = std::max(0, HeroPrice(heroData));
    if (PSC::playerGems() < price) return;
    // The record keeps the price it was sold at.
    if (const int remote = RemoteHeroPrice(heroData.heroType); remote != -1 && configHeroesData &&
        index < static_cast<int>(configHeroesData->heroes.size()))
        configHeroesData->heroes[static_cast<size_t>(index)].purchasePrice = remote;
    // The potion reward comes with the Arcani and is tied to its own flag, set together with the
    // grant, so it is paid once.
    if (heroData.heroType == HeroeType::Arcani && !PSC::isXpPotionRewardGranted()) {
        PSC::isXpPotionRewardGranted(true);
        PSC::playerXpPotions(PSC::playerXpPotions() + C::potionsReward);
    }
    PSC::AddGems(-int64_t{price});
    // Level 1 is the mark of ownership that OwnsAHero and the Heroes panel test for.
    PSC::heroeLvl[static_cast<size_t>(index)] = 1;
    // Comes after the gems and the level have changed and before the banner, so a failing banner
    // cannot hold up the save.
    PSC::SaveJustCharacters();
    if (engine::Resources::HasTemplate(kUnlockHeroTemplate)) ShowRecruited(engine::Resources::Instantiate(kUnlockHeroTemplate), heroData);
    // Destroys the panel the tap came from and builds a new one; the report below therefore uses
    // the local price and index.
    UpdatePanel();
    const int screen = static_cast<int>(MainController::worldScreen);
    // In the battle scene the upgrade heroes are refreshed on screens 0 and 4; in the remaining
    // cases a map controller, if present, updates its notifications.
    if (InScene("MainScene") && (screen == 0 || screen == 4)) {
        if (auto* up = TarvelInjector::the().TryGet<UpgradesController>()) up->SetHeroes();
        if (auto* ui = TarvelInjector::the().TryGet<UIController>()) ui->UpdateUIUpgrade();
    } else if (auto* map = TarvelInjector::the().TryGet<UIMapController>()) {
        map->UpdateNotifications();
    }
    SpentGemsAnalyticEvent::Instance()->Send(SpentGemsAnalyticEvent::SpentSources::BUY_HERO, PSC::playerWave(),
                                             static_cast<float>(price), index);
}

// Checks index, ownership and gems. The map requirement is not tested here; the Mercenaries panel
// tests it through Buyable before it calls.
void UIStoreMenu::BuyMercenary(int mercenaryIndex) {
    if (mercenaryIndex < 0 || mercenaryIndex >= PSC::kMercenaries) return;
    if (PSC::UnitsTechMercenary[static_cast<size_t>(mercenaryIndex)]) return;
    // A negative configured price counts as 0, as with heroes, so that subtracting it adds no
    // gems.
    const int price = std::max(0, C::storePriceMercenary[static_cast<size_t>(mercenaryIndex)]);
    if (PSC::playerGems() < price) return;
    PSC::AddGems(-int64_t{price});
    PSC::UnitsTechMercenary[static_cast<size_t>(mercenaryIndex)] = true;
    PSC::SaveJustCharacters();
    if (engine::Resources::HasTemplate(kUnlockMercenaryTemplate))
        ShowRecruited(engine::Resources::Instantiate(kUnlockMercenaryTemplate), mercenaryIndex);
    UpdatePanel();
    if (auto* map = TarvelInjector::the().TryGet<UIMapController>(); map && InScene("MapScene")) map->UpdateNotifications();
    // The hero position stays empty and the mercenary index follows it; BuyHero fills the hero
    // position instead.
    SpentGemsAnalyticEvent::Instance()->Send(SpentGemsAnalyticEvent::SpentSources::MERCENARY, PSC::playerWave(),
                                             static_cast<float>(price), std::nullopt, mercenaryIndex);
}
