// Result banners, scenario sounds and the bartender, all on real time.
#include <gtest/gtest.h>

#include <memory>

#include "battle/MainController.h"
#include "battle/MessageLose.h"
#include "battle/MessageWin.h"
#include "battle/ScenariosSfx.h"
#include "battle/TavernBartenderController.h"
#include "battle/UIController.h"
#include "content/BattleDisplay.h"
#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "framework/TarvelInjector.h"
#include "tests/support/HeadlessGame.h"

namespace {

using engine::GameObject;

class BannerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        TarvelInjector::ResetForTests();
        game = std::make_unique<test::HeadlessGame>();
        content::RegisterBattleDisplay();
    }
    void TearDown() override {
        // The time scale is static and tests here set it to 0 or 2, so it is put back to 1 for
        // whatever runs next.
        engine::Time::SetTimeScale(1.0f);
        game.reset();
        engine::Resources::ClearTemplates();
        TarvelInjector::ResetForTests();
    }
    std::unique_ptr<test::HeadlessGame> game;
};

TEST_F(BannerTest, BannersKeepTheirTimingWhateverTheGameSpeed) {
    struct Case {
        const char* path;
        const char* name;
        float life;
        float scale;
    };
    // Each banner is looked for 0.2 s before and 0.2 s after its end: a win banner of 2.35 s must
    // be there at 2.15 s and gone at 2.55 s. On scaled time a scale of 0 would keep it for ever,
    // and a scale of 2 would have removed it before the first look, at 4.3 scaled seconds.
    for (const Case& c : {Case{UIController::kWinPath, "CanvasWin", 2.35f, 0.0f}, Case{UIController::kWinPath, "CanvasWin", 2.35f, 2.0f},
                          Case{UIController::kLosePath, "CanvasLose", 1.5f, 0.0f}, Case{UIController::kLosePath, "CanvasLose", 1.5f, 1.0f}}) {
        engine::Time::SetTimeScale(c.scale);
        ASSERT_NE(engine::Resources::Instantiate(c.path), nullptr);
        game->StepSeconds(c.life - 0.2f);
        EXPECT_NE(game->Find(c.name), nullptr) << c.name << " at " << c.scale;
        game->StepSeconds(0.4f);
        EXPECT_EQ(game->Find(c.name), nullptr) << c.name << " at " << c.scale;
    }
}

TEST_F(BannerTest, AWinBannerFadesInAndItsSwordsGlideHome) {
    GameObject* banner = engine::Resources::Instantiate(UIController::kWinPath);
    auto* win = banner->GetComponent<MessageWin>();
    // Read before the first frame, because by the end of that frame the sword has been moved out
    // by (-200, 200).
    const engine::Vec2 home = win->transformSwordA->anchoredPosition();
    game->Step();
    EXPECT_EQ(win->transformSwordA->anchoredPosition(), (home + engine::Vec2{-200.0f, 200.0f})) << "moved out at once";
    EXPECT_LT(win->imageBackground->color.a, 0.2f);
    // The comparisons after this wait are exact, so the glide and the fades must land on their end
    // values and not just come close.
    game->StepSeconds(0.8f);
    EXPECT_EQ(win->transformSwordA->anchoredPosition(), home);
    EXPECT_EQ(win->imageBackground->color, win->colorOn);
    EXPECT_EQ(win->imageBackgroundWindow->color, win->colorBlackOn);
}

TEST_F(BannerTest, AWinBannerThatDoesNotDisappearStays) {
    GameObject* banner = engine::Resources::Instantiate(UIController::kWinPath);
    auto* win = banner->GetComponent<MessageWin>();
    // Set before the first frame, so the banner starts without these pieces. The 5 s below is more
    // than twice the 2.35 s after which a win banner otherwise goes.
    win->disapear = false;
    win->imageBackgroundWindow = nullptr;   // the optional pieces may be missing
    win->textWin = nullptr;
    game->StepSeconds(5.0f);
    ASSERT_NE(game->Find("CanvasWin"), nullptr);
    EXPECT_EQ(win->imageBackground->color, win->colorOn);
}

TEST_F(BannerTest, ScenarioSoundsTouchOnlyTheSourcesThatNeedIt) {
    GameObject* go = GameObject::Create("Scenario");
    auto* sfx = go->AddComponent<ScenariosSfx>();
    auto* playing = GameObject::Create("A")->AddComponent<engine::AudioSource>();
    auto* silent = GameObject::Create("B")->AddComponent<engine::AudioSource>();
    auto* clip = engine::AudioClip::Register("Sfx/Ambient", 10.0f);
    // Both sources are set up alike and only one is then played, so TurnOnSfx meets one that
    // already sounds and one it has to start.
    for (auto* s : {playing, silent}) {
        s->clip = clip;
        s->loop = true;
        sfx->audioSource.push_back(s);
    }
    playing->Play();
    // The frame lets the component start; after it the injector must hand back this same object
    // for the interface.
    game->Step();
    EXPECT_EQ(TarvelInjector::the().InjectInstance<IScenarioSfx>(), static_cast<IScenarioSfx*>(sfx));
    sfx->TurnOnSfx();
    EXPECT_TRUE(playing->isPlaying());
    EXPECT_TRUE(silent->isPlaying());
    // Stopped again so that switching off also meets one playing and one silent source. Both must
    // end silent.
    silent->Stop();
    sfx->SetSoundsEnabled(false);
    EXPECT_FALSE(playing->isPlaying());
    EXPECT_FALSE(silent->isPlaying());
}

TEST_F(BannerTest, TheBartenderAlternatesItsIdlesOnRealTime) {
    auto* bartender = GameObject::Create("Bartender")->AddComponent<TavernBartenderController>();
    EXPECT_EQ(bartender->timeToChange, 20.0f);
    // Ticked by hand: 19.9 + 0.1 reaches the 20 s limit on the second call. The idle then flips,
    // the next wait becomes 3 s and the timer starts again from 0.
    bartender->Tick(19.9f);
    EXPECT_TRUE(bartender->isDefault);
    bartender->Tick(0.1f);
    EXPECT_FALSE(bartender->isDefault);
    EXPECT_EQ(bartender->timeToChange, 3.0f);
    EXPECT_EQ(bartender->timer, 0.0f);
    // With the game frozen only real time can carry the timer past its 3 s, and 3.1 s leaves a
    // small margin.
    engine::Time::SetTimeScale(0.0f);
    game->StepSeconds(3.1f);
    EXPECT_TRUE(bartender->isDefault) << "frozen or not";
}

TEST_F(BannerTest, FlagsTurnByScreen) {
    struct Case {
        WorldScreen screen;
        float yaw;
    };
    // The flag is created with a yaw of 10, so the Attack case, which expects 10, is the one where
    // the flag keeps its starting angle.
    for (const Case& c : {Case{WorldScreen::Upgrade, 50.0f}, Case{WorldScreen::DefendStarted, -50.0f}, Case{WorldScreen::Attack, 10.0f}}) {
        // Set before the component is added, so the flag already finds this screen when it starts.
        MainController::worldScreen = c.screen;
        GameObject* flag = GameObject::Create("Flag");
        flag->transform()->SetLocalEulerAngles({0, 10.0f, 0});
        flag->AddComponent<FlagRotation>();
        game->Step(2);
        const float yaw = flag->transform()->localEulerAngles().y;
        // Angles may be read back in the range 0 to 360: a yaw of -50 then comes as 310, and 310 -
        // 360 gives -50 again.
        EXPECT_NEAR(yaw > 180.0f ? yaw - 360.0f : yaw, c.yaw, 1e-3f) << static_cast<int>(c.screen);
    }
}

} // namespace
