/*
 * Checks which clip, volume and source SfxUIController hands to the mixer, read back from the
 * plays that engine::Mixer records. The fixture instantiates the controller from its template
 * after the base set-up; the sound tests then call PlaySound and inspect Mixer::Played(). Settings
 * reach the controller through static fields of AudioPrefsController and PlayerSaveController, so
 * a test changes them before the call they should affect. CheckScenarioSfx is tried with a fake
 * scenery placed in the injector.
 */
#include "framework/SfxUIController.h"

#include <string>
#include <vector>

#include "framework/GlobalSFX.h"
#include "tests/framework/WindowsTestFixture.h"

namespace {

using test::WindowsTest;

class SfxUIControllerTest : public WindowsTest {
protected:
    void SetUp() override {
        WindowsTest::SetUp();
        sfx = engine::Resources::Instantiate(content::kSfxUIControllerTemplate)->GetComponent<SfxUIController>();
    }
    SfxUIController* sfx = nullptr;
};

struct NamedSound {
    SfxUI sound;
    std::vector<std::string> clips;   // any one of them
    // Multiplies the volume set by the preferences: with 0.9 from those and 0.8 here, the expected
    // play volume is 0.72.
    float factor;
};

// Wave and invasion results share their clips, so a clip name alone does not tell which of the two
// sounds was asked for.
const std::vector<NamedSound>& NamedSounds() {
    static const std::vector<NamedSound> table = {
        {SfxUI::ClickDefault, {"Sounds/UI/ClickDefault"}, 1.0f},
        {SfxUI::ClickBuy, {"Sounds/UI/ClickBuy"}, 1.0f},
        {SfxUI::ClickClose, {"Sounds/UI/ClickClose"}, 1.0f},
        {SfxUI::WinWave, {"Sounds/UI/Win_1", "Sounds/UI/Win_2"}, 0.8f},
        {SfxUI::LoseWave, {"Sounds/UI/Lose_1", "Sounds/UI/Lose_2"}, 0.8f},
        {SfxUI::WinInvasion, {"Sounds/UI/Win_1", "Sounds/UI/Win_2"}, 0.8f},
        {SfxUI::LoseInvasion, {"Sounds/UI/Lose_1", "Sounds/UI/Lose_2"}, 0.8f},
        {SfxUI::StartInvasion, {"Sounds/UI/StartInvasion"}, 0.7f},
        {SfxUI::LevelUp, {"Sounds/UI/LevelUp"}, 1.0f},
        {SfxUI::CharacterUnlock, {"Sounds/UI/CharacterUnlock"}, 1.0f},
        {SfxUI::WindowOpen, {"Sounds/UI/WindowOpen"}, 0.75f},
        {SfxUI::CrystalsWon, {"Sounds/UI/CrystalsWon"}, 0.75f},
        {SfxUI::Congratulations, {"Sounds/UI/Congratulations"}, 0.5f},
        {SfxUI::OpenChest, {"Sounds/UI/OpenChest"}, 0.5f},
        {SfxUI::Crystals, {"Sounds/UI/Crystals"}, 0.5f},
        {SfxUI::ClaimOfferPack, {"Sounds/UI/ClaimOfferPack"}, 0.5f},
        {SfxUI::DailyStamp, {"Sounds/UI/DailyStampFX"}, 0.5f},
        {SfxUI::DailyGiftChest, {"Sounds/UI/DailyGiftChestFX"}, 0.5f},
        {SfxUI::WeeklyChallengeChest, {"Sounds/UI/WeeklyChallengeChestFX"}, 0.5f},
    };
    return table;
}

TEST_F(SfxUIControllerTest, EachNamedSoundPlaysItsClipAtItsVolume) {
    // SetUp above registers nothing by hand, so instantiating the template has to put the
    // controller in the injector.
    EXPECT_EQ(TarvelInjector::the().InjectInstance<SfxUIController>(), sfx);
    for (const NamedSound& s : NamedSounds()) {
        SCOPED_TRACE(static_cast<int>(s.sound));
        // Without this, plays of earlier rows would pile up and the size check would fail from the
        // second row on.
        engine::Mixer::ClearHistory();
        sfx->PlaySound(s.sound);
        // A fatal check, because the next line indexes the first play.
        ASSERT_EQ(engine::Mixer::Played().size(), 1u);
        const engine::SoundPlay& play = engine::Mixer::Played()[0];
        EXPECT_NE(std::find(s.clips.begin(), s.clips.end(), play.clip), s.clips.end()) << play.clip;
        EXPECT_FLOAT_EQ(play.volume, 0.9f * s.factor);
        EXPECT_TRUE(play.oneShot);
        EXPECT_EQ(play.source, "SfxUIController");
    }
}

TEST_F(SfxUIControllerTest, VolumeFollowsTheMasterAndInterfaceLevels) {
    AudioPrefsController::volumeMaster = 0.5f;
    AudioPrefsController::volumeUI = 0.8f;
    sfx->PlaySound(SfxUI::StartInvasion);
    ASSERT_EQ(engine::Mixer::Played().size(), 1u);
    // Both levels and the sound's own factor multiply: 0.5 * 0.8 * 0.7 = 0.28.
    EXPECT_FLOAT_EQ(engine::Mixer::Played()[0].volume, 0.5f * 0.8f * 0.7f);
}

TEST_F(SfxUIControllerTest, CollectEggOutOfRangeValuesAndSoundOffPlayNothing) {
    sfx->PlaySound(SfxUI::CollectEgg);
    // 20 and -1 are forced in by a cast; like CollectEgg they must leave the play history empty.
    sfx->PlaySound(static_cast<SfxUI>(20));
    sfx->PlaySound(static_cast<SfxUI>(-1));
    EXPECT_TRUE(engine::Mixer::Played().empty());

    PlayerSaveController::isSfx = false;
    sfx->PlaySound(SfxUI::ClickDefault);
    // The same setting silences GlobalSFX, even when it is handed a clip directly at volume 1.
    auto* global = engine::GameObject::Create("GlobalSFX")->AddComponent<GlobalSFX>();
    global->PlaySoundClip(engine::AudioClip::Load("Sounds/UI/Crystals"), {1, 2, 0}, 1.0f);
    EXPECT_TRUE(engine::Mixer::Played().empty());
}

// Counts calls besides keeping the last state, because a call with false and no call at all both
// leave enabled at false.
class FakeScenery : public engine::Component, public IScenarioSfx {
public:
    int calls = 0;
    bool enabled = false;
    void SetSoundsEnabled(bool e) override {
        ++calls;
        enabled = e;
    }
};

TEST_F(SfxUIControllerTest, CheckScenarioSfxSwitchesTheSceneryWithTheSetting) {
    sfx->CheckScenarioSfx();   // no scenery: nothing to do
    auto* scenery = engine::GameObject::Create("Scenario")->AddComponent<FakeScenery>();
    TarvelInjector::the().SetObject(TarvelInjector::Type<IScenarioSfx>(), InjectedObject(scenery));
    sfx->CheckScenarioSfx();
    EXPECT_TRUE(scenery->enabled);
    PlayerSaveController::isSfx = false;
    sfx->CheckScenarioSfx();
    EXPECT_FALSE(scenery->enabled);
    // The first CheckScenarioSfx ran before the scenery was registered, so just two calls reach
    // it: one with true, one with false.
    EXPECT_EQ(scenery->calls, 2);
}

} // namespace
