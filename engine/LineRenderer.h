#pragma once
// A line drawn through points: a trajectory preview, a trail. Headless it only
// keeps its points and colour (tests read them); the window draws it as dots
// along its segments, through the camera the screen shows.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class LineRenderer : public Component {
public:
    // Local to the object unless useWorldSpace.
    std::vector<Vec3> positions;
    bool useWorldSpace = false;
    Color color = Color::white();   // the material's colour
    float widthPixels = 4.0f;       // dot size on screen
    int sortingOrder = 0;

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int count);
    void SetPosition(int index, Vec3 position);   // out of range: ignored
    Vec3 GetPosition(int index) const;            // out of range: the origin
    Vec3 WorldPosition(int index) const;
    bool isVisible() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The lines that draw, in the order they were switched on.
    static const std::vector<LineRenderer*>& Drawn();

private:
    void Unlist();
};

} // namespace engine
