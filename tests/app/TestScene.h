/*
 * Registers a scene builder under a fixed name and keeps what reaches that scene in static
 * counters. Registration clears the counters; once the scene is built, the probe's callbacks and
 * the button's click handler fill them during the run. Being static, they can be read after the
 * run has returned, without a pointer to the probe. Call the registration before each run whose
 * counts must start from zero.
 */
#pragma once
// A tiny scene for the front-end tests: a camera, a sprite and a probe that
// records what the game saw each frame.
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/SpriteRenderer.h"

namespace apptest {

struct Probe : engine::Component {
    static inline int updates = 0;
    static inline int quits = 0;
    static inline int backs = 0;
    // -1 means Start has not run, since the draw itself is never negative.
    static inline int firstDraw = -1;
    static inline int clicks = 0;
    static inline std::vector<engine::Vec2> presses;   // screen points, bottom-left origin
    static inline std::vector<engine::Vec2> releases;

    static void Reset() {
        updates = quits = backs = clicks = 0;
        firstDraw = -1;
        presses.clear();
        releases.clear();
    }

    void Start() override { firstDraw = engine::Random::Gameplay().Range(0, 1000000); }
    void Update() override {
        ++updates;
        if (engine::Input::GetMouseButtonDown(0)) presses.push_back(engine::Input::mousePosition());
        if (engine::Input::GetMouseButtonUp(0)) releases.push_back(engine::Input::mousePosition());
        if (engine::Input::GetBackKeyDown()) ++backs;
    }
    // The count goes into the prefs as well, so the stored value can be compared with the frames
    // played.
    void OnApplicationQuit() override {
        ++quits;
        engine::PlayerPrefs::SetInt("probe_updates", updates);
    }
};

inline void CountClick() { ++Probe::clicks; }

inline constexpr const char* kTestScene = "AppTestScene";

inline void RegisterTestScene() {
    Probe::Reset();
    engine::SceneManager::Register(kTestScene, [] {
        auto* cam = engine::GameObject::Create("Main Camera");
        cam->tag = engine::Camera::kMainCameraTag;
        cam->transform()->localPosition = {0, 0, -10};
        auto* camera = cam->AddComponent<engine::Camera>();
        // The window tests check this colour as bytes: 0.1, 0.2 and 0.3 become 1A, 33 and 4D.
        camera->backgroundColor = {0.1f, 0.2f, 0.3f, 1};

        auto* wall = engine::GameObject::Create("Wall");
        auto* sprite = wall->AddComponent<engine::SpriteRenderer>();
        sprite->sprite = "wall_stone";
        sprite->color = {0.8f, 0.5f, 0.2f, 1};
        sprite->size = {4, 2};

        engine::GameObject::Create("Probe")->AddComponent<Probe>();

        // A menu: a button in the middle of the screen with its label.
        auto* canvasGo = engine::GameObject::Create("Canvas");
        engine::RectTransform::Of(canvasGo);
        canvasGo->AddComponent<engine::Canvas>();
        // On a 1280 x 720 screen a canvas unit is 2/3 of a pixel, so the button is 320 pixels wide
        // and spans x 480 to 800; the window tests sample 475 as background and 490 as button.
        auto* button = engine::RectTransform::Create("ButtonPlay", canvasGo->transform(), {480, 160});
        auto* image = button->gameObject()->AddComponent<engine::Image>();
        image->sprite = "button_green";
        image->color = {0.2f, 0.6f, 0.25f, 1};
        button->gameObject()->AddComponent<engine::Button>()->onClick.Add(&CountClick);
        auto* label = engine::RectTransform::Create("Label", button->transform(), {480, 160});
        auto* text = label->gameObject()->AddComponent<engine::Text>();
        text->text = "PLAY";
        text->fontSize = 60;
        text->alignment = engine::TextAnchor::MiddleCenter;
        text->color = engine::Color::white();
        // The label covers the whole button, so it must not take the pointer's hit in the button's
        // place.
        text->raycastTarget = false;
    });
}

} // namespace apptest
