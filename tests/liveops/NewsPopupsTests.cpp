/*
 * Checks when the news, arena, new-region and hero promotions open, what they display and what
 * they save. The choice rules are tried on plain tables; the rest runs in a stepped game, where a
 * test creates an object, calls game->Step() so that its component can act, then presses back or
 * taps a button and looks objects up by name. The saved key ties the pieces together: closing a
 * popup writes it, and the choice of what to show next depends on it. Wave, tutorial step and
 * saved stage are therefore set before the step in which a controller first runs.
 */
#include "liveops/WhatsNewPopupsController.h"

#include <gtest/gtest.h>

#include <set>

#include "content/DailyRewardsTemplates.h"
#include "battle/MainController.h"
#include "content/GameHooks.h"
#include "content/NewsTemplates.h"
#include "engine/EventSystem.h"
#include "engine/PlayerPrefs.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "liveops/CanvasSpecialEvent.h"
#include "liveops/ColliseumNewsController.h"
#include "liveops/NewCivilizationUnlockedPromo.h"
#include "liveops/UIWhatsNewWindow.h"
#include "liveops/WhatsNewEgypt.h"
#include "liveops/WhatsNewPopUp.h"
#include "state/ChangelogData.h"
#include "tests/progression/UpgradeWindowsFixture.h"

namespace {

using PSC = PlayerSaveController;

// One key serves as the entry's name, its save key and the end of its template path, so {"",
// "WhatsNew_1_2"} points at "UI/News/WhatsNew_1_2". A list meant for a controller must therefore
// use names that have a registered template; the selection tests never open anything and can use
// "a" and "b".
NewsPopupDatabase Database(std::initializer_list<std::pair<const char*, const char*>> versionsAndKeys) {
    NewsPopupDatabase db;
    for (auto [version, key] : versionsAndKeys) db.News.push_back({key, version, key, "UI/News/" + std::string(key)});
    return db;
}

// ChooseNews returns an index into the list, or -1 when nothing is left to show. Entries are tried
// in list order, and one that is seen or belongs to another version is passed over: with "a" and
// "b" both for 1.2.3 and "a" seen, index 0 is skipped and the answer is 1.
TEST(NewsSelection, FirstUnseenEntryOfThisVersionOrOfEveryVersion) {
    struct Case {
        NewsPopupDatabase db;
        std::string app;
        std::set<std::string> seen;
        int expected;
    } cases[] = {
        {Database({{"1.2.3", "a"}}), "1.2.3", {}, 0},
        {Database({{"12.3", "a"}}), "1.2.3", {}, 0},                        // both read 123
        {Database({{"1.2.4", "a"}}), "1.2.3", {}, -1},
        {Database({{"", "a"}, {"1.2.3", "b"}}), "9.9", {}, 0},               // empty: every version
        {Database({{"0", "a"}}), "2.0", {}, 0},                             // "0": every version
        {Database({{"1.2.3", "a"}, {"1.2.3", "b"}}), "1.2.3", {}, 0},        // only the first shows
        {Database({{"1.2.3", "a"}, {"1.2.3", "b"}}), "1.2.3", {"a"}, 1},     // the second at the next start
        {Database({{"", "a"}}), "1.0", {"a"}, -1},
        {Database({{"beta", "a"}, {"1.0", "b"}}), "1.0", {}, 1},             // no version number: skipped
        {Database({{"1.0", "a"}}), "not a version", {}, -1},
    };
    // The seen test is passed in as a function, so a plain set can stand in for the save store.
    for (const auto& c : cases)
        EXPECT_EQ(WhatsNewPopupsController::ChooseNews(c.db, c.app, [&](const std::string& k) { return c.seen.count(k) > 0; }),
                  c.expected)
            << c.app;
}

TEST(NewsSelection, TheShippedListLoads) {
    auto db = NewsPopupDatabase::Load();
    ASSERT_NE(db, nullptr);
    // An empty list would make the loop below pass without checking anything.
    EXPECT_FALSE(db->News.empty());
    for (const auto& entry : db->News) EXPECT_FALSE(entry.PlayerSaveKey.empty()) << entry.NewsName;
}

// The stage is the number saved under kShownKey. A locked arena shows its coming-soon promotion at
// stage 0, and an unlocked one shows its own at stage 1. Unlocked at stage 0 shows nothing,
// because the coming-soon promotion was not closed first.
TEST(ArenaPromotion, ShowsOncePerStage) {
    struct Case {
        bool unlocked;
        int stage;
        bool shows;
    } cases[] = {{false, 0, true}, {false, 1, false}, {true, 0, false}, {true, 1, true}, {true, 2, false}, {true, 3, false}};
    for (const auto& c : cases)
        EXPECT_EQ(ColliseumNewsController::ShouldShow(c.unlocked, c.stage), c.shows) << c.unlocked << " " << c.stage;
}

// Starts each test with the news templates registered, so that the UI/News paths can be
// instantiated, and with the tutorial complete. A test that needs an unfinished tutorial goes back
// to kTutorialSteps - 1 itself.
class NewsTest : public test::UpgradeWindowsTest {
protected:
    void SetUp() override {
        UpgradeWindowsTest::SetUp();
        content::RegisterNewsTemplates();
        SetTutorialStep(PSC::kTutorialSteps);
    }
    // The save key is set before the step, so the popup already has it in its first frame. The
    // result of Instantiate is used unchecked, so the path must be a registered template. The
    // pointer returned does not follow the popup's life: a test that looks at it after closing
    // wraps it in an engine::Ref, which reads false once the popup is destroyed.
    WhatsNewPopUp* Open(const char* path, const char* key) {
        auto* popup = engine::Resources::Instantiate(path)->GetComponent<WhatsNewPopUp>();
        popup->SetPlayerSaveKey(key);
        game->Step();
        return popup;
    }
};

// With a single page the first page is also the last, so the close button is there from the start,
// neither arrow is, and the back key closes instead of turning.
TEST_F(NewsTest, AOnePagePopupShowsCloseAtOnceAndTheBackKeyClosesIt) {
    engine::Ref<WhatsNewPopUp> popup(Open("UI/News/WhatsNew_1_2", "seen_one"));
    EXPECT_TRUE(Active("OnClose"));
    EXPECT_FALSE(Active("OnNextNews"));
    EXPECT_FALSE(Active("OnPrevNews"));
    ui->PressBack();
    game->Step();
    EXPECT_FALSE(popup);
    EXPECT_EQ(store().GetInt("seen_one", 0), 1);
}

// Walks page 0, back key to 1, OnPrevNews to 0, OnNextNews to 1, then OnClose. The close button
// belongs to the last page, which is why the test has to go forward again before it can tap it.
TEST_F(NewsTest, PagesTurnWithTheButtonsAndTheBackKey) {
    engine::Ref<WhatsNewPopUp> popup(Open("UI/News/WhatsNew_1_1", "seen_two"));
    EXPECT_TRUE(Active("OnNextNews"));
    EXPECT_FALSE(Active("OnClose"));
    EXPECT_TRUE(Active("page_0"));
    EXPECT_FALSE(Active("page_1"));
    ui->PressBack();   // not the last page: turns it
    game->Step();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->currentPage, 1);
    EXPECT_TRUE(Active("OnClose"));
    EXPECT_TRUE(Active("OnPrevNews"));
    EXPECT_FALSE(Active("OnNextNews"));
    EXPECT_TRUE(ui->Tap("OnPrevNews"));
    EXPECT_EQ(popup->currentPage, 0);
    EXPECT_TRUE(Active("page_0"));
    // Having reached the last page is not enough to count as seen; the mark is written by closing.
    EXPECT_EQ(store().GetInt("seen_two", 0), 0);
    popup->OnNextNews();
    EXPECT_TRUE(ui->Tap("OnClose"));
    game->Step();
    EXPECT_FALSE(popup);
    EXPECT_EQ(store().GetInt("seen_two", 0), 1);
}

TEST_F(NewsTest, TheControllerShowsOneEntryPerStartAndNothingBeforeTheTutorialEnds) {
    auto* controller = engine::GameObject::Create("News")->AddComponent<WhatsNewPopupsController>();
    // Both entries fit every version and neither is seen, so the order of the list decides which
    // one may open.
    controller->newsPopupDatabase = std::make_shared<NewsPopupDatabase>(
        Database({{"", "WhatsNew_1_2"}, {"", "WhatsNew_1_1"}}));
    SetTutorialStep(PSC::kTutorialSteps - 1);   // the last step not done
    game->Step();
    EXPECT_EQ(Find("WhatsNew_1_2"), nullptr);

    // A second controller plays the part of the next start, now with the tutorial finished. It
    // shares the first one's list, and only the first entry may appear.
    auto* second = engine::GameObject::Create("News2")->AddComponent<WhatsNewPopupsController>();
    second->newsPopupDatabase = controller->newsPopupDatabase;
    SetTutorialStep(PSC::kTutorialSteps);
    game->Step();
    EXPECT_NE(Find("WhatsNew_1_2"), nullptr);
    EXPECT_EQ(Find("WhatsNew_1_1"), nullptr);
}

// The daily gifts window opens at start, over the news and the arena promotion: they queue behind it,
// one at a time, and hide again while it is reopened, so its close button stays the top tappable object;
// shown again after it, the news is the top of the window stack once more.
TEST_F(NewsTest, NewsWaitsBehindAnOpenWindowAndNeverCoversItsCloseButton) {
    content::RegisterDailyRewardsTemplates();
    content::InstallDailyRewardsHooks();
    engine::GameObject* gifts = engine::Resources::Instantiate("UI/DailyRewards");
    ASSERT_NE(gifts, nullptr);
    // Wave 1000 with saved stage 1 is the state in which the unlocked arena promotion wants to
    // open, so two popups now compete for the place behind the gifts window.
    PSC::playerWave(1000);
    engine::PlayerPrefs::SetInt(ColliseumNewsController::kShownKey, 1);
    auto* news = engine::GameObject::Create("News")->AddComponent<WhatsNewPopupsController>();
    news->newsPopupDatabase = std::make_shared<NewsPopupDatabase>(Database({{"", "WhatsNew_1_2"}}));
    engine::GameObject::Create("Arena")->AddComponent<ColliseumNewsController>();
    // Being active does not prove that a button can be reached, so this casts a ray at its centre
    // and asks what is hit first. A hit on a child, such as the button's label, counts as the
    // button. The object is looked up again on each call, and a missing or hidden one gives false.
    auto closeIsOnTop = [&] {
        engine::GameObject* close = Find("ButtonPressClose");
        if (!close || !close->activeInHierarchy()) return false;
        engine::GameObject* hit = engine::EventSystem::RaycastTop(engine::RectTransform::Of(close)->ScreenCenter());
        return hit && (hit == close || hit->transform()->IsChildOf(close->transform()));
    };
    game->Step(3);
    EXPECT_TRUE(closeIsOnTop());
    EXPECT_FALSE(Active("WhatsNew_1_2"));
    EXPECT_FALSE(Active("ColliseumUnlockedPopUp"));

    EXPECT_TRUE(ui->Tap("ButtonPressClose"));
    game->Step(3);
    EXPECT_FALSE(gifts->activeSelf());
    EXPECT_TRUE(Active("WhatsNew_1_2"));
    EXPECT_FALSE(Active("ColliseumUnlockedPopUp")) << "behind the news, not over it";

    // Closing left the gifts window inactive but not destroyed, so the same object can be switched
    // on again, this time with the news already open.
    gifts->SetActive(true);   // reopened over the news
    game->Step(2);
    EXPECT_TRUE(closeIsOnTop());
    EXPECT_FALSE(Active("WhatsNew_1_2"));
    EXPECT_TRUE(ui->Tap("ButtonPressClose"));   // closes every layer, the hidden news' one too
    game->Step(2);
    ASSERT_TRUE(Active("WhatsNew_1_2"));
    auto* shown = Find("WhatsNew_1_2")->GetComponent<WhatsNewPopUp>();
    EXPECT_TRUE(layers->IsCurrentLayer(shown->layer)) << "back on top of the stack, where the back key and the screen look";
    EXPECT_FALSE(layers->onBaseLayer());
    // Closing the news with the back key frees the place for the arena promotion, which had been
    // waiting since the start.
    ui->PressBack();
    game->Step(3);
    EXPECT_EQ(Find("WhatsNew_1_2"), nullptr);
    EXPECT_TRUE(Active("ColliseumUnlockedPopUp"));
}

// The coming-soon promotion keeps its wave through being hidden and shown again, and
// stays off a running battle's speed and pause buttons.
TEST_F(NewsTest, TheComingSoonPromotionWaitsOutABattleAndKeepsItsWave) {
    PSC::playerWave(0);   // not past the unlock wave (0 here, without a remote config)
    engine::GameObject::Create("Arena")->AddComponent<ColliseumNewsController>();
    MainController::worldScreen = WorldScreen::UpgradeStarted;
    game->Step(3);
    EXPECT_EQ(Find("ColliseumUnlockedPopUp"), nullptr) << "not opened over a running battle";

    MainController::worldScreen = WorldScreen::Upgrade;
    game->Step(2);
    ASSERT_TRUE(Active("ColliseumUnlockedPopUp"));
    // The wave is asked of the controller rather than written as a number, so the test follows the
    // configured value. With an unlock wave of 0 the label has to contain "wave 0".
    const std::string wave = "wave " + std::to_string(ColliseumNewsController::UnlockWave());
    auto bottom = [&] { return Find("bottomDescription")->GetComponent<engine::Text>()->text; };
    EXPECT_NE(bottom().find(wave), std::string::npos) << bottom();

    // DefendStarted is the second battle state tried; UpgradeStarted above kept the popup from
    // opening, and this one has to hide a popup that is already open.
    MainController::worldScreen = WorldScreen::DefendStarted;
    game->Step(2);
    EXPECT_FALSE(Active("ColliseumUnlockedPopUp")) << "hidden while the battle runs";
    MainController::worldScreen = WorldScreen::Upgrade;
    game->Step(1);
    ASSERT_TRUE(Active("ColliseumUnlockedPopUp"));
    EXPECT_NE(bottom().find(wave), std::string::npos) << "re-shown, the label translated itself again: " << bottom();
    // A brace left in the text would mean that the translated sentence came back with its
    // placeholder unfilled.
    EXPECT_EQ(bottom().find('{'), std::string::npos);
}

// ShouldShow needs three things at once: the gate city conquered, the tutorial finished and no
// saved mark. Each is switched in turn while the others hold, and the last check follows the
// popup's own closing, which writes 1 under kSeenKey.
TEST_F(NewsTest, TheNewRegionPopupWaitsForTheGateCityAndShowsOnce) {
    EXPECT_FALSE(NewCivilizationUnlockedPromo::ShouldShow());
    PSC::CitiesConquered[NewCivilizationUnlockedPromo::kGateCity] = true;
    EXPECT_TRUE(NewCivilizationUnlockedPromo::ShouldShow());
    SetTutorialStep(PSC::kTutorialSteps - 1);
    EXPECT_FALSE(NewCivilizationUnlockedPromo::ShouldShow());
    SetTutorialStep(PSC::kTutorialSteps);

    engine::GameObject::Create("Promo")->AddComponent<NewCivilizationUnlockedPromo>();
    game->Step(2);
    ASSERT_NE(Find("UnlockedEgyptPopup"), nullptr);
    ui->PressBack();
    game->Step();
    EXPECT_EQ(Find("UnlockedEgyptPopup"), nullptr);
    EXPECT_EQ(store().GetInt(NewCivilizationUnlockedPromo::kSeenKey, 0), 1);
    EXPECT_FALSE(NewCivilizationUnlockedPromo::ShouldShow());
}

// Unlike the news popups, this one stays open on the back key and has to be closed with its
// button. Closing raises the saved stage from 1 to 2, at which ShouldShow is false for an unlocked
// arena.
TEST_F(NewsTest, TheUnlockedArenaPromotionIgnoresTheBackKey) {
    PSC::playerWave(1000);
    engine::GameObject::Create("Arena")->AddComponent<ColliseumNewsController>();
    game->Step(2);
    EXPECT_EQ(Find("ColliseumUnlockedPopUp"), nullptr) << "stage 0 and already unlocked: the coming-soon one was never closed";

    engine::PlayerPrefs::SetInt(ColliseumNewsController::kShownKey, 1);
    // The stage has just changed from 0 to 1, and a new controller is created to act on it.
    engine::GameObject::Create("Arena2")->AddComponent<ColliseumNewsController>();
    game->Step(2);
    ASSERT_NE(Find("ColliseumUnlockedPopUp"), nullptr);
    EXPECT_TRUE(Active("GoPlayColiseumEvent"));
    ui->PressBack();
    game->Step();
    EXPECT_NE(Find("ColliseumUnlockedPopUp"), nullptr);
    EXPECT_TRUE(ui->Tap("ClosePopup"));
    game->Step();
    EXPECT_EQ(Find("ColliseumUnlockedPopUp"), nullptr);
    EXPECT_EQ(store().GetInt(ColliseumNewsController::kShownKey, 0), 2);
}

} // namespace

namespace {

TEST_F(NewsTest, TheRegionPopupTurnsToItsSecondPageThenClosesOnce) {
    auto* popup = engine::Resources::Instantiate("UI/News/WhatsNewEgypt")->GetComponent<WhatsNewEgypt>();
    popup->SetPlayerSaveKey("seen_egypt");
    // The raw pointer is good for as long as the popup lives; the Ref is what can still be asked
    // after the second back key has destroyed it.
    engine::Ref<WhatsNewEgypt> ref(popup);
    game->Step();
    EXPECT_TRUE(Active("FirstPageContainer"));
    EXPECT_FALSE(Active("OnClose"));
    ui->PressBack();
    game->Step();
    EXPECT_TRUE(popup->OnSecondPage());
    EXPECT_TRUE(Active("SecondPageContainer"));
    EXPECT_TRUE(Active("OnClose"));
    EXPECT_FALSE(Active("OnNextNews"));
    EXPECT_EQ(store().GetInt("seen_egypt", 0), 0);
    ui->PressBack();
    game->Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(store().GetInt("seen_egypt", 0), 1);
}

// The container's height is shared equally by the lines, each placed below the one before. With a
// height of 300 and three keys the lines would be 100 high, at y 0, -100 and -200; y is negative
// because it grows upwards from the anchor.
TEST_F(NewsTest, TheChangelogStacksOneLinePerKeyDownTheContainer) {
    auto changelog = ChangelogData::Load(ChangelogData::PathFor("1.0.0"));
    ASSERT_NE(changelog, nullptr);
    ASSERT_EQ(changelog->whatsNewKeys.size(), 3u);
    auto* window = engine::Resources::Instantiate("UI/WhatsNewWindow")->GetComponent<UIWhatsNewWindow>();
    game->Step();
    window->SetChangelog(*changelog);
    auto lines = window->textContainer->transform()->children();
    ASSERT_EQ(lines.size(), 3u);
    const engine::Vec2 size = window->textContainer->size();
    for (size_t i = 0; i < lines.size(); ++i) {
        auto* rect = lines[i]->gameObject()->GetComponent<engine::RectTransform>();
        EXPECT_FLOAT_EQ(rect->anchoredPosition().y, -size.y / 3.0f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(rect->sizeDelta.y, size.y / 3.0f);
        EXPECT_EQ(lines[i]->gameObject()->GetComponentInChildren<engine::Text>()->text,
                  engine::Localization::Get(changelog->whatsNewKeys[i]));
    }
    // The open window holds a layer above the base one, and CloseWindow has to give it back at
    // once, without a step in between.
    EXPECT_FALSE(layers->onBaseLayer());
    window->CloseWindow();
    EXPECT_TRUE(layers->onBaseLayer());
}

} // namespace

namespace {

// The canvas is built by hand: sections, portrait and hero list are assigned before Initialize
// reads them. Two entries carry the same name, which shows that a later one replaces an earlier
// one.
TEST_F(NewsTest, TheHeroPromotionLeadsToTheStoreForAHeroNotOwned) {
    auto* root = engine::GameObject::Create("CanvasSpecialEvent");
    auto* promo = root->AddComponent<CanvasSpecialEvent>();
    promo->_StoreSection = engine::GameObject::Create("store", root->transform());
    promo->_ColiseumSection = engine::GameObject::Create("arena", root->transform());
    promo->_heroesPromo = {{"PortraitA", "Vesta"}, {"PortraitB", "Vesta"}};
    auto* portrait = engine::GameObject::Create("portrait", root->transform())->AddComponent<engine::Image>();
    promo->_heroPortrait = portrait;
    promo->Initialize("Vesta");
    EXPECT_EQ(portrait->sprite, "PortraitB") << "the last entry of the name";
    EXPECT_TRUE(promo->_StoreSection->activeSelf());
    EXPECT_FALSE(promo->_ColiseumSection->activeSelf());
    // Destroying the canvas is what saves the stage here, under the same key that the arena
    // promotion uses, so the two share one record of progress.
    engine::Destroy(root);
    game->Step();
    EXPECT_EQ(store().GetInt(ColliseumNewsController::kShownKey, 0), CanvasSpecialEvent::kSeenStage);
}

} // namespace
