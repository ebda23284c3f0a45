#pragma once
// The main scene with the battle display, the defences and their templates, and
// a finger on the display's buttons.
#include <memory>

#include "battle/DefencesController.h"
#include "content/BattleDisplay.h"
#include "content/DefenceTemplates.h"
#include "engine/Tween.h"
#include "tests/battle/MainSceneFixture.h"
#include "tests/support/UiDriver.h"

namespace display_test {

class DisplayTest : public battle_test::MainSceneTest {
protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        DefencesController::ClearAim();
        content::RegisterDefenceTemplates();
        content::RegisterBattleDisplay();
        finger = std::make_unique<test::UiDriver>(*game);
    }
    void TearDown() override {
        finger.reset();
        MainSceneTest::TearDown();
    }

    // A saved value the scene reads when it loads.
    static void Stored(const std::string& key, int value) { engine::PlayerPrefs::SetInt(key, value); }
    static void StoredGold(float gold) { engine::PlayerPrefs::SetFloat("playerMoney", gold); }

    void Open(WorldScreen screen = WorldScreen::Upgrade) {
        OpenMainScene(screen);
        ASSERT_NE(ui, nullptr);
        // Past the display's first second, when the next-wave button takes presses.
        game->StepSeconds(1.1f);
    }

    engine::Button* ButtonNamed(const std::string& name) {
        engine::GameObject* go = game->Find(name);
        return go ? go->GetComponent<engine::Button>() : nullptr;
    }
    static bool Ready(engine::Button* b) {
        auto* image = b ? b->GetComponent<engine::Image>() : nullptr;
        return b && b->interactable && image && image->color == UIController::kReady;
    }
    static bool Waiting(engine::Button* b) {
        auto* image = b ? b->GetComponent<engine::Image>() : nullptr;
        return b && !b->interactable && image && image->color == UIController::kWaiting;
    }

    std::unique_ptr<test::UiDriver> finger;
};

} // namespace display_test
