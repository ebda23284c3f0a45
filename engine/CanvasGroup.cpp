/*
 * Folds the canvas groups from the root down to an object into one alpha and two touch switches.
 */
#include "engine/CanvasGroup.h"

#include <vector>

#include "engine/GameObject.h"

namespace engine {

CanvasGroup::Effect CanvasGroup::Apply(const GameObject* go, Effect e) {
    for (auto& c : go->components()) {
        auto* g = dynamic_cast<CanvasGroup*>(c.get());
        if (!g || g->IsDestroying() || !g->enabled()) continue;
        // The reset comes before the group's own values, so under an inherited alpha of 0.5 a
        // group of 0.8 gives 0.8, not 0.4.
        if (g->ignoreParentGroups) e = Effect{};
        e.alpha *= Mathf::Clamp01(g->alpha);
        e.interactable = e.interactable && g->interactable;
        e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
    }
    return e;
}

CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject* go) {
    std::vector<const GameObject*> chain;
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) chain.push_back(t->gameObject());
    Effect e;
    for (size_t i = chain.size(); i-- > 0;) e = Apply(chain[i], e);   // an ignoreParentGroups group starts afresh
    return e;
}

} // namespace engine
