#pragma once
// An on/off switch flipped by a click. Its check mark graphic shows while on;
// toggles in one group are switched off when another turns on.
#include <vector>

#include "engine/Ref.h"
#include "engine/Selectable.h"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void NotifyToggleOn(Toggle* toggle);
    void Register(Toggle* t);
    void Unregister(Toggle* t);

private:
    std::vector<Ref<Toggle>> toggles_;
};

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Ref<Graphic> graphic;   // the check mark
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);                 // raises onValueChanged when it changes
    void SetIsOnWithoutNotify(bool on);
    void SetGroup(ToggleGroup* group);
    ToggleGroup* group() const { return group_.get(); }

    void OnPointerClick(PointerEventData& e) override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Set(bool on, bool notify);
    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

} // namespace engine
