#pragma once
// Stand-in for a phone store's billing service.
//
// The store knows a product list (localised price text, decimal price and
// ISO currency), becomes ready after Initialize, and reports each completed
// purchase with its product id, a transaction id and a receipt signed with the
// store's own key pair. A completed transaction stays pending until the game
// finishes it; pending ones are delivered again when the store starts (and on
// Restore), so a purchase the game did not finish is never lost.
//
// Files under DATA_DIR/purchases/: "signing_key.pem" (the store's private key,
// made on first use; it stands for the store's side and never ships with the
// game), "store_public.pem" (its public half, for the game's settings) and
// "transactions.json" (every transaction and whether it was finished). Without
// a data folder all of it lives in memory.
//
// Settings (all optional):
//   { "purchases": { "products": [ { "id": "gems_1", "priceText": "$0.99", "price": 0.99, "currency": "USD" } ],
//                    "ready": true,
//                    "failNext": "cancel" | "network" | "notReady",
//                    "redeliverCompleted": false,
//                    "finishDelayFrames": 0 } }
// "finishDelayFrames" holds each finish back that many frames, as a store's
// acknowledgement takes a round trip (a kill can land in between).
// Without "products" the store's catalogue (content data "Data/StoreCatalogue",
// the same shape) prices every id asked for at Initialize; an id it lacks sells
// at "$1.99" USD.
// Every callback reaches game code through engine::MainThreadQueue.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct StoreProduct {
    std::string id;
    std::string priceText;
    double price = 0;
    std::string currency;
};

enum class PurchaseFailure { Cancelled, NetworkError, StoreNotReady, UnknownProduct };
const char* PurchaseFailureName(PurchaseFailure failure);

struct StorePurchase {
    std::string productId;
    std::string transactionId;
    std::string receipt;     // JSON: {"productId": ..., "transactionId": ..., "purchaseTime": ...}
    std::string signature;   // base64 Ed25519 signature of `receipt`
    bool finished = false;
};

class Purchases {
public:
    using PurchasedHandler = std::function<void(const StorePurchase&)>;
    using FailedHandler = std::function<void(const std::string& productId, PurchaseFailure failure)>;

    // Asks for the products; `onReady(true)` once they are known, false when
    // the store is not ready. Pending transactions are delivered after a ready.
    static void Initialize(const std::vector<std::string>& productIds, std::function<void(bool)> onReady);
    static bool IsReady();
    static std::vector<StoreProduct> Products();
    static std::optional<StoreProduct> Product(const std::string& id);

    static void SetListener(PurchasedHandler onPurchased, FailedHandler onFailed);
    static void Buy(const std::string& productId);
    // Marks a delivered transaction finished; false for an unknown one.
    static bool Finish(const std::string& transactionId);
    // Every transaction not finished yet.
    static std::vector<StorePurchase> Pending();
    static std::vector<StorePurchase> All();
    // Delivers every pending transaction again.
    static void Restore();

    // --- scripting (tests) ---
    static void FailNext(PurchaseFailure failure);
    static void SetReady(bool ready);
    // The next purchase's completion is delivered twice.
    static void DeliverTwiceNext();
    // The next receipt carries a signature that does not match.
    static void CorruptNextSignature();
    // A completed purchase of `productId` as if made elsewhere (another device,
    // or finished by the store while the game was starting); delivered at once.
    static StorePurchase Deliver(const std::string& productId);
    // A finished transaction delivered again.
    static bool Redeliver(const std::string& transactionId);
    // The public key the game should be given.
    static std::string PublicKeyPem();
    static int Deliveries();

    // State forgotten (files stay); the next use reads the data folder again.
    static void Reset();
};

} // namespace platform
