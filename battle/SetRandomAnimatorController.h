#pragma once
// Gives its object's animator one of several controllers when it is created.
#include <memory>
#include <vector>

#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/Component.h"
#include "engine/Ref.h"

class SetRandomAnimatorController : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    std::vector<std::shared_ptr<const engine::AnimatorController>> controllers;

    void Awake() override;
};
