#pragma once
// One weekly seal's stamp: pressed down large and settled back, with two
// bursts. The bursts are plain objects switched on and off; their emitters
// belong to the engine's particle system.
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"

class StampAnimation : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> particle;   // 0 while pressed, 1 once settled
    engine::Ref<engine::Image> sprite;

    static constexpr float kPressSeconds = 0.3f;
    static constexpr float kSettleDelay = 0.3f;
    static constexpr float kSettleSeconds = 0.3f;

    void OnEnable() override;
    void InitAnim();
    void EndAnim();
    void SetActivePar(int pose, bool bo);
};
