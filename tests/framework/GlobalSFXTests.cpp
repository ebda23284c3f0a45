/*
 * Exercises a pool of sound sources that play clips at given positions. A clip takes an idle
 * source if there is one and a new numbered source otherwise; a finished source is hidden and goes
 * back to the idle list. The mixer's record of played sounds shows which source was used.
 */
#include "framework/GlobalSFX.h"

#include "tests/framework/WindowsTestFixture.h"

namespace {

using test::WindowsTest;

class GlobalSFXTest : public WindowsTest {
protected:
    void SetUp() override {
        WindowsTest::SetUp();
        global = engine::Resources::Instantiate(content::kGlobalSFXTemplate)->GetComponent<GlobalSFX>();
        clip = engine::AudioClip::Register("Sounds/Test/Hit", 0.5f);
    }
    GlobalSFX* global = nullptr;
    const engine::AudioClip* clip = nullptr;
};

TEST_F(GlobalSFXTest, PlaysAtThePositionOnPooledSources) {
    EXPECT_EQ(TarvelInjector::the().InjectInstance<GlobalSFX>(), global);
    global->PlaySoundClip(clip, {3, 4, 0}, 0.6f);
    global->PlaySoundClip(clip, {5, 6, 0}, 0.6f);
    ASSERT_EQ(engine::Mixer::Played().size(), 2u);
    EXPECT_EQ(engine::Mixer::Played()[0].source, "Global Sound #0");
    EXPECT_EQ(engine::Mixer::Played()[1].source, "Global Sound #1");
    EXPECT_EQ(engine::Mixer::Played()[1].position, (engine::Vec3{5, 6, 0}));
    EXPECT_FLOAT_EQ(engine::Mixer::Played()[0].volume, 0.6f);

    game->StepSeconds(1.0f);   // both finished: back in the pool, objects hidden
    // The pointer is kept so that the same object can be checked hidden now and active again after
    // reuse.
    engine::GameObject* first = global->transform()->Find("Global Sound #0")->gameObject();
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(global->idleSources.size(), 2u);

    global->PlaySoundClip(clip, {0, 0, 0}, 1.0f);
    EXPECT_EQ(engine::Mixer::Played().back().source, "Global Sound #0");
    EXPECT_TRUE(first->activeSelf());
    // The first two sources took the numbers 0 and 1, leaving the counter at 2; a third source
    // would have moved it on.
    EXPECT_EQ(global->lastSoundID, 2) << "no new source while one was idle";
}

TEST_F(GlobalSFXTest, DestroyedPoolUnregisters) {
    engine::Destroy(global->gameObject());
    // Destruction is carried out as the game steps, so the registration is checked one frame
    // later.
    game->Step(1);
    EXPECT_FALSE(TarvelInjector::the().HasInstance<GlobalSFX>());
}

} // namespace
