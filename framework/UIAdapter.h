#pragma once
// The hook for fitting the display around a notched screen. No screen of this
// platform has a notch, so the test is always false and the adaptations do nothing.
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/RectTransform.h"

class UIAdapter : public engine::Component {
public:
    enum class Type { Main = 0, Map = 1 };

    // The first adapter created; later ones do not replace it.
    static inline UIAdapter* instance = nullptr;

    Type type = Type::Main;
    // Panels of the main display and the map that a notch would move.
    std::vector<engine::Ref<engine::RectTransform>> panels;

    void Awake() override;
    void OnDestroy() override;

    static bool IsIPhoneX() { return false; }
    void AdaptWindow(engine::RectTransform* window, float x, float y) {}
    void AdaptMain() {}
    void AdaptMap() {}
};
