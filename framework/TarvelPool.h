#pragma once
// A pool of copies of one template. GetInstance hands out an instance that was
// deactivated since it was last taken, else a new copy while the pool is below
// maxPoolSize, else (with fifoWhenFull) the instance handed out longest ago,
// even though it is still in use, else nothing.
//
// The pool serves once it has first become active. Instances that were
// destroyed are forgotten when the pool next looks at them.
#include <deque>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Resources.h"

class TarvelPool;

// Added to every pooled object; it returns the object to its pool when the
// object is deactivated.
class PoolInstance : public engine::Component {
public:
    engine::Ref<TarvelPool> pool;
    float lastInstancedTime = 0;   // game time of the last hand-out

    void OnDisable() override;
};

class TarvelPool : public engine::Component {
public:
    // The template: a builder, or else the path of a registered template.
    engine::TemplateBuilder template_;
    std::string templatePath;
    int maxPoolSize = -1;          // -1: no limit
    bool fifoWhenFull = false;

    void Awake() override;

    // Null when there is nothing to hand out (or the pool is not active yet).
    PoolInstance* GetInstance(bool setActive);

    const std::vector<engine::Ref<PoolInstance>>& poolObjects() const { return poolObjects_; }
    size_t InactiveCount() const { return inactiveObjects_.size(); }

private:
    friend class PoolInstance;
    void ReturnToPool(PoolInstance* instance);
    PoolInstance* MakeCopy();
    void ForgetDestroyed();

    bool ready_ = false;
    std::vector<engine::Ref<PoolInstance>> poolObjects_;
    std::deque<engine::Ref<PoolInstance>> inactiveObjects_;
};
