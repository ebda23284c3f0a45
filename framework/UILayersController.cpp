/*
 * Keeps the open windows in an array, with the base layer in slot 0 and currentLayerIndex marking
 * the top. AddLayer gives the caller a copy of its record, and later calls hand that copy back.
 * Since removing a slot shifts the ones above it, SlotOf finds a window by its object's id when
 * the index no longer fits. Closing takes the slot out first, then hides the window, signals, and
 * shows again a window that the closed one had hidden. DropDestroyedLayers runs ahead of many
 * operations so that they see a live top window.
 */
#include "framework/UILayersController.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "framework/LogHelper.h"
#include "framework/TarvelInjector.h"

// Built from the same three values that equality compares, so equal records hash alike.
size_t UILayer::Hash() const {
    return std::hash<int>{}(index) + std::hash<uint64_t>{}(instanceId_) + std::hash<bool>{}(disableLastLayer);
}

// The dialogs obtain the controller from the injector in their own Awake, so it has to be
// registered before they ask.
void UILayersController::Awake() { TarvelInjector::the().SetObject<UILayersController>(this); }

void UILayersController::LateUpdate() { DropDestroyedLayers(); }

UILayer UILayersController::AddLayer(engine::GameObject* newLayer, bool disableLastLayer) {
    DropDestroyedLayers();
    // Slot 0 is the base, which leaves slots 1 to 15 for windows. At index 15 the push is refused,
    // because the next slot would be 16, past the end of the array. The refused window is not
    // activated here.
    if (currentLayerIndex >= MAX_LAYER_COUNT - 1) {
        LogHelper::LogWarning("the layer stack is full; " + (newLayer ? newLayer->name : std::string("a window")) +
                              " is not on it");
        return UILayer();
    }
    if (!newLayer) {
        LogHelper::LogWarning("no window to push");
        return UILayer();
    }
    if (disableLastLayer) {
        if (engine::GameObject* below = layers[static_cast<size_t>(currentLayerIndex)].instance.get())
            below->SetActive(false);
    }
    ++currentLayerIndex;
    newLayer->SetActive(true);
    UILayer record(currentLayerIndex, newLayer, disableLastLayer);
    layers[static_cast<size_t>(currentLayerIndex)] = record;
    layerOpened.Dispatch(record);
    onLayerOpen.Dispatch();
    return record;
}

// onLayerClose is raised here, before the layer changes. A window closed under another one goes
// straight to the record overload and raises only layerClosed.
bool UILayersController::CloseLayer(int layerIndex, bool destroyLayer) {
    if (layerIndex < 1 || layerIndex > currentLayerIndex) return false;
    onLayerClose.Dispatch();
    return CloseLayer(UILayer(layers[static_cast<size_t>(layerIndex)]), destroyLayer);
}

bool UILayersController::CloseLayer(const UILayer& layer, bool destroyLayer) {
    if (layer.index <= 0 || !layer.instance) return false;
    const int slot = SlotOf(layer);
    if (slot < 1) {
        // Closing a record twice would lower the stack under the windows still on it.
        LogHelper::LogWarning(layer.instance->name + " is not on the layer stack");
        return false;
    }
    MarkClosedThisFrame();
    // Copied before RemoveSlot overwrites the slot, as the steps below still need its object and
    // flag.
    const UILayer closed = layers[static_cast<size_t>(slot)];
    const bool wasTop = slot == currentLayerIndex;
    // Done before the window is hidden and the signal sent, so listeners that ask for the top
    // layer get the new one.
    RemoveSlot(slot);
    if (destroyLayer) engine::Destroy(closed.instance.get());
    else closed.instance->SetActive(false);
    layerClosed.Dispatch(closed);
    // Say the second of three windows hid the first and the third hid nothing. Closing the second
    // moves the third into slot 2, and the first, in slot 1, is shown again. Had the third hidden
    // the window below it, the first would stay hidden.
    if (wasTop) ReshowTopIfHidden(closed);
    else if (closed.disableLastLayer && !layers[static_cast<size_t>(slot)].disableLastLayer) {
        // The window that moved into the slot did not hide the one below the closed window.
        const UILayer below = layers[static_cast<size_t>(slot - 1)];
        if (below.instance) {
            below.instance->SetActive(true);
            layerOpened.Dispatch(below);
        }
    }
    return true;
}

bool UILayersController::CloseLastLayer(bool destroyLayer) {
    DropDestroyedLayers();
    return CloseLayer(currentLayerIndex, false);
}

bool UILayersController::CloseOwnLayer(const UILayer& layer) {
    if (IsCurrentLayer(layer)) return CloseLastLayer(false);
    if (!layer.HasInstance()) return false;   // never on the stack (it was full)
    return CloseLayer(layer, false);
}

void UILayersController::CloseAllLayers(bool destroyLayerers) {
    DropDestroyedLayers();
    // Every pass removes a slot, so this ends after at most the stack's size.
    for (int guard = 0; currentLayerIndex > 0 && guard < MAX_LAYER_COUNT; ++guard) {
        if (CloseLayer(currentLayerIndex, false)) continue;
        LogHelper::LogWarning("dropping a layer that could not be closed");
        MarkClosedThisFrame();
        // Follows the order of a normal close but leaves the window itself alone, so listeners and
        // the window below are still served.
        const UILayer dropped = layers[static_cast<size_t>(currentLayerIndex)];
        RemoveSlot(currentLayerIndex);
        layerClosed.Dispatch(dropped);
        ReshowTopIfHidden(dropped);
    }
}

void UILayersController::SetBaseLayer(engine::GameObject* baseObject) {
    // The cleared windows get no layerClosed signal. Records they still hold are no longer found,
    // so IsOnStack answers false for them.
    layers.fill(UILayer());
    if (baseObject) baseObject->SetActive(true);
    layers[0] = UILayer(0, baseObject, false);
    currentLayerIndex = 0;
}

UILayer UILayersController::currentLayer() {
    DropDestroyedLayers();
    return layers[static_cast<size_t>(currentLayerIndex)];
}

bool UILayersController::onBaseLayer() {
    DropDestroyedLayers();
    return currentLayerIndex == 0;
}

bool UILayersController::AnotherWindowOnTop(const engine::GameObject* own) {
    DropDestroyedLayers();
    if (currentLayerIndex == 0) return false;
    // With a null own, any window above the base counts.
    return !own || layers[static_cast<size_t>(currentLayerIndex)].instanceId() != own->GetInstanceID();
}

bool UILayersController::IsCurrentLayer(const UILayer& layer) {
    DropDestroyedLayers();
    // An empty record has id 0, and so does an empty base slot; without this test the two would
    // match.
    if (!layer.HasInstance() || layer.IsDead()) return false;
    return layers[static_cast<size_t>(currentLayerIndex)].instanceId() == layer.instanceId();
}

bool UILayersController::IsOnStack(const UILayer& layer) const { return layer.HasInstance() && SlotOf(layer) >= 1; }

bool UILayersController::TakeBackKey(const UILayer& layer) {
    // The key is marked used only after the layer proves to be on top, so a lower window that asks
    // first leaves the press for the top one.
    if (!engine::Input::GetBackKeyDown() || engine::Input::BackKeyUsed()) return false;
    if (!IsCurrentLayer(layer)) return false;
    engine::Input::UseBackKey();
    return true;
}

bool UILayersController::TakeBackKeyAnyLayer() { return engine::Input::TakeBackKey(); }

void UILayersController::DropDestroyedLayers() {
    // Going from the top down, a removal shifts only slots already checked, so none is skipped.
    // With slots 2 and 3 of four dead, the fourth window moves to 3 and then to 2, and slot 1 is
    // checked last. The base in slot 0 is never dropped.
    for (int slot = currentLayerIndex; slot >= 1; --slot) {
        if (!layers[static_cast<size_t>(slot)].IsDead()) continue;
        LogHelper::LogWarning("a window was destroyed without closing its layer " + std::to_string(slot) +
                              "; dropping it");
        MarkClosedThisFrame();
        const UILayer dropped = layers[static_cast<size_t>(slot)];
        const bool wasTop = slot == currentLayerIndex;
        RemoveSlot(slot);
        layerClosed.Dispatch(dropped);
        if (wasTop) ReshowTopIfHidden(dropped);
    }
}

void UILayersController::MarkClosedThisFrame() {
    layerClosedThisFrame = true;
    // Several closes in one frame share a single reset at its end.
    if (clearScheduled_) return;
    engine::Engine* e = engine::Engine::Current();
    if (!e) return;
    clearScheduled_ = true;
    // The callback may outlive the controller, so it holds a Ref and does nothing when the object
    // is gone.
    engine::Ref<UILayersController> self(this);
    e->AtEndOfFrame([self] {
        if (UILayersController* c = self.get()) {
            c->layerClosedThisFrame = false;
            c->clearScheduled_ = false;
        }
    });
}

// Removing slot 1 of three moves 2 to 1 and 3 to 2, empties slot 3 and lowers the top to 2. Moved
// records are renumbered so that index matches slot, but copies held by the windows keep their old
// number.
void UILayersController::RemoveSlot(int slot) {
    for (int i = slot; i < currentLayerIndex; ++i) {
        layers[static_cast<size_t>(i)] = layers[static_cast<size_t>(i + 1)];
        layers[static_cast<size_t>(i)].index = i;
    }
    layers[static_cast<size_t>(currentLayerIndex)] = UILayer();
    --currentLayerIndex;
}

void UILayersController::ReshowTopIfHidden(const UILayer& closed) {
    if (!closed.disableLastLayer) return;
    // Works only after RemoveSlot, when the top is the layer that lay under the closed one. It is
    // copied because a listener of layerOpened may change the array.
    const UILayer top = layers[static_cast<size_t>(currentLayerIndex)];
    if (!top.instance) return;
    top.instance->SetActive(true);
    layerOpened.Dispatch(top);
}

int UILayersController::SlotOf(const UILayer& layer) const {
    // The recorded index is tried first and is right unless a layer below was removed. A record
    // with index 3 whose window has moved to slot 2 fails here and is found by the search. The
    // result can be 0 for the base, so callers treat anything under 1 as not on the stack.
    if (layer.index <= currentLayerIndex && layers[static_cast<size_t>(layer.index)].instanceId() == layer.instanceId())
        return layer.index;
    for (int i = currentLayerIndex; i >= 1; --i)
        if (layers[static_cast<size_t>(i)].instanceId() == layer.instanceId()) return i;
    return -1;
}
