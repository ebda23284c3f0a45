/*
 * Plays the victory banner with tweens that run side by side: one fades the widgets through Paint,
 * one fades the optional backing window, and one per sword moves it to its resting place. Only the
 * end of the widget fade leads on to Disappear, whose own widget fade destroys the object. With
 * the header's times the banner lasts 0.8 + 1.35 + 0.2 = 2.35 seconds.
 */
#include "battle/MessageWin.h"

#include "engine/GameObject.h"
#include "engine/Tween.h"

using engine::Color;

void MessageWin::Paint(Color c) {
    for (auto* g : {static_cast<engine::Graphic*>(imageBackground.get()), static_cast<engine::Graphic*>(imageSwordATop.get()),
                    static_cast<engine::Graphic*>(imageSwordABottom.get()), static_cast<engine::Graphic*>(imageSwordBTop.get()),
                    static_cast<engine::Graphic*>(imageSwordBBottom.get()), static_cast<engine::Graphic*>(textWin.get())})
        if (g) g->color = c;
}

// Started on the first frame rather than at creation, so the banner's widgets
// (filled in by its template after the component is added) are all there.
void MessageWin::Start() {
    Paint(colorOff);
    // The window is left out of Paint because it fades to colorBlackOn, half-transparent black,
    // and not to colorOn.
    if (engine::Image* back = imageBackgroundWindow.get()) back->color = colorOff;
    const std::array<engine::RectTransform*, 2> swords{transformSwordA.get(), transformSwordB.get()};
    const engine::Vec2 offsets[2] = {{-200.0f, 200.0f}, {200.0f, 200.0f}};
    for (size_t i = 0; i < 2; ++i)
        if (swords[i]) {
            // The resting place must be read before the sword is moved, since it is the glide's
            // target. A sword laid out at (0, 0) with the first offset starts at (-200, 200) and
            // glides back to (0, 0).
            positionFinalSword[i] = swords[i]->anchoredPosition();
            swords[i]->SetAnchoredPosition(positionFinalSword[i] + offsets[i]);
        }

    engine::GameObject* self = gameObject();
    engine::Ref<MessageWin> me(this);
    engine::Tween::Value(self, colorOff, colorOn, animationAppearTime, [me](Color c) {
        if (MessageWin* m = me.get()) m->Paint(c);
    })
        .SetEase(engine::Ease::OutSine)
        .SetUpdate(true)
        .OnComplete([me] {
            // The flag is read once, when the fade-in ends. Clearing it before then keeps the
            // banner up, and this class then never destroys it.
            if (MessageWin* m = me.get(); m && m->disapear) m->Disappear();
        });
    if (engine::Image* back = imageBackgroundWindow.get()) {
        engine::Ref<engine::Image> b(back);
        engine::Tween::Value(self, colorOff, colorBlackOn, animationAppearTime, [b](Color c) {
            if (engine::Image* i = b.get()) i->color = c;
        })
            .SetEase(engine::Ease::OutSine)
            .SetUpdate(true);
    }
    if (engine::Animator* anim = animatorBackground.get()) anim->SetTrigger("StartAnimation");
    // Seconds per sword; both glides end before the 0.8 second fade-in does.
    const float glide[2] = {0.43f, 0.344f};
    for (size_t i = 0; i < 2; ++i)
        if (engine::RectTransform* r = swords[i]) {
            engine::Ref<engine::RectTransform> rr(r);
            engine::Tween::To(
                self, [rr] { return rr ? rr->anchoredPosition() : engine::Vec2{}; },
                [rr](engine::Vec2 v) {
                    if (engine::RectTransform* x = rr.get()) x->SetAnchoredPosition(v);
                },
                positionFinalSword[i], glide[i])
                .SetEase(engine::Ease::OutQuad)
                .SetUpdate(true);
        }
}

// Starts from the fully shown colours, so it is meant to run after the fade-in has finished.
void MessageWin::Disappear() {
    engine::GameObject* self = gameObject();
    engine::Ref<MessageWin> me(this);
    engine::Tween::Value(self, colorOn, colorOff, animationDessappearTime, [me](Color c) {
        if (MessageWin* m = me.get()) m->Paint(c);
    })
        .SetDelay(animationDelayTime)
        .SetEase(engine::Ease::InSine)
        .SetUpdate(true)
        .OnComplete([me] {
            if (MessageWin* m = me.get()) engine::Destroy(m->gameObject());
        });
    // Uses the same delay, time and ease as the widgets so both vanish together; destroying the
    // object is left to the widget tween.
    if (engine::Image* back = imageBackgroundWindow.get()) {
        engine::Ref<engine::Image> b(back);
        engine::Tween::Value(self, colorBlackOn, colorOff, animationDessappearTime, [b](Color c) {
            if (engine::Image* i = b.get()) i->color = c;
        })
            .SetDelay(animationDelayTime)
            .SetEase(engine::Ease::InSine)
            .SetUpdate(true);
    }
}
