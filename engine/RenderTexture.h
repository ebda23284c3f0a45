#pragma once
// An image a camera draws into instead of the screen, shown in the interface by
// a RawImage. There is no GPU here: a render keeps what the camera sees as a
// list of shapes in the texture's pixels (top-left origin), which the window
// and the headless screenshot draw inside the RawImage's box and tests read.
#include <memory>
#include <string>
#include <vector>

#include "engine/Graphic.h"
#include "engine/Math.h"

namespace engine {

class Camera;

enum class RenderTextureFormat { ARGB32, RGB565 };
enum class FilterMode { Point, Bilinear, Trilinear };

class RenderTexture {
public:
    struct Shape {
        std::string sprite;   // the sprite's name (the object's when it has none)
        Rect rect{};          // texture pixels, top-left origin
        Color color{};
    };

    RenderTexture(int width, int height, int depth, RenderTextureFormat format = RenderTextureFormat::ARGB32)
        : width_(width), height_(height), depth_(depth), format_(format) {}

    FilterMode filterMode = FilterMode::Bilinear;
    Color background{0, 0, 0, 0};

    int width() const { return width_; }
    int height() const { return height_; }
    int depth() const { return depth_; }
    RenderTextureFormat format() const { return format_; }

    // The storage exists from Create until Release; a released texture shows nothing.
    bool Create();
    void Release();
    bool IsCreated() const { return created_; }

    // What the last render drew (empty until then and after a release).
    const std::vector<Shape>& shapes() const { return shapes_; }
    // Redraws through the camera that draws into it; false without one.
    bool Render();

    // Kept by Camera::targetTexture.
    void SetCamera(Camera* camera) { camera_ = camera; }
    Camera* camera() const { return camera_; }
    void SetShapes(std::vector<Shape> shapes) { shapes_ = std::move(shapes); }

private:
    int width_, height_, depth_;
    RenderTextureFormat format_;
    bool created_ = false;
    Camera* camera_ = nullptr;
    std::vector<Shape> shapes_;
};

// A UI picture of a texture (a camera's render target).
class RawImage : public Graphic {
public:
    std::shared_ptr<RenderTexture> texture;
};

} // namespace engine
