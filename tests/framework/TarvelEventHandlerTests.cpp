/*
 * Checks the static signals of TarvelEventHandler: which one an amount change raises and with what
 * value, when the game start is reported, and that a reset empties them. Signals and injector are
 * shared by the whole process, so the fixture resets both before and after each test. Raised hooks
 * a gained and a spent signal for the length of one change and returns what they said as text,
 * which lets one table cover money, currency and potions.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "framework/TarvelEventHandler.h"
#include "framework/TarvelInjector.h"
#include "tests/support/HeadlessGame.h"

namespace {

class Bus : public ::testing::Test {
protected:
    void SetUp() override {
        TarvelEventHandler::ResetForTests();
        TarvelInjector::ResetForTests();
    }
    // The same resets again, so that no callback holding a reference to a test's locals survives
    // into another test.
    void TearDown() override { SetUp(); }
};

// What one change of a stored amount raises: "gained:x", "spent:x" or nothing.
template <class T>
std::vector<std::string> Raised(TarvelTypedSignal<T>& gained, TarvelTypedSignal<T>& spent,
                                const std::function<void()>& change) {
    std::vector<std::string> out;
    gained.AddCallback([&](T v) { out.push_back("gained:" + std::to_string(v)); });
    spent.AddCallback([&](T v) { out.push_back("spent:" + std::to_string(v)); });
    change();
    // The callbacks refer to the local out, so they must go before the function returns. This also
    // drops callbacks others had added to the two signals.
    gained.RemoveAllCallbacks();
    spent.RemoveAllCallbacks();
    return out;
}

TEST_F(Bus, AmountChangesRaiseTheGainedOrTheSpentSignalWithTheDifference) {
    using TEH = TarvelEventHandler;
    // Money is a float and std::to_string prints it with six decimals; the other amounts are
    // integers. The same change therefore needs two expected texts.
    struct Row {
        int stored, next;
        std::vector<std::string> money, other;
    };
    // The value is next minus stored with its sign kept: 250 to 100 gives spent:-150. Equal
    // amounts raise nothing, and going below zero counts as spending.
    const std::vector<Row> rows = {
        {100, 250, {"gained:150.000000"}, {"gained:150"}},
        {250, 100, {"spent:-150.000000"}, {"spent:-150"}},
        {100, 100, {}, {}},
        {0, -5, {"spent:-5.000000"}, {"spent:-5"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.stored) + " -> " + std::to_string(r.next));
        EXPECT_EQ(Raised(TEH::onMoneyGained, TEH::onMoneySpent,
                         [&] { TEH::RaiseMoneyChange(static_cast<float>(r.stored), static_cast<float>(r.next)); }),
                  r.money);
        EXPECT_EQ(Raised(TEH::onCurrencyGained, TEH::onCurrencySpent,
                         [&] { TEH::RaiseCurrencyChange(r.stored, r.next); }),
                  r.other);
        EXPECT_EQ(Raised(TEH::onXpPotionsGained, TEH::onXpPotionsSpent,
                         [&] { TEH::RaiseXpPotionsChange(r.stored, r.next); }),
                  r.other);
    }
    // Fractions of gold count.
    EXPECT_EQ(Raised(TEH::onMoneyGained, TEH::onMoneySpent, [] { TEH::RaiseMoneyChange(0.0f, 250.5f); }),
              (std::vector<std::string>{"gained:250.500000"}));
}

TEST_F(Bus, TheGameStartIsReportedOncePerHandlerCreation) {
    test::HeadlessGame game;
    int reports = 0;
    // Set before the handler is created, and counts the reports in place of the real reporter.
    TarvelEventHandler::gameStartedReporter = [&] { ++reports; };
    engine::GameObject* go = engine::GameObject::Create("EventHandler");
    auto* handler = go->AddComponent<TarvelEventHandler>();
    EXPECT_EQ(TarvelInjector::the().InjectInstance<TarvelEventHandler>(), handler);

    // The scene start is raised twice, but the handler's creation arms just one report.
    TarvelEventHandler::mainSceneStart.Dispatch();
    TarvelEventHandler::mainSceneStart.Dispatch();
    EXPECT_EQ(reports, 1);

    // Another handler arms it once more, and the report does not need its
    // object to outlive the scene that held it.
    engine::GameObject::Create("EventHandler2")->AddComponent<TarvelEventHandler>();
    engine::Destroy(go);
    engine::Destroy(engine::GameObject::Find("EventHandler2"));
    // Both handlers are destroyed here, before the signal is raised again.
    game.Step();
    TarvelEventHandler::mainSceneStart.Dispatch();
    TarvelEventHandler::mainSceneStart.Dispatch();
    // One more than before, from the second handler's creation, although that handler is already
    // gone.
    EXPECT_EQ(reports, 2);
}

TEST_F(Bus, ResetEmptiesEverySignal) {
    int calls = 0;
    // One signal for each shape of argument: none, int and float.
    TarvelEventHandler::onEnemyKill.AddCallback([&] { ++calls; });
    TarvelEventHandler::onCardsUsed.AddCallback([&](int) { ++calls; });
    TarvelEventHandler::onWaveAccumulatedMoney.AddCallback([&](float) { ++calls; });
    TarvelEventHandler::ResetForTests();
    TarvelEventHandler::onEnemyKill.Dispatch();
    TarvelEventHandler::onCardsUsed.Dispatch(1);
    TarvelEventHandler::onWaveAccumulatedMoney.Dispatch(5.0f);
    EXPECT_EQ(calls, 0);
}

} // namespace
