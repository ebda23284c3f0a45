#pragma once
// Pointer events of the UI and the handler interfaces that receive them.
// A component on a UI object implements the interfaces it wants:
//
//   class PressEffect : public engine::Component, public engine::IPointerDownHandler {
//       void OnPointerDown(engine::PointerEventData& e) override { if (e.pointerId == 0) Grow(); }
//   };
//
// An event goes to the first object, from the one touched up through its
// parents, that has an active and enabled handler for it; every such handler on
// that object receives it, in component order.
#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Math.h"

namespace engine {

struct PointerEventData {
    int pointerId = 0;
    Vec2 position{};
    Vec2 delta{};
    Vec2 pressPosition{};
    GameObject* pointerCurrentRaycast = nullptr;   // the topmost UI object under the pointer
    GameObject* pointerEnter = nullptr;
    GameObject* pointerPress = nullptr;             // the object that took the press
    GameObject* rawPointerPress = nullptr;
    GameObject* pointerDrag = nullptr;
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
    bool used = false;
    void Use() { used = true; }
};

class IPointerDownHandler { public: virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData& e) = 0; };
class IPointerUpHandler { public: virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData& e) = 0; };
class IPointerClickHandler { public: virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData& e) = 0; };
class IPointerEnterHandler { public: virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData& e) = 0; };
class IPointerExitHandler { public: virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData& e) = 0; };
class IBeginDragHandler { public: virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData& e) = 0; };
class IDragHandler { public: virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData& e) = 0; };
class IEndDragHandler { public: virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData& e) = 0; };
class IDropHandler { public: virtual ~IDropHandler() = default; virtual void OnDrop(PointerEventData& e) = 0; };

namespace ExecuteEvents {

// The handlers of kind H on `go` that may receive events.
template <class H>
std::vector<H*> HandlersOn(GameObject* go) {
    std::vector<H*> out;
    if (!go || go->IsDestroying() || !go->activeInHierarchy()) return out;
    for (auto& c : go->components())
        if (auto* h = dynamic_cast<H*>(c.get()); h && c->isActiveAndEnabled()) out.push_back(h);
    return out;
}

template <class H>
bool CanHandle(GameObject* go) { return !HandlersOn<H>(go).empty(); }

// The first object from `go` up that handles H.
template <class H>
GameObject* GetEventHandler(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (CanHandle<H>(t->gameObject())) return t->gameObject();
    return nullptr;
}

// Sends to every H on `go`; a throwing handler is logged and the rest still run.
template <class H, class F>
bool Execute(GameObject* go, F&& send) {
    auto handlers = HandlersOn<H>(go);
    for (H* h : handlers) {
        try {
            send(*h);
        } catch (const std::exception& e) {
            Log::Error(dynamic_cast<Object*>(h)->TypeName() + " pointer handler failed: " + e.what());
        } catch (...) {
            Log::Error(dynamic_cast<Object*>(h)->TypeName() + " pointer handler failed");
        }
    }
    return !handlers.empty();
}

// Sends to the first object from `go` up that handles H; returns it (or null).
template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* go, F&& send) {
    GameObject* target = GetEventHandler<H>(go);
    if (target) Execute<H>(target, std::forward<F>(send));
    return target;
}

} // namespace ExecuteEvents
} // namespace engine
