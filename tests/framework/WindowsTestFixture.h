/*
 * Gives each window test a fresh game and resets the static state that would otherwise carry over
 * from the test before. Derived fixtures call this setup first and add their own objects or
 * templates afterwards, since it clears the template registry.
 */
#pragma once
// A headless game with the framework's content registered, a layer stack over
// a base layer, and sound and music switched on.
#include <gtest/gtest.h>

#include <memory>

#include "content/FrameworkTemplates.h"
#include "engine/AudioClip.h"
#include "engine/AudioMixer.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Localization.h"
#include "engine/Resources.h"
#include "framework/GameTimeFreeze.h"
#include "framework/TarvelInjector.h"
#include "framework/UILayersController.h"
#include "framework/WorldScreenSource.h"
#include "state/AudioPrefsController.h"
#include "state/PlayerSaveController.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/UiDriver.h"

namespace test {

class WindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        TarvelInjector::ResetForTests();
        GameTimeFreeze::ResetForTests();
        WorldScreenSource::ResetForTests();
        AudioPrefsController::ResetToDefaults();
        PlayerSaveController::isSfx = true;
        PlayerSaveController::isMusic = true;
        engine::Localization::Reset();
        engine::Resources::ClearTemplates();
        // Registration follows the clearing of templates and comes before the layer controller is
        // instantiated from one of them.
        content::RegisterFrameworkTemplates();
        game = std::make_unique<HeadlessGame>();
        // The driver is built on the game, so the game has to exist first; the teardown releases
        // the two in the opposite order.
        ui = std::make_unique<UiDriver>(*game);
        engine::Mixer::Reset();
        layers = engine::Resources::Instantiate(content::kLayersControllerTemplate)->GetComponent<UILayersController>();
        base = engine::GameObject::Create("BaseDisplay");
        layers->SetBaseLayer(base);
    }

    void TearDown() override {
        ui.reset();
        game.reset();
        TarvelInjector::ResetForTests();
        GameTimeFreeze::ResetForTests();
        WorldScreenSource::ResetForTests();
        PlayerSaveController::isSfx = false;
        PlayerSaveController::isMusic = false;
    }

    // Creates an active object but does not push it. Tests call AddLayer themselves to choose the
    // order and the hide flag.
    engine::GameObject* Window(const std::string& name) { return engine::GameObject::Create(name); }

    std::unique_ptr<HeadlessGame> game;
    std::unique_ptr<UiDriver> ui;
    // Plain pointers to objects in the game. They are not to be used once the teardown has
    // released it.
    UILayersController* layers = nullptr;
    engine::GameObject* base = nullptr;
};

} // namespace test
