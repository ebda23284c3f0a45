/*
 * Checks that a key left before a scene change opens the matching window once the named scene has
 * loaded. A subscription waits through loads of other scenes, ends with the first load of its own
 * scene, and then opens windows after short delays. Recording hooks for heroes and arena stand in
 * for the window contents, so the tests look at the window manager's open windows and at what the
 * hooks were told.
 */
#include "framework/SceneParameters.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/hooks/ArenaHooks.h"
#include "battle/hooks/HeroHooks.h"
#include "content/FrameworkTemplates.h"
#include "engine/Resources.h"
#include "framework/TarvelInjector.h"
#include "framework/UILayersController.h"
#include "framework/UIManager.h"
#include "tests/support/HeadlessGame.h"

namespace {

struct HeroesSeen : HeroHooks {
    // Holds one hero index for each time the window was set up, so its size also shows how often
    // that happened.
    std::vector<int> initialized;
    void InitializeHeroesWindow(engine::GameObject* window, int heroIndex) override { initialized.push_back(heroIndex); }
};
struct ArenaSeen : ArenaHooks {
    int popups = 0;
    // Counts a call only if it came with a pop-up object.
    void SetupSkinAwarded(engine::GameObject* popup) override { popups += popup != nullptr; }
};

// "MainScene" holds a layer stack and a window manager with the heroes and arena
// windows; "ArcheryScene" holds nothing.
class SceneParametersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Registrations, parameters, templates and scenes are process-wide, so what an earlier
        // test left is cleared before anything new is registered.
        TarvelInjector::ResetForTests();
        SceneParameters::ResetForTests();
        engine::Resources::ClearTemplates();
        engine::SceneManager::ClearRegistry();
        content::RegisterFrameworkTemplates();
        // Bare named objects are enough as windows, since their contents are the business of the
        // hooks.
        for (const char* name : {"UI/Heroes", "UI/Colliseum", SceneParameters::kNewSkinPopUp})
            engine::Resources::RegisterTemplate(name, [name](engine::Transform* parent) {
                return engine::GameObject::Create(name, parent);
            });
        // Each load of the main scene runs this builder again and so gets its own layer stack and
        // window manager.
        engine::SceneManager::Register("MainScene", [] {
            auto* layers =
                engine::Resources::Instantiate(content::kLayersControllerTemplate)->GetComponent<UILayersController>();
            layers->SetBaseLayer(engine::GameObject::Create("BaseDisplay"));
            engine::GameObject::Create("UIManager")->AddComponent<UIManager>();
        });
        engine::SceneManager::Register("ArcheryScene", [] {});
        heroes = std::make_shared<HeroesSeen>();
        arena = std::make_shared<ArenaSeen>();
        // The fixture keeps its own shared reference, so the recorded calls stay readable after
        // the hooks are handed over.
        HeroHooks::Install(heroes);
        ArenaHooks::Install(arena);
        game = std::make_unique<test::HeadlessGame>();
        game->LoadScene("ArcheryScene");
    }
    void TearDown() override {
        // The game goes first, so that its scene objects are destroyed while the hooks and the
        // injector they may use are still in place.
        game.reset();
        HeroHooks::Reset();
        ArenaHooks::Reset();
        SceneParameters::ResetForTests();
        TarvelInjector::ResetForTests();
        engine::SceneManager::ClearRegistry();
    }
    // Null covers several cases: no manager in the scene, a window that was never created, one
    // already destroyed, and one that exists but is hidden.
    engine::GameObject* OpenWindow(Window window) {
        auto* manager = TarvelInjector::the().InjectInstance<UIManager>();
        if (!manager) return nullptr;
        auto it = manager->instantiatedWindows.find(window);
        return it != manager->instantiatedWindows.end() && it->second && it->second->activeSelf() ? it->second.get()
                                                                                                   : nullptr;
    }

    std::unique_ptr<test::HeadlessGame> game;
    std::shared_ptr<HeroesSeen> heroes;
    std::shared_ptr<ArenaSeen> arena;
};

TEST_F(SceneParametersTest, HeroesKeyOpensTheHeroesWindowAtTheFirstHeroOnceMainSceneLoads) {
    SceneParameters::Instance()->SubscribeToSceneChange(SceneParameters::SCENE_MAINSCENE_KEY,
                                                        SceneParameters::OPEN_HEROES_KEY);
    // Another scene's load is ignored and the subscription stays.
    game->LoadScene("ArcheryScene");
    game->StepSeconds(0.5f);
    EXPECT_TRUE(SceneParameters::Instance()->IsListening());
    EXPECT_TRUE(heroes->initialized.empty());

    game->LoadScene("MainScene");
    // The subscription ends at the load itself, before the window opens.
    EXPECT_FALSE(SceneParameters::Instance()->IsListening());
    EXPECT_EQ(OpenWindow(Window::Heroes), nullptr) << "the window opens 0.1 s after the load";
    // 0.15 s passes the 0.1 s delay by a few frames.
    game->StepSeconds(0.15f);
    EXPECT_NE(OpenWindow(Window::Heroes), nullptr);
    EXPECT_EQ(heroes->initialized, std::vector<int>{0});
    EXPECT_EQ(arena->popups, 0);

    // One load per subscription: the next main-scene load opens nothing.
    game->LoadScene("MainScene");
    // Waits well beyond the delay, so a second opening would have been recorded.
    game->StepSeconds(0.5f);
    EXPECT_EQ(heroes->initialized.size(), 1u);
}

TEST_F(SceneParametersTest, EventKeysOpenTheArenaWindowAndTheRewardPopUpOnTheirTimes) {
    struct Case {
        const char* key;
        bool arena;
        int popups;
    };
    // The last key matches no window: its subscription is still used up by the load, but nothing
    // opens.
    for (const Case& c : {Case{SceneParameters::OPEN_EVENTS_KEY, true, 0},
                          Case{SceneParameters::OPEN_EVENTS_REWARD_KEY, true, 1}, Case{"SOMETHING_ELSE", false, 0}}) {
        SCOPED_TRACE(c.key);
        // The recorder is shared by the three cases, so the count starts again for each.
        arena->popups = 0;
        SceneParameters::Instance()->SubscribeToSceneChange("MainScene", c.key);
        game->LoadScene("MainScene");
        // The checks come at 0.3 s and 0.6 s, on either side of the pop-up's 0.5 s; the arena
        // window must be open by the first.
        game->StepSeconds(0.3f);
        EXPECT_EQ(OpenWindow(Window::Colliseum) != nullptr, c.arena);
        EXPECT_EQ(arena->popups, 0) << "the pop-up waits 0.5 s";
        game->StepSeconds(0.3f);
        EXPECT_EQ(arena->popups, c.popups);
        EXPECT_FALSE(SceneParameters::Instance()->IsListening());
    }
}

} // namespace
