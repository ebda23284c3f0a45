#pragma once
// The real-money products: the catalogue, the store's price texts, and the
// grant of what a bought product holds.
//
// A completed purchase is granted only when its receipt is signed by the store
// (checked with the public key from the settings), names the same product and
// transaction as the report, and its transaction has not been granted before
// (the granted ids are kept in the save). The whole grant is computed first,
// then written in one flush of the store together with the transaction id, and
// only then is the transaction finished with the store. On any failure nothing
// is granted (not even the VIP flag), the transaction stays pending for the
// next start or restore, and the failure is logged and told to the player.
// Purchases reported before the saved state is loaded wait for it.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/Delegate.h"
#include "engine/Json.h"
#include "engine/Ref.h"
#include "framework/LoadableSingleton.h"
#include "platform/Purchases.h"
#include "progression/CardBase.h"

class UIGenericDialog;

enum class IapGameType : int { IAP = 0, OFFER_PACK = 1 };

struct GameIapProductDefinition {
    int32_t orderIndex = 0;
    std::string name;
    int32_t iapType = 0;
    std::string googleID;
    std::string appleId;
    IapGameType type() const { return iapType == 1 ? IapGameType::OFFER_PACK : IapGameType::IAP; }
    static constexpr auto Fields() {
        return engine::Json::Fields(engine::Json::Field("orderIndex", &GameIapProductDefinition::orderIndex),
                                    engine::Json::Field("name", &GameIapProductDefinition::name),
                                    engine::Json::Field("iapType", &GameIapProductDefinition::iapType),
                                    engine::Json::Field("googleID", &GameIapProductDefinition::googleID),
                                    engine::Json::Field("appleId", &GameIapProductDefinition::appleId));
    }
};

struct IapCatalogue {
    std::vector<GameIapProductDefinition> products;
    static constexpr auto Fields() { return engine::Json::Fields(engine::Json::Field("products", &IapCatalogue::products)); }
};

// Everything one product grants, worked out before anything changes.
struct IapGrant {
    std::string productId;
    bool isOfferPack = false;
    int orderIndex = 0;
    int gems = 0;
    int gold = 0;
    int skillPoints = 0;
    std::vector<CardBase> cards;
};

enum class PurchaseOutcome { Granted, AlreadyGranted, Waiting, BadReceipt, UnknownProduct, MissingPack };
const char* PurchaseOutcomeName(PurchaseOutcome outcome);

class InAppsManager : public LoadableSingleton<InAppsManager> {
public:
    static constexpr const char* kCataloguePath = "Data/IapProducts.json";
    static constexpr const char* kGrantedKey = "iapGrantedTransactions";
    static constexpr const char* kPublicKeySetting = "purchases.publicKey";
    static constexpr const char* kPublicKeyFileSetting = "purchases.publicKeyFile";
    static constexpr const char* kDefaultPublicKeyFile = "purchases/store_public.pem";
    static constexpr const char* kCrystalTemplate = "Canvas/CanvasCrystalIAP";
    static constexpr const char* kPackItemTemplate = "Canvas/CanvasOfferPackIAP";
    static constexpr const char* kClaimTemplate = "Store/CanvasClaimPurchase";
    static constexpr const char* kFailedKey = "STORE/purchase_failed";     // a buy that did not happen
    static constexpr const char* kPendingKey = "STORE/purchase_pending";   // a paid purchase not granted yet
    // Bounds on what an offer pack from the remote configuration may hold.
    static constexpr int kMaxPackAmount = 1'000'000;   // gems, gold multiplier or skill points of one item
    static constexpr int kMaxPackCards = 100;
    static constexpr size_t kMaxPublicKeyBytes = 64 * 1024;

    std::vector<GameIapProductDefinition> _products;
    // Raised after every grant, with the product id.
    engine::Event<std::string> OfferPurchased;

    void Awake() override;
    void StartLoading(bool allDependenciesReady) override;
    void Update() override;
    void OnDestroy() override;

    // The store's price texts; "-", 0 and "USD" while the store is not ready or
    // does not know the product.
    std::string GetStringPrice(const std::string& iapName) const;
    double GetPrice(const std::string& iapName) const;
    std::string GetPriceSymbol(const std::string& iapName) const;

    void PurchaseIAP(const std::string& iapName);
    const GameIapProductDefinition* FindProduct(const std::string& name) const;
    // Gem packs in their order index, for the Crystals panel.
    std::vector<std::string> GemPackNames() const;

    // One reported purchase: verified, granted once, persisted, then finished.
    PurchaseOutcome HandlePurchase(const platform::StorePurchase& purchase);
    // Reports wait here until the saved state is loaded.
    size_t WaitingCount() const { return waiting_.size(); }

    // The receipt is signed by the store's key and is about this very product and transaction.
    static bool ReceiptVerifies(const platform::StorePurchase& purchase, const std::string& publicKeyPem);

    // --- the grant, usable alone ---
    // Empty (with the reason) when the product cannot be granted.
    static std::optional<IapGrant> PlanGrant(const GameIapProductDefinition& product, std::string* error = nullptr);
    // Applies the grant and records the transaction in one flush of the store;
    // false when the flush did not reach the disk.
    static bool ApplyGrant(const IapGrant& grant, const std::string& transactionId);
    static bool IsGranted(const std::string& transactionId);
    static std::vector<std::string> GrantedTransactions();
    static std::string PublicKey();

    // The saved state is loaded: waiting purchases go on. The main scene's
    // load marks it; tests may too.
    static inline bool stateLoaded = false;
    static void ResetStaticState() { stateLoaded = false; }

    // What the player was last told about a failed purchase (tests read it).
    std::string lastFailure;

private:
    void OnPurchased(const platform::StorePurchase& purchase);
    void OnFailed(const std::string& productId, platform::PurchaseFailure failure);
    void Present(const IapGrant& grant);
    void OpenClaimWindow(const std::string& offerName);
    void TellFailure(const std::string& why, const char* key = kPendingKey);
    void SendIAPAnalytic(const GameIapProductDefinition& product);
    void UpdateView();
    std::deque<platform::StorePurchase> waiting_;
    engine::Ref<UIGenericDialog> failureDialog_;
    bool storageToldOnce_ = false;
};
