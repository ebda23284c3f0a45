/*
 * Chooses which offer packs are on sale, orders them by price, and creates and fills a card for
 * each. Prices come from the store when it is available and from a built-in table otherwise; in
 * the second case the card cannot be bought from. Packs are identified throughout by their index
 * in the configured list, not by their place on screen. Buying the starter pack sets a stored flag
 * that ListedPacks reads to leave it out later.
 */
#include "liveops/OfferPackController.h"

#include <algorithm>
#include <cmath>

#include "engine/Localization.h"
#include "engine/Numbers.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "liveops/OfferPackDefinition.h"
#include "liveops/OfferPacksManager.h"
#include "platform/DeviceInfo.h"
#include "progression/InAppsManager.h"
#include "progression/StoreServices.h"
#include "services/LoginManager.h"
#include "state/ConfigPrefsController.h"

using C = ConfigPrefsController;

namespace {
constexpr const char* kStarter = "offerpack1";

bool StoreReady() {
    InAppsManager* iaps = InAppsManager::Instance();
    return iaps && iaps->IsAvailable;
}

double CurrentPrice(const OfferPackDefinition& pack) {
    if (StoreReady()) return InAppsManager::Instance()->GetPrice(pack.Name());
    const auto& table = OfferPackController::PacksHarcodedPrices();
    auto it = table.find(engine::Numbers::ToLower(pack.Name()));
    // A pack missing from the table counts as 0 and so sorts to the front.
    return it == table.end() ? 0.0 : it->second.first;
}
} // namespace

// Each pair is the current price, then the old price shown struck through. Keys are lower case
// because lookups lower the pack name first.
const std::map<std::string, std::pair<double, double>>& OfferPackController::PacksHarcodedPrices() {
    static const std::map<std::string, std::pair<double, double>> prices = {
        {"offerpack1", {2.99, 4.99}},   {"offerpack2", {6.99, 8.99}},   {"offerpack3", {14.99, 19.99}},
        {"offerpack4", {24.99, 34.99}}, {"offerpack5", {49.99, 69.99}}, {"offerpack6", {69.99, 99.99}},
        {"offerpack7", {99.99, 149.99}}};
    return prices;
}

std::vector<int> OfferPackController::ListedPacks() {
    const bool starterBought = engine::PlayerPrefs::GetInt(OfferPacksManager::kStarterBoughtKey, 0) == 1;
    std::vector<int> listed;
    for (size_t k = 0; k < C::offerPacks.size(); ++k) {
        const auto& pack = C::offerPacks[k];
        // Index 0 is the starter slot, dropped once its bought flag is set.
        if (!pack || !pack->OfferEnabled() || (k == 0 && starterBought)) continue;
        listed.push_back(static_cast<int>(k));
    }
    // Stable, so packs of equal price keep their configured order.
    std::stable_sort(listed.begin(), listed.end(), [](int a, int b) {
        return CurrentPrice(*C::offerPacks[static_cast<size_t>(a)]) < CurrentPrice(*C::offerPacks[static_cast<size_t>(b)]);
    });
    return listed;
}

void OfferPackController::Initialize() {
    if (!engine::Resources::HasTemplate(kCardTemplate)) return;
    engine::Transform* parent = PacksContainer ? PacksContainer->transform() : transform();
    for (int k : ListedPacks()) {
        engine::GameObject* card = engine::Resources::Instantiate(kCardTemplate, parent);
        card->name = "PackCard_" + std::to_string(k);
        // k is the configured index, which SetPackData needs for the header colour and the best
        // deal comparison; after sorting it can differ from the card's position.
        if (auto* ui = card->GetComponentInChildren<PackCardUI>(true)) ui->SetPackData(C::offerPacks[static_cast<size_t>(k)], k);
    }
}

int OfferPackController::BestDealPack() {
    int best = -1;
    // Starting below zero lets a discount of 0 win when nothing is higher. The comparison is
    // strict, so discounts of 20, 40 and 40 pick the first 40, the cheaper pack in the sorted
    // list.
    float most = -1.0f;
    for (int k : ListedPacks()) {
        const float d = C::offerPacks[static_cast<size_t>(k)]->Discount();
        if (d >= 0.0f && d < 100.0f && d > most) {
            most = d;
            best = k;
        }
    }
    return best;
}

std::string OfferItemSprite(const std::vector<std::string>& iconNames, const std::vector<std::string>& iconItems,
                            const std::string& key, bool ignoreCase) {
    const std::string wanted = ignoreCase ? engine::Numbers::ToLower(key) : key;
    // The two lists are parallel, and the search stops at the end of the shorter one.
    for (size_t i = 0; i < iconNames.size() && i < iconItems.size(); ++i)
        if ((ignoreCase ? engine::Numbers::ToLower(iconNames[i]) : iconNames[i]) == wanted) return iconItems[i];
    return "";
}

std::string PackCardUI::GetSymbol(const std::string& price, const std::string& defaultSymb) {
    // Takes everything before the first digit: "US$ 4.99" gives "US$ " with its space. A price
    // that begins with a digit, as when the symbol is at the end, gives the default.
    size_t n = 0;
    while (n < price.size() && !(price[n] >= '0' && price[n] <= '9')) ++n;
    return n == 0 ? defaultSymb : price.substr(0, n);
}

std::string PackCardUI::GetOriginalPrice(double price, float discount, const std::string& priceSymb) {
    // At 100 the division below would be by zero. Written as a negated range, the test turns away
    // NaN as well.
    if (!(discount >= 0.0f && discount < 100.0f)) return "";
    const auto p = static_cast<float>(price);
    // Undoes the discount: 2.99 at 40 percent off is 299 / 60, about 4.983, shown as 4.98.
    const float original = p * 100.0f / (100.0f - discount);
    const bool whole = C::currencyNotFloat.find(engine::Numbers::ToUpper(priceSymb)) != std::string::npos;
    const int decimals = whole ? 0 : 2;
    // Rounds at the last shown digit: with two decimals the value is scaled by 100, rounded and
    // scaled back; for currencies without decimals it is rounded to a whole number.
    const double scale = whole ? 1.0 : 100.0;
    return engine::Numbers::Fixed(std::nearbyint(static_cast<double>(original) * scale) / scale, decimals);
}

void PackCardUI::SetPackData(std::shared_ptr<OfferPackDefinition> definition, int offerId) {
    _offerDefinition = std::move(definition);
    if (!_offerDefinition) return;
    const std::string name = engine::Numbers::ToLower(_offerDefinition->Name());
    // BestDealPack returns -1 for no deal, so without the first test a card with id -1 would get
    // the ribbon.
    if (bestDealRibbon) bestDealRibbon->SetActive(offerId >= 0 && offerId == OfferPackController::BestDealPack());
    if (mostPopularRibbon) mostPopularRibbon->SetActive(name == "offerpack6");
    if (offerNameText) offerNameText->text = engine::Numbers::ToUpper(engine::Localization::Get("STORE/" + name));
    if (offerHeader && offerId >= 0 && offerId < static_cast<int>(headers.size())) offerHeader->color = headers[static_cast<size_t>(offerId)];
    const auto& items = _offerDefinition->Items();
    for (size_t i = 0; i < offerObjs.size(); ++i) {
        // Slots beyond the pack's items are hidden, so a reused card shows none left from before.
        // Items beyond the last slot are not shown.
        if (auto* slot = offerObjs[i].get()) slot->SetActive(i < items.size());
        if (i >= items.size()) continue;
        const auto& item = items[i];
        if (i < offerItems.size() && offerItems[i]) offerItems[i]->sprite = GetItemSprite(item.ItemKey());
        if (i < offerItemsTexts.size() && offerItemsTexts[i]) offerItemsTexts[i]->text = engine::Numbers::Grouped(item.ShownAmount());
        if (i < offerItemsNames.size() && offerItemsNames[i]) offerItemsNames[i]->text = engine::Localization::Get(item.NameKey());
    }
    if (StoreReady()) {
        InAppsManager* iaps = InAppsManager::Instance();
        const std::string price = iaps->GetStringPrice(_offerDefinition->Name());
        const std::string code = iaps->GetPriceSymbol(_offerDefinition->Name());
        if (buyButton)
            buyButton->interactable =
                platform::DeviceInfo::InternetReachability() != platform::NetworkReachability::NotReachable;
        if (offerPrice) offerPrice->text = price;
        const std::string old = GetOriginalPrice(iaps->GetPrice(_offerDefinition->Name()), _offerDefinition->Discount(), code);
        // An empty old price means the discount was out of range; the label stays empty and the
        // strike line is hidden below.
        if (offerOldPrice) offerOldPrice->text = old.empty() ? "" : GetSymbol(price, code) + " " + old;
    } else {
        const auto& table = OfferPackController::PacksHarcodedPrices();
        auto it = table.find(name);
        if (offerPrice) offerPrice->text = it == table.end() ? "-" : "US$ " + engine::Numbers::Fixed(it->second.first, 2);
        if (offerOldPrice) offerOldPrice->text = it == table.end() ? "" : "US$ " + engine::Numbers::Fixed(it->second.second, 2);
        if (buyButton) buyButton->interactable = false;
    }
    // Runs after both branches, because the line's visibility and width follow the old price text
    // they set.
    if (offerOldPriceStrike && offerOldPrice) {
        offerOldPriceStrike->gameObject()->SetActive(!offerOldPrice->text.empty());
        offerOldPriceStrike->sizeDelta = {offerOldPrice->preferredWidth() + 12.0f, offerOldPriceStrike->sizeDelta.y};
    }
}

void PackCardUI::Buy() {
    store::Sound(SfxUI::ClickDefault);
    InAppsManager* iaps = InAppsManager::Instance();
    if (!_offerDefinition || !iaps) return;
    // Only the starter needs a follow-up. The flag keeps repeated taps from adding the handler
    // again, and it is added before the purchase starts so that the result cannot be missed.
    if (engine::Numbers::ToLower(_offerDefinition->Name()) == kStarter && !listening_) {
        listening_ = true;
        iaps->OfferPurchased.Add(engine::Bind(this, &PackCardUI::OnPurchased));
    }
    iaps->PurchaseIAP(_offerDefinition->Name());
}

// Only the starter pack's own purchase marks it bought.
void PackCardUI::OnPurchased(std::string productId) {
    // Another product's purchase leaves the handler in place, still waiting for the starter.
    if (engine::Numbers::ToLower(productId) != kStarter) return;
    // Set before the cloud save is requested, so the flag is already in PlayerPrefs by then.
    engine::PlayerPrefs::SetInt(OfferPacksManager::kStarterBoughtKey, 1);
    if (LoginManager* login = LoginManager::Instance()) login->CloudSaveGame();
    // Taken off before the card is destroyed, so the store's event does not keep a handler for a
    // card that is gone.
    if (InAppsManager* iaps = InAppsManager::Instance()) iaps->OfferPurchased.Remove(engine::Bind(this, &PackCardUI::OnPurchased));
    listening_ = false;
    engine::Destroy(gameObject());
}
