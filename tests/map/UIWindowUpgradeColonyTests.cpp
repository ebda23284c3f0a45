/*
 * Checks colony upgrades, first the price and income tables alone and then the window that sells
 * them. A purchase in the window takes the money, raises and saves the level, and updates both the
 * window and the colony's tag on the map. Levels are stored from 0 to 4 but shown as 1 to 5, and
 * at stored level 4 there is nothing left to buy.
 */
#include "engine/Image.h"
#include "engine/Localization.h"
#include "engine/Numbers.h"
#include "engine/Text.h"
#include "tests/map/MapFixture.h"

namespace map_test {
namespace {

using U = UIWindowUpgradeColony;

TEST(UIWindowUpgradeColony, UpgradePricesFollowTheCostIndexAndLevel) {
    // This test has no fixture, so it loads the default configuration itself before asking for
    // prices.
    ConfigPrefsController::ResetToDefaults();
    // Both rows grow evenly with the level: 9 * (level + 2) gives 18 to 45 at index 0, and 939 *
    // (level + 2) gives 1878 to 4695 at index 155.
    const int cheap[4] = {18, 27, 36, 45};
    const int dear[4] = {1878, 2817, 3756, 4695};
    for (int level = 0; level < 4; ++level) {
        EXPECT_EQ(U::UpgradePrice(0, level), cheap[level]) << level;
        EXPECT_EQ(U::UpgradePrice(155, level), dear[level]) << level;
    }
    // At the top level the price is -1, a mark for no further upgrade and not an amount to charge.
    EXPECT_EQ(U::UpgradePrice(0, 4), -1);
    for (int level = 0; level <= 4; ++level) EXPECT_EQ(ConfigPrefsController::GetColonyIncome(0, level), level + 1);
}

// The fixture needs its own suite name, because the framework does not allow TEST and TEST_F to
// share one.
class UIWindowUpgradeColonyTest : public MapTest {};

TEST_F(UIWindowUpgradeColonyTest, BuyingLevelsUpToTheFifthThenShowsTheMaximum) {
    PSC::CitiesConquered[1] = true;
    PSC::playerMoney(1000.0f);
    OpenMap();
    display->ButtonCityUpgrade(City(1));
    ASSERT_TRUE(upgrade->windowOpen());
    engine::Transform* coinObject = upgrade->buttonUpgrade->transform()->Find("textCostCoin");
    ASSERT_NE(coinObject, nullptr);
    auto* coin = coinObject->gameObject()->GetComponent<engine::Image>();
    engine::Transform* tagObject = City(1)->transform()->Find("colonyLevel");
    ASSERT_NE(tagObject, nullptr);
    // Reads the tag afresh on each call. The search includes inactive children, and a hidden tag
    // gives a fixed word, so a mismatch shows up in the failure text.
    auto levelTag = [&] {
        auto* text = tagObject->gameObject()->GetComponentInChildren<engine::Text>(true);
        return tagObject->gameObject()->activeSelf() && text ? text->text : std::string("(hidden)");
    };
    auto levelWords = [](int shown) {
        return engine::Numbers::Format(engine::Localization::Get("HUD/level_n"), {std::to_string(shown)});
    };
    // The coin and the tag are read after a frame, which lets them catch up with the window.
    game->Step();
    EXPECT_TRUE(coin->enabled()) << "the coin beside a price";
    EXPECT_EQ(levelTag(), levelWords(1));
    float spent = 0.0f;
    for (int level = 0; level < 4; ++level) {
        EXPECT_EQ(upgrade->upgradeCost, U::UpgradePrice(0, level));
        // The price is added before the purchase, because buying replaces upgradeCost with that of
        // the next level. The four come to 126, leaving 874.
        spent += static_cast<float>(upgrade->upgradeCost);
        upgrade->ButtonUpgradeCity();
        EXPECT_EQ(PSC::CitiesLevel[1], level + 1);
    }
    EXPECT_FLOAT_EQ(PSC::playerMoney(), 1000.0f - spent);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("citiesLevel_1", 0), 4) << "saved";
    const std::string max = engine::Localization::Get("NORMAL/max_big");
    EXPECT_EQ(upgrade->textLevelNew->text, max);
    EXPECT_EQ(upgrade->textIncomeNew->text, max);
    EXPECT_EQ(upgrade->textCost->text, max);
    EXPECT_FALSE(upgrade->buttonUpgrade->interactable);
    game->Step();
    EXPECT_FALSE(coin->enabled()) << "no coin beside MAX";
    EXPECT_EQ(levelTag(), levelWords(5)) << "the colony's tag on the map follows its level";
    // The button is called directly although it is disabled, so the method itself must refuse:
    // level and money stay as they were.
    upgrade->ButtonUpgradeCity();
    EXPECT_EQ(PSC::CitiesLevel[1], 4);
    EXPECT_FLOAT_EQ(PSC::playerMoney(), 1000.0f - spent);
    EXPECT_FALSE(City(1)->objectPlus->activeSelf()) << "the map redraws the colony";
    upgrade->CloseWindow();
    EXPECT_FALSE(upgrade->windowOpen());
}

} // namespace
} // namespace map_test
