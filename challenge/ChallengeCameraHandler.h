#pragma once
// Fits the archery camera's vertical field of view to the screen's shape, so
// the view's width stays nearly the same from 4:3 to 2:1.
#include "engine/Component.h"

class ChallengeCameraHandler : public engine::Component {
public:
    static constexpr float ratio43 = 4.0f / 3.0f;
    static constexpr float ratio189 = 2.0f;
    float fov18_9 = 10.0f;   // at 4:3 and narrower
    float fov4_3 = 7.0f;     // at 2:1 and wider

    float FieldOfViewFor(float aspect) const;
    void SetCameraFOV();
    void Start() override { SetCameraFOV(); }
};
