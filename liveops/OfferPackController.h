#pragma once
// The store's offer-pack tab: one card per enabled pack, cheapest first, each
// with its items, its price, the struck old price and a Buy button.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/Text.h"

class OfferPackDefinition;

// Item key to picture, the first name equal to the key (case ignored); "" for none.
std::string OfferItemSprite(const std::vector<std::string>& iconNames, const std::vector<std::string>& iconItems,
                            const std::string& key, bool ignoreCase);

class PackCardUI : public engine::Component {
public:
    engine::Ref<engine::Text> offerNameText, offerPrice, offerOldPrice;
    // The line through the old price, sized to its text.
    engine::Ref<engine::RectTransform> offerOldPriceStrike;
    engine::Ref<engine::Image> offerHeader;
    std::vector<engine::Color> headers;   // the header's colour by pack index
    std::vector<engine::Ref<engine::GameObject>> offerObjs;
    std::vector<engine::Ref<engine::Image>> offerItems;
    std::vector<engine::Ref<engine::Text>> offerItemsTexts, offerItemsNames;
    std::vector<std::string> iconNames, iconItems;
    engine::Ref<engine::GameObject> mostPopularRibbon, bestDealRibbon;
    engine::Ref<engine::Button> buyButton;
    std::shared_ptr<OfferPackDefinition> _offerDefinition;

    void SetPackData(std::shared_ptr<OfferPackDefinition> definition, int offerId);
    void Buy();
    std::string GetItemSprite(const std::string& key) const { return OfferItemSprite(iconNames, iconItems, key, true); }
    static std::string GetSymbol(const std::string& price, const std::string& defaultSymb);
    // The price before the discount; empty for a discount outside [0, 100).
    static std::string GetOriginalPrice(double price, float discount, const std::string& priceSymb);

private:
    void OnPurchased(std::string productId);
    bool listening_ = false;
};

class OfferPackController : public engine::Component {
public:
    static constexpr const char* kCardTemplate = "UI/WindowStore/PackCard";
    engine::Ref<engine::GameObject> PacksContainer;
    static const std::map<std::string, std::pair<double, double>>& PacksHarcodedPrices();

    void Initialize();
    // The pack indexes the tab lists, in the order it lists them.
    static std::vector<int> ListedPacks();
    // The listed pack that gives the most for its price (the largest discount): the one marked as the best deal; -1 for none.
    static int BestDealPack();
};
