/*
 * Runs the defeat banner as two chained tweens: the end of the fade-in starts the delayed
 * fade-out, and the end of that destroys the object. With the default times this takes 0.5 + 0.5 +
 * 0.5 = 1.5 seconds. The callbacks hold a Ref and test it, so they do nothing once the banner is
 * gone.
 */
#include "battle/MessageLose.h"

#include "engine/GameObject.h"

using engine::Color;

void MessageLose::Paint(Color c) {
    // The casts give the list one element type; unset widgets stay null and are skipped.
    for (auto* g : {static_cast<engine::Graphic*>(imageBackground.get()), static_cast<engine::Graphic*>(imageSkull.get()),
                    static_cast<engine::Graphic*>(imageBow.get()), static_cast<engine::Graphic*>(textDefeat.get())})
        if (g) g->color = c;
}

void MessageLose::Start() {
    Paint(colorOff);
    engine::Ref<MessageLose> me(this);
    engine::Tween::Value(gameObject(), colorOff, colorOn, animationAppearTime, [me](Color c) {
        if (MessageLose* m = me.get()) m->Paint(c);
    })
        .SetEase(easeAppearAnimation)
        .SetUpdate(true)
        .OnComplete([me] {
            MessageLose* m = me.get();
            if (!m) return;
            engine::Tween::Value(m->gameObject(), m->colorOn, m->colorOff, m->animationDessappearTime, [me](Color c) {
                if (MessageLose* x = me.get()) x->Paint(c);
            })
                .SetDelay(m->animationDelayTime)
                .SetEase(m->easeDessappearAnimation)
                .SetUpdate(true)
                .OnComplete([me] {
                    if (MessageLose* x = me.get()) engine::Destroy(x->gameObject());
                });
        });
}
