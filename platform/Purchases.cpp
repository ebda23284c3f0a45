#include "platform/Purchases.h"

#include <algorithm>
#include <climits>

#include <cstdio>
#include <filesystem>
#include <map>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/DataFiles.h"
#include "engine/DurableFile.h"
#include "engine/Log.h"
#include "engine/Numbers.h"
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
    bool ready = false;
    std::optional<bool> readyOverride;
    std::vector<StoreProduct> products;
    std::vector<StorePurchase> transactions;
    int64_t nextId = 1;
    std::string storageProblem;   // why the data folder cannot keep the records; empty when it can
    SigningKeyPair keys;
    Purchases::PurchasedHandler onPurchased;
    Purchases::FailedHandler onFailed;
    std::optional<PurchaseFailure> failNext;
    bool settingsFailureUsed = false;
    bool deliverTwice = false;
    bool corruptSignature = false;
    int deliveries = 0;
};

State& S() {
    static State state;
    return state;
}

fs::path Folder() {
    const std::string dir = Settings::DataDir();
    return dir.empty() ? fs::path() : fs::path(dir) / "purchases";
}

constexpr size_t kMaxKeyBytes = 64 * 1024;
constexpr size_t kMaxTransactionsBytes = 16 * 1024 * 1024;
// Ids carry a counter for their order; past this the counter stops growing
// (the random part alone keeps them apart).
constexpr int64_t kMaxNextId = 1'000'000'000'000'000;

// A file the store reads back: what is there, or nothing. A file that is there
// and does not read is kept aside, so the write that follows cannot destroy it.
std::optional<std::string> ReadKept(const fs::path& path, size_t maxBytes) {
    engine::DurableFile::ReadResult read = engine::DurableFile::Read(path.string(), maxBytes);
    if (read.text || read.missing) return read.text;
    const std::string aside = engine::DurableFile::KeepAside(path.string());
    engine::Log::Warning(std::string(kTag) + path.filename().string() + " does not read (" + read.error + "); " +
                         (aside.empty() ? std::string("it could not be moved aside") : "kept as " + aside));
    return std::nullopt;
}

void KeepDamaged(const fs::path& path, const std::string& why) {
    const std::string aside = engine::DurableFile::KeepAside(path.string());
    engine::Log::Warning(std::string(kTag) + path.filename().string() + " " + why + "; " +
                         (aside.empty() ? std::string("it could not be moved aside") : "kept as " + aside));
}

// Why the store cannot keep its records in the data folder now; empty when it can.
std::string StorageProblem() {
    const fs::path dir = Folder();
    if (dir.empty()) return "";
    if (!S().storageProblem.empty()) return S().storageProblem;
    if (std::string why = engine::DurableFile::CreateFolders(dir.string()); !why.empty()) return why;
    return engine::DurableFile::CheckWritable(dir.string());
}

bool Persist() {
    const fs::path dir = Folder();
    if (dir.empty()) return true;
    json list = json::array();
    for (const StorePurchase& p : S().transactions)
        list.push_back({{"productId", p.productId}, {"transactionId", p.transactionId}, {"receipt", p.receipt},
                        {"signature", p.signature}, {"finished", p.finished}});
    json root = {{"nextId", S().nextId}, {"transactions", list}};
    const std::string why = engine::DurableFile::Write((dir / "transactions.json").string(), root.dump(1) + "\n");
    if (why.empty()) return true;
    engine::Log::Warning(std::string(kTag) + "transactions.json could not be written: " + why);
    return false;
}

void LoadKeys() {
    const fs::path dir = Folder();
    if (!dir.empty()) {
        if (std::string why = engine::DurableFile::CreateFolders(dir.string()); !why.empty())
            S().storageProblem = "the purchases folder cannot be made: " + why;
        if (auto priv = ReadKept(dir / "signing_key.pem", kMaxKeyBytes)) {
            if (auto pub = ReceiptSignature::PublicOf(*priv)) {
                S().keys = {*priv, *pub};
                // The public half the game checks receipts with: written again when
                // it is gone, damaged or not this key's (the damaged one kept aside).
                if (ReadKept(dir / "store_public.pem", kMaxKeyBytes) != *pub) {
                    std::error_code ec;
                    if (fs::exists(fs::symlink_status(dir / "store_public.pem", ec)))
                        KeepDamaged(dir / "store_public.pem", "is not the store's public key");
                    if (std::string why = engine::DurableFile::Write((dir / "store_public.pem").string(), *pub); !why.empty())
                        S().storageProblem = "store_public.pem cannot be written: " + why;
                }
                return;
            }
            KeepDamaged(dir / "signing_key.pem", "holds no key; a new key pair is made");
        }
    }
    auto made = ReceiptSignature::MakeKeyPair();
    if (!made) {
        engine::Log::Error(std::string(kTag) + "no key pair could be made; receipts go unsigned");
        return;
    }
    S().keys = *made;
    if (!dir.empty()) {
        std::string why = engine::DurableFile::Write((dir / "signing_key.pem").string(), made->privatePem, true);
        if (why.empty()) why = engine::DurableFile::Write((dir / "store_public.pem").string(), made->publicPem);
        // Receipts signed by a key that is not kept could never be checked after this run.
        if (!why.empty()) S().storageProblem = "the store's key pair cannot be written: " + why;
    }
}

void LoadTransactions() {
    const fs::path dir = Folder();
    if (dir.empty()) return;
    auto text = ReadKept(dir / "transactions.json", kMaxTransactionsBytes);
    if (!text) return;
    json root = json::parse(*text, nullptr, false);
    if (!root.is_object()) {
        KeepDamaged(dir / "transactions.json", "is not a JSON object");
        return;
    }
    // The file is outside text: a member of the wrong type reads as absent.
    auto member = [](const json& t, const char* key) {
        auto it = t.find(key);
        return it != t.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    auto it = root.find("nextId");
    if (it != root.end() && it->is_number_integer() && *it >= 1 && *it <= kMaxNextId)
        S().nextId = it->get<int64_t>();
    if (!root.contains("transactions") || !root["transactions"].is_array()) return;
    for (const json& t : root["transactions"]) {
        if (!t.is_object()) continue;
        StorePurchase p;
        p.productId = member(t, "productId");
        p.transactionId = member(t, "transactionId");
        p.receipt = member(t, "receipt");
        p.signature = member(t, "signature");
        auto finished = t.find("finished");
        p.finished = finished != t.end() && finished->is_boolean() && finished->get<bool>();
        if (p.transactionId.empty()) continue;
        // Keeps the counter past the kept ids, so the order of new ones reads right.
        if (p.transactionId.size() > 1 && p.transactionId[0] == 'T') {
            const size_t end = p.transactionId.find_first_not_of("0123456789", 1);
            if (auto n = engine::Numbers::ParseInt64(p.transactionId.substr(1, end == std::string::npos ? end : end - 1)))
                if (*n >= 1 && *n < kMaxNextId) S().nextId = std::max(S().nextId, *n + 1);
        }
        S().transactions.push_back(p);
    }
}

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

// A new transaction's id: the counter for its order and a random part, so it
// repeats no id ever handed out, whatever became of the files that kept them.
std::string NewTransactionId() {
    static std::random_device device;
    static std::mt19937_64 bits((static_cast<uint64_t>(device()) << 32) ^ device());
    char suffix[17];
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(bits()));
    const int64_t n = S().nextId;
    if (S().nextId < kMaxNextId) ++S().nextId;
    return "T" + std::to_string(n) + "-" + suffix;
}

// The new transaction, kept on disk before it is reported; empty (and nothing
// charged) when the store cannot keep it.
std::optional<StorePurchase> Complete(const std::string& productId) {
    if (std::string why = StorageProblem(); !why.empty()) {
        engine::Log::Warning(std::string(kTag) + "the purchase of " + productId + " is refused: " + why);
        return std::nullopt;
    }
    StorePurchase p;
    p.productId = productId;
    const int64_t time = S().nextId;
    p.transactionId = NewTransactionId();
    json receipt = {{"productId", productId}, {"transactionId", p.transactionId}, {"purchaseTime", time}};
    p.receipt = receipt.dump();
    p.signature = ReceiptSignature::Sign(S().keys.privatePem, p.receipt).value_or("");
    if (S().corruptSignature) {
        S().corruptSignature = false;
        // Same length, other bytes: well-formed and wrong.
        if (!p.signature.empty()) p.signature[0] = p.signature[0] == 'A' ? 'B' : 'A';
    }
    S().transactions.push_back(p);
    if (!Persist()) {
        S().transactions.pop_back();
        return std::nullopt;
    }
    return p;
}

bool IsReadyNow() {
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
        case PurchaseFailure::StorageUnavailable: return "the store cannot keep its records";
    }
    return "";
}

void Purchases::Initialize(const std::vector<std::string>& productIds, std::function<void(bool)> onReady) {
    EnsureLoaded();
    S().products.clear();
    if (auto text = Settings::GetJson("purchases.products")) {
        S().products = ReadProducts(*text);
    } else {
        // The store's own catalogue answers for every id it knows.
        const std::vector<StoreProduct> catalogue = ReadProducts(engine::DataFiles::ReadDataAsset(kCatalogueAsset).value_or(""));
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
    engine::MainThreadQueue::Post([ready, onReady] {
        S().ready = ready;
        if (onReady) onReady(ready);
        if (!ready) return;
        const bool again = Settings::GetBool("purchases.redeliverCompleted", false);
        size_t delivered = 0, held = 0;
        for (const StorePurchase& p : S().transactions)
            if (!p.finished || again) {
                if (delivered < Purchases::kMaxDeliveredAtStart) {
                    DeliverLater(p);
                    ++delivered;
                } else {
                    ++held;
                }
            }
        if (held > 0)
            engine::Log::Warning(std::string(kTag) + std::to_string(held) + " more pending transactions than the " +
                                 std::to_string(Purchases::kMaxDeliveredAtStart) + " a start delivers; they wait for a later start");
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

void Purchases::SetListener(PurchasedHandler onPurchased, FailedHandler onFailed) {
    S().onPurchased = std::move(onPurchased);
    S().onFailed = std::move(onFailed);
}

void Purchases::Buy(const std::string& productId) {
    EnsureLoaded();
    if (!S().ready) return Fail(productId, PurchaseFailure::StoreNotReady);
    if (auto failure = TakeFailure()) return Fail(productId, *failure);
    if (!Product(productId)) return Fail(productId, PurchaseFailure::UnknownProduct);
    std::optional<StorePurchase> p = Complete(productId);
    if (!p) return Fail(productId, PurchaseFailure::StorageUnavailable);
    DeliverLater(*p);
    if (S().deliverTwice) {
        S().deliverTwice = false;
        DeliverLater(*p);
    }
}

namespace {
void MarkFinished(const std::string& transactionId) {
    for (StorePurchase& p : S().transactions)
        if (p.transactionId == transactionId && !p.finished) {
            p.finished = true;
            // Not kept on disk: it stays pending and comes again at the next start.
            if (!Persist()) p.finished = false;
        }
}

// The store takes a while to acknowledge: the finish lands `frames` frames later.
void FinishAfter(std::string transactionId, int frames) {
    if (frames <= 0) return MarkFinished(transactionId);
    engine::MainThreadQueue::Post([transactionId, frames] { FinishAfter(transactionId, frames - 1); });
}
} // namespace

bool Purchases::Finish(const std::string& transactionId) {
    for (const StorePurchase& p : S().transactions)
        if (p.transactionId == transactionId) {
            FinishAfter(transactionId, static_cast<int>(Settings::GetNumber("purchases.finishDelayFrames", 0)));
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
    for (const StorePurchase& p : Pending()) DeliverLater(p);
}

void Purchases::FailNext(PurchaseFailure failure) { S().failNext = failure; }

void Purchases::SetReady(bool ready) {
    S().readyOverride = ready;
    S().ready = ready;
}

void Purchases::DeliverTwiceNext() { S().deliverTwice = true; }

void Purchases::CorruptNextSignature() { S().corruptSignature = true; }

std::optional<StorePurchase> Purchases::Deliver(const std::string& productId) {
    EnsureLoaded();
    std::optional<StorePurchase> p = Complete(productId);
    if (p) DeliverLater(*p);
    return p;
}

bool Purchases::Redeliver(const std::string& transactionId) {
    for (const StorePurchase& p : S().transactions)
        if (p.transactionId == transactionId) {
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

void Purchases::Reset() { S() = State{}; }

} // namespace platform
