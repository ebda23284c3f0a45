/*
 * Plays one seal's stamp as a chain of tweens: InitAnim presses it, and its completion starts
 * EndAnim, which settles it and lights the second burst. Callbacks carry a Ref rather than this
 * and test it, because the component may be gone before a tween or delay ends.
 */
#include "liveops/StampAnimation.h"

#include "engine/Tween.h"
#include "engine/TweenUI.h"
#include "framework/SfxUIController.h"
#include "framework/TarvelInjector.h"

void StampAnimation::OnEnable() {
    // A run cut short by disabling may leave a burst switched on, so each enable starts with them
    // off.
    for (size_t i = 0; i < particle.size(); ++i) SetActivePar(static_cast<int>(i), false);
}

void StampAnimation::InitAnim() {
    if (auto* sfx = TarvelInjector::the().InjectInstance<SfxUIController>()) sfx->PlaySound(SfxUI::DailyStamp);
    if (engine::Image* image = sprite.get()) engine::TweenUI::Alpha(image, 1.0f, 0.1f);
    engine::Ref<StampAnimation> self(this);
    engine::Tween::Scale(transform(), 2.0f, kPressSeconds).SetEase(engine::Ease::InOutBack).OnComplete([self] {
        if (auto* s = self.get()) s->EndAnim();
    });
    engine::Tween::DelayedCall(this, 0.2f, [self] { if (auto* s = self.get()) s->SetActivePar(0, true); });
    engine::Tween::DelayedCall(this, 1.0f, [self] { if (auto* s = self.get()) s->SetActivePar(0, false); });
}

void StampAnimation::EndAnim() {
    constexpr float overshoot = 3.0f;   // a harder snap back than the standard back ease
    engine::Ref<StampAnimation> self(this);
    // The curve dips below 0 before it reaches 1: at t = 0.5 it gives 0.25 * (2 - 3) = -0.25, so
    // the scale swells from 2 to 2.25 before it drops to 1.
    engine::Tween::Scale(transform(), 1.0f, kSettleSeconds)
        .SetDelay(kSettleDelay)
        .SetEase([](float t) { return t * t * ((overshoot + 1) * t - overshoot); })
        .OnComplete([self] {
            StampAnimation* s = self.get();
            if (!s) return;
            // This is reached about 0.9 s after InitAnim: 0.3 press, 0.3 delay, 0.3 settle.
            s->SetActivePar(1, true);
            engine::Tween::DelayedCall(s, 1.0f, [self] { if (auto* t = self.get()) t->SetActivePar(1, false); });
        });
}

void StampAnimation::SetActivePar(int pose, bool bo) {
    if (pose < 0 || pose >= static_cast<int>(particle.size())) return;
    if (engine::GameObject* p = particle[static_cast<size_t>(pose)].get()) p->SetActive(bo);
}
