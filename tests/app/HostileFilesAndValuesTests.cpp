// What a crash, a power cut or a hostile hand can leave in the data folder and
// the remote values, run through the orvanthe executable: the purchase
// stand-in's files lost, emptied, damaged or replaced by a FIFO or a symlink
// loop, a folder that cannot be written, ids at the counter's end, thousands of
// pending transactions; offer packs, promotions, prices and ticket maximums out
// of range; a stored wave past the int range. Each row starts a returning
// player with a clock and a connection, buys or collects, and reads the store:
// no start hangs (each run has a hard time limit), no paid purchase is
// swallowed, no outside number becomes currency, and no balance is lost.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "engine/DataFiles.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "platform/ReceiptSignature.h"
#include "state/ConfigPrefsController.h"
#include "tests/support/GameRun.h"
#include "tests/support/LocalServer.h"

namespace {

namespace fs = std::filesystem;

constexpr double kServerNow = 1700003600.0;
constexpr int kSeedGems = 50;
constexpr float kSeedMoney = 1234.5f;
constexpr int kSeedTickets = 3;
// A start that has not reached its end by then hangs.
constexpr int kRunLimitSeconds = 60;

constexpr const char* kToHome = "frames 900\ntap ButtonPressClose\nframes 10\n";   // the day's gifts shut
constexpr const char* kBuyGemPack = "tap ButtonPressStore_0\nframes 5\ntap ButtonBuyIAP_0\nframes 30\n";
constexpr const char* kBuyAgain = "tap ButtonBuyIAP_0\nframes 30\n";   // the store still open

std::string Quote(const std::string& text) {
    engine::JsonWriter w;
    w.String("v", text);
    const std::string object = w.Text();   // {"v":"..."}
    return object.substr(5, object.size() - 6);
}

struct RunResult {
    int exitCode = -1;
    bool timedOut = false;
    std::string output;
};

class HostileFilesAndValues : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::GameRun::Available()) GTEST_SKIP() << "build the orvanthe target first: " << test::GameExecutablePath();
        engine::Log::SetEcho(false);
        server.SetClock(kServerNow);
        run.Args({"--seed", "5"}).TimeLimit(kRunLimitSeconds);
        auto made = platform::ReceiptSignature::MakeKeyPair();
        ASSERT_TRUE(made);
        keys = *made;
    }

    // A returning player at wave 30 with gems, gold and tickets, the store's key
    // pair in place, and settings giving a connection and a clock.
    void Seed(const std::string& moreSettings = "") {
        fs::remove_all(data);
        fs::create_directories(data + "/purchases");
        engine::KeyValueStore seed(data + "/prefs.sqlite3");
        test::SeedReturningPlayer(seed, 30);
        seed.SetFloat("playerMoney", kSeedMoney);
        seed.SetInt("playerGems", kSeedGems);
        seed.SetInt("colliseumTickets", kSeedTickets);
        ASSERT_TRUE(seed.Save());
        Write("purchases/signing_key.pem", keys.privatePem);
        Write("purchases/store_public.pem", keys.publicPem);
        const std::string url = server.ClockUrl();
        const std::string port = std::to_string(server.Port());
        Write("settings.json", R"({"network": {"probeHost": "127.0.0.1", "probePort": )" + port +
                                   R"(}, "serverTime": {"url": ")" + url + R"("}, "remoteConfig": {"file": "remote.json"})" +
                                   moreSettings + "}");
        Write("remote.json", test::ShippedRemoteWith({}));
    }

    void Write(const std::string& name, const std::string& text) {
        fs::create_directories(fs::path(data + "/" + name).parent_path());
        std::ofstream(data + "/" + name, std::ios::binary | std::ios::trunc) << text;
    }

    // A completed purchase the store holds pending, signed with its key.
    std::string Pending(const std::string& product, const std::string& tx) const {
        const std::string receipt = R"({"productId":")" + product + R"(","transactionId":")" + tx + R"(","purchaseTime":1})";
        const std::string signature = platform::ReceiptSignature::Sign(keys.privatePem, receipt).value_or("");
        return "{\"productId\": " + Quote(product) + ", \"transactionId\": " + Quote(tx) + ", \"receipt\": " +
               Quote(receipt) + ", \"signature\": " + Quote(signature) + ", \"finished\": false}";
    }
    void WriteTransactions(const std::vector<std::string>& entries, const std::string& nextId = "9") {
        std::string list;
        for (const auto& e : entries) list += (list.empty() ? "" : ", ") + e;
        Write("purchases/transactions.json", "{\"nextId\": " + nextId + ", \"transactions\": [" + list + "]}");
    }

    RunResult Play(const std::string& script) {
        const test::GameRun::Outcome out = run.Play(script + "tap __screen_probe__\n");
        RunResult r;
        r.exitCode = out.exited ? out.exitCode : -1;
        r.timedOut = out.timedOut;
        r.output = out.log;
        return r;
    }

    static bool AtHome(const RunResult& r) { return r.output.find("scene 'MainScene'") != std::string::npos; }
    engine::KeyValueStore Store() { return engine::KeyValueStore(data + "/prefs.sqlite3"); }
    std::string Transactions() { return dir.Read("data/purchases/transactions.json"); }
    static int Count(const std::string& text, const std::string& what) {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }

    test::LocalServer server;
    test::GameRun run{"orvanthe-hostile"};
    const test::TempDir& dir = run.Dir();
    const std::string data = run.DataDir();
    platform::SigningKeyPair keys;
};

// --- the purchase stand-in's files ---------------------------------------------------------

TEST_F(HostileFilesAndValues, WhateverBecameOfTheStoresFilesAPaidPurchaseIsGranted) {
    const int pack = ConfigPrefsController::iapReward[0];
    const std::string fifo = dir.File("elsewhere.fifo");
    struct Row {
        const char* what;
        std::function<void()> damage;
        std::string script;
        int gems;                      // after the run
        std::string settings = "";
        const char* keptAside = nullptr;   // a damaged file that must be kept
    };
    const std::vector<Row> rows = {
        // A purchase granted before, then the stand-in's record of it lost: the
        // next one must not come back with the same id and pass for granted.
        {"transactions.json gone", [&] { fs::remove(data + "/purchases/transactions.json"); }, kBuyGemPack, kSeedGems + pack},
        {"transactions.json emptied by a power cut", [&] { Write("purchases/transactions.json", ""); }, kBuyGemPack,
         kSeedGems + pack, "", "purchases/transactions.json.damaged-1"},
        {"transactions.json a FIFO",
         [&] { fs::remove(data + "/purchases/transactions.json"), mkfifo((data + "/purchases/transactions.json").c_str(), 0600); },
         kBuyGemPack, kSeedGems + pack, "", "purchases/transactions.json.damaged-1"},
        {"signing_key.pem a FIFO",
         [&] { fs::remove(data + "/purchases/signing_key.pem"), mkfifo((data + "/purchases/signing_key.pem").c_str(), 0600); },
         kBuyGemPack, kSeedGems + pack, "", "purchases/signing_key.pem.damaged-1"},
        {"store_public.pem a FIFO",
         [&] { fs::remove(data + "/purchases/store_public.pem"), mkfifo((data + "/purchases/store_public.pem").c_str(), 0600); },
         kBuyGemPack, kSeedGems + pack, "", "purchases/store_public.pem.damaged-1"},
        {"store_public.pem a symlink loop",
         [&] { fs::remove(data + "/purchases/store_public.pem"), fs::create_symlink("store_public.pem", data + "/purchases/store_public.pem"); },
         kBuyGemPack, kSeedGems + pack},
        // The game's own key setting names a FIFO: the start goes on, the purchase waits.
        {"purchases.publicKeyFile a FIFO", [&] { fs::remove(fifo), mkfifo(fifo.c_str(), 0600); }, kBuyGemPack, kSeedGems,
         R"(, "purchases": {"publicKeyFile": ")" + fifo + R"("})"},
        {"the id counter at the int range's end", [&] { WriteTransactions({}, "2147483646"); },
         std::string(kBuyGemPack) + kBuyAgain, kSeedGems + 2 * pack},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Seed(row.settings);
        {
            engine::KeyValueStore seed(data + "/prefs.sqlite3");
            seed.SetString("iapGrantedTransactions", R"({"ids":["T1","T9"]})");
            ASSERT_TRUE(seed.Save());
        }
        WriteTransactions({});
        row.damage();
        const RunResult r = Play(std::string(kToHome) + row.script);
        ASSERT_FALSE(r.timedOut) << "the start hung:\n" << r.output;
        EXPECT_TRUE(AtHome(r)) << r.output;
        EXPECT_EQ(Store().GetInt("playerGems", -1), row.gems) << r.output;
        if (row.gems == kSeedGems) {
            EXPECT_NE(Transactions().find("\"finished\": false"), std::string::npos) << "kept pending";
        }
        if (row.keptAside) {
            EXPECT_TRUE(fs::exists(data + "/" + row.keptAside)) << r.output;
        }
    }
}

// A purchases folder that cannot be written: every buy is refused before
// anything is charged, the player is told once, and the start is not held.
TEST_F(HostileFilesAndValues, AnUnwritablePurchasesFolderTakesNoPurchaseAndTellsItOnce) {
    Seed();
    fs::remove_all(data + "/purchases");
    Write("purchases", "a file where the folder should be");
    const RunResult first = Play(std::string(kToHome) + kBuyGemPack);
    EXPECT_NE(first.output.find("Nothing was charged."), std::string::npos) << "the player is told:\n" << first.output;
    // The second buy after the first one's dialog is shut: refused, and no second dialog.
    const RunResult r = Play(std::string(kToHome) + kBuyGemPack + "tap ButtonClose\nframes 5\n" + kBuyAgain);
    ASSERT_FALSE(r.timedOut) << r.output;
    EXPECT_TRUE(AtHome(r)) << r.output;
    EXPECT_EQ(Store().GetInt("playerGems", -1), kSeedGems);
    EXPECT_EQ(Count(r.output, "InAppsManager: the purchase of gems_pack_0 failed: the store cannot keep its records"), 2)
        << r.output;
    EXPECT_EQ(r.output.find("Nothing was charged."), std::string::npos) << "told once:\n" << r.output;
}

// Ten thousand pending transactions that do not verify: the start delivers a
// bounded share of them, refuses each, and stays quick.
TEST_F(HostileFilesAndValues, TenThousandPendingTransactionsDoNotHoldTheStart) {
    Seed();
    std::vector<std::string> entries;
    const std::string forged = Pending("gems_pack_0", "T1");
    for (int i = 0; i < 10000; ++i) {
        std::string e = forged;
        e.replace(e.find("\"T1\""), 4, "\"X" + std::to_string(i) + "\"");
        entries.push_back(e);
    }
    WriteTransactions(entries);
    const RunResult r = Play(kToHome);
    ASSERT_FALSE(r.timedOut) << r.output.substr(0, 4000);
    EXPECT_TRUE(AtHome(r)) << r.output.substr(0, 4000);
    EXPECT_EQ(Store().GetInt("playerGems", -1), kSeedGems);
    EXPECT_LE(Count(r.output, "does not verify"), 100);
    EXPECT_NE(r.output.find("wait for a later start"), std::string::npos);
    EXPECT_EQ(Count(Transactions(), "\"finished\": false"), 10000) << "none forgotten";
}

// --- outside numbers ------------------------------------------------------------------------

TEST_F(HostileFilesAndValues, OutsideAmountsAndPricesNeverBecomeCurrencyOrTakeIt) {
    const std::string big = "2147483647";
    auto pack = [](const std::string& itemType, const std::string& sub, const std::string& amount) {
        return R"({"name": "offerpack1", "enable": true, "iapName": "starter_pack", "iosIapName": "starter_pack_ios", "discount": 60, "items": [{"itemType": ")" +
               itemType + R"(", "subItemType": ")" + sub + R"(", "amount": )" + amount + "}]}";
    };
    auto promo = [](const std::string& first) {
        return R"({"id": "promo", "initialDate": 0, "endDate": 4000000000, "gemsAmount": [)" + first + "]}";
    };
    const int normal = ConfigPrefsController::iapReward[0];
    struct Row {
        const char* what;
        std::map<std::string, std::string> remote;
        std::string pendingProduct;   // a paid purchase the start hands over
        std::string script;
        int gems;
        float money = kSeedMoney;
        bool staysPending = false;
    };
    const std::vector<Row> rows = {
        {"an offer pack of 10^8 cards", {{"offer_pack_1", pack("CARD", "SILVER", "100000000")}}, "offerpack1", "", kSeedGems,
         kSeedMoney, true},
        {"an offer pack of 2^31-1 cards", {{"offer_pack_1", pack("CARD", "SILVER", big)}}, "offerpack1", "", kSeedGems,
         kSeedMoney, true},
        {"offer-pack gems -100,000", {{"offer_pack_1", pack("GEMS", "", "-100000")}}, "offerpack1", "", kSeedGems, kSeedMoney,
         true},
        {"offer-pack gems 2^31-1", {{"offer_pack_1", pack("GEMS", "", big)}}, "offerpack1", "", kSeedGems, kSeedMoney, true},
        {"offer-pack gold 2^31-1", {{"offer_pack_1", pack("GOLD", "", big)}}, "offerpack1", "", kSeedGems, kSeedMoney, true},
        {"promotion gems -5,000", {{"gemsPromotion", promo("-5000")}}, "gems_pack_0", "", kSeedGems + normal},
        {"promotion gems 2^31-1", {{"gemsPromotion", promo(big)}}, "gems_pack_0", "", kSeedGems + normal},
        {"a card-pack price of -1,000,000", {{"store_cardpack_basic_price", "-1000000"}}, "",
         "tap ButtonPressStore_0\nframes 5\ntap ButtonPanel_1\nframes 5\ntap ButtonOk_0\nframes 30\n", kSeedGems - 12},
        {"a ticket maximum of 0", {{"colliseum_events_max_tickets", "0"}}, "", "", kSeedGems},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Seed();
        Write("remote.json", test::ShippedRemoteWith(row.remote));
        WriteTransactions(row.pendingProduct.empty() ? std::vector<std::string>{} : std::vector<std::string>{Pending(row.pendingProduct, "T1")});
        const RunResult r = Play(std::string(kToHome) + row.script);
        ASSERT_FALSE(r.timedOut) << "the start hung:\n" << r.output.substr(0, 4000);
        EXPECT_TRUE(AtHome(r)) << r.output;
        engine::KeyValueStore after = Store();
        EXPECT_EQ(after.GetInt("playerGems", -1), row.gems) << r.output;
        EXPECT_FLOAT_EQ(after.GetFloat("playerMoney", -1.0f), row.money);
        EXPECT_EQ(after.GetInt("colliseumTickets", -1), kSeedTickets);
        if (row.script.empty()) {
            EXPECT_EQ(after.GetInt("playerCards", 0), 0);
        }
        if (!row.pendingProduct.empty()) {
            EXPECT_EQ(Transactions().find("\"finished\": false") != std::string::npos, row.staysPending) << Transactions();
        }
    }
}

// A stored wave past the int range (another program wrote it): the player is
// the same returning player, with the wave held to its bound and the rest kept.
TEST_F(HostileFilesAndValues, AStoredWavePastTheIntRangeKeepsTheReturningPlayer) {
    Seed();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((data + "/prefs.sqlite3").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "UPDATE prefs SET value = 9223372036854775807 WHERE key = 'playerWave'", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    const RunResult r = Play(kToHome);
    ASSERT_FALSE(r.timedOut) << r.output;
    EXPECT_TRUE(AtHome(r)) << r.output;
    engine::KeyValueStore after = Store();
    EXPECT_GT(after.GetInt("playerWave", -1), 30) << r.output;
    EXPECT_FLOAT_EQ(after.GetFloat("playerMoney", -1.0f), kSeedMoney);
    EXPECT_EQ(after.GetInt("playerGems", -1), kSeedGems);
}

} // namespace
