#pragma once
// The privacy windows: the first-run agreement and the one the options open.
// Accepting records the consent; declining only explains (the agreement stays
// until the player accepts); revoking stores the refusal and quits.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "framework/UILayersController.h"

class SfxUIController;
class PrivacyManager;

class PrivacyUI : public engine::Component {
public:
    engine::Ref<engine::GameObject> windowInfo;
    engine::Ref<engine::GameObject> UEEConsentFormButton;
    UILayer layer;

    void Start() override;
    void Update() override;

    void ButtonAccept();
    void ButtonDoNotAccept();
    void ButtonCloseInfo();
    void ButtonClose();
    void ShowPrivacy();
    void ButtonPressUEEPolicy();
    void ButtonRevoke();
    void ButtonRevokeDefinitive();

private:
    void UpdateConsentFormButton();
    void Click();
    engine::Ref<UILayersController> layers_;
    engine::Ref<SfxUIController> sfx_;
    engine::Ref<PrivacyManager> privacy_;
    bool closed_ = false;
};
