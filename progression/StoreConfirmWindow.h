#pragma once
// What the store's confirmation windows share: each pushes itself as a layer
// that leaves the store visible, treats the back key as Cancel whatever is on
// top of it, and closes its own layer (not whatever is on top) when it goes.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "framework/UILayersController.h"
#include "progression/StoreServices.h"

class StoreConfirmWindow : public engine::Component {
public:
    UILayer layer;

    void Update() override {
        if (!closed_ && UILayersController::TakeBackKeyAnyLayer()) ButtonCancel();
    }
    virtual void ButtonCancel() {
        if (closed_) return;
        store::Sound(SfxUI::ClickClose);
        CloseWindow();
    }
    void CloseWindow() {
        if (closed_) return;
        closed_ = true;
        if (auto* layers = TarvelInjector::the().TryGet<UILayersController>()) layers->CloseOwnLayer(layer);
        engine::Destroy(gameObject());
    }

protected:
    void PushLayer() {
        if (auto* layers = TarvelInjector::the().TryGet<UILayersController>()) layer = layers->AddLayer(gameObject(), false);
    }
    bool closed_ = false;
};
