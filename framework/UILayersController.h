#pragma once
// The stack of open windows over a base layer (the screen's own display).
//
// Windows push themselves when they are created or initialised and close
// themselves; the stack's close operations only deactivate. Each window reacts
// to the back key in its own per-frame hook, most only while their own layer is
// the top one, so one press closes exactly the top window:
//
//   if (layers->TakeBackKey(layer)) ButtonClose();
//
// A window destroyed without being closed leaves a record that can no longer be
// closed; the stack drops such records (re-showing the layer they hid) whenever
// it is read or changed, so the windows below see themselves on top again and
// closing everything always ends.
#include <array>
#include <cstddef>
#include <functional>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "framework/TarvelSignal.h"

// One layer of the stack, copied by value.
struct UILayer {
    int index = 0;
    engine::Ref<engine::GameObject> instance;
    bool disableLastLayer = false;

    UILayer() = default;
    UILayer(int index_, engine::GameObject* instance_, bool disableLastLayer_)
        : index(index_), instance(instance_), disableLastLayer(disableLastLayer_),
          instanceId_(instance_ ? instance_->GetInstanceID() : 0) {}

    // The record was made for an object (which may have been destroyed since).
    bool HasInstance() const { return instanceId_ != 0; }
    // Made for an object that has since been destroyed.
    bool IsDead() const { return instanceId_ != 0 && !instance; }
    uint64_t instanceId() const { return instanceId_; }

    // All three fields equal; a destroyed object equals no object, itself included.
    bool operator==(const UILayer& o) const {
        return index == o.index && disableLastLayer == o.disableLastLayer && instanceId_ == o.instanceId_ &&
               (instanceId_ == 0 || static_cast<bool>(instance));
    }
    bool operator!=(const UILayer& o) const { return !(*this == o); }
    size_t Hash() const;

private:
    uint64_t instanceId_ = 0;
};

template <>
struct std::hash<UILayer> {
    size_t operator()(const UILayer& l) const { return l.Hash(); }
};

class UILayersController : public engine::Component {
public:
    static constexpr int MAX_LAYER_COUNT = 16;

    std::array<UILayer, MAX_LAYER_COUNT> layers{};
    int currentLayerIndex = 0;
    bool layerClosedThisFrame = false;

    TarvelTypedSignal<UILayer> layerOpened;
    TarvelTypedSignal<UILayer> layerClosed;
    TarvelSignal onLayerOpen;
    TarvelSignal onLayerClose;

    void Awake() override;
    void LateUpdate() override;

    // Pushes newLayer as the next layer; the empty record when the stack is full.
    UILayer AddLayer(engine::GameObject* newLayer, bool disableLastLayer);
    bool CloseLayer(int layerIndex, bool destroyLayer);
    bool CloseLayer(const UILayer& layer, bool destroyLayer);
    // Both close by deactivation whatever the flag says, so windows made once can be reopened.
    bool CloseLastLayer(bool destroyLayer = false);
    void CloseAllLayers(bool destroyLayerers = false);
    // Closes the window's own layer: the top one as CloseLastLayer does, or its
    // slot when something opened above it since (the top window stays open).
    bool CloseOwnLayer(const UILayer& layer);
    // Clears the stack and makes baseObject layer 0. The cleared windows are left as they are.
    void SetBaseLayer(engine::GameObject* baseObject);

    UILayer currentLayer();
    bool onBaseLayer();

    // The record is the top layer (by its object, so a record whose slot moved
    // down when a layer below it closed still counts).
    bool IsCurrentLayer(const UILayer& layer);
    // A window other than `own` is the top layer: pop-ups that would cover its
    // close button wait, or hide, until it closes.
    bool AnotherWindowOnTop(const engine::GameObject* own);
    // The record's window is somewhere on the stack above the base.
    bool IsOnStack(const UILayer& layer) const;
    // The back key went down this frame, no one has acted on it yet and `layer`
    // is on top: marks the key used and answers true.
    bool TakeBackKey(const UILayer& layer);
    // For windows that close on the back key whenever they are open.
    static bool TakeBackKeyAnyLayer();

    // Drops the records of windows destroyed without being closed.
    void DropDestroyedLayers();

private:
    void MarkClosedThisFrame();
    // Removes slot `slot`, moving the layers above it down one slot each.
    void RemoveSlot(int slot);
    void ReshowTopIfHidden(const UILayer& closed);
    int SlotOf(const UILayer& layer) const;
    bool clearScheduled_ = false;
};
