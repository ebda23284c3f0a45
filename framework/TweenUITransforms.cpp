/*
 * Moves a target from one anchor to the other by way of Run; the two public calls differ only in
 * which anchor comes first, the duration and the ease. Run places the target on the starting
 * anchor, makes it a child there and starts the position, scale and colour tweens that are
 * switched on. They share one time and ease, so the last one started can carry the completion
 * callback for the whole run.
 */
#include "framework/TweenUITransforms.h"

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "framework/LogHelper.h"

void TweenUITransforms::TweenFromTo() { Run(fromTransform.get(), toTransform.get(), tweenFromToTime, tweenFromToType); }

void TweenUITransforms::TweenToFrom() { Run(toTransform.get(), fromTransform.get(), tweenToFromTime, tweenToFromType); }

void TweenUITransforms::Run(engine::RectTransform* a, engine::RectTransform* b, float time, engine::Ease ease) {
    if (!target || !a || !b) {
        LogHelper::LogWarning("a tween needs its target and both anchors");
        return;
    }
    engine::RectTransform* t = target.get();
    // An earlier run has to stop before the target is placed, or its tweens would keep writing to
    // the same rectangle as the new ones.
    engine::Tween::Kill(t->gameObject());

    t->transform()->SetPosition(a->transform()->position());
    t->transform()->SetParent(a->transform(), true);

    engine::Tweener last;
    if (tweenPosition) {
        // As a child of a, the target needs the offset between the anchors as its goal: a at (10,
        // 20) and b at (110, 50) give (100, 30). The two positions are subtracted as they stand,
        // so they have to be measured from the same origin.
        const engine::Vec2 to = b->anchoredPosition() - a->anchoredPosition();
        engine::Ref<engine::RectTransform> rt(t);
        last = engine::Tween::To(
                   t, [rt] { return rt ? rt->anchoredPosition() : engine::Vec2{}; },
                   [rt](engine::Vec2 v) {
                       if (rt) rt->SetAnchoredPosition(v);
                   },
                   to, time)
                   .SetEase(ease)
                   .SetUpdate(true);
    }
    if (tweenScale) last = engine::Tween::Scale(t->transform(), b->transform()->localScale, time).SetEase(ease).SetUpdate(true);
    if (tweenAlpha) {
        for (auto& fade : alphaFadeTargets) {
            if (!fade) continue;
            if (auto* image = fade->GetComponent<engine::Image>()) {
                // Set at once because the tween reads its starting value from the image's current
                // colour.
                image->color = fromColor;
                engine::Ref<engine::Image> ref(image);
                last = engine::Tween::Color(
                           image, [ref] { return ref ? ref->color : engine::Color{}; },
                           [ref](engine::Color c) {
                               if (ref) ref->color = c;
                           },
                           toColor, time)
                           .SetEase(ease)
                           .SetUpdate(true);
            }
            if (auto* text = fade->GetComponent<engine::Text>()) {
                text->color = fromColor;
                engine::Ref<engine::Text> ref(text);
                last = engine::Tween::Color(
                           text, [ref] { return ref ? ref->color : engine::Color{}; },
                           [ref](engine::Color c) {
                               if (ref) ref->color = c;
                           },
                           toColor, time)
                           .SetEase(ease)
                           .SetUpdate(true);
            }
        }
    }
    // With the switches off, or with fades that find no image or text, no tween exists: nothing is
    // signalled and the target stays under a.
    if (!last.IsValid()) return;
    engine::Ref<TweenUITransforms> self(this);
    last.OnComplete([self] {
        if (self) self->Completed();
    });
}

void TweenUITransforms::Completed() {
    // The signal goes out before the change of parent, so listeners still find the target under
    // the anchor it started from.
    onTweenCompleted.Dispatch();
    if (target && toTransform) target->transform()->SetParent(toTransform->transform(), true);
}
