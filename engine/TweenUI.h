#pragma once
// Tweens of UI widgets and sprites: colours, alpha, fill amounts and anchored
// positions. Each tween's target is the widget, so Tween::Kill(widget) or
// Tween::Kill(its object) stops it, and it dies with the widget.
#include "engine/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class SpriteRenderer;

class TweenUI {
public:
    static Tweener Color(Graphic* g, engine::Color to, float duration);
    static Tweener Alpha(Graphic* g, float to, float duration);
    static Tweener Color(SpriteRenderer* s, engine::Color to, float duration);
    static Tweener Alpha(SpriteRenderer* s, float to, float duration);
    static Tweener Alpha(CanvasGroup* group, float to, float duration);
    static Tweener Fill(Image* image, float to, float duration);
    static Tweener AnchoredPosition(RectTransform* rect, Vec2 to, float duration);
    static Tweener AnchoredX(RectTransform* rect, float to, float duration);
    static Tweener AnchoredY(RectTransform* rect, float to, float duration);
};

} // namespace engine
