/*
 * Sets the camera's field of view once at start, from its aspect ratio.
 */
#include "challenge/ChallengeCameraHandler.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/GameObject.h"

float ChallengeCameraHandler::FieldOfViewFor(float aspect) const {
    const float t = std::clamp((aspect - ratio43) / (ratio189 - ratio43), 0.0f, 1.0f);
    // At 16:9, t is about 0.67, which gives 10 - 2 = 8 degrees.
    return fov18_9 + t * (fov4_3 - fov18_9);
}

void ChallengeCameraHandler::SetCameraFOV() {
    if (auto* camera = gameObject()->GetComponent<engine::Camera>()) camera->fieldOfView = FieldOfViewFor(camera->aspect());
}
