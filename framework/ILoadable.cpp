/*
 * Keeps a manager's load state; both flags are set before the event so that listeners can read the
 * result.
 */
#include "framework/ILoadable.h"

#include "engine/GameObject.h"

namespace BriselSDK {

void ILoadable::OnEnable() { Id = gameObject()->name; }

void ILoadable::FinishedLoading(bool success) {
    IsAvailable = success;
    IsLoaded = true;
    if (OnFinishedLoading.Count() > 0) OnFinishedLoading.Invoke(Id);
}

} // namespace BriselSDK
