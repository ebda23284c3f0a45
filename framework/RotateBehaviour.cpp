/*
 * Multiplying by deltaTime turns 90 degrees per second into 1.8 degrees for a 0.02 s step.
 */
#include "framework/RotateBehaviour.h"

#include "engine/Engine.h"

void RotateBehaviour::FixedUpdate() { transform()->Rotate(RotationAmount * engine::Time::deltaTime()); }
