#pragma once
// Sends touches to the UI, and what the UI does not take to the world.
//
// Each frame, as it begins (after Input::Poll), every touch goes to the topmost
// image or text under it that takes touches (raycastTarget, no canvas group
// above blocking raycasts): overlay canvases above the others, then sortingOrder,
// then later siblings on top. So a window's full-screen backdrop takes the
// touches meant for buttons below it. The handlers (engine/UIEvents.h) get:
// down on press; up on release; click on release over the same element that
// took the press; enter/exit as the finger comes and goes; begin-drag, drag and
// end-drag once it moved more than pixelDragThreshold (a press on a button in a
// scroll view then loses its click to the scroll); drop on release after a drag.
//
// A touch that begins where no UI element takes it belongs to the world for its
// whole life: it is raised as worldTouch and listed in worldTouches() in every
// frame of its life, for game code to cast a camera ray with.
//
// The owner of the engine installs it (EventSystem::Install); the queries below
// are static and also work without it.
#include <map>
#include <vector>

#include "engine/Delegate.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Ref.h"
#include "engine/UIEvents.h"

namespace engine {

class Graphic;

struct WorldTouch {
    int pointerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{};
    Vec2 delta{};
    Vec2 startPosition{};
};

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    int order = 0;                 // draw order; higher is on top
};

class EventSystem : public System {
public:
    // Adds the event system to the engine (once) and starts a fresh input,
    // mixer and listener state for it.
    static EventSystem* Install(Engine& engine);
    // The running engine's event system, or null.
    static EventSystem* current();

    int pixelDragThreshold = 10;
    Event<const WorldTouch&> worldTouch;
    const std::vector<WorldTouch>& worldTouches() const { return worldTouches_; }

    // UI objects under a screen point that touches stop at, topmost first.
    static std::vector<RaycastResult> RaycastAll(Vec2 screenPoint);
    static GameObject* RaycastTop(Vec2 screenPoint);
    static bool IsPointOverUI(Vec2 screenPoint) { return RaycastTop(screenPoint) != nullptr; }
    // The touch with that id exists this frame and lies over a UI element.
    static bool IsPointerOverGameObject(int pointerId = 0);

    // The object that took the press of a pointer (null if none or a world touch).
    GameObject* PressedObject(int pointerId) const;

    void BeginFrame() override;
    void LateUpdate() override;
    void OnSceneUnloading() override;

private:
    struct PointerState {
        PointerEventData data;
        Ref<GameObject> press, rawPress, drag;
        std::vector<Ref<GameObject>> hovered;
        bool world = false;
    };
    void Process(const Touch& t);
    void Press(PointerState& st, const Touch& t, GameObject* hit);
    void UpdateHover(PointerState& st, GameObject* hit);
    void Release(PointerState& st, const Touch& t, GameObject* hit);
    void Fill(PointerState& st, const Touch& t, GameObject* hit);
    void RaiseWorld(const PointerState& st, const Touch& t);

    std::map<int, PointerState> pointers_;
    std::vector<WorldTouch> worldTouches_;
};

} // namespace engine
