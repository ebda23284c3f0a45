/*
 * Switches toggles on and off and keeps a group to one at a time. A change passes through Set,
 * which updates the state and check mark, has the group switch the others off, then notifies.
 * Groups and toggles hold weak refs to each other, so either may go first.
 */
#include "engine/Toggle.h"

#include <algorithm>

namespace engine {

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& t : toggles_)
        if (t && t->isOn() && t->isActiveAndEnabled()) out.push_back(t.get());
    return out;
}

void ToggleGroup::Register(Toggle* t) {
    for (auto& r : toggles_)
        if (r.get() == t) return;
    toggles_.emplace_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
    // Also sweeps refs to toggles already gone.
    std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

// The others are switched off with notification, so their listeners hear of it.
void ToggleGroup::NotifyToggleOn(Toggle* on) {
    for (auto& t : toggles_)
        if (t && t.get() != on && t->isOn()) t->SetIsOn(false);
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (group_) group_->Unregister(this);
    group_ = g;
    if (g) {
        g->Register(this);
        if (isOn_) g->NotifyToggleOn(this);
    }
}

void Toggle::Set(bool on, bool notify) {
    // No change still repaints the check mark, as the graphic may have been assigned later.
    if (on == isOn_) {
        if (Graphic* g = graphic.get()) g->alphaMultiplier = isOn_ ? 1.0f : 0.0f;
        return;
    }
    // The last toggle on in a group stays on unless the group allows none.
    if (!on && group_ && !group_->allowSwitchOff && group_->ActiveToggles().size() == 1 &&
        group_->ActiveToggles().front() == this && notify)
        return;
    // Set before the group is told: the other active toggle is then no longer the last one on, and
    // its switch-off is let through.
    isOn_ = on;
    if (Graphic* g = graphic.get()) g->alphaMultiplier = on ? 1.0f : 0.0f;
    if (on && group_) group_->NotifyToggleOn(this);
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (Graphic* g = graphic.get()) g->alphaMultiplier = isOn_ ? 1.0f : 0.0f;
}

void Toggle::OnDestroy() {
    if (group_) group_->Unregister(this);
}

} // namespace engine
