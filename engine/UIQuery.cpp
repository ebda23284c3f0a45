/*
 * Answers questions about the screen by combining a search of the engine's objects by name with
 * the element list from UITree. Tap lookups prefer UI objects and fall back to sprites, while text
 * lookups read the components directly and need no layout. Queries that use rectangles rebuild
 * layouts before collecting, since the collected rectangles are copies and would not follow a
 * later rebuild. Points stay in bottom-left pixels internally and are turned to top-left only when
 * printed.
 */
#include "engine/UIQuery.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/LayoutGroup.h"
#include "engine/Numbers.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "engine/UITree.h"

namespace engine {

namespace {

// Starts at the object itself, so an object counts as being under itself.
bool IsUnder(const GameObject* go, const GameObject* ancestor) {
    for (const Transform* t = go->transform(); t; t = t->parent())
        if (t->gameObject() == ancestor) return true;
    return false;
}

// Keeps the order of Objects(), which decides ties between objects of the same name. Without a
// current engine the result is empty.
std::vector<GameObject*> Named(const std::string& name) {
    std::vector<GameObject*> out;
    Engine* e = Engine::Current();
    if (!e) return out;
    for (GameObject* go : e->Objects())
        if (!go->IsDestroying() && go->activeInHierarchy() && go->name == name) out.push_back(go);
    return out;
}

std::optional<UIQuery::Tappable> FromUI(GameObject* go, const std::vector<UIElement>& elements) {
    const UIElement* top = nullptr;
    // Picks the highest touch target in the subtree. For a button whose background has order 3 and
    // label order 4, the label wins, but the button's own rectangle is used below for the point.
    for (const UIElement& e : elements)
        if (e.raycastTarget && IsUnder(e.object, go) && (!top || e.order > top->order)) top = &e;
    if (!top) return std::nullopt;
    Rect r = top->screenRect;
    if (top->object != go)
        if (auto* rt = go->GetComponent<RectTransform>()) r = rt->ScreenRect();
    // The copy joins the named object's rectangle with the clip of the touch target, so
    // VisibleRect can cut one by the other.
    UIElement probe = *top;
    probe.screenRect = r;
    Rect visible = probe.VisibleRect();
    if (visible.width <= 0 || visible.height <= 0) {
        // The object's own rectangle may be empty while its touch target shows.
        visible = top->VisibleRect();
        if (visible.width <= 0 || visible.height <= 0) return std::nullopt;
    }
    return UIQuery::Tappable{go, visible.center(), top->order};
}

std::optional<UIQuery::Tappable> FromSprite(GameObject* go) {
    auto* r = go->GetComponent<SpriteRenderer>();
    Camera* cam = Camera::main();
    if (!r || !r->isVisible() || !cam) return std::nullopt;
    Vec3 s = cam->WorldToScreenPoint(r->center());
    // Only the centre is tested: a sprite partly in view whose centre is off screen is not found.
    if (s.z < 0 || s.x < 0 || s.y < 0 || s.x > static_cast<float>(Screen::width()) ||
        s.y > static_cast<float>(Screen::height()))
        return std::nullopt;
    // UI orders start at 0, so -1 marks a sprite as below every UI element.
    return UIQuery::Tappable{go, {s.x, s.y}, -1};
}

std::string Point(Vec2 p) {
    Vec2 t = Screen::ToTopLeft(p);
    return "(" + Numbers::Int(FloatToInt(std::round(t.x))) + ", " + Numbers::Int(FloatToInt(std::round(t.y))) + ")";
}

} // namespace

std::optional<UIQuery::Tappable> UIQuery::FindTappableObject(const std::string& name) {
    auto named = Named(name);
    if (named.empty()) return std::nullopt;
    // Done after the name check, so an unknown name costs no rebuild, and before Collect, which
    // reads the rectangles.
    LayoutRebuilder::RebuildAll();
    auto elements = UITree::Collect();
    std::optional<Tappable> best;
    // Equal orders occur when nested objects share the name and the touch target; the strict
    // comparison then keeps the first one found.
    for (GameObject* go : named)
        if (auto t = FromUI(go, elements); t && (!best || t->order > best->order)) best = t;
    if (best) return best;
    for (GameObject* go : named)
        if (auto t = FromSprite(go)) return t;
    return std::nullopt;
}

std::optional<Vec2> UIQuery::FindTappable(const std::string& name) {
    auto t = FindTappableObject(name);
    if (!t) return std::nullopt;
    return t->point;
}

std::optional<std::string> UIQuery::ReadText(const std::string& name) {
    // Two passes, so an object with its own Text wins over an earlier one that only has a Text
    // below it.
    for (GameObject* go : Named(name))
        if (auto* t = go->GetComponent<Text>()) return t->text;
    for (GameObject* go : Named(name))
        if (auto* t = go->GetComponentInChildren<Text>()) return t->text;
    return std::nullopt;
}

std::vector<std::string> UIQuery::DescribeScreen() {
    LayoutRebuilder::RebuildAll();
    auto elements = UITree::Collect();
    struct Line {
        float y;
        int order;
        std::string text;
    };
    std::vector<Line> lines;
    std::map<const GameObject*, bool> tappableDone;
    for (const UIElement& e : elements) {
        Rect v = e.VisibleRect();
        if (v.width <= 0 || v.height <= 0) continue;
        if (auto* t = dynamic_cast<Text*>(e.graphic); t && !t->text.empty() && e.groupAlpha > 0 && t->drawColor().a > 0)
            lines.push_back({v.y + v.height, e.order, "text " + e.object->name + " " + Point(v.center()) + ": \"" + t->text + "\""});
        // An object with several touchable graphics gets one line, from the lowest visible one.
        // The map creates a missing entry as false.
        if (e.raycastTarget && !tappableDone[e.object]) {
            tappableDone[e.object] = true;
            lines.push_back({v.y + v.height, e.order, "tappable " + e.object->name + " " + Point(v.center())});
        }
    }
    // Compares top edges with y pointing up, so a top at 700 comes before one at 300. The stable
    // sort leaves lines with equal tops in draw order.
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.y > b.y; });
    std::vector<std::string> out;
    for (auto& l : lines) out.push_back(std::move(l.text));
    return out;
}

} // namespace engine
