// The purchase stand-in: signed receipts, scripted failures, and transactions
// that stay pending on disk until finished.
#include "platform/Purchases.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/MainThreadQueue.h"
#include "platform/ReceiptSignature.h"
#include "platform/Settings.h"
#include "tests/support/TempDir.h"

namespace {

using platform::Purchases;
using platform::PurchaseFailure;
using platform::StorePurchase;

class PurchaseStandIn : public ::testing::Test {
protected:
    void SetUp() override {
        Purchases::Reset();
        engine::MainThreadQueue::Clear();
        platform::Settings::LoadFromText(R"({"purchases":{"products":[{"id":"gems","priceText":"1,99 €","price":1.99,"currency":"EUR"}]}})",
                                         dir.Path());
        Purchases::SetListener([this](const StorePurchase& p) { delivered.push_back(p); },
                               [this](const std::string&, PurchaseFailure f) { failures.push_back(f); });
        Start();
    }
    void TearDown() override {
        Purchases::Reset();
        platform::Settings::Reset();
    }
    void Start() {
        Purchases::Initialize({"gems"}, nullptr);
        engine::MainThreadQueue::Drain();
        engine::MainThreadQueue::Drain();
    }

    test::TempDir dir;
    std::vector<StorePurchase> delivered;
    std::vector<PurchaseFailure> failures;
};

TEST(ReceiptSignature, VerifiesOnlyTheSignedTextWithTheRightKey) {
    auto keys = platform::ReceiptSignature::MakeKeyPair();
    auto other = platform::ReceiptSignature::MakeKeyPair();
    ASSERT_TRUE(keys && other);
    auto signature = platform::ReceiptSignature::Sign(keys->privatePem, "receipt");
    ASSERT_TRUE(signature);
    EXPECT_TRUE(platform::ReceiptSignature::Verify(keys->publicPem, "receipt", *signature));
    EXPECT_FALSE(platform::ReceiptSignature::Verify(keys->publicPem, "receipt!", *signature));
    EXPECT_FALSE(platform::ReceiptSignature::Verify(other->publicPem, "receipt", *signature));
    EXPECT_FALSE(platform::ReceiptSignature::Verify("not a key", "receipt", *signature));
    EXPECT_FALSE(platform::ReceiptSignature::Verify(keys->publicPem, "receipt", "%%%"));
    EXPECT_FALSE(platform::ReceiptSignature::Verify(keys->publicPem, "receipt", ""));
}

TEST_F(PurchaseStandIn, ABuyIsDeliveredSignedAndStaysPendingUntilFinished) {
    ASSERT_TRUE(Purchases::IsReady());
    EXPECT_EQ(Purchases::Product("gems")->priceText, "1,99 €");
    EXPECT_FALSE(Purchases::Product("other"));
    Purchases::Buy("gems");
    engine::MainThreadQueue::Drain();
    ASSERT_EQ(delivered.size(), 1u);
    const StorePurchase p = delivered[0];
    EXPECT_TRUE(platform::ReceiptSignature::Verify(Purchases::PublicKeyPem(), p.receipt, p.signature));
    EXPECT_NE(p.receipt.find(p.transactionId), std::string::npos);
    EXPECT_EQ(Purchases::Pending().size(), 1u);

    // Not finished: the next start hands it over again, from the files.
    Purchases::Reset();
    Purchases::SetListener([this](const StorePurchase& q) { delivered.push_back(q); }, nullptr);
    Start();
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[1].transactionId, p.transactionId);
    EXPECT_TRUE(Purchases::Finish(p.transactionId));
    EXPECT_TRUE(Purchases::Pending().empty());
    EXPECT_FALSE(Purchases::Finish("T999"));
    EXPECT_TRUE(std::filesystem::exists(dir.File("purchases/store_public.pem")));
}

TEST_F(PurchaseStandIn, ScriptedAndConfiguredFailuresReachTheListenerAndMakeNoTransaction) {
    Purchases::FailNext(PurchaseFailure::Cancelled);
    Purchases::Buy("gems");
    Purchases::FailNext(PurchaseFailure::NetworkError);
    Purchases::Buy("gems");
    Purchases::Buy("unknown");
    Purchases::SetReady(false);
    Purchases::Buy("gems");
    engine::MainThreadQueue::Drain();
    EXPECT_EQ(failures, (std::vector<PurchaseFailure>{PurchaseFailure::Cancelled, PurchaseFailure::NetworkError,
                                                      PurchaseFailure::UnknownProduct, PurchaseFailure::StoreNotReady}));
    EXPECT_TRUE(Purchases::All().empty());
    EXPECT_TRUE(delivered.empty());

    Purchases::Reset();
    platform::Settings::LoadFromText(R"({"purchases":{"failNext":"network"}})", dir.Path());
    Purchases::SetListener(nullptr, [this](const std::string&, PurchaseFailure f) { failures.push_back(f); });
    Start();
    Purchases::Buy("gems");
    Purchases::Buy("gems");
    engine::MainThreadQueue::Drain();
    EXPECT_EQ(failures.back(), PurchaseFailure::NetworkError);
    EXPECT_EQ(Purchases::All().size(), 1u) << "the setting fails the first buy only";
}

TEST_F(PurchaseStandIn, ACompletedTransactionCanBeDeliveredAgain) {
    Purchases::Buy("gems");
    engine::MainThreadQueue::Drain();
    Purchases::Finish(delivered[0].transactionId);
    EXPECT_TRUE(Purchases::Redeliver(delivered[0].transactionId));
    engine::MainThreadQueue::Drain();
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[1].transactionId, delivered[0].transactionId);
}

// The transactions file is outside text: members of the wrong type read as
// absent, and a lost or broken next id never hands out a kept id again (the
// new purchase would pass for one granted before).
TEST_F(PurchaseStandIn, ATransactionsFileWithWrongTypesKeepsItsIdsUnique) {
    for (const char* nextId : {"\"many\"", "1", "1e308", "-4"}) {
        SCOPED_TRACE(nextId);
        Purchases::Reset();
        Purchases::SetListener([this](const StorePurchase& p) { delivered.push_back(p); },
                               [this](const std::string&, PurchaseFailure f) { failures.push_back(f); });
        std::filesystem::create_directories(dir.File("purchases"));
        dir.Write("purchases/transactions.json",
                  std::string("{\"nextId\": ") + nextId +
                      R"(, "transactions": [{"productId": "gems", "transactionId": "T5", "receipt": "{}",
                          "signature": "", "finished": true},
                         {"productId": 5, "transactionId": ["T6"], "receipt": {}, "finished": "yes"}, 7]})");
        Start();
        ASSERT_EQ(Purchases::All().size(), 1u);
        delivered.clear();
        Purchases::Buy("gems");
        engine::MainThreadQueue::Drain();
        engine::MainThreadQueue::Drain();
        ASSERT_EQ(delivered.size(), 1u);
        EXPECT_EQ(delivered[0].transactionId, "T6");
    }
}

} // namespace
