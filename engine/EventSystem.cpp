/*
 * Turns each frame's touches into UI handler calls or world touches. BeginFrame polls the input,
 * lays out the UI and passes the touches one by one to Process, which raycasts and keeps one
 * PointerState per finger id in pointers_ until the touch ends. The first sight of a finger
 * settles its route: with no UI hit it stays a world touch, otherwise Press, UpdateHover and
 * Release choose the press, drag and hover targets. Fill has to run before the handlers of a step,
 * because it refreshes the event data they receive.
 */
#include "engine/EventSystem.h"

#include <algorithm>

#include "engine/AudioListener.h"
#include "engine/AudioMixer.h"
#include "engine/LayoutGroup.h"
#include "engine/ParticleSystem.h"
#include "engine/UITree.h"

namespace engine {

EventSystem* EventSystem::Install(Engine& engine) {
    // Returning here, ahead of the resets, means a second call leaves the live touch and audio
    // state alone.
    if (auto* es = engine.GetSystem<EventSystem>()) return es;
    Input::Reset();
    Mixer::Reset();
    ParticleSystem::Reset();
    AudioListener::Reset();
    return engine.AddSystem<EventSystem>();
}

EventSystem* EventSystem::current() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<EventSystem>() : nullptr;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 p) {
    std::vector<RaycastResult> hits;
    auto elements = UITree::Collect();
    // Walked backwards because hits must come out topmost first; this relies on UITree::Collect
    // listing elements from bottom to top.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it)
        if (it->raycastTarget && it->Contains(p)) hits.push_back({it->object, it->graphic, it->order});
    return hits;
}

GameObject* EventSystem::RaycastTop(Vec2 p) {
    auto hits = RaycastAll(p);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
    const Touch* t = Input::FindTouch(pointerId);
    return t && IsPointOverUI(t->position);
}

GameObject* EventSystem::PressedObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : it->second.press.get();
}

void EventSystem::BeginFrame() {
    Input::Poll();
    // Layouts must be settled before any touch is processed, or the raycasts would test outdated
    // rectangles.
    LayoutRebuilder::RebuildAll();
    worldTouches_.clear();
    // A local copy, so the loop and the clean-up below see the same touches even if a handler
    // changes the input.
    std::vector<Touch> touches = Input::touches();
    for (const Touch& t : touches) Process(t);
    // Pointers the input no longer has (a reset) are dropped.
    std::erase_if(pointers_, [&](const auto& kv) {
        return std::none_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == kv.first; });
    });
}

void EventSystem::LateUpdate() { LayoutRebuilder::RebuildAll(); }

// Drops the targets but keeps the entries. A finger held through the unload is then still known to
// Process and does not count as a new press on whatever UI comes next.
void EventSystem::OnSceneUnloading() {
    for (auto& [id, st] : pointers_) {
        st.hovered.clear();
        st.press.reset();
        st.rawPress.reset();
        st.drag.reset();
    }
}

void EventSystem::Fill(PointerState& st, const Touch& t, GameObject* hit) {
    st.data.pointerId = t.fingerId;
    // Must come before the position is overwritten, since it still holds the last step's value:
    // stored (100, 50) and a touch at (104, 47) give (4, -3). Press stores the position
    // beforehand, so a new press has a zero delta.
    st.data.delta = t.position - st.data.position;
    st.data.position = t.position;
    st.data.pointerCurrentRaycast = hit;
    st.data.pointerPress = st.press.get();
    st.data.rawPointerPress = st.rawPress.get();
    st.data.pointerDrag = st.drag.get();
    // The front entry is the innermost object, because UpdateHover builds the chain from the hit
    // upwards.
    st.data.pointerEnter = st.hovered.empty() ? nullptr : st.hovered.front().get();
    st.data.used = false;
}

void EventSystem::RaiseWorld(const PointerState& st, const Touch& t) {
    WorldTouch w{t.fingerId, t.phase, t.position, t.deltaPosition, st.data.pressPosition};
    // Listed before the event is raised, so a listener that reads worldTouches() already finds
    // this touch there.
    worldTouches_.push_back(w);
    worldTouch.Invoke(w);
}

// Compares the hit object and its ancestors with the chain of the last step. Sliding from button A
// to button B inside the same panel sends exit to A and enter to B, while the panel, present in
// both chains, gets neither. A null hit empties the chain, so everything still hovered gets its
// exit.
void EventSystem::UpdateHover(PointerState& st, GameObject* hit) {
    std::vector<GameObject*> chain;
    for (Transform* tr = hit ? hit->transform() : nullptr; tr; tr = tr->parent()) chain.push_back(tr->gameObject());
    std::vector<GameObject*> old;
    for (auto& r : st.hovered)
        if (r) old.push_back(r.get());
    auto in = [](const std::vector<GameObject*>& v, GameObject* g) { return std::find(v.begin(), v.end(), g) != v.end(); };
    st.hovered.clear();
    for (GameObject* g : chain) st.hovered.emplace_back(g);
    st.data.pointerEnter = hit;
    for (GameObject* g : old)
        if (!in(chain, g)) ExecuteEvents::Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& h) { h.OnPointerExit(st.data); });
    for (GameObject* g : chain)
        if (!in(old, g)) ExecuteEvents::Execute<IPointerEnterHandler>(g, [&](IPointerEnterHandler& h) { h.OnPointerEnter(st.data); });
}

void EventSystem::Press(PointerState& st, const Touch& t, GameObject* hit) {
    // Finger ids come back, so nothing of an earlier press, such as its drag target or click
    // right, may survive into this one.
    st = PointerState{};
    st.data.position = t.position;
    st.data.pressPosition = t.position;
    if (!hit) {
        st.world = true;
        RaiseWorld(st, t);
        return;
    }
    Fill(st, t, hit);
    st.data.eligibleForClick = true;
    st.data.dragging = false;
    UpdateHover(st, hit);
    GameObject* press = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        hit, [&](IPointerDownHandler& h) { h.OnPointerDown(st.data); });
    // When no down handler took the press, the nearest click handler becomes its target, so an
    // object that handles only clicks can still be clicked.
    if (!press) press = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    st.press = press;
    st.rawPress = hit;
    st.drag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
    // Fill ran before these targets were known, so the event data is brought up to date here.
    st.data.pointerPress = press;
    st.data.rawPointerPress = hit;
    st.data.pointerDrag = st.drag.get();
}

// Sends up, click, drop, end-drag and exit, in that order. A canceled touch gets up, end-drag and
// exit, but neither click nor drop.
void EventSystem::Release(PointerState& st, const Touch& t, GameObject* hit) {
    Fill(st, t, hit);
    if (GameObject* press = st.press.get())
        ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(st.data); });
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    // Read again from the Ref, because the up handler has just run and may have changed what it
    // gives.
    GameObject* press = st.press.get();
    // The click needs the click handler under the finger now to be the very object that took the
    // press, so letting go over another element clicks nothing.
    if (t.phase == TouchPhase::Ended && press && press == clickHandler && st.data.eligibleForClick) {
        st.data.clickCount = 1;
        ExecuteEvents::Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(st.data); });
    }
    if (st.data.dragging && hit && t.phase == TouchPhase::Ended)
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(hit, [&](IDropHandler& h) { h.OnDrop(st.data); });
    if (st.data.dragging && st.drag)
        ExecuteEvents::Execute<IEndDragHandler>(st.drag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(st.data); });
    st.data.dragging = false;
    st.press.reset();
    st.rawPress.reset();
    st.data.pointerPress = nullptr;
    UpdateHover(st, nullptr);   // the finger is lifted: it leaves everything
}

void EventSystem::Process(const Touch& t) {
    GameObject* hit = RaycastTop(t.position);
    auto found = pointers_.find(t.fingerId);
    // A finger without an entry is pressed first even if its Began was never seen; unless that
    // makes it a world touch, it then goes on below with its real phase.
    if (t.phase == TouchPhase::Began || found == pointers_.end()) {
        PointerState& st = pointers_[t.fingerId];
        Press(st, t, hit);
        if (t.phase == TouchPhase::Began || st.world) {
            // Press has already raised this world touch, so one that is first seen while ending
            // only needs its entry removed.
            if (st.world && (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)) pointers_.erase(t.fingerId);
            return;
        }
        found = pointers_.find(t.fingerId);
    }
    PointerState& st = found->second;
    bool ending = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    if (st.world) {
        if (t.phase != TouchPhase::Began) RaiseWorld(st, t);
        if (ending) pointers_.erase(found);
        return;
    }
    if (ending) {
        Release(st, t, hit);
        pointers_.erase(found);
        return;
    }
    Fill(st, t, hit);
    UpdateHover(st, hit);
    GameObject* drag = st.drag.get();
    if (drag && !st.data.dragging) {
        Vec2 moved = t.position - st.data.pressPosition;
        float thr = static_cast<float>(pixelDragThreshold);
        // Squared lengths avoid a square root. With a threshold of 10, a move of (6, 8) gives 100
        // and starts the drag; (7, 7) gives 98 and does not.
        if (moved.SqrMagnitude() >= thr * thr) {
            st.data.dragging = true;
            ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(st.data); });
        }
    }
    if (st.data.dragging && drag) {
        if (st.press && st.press.get() != drag) {
            // The drag takes over: the pressed element is released without a click.
            GameObject* press = st.press.get();
            ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(st.data); });
            // With the press target cleared as well, Release later sends neither a second up nor a
            // click.
            st.data.eligibleForClick = false;
            st.press.reset();
            st.rawPress.reset();
            st.data.pointerPress = nullptr;
        }
        // A finger resting in mid-drag stays dragging but gets no OnDrag calls.
        if (t.phase == TouchPhase::Moved)
            ExecuteEvents::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(st.data); });
    }
}

} // namespace engine
