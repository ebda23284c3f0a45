#pragma once
// The gem store: one window with five panels (Crystals, Chests, Heroes,
// Mercenaries, OfferPacks), rebuilt from its template on every switch and
// after every purchase. It also carries out the gem purchases of card packs,
// heroes and mercenaries for its panels and confirmation windows; their
// callers compare the gems with the price first.
#include <array>
#include <memory>
#include <vector>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "framework/UILayersController.h"
#include "framework/UIManager.h"
#include "state/HeroUnitData.h"

class SfxUIController;

class UIStoreMenu : public UIMenu {
public:
    enum class WindowPanel { Crystals = 0, Chests = 1, Heroes = 2, Mercenaries = 3, OfferPacks = 4 };
    static constexpr int kPanels = 5;
    static constexpr float CategoriesSpacingOffset = -25.0f;
    static constexpr const char* kCardPackTemplate = "Canvas/Cards/CanvasCardPacks";
    static constexpr const char* kUnlockHeroTemplate = "Canvas/Character/CanvasUnlockHero";
    static constexpr const char* kUnlockMercenaryTemplate = "Canvas/Character/CanvasUnlockMercenary";
    // The panel templates, in WindowPanel order.
    static const std::array<const char*, kPanels>& PanelTemplates();

    engine::Ref<engine::Button> buttonClose;
    std::array<engine::Ref<engine::Button>, kPanels> buttonPanel{};
    engine::Ref<engine::Text> textTitle, textSubtitle, textCrystals;
    engine::Ref<engine::GameObject> transformPanelsBin;
    engine::Ref<engine::Image> imageGlowSubtitle;
    std::shared_ptr<ConfigHeroesData> configHeroesData;

    UILayer layer;
    WindowPanel panelSelected = WindowPanel::Crystals;
    engine::Ref<engine::GameObject> panelShown;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void Initialize(int indexPanelStart, SfxUIController* sfxUIController = nullptr);
    void ButtonPanel(int panelIndex);
    void ButtonClose();
    void UpdatePanel();
    void UpdateGemsUI();

    // Gem purchases. A card pack's cards are drawn and saved with the payment in
    // one flush: the gems go only when the cards are the player's.
    bool BuyChest(int chestIndex);
    void BuyHero(const HeroUnitData& heroData);
    void BuyMercenary(int mercenaryIndex);

    // The price of a hero: its remote price when set, else its record's; 0 for the Arcani.
    static int HeroPrice(const HeroUnitData& heroData);
    // The remote price of a hero type, -1 when not set (the Arcani has none).
    static int RemoteHeroPrice(HeroeType type);
    // Hero-unlock tutorial mode: only the Heroes tab, no close button.
    static inline bool IsUnlockingTutorial = false;

private:
    void ShowOffers();
    int HiddenTabs() const;
};
