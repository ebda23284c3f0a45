#pragma once
// The persistent root of the loader scene. Its direct children (persistent
// services and displays placed by the scene) stay inactive until start-up
// loading has ended; then it wakes them all.
#include "engine/Component.h"

class GlobalController : public engine::Component {
public:
    void Awake() override;
    void OnDestroy() override;
    void ActivateMe();
};
