/*
 * Plays the part of a store: it lists products, sells them with signed receipts, and keeps
 * transactions and the signing key in a "purchases" folder. Initialize loads the state and
 * announces readiness through the main-thread queue; Buy then records a transaction, saves it, and
 * queues its delivery to the listener. A purchase stays pending until Finish marks it, and
 * unfinished ones are delivered again at the next successful Initialize. The shared state has no
 * lock and the queued callbacks change it, so calls belong on the main thread.
 */
#include "platform/Purchases.h"

#include <algorithm>
#include <climits>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include "engine/DataFiles.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "platform/ReceiptSignature.h"
#include "platform/Settings.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* kTag = "Purchases :: ";

struct State {
    bool loaded = false;
    // Turned on by the callback Initialize posts, not by Initialize itself, or directly by
    // SetReady.
    bool ready = false;
    std::optional<bool> readyOverride;
    std::vector<StoreProduct> products;
    std::vector<StorePurchase> transactions;
    // Kept above the number of every "T<number>" id read from disk.
    int nextId = 1;
    SigningKeyPair keys;
    Purchases::PurchasedHandler onPurchased;
    Purchases::FailedHandler onFailed;
    std::optional<PurchaseFailure> failNext;
    // The failure named in the settings applies at most once until Reset.
    bool settingsFailureUsed = false;
    bool deliverTwice = false;
    bool corruptSignature = false;
    int deliveries = 0;
};

State& S() {
    static State state;
    return state;
}

// An empty path means there is no data folder; keys and transactions then live in memory only.
fs::path Folder() {
    const std::string dir = Settings::DataDir();
    return dir.empty() ? fs::path() : fs::path(dir) / "purchases";
}

std::optional<std::string> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Written aside and renamed, so a kill mid-write leaves the old file whole.
bool WriteFile(const fs::path& path, const std::string& text, bool secret = false) {
    const fs::path temp = path.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << text;
        out.flush();
        // Checked after the flush, so a full disk shows up here and the old file is not replaced
        // by a cut one.
        if (!out) return false;
    }
    // The mode is set before the rename, so the key's final name never appears with wider
    // permissions.
    if (secret) ::chmod(temp.c_str(), S_IRUSR | S_IWUSR);
    std::error_code ec;
    fs::rename(temp, path, ec);
    return !ec;
}

// Writes every transaction together with nextId, so numbering goes on across runs. A failed write
// is only logged and the purchase stays in memory.
void Persist() {
    const fs::path dir = Folder();
    if (dir.empty()) return;
    json list = json::array();
    for (const StorePurchase& p : S().transactions)
        list.push_back({{"productId", p.productId}, {"transactionId", p.transactionId}, {"receipt", p.receipt},
                        {"signature", p.signature}, {"finished", p.finished}});
    json root = {{"nextId", S().nextId}, {"transactions", list}};
    if (!WriteFile(dir / "transactions.json", root.dump(1) + "\n"))
        engine::Log::Warning(std::string(kTag) + "transactions.json could not be written");
}

void LoadKeys() {
    const fs::path dir = Folder();
    if (!dir.empty()) {
        std::error_code ec;
        // Later writes count on this folder, since WriteFile creates none; that is why keys load
        // before any transaction is saved.
        fs::create_directories(dir, ec);
        if (auto priv = ReadFile(dir / "signing_key.pem")) {
            // The public half is derived from the private key rather than read from its own file,
            // so the pair in memory always matches.
            if (auto pub = ReceiptSignature::PublicOf(*priv)) {
                S().keys = {*priv, *pub};
                if (!fs::exists(dir / "store_public.pem")) WriteFile(dir / "store_public.pem", *pub);
                return;
            }
            engine::Log::Warning(std::string(kTag) + "signing_key.pem does not read; a new key pair is made");
        }
    }
    auto made = ReceiptSignature::MakeKeyPair();
    if (!made) {
        engine::Log::Error(std::string(kTag) + "no key pair could be made; receipts go unsigned");
        return;
    }
    S().keys = *made;
    if (!dir.empty()) {
        WriteFile(dir / "signing_key.pem", made->privatePem, true);
        WriteFile(dir / "store_public.pem", made->publicPem);
    }
}

void LoadTransactions() {
    const fs::path dir = Folder();
    if (dir.empty()) return;
    auto text = ReadFile(dir / "transactions.json");
    if (!text) return;
    // With exceptions off, broken text gives a discarded value, which fails the object check
    // below.
    json root = json::parse(*text, nullptr, false);
    if (!root.is_object()) {
        engine::Log::Warning(std::string(kTag) + "transactions.json does not read; it is left as it is");
        return;
    }
    // The file is outside text: a member of the wrong type reads as absent.
    auto member = [](const json& t, const char* key) {
        auto it = t.find(key);
        return it != t.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    auto it = root.find("nextId");
    // A value outside the range starts again at 1, but the loop below lifts it past the kept ids:
    // with nextId 3 and a kept "T41", the next purchase becomes T42. At most eight digits are
    // considered there, so stoi cannot overflow.
    S().nextId = it != root.end() && it->is_number_integer() && *it >= 1 && *it < INT32_MAX ? it->get<int>() : 1;
    if (!root.contains("transactions") || !root["transactions"].is_array()) return;
    for (const json& t : root["transactions"]) {
        if (!t.is_object()) continue;
        StorePurchase p;
        p.productId = member(t, "productId");
        p.transactionId = member(t, "transactionId");
        p.receipt = member(t, "receipt");
        p.signature = member(t, "signature");
        auto finished = t.find("finished");
        // A missing or mistyped flag reads as unfinished, so a doubtful purchase is delivered
        // again rather than lost.
        p.finished = finished != t.end() && finished->is_boolean() && finished->get<bool>();
        // Finish and Redeliver look purchases up by id, so an entry without one could never be
        // completed.
        if (p.transactionId.empty()) continue;
        // A new id must never repeat a kept one, or its purchase would pass for granted already.
        if (p.transactionId.size() > 1 && p.transactionId[0] == 'T' &&
            p.transactionId.find_first_not_of("0123456789", 1) == std::string::npos && p.transactionId.size() < 10)
            S().nextId = std::max(S().nextId, std::stoi(p.transactionId.substr(1)) + 1);
        S().transactions.push_back(p);
    }
}

// Runs once until Reset; the flag goes up first, so a failed load is not repeated on each call.
void EnsureLoaded() {
    if (S().loaded) return;
    S().loaded = true;
    LoadKeys();
    LoadTransactions();
}

std::optional<PurchaseFailure> FailureFromName(const std::string& name) {
    if (name == "cancel") return PurchaseFailure::Cancelled;
    if (name == "network") return PurchaseFailure::NetworkError;
    if (name == "notReady") return PurchaseFailure::StoreNotReady;
    return std::nullopt;
}

// A failure set through FailNext goes first and is cleared as it is taken. The settings are
// consulted once: the first purchase to get that far uses up the chance, even if no failure is
// named there.
std::optional<PurchaseFailure> TakeFailure() {
    if (S().failNext) {
        auto f = S().failNext;
        S().failNext.reset();
        return f;
    }
    if (!S().settingsFailureUsed) {
        S().settingsFailureUsed = true;
        if (auto f = FailureFromName(Settings::GetString("purchases.failNext"))) return f;
    }
    return std::nullopt;
}

void DeliverLater(const StorePurchase& purchase) {
    // The purchase is copied into the callback, while the listener is looked up when it runs. A
    // listener set before the queue drains therefore still hears it, and the count rises even when
    // there is none.
    engine::MainThreadQueue::Post([purchase] {
        ++S().deliveries;
        if (S().onPurchased) S().onPurchased(purchase);
    });
}

void Fail(const std::string& productId, PurchaseFailure failure) {
    engine::MainThreadQueue::Post([productId, failure] {
        if (S().onFailed) S().onFailed(productId, failure);
    });
}

// Records and saves the purchase before anyone hears of it. If the program dies before delivery,
// the next run finds it unfinished and delivers it again.
StorePurchase Complete(const std::string& productId) {
    StorePurchase p;
    p.productId = productId;
    p.transactionId = "T" + std::to_string(S().nextId++);
    // purchaseTime is the transaction's number, not a clock reading: with nextId at 7 the id is
    // T7, nextId becomes 8, and purchaseTime is 7.
    json receipt = {{"productId", productId}, {"transactionId", p.transactionId}, {"purchaseTime", S().nextId - 1}};
    p.receipt = receipt.dump();
    // The signature covers this exact text, so the receipt is kept and passed on as a string;
    // writing the JSON anew could change its bytes and break verification.
    p.signature = ReceiptSignature::Sign(S().keys.privatePem, p.receipt).value_or("");
    if (S().corruptSignature) {
        S().corruptSignature = false;
        // Same length, other bytes: well-formed and wrong.
        if (!p.signature.empty()) p.signature[0] = p.signature[0] == 'A' ? 'B' : 'A';
    }
    S().transactions.push_back(p);
    Persist();
    return p;
}

bool IsReadyNow() {
    // The override outranks the setting, so a SetReady made before Initialize decides its result.
    if (S().readyOverride) return *S().readyOverride;
    return Settings::GetBool("purchases.ready", true);
}

} // namespace

namespace {

constexpr const char* kCatalogueAsset = "Data/StoreCatalogue";

// A JSON array of {"id", "priceText", "price", "currency"}, or an object holding it
// under "products"; entries without a text id are skipped.
std::vector<StoreProduct> ReadProducts(const std::string& text) {
    std::vector<StoreProduct> products;
    json list = json::parse(text, nullptr, false);
    if (list.is_object() && list.contains("products")) list = list["products"];
    if (!list.is_array()) return products;
    for (const json& item : list) {
        // One bad entry is passed over without losing the rest of the list.
        if (!item.is_object() || !item.contains("id") || !item["id"].is_string()) continue;
        StoreProduct p;
        p.id = item["id"].get<std::string>();
        if (item.contains("price") && item["price"].is_number()) p.price = item["price"].get<double>();
        p.currency = item.contains("currency") && item["currency"].is_string() ? item["currency"].get<std::string>() : "USD";
        if (item.contains("priceText") && item["priceText"].is_string()) p.priceText = item["priceText"].get<std::string>();
        products.push_back(p);
    }
    return products;
}

} // namespace

const char* PurchaseFailureName(PurchaseFailure failure) {
    switch (failure) {
        case PurchaseFailure::Cancelled: return "cancelled";
        case PurchaseFailure::NetworkError: return "network error";
        case PurchaseFailure::StoreNotReady: return "store not ready";
        case PurchaseFailure::UnknownProduct: return "unknown product";
    }
    // Reached only by a value outside the enum.
    return "";
}

void Purchases::Initialize(const std::vector<std::string>& productIds, std::function<void(bool)> onReady) {
    EnsureLoaded();
    S().products.clear();
    // A product list in the settings replaces the catalogue entirely, and productIds is then
    // ignored.
    if (auto text = Settings::GetJson("purchases.products")) {
        S().products = ReadProducts(*text);
    } else {
        // The store's own catalogue answers for every id it knows.
        const std::vector<StoreProduct> catalogue = ReadProducts(engine::DataFiles::ReadDataAsset(kCatalogueAsset).value_or(""));
        // If the catalogue cannot be read or parsed it is empty here, and every requested id takes
        // the fallback price.
        for (const std::string& id : productIds) {
            auto known = std::find_if(catalogue.begin(), catalogue.end(), [&](const StoreProduct& p) { return p.id == id; });
            if (known != catalogue.end()) {
                S().products.push_back(*known);
            } else {
                engine::Log::Warning(std::string("Purchases :: ") + id + " is not in " + kCatalogueAsset + "; it sells at $1.99");
                S().products.push_back({id, "$1.99", 1.99, "USD"});
            }
        }
    }
    const bool ready = IsReadyNow();
    // Until this callback runs, Products is empty and Buy fails with StoreNotReady, even though
    // the outcome is already known.
    engine::MainThreadQueue::Post([ready, onReady] {
        S().ready = ready;
        // Called before the deliveries are queued, so a listener installed inside onReady still
        // receives them.
        if (onReady) onReady(ready);
        if (!ready) return;
        const bool again = Settings::GetBool("purchases.redeliverCompleted", false);
        for (const StorePurchase& p : S().transactions)
            if (!p.finished || again) DeliverLater(p);
    });
}

bool Purchases::IsReady() { return S().ready; }

std::vector<StoreProduct> Purchases::Products() { return S().ready ? S().products : std::vector<StoreProduct>{}; }

std::optional<StoreProduct> Purchases::Product(const std::string& id) {
    if (!S().ready) return std::nullopt;
    for (const StoreProduct& p : S().products)
        if (p.id == id) return p;
    return std::nullopt;
}

// Replaces both handlers; there is one listener at a time, and empty ones silence it.
void Purchases::SetListener(PurchasedHandler onPurchased, FailedHandler onFailed) {
    S().onPurchased = std::move(onPurchased);
    S().onFailed = std::move(onFailed);
}

void Purchases::Buy(const std::string& productId) {
    EnsureLoaded();
    // The order of these checks shows: a store that is not ready leaves a queued failure for the
    // next attempt, while buying an unknown product uses it up, because TakeFailure runs before
    // the lookup.
    if (!S().ready) return Fail(productId, PurchaseFailure::StoreNotReady);
    if (auto failure = TakeFailure()) return Fail(productId, *failure);
    if (!Product(productId)) return Fail(productId, PurchaseFailure::UnknownProduct);
    StorePurchase p = Complete(productId);
    DeliverLater(p);
    // Both deliveries carry the same transaction id and only one record exists, so the listener
    // must recognise the repeat.
    if (S().deliverTwice) {
        S().deliverTwice = false;
        DeliverLater(p);
    }
}

namespace {
void MarkFinished(const std::string& transactionId) {
    for (StorePurchase& p : S().transactions)
        if (p.transactionId == transactionId && !p.finished) {
            p.finished = true;
            Persist();
        }
}

// The store takes a while to acknowledge: the finish lands `frames` frames later.
void FinishAfter(std::string transactionId, int frames) {
    // Each posted call takes one off: from 2, the first posts again with 1 and the second marks
    // the purchase. Until then it still counts as pending.
    if (frames <= 0) return MarkFinished(transactionId);
    engine::MainThreadQueue::Post([transactionId, frames] { FinishAfter(transactionId, frames - 1); });
}
} // namespace

bool Purchases::Finish(const std::string& transactionId) {
    for (const StorePurchase& p : S().transactions)
        if (p.transactionId == transactionId) {
            FinishAfter(transactionId, static_cast<int>(Settings::GetNumber("purchases.finishDelayFrames", 0)));
            // True means the id is known, not that the finish has landed yet.
            return true;
        }
    return false;
}

std::vector<StorePurchase> Purchases::Pending() {
    EnsureLoaded();
    std::vector<StorePurchase> out;
    for (const StorePurchase& p : S().transactions)
        if (!p.finished) out.push_back(p);
    return out;
}

std::vector<StorePurchase> Purchases::All() {
    EnsureLoaded();
    return S().transactions;
}

void Purchases::Restore() {
    // Pending returns a copy, so the loop does not depend on the live list. Finished purchases are
    // not restored.
    for (const StorePurchase& p : Pending()) DeliverLater(p);
}

void Purchases::FailNext(PurchaseFailure failure) { S().failNext = failure; }

void Purchases::SetReady(bool ready) {
    // Applies at once and also to later Initialize calls. Unlike Initialize, it queues no
    // unfinished purchases.
    S().readyOverride = ready;
    S().ready = ready;
}

void Purchases::DeliverTwiceNext() { S().deliverTwice = true; }

void Purchases::CorruptNextSignature() { S().corruptSignature = true; }

// Makes a purchase without a Buy, skipping the readiness, failure and product checks. The caller
// holds the result before the listener hears of it.
StorePurchase Purchases::Deliver(const std::string& productId) {
    EnsureLoaded();
    StorePurchase p = Complete(productId);
    DeliverLater(p);
    return p;
}

bool Purchases::Redeliver(const std::string& transactionId) {
    for (const StorePurchase& p : S().transactions)
        if (p.transactionId == transactionId) {
            // Sent whether or not it is finished, which lets a listener meet a purchase it has
            // already handled.
            DeliverLater(p);
            return true;
        }
    return false;
}

std::string Purchases::PublicKeyPem() {
    EnsureLoaded();
    return S().keys.publicPem;
}

int Purchases::Deliveries() { return S().deliveries; }

// Clears memory only, handlers and keys included. The files stay, so the next call that loads
// brings the saved transactions back, and deliveries already queued still run against the new
// state.
void Purchases::Reset() { S() = State{}; }

} // namespace platform
