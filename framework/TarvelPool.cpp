/*
 * Keeps two lists: poolObjects_ holds the copies made here, inactiveObjects_ those waiting to be
 * reused. Deactivating a copy runs OnDisable, which queues it at the back through ReturnToPool,
 * and GetInstance takes from the front. GetInstance drops destroyed entries before it chooses, so
 * the later steps can use the references unchecked.
 */
#include "framework/TarvelPool.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "framework/LogHelper.h"

namespace {
bool Gone(const engine::Ref<PoolInstance>& r) { return !r || r->IsDestroying() || r->gameObject()->IsDestroying(); }
} // namespace

void PoolInstance::OnDisable() {
    if (pool) pool->ReturnToPool(this);
}

void TarvelPool::Awake() { ready_ = true; }

void TarvelPool::ReturnToPool(PoolInstance* instance) {
    if (!ready_ || instance->IsDestroying() || instance->gameObject()->IsDestroying()) return;
    // A second entry for the same object would hand it to two callers.
    for (auto& r : inactiveObjects_)
        if (r.get() == instance) return;   // already waiting
    inactiveObjects_.emplace_back(instance);
}

void TarvelPool::ForgetDestroyed() {
    // Destroyed copies also stop counting towards maxPoolSize, which makes room for new ones.
    std::erase_if(poolObjects_, Gone);
    std::erase_if(inactiveObjects_, Gone);
}

PoolInstance* TarvelPool::MakeCopy() {
    engine::Engine::BuildScope scope;
    engine::GameObject* copy = nullptr;
    if (template_) copy = template_(nullptr);
    else if (!templatePath.empty()) copy = engine::Resources::Instantiate(templatePath);
    if (!copy) {
        LogHelper::LogError("the pool has no template to copy");
        return nullptr;
    }
    auto* instance = copy->AddComponent<PoolInstance>();
    // Until this is set, a deactivation of the copy finds no pool and queues nothing.
    instance->pool = engine::Ref<TarvelPool>(this);
    poolObjects_.emplace_back(instance);
    return instance;
}

PoolInstance* TarvelPool::GetInstance(bool setActive) {
    if (!ready_) {
        LogHelper::LogWarning("the pool is asked for an instance before it became active");
        return nullptr;
    }
    ForgetDestroyed();
    PoolInstance* taken = nullptr;
    if (!inactiveObjects_.empty()) {
        taken = inactiveObjects_.front().get();
        inactiveObjects_.pop_front();
    } else if (maxPoolSize == -1 || static_cast<int>(poolObjects_.size()) < maxPoolSize) {
        // With maxPoolSize 3, two copies allow a third (2 < 3), but three do not. If the copy
        // fails, no instance in use is taken instead.
        taken = MakeCopy();
    } else if (fifoWhenFull && !poolObjects_.empty()) {
        // On equal times the copy made first wins, as min_element returns the first minimum.
        auto oldest = std::min_element(poolObjects_.begin(), poolObjects_.end(),
                                       [](const engine::Ref<PoolInstance>& a, const engine::Ref<PoolInstance>& b) {
                                           return a->lastInstancedTime < b->lastInstancedTime;
                                       });
        taken = oldest->get();
    }
    if (!taken) return nullptr;
    taken->lastInstancedTime = engine::Time::time();
    if (setActive) taken->gameObject()->SetActive(true);
    return taken;
}
