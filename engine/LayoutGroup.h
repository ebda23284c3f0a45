#pragma once
// Layout groups place their active children (sibling order) inside their own
// rectangle minus the padding. Placed children are anchored to the group's
// top-left corner. Groups run every frame before drawing and before touches
// are sent; LayoutRebuilder runs them at once.
//
// Horizontal / vertical: children follow each other with `spacing` between them;
// each keeps its own size unless childControlWidth/Height sets it to its
// preferred size (LayoutElement, text, nested group) and childForceExpand
// stretches it to share the free space (across: to fill the group). The block is
// aligned by childAlignment.
// Grid: cells of cellSize in rows or columns from the start corner; the block
// of cells is aligned by childAlignment.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Text.h"

namespace engine {

class RectTransform;

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Places the children now.
    virtual void SetLayout() = 0;
    // The size that holds every child with the padding.
    virtual Vec2 PreferredSize() const = 0;
    // Children that take part: active, with a RectTransform, not ignoreLayout.
    std::vector<RectTransform*> LayoutChildren() const;

protected:
    // Places a child at (x, y) from the inner top-left corner, with a size.
    void Place(RectTransform* child, float x, float y, float w, float h, bool setW, bool setH) const;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    void SetLayout() override;
    Vec2 PreferredSize() const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(int axis) : axis_(axis) {}

private:
    int axis_;   // 0 horizontal, 1 vertical
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(0) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(1) {}
};

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void SetLayout() override;
    Vec2 PreferredSize() const override;
    // Columns and rows for `count` children in the current rectangle.
    void GridSize(int count, int* columns, int* rows) const;
};

// The preferred size of a child along an axis (0 x, 1 y).
float PreferredSizeOf(const RectTransform* rt, int axis);

class LayoutRebuilder {
public:
    // Every fitter and group under every canvas.
    static void RebuildAll();
    // The fitters and groups in `root`'s subtree.
    static void ForceRebuildLayoutImmediate(RectTransform* root);
};

} // namespace engine
