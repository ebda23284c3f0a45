#pragma once
// Press feedback: the target grows while the first pointer holds it down and
// shrinks back when it lifts or leaves. Other fingers are ignored.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Tween.h"
#include "engine/UIEvents.h"

class UIButtonScaleEffect : public engine::Component,
                            public engine::IPointerDownHandler,
                            public engine::IPointerUpHandler,
                            public engine::IPointerExitHandler {
public:
    engine::Ref<engine::GameObject> targetObject;   // its transform is scaled
    float scaleAddValue = 0.1f;

    static constexpr float kScaleTime = 0.05f;

    void Start() override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;

private:
    void ScaleTo(engine::Vec3 scale);
    engine::Vec3 initialScale_{1, 1, 1};
    bool started_ = false;
    engine::Tweener tween_;
};
