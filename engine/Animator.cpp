#include "engine/Animator.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

// ---------------------------------------------------------------------------
// The controller description

AnimatorState& AnimatorLayer::AddState(const std::string& stateName, float length, bool loop, float speed) {
    AnimatorState s;
    s.name = stateName;
    s.length = length;
    s.loop = loop;
    s.speed = speed;
    states.push_back(std::move(s));
    if (defaultState.empty()) defaultState = stateName;
    return states.back();
}

AnimatorTransition& AnimatorLayer::AddTransition(const std::string& from, const std::string& to) {
    AnimatorTransition t;
    t.from = from;
    t.destination = to;
    transitions.push_back(std::move(t));
    return transitions.back();
}

AnimatorTransition& AnimatorLayer::AddAnyStateTransition(const std::string& to) { return AddTransition("", to); }

AnimatorTransition& AnimatorLayer::AddExitTimeTransition(const std::string& from, const std::string& to, float exitTime) {
    return AddTransition(from, to).ExitTime(exitTime);
}

const AnimatorState* AnimatorLayer::FindState(const std::string& stateName) const {
    int i = StateIndex(stateName);
    return i < 0 ? nullptr : &states[static_cast<size_t>(i)];
}

int AnimatorLayer::StateIndex(const std::string& stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

AnimatorController& AnimatorController::AddFloat(const std::string& p, float value) {
    AnimatorParameter a;
    a.name = p;
    a.type = AnimatorParameterType::Float;
    a.defaultFloat = value;
    parameters.push_back(a);
    return *this;
}
AnimatorController& AnimatorController::AddInt(const std::string& p, int value) {
    AnimatorParameter a;
    a.name = p;
    a.type = AnimatorParameterType::Int;
    a.defaultInt = value;
    parameters.push_back(a);
    return *this;
}
AnimatorController& AnimatorController::AddBool(const std::string& p, bool value) {
    AnimatorParameter a;
    a.name = p;
    a.type = AnimatorParameterType::Bool;
    a.defaultBool = value;
    parameters.push_back(a);
    return *this;
}
AnimatorController& AnimatorController::AddTrigger(const std::string& p) {
    AnimatorParameter a;
    a.name = p;
    a.type = AnimatorParameterType::Trigger;
    parameters.push_back(a);
    return *this;
}
AnimatorLayer& AnimatorController::AddLayer(const std::string& layerName) {
    layers.push_back({});
    layers.back().name = layerName;
    return layers.back();
}
const AnimatorParameter* AnimatorController::FindParameter(const std::string& p) const {
    for (auto& a : parameters)
        if (a.name == p) return &a;
    return nullptr;
}
int AnimatorController::LayerIndex(const std::string& layerName) const {
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == layerName) return static_cast<int>(i);
    return -1;
}

// ---------------------------------------------------------------------------
// Records

std::string AnimatorRecord::ToString() const {
    if (kind == Kind::StateEntered) return "enter " + state;
    return "event " + function + "@" + state;
}

std::vector<std::string> Animator::RecordedText() const {
    std::vector<std::string> out;
    for (auto& r : records_) out.push_back(r.ToString());
    return out;
}

// ---------------------------------------------------------------------------
// Running

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    Reset();
}

void Animator::Reset() {
    layers_.clear();
    floats_.clear();
    ints_.clear();
    bools_.clear();
    needsReset_ = false;
    ++epoch_;
    if (!controller_) return;
    for (auto& p : controller_->parameters) {
        floats_.push_back(p.defaultFloat);
        ints_.push_back(p.defaultInt);
        bools_.push_back(p.type == AnimatorParameterType::Bool ? p.defaultBool : false);
    }
    layers_.resize(controller_->layers.size());
    for (size_t i = 0; i < controller_->layers.size(); ++i) {
        const AnimatorLayer& l = controller_->layers[i];
        int s = l.StateIndex(l.defaultState);
        if (s < 0 && !l.states.empty()) s = 0;
        if (s >= 0) Enter(static_cast<int>(i), s, 0.0f);
    }
}

void Animator::Enter(int layer, int state, float normalizedTime) {
    const AnimatorState& st = controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
    LayerRuntime& rt = layers_[static_cast<size_t>(layer)];
    if (!std::isfinite(normalizedTime)) normalizedTime = 0.0f;
    if (!st.cycleOffsetParameter.empty()) {
        int p = ParameterIndex(st.cycleOffsetParameter, AnimatorParameterType::Float, true);
        if (p >= 0) normalizedTime += floats_[static_cast<size_t>(p)];
    }
    rt.state = state;
    rt.time = static_cast<double>(normalizedTime) * static_cast<double>(std::max(0.0f, st.length));
    ++epoch_;
    if (recording_) {
        AnimatorRecord r;
        r.kind = AnimatorRecord::Kind::StateEntered;
        r.layer = layer;
        r.state = st.name;
        r.normalizedTime = normalizedTime;
        r.frame = Time::frameCount();
        records_.push_back(std::move(r));
    }
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
    if (!controller_) {
        Log::Warning("Animator on '" + name() + "': no controller to play '" + state + "'");
        return;
    }
    if (needsReset_) Reset();
    int first = layer < 0 ? 0 : layer, last = layer < 0 ? static_cast<int>(layers_.size()) - 1 : layer;
    for (int l = first; l <= last && l < static_cast<int>(layers_.size()); ++l) {
        int s = controller_->layers[static_cast<size_t>(l)].StateIndex(state);
        if (s >= 0) {
            Enter(l, s, normalizedTime);
            return;
        }
    }
    Log::Warning("Animator on '" + name() + "': no state '" + state + "'");
}

int Animator::ParameterIndex(const std::string& p, AnimatorParameterType type, bool warn) const {
    if (controller_) {
        for (size_t i = 0; i < controller_->parameters.size(); ++i) {
            const auto& a = controller_->parameters[i];
            if (a.name != p) continue;
            bool fits = a.type == type || ((type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger) &&
                                           (a.type == AnimatorParameterType::Bool || a.type == AnimatorParameterType::Trigger));
            if (fits && i < floats_.size()) return static_cast<int>(i);
            break;
        }
    }
    if (warn && warned_.insert(p).second)
        Log::Warning("Animator on '" + name() + "': no parameter '" + p + "' of that kind");
    return -1;
}

void Animator::SetTrigger(const std::string& n) {
    int i = ParameterIndex(n, AnimatorParameterType::Trigger, true);
    if (i >= 0) bools_[static_cast<size_t>(i)] = 1;
}
void Animator::ResetTrigger(const std::string& n) {
    int i = ParameterIndex(n, AnimatorParameterType::Trigger, true);
    if (i >= 0) bools_[static_cast<size_t>(i)] = 0;
}
void Animator::SetBool(const std::string& n, bool value) {
    int i = ParameterIndex(n, AnimatorParameterType::Bool, true);
    if (i >= 0) bools_[static_cast<size_t>(i)] = value ? 1 : 0;
}
bool Animator::GetBool(const std::string& n) const {
    int i = ParameterIndex(n, AnimatorParameterType::Bool, true);
    return i >= 0 && bools_[static_cast<size_t>(i)];
}
void Animator::SetFloat(const std::string& n, float value) {
    int i = ParameterIndex(n, AnimatorParameterType::Float, true);
    if (i >= 0) floats_[static_cast<size_t>(i)] = value;
}
float Animator::GetFloat(const std::string& n) const {
    int i = ParameterIndex(n, AnimatorParameterType::Float, true);
    return i >= 0 ? floats_[static_cast<size_t>(i)] : 0.0f;
}
void Animator::SetInteger(const std::string& n, int value) {
    int i = ParameterIndex(n, AnimatorParameterType::Int, true);
    if (i >= 0) ints_[static_cast<size_t>(i)] = value;
}
int Animator::GetInteger(const std::string& n) const {
    int i = ParameterIndex(n, AnimatorParameterType::Int, true);
    return i >= 0 ? ints_[static_cast<size_t>(i)] : 0;
}
bool Animator::HasParameter(const std::string& n) const { return controller_ && controller_->FindParameter(n); }

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (!controller_ || layer < 0 || layer >= static_cast<int>(layers_.size())) return info;
    const LayerRuntime& rt = layers_[static_cast<size_t>(layer)];
    if (rt.state < 0) return info;
    const AnimatorLayer& l = controller_->layers[static_cast<size_t>(layer)];
    const AnimatorState& st = l.states[static_cast<size_t>(rt.state)];
    info.name = st.name;
    info.layerName = l.name;
    info.layer = layer;
    info.length = st.length;
    info.speed = st.speed;
    info.loop = st.loop;
    info.normalizedTime = st.length > 0.0f ? static_cast<float>(rt.time / static_cast<double>(st.length)) : 1.0f;
    info.valid = true;
    return info;
}

std::string Animator::CurrentStateName(int layer) const { return GetCurrentAnimatorStateInfo(layer).name; }

int Animator::GetLayerIndex(const std::string& layerName) const {
    return controller_ ? controller_->LayerIndex(layerName) : -1;
}

void Animator::OnEnable() {
    if (needsReset_) Reset();
}

void Animator::OnDisable() {
    if (!keepAnimatorStateOnDisable) needsReset_ = true;
}

void Animator::Update() {
    Advance(updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void Animator::Advance(float dt) {
    if (!controller_) return;
    if (needsReset_) Reset();
    std::shared_ptr<const AnimatorController> keep = controller_;
    for (size_t l = 0; l < layers_.size(); ++l) {
        LayerRuntime& rt = layers_[l];
        if (rt.state < 0) continue;
        const AnimatorState& st = controller_->layers[l].states[static_cast<size_t>(rt.state)];
        double rate = static_cast<double>(speed) * st.speed;
        if (!st.speedParameter.empty()) {
            int p = ParameterIndex(st.speedParameter, AnimatorParameterType::Float, true);
            if (p >= 0) rate *= floats_[static_cast<size_t>(p)];
        }
        double from = rt.time;
        double to = from + static_cast<double>(dt) * rate;
        if (to < 0.0) to = 0.0;  // played backwards: stops at the start
        rt.time = to;
        uint64_t epoch = epoch_;
        if (to > from) FireEvents(static_cast<int>(l), from, to);
        if (controller_ != keep || l >= layers_.size()) return;  // a handler swapped the controller
        if (epoch_ != epoch) continue;                      // a handler changed the state
        TryTransitions(static_cast<int>(l));
    }
}

void Animator::FireEvents(int layer, double from, double to) {
    // Keep the controller alive while handlers run (one may swap it).
    std::shared_ptr<const AnimatorController> keep = controller_;
    const AnimatorState& st = keep->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(layers_[static_cast<size_t>(layer)].state)];
    if (st.events.empty()) return;
    std::vector<size_t> order(st.events.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return st.events[a].time < st.events[b].time; });
    const double len = std::max(0.0f, st.length);
    uint64_t epoch = epoch_;
    auto fire = [&](const AnimationEvent& ev, double at) {
        Dispatch(layer, st, ev, at);
        return epoch_ == epoch && controller_ == keep;
    };
    if (!st.loop || len <= 0.0) {
        for (size_t i : order) {
            double e = std::clamp(static_cast<double>(st.events[i].time), 0.0, len);
            bool inside = e >= from && e < to && e < len;
            bool atEnd = e >= len && from < len && to >= len;
            if ((inside || atEnd) && !fire(st.events[i], e)) return;
        }
        return;
    }
    long long k0 = static_cast<long long>(std::floor(from / len)) - 1;
    long long k1 = static_cast<long long>(std::floor(to / len));
    if (k1 - k0 > 1000) k0 = k1 - 1000;  // a huge step: only the last loops count
    for (long long k = k0; k <= k1; ++k) {
        for (size_t i : order) {
            double e = std::clamp(static_cast<double>(st.events[i].time), 0.0, len);
            double at = static_cast<double>(k) * len + e;
            if (at >= from && at < to && !fire(st.events[i], at)) return;
        }
    }
}

void Animator::Dispatch(int layer, const AnimatorState& st, const AnimationEvent& ev, double at) {
    if (recording_) {
        AnimatorRecord r;
        r.kind = AnimatorRecord::Kind::Event;
        r.layer = layer;
        r.state = st.name;
        r.function = ev.functionName;
        r.normalizedTime = st.length > 0.0f ? static_cast<float>(at / static_cast<double>(st.length)) : 0.0f;
        r.frame = Time::frameCount();
        records_.push_back(std::move(r));
    }
    GameObject* go = gameObject();
    if (!go || go->IsDestroying()) return;
    std::vector<Ref<Component>> comps;
    for (auto& c : go->components()) comps.emplace_back(c.get());
    for (auto& ref : comps) {
        Component* c = ref.get();
        if (!c || c->IsDestroying()) continue;
        try {
            c->OnAnimationEvent(ev.functionName);
        } catch (const std::exception& e) {
            Log::Error(c->TypeName() + "." + ev.functionName + " failed: " + e.what());
        } catch (...) {
            Log::Error(c->TypeName() + "." + ev.functionName + " failed");
        }
    }
}

bool Animator::ConditionHolds(const AnimatorCondition& c) const {
    const AnimatorParameter* p = controller_->FindParameter(c.parameter);
    if (!p) {
        if (warned_.insert(c.parameter).second)
            Log::Warning("Animator on '" + name() + "': a transition tests the unknown parameter '" + c.parameter + "'");
        return false;
    }
    size_t i = static_cast<size_t>(p - controller_->parameters.data());
    switch (p->type) {
    case AnimatorParameterType::Bool:
    case AnimatorParameterType::Trigger:
        if (c.mode == AnimatorConditionMode::If) return bools_[i] != 0;
        if (c.mode == AnimatorConditionMode::IfNot) return bools_[i] == 0;
        return false;
    case AnimatorParameterType::Float:
        if (c.mode == AnimatorConditionMode::Greater) return floats_[i] > c.threshold;
        if (c.mode == AnimatorConditionMode::Less) return floats_[i] < c.threshold;
        return false;
    case AnimatorParameterType::Int: {
        float v = static_cast<float>(ints_[i]);
        switch (c.mode) {
        case AnimatorConditionMode::Greater: return v > c.threshold;
        case AnimatorConditionMode::Less: return v < c.threshold;
        case AnimatorConditionMode::Equals: return v == c.threshold;
        case AnimatorConditionMode::NotEqual: return v != c.threshold;
        default: return false;
        }
    }
    }
    return false;
}

bool Animator::TryTransitions(int layer) {
    const AnimatorLayer& l = controller_->layers[static_cast<size_t>(layer)];
    LayerRuntime& rt = layers_[static_cast<size_t>(layer)];
    const AnimatorState& cur = l.states[static_cast<size_t>(rt.state)];
    float normalized = cur.length > 0.0f ? static_cast<float>(rt.time / static_cast<double>(cur.length)) : 1.0f;
    auto consider = [&](const AnimatorTransition& t) {
        int dest = l.StateIndex(t.destination);
        if (dest < 0) return false;
        if (t.from.empty() && dest == rt.state && !t.canTransitionToSelf) return false;
        if (t.hasExitTime && normalized < t.exitTime) return false;
        if (!t.hasExitTime && t.conditions.empty()) return false;  // would fire every frame
        for (auto& c : t.conditions)
            if (!ConditionHolds(c)) return false;
        for (auto& c : t.conditions) {
            const AnimatorParameter* p = controller_->FindParameter(c.parameter);
            if (p && p->type == AnimatorParameterType::Trigger)
                bools_[static_cast<size_t>(p - controller_->parameters.data())] = 0;
        }
        Enter(layer, dest, t.offset);
        return true;
    };
    for (auto& t : l.transitions)
        if (t.from.empty() && consider(t)) return true;
    for (auto& t : l.transitions)
        if (t.from == cur.name && consider(t)) return true;
    return false;
}

} // namespace engine
