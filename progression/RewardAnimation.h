#pragma once
// The floating pop-up with an amount just granted: it grows in, fades out and
// removes itself. Anything that grants gold or gems may show one.
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Text.h"

class RewardAnimation : public engine::Component {
public:
    static constexpr float kGrowSeconds = 1.5f;
    static constexpr float kFadeSeconds = 0.75f;
    static constexpr float kLifetime = 2.25f;   // game time

    engine::Ref<engine::Text> textReward;
    engine::Ref<engine::GameObject> myTransform;   // the pop-up's rectangle (the root by default)

    // "###,###,##0" of the amount, then the animation.
    void SetDataMoney(int moneyReward);
    void SetDataText(const std::string& data);

    // Instantiates a pop-up template and shows the amount on it; the object,
    // or null when the template is missing. A root without the component still
    // gives the object (the grant is the caller's, never the pop-up's).
    static engine::GameObject* ShowMoney(const std::string& path, int amount);

private:
    void Initialize();
    void Animate();
};
