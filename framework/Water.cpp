/*
 * Moves the offset even while the graphic is disabled, so a re-enabled texture resumes where it
 * would have scrolled to.
 */
#include "framework/Water.h"

#include "engine/Engine.h"

void Water::Awake() { renderer_ = GetComponent<engine::Graphic>(); }

void Water::Update() {
    uvOffset = uvOffset + uvAnimationRate * engine::Time::deltaTime();
    if (!renderer_ || !renderer_->enabled()) return;
    renderer_->SetMaterialFloat(textureName + "_OffsetX", uvOffset.x);
    renderer_->SetMaterialFloat(textureName + "_OffsetY", uvOffset.y);
}
