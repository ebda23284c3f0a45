#pragma once
#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Ref.h"

// Makes its button interactable only while the device reports a network, each
// time it is shown (it does not re-check while it stays shown).
class ConnectionRequiredButton : public engine::Component {
public:
    engine::Ref<engine::Button> myButton;
    void OnEnable() override;
    void Start() override;

private:
    void Refresh();
};
