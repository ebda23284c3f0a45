// The purchase stand-in: signed receipts, scripted failures, and transactions
// that stay pending on disk until finished.
#include "platform/Purchases.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/MainThreadQueue.h"
#include "platform/ReceiptSignature.h"
#include "platform/Settings.h"
#include "tests/support/TempDir.h"

namespace {

using platform::Purchases;
using platform::PurchaseFailure;
using platform::StorePurchase;

// Runs the store against a temporary folder and collects what it tells its listener. The store
// answers through the main-thread queue, so a test calls Buy, drains the queue and then looks at
// delivered or failures. Restart and Start let a test change the files between two runs.
class PurchaseStandIn : public ::testing::Test {
protected:
    void SetUp() override {
        Purchases::Reset();
        // Drops callbacks an earlier test may have left queued, which would otherwise run during
        // this one.
        engine::MainThreadQueue::Clear();
        // The folder passed with the text is where the store keeps its purchases directory, so
        // each test starts with no transactions on disk.
        platform::Settings::LoadFromText(R"({"purchases":{"products":[{"id":"gems","priceText":"1,99 €","price":1.99,"currency":"EUR"}]}})",
                                         dir.Path());
        // Has to be set before Start, because starting hands over the transactions that are still
        // pending.
        Purchases::SetListener([this](const StorePurchase& p) { delivered.push_back(p); },
                               [this](const std::string&, PurchaseFailure f) { failures.push_back(f); });
        Start();
    }
    // Runs while dir still exists; the store and the settings let go of the folder before its
    // destructor removes it.
    void TearDown() override {
        Purchases::Reset();
        platform::Settings::Reset();
    }
    // A new run of the game: the store's memory gone, its files kept.
    void Restart() {
        Purchases::Reset();
        Purchases::SetListener([this](const StorePurchase& p) { delivered.push_back(p); },
                               [this](const std::string&, PurchaseFailure f) { failures.push_back(f); });
        Start();
    }
    // Drains twice so that work queued by the first round of callbacks, such as the delivery of
    // pending purchases, is carried out too.
    void Start() {
        Purchases::Initialize({"gems"}, nullptr);
        engine::MainThreadQueue::Drain();
        engine::MainThreadQueue::Drain();
    }

    test::TempDir dir;
    // Both lists keep growing across restarts within a test, so checks after a restart use back()
    // or count the earlier entries in.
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
    // A key or signature that cannot be read at all is answered with false, like a mismatch, so
    // callers have one failure to handle.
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
    // A copy, not a reference: the next delivery is pushed into the same vector and may move its
    // elements.
    const StorePurchase p = delivered[0];
    EXPECT_TRUE(platform::ReceiptSignature::Verify(Purchases::PublicKeyPem(), p.receipt, p.signature));
    // The id is part of the signed text, so a receipt cannot be passed off under another
    // transaction id without breaking its signature.
    EXPECT_NE(p.receipt.find(p.transactionId), std::string::npos);
    EXPECT_EQ(Purchases::Pending().size(), 1u);

    // Not finished: the next start hands it over again, from the files.
    Purchases::Reset();
    Purchases::SetListener([this](const StorePurchase& q) { delivered.push_back(q); }, nullptr);
    Start();
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[1].transactionId, p.transactionId);
    // Finishing is what ends the redelivery. An id the store does not know gives false and changes
    // nothing.
    EXPECT_TRUE(Purchases::Finish(p.transactionId));
    EXPECT_TRUE(Purchases::Pending().empty());
    EXPECT_FALSE(Purchases::Finish("T999"));
    EXPECT_TRUE(std::filesystem::exists(dir.File("purchases/store_public.pem")));
}

TEST_F(PurchaseStandIn, ScriptedAndConfiguredFailuresReachTheListenerAndMakeNoTransaction) {
    // Each FailNext is for the one Buy after it. The queue is drained only after the last call, so
    // the four failures must arrive in the order of the calls.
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
    // A failed buy leaves no record, so there is nothing for a later start to deliver.
    EXPECT_TRUE(Purchases::All().empty());
    EXPECT_TRUE(delivered.empty());

    // The settings can script a failure too. The text is loaded after Reset and before Start, and
    // of the two buys that follow the first fails and the second makes the single transaction.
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
    // Finish takes a transaction off the pending list but keeps its record, which is what allows
    // it to be delivered again under the same id.
    EXPECT_TRUE(Purchases::Redeliver(delivered[0].transactionId));
    engine::MainThreadQueue::Drain();
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[1].transactionId, delivered[0].transactionId);
}

// The transactions file is outside text: members of the wrong type read as
// absent, and a lost or broken next id never hands out a kept id again (the
// new purchase would pass for one granted before).
TEST_F(PurchaseStandIn, ATransactionsFileWithWrongTypesKeepsItsIdsUnique) {
    // The next id is in turn a text, a number below the kept T5, a number far beyond any integer
    // type and a negative one. In each case the kept ids decide: the highest is 5, so the new
    // purchase gets 6.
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
        // Only the first entry counts. The second has an array for its transaction id and the
        // third is a bare number, so both are dropped, and the T6 inside that array does not push
        // the next id to 7.
        ASSERT_EQ(Purchases::All().size(), 1u);
        delivered.clear();
        Purchases::Buy("gems");
        engine::MainThreadQueue::Drain();
        engine::MainThreadQueue::Drain();
        ASSERT_EQ(delivered.size(), 1u);
        // Finding the prefix at position 0 tests the start of the id; the part after the dash is
        // left open.
        EXPECT_EQ(delivered[0].transactionId.rfind("T6-", 0), 0u) << delivered[0].transactionId;
    }
}

} // namespace

namespace {

// Whatever became of the store's files between two starts (lost, emptied by a
// power cut, damaged, a FIFO in their place), a new purchase never repeats an
// id handed out before, a start never waits on a FIFO, and a file that does not
// read is kept aside before anything replaces it.
TEST_F(PurchaseStandIn, IdsNeverRepeatWhateverBecameOfTheFiles) {
    // The damage is done between two runs. keptAside says whether the store should find something
    // it cannot read and move it to a name ending in .damaged-1; for a lost file there is nothing
    // to move.
    struct Case {
        const char* name;
        void (*damage)(const std::string& file);
        bool keptAside;
    };
    // The third file breaks off in the middle of a key, as after an interrupted write. For the
    // FIFO the old file goes first, since mkfifo fails on a name in use; opening it for reading in
    // the ordinary way would block until a writer came.
    const Case cases[] = {
        {"lost", [](const std::string& f) { std::filesystem::remove(f); }, false},
        {"emptied", [](const std::string& f) { std::ofstream(f, std::ios::trunc); }, true},
        {"not JSON", [](const std::string& f) { std::ofstream(f, std::ios::trunc) << "{\"nextId\": 3, \"trans"; }, true},
        {"a FIFO", [](const std::string& f) { std::filesystem::remove(f), mkfifo(f.c_str(), 0600); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty folder, or the .damaged-1 file of one case would answer the
        // check of the next.
        std::filesystem::remove_all(dir.File("purchases"));
        Restart();
        Purchases::Buy("gems");
        engine::MainThreadQueue::Drain();
        ASSERT_FALSE(delivered.empty());
        const std::string first = delivered.back().transactionId;
        const std::string file = dir.File("purchases/transactions.json");
        c.damage(file);
        Restart();
        Purchases::Buy("gems");
        engine::MainThreadQueue::Drain();
        // In these cases the counter in the file is gone, so an id that rested on it alone would
        // start over and repeat the first one.
        EXPECT_NE(delivered.back().transactionId, first);
        EXPECT_EQ(std::filesystem::exists(file + ".damaged-1"), c.keptAside);
        // The purchase must have written a real file again, also where the FIFO stood.
        EXPECT_TRUE(std::filesystem::is_regular_file(file));
    }
}

// A folder the store cannot write takes no purchase (nothing is charged, the
// game is told), and a finish it cannot keep leaves the transaction pending.
TEST_F(PurchaseStandIn, AFileInPlaceOfTheFolderTakesNoPurchase) {
    std::filesystem::remove_all(dir.File("purchases"));
    // A plain file under the folder's name blocks the store for any user, root included, which
    // permissions would not do.
    dir.Write("purchases", "not a folder");
    Restart();
    Purchases::Buy("gems");
    engine::MainThreadQueue::Drain();
    EXPECT_TRUE(delivered.empty());
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0], PurchaseFailure::StorageUnavailable);
}

TEST_F(PurchaseStandIn, AnUnwritableFolderTakesNoPurchaseAndForgetsNoTransaction) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder";
    Purchases::Buy("gems");
    engine::MainThreadQueue::Drain();
    ASSERT_EQ(delivered.size(), 1u);
    const std::string folder = dir.File("purchases");
    // Without the write permission no file can be created or replaced in the folder, while the
    // existing ones stay readable.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    Purchases::Finish(delivered[0].transactionId);
    engine::MainThreadQueue::Drain();
    EXPECT_EQ(Purchases::Pending().size(), 1u) << "a finish not kept on disk leaves it pending";
    Purchases::Buy("gems");
    engine::MainThreadQueue::Drain();
    // Still the one delivery from before: a purchase that cannot be recorded must not be handed to
    // the game.
    EXPECT_EQ(delivered.size(), 1u);
    ASSERT_FALSE(failures.empty());
    EXPECT_EQ(failures.back(), PurchaseFailure::StorageUnavailable);
    // Write access comes back before the restart, and it also lets the temporary folder be removed
    // at the end. The transaction is then still pending when read from disk.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    Restart();
    EXPECT_EQ(Purchases::Pending().size(), 1u);
}

} // namespace
