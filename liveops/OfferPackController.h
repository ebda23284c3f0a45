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
#include "engine/Ref.h"
#include "engine/Text.h"

class OfferPackDefinition;

class PackCardUI : public engine::Component {
public:
    engine::Ref<engine::Text> offerNameText, offerPrice, offerOldPrice;
    std::vector<engine::Ref<engine::GameObject>> offerObjs;
    std::vector<engine::Ref<engine::Text>> offerItemsTexts;
    engine::Ref<engine::GameObject> mostPopularRibbon, bestDealRibbon;
    engine::Ref<engine::Button> buyButton;
    std::shared_ptr<OfferPackDefinition> _offerDefinition;

    void SetPackData(std::shared_ptr<OfferPackDefinition> definition, int offerId);
    void Buy();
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
};
