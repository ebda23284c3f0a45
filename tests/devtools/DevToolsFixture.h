#pragma once
// The developer tools as the running game builds them: the content's
// "Debug/DeveloperTools" canvas in a headless game, optionally with a
// commander file planted in the data folder first.
#include <fstream>
#include <string>

#include "content/DevTools.h"
#include "devtools/DebugCommanderBehaviour.h"
#include "devtools/TarvelReporter.h"
#include "engine/Clipboard.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/UiDriver.h"

class DevToolsFixture {
public:
    DevToolsFixture() : ui(game) { engine::Clipboard::Reset(); }

    void Plant(const std::string& file, const std::string& text) {
        std::ofstream(game.dataDir() + "/" + file) << text;
    }

    // Builds the canvas and runs its first frames.
    void Build() {
        content::RegisterDevTools();
        root = engine::Resources::Instantiate(content::kDeveloperToolsTemplate);
        game.Step(2);
        panel = root->GetComponent<DebugCommanderBehaviour>();
        reporter = root->GetComponent<TarvelReporter>();
    }

    // Ctrl+Shift+D, as in the window; two frames.
    void Chord(engine::KeyCode key = engine::KeyCode::D) {
        engine::Input::FeedKeyDown(engine::KeyCode::LeftControl);
        engine::Input::FeedKeyDown(engine::KeyCode::LeftShift);
        engine::Input::FeedKeyDown(key);
        for (auto k : {key, engine::KeyCode::LeftShift, engine::KeyCode::LeftControl}) engine::Input::FeedKeyUp(k, 1);
        game.Step(2);
    }

    // A build whose commander file lists only `holder`, with the console open on that tab.
    void OpenTab(const std::string& holder) {
        Plant("CommanderConfiguration.json", R"({"enabledDebugCommands":[")" + holder + R"("]})");
        Build();
        Chord();
        ui.Tap(holder);
    }

    bool Active(const std::string& name) {
        engine::GameObject* go = engine::GameObject::Find(name);
        return go && go->activeInHierarchy();
    }

    test::HeadlessGame game;
    test::UiDriver ui;
    engine::GameObject* root = nullptr;
    DebugCommanderBehaviour* panel = nullptr;
    TarvelReporter* reporter = nullptr;
};
