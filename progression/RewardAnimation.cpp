/*
 * Shows a granted amount on a pop-up that grows, fades and goes. ShowMoney instantiates the
 * template and passes the amount through SetDataMoney and SetDataText, which writes the text and
 * starts Animate.
 */
#include "progression/RewardAnimation.h"

#include "engine/Graphic.h"
#include "engine/Numbers.h"
#include "engine/Resources.h"
#include "engine/Tween.h"
#include "engine/TweenUI.h"

void RewardAnimation::Initialize() {
    if (!myTransform) myTransform = gameObject();
}

void RewardAnimation::SetDataMoney(int moneyReward) { SetDataText(engine::Numbers::Grouped(moneyReward)); }

void RewardAnimation::SetDataText(const std::string& data) {
    Initialize();
    if (textReward) textReward->text = data;
    Animate();
}

void RewardAnimation::Animate() {
    engine::GameObject* root = myTransform.get();
    if (!root) return;
    root->transform()->localScale = {0.5f, 0.5f, 0.05f};
    // Earlier tweens are ended so that setting new data restarts the growth instead of competing
    // with it.
    engine::Tween::Kill(root);
    if (textReward) engine::Tween::Kill(textReward.get());
    engine::Tween::Scale(root->transform(), engine::Vec3{1, 1, 1}, kGrowSeconds)
        .SetEase(engine::Ease::InOutQuad)
        .SetUpdate(true);
    const engine::Color gone{1, 1, 1, 0};
    if (engine::Text* text = textReward.get()) engine::TweenUI::Color(text, gone, kFadeSeconds).SetDelay(kGrowSeconds).SetUpdate(true);
    if (auto* graphic = root->GetComponent<engine::Graphic>())
        engine::TweenUI::Color(graphic, gone, kFadeSeconds).SetDelay(kGrowSeconds).SetUpdate(true);
    // Growth and fade take 1.5 + 0.75 = 2.25 s, the same as the lifetime. The lifetime counts game
    // time while the tweens ask for SetUpdate(true), so slowed time keeps the faded pop-up around
    // longer.
    Invoke("Destroy", [this] { engine::Destroy(gameObject()); }, kLifetime);
}

engine::GameObject* RewardAnimation::ShowMoney(const std::string& path, int amount) {
    engine::GameObject* popup = engine::Resources::Instantiate(path);
    if (!popup) return nullptr;
    if (auto* animation = popup->GetComponent<RewardAnimation>()) animation->SetDataMoney(amount);
    return popup;
}
