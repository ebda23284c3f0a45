/*
 * Stores a line's points with range-checked access and keeps one shared list of the lines that are
 * switched on. OnEnable adds a line; OnDisable and OnDestroy both take it out, because the list
 * holds raw pointers.
 */
#include "engine/LineRenderer.h"

#include <algorithm>

#include "engine/GameObject.h"

namespace engine {
namespace {
std::vector<LineRenderer*>& Lines() {
    static std::vector<LineRenderer*> lines;
    return lines;
}
} // namespace

// A negative count empties the line.
void LineRenderer::SetPositionCount(int count) { positions.resize(static_cast<size_t>(std::max(count, 0))); }

void LineRenderer::SetPosition(int index, Vec3 position) {
    if (index >= 0 && index < positionCount()) positions[static_cast<size_t>(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions[static_cast<size_t>(index)] : Vec3{};
}

Vec3 LineRenderer::WorldPosition(int index) const {
    const Vec3 p = GetPosition(index);
    return useWorldSpace ? p : gameObject()->transform()->TransformPoint(p);
}

// Needs two points, since one makes no segment. Drawn does not check this, so a listed line may
// still be invisible here.
bool LineRenderer::isVisible() const {
    return enabled() && gameObject()->activeInHierarchy() && !IsDestroying() && positions.size() >= 2;
}

void LineRenderer::OnEnable() {
    auto& lines = Lines();
    // Keeps a line that is already listed from getting a second entry.
    if (std::find(lines.begin(), lines.end(), this) == lines.end()) lines.push_back(this);
}

void LineRenderer::Unlist() {
    auto& lines = Lines();
    lines.erase(std::remove(lines.begin(), lines.end(), this), lines.end());
}

void LineRenderer::OnDisable() { Unlist(); }
void LineRenderer::OnDestroy() { Unlist(); }

const std::vector<LineRenderer*>& LineRenderer::Drawn() { return Lines(); }

} // namespace engine
