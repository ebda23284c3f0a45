/*
 * Tracks whether the texture's storage exists, and redraws through its camera only between Create
 * and Release when a camera is set.
 */
#include "engine/RenderTexture.h"

#include "engine/Camera.h"

namespace engine {

bool RenderTexture::Create() {
    if (width_ <= 0 || height_ <= 0) return false;
    created_ = true;
    return true;
}

void RenderTexture::Release() {
    created_ = false;
    shapes_.clear();
}

bool RenderTexture::Render() {
    if (!camera_ || !created_) return false;
    return camera_->Render();
}

} // namespace engine
