/*
 * Takes a store purchase from its report to the player's save. The store's listener leads to
 * HandlePurchase, which checks the receipt, skips ids already recorded, plans the grant, applies
 * it and then finishes the transaction. Reports that come before stateLoaded is set sit in
 * waiting_ until Update drains them. The planning step works on values alone, so a refusal there
 * leaves the save untouched. The catalogue read in Awake must be in place before StartLoading,
 * which registers its names with the store.
 */
#include "progression/InAppsManager.h"

#include <algorithm>

#include "battle/MainController.h"
#include "battle/UIController.h"
#include "engine/DurableFile.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Numbers.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "framework/LogHelper.h"
#include "framework/TarvelInjector.h"
#include "framework/UIGenericDialog.h"
#include "framework/WorldScreenSource.h"
#include "liveops/OfferPackDefinition.h"
#include "liveops/PromotionController.h"
#include "liveops/UICanvasClaimPurchase.h"
#include "map/UIMapController.h"
#include "platform/ReceiptSignature.h"
#include "platform/Settings.h"
#include "progression/CardsController.h"
#include "progression/StoreCardDraw.h"
#include "progression/StoreServices.h"
#include "progression/UIStoreMenu.h"
#include "services/AnalyticEvents.h"
#include "services/AnalyticUserProperties.h"
#include "services/LoginManager.h"
#include "state/ConfigPrefsController.h"
#include "state/PlayerSaveController.h"

using PSC = PlayerSaveController;

namespace {

constexpr const char* kSplashScene = "SplashScene";

// The part of the receipt text that is compared with the store's report; the signature covers the
// whole text, not just these two fields.
struct Receipt {
    std::string productId;
    std::string transactionId;
    static constexpr auto Fields() {
        return engine::Json::Fields(engine::Json::Field("productId", &Receipt::productId),
                                    engine::Json::Field("transactionId", &Receipt::transactionId));
    }
};

// The shape of the JSON kept under kGrantedKey: an object with one list of transaction ids, which
// grows by one id with each applied grant.
struct GrantedList {
    std::vector<std::string> ids;
    static constexpr auto Fields() { return engine::Json::Fields(engine::Json::Field("ids", &GrantedList::ids)); }
};

// While the splash scene is active, neither the failure dialog nor the reward presentation is
// opened.
bool InSplash() { return engine::SceneManager::GetActiveScene().name == kSplashScene; }

// Any subtype other than gold or silver draws from the bronze chest, so a card item with an
// unexpected subtype still yields cards.
ChestGrade ChestFor(PackSubItemTypes subType) {
    switch (subType) {
        case PackSubItemTypes::GOLD: return ChestGrade::Gold;
        case PackSubItemTypes::SILVER: return ChestGrade::Silver;
        default: return ChestGrade::Bronze;
    }
}

} // namespace

// The switch has no default, which lets a compiler warn when a new outcome lacks a name. The empty
// string after it covers a value outside the enum.
const char* PurchaseOutcomeName(PurchaseOutcome outcome) {
    switch (outcome) {
        case PurchaseOutcome::Granted: return "granted";
        case PurchaseOutcome::AlreadyGranted: return "already granted";
        case PurchaseOutcome::Waiting: return "waiting for the saved state";
        case PurchaseOutcome::BadReceipt: return "bad receipt";
        case PurchaseOutcome::UnknownProduct: return "unknown product";
        case PurchaseOutcome::MissingPack: return "missing offer pack";
    }
    return "";
}

// --- start-up --------------------------------------------------------------------

void InAppsManager::Awake() {
    LoadableSingleton<InAppsManager>::Awake();
    IapCatalogue catalogue;
    auto text = engine::Resources::LoadText(kCataloguePath);
    if (!text || !engine::Json::FromJson(*text, catalogue, nullptr, kCataloguePath))
        LogHelper::LogError(std::string("InAppsManager: the catalogue ") + kCataloguePath + " does not read");
    // Runs after a failed read too: the error is logged and start-up goes on. With an empty
    // catalogue, a verified new purchase ends as UnknownProduct and stays pending.
    _products = catalogue.products;
}

void InAppsManager::StartLoading(bool) {
    // The listener is set before Initialize, so that a purchase reported while the store starts up
    // already has a receiver.
    platform::Purchases::SetListener(engine::Delegate<void(const platform::StorePurchase&)>::Owned(
                                         this, [this](const platform::StorePurchase& p) { OnPurchased(p); }),
                                     engine::Delegate<void(const std::string&, platform::PurchaseFailure)>::Owned(
                                         this, [this](const std::string& id, platform::PurchaseFailure f) {
                                             OnFailed(id, f);
                                         }));
    std::vector<std::string> ids;
    // The catalogue name doubles as the store's product id: it is registered here, passed to Buy
    // and matched against the reported productId. googleID goes to analytics.
    for (const auto& p : _products) ids.push_back(p.name);
    // The store may answer after this manager is gone, so the callback holds a Ref and does
    // nothing once it is empty.
    engine::Ref<InAppsManager> self(this);
    platform::Purchases::Initialize(ids, [self](bool ready) {
        if (InAppsManager* manager = self.get()) {
            if (!ready) LogHelper::LogWarning("InAppsManager: the store is not ready; prices show their fallbacks");
            manager->FinishedLoading(ready);
        }
    });
}

// Both delegates capture this, so they must be taken off the store before the object goes away.
void InAppsManager::OnDestroy() { platform::Purchases::SetListener(nullptr, nullptr); }

void InAppsManager::Update() {
    // The main scene's driver registers itself right after it loaded the saved state.
    if (!stateLoaded && TarvelInjector::the().HasInstance<MainController>()) stateLoaded = true;
    // Handles the whole backlog in one frame, in the order of arrival. The report is copied and
    // removed before it is handled, because pop_front would leave a reference to it dangling. The
    // condition is tested again on each round, so a purchase put back into the queue because
    // stateLoaded was cleared ends the loop.
    while (stateLoaded && !waiting_.empty()) {
        platform::StorePurchase next = waiting_.front();
        waiting_.pop_front();
        HandlePurchase(next);
    }
}

// --- prices ----------------------------------------------------------------------

std::string InAppsManager::GetStringPrice(const std::string& iapName) const {
    auto p = platform::Purchases::Product(FindProduct(iapName) ? iapName : "");
    // The warning is held back until the store is ready, since before that a missing product is
    // expected.
    if (!p && platform::Purchases::IsReady()) LogHelper::LogWarning("There is not a Product with iapName " + iapName);
    return p ? p->priceText : "-";
}

double InAppsManager::GetPrice(const std::string& iapName) const {
    auto p = platform::Purchases::Product(FindProduct(iapName) ? iapName : "");
    return p ? p->price : 0.0;
}

// Returns the currency field of the store's product.
std::string InAppsManager::GetPriceSymbol(const std::string& iapName) const {
    auto p = platform::Purchases::Product(FindProduct(iapName) ? iapName : "");
    return p ? p->currency : "USD";
}

// Names are compared exactly and the first match wins if the catalogue holds duplicates. The
// pointer leads into _products and is valid until that vector changes.
const GameIapProductDefinition* InAppsManager::FindProduct(const std::string& name) const {
    for (const auto& p : _products)
        if (p.name == name) return &p;
    return nullptr;
}

std::vector<std::string> InAppsManager::GemPackNames() const {
    std::vector<const GameIapProductDefinition*> packs;
    for (const auto& p : _products)
        if (p.type() == IapGameType::IAP) packs.push_back(&p);
    // The sort is stable, so packs with equal order indexes keep their catalogue order. With A at
    // 2, B at 0 and C at 0, the result is B, C, A.
    std::stable_sort(packs.begin(), packs.end(), [](auto* a, auto* b) { return a->orderIndex < b->orderIndex; });
    std::vector<std::string> names;
    for (auto* p : packs) names.push_back(p->name);
    return names;
}

void InAppsManager::PurchaseIAP(const std::string& iapName) {
    if (!FindProduct(iapName)) {
        // Nothing has been paid at this point, so the text is kFailedKey and not the default,
        // which speaks of a pending purchase.
        TellFailure("the product " + iapName + " is not sold", kFailedKey);
        return;
    }
    // This returns no result: success or failure comes back later through OnPurchased or OnFailed.
    platform::Purchases::Buy(iapName);
}

// --- the grant -------------------------------------------------------------------

void InAppsManager::OnPurchased(const platform::StorePurchase& purchase) {
    if (!stateLoaded) {
        waiting_.push_back(purchase);
        return;
    }
    HandlePurchase(purchase);
}

void InAppsManager::OnFailed(const std::string& productId, platform::PurchaseFailure failure) {
    // Cancelling is the player's own choice, so it is logged without a dialog and lastFailure
    // keeps its former text.
    if (failure == platform::PurchaseFailure::Cancelled) {
        LogHelper::Log("InAppsManager: the purchase of " + productId + " was cancelled");
        return;
    }
    // The store cannot keep its records: told once a run, each refusal logged.
    if (failure == platform::PurchaseFailure::StorageUnavailable) {
        if (storageToldOnce_) {
            LogHelper::LogError("InAppsManager: the purchase of " + productId + " failed: " + platform::PurchaseFailureName(failure));
            return;
        }
        storageToldOnce_ = true;
    }
    TellFailure("the purchase of " + productId + " failed: " + platform::PurchaseFailureName(failure), kFailedKey);
}

// A key given directly in the settings wins over a key file. A missing file returns an empty
// string without a log line, while one that exists but cannot be read is logged as well.
std::string InAppsManager::PublicKey() {
    std::string key = platform::Settings::GetString(kPublicKeySetting);
    if (!key.empty()) return key;
    const std::string file =
        platform::Settings::ResolvePath(platform::Settings::GetString(kPublicKeyFileSetting, kDefaultPublicKeyFile));
    // With no data directory and the path still equal to the relative default, reading would
    // depend on the process's working directory, so no key is returned. A different configured
    // path is still read.
    if (platform::Settings::DataDir().empty() && file == kDefaultPublicKeyFile) return "";
    // A FIFO or a device in its place is refused, never waited on.
    engine::DurableFile::ReadResult read = engine::DurableFile::Read(file, kMaxPublicKeyBytes);
    if (!read.text && !read.missing) LogHelper::LogError("InAppsManager: the store's public key " + file + " does not read: " + read.error);
    return read.text.value_or("");
}

// The order of the steps carries the guarantees. The receipt comes first, so an unverified report
// can neither finish a transaction nor change the save. The granted check comes before planning,
// so a repeated delivery can be finished even if its product has since left the catalogue. Finish
// comes after the write, because a finished transaction could not be relied on to be delivered
// again if the grant were lost.
PurchaseOutcome InAppsManager::HandlePurchase(const platform::StorePurchase& purchase) {
    if (!stateLoaded) {
        waiting_.push_back(purchase);
        return PurchaseOutcome::Waiting;
    }
    const std::string tx = purchase.transactionId;
    // 1. The receipt: signed by the store, and about this very product and transaction.
    if (!ReceiptVerifies(purchase, PublicKey())) {
        TellFailure("the receipt of transaction " + tx + " does not verify; nothing was granted");
        return PurchaseOutcome::BadReceipt;
    }
    // 2. Granted before (delivered again, or killed before the finish): finish only.
    if (IsGranted(tx)) {
        platform::Purchases::Finish(tx);
        LogHelper::Log("InAppsManager: transaction " + tx + " was granted before; finished");
        return PurchaseOutcome::AlreadyGranted;
    }
    // 3. The whole grant, before anything changes.
    const GameIapProductDefinition* product = FindProduct(purchase.productId);
    // The refusals here and below return without Finish, so the store keeps the paid transaction
    // and a later catalogue or configuration can still satisfy it.
    if (!product) {
        TellFailure("the product " + purchase.productId + " is not in the catalogue; transaction " + tx +
                    " stays pending");
        return PurchaseOutcome::UnknownProduct;
    }
    std::string error;
    std::optional<IapGrant> grant = PlanGrant(*product, &error);
    if (!grant) {
        TellFailure(error + "; transaction " + tx + " stays pending");
        return PurchaseOutcome::MissingPack;
    }
    // 4-5. Granted and persisted together, then finished.
    if (ApplyGrant(*grant, tx))
        platform::Purchases::Finish(tx);
    else   // granted in memory only: the store keeps the transaction until a later start finds it on disk
        TellFailure("the grant of transaction " + tx + " could not be written yet; it stays pending");
    // 6. What the player sees and what is reported.
    if (!InSplash()) Present(*grant);
    // This and the following steps also run when the write failed, because the player already
    // holds the grant in memory.
    SendIAPAnalytic(*product);
    if (LoginManager* login = LoginManager::Instance()) login->CloudSaveGame();
    // Raised for gem packs as well as offer packs, after the save and the view have been updated.
    OfferPurchased.Invoke(grant->productId);
    return PurchaseOutcome::Granted;
}

// The && chain stops at the first failure, so the receipt is parsed only after its signature has
// passed. The comparison with the report prevents reuse: a validly signed receipt for product A,
// sent with a report for product B, is rejected.
bool InAppsManager::ReceiptVerifies(const platform::StorePurchase& purchase, const std::string& publicKeyPem) {
    Receipt receipt;
    return platform::ReceiptSignature::Verify(publicKeyPem, purchase.receipt, purchase.signature) &&
           engine::Json::FromJson(purchase.receipt, receipt) && receipt.productId == purchase.productId &&
           receipt.transactionId == purchase.transactionId;
}

// Builds the grant without touching the save. An offer pack adds up its items; a gem pack takes
// one amount by its order index, which an active promotion may replace. Any refusal drops the
// partly built grant, so a pack is granted whole or not at all.
std::optional<IapGrant> InAppsManager::PlanGrant(const GameIapProductDefinition& product, std::string* error) {
    IapGrant g;
    g.productId = product.name;
    g.orderIndex = product.orderIndex;
    if (product.type() == IapGameType::OFFER_PACK) {
        g.isOfferPack = true;
        auto pack = OfferPackDefinition::Find(product.name);
        if (!pack) {
            if (error) *error = "Trying to access a non defined offer pack " + product.name;
            return std::nullopt;
        }
        for (const auto& item : pack->Items()) {
            // The amounts are outside values: one out of range refuses the whole pack,
            // and the transaction waits for a configuration that can be granted.
            const int amount = item.Amount();
            // Card items have a much lower limit because each unit becomes a drawn card in the
            // list, while the other amounts are plain numbers.
            const int bound = item.ItemType() == PackItemTypes::CARD ? kMaxPackCards : kMaxPackAmount;
            if (amount < 0 || amount > bound) {
                if (error)
                    *error = "the offer pack " + product.name + " holds an amount of " + std::to_string(amount) +
                             ", outside 0 .. " + std::to_string(bound);
                return std::nullopt;
            }
            switch (item.ItemType()) {
                // Items of the same kind add up: two gem items of 300 and 200 give 500. The
                // addition saturates because the limit applies to one item and not to the sum.
                case PackItemTypes::GEMS: g.gems = engine::SaturatingAdd(g.gems, amount); break;
                case PackItemTypes::GOLD:
                    // The pack's amount is not the gold itself: the configuration converts it, and
                    // a negative result counts as 0.
                    g.gold = engine::SaturatingAdd(g.gold, std::max(0, ConfigPrefsController::GetGoldAmountInOfferPack(amount)));
                    break;
                case PackItemTypes::CARD:
                    // The limit holds for the pack as well as for the item. With 60 cards already
                    // drawn, an item of 50 passes its own check, but 110 exceeds 100 and the pack
                    // is refused before any of the 50 is drawn.
                    if (g.cards.size() + static_cast<size_t>(amount) > static_cast<size_t>(kMaxPackCards)) {
                        if (error) *error = "the offer pack " + product.name + " holds more than " + std::to_string(kMaxPackCards) + " cards";
                        return std::nullopt;
                    }
                    // Cards are drawn during planning, so the grant carries the exact cards that
                    // ApplyGrant later hands over.
                    for (int i = 0; i < amount; ++i) g.cards.push_back(StoreCardDraw::Draw(ChestFor(item.SubItemType())));
                    break;
                case PackItemTypes::SKILLPOINT: g.skillPoints = engine::SaturatingAdd(g.skillPoints, amount); break;
            }
        }
        return g;
    }
    const auto& rewards = ConfigPrefsController::iapReward;
    // orderIndex comes from the catalogue and is used as an array index. Negative values are
    // caught before the cast to size_t, which would turn them into huge ones.
    if (product.orderIndex < 0 || product.orderIndex >= static_cast<int>(rewards.size())) {
        if (error) *error = "the gem pack " + product.name + " has no gem amount";
        return std::nullopt;
    }
    g.gems = rewards[static_cast<size_t>(product.orderIndex)];
    // A promotion replaces the normal amount and does not add to it: with 500 normal gems and a
    // promo entry of 800, the grant is 800. An entry of 0 is valid and grants 0. An entry that is
    // absent or out of range leaves the normal amount in place, so a bad promotion does not block
    // a paid purchase.
    if (PromotionController::isPromoActive()) {
        const std::vector<int> promo = PromotionController::GetPromoGemsAmount();
        if (product.orderIndex < static_cast<int>(promo.size())) {
            const int amount = promo[static_cast<size_t>(product.orderIndex)];
            if (amount >= 0 && amount <= kMaxPackAmount)
                g.gems = amount;
            else
                LogHelper::LogWarning("ConsumeIAP - promo " + std::to_string(product.orderIndex) + " amount " +
                                      std::to_string(amount) + " is outside 0 .. " + std::to_string(kMaxPackAmount) +
                                      "; the normal amount is granted");
        } else
            LogHelper::LogWarning("ConsumeIAP - promo " + std::to_string(product.orderIndex) + " does not exist");
    }
    return g;
}

// Reads the list afresh from the preferences on each call, so there is no cached copy to keep in
// step. A player with no stored list gets an empty one.
std::vector<std::string> InAppsManager::GrantedTransactions() {
    GrantedList list;
    const std::string text = engine::PlayerPrefs::GetString(kGrantedKey, "");
    if (!text.empty() && !engine::Json::FromJson(text, list)) LogHelper::LogError("the granted transactions do not read");
    return list.ids;
}

bool InAppsManager::IsGranted(const std::string& transactionId) {
    const auto ids = GrantedTransactions();
    return std::find(ids.begin(), ids.end(), transactionId) != ids.end();
}

// Does not check for a repeat: calling it twice with one id would grant twice, so IsGranted has to
// be asked first, as HandlePurchase does.
bool InAppsManager::ApplyGrant(const IapGrant& grant, const std::string& transactionId) {
    GrantedList list{GrantedTransactions()};
    list.ids.push_back(transactionId);
    engine::PlayerPrefs::SetString(kGrantedKey, engine::Json::ToJson(list));
    // Set for any applied grant, whatever the product holds.
    PSC::vipUser(true);
    if (grant.gems) {
        PSC::AddGems(grant.gems);
        EarnedGemsAnalyticEvent::Instance()->Send(EarnedGemsAnalyticEvent::Sources::IAP, PSC::playerWave(),
                                                  static_cast<float>(grant.gems));
    }
    if (grant.gold) PSC::AddMoney(grant.gold);
    if (grant.skillPoints) PSC::AddExpPoints(grant.skillPoints);
    for (const CardBase& card : grant.cards) CardsController::AddOwnedCard(card);
    // One flush carries the grant and its transaction id: both land or neither.
    if (!grant.cards.empty())
        PSC::SaveCards();
    else
        engine::PlayerPrefs::Save();
    // Changes still pending after the flush mean that the write did not succeed. The caller must
    // then leave the transaction unfinished, although the values in memory have already changed.
    return !engine::PlayerPrefs::Store().HasPendingChanges();
}

// --- presentation ----------------------------------------------------------------

void InAppsManager::Present(const IapGrant& grant) {
    if (grant.isOfferPack) {
        OpenClaimWindow(grant.productId);
        for (int i = 0; i < 15 && engine::Resources::HasTemplate(kPackItemTemplate); ++i)
            engine::Resources::Instantiate(kPackItemTemplate);
    } else {
        // Index 0 gives 5 crystals and index 2 gives 15.
        const int drops = 5 * (grant.orderIndex + 1);
        for (int i = 0; i < drops && engine::Resources::HasTemplate(kCrystalTemplate); ++i)
            engine::Resources::Instantiate(kCrystalTemplate);
    }
    UpdateView();
}

void InAppsManager::OpenClaimWindow(const std::string& offerName) {
    // A missing template skips the window; the grant has already been made and does not depend on
    // it.
    if (!engine::Resources::HasTemplate(kClaimTemplate)) return;
    engine::GameObject* window = engine::Resources::Instantiate(kClaimTemplate);
    if (auto* claim = window ? window->GetComponentInChildren<UICanvasClaimPurchase>(true) : nullptr)
        claim->Initialize(offerName);
}

// Refreshes whichever views exist. TryGet is used because the store menu can be closed and a
// scene's controller may be absent; the scene name decides which controller is asked.
void InAppsManager::UpdateView() {
    if (auto* store = TarvelInjector::the().TryGet<UIStoreMenu>()) store->UpdateGemsUI();
    const std::string scene = engine::SceneManager::GetActiveScene().name;
    if (scene == "MainScene") {
        if (auto* ui = TarvelInjector::the().TryGet<UIController>()) {
            ui->UpdateUIGems(false);
            ui->UpdateUIUpgrade();
        }
    } else if (scene == "MapScene") {
        if (auto* ui = TarvelInjector::the().TryGet<UIMapController>()) {
            ui->UpdateUIGems(false);
            ui->UpdateTopStats();
        }
    }
}

void InAppsManager::TellFailure(const std::string& why, const char* key) {
    // The reason is stored and logged before the dialog checks, so it is recorded even when no
    // dialog opens.
    lastFailure = why;
    LogHelper::LogError("InAppsManager: " + why);
    // One dialog at a time: a start with many refused transactions tells it once.
    if (failureDialog_.get()) return;
    if (!InSplash() && engine::Resources::HasTemplate(UIGenericDialog::DIALOG_PATH_CLOSEABLE))
        if (UIGenericDialog* dialog = UIGenericDialog::CreateGenericDialogCloseable(key, 500, 260, false))
            failureDialog_ = engine::Ref<UIGenericDialog>(dialog);
}

// Called after ApplyGrant, so the user property reflects the VIP flag that the purchase has just
// set.
void InAppsManager::SendIAPAnalytic(const GameIapProductDefinition& product) {
    VipUserUserProperty::Instance()->Set(PSC::vipUser() ? "True" : "False");
    PurchaseAnalyticEvent::Instance()->Send(PSC::playerWave(), product.googleID, GetStringPrice(product.name),
                                            static_cast<WorldScreen>(WorldScreenSource::Current()));
}
