/*
 * Works out the sizes and positions of UI children for layout groups and size fitters. A rebuild
 * lists the active objects parents first, runs the enabled fitters in reverse so that inner sizes
 * are ready before outer ones read them, then runs the groups forward so that a parent group has
 * set a nested group's size before that group places its own children. Measuring is recursive:
 * PreferredSizeOf asks a nested group, which asks about its children in turn. Groups compute
 * positions from the inner top-left corner with y growing downward, and Place turns them into
 * anchored positions.
 */
#include "engine/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/Canvas.h"
#include "engine/ContentSizeFitter.h"
#include "engine/GameObject.h"
#include "engine/LayoutElement.h"
#include "engine/RectTransform.h"

namespace engine {

namespace {
float Axis(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }
} // namespace

// The first source that answers wins: an enabled LayoutElement, an enabled group, enabled text,
// then the current size. A negative LayoutElement value falls through for that axis alone, while 0
// counts as a real size.
float PreferredSizeOf(const RectTransform* rt, int axis) {
    GameObject* go = rt->gameObject();
    if (auto* le = go->GetComponent<LayoutElement>(); le && le->enabled()) {
        float p = axis == 0 ? le->preferredWidth : le->preferredHeight;
        if (p >= 0) return p;
    }
    if (auto* g = go->GetComponent<LayoutGroup>(); g && g->enabled()) return Axis(g->PreferredSize(), axis);
    if (auto* t = go->GetComponent<Text>(); t && t->enabled()) return axis == 0 ? t->preferredWidth() : t->preferredHeight();
    return Axis(rt->size(), axis);
}

// Measuring and placing both start from this list, so a child left out takes no space and is not
// moved.
std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* t : transform()->children()) {
        GameObject* c = t->gameObject();
        if (c->IsDestroying() || !c->activeSelf()) continue;
        auto* rt = c->GetComponent<RectTransform>();
        if (!rt) continue;
        if (auto* le = c->GetComponent<LayoutElement>(); le && le->enabled() && le->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

// x runs right and y runs down, while anchored y runs up, hence the minus sign. With left padding
// 10, x 20, width 100 and pivot.x 0.5, px is 10 + 20 + 50 = 80. w and h are used only when setW
// and setH ask for them.
void LayoutGroup::Place(RectTransform* child, float x, float y, float w, float h, bool setW, bool setH) const {
    child->anchorMin = child->anchorMax = {0.0f, 1.0f};
    if (setW) child->sizeDelta.x = w;
    if (setH) child->sizeDelta.y = h;
    // Read after the anchors and sizeDelta are written, so the pivot offset fits the size the
    // child ends up with.
    Vec2 size = child->size();
    float px = padding.left + x + size.x * child->pivot.x;
    float py = -(padding.top + y + size.y * (1.0f - child->pivot.y));
    child->SetAnchoredPosition({px, py});
}

// --- horizontal and vertical ------------------------------------------------

Vec2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
    auto kids = LayoutChildren();
    bool controlAlong = axis_ == 0 ? childControlWidth : childControlHeight;
    bool controlAcross = axis_ == 0 ? childControlHeight : childControlWidth;
    int across = 1 - axis_;
    float along = 0, widest = 0;
    for (RectTransform* k : kids) {
        along += controlAlong ? PreferredSizeOf(k, axis_) : Axis(k->size(), axis_);
        widest = std::max(widest, controlAcross ? PreferredSizeOf(k, across) : Axis(k->size(), across));
    }
    // The empty check matters: size() - 1 is unsigned and would wrap to a huge count. Children of
    // 50, 30 and 20 with spacing 10 give 100 + 20 = 120 before padding.
    if (!kids.empty()) along += spacing * static_cast<float>(kids.size() - 1);
    float padAlong = axis_ == 0 ? padding.left + padding.right : padding.top + padding.bottom;
    float padAcross = axis_ == 0 ? padding.top + padding.bottom : padding.left + padding.right;
    Vec2 r = axis_ == 0 ? Vec2{along + padAlong, widest + padAcross} : Vec2{widest + padAcross, along + padAlong};
    return r;
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    auto kids = LayoutChildren();
    if (kids.empty()) return;
    auto* self = gameObject()->GetComponent<RectTransform>();
    if (!self) return;
    Vec2 own = self->size();
    Vec2 inner{own.x - padding.left - padding.right, own.y - padding.top - padding.bottom};
    int across = 1 - axis_;
    bool controlAlong = axis_ == 0 ? childControlWidth : childControlHeight;
    bool controlAcross = axis_ == 0 ? childControlHeight : childControlWidth;
    bool expandAlong = axis_ == 0 ? childForceExpandWidth : childForceExpandHeight;
    bool expandAcross = axis_ == 0 ? childForceExpandHeight : childForceExpandWidth;
    Vec2 align = AnchorFraction(childAlignment);
    // Fraction of free space before the block, measured from the left / the top.
    float alignAlong = axis_ == 0 ? align.x : 1.0f - align.y;
    float alignAcross = axis_ == 0 ? 1.0f - align.y : align.x;

    // The sizes are kept because the free space, and so the first position, is known only once
    // they are summed.
    std::vector<float> sizes;
    float total = 0;
    for (RectTransform* k : kids) {
        float s = controlAlong ? PreferredSizeOf(k, axis_) : Axis(k->size(), axis_);
        sizes.push_back(s);
        total += s;
    }
    total += spacing * static_cast<float>(kids.size() - 1);
    float free = Axis(inner, axis_) - total;
    float n = static_cast<float>(kids.size());
    // Each slot grows by an equal share of the free space. With 300 inside, three children of 50
    // and no spacing, the extra is 50: controlled children become 100 long at 0, 100 and 200;
    // others stay 50 long and move within their slots, to 25, 125 and 225 when centred.
    float slotExtra = (expandAlong && free > 0) ? free / n : 0.0f;
    // Expanded slots use up the free space, so nothing is left to align. A block too long for the
    // group starts at the near edge and runs past the far one.
    float pos = (expandAlong && free > 0) ? 0.0f : std::max(0.0f, free) * alignAlong;
    if (!expandAlong && free < 0) pos = 0;

    float innerAcross = Axis(inner, across);
    for (size_t i = 0; i < kids.size(); ++i) {
        RectTransform* k = kids[i];
        float along = sizes[i] + (controlAlong ? slotExtra : 0.0f);
        float acrossSize = controlAcross ? (expandAcross ? innerAcross : PreferredSizeOf(k, across))
                                         : Axis(k->size(), across);
        // Not clamped: a child of 140 centred in 100 gets -20 and sticks out by 20 on both sides.
        float acrossPos = (innerAcross - acrossSize) * alignAcross;
        float start = pos + (controlAlong ? 0.0f : slotExtra * alignAlong);
        if (axis_ == 0) Place(k, start, acrossPos, along, acrossSize, controlAlong, controlAcross);
        else Place(k, acrossPos, start, acrossSize, along, controlAcross, controlAlong);
        pos += sizes[i] + slotExtra + spacing;
    }
}

// --- grid --------------------------------------------------------------------

void GridLayoutGroup::GridSize(int count, int* columns, int* rows) const {
    int cols = 1, rws = 1;
    // Zero children need their own answer, as std::clamp below requires its upper bound, count, to
    // be at least 1.
    if (count <= 0) {
        *columns = *rows = 0;
        return;
    }
    if (constraint == Constraint::FixedColumnCount) {
        // At least 1, since it divides. The rows round up: 7 children in 3 columns give (7 + 2) /
        // 3 = 3.
        cols = std::max(1, constraintCount);
        rws = (count + cols - 1) / cols;
    } else if (constraint == Constraint::FixedRowCount) {
        rws = std::max(1, constraintCount);
        cols = (count + rws - 1) / rws;
    } else {
        auto* self = gameObject()->GetComponent<RectTransform>();
        float width = self ? self->size().x - padding.left - padding.right : cellSize.x;
        float step = cellSize.x + spacing.x;
        // n columns take n cells and n - 1 gaps, so one more gap is added to the width before
        // dividing: with width 320, cell 100 and gap 10, 330 / 110 gives 3. The 0.001 keeps
        // rounding from dropping a column that just fits.
        cols = step > 0 ? static_cast<int>(std::floor((width + spacing.x + 0.001f) / step)) : 1;
        cols = std::clamp(cols, 1, count);
        rws = (count + cols - 1) / cols;
    }
    *columns = cols;
    *rows = rws;
}

Vec2 GridLayoutGroup::PreferredSize() const {
    int cols, rows;
    GridSize(static_cast<int>(LayoutChildren().size()), &cols, &rows);
    float w = padding.left + padding.right + cellSize.x * static_cast<float>(cols) +
              spacing.x * static_cast<float>(std::max(0, cols - 1));
    float h = padding.top + padding.bottom + cellSize.y * static_cast<float>(rows) +
              spacing.y * static_cast<float>(std::max(0, rows - 1));
    return {w, h};
}

void GridLayoutGroup::SetLayout() {
    auto kids = LayoutChildren();
    if (kids.empty()) return;
    auto* self = gameObject()->GetComponent<RectTransform>();
    if (!self) return;
    int cols, rows;
    GridSize(static_cast<int>(kids.size()), &cols, &rows);
    Vec2 own = self->size();
    Vec2 inner{own.x - padding.left - padding.right, own.y - padding.top - padding.bottom};
    float blockW = cellSize.x * static_cast<float>(cols) + spacing.x * static_cast<float>(cols - 1);
    float blockH = cellSize.y * static_cast<float>(rows) + spacing.y * static_cast<float>(rows - 1);
    Vec2 align = AnchorFraction(childAlignment);
    float x0 = std::max(0.0f, inner.x - blockW) * align.x;
    float y0 = std::max(0.0f, inner.y - blockH) * (1.0f - align.y);
    bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (size_t i = 0; i < kids.size(); ++i) {
        int idx = static_cast<int>(i);
        // With 5 children in 3 columns and 2 rows, index 3 lands at column 0, row 1 when filling
        // by rows, and at column 1, row 1 when filling by columns.
        int col = startAxis == Axis::Horizontal ? idx % cols : idx / rows;
        int row = startAxis == Axis::Horizontal ? idx / cols : idx % rows;
        // The corner only mirrors the order inside the block: column 0 of 3 becomes 2. The block
        // itself stays where childAlignment put it.
        if (fromRight) col = cols - 1 - col;
        if (fromBottom) row = rows - 1 - row;
        float x = x0 + static_cast<float>(col) * (cellSize.x + spacing.x);
        float y = y0 + static_cast<float>(row) * (cellSize.y + spacing.y);
        Place(kids[i], x, y, cellSize.x, cellSize.y, true, true);
    }
}

// --- fitter and rebuild ------------------------------------------------------------

void ContentSizeFitter::Fit() {
    auto* rt = gameObject()->GetComponent<RectTransform>();
    if (!rt) return;
    // Width goes first, because the height measured next can depend on it: a flexible grid derives
    // its columns from the current width.
    if (horizontalFit != FitMode::Unconstrained)
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, PreferredSizeOf(rt, 0));
    if (verticalFit != FitMode::Unconstrained)
        rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, PreferredSizeOf(rt, 1));
}

namespace {
// An inactive or dying object takes its whole subtree out. Adding an object before its children
// gives the order Rebuild relies on.
void Gather(GameObject* go, std::vector<GameObject*>& out) {
    if (go->IsDestroying() || !go->activeInHierarchy()) return;
    out.push_back(go);
    for (Transform* t : go->transform()->children()) Gather(t->gameObject(), out);
}

void Rebuild(const std::vector<GameObject*>& preorder) {
    // Sizes from the leaves up, then places from the root down.
    for (size_t i = preorder.size(); i-- > 0;)
        for (auto* f : preorder[i]->GetComponents<ContentSizeFitter>())
            if (f->enabled()) f->Fit();
    for (GameObject* go : preorder)
        for (auto* g : go->GetComponents<LayoutGroup>())
            if (g->enabled()) g->SetLayout();
}
} // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (!root) return;
    std::vector<GameObject*> nodes;
    Gather(root->gameObject(), nodes);
    Rebuild(nodes);
}

void LayoutRebuilder::RebuildAll() {
    std::vector<GameObject*> nodes;
    // Nested canvases are reached from their root canvas, so starting from them too would list
    // their objects twice.
    for (Canvas* c : Canvas::SortedCanvases())
        if (c->isRootCanvas()) Gather(c->gameObject(), nodes);
    Rebuild(nodes);
}

} // namespace engine
