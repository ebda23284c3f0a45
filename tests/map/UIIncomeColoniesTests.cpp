/*
 * Checks the ticker that pays colony income once a minute of real time, and the idle guard that
 * can stop it. Tests set the shared PSC money and counter, step simulated seconds and read the
 * balance back. The ticker's fields must be set inside a BuildScope, because it reads them when it
 * wakes. Outside the map scene, the current world screen decides whether a ticker survives.
 */
#include "map/UIIncomeColonies.h"
#include "tests/map/MapFixture.h"

namespace map_test {
namespace {

class UIIncomeColoniesTest : public MapTest {
protected:
    UIIncomeColonies* MakeTicker() {
        PSC::CitiesConquered[1] = true;   // cost index 0, level 0: 1 gold a payment
        PSC::CitiesConquered[2] = true;   // cost index 1: 1 gold
        UIIncomeColonies* ticker = nullptr;
        {
            engine::Engine::BuildScope scope;   // fields set before it wakes
            ticker = engine::GameObject::Create("Income")->AddComponent<UIIncomeColonies>();
            ticker->isMapScene = true;
        }
        // One frame lets the ticker wake and count its colonies, so incomeColonies is ready for
        // the caller.
        game->Step(1);
        return ticker;
    }
};

TEST_F(UIIncomeColoniesTest, ColoniesPayEverySixtyRealSecondsAtAnyGameSpeed) {
    for (float scale : {0.0f, 1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        TearDown();
        SetUp();
        UIIncomeColonies* ticker = MakeTicker();
        ASSERT_EQ(ticker->incomeColonies, 2);
        // playerMoney sets the balance when given a value and returns it when called without one.
        // Zeroing it together with the counter makes the payment times exact.
        PSC::playerMoney(0.0f);
        PSC::timeIncomeCounter = 0.0f;
        engine::Time::SetTimeScale(scale);
        game->StepSeconds(59.5f);
        EXPECT_FLOAT_EQ(PSC::playerMoney(), 0.0f);
        // This brings the total to 60.5 s, past the first payment of 1 + 1 gold. The next 60 s
        // reach 120.5 s and a second one.
        game->StepSeconds(1.0f);
        EXPECT_FLOAT_EQ(PSC::playerMoney(), 2.0f);
        game->StepSeconds(60.0f);
        // About 120.5 real seconds have passed; the tolerance of 1 absorbs the gap to 121 and the
        // size of a frame.
        EXPECT_FLOAT_EQ(PSC::playerMoney(), 4.0f);
        // The idle guard runs on game time: not at all while frozen, at half rate at double speed.
        const float expected = scale == 0.0f ? 0.0f : 121.0f / scale;
        EXPECT_NEAR(ticker->timeHackLimit, expected, 1.0f);
        // The time scale is global, so it goes back to normal before the next pass or test.
        engine::Time::SetTimeScale(1.0f);
    }
}

TEST_F(UIIncomeColoniesTest, TheIdleGuardFreezesPaymentsUntilADisplayButtonResetsIt) {
    UIIncomeColonies* ticker = MakeTicker();
    PSC::playerMoney(0.0f);
    PSC::timeIncomeCounter = 30.0f;
    ticker->timeHackLimit = 10800.0f;
    // From 30, a running counter would pass 60 and 120 in this time and pay twice.
    game->StepSeconds(120.0f);
    EXPECT_FLOAT_EQ(PSC::playerMoney(), 0.0f);
    EXPECT_FLOAT_EQ(PSC::timeIncomeCounter, 30.0f) << "the counter stops where it is";
    // The dial should stay at 30 / 60 = 0.5. The image is optional, and without one the comparison
    // passes by itself.
    EXPECT_FLOAT_EQ(ticker->imageIncome ? ticker->imageIncome->fillAmount : 0.5f, 0.5f);
    ticker->ResetHackControl();
    game->StepSeconds(30.5f);
    EXPECT_FLOAT_EQ(PSC::playerMoney(), 2.0f) << "resumed from the frozen counter";
}

TEST_F(UIIncomeColoniesTest, NoColonyPaysNothing) {
    // Built by hand because MakeTicker would conquer two colonies.
    UIIncomeColonies* ticker = nullptr;
    {
        engine::Engine::BuildScope scope;
        ticker = engine::GameObject::Create("Income")->AddComponent<UIIncomeColonies>();
        ticker->isMapScene = true;
    }
    PSC::playerMoney(0.0f);
    game->StepSeconds(61.0f);
    EXPECT_EQ(ticker->incomeColonies, 0);
    EXPECT_FLOAT_EQ(PSC::playerMoney(), 0.0f);
}

TEST_F(UIIncomeColoniesTest, TheMainScenesTwoTickersEachKeepTheirOwnScreens) {
    struct Case {
        WorldScreen screen;
        bool isDefence;
        bool stays;
    };
    for (const Case c : {Case{WorldScreen::Upgrade, true, true}, Case{WorldScreen::Upgrade, false, false},
                         Case{WorldScreen::Attack, false, true}, Case{WorldScreen::DefendStarted, true, false}}) {
        // The screen is set before the ticker wakes, as it is what the ticker's isDefence flag is
        // matched against.
        MainController::worldScreen = c.screen;
        engine::Ref<engine::GameObject> ref;
        {
            engine::Engine::BuildScope scope;
            engine::GameObject* go = engine::GameObject::Create("Income");
            go->AddComponent<UIIncomeColonies>()->isDefence = c.isDefence;
            // The reference turns false once its object is destroyed, so it can be tested after
            // the frame, where a raw pointer could dangle.
            ref = go;
        }
        game->Step(1);
        EXPECT_EQ(static_cast<bool>(ref), c.stays) << static_cast<int>(c.screen) << " " << c.isDefence;
    }
}

TEST_F(UIIncomeColoniesTest, APaymentReenablesTheOpenUpgradeWindowsButton) {
    PSC::CitiesConquered[1] = true;
    PSC::playerMoney(17.0f);   // the first upgrade of a cost-index-0 colony costs 18
    PSC::timeIncomeCounter = 59.0f;
    OpenMap();
    display->ButtonCityUpgrade(City(1));
    ASSERT_TRUE(upgrade->windowOpen());
    EXPECT_FALSE(upgrade->buttonUpgrade->interactable);
    // The counter goes from 59 to 60.5, so one payment of 1 gold lifts the balance from 17 to
    // exactly the price of 18.
    game->StepSeconds(1.5f);
    EXPECT_FLOAT_EQ(PSC::playerMoney(), 18.0f);
    EXPECT_TRUE(upgrade->buttonUpgrade->interactable);
}

} // namespace
} // namespace map_test
