/*
 * Plays state machines described by a controller: each layer sits in one state, moves its clock,
 * fires the events it passes and then looks for a transition to take. SetController flattens the
 * description into an index-based plan, shared through the controller, and Reset fills the
 * parameter values and enters the default states. Advance then works per layer from the plan,
 * through FireEvents and Dispatch to TryTransitions and Enter. Event handlers may call back in and
 * play states or swap controllers, so an epoch counter tells the running loops when to stop.
 * Describe the controller fully before SetController, since names are resolved there.
 */
#include "engine/Animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
    // The first state added becomes the default unless one was named before. Treat the returned
    // reference as short-lived: adding another state may move the elements.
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
    // Names are matched exactly and the first match wins, so a second state of the same name
    // cannot be reached by name. MakePlan stores this -1 as a destination and drops such
    // transitions from the candidates.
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
    // The position in this list is the layer number used by Play, the plan and the state info.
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
// The plan: the controller with its names resolved, so a frame compares no strings

enum class ConditionTest : uint8_t { Never, IsSet, IsClear, FloatAbove, FloatBelow, IntAbove, IntBelow, IntEquals, IntDiffers, Unknown };

// All layers share these flat arrays, and each state or transition owns a run given by a first
// index and a count. The equality operators exist so SetController can tell whether a plan built
// earlier still matches the controller.
struct AnimatorPlan {
    struct Condition {
        int parameter = -1;
        ConditionTest test = ConditionTest::Never;
        bool trigger = false;   // used up when its transition is taken
        float threshold = 0;
        int transition = 0, index = 0;   // where it was written, for the warning
        bool operator==(const Condition&) const = default;
    };
    struct Transition {
        int destination = -1;
        bool anyState = false;
        bool toSelf = false;
        bool hasExitTime = false;
        float exitTime = 1.0f;
        float offset = 0.0f;
        int firstCondition = 0, conditionCount = 0;
        bool operator==(const Transition&) const = default;
    };
    struct Event {
        // For a looping state, loop k fires the event at k * length + at: with a 2 second clip, an
        // event at 0.5 fires at 0.5, 2.5 and 4.5.
        double at = 0;   // seconds into a loop, within the clip
        int index = 0;   // into the state's events
        bool operator==(const Event&) const = default;
    };
    struct State {
        float length = 1.0f;
        float speed = 1.0f;
        bool loop = false;
        int speedParameter = -1;   // -2: named but missing or of another kind
        int cycleOffsetParameter = -1;
        int firstCandidate = 0, candidateCount = 0;   // transitions worth a look, in the order looked at
        float firstExitTime = 0;   // below every exit time of those
        int firstEvent = 0, eventCount = 0;   // in time order
        bool operator==(const State&) const = default;
    };
    std::vector<int> firstState;   // per layer
    std::vector<State> states;
    std::vector<int> candidates;   // into transitions
    std::vector<Transition> transitions;
    std::vector<Condition> conditions;
    std::vector<Event> events;
    bool operator==(const AnimatorPlan&) const = default;

    const State& StateOf(int layer, int state) const {
        // With three states in layer 0, layer 1 starts at 3, so its state 2 is entry 5. Neither
        // index is checked, so callers must rule out a negative state first.
        return states[static_cast<size_t>(firstState[static_cast<size_t>(layer)] + state)];
    }
};

namespace {

int FloatParameter(const AnimatorController& c, const std::string& name) {
    if (name.empty()) return -1;
    const AnimatorParameter* p = c.FindParameter(name);
    // The two negative results are kept apart because -1 is silent, while -2 sends Enter and
    // Advance through ParameterIndex, which warns.
    return p && p->type == AnimatorParameterType::Float ? static_cast<int>(p - c.parameters.data()) : -2;
}

// Picks the one comparison a condition needs from the parameter's kind and the mode. A pair that
// makes no sense, such as Equals on a float, becomes Never, so the transition holding it is not
// taken.
ConditionTest TestFor(AnimatorParameterType type, AnimatorConditionMode mode) {
    using M = AnimatorConditionMode;
    switch (type) {
    case AnimatorParameterType::Bool:
    case AnimatorParameterType::Trigger:
        return mode == M::If ? ConditionTest::IsSet : mode == M::IfNot ? ConditionTest::IsClear : ConditionTest::Never;
    case AnimatorParameterType::Float:
        return mode == M::Greater ? ConditionTest::FloatAbove : mode == M::Less ? ConditionTest::FloatBelow : ConditionTest::Never;
    case AnimatorParameterType::Int:
        switch (mode) {
        case M::Greater: return ConditionTest::IntAbove;
        case M::Less: return ConditionTest::IntBelow;
        case M::Equals: return ConditionTest::IntEquals;
        case M::NotEqual: return ConditionTest::IntDiffers;
        default: return ConditionTest::Never;
        }
    }
    return ConditionTest::Never;
}

std::shared_ptr<AnimatorPlan> MakePlan(const AnimatorController& c) {
    auto plan = std::make_shared<AnimatorPlan>();
    for (const AnimatorLayer& l : c.layers) {
        const int base = static_cast<int>(plan->states.size());
        const int firstTransition = static_cast<int>(plan->transitions.size());
        plan->firstState.push_back(base);
        for (size_t t = 0; t < l.transitions.size(); ++t) {
            const AnimatorTransition& tr = l.transitions[t];
            AnimatorPlan::Transition pt;
            pt.destination = l.StateIndex(tr.destination);
            // A transition without a source name counts as any-state.
            pt.anyState = tr.from.empty();
            pt.toSelf = tr.canTransitionToSelf;
            pt.hasExitTime = tr.hasExitTime;
            pt.exitTime = tr.exitTime;
            pt.offset = tr.offset;
            pt.firstCondition = static_cast<int>(plan->conditions.size());
            pt.conditionCount = static_cast<int>(tr.conditions.size());
            for (size_t k = 0; k < tr.conditions.size(); ++k) {
                const AnimatorCondition& cond = tr.conditions[k];
                AnimatorPlan::Condition pc;
                pc.threshold = cond.threshold;
                // The position within the layer is kept, not the global one, because
                // ConditionHolds uses it to find the parameter's name in the controller.
                pc.transition = static_cast<int>(t);
                pc.index = static_cast<int>(k);
                if (const AnimatorParameter* p = c.FindParameter(cond.parameter)) {
                    pc.parameter = static_cast<int>(p - c.parameters.data());
                    pc.test = TestFor(p->type, cond.mode);
                    pc.trigger = p->type == AnimatorParameterType::Trigger;
                } else {
                    pc.test = ConditionTest::Unknown;
                }
                plan->conditions.push_back(pc);
            }
            plan->transitions.push_back(pt);
        }
        for (const AnimatorState& st : l.states) {
            AnimatorPlan::State ps;
            ps.length = st.length;
            ps.speed = st.speed;
            ps.loop = st.loop;
            ps.speedParameter = FloatParameter(c, st.speedParameter);
            ps.cycleOffsetParameter = FloatParameter(c, st.cycleOffsetParameter);
            // Any-state transitions first, then the state's own, as added; ones
            // that can never be taken are left out.
            ps.firstCandidate = static_cast<int>(plan->candidates.size());
            // Infinity means no candidate waits for an exit time, so TryTransitions can skip the
            // state until something changes.
            ps.firstExitTime = std::numeric_limits<float>::infinity();
            // The order of the two passes is the priority: TryTransitions takes the first
            // candidate that holds, so an any-state transition beats one of the state's own even
            // if it was added later.
            for (int pass = 0; pass < 2; ++pass) {
                for (size_t t = 0; t < l.transitions.size(); ++t) {
                    const AnimatorTransition& tr = l.transitions[t];
                    if (pass == 0 ? !tr.from.empty() : tr.from != st.name) continue;
                    const AnimatorPlan::Transition& pt = plan->transitions[static_cast<size_t>(firstTransition) + t];
                    // Dropped here are transitions to a state that does not exist and those with
                    // neither an exit time nor a condition, which would have nothing to wait for.
                    if (pt.destination < 0 || (!tr.hasExitTime && tr.conditions.empty())) continue;
                    plan->candidates.push_back(static_cast<int>(t));
                    if (tr.hasExitTime) ps.firstExitTime = std::min(ps.firstExitTime, tr.exitTime);
                }
            }
            ps.candidateCount = static_cast<int>(plan->candidates.size()) - ps.firstCandidate;
            ps.firstEvent = static_cast<int>(plan->events.size());
            ps.eventCount = static_cast<int>(st.events.size());
            // Event times are clamped into the clip, so an event written at 1.5 on a 1 second clip
            // fires at its end. A negative length counts as zero.
            const double len = std::max(0.0f, st.length);
            for (size_t e = 0; e < st.events.size(); ++e)
                plan->events.push_back({std::clamp(static_cast<double>(st.events[e].time), 0.0, len), static_cast<int>(e)});
            // Sorting uses the times as written, not the clamped ones: events at 1.5 and 1.2 on a
            // 1 second clip both land on 1.0, yet the 1.2 one still fires first. Equal times keep
            // the order in which they were added.
            std::stable_sort(plan->events.begin() + ps.firstEvent, plan->events.end(),
                             [&](const AnimatorPlan::Event& a, const AnimatorPlan::Event& b) {
                                 return st.events[static_cast<size_t>(a.index)].time < st.events[static_cast<size_t>(b.index)].time;
                             });
            plan->states.push_back(ps);
        }
        // Candidates index the layer's transitions; make them global.
        for (int s = base; s < static_cast<int>(plan->states.size()); ++s) {
            const AnimatorPlan::State& ps = plan->states[static_cast<size_t>(s)];
            for (int k = 0; k < ps.candidateCount; ++k) plan->candidates[static_cast<size_t>(ps.firstCandidate + k)] += firstTransition;
        }
    }
    return plan;
}

} // namespace

// ---------------------------------------------------------------------------
// Records

std::string AnimatorRecord::ToString() const {
    // Gives texts such as "enter Idle" or "event Hit@Attack"; layer, time and frame are left out.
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
    // Without a controller the plan stays null, which makes LayerCount zero and Advance return at
    // once.
    plan_.reset();
    if (controller_) {
        // Animators of one controller share its plan, as long as it still fits.
        std::shared_ptr<const AnimatorPlan> plan = MakePlan(*controller_);
        // A fresh plan is built on each call and thrown away when it equals the stored one. If the
        // controller was edited in between, the new plan replaces the stored one, while Animators
        // set up earlier hold on to theirs through their own pointer.
        if (!controller_->plan_ || !(*controller_->plan_ == *plan)) controller_->plan_ = std::move(plan);
        plan_ = controller_->plan_;
    }
    Reset();
}

size_t Animator::LayerCount() const { return plan_ ? plan_->firstState.size() : 0; }

void Animator::Reset() {
    // The first layer has its own slot, so an Animator with a single layer needs no vector for its
    // runtime.
    layer0_ = {};
    moreLayers_.clear();
    floats_.clear();
    ints_.clear();
    bools_.clear();
    needsReset_ = false;
    // The epoch tells FireEvents and Advance that the state they were working on is gone; the
    // stamp makes TryTransitions look afresh.
    ++epoch_;
    ++stamp_;
    if (!controller_) return;
    for (auto& p : controller_->parameters) {
        // Every parameter gets a slot in all three arrays whatever its kind, so one index fits
        // each of them. Triggers start clear.
        floats_.push_back(p.defaultFloat);
        ints_.push_back(p.defaultInt);
        bools_.push_back(p.type == AnimatorParameterType::Bool ? p.defaultBool : false);
    }
    const size_t layers = LayerCount();
    if (layers > 1) moreLayers_.resize(layers - 1);
    for (size_t i = 0; i < layers; ++i) {
        const AnimatorLayer& l = controller_->layers[i];
        int s = l.StateIndex(l.defaultState);
        // A default name that matches no state falls back to the first state; a layer without
        // states is not entered.
        if (s < 0 && !l.states.empty()) s = 0;
        if (s >= 0) Enter(static_cast<int>(i), s, 0.0f);
    }
}

void Animator::Enter(int layer, int state, float normalizedTime) {
    const AnimatorState& st = controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
    LayerRuntime& rt = Layer(static_cast<size_t>(layer));
    // Only the argument is checked here, before the cycle offset is added.
    if (!std::isfinite(normalizedTime)) normalizedTime = 0.0f;
    const int offset = plan_->StateOf(layer, state).cycleOffsetParameter;
    if (offset >= 0) {
        normalizedTime += floats_[static_cast<size_t>(offset)];
    } else if (offset == -2) {
        int p = ParameterIndex(st.cycleOffsetParameter, AnimatorParameterType::Float, true);   // warns once
        if (p >= 0) normalizedTime += floats_[static_cast<size_t>(p)];
    }
    rt.state = state;
    // The clock is in seconds and is not wrapped. A start of 0.25 plus a cycle offset of 0.5 on a
    // 2 second clip gives 1.5 seconds.
    rt.time = static_cast<double>(normalizedTime) * static_cast<double>(std::max(0.0f, st.length));
    // Entering the state already playing counts as a change too, so a handler that restarts its
    // own state also ends the event loop that called it.
    ++epoch_;
    ++stamp_;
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
    // A reset left over from OnDisable must run first; done later, it would throw away the state
    // entered here.
    if (needsReset_) Reset();
    const int count = static_cast<int>(LayerCount());
    // A negative layer searches all of them in order, and only the first that has the state enters
    // it. A layer past the end makes the loop empty and ends in the warning.
    int first = layer < 0 ? 0 : layer, last = layer < 0 ? count - 1 : layer;
    for (int l = first; l <= last && l < count; ++l) {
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
            // Bool and Trigger stand in for each other because both live in bools_; SetTrigger
            // relies on this.
            bool fits = a.type == type || ((type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger) &&
                                           (a.type == AnimatorParameterType::Bool || a.type == AnimatorParameterType::Trigger));
            // The size check leaves out a parameter added to the controller after the last Reset,
            // which has no value slot yet.
            if (fits && i < floats_.size()) return static_cast<int>(i);
            break;
        }
    }
    // The set of warned names is kept per Animator and shared with ConditionHolds, so a name is
    // reported once whichever of them meets it first.
    if (warn && warned_.insert(p).second)
        Log::Warning("Animator on '" + name() + "': no parameter '" + p + "' of that kind");
    return -1;
}

// A trigger is a bool that stays set across frames until a transition testing it is taken,
// ResetTrigger clears it or the Animator resets.
void Animator::SetTrigger(const std::string& n) { SetBool(n, true); }
void Animator::ResetTrigger(const std::string& n) { SetBool(n, false); }
void Animator::SetBool(const std::string& n, bool value) {
    int i = ParameterIndex(n, AnimatorParameterType::Bool, true);
    if (i < 0) return;
    char& b = bools_[static_cast<size_t>(i)];
    // Only a real change is reported, so writing the same value every frame does not make
    // TryTransitions search again.
    if (b != (value ? 1 : 0)) ParameterChanged();
    b = value ? 1 : 0;
}
bool Animator::GetBool(const std::string& n) const {
    int i = ParameterIndex(n, AnimatorParameterType::Bool, true);
    return i >= 0 && bools_[static_cast<size_t>(i)];
}
void Animator::SetFloat(const std::string& n, float value) {
    int i = ParameterIndex(n, AnimatorParameterType::Float, true);
    if (i < 0) return;
    float& f = floats_[static_cast<size_t>(i)];
    // Written as a negated equality so that NaN, which equals nothing, counts as a change.
    if (!(f == value)) ParameterChanged();
    f = value;
}
float Animator::GetFloat(const std::string& n) const {
    int i = ParameterIndex(n, AnimatorParameterType::Float, true);
    return i >= 0 ? floats_[static_cast<size_t>(i)] : 0.0f;
}
void Animator::SetInteger(const std::string& n, int value) {
    int i = ParameterIndex(n, AnimatorParameterType::Int, true);
    if (i < 0) return;
    int& v = ints_[static_cast<size_t>(i)];
    if (v != value) ParameterChanged();
    v = value;
}
int Animator::GetInteger(const std::string& n) const {
    int i = ParameterIndex(n, AnimatorParameterType::Int, true);
    return i >= 0 ? ints_[static_cast<size_t>(i)] : 0;
}
// Matches the name whatever the kind and does not warn, so it suits probing before a typed call.
bool Animator::HasParameter(const std::string& n) const { return controller_ && controller_->FindParameter(n); }

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    // On a missing controller, a bad layer or a layer without a state, the caller gets an info
    // whose valid flag was not set here.
    if (!controller_ || layer < 0 || layer >= static_cast<int>(LayerCount())) return info;
    const LayerRuntime& rt = Layer(static_cast<size_t>(layer));
    if (rt.state < 0) return info;
    const AnimatorLayer& l = controller_->layers[static_cast<size_t>(layer)];
    const AnimatorState& st = l.states[static_cast<size_t>(rt.state)];
    info.name = st.name;
    info.layerName = l.name;
    info.layer = layer;
    info.length = st.length;
    info.speed = st.speed;
    info.loop = st.loop;
    // Whole loops are included: 5 seconds into a looping 2 second clip gives 2.5. A clip without
    // length reports 1, as in TryTransitions.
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
    // The reset is put off until OnEnable, Play or Advance. Parameter values written before then
    // are overwritten with the defaults.
    if (!keepAnimatorStateOnDisable) needsReset_ = true;
}

void Animator::Update() {
    Advance(updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void Animator::Advance(float dt) {
    if (!plan_) return;   // set with the controller
    if (needsReset_) Reset();
    for (size_t l = 0; l < LayerCount(); ++l) {
        LayerRuntime& rt = Layer(l);
        if (rt.state < 0) continue;
        const AnimatorPlan::State& st = plan_->StateOf(static_cast<int>(l), rt.state);
        // Speeds multiply: an Animator speed of 2, a state speed of 1 and a parameter of 0.5 give
        // a rate of 1, so a step of 0.1 moves the clock by 0.1 seconds.
        double rate = static_cast<double>(speed) * st.speed;
        if (st.speedParameter >= 0) {
            rate *= floats_[static_cast<size_t>(st.speedParameter)];
        } else if (st.speedParameter == -2) {
            // Warns once; the plan knows it does not fit.
            const auto& name = controller_->layers[l].states[static_cast<size_t>(rt.state)].speedParameter;
            int p = ParameterIndex(name, AnimatorParameterType::Float, true);
            if (p >= 0) rate *= floats_[static_cast<size_t>(p)];
        }
        double from = rt.time;
        double to = from + static_cast<double>(dt) * rate;
        if (to < 0.0) to = 0.0;  // played backwards: stops at the start
        rt.time = to;
        // Events fire only when the clock moves forward; a paused or reversed state skips them but
        // can still take transitions.
        if (to > from && st.eventCount > 0) {
            // Only handlers can change anything here.
            const AnimatorController* ctl = controller_.get();
            uint64_t epoch = epoch_;
            // After a swap the rest of the step is dropped, because the layer index and the
            // references above belong to the old controller.
            if (!FireEvents(static_cast<int>(l), from, to)) return;
            if (controller_.get() != ctl || l >= LayerCount()) return;  // a handler swapped the controller
            // The new state keeps the time it was entered with and is first advanced in the next
            // step. The references taken above may be stale by now, so they must not be used past
            // this point.
            if (epoch_ != epoch) continue;                               // a handler changed the state
        }
        TryTransitions(static_cast<int>(l));
    }
}

// False when a handler swapped the controller.
bool Animator::FireEvents(int layer, double from, double to) {
    const int stateIndex = Layer(static_cast<size_t>(layer)).state;
    const AnimatorPlan::State& ps = plan_->StateOf(layer, stateIndex);
    const double len = std::max(0.0f, ps.length);
    // Taken at the first event: a handler may swap the controller, and what
    // this loop reads must outlive it.
    std::shared_ptr<const AnimatorController> keep;
    std::shared_ptr<const AnimatorPlan> keepPlan;
    const AnimatorPlan::Event* events = plan_->events.data() + ps.firstEvent;
    const int count = ps.eventCount;
    uint64_t epoch = epoch_;
    auto fire = [&](const AnimatorPlan::Event& ev, double at) {
        // Copying the pointers only when an event is due spares the common frame, in which none
        // fires, the reference counting.
        if (!keep) {
            keep = controller_;
            keepPlan = plan_;
        }
        const AnimatorState& st = keep->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(stateIndex)];
        Dispatch(layer, st, st.events[static_cast<size_t>(ev.index)], at);
        // False ends the loop after any state change or swap. The caller of this lambda then
        // returns whether the controller is still the same, so a plain state change yields true
        // and Advance notices it by the epoch.
        return epoch_ == epoch && controller_ == keep;
    };
    if (!ps.loop || len <= 0.0) {
        for (int i = 0; i < count; ++i) {
            const double e = events[i].at;
            // The range takes in its start but not its end, so an event exactly on a frame
            // boundary fires in the next step and not twice. An event at the clip's end is handled
            // apart: on a 1 second clip, the step from 0.95 to 1.05 fires it once, and later steps
            // start past the end.
            bool inside = e >= from && e < to && e < len;
            bool atEnd = e >= len && from < len && to >= len;
            if ((inside || atEnd) && !fire(events[i], e)) return controller_ == keep;
        }
        return true;
    }
    // Starting one loop early catches events at the very end of a clip, which fall on the start of
    // the next loop. With length 2 and a step from 4.0 to 4.1, the end event of loop 1 is due at 1
    // * 2 + 2 = 4.0.
    long long k0 = static_cast<long long>(std::floor(from / len)) - 1;
    long long k1 = static_cast<long long>(std::floor(to / len));
    if (k1 - k0 > 1000) k0 = k1 - 1000;  // a huge step: only the last loops count
    for (long long k = k0; k <= k1; ++k) {
        for (int i = 0; i < count; ++i) {
            double at = static_cast<double>(k) * len + events[i].at;
            if (at >= from && at < to && !fire(events[i], at)) return controller_ == keep;
        }
    }
    return true;
}

void Animator::Dispatch(int layer, const AnimatorState& st, const AnimationEvent& ev, double at) {
    // Recorded before the listener check, so an event shows up even when no component hears it.
    if (recording_) {
        AnimatorRecord r;
        r.kind = AnimatorRecord::Kind::Event;
        r.layer = layer;
        r.state = st.name;
        r.function = ev.functionName;
        // The time runs on over loops: an event at 0.5 in the third loop of a 2 second clip is
        // recorded as 4.5 / 2 = 2.25.
        r.normalizedTime = st.length > 0.0f ? static_cast<float>(at / static_cast<double>(st.length)) : 0.0f;
        r.frame = Time::frameCount();
        records_.push_back(std::move(r));
    }
    GameObject* go = gameObject();
    if (!go || go->IsDestroying() || !(go->hookMask() & kHookAnimationEvent)) return;
    // Only the components whose class hears animation events: the others' call
    // does nothing. Taken before the first is called, which may add or destroy some.
    constexpr size_t kMostInline = 4;
    Ref<Component> inlineRefs[kMostInline];
    std::vector<Ref<Component>> moreRefs;
    size_t listeners = 0;
    for (auto& c : go->components()) {
        if (!(c->hookMask() & kHookAnimationEvent)) continue;
        if (listeners < kMostInline) inlineRefs[listeners] = Ref<Component>(c.get());
        else moreRefs.emplace_back(c.get());
        ++listeners;
    }
    for (size_t i = 0; i < listeners; ++i) {
        Component* c = (i < kMostInline ? inlineRefs[i] : moreRefs[i - kMostInline]).get();
        // An earlier listener may have destroyed this one, so each reference is checked just
        // before its call.
        if (!c || c->IsDestroying()) continue;
        // Caught per component, so one failing handler neither keeps the others from hearing the
        // event nor breaks off the Animator's step.
        try {
            c->OnAnimationEvent(ev.functionName);
        } catch (const std::exception& e) {
            Log::Error(c->TypeName() + "." + ev.functionName + " failed: " + e.what());
        } catch (...) {
            Log::Error(c->TypeName() + "." + ev.functionName + " failed");
        }
    }
}

bool Animator::ConditionHolds(int layer, int condition) const {
    const AnimatorPlan::Condition& c = plan_->conditions[static_cast<size_t>(condition)];
    // For an unknown parameter this index comes from -1 and is meaningless; only the tests that
    // found a parameter may use it.
    const size_t i = static_cast<size_t>(c.parameter);
    switch (c.test) {
    case ConditionTest::Never: return false;
    case ConditionTest::IsSet: return bools_[i] != 0;
    case ConditionTest::IsClear: return bools_[i] == 0;
    case ConditionTest::FloatAbove: return floats_[i] > c.threshold;
    case ConditionTest::FloatBelow: return floats_[i] < c.threshold;
    // Ints are compared as floats because the threshold is one; whole numbers up to 16777216
    // convert exactly.
    case ConditionTest::IntAbove: return static_cast<float>(ints_[i]) > c.threshold;
    case ConditionTest::IntBelow: return static_cast<float>(ints_[i]) < c.threshold;
    case ConditionTest::IntEquals: return static_cast<float>(ints_[i]) == c.threshold;
    case ConditionTest::IntDiffers: return static_cast<float>(ints_[i]) != c.threshold;
    case ConditionTest::Unknown: {
        const std::string& p = controller_->layers[static_cast<size_t>(layer)]
                                   .transitions[static_cast<size_t>(c.transition)]
                                   .conditions[static_cast<size_t>(c.index)]
                                   .parameter;
        if (warned_.insert(p).second)
            Log::Warning("Animator on '" + name() + "': a transition tests the unknown parameter '" + p + "'");
        return false;
    }
    }
    return false;
}

bool Animator::TryTransitions(int layer) {
    LayerRuntime& rt = Layer(static_cast<size_t>(layer));
    const AnimatorPlan::State& cur = plan_->StateOf(layer, rt.state);
    float normalized = cur.length > 0.0f ? static_cast<float>(rt.time / static_cast<double>(cur.length)) : 1.0f;
    // Nothing the last look saw has changed and no exit time is due: it would find none again.
    if (rt.quietStamp == stamp_ && normalized < cur.firstExitTime) return false;
    const int* candidates = plan_->candidates.data() + cur.firstCandidate;
    for (int k = 0; k < cur.candidateCount; ++k) {
        const AnimatorPlan::Transition& t = plan_->transitions[static_cast<size_t>(candidates[k])];
        // Without this check an any-state transition whose condition stays true would restart its
        // own destination on every step.
        if (t.anyState && t.destination == rt.state && !t.toSelf) continue;
        // The time is not wrapped, so in a looping state an exit time of 0.5 remains met in all
        // later loops.
        if (t.hasExitTime && normalized < t.exitTime) continue;
        bool holds = true;
        for (int c = t.firstCondition; holds && c < t.firstCondition + t.conditionCount; ++c) holds = ConditionHolds(layer, c);
        if (!holds) continue;
        // Triggers are cleared only once all conditions hold, so a transition that fails halfway
        // leaves them set. Layers run in order and share the parameters, so a trigger used up by
        // layer 0 is already clear when layer 1 looks.
        for (int c = t.firstCondition; c < t.firstCondition + t.conditionCount; ++c) {
            const AnimatorPlan::Condition& pc = plan_->conditions[static_cast<size_t>(c)];
            if (pc.trigger && bools_[static_cast<size_t>(pc.parameter)]) {
                bools_[static_cast<size_t>(pc.parameter)] = 0;
                ParameterChanged();
            }
        }
        // Returning right after Enter limits a layer to one transition per step, and the
        // references taken above still describe the state just left.
        Enter(layer, t.destination, t.offset);
        return true;
    }
    rt.quietStamp = stamp_;
    return false;
}

} // namespace engine
