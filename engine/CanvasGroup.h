#pragma once
// Alpha and touch switches for a whole subtree: its alpha multiplies every
// image and text below it, interactable=false disables the buttons below it,
// blocksRaycasts=false lets touches pass through everything below it.
// Groups multiply down the tree unless one sets ignoreParentGroups.
#include "engine/Component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined effect of the groups on `go` and above it.
    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect EffectOn(const GameObject* go);
    // Applies the groups on one object to an effect inherited from above.
    static Effect Apply(const GameObject* go, Effect inherited);
};

} // namespace engine
