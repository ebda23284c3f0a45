#pragma once
// A description of an animator's state machines, built by templates in C++:
//
//   auto c = std::make_shared<AnimatorController>("Soldier");
//   c->AddTrigger("Attack");
//   auto& base = c->AddLayer("Base Layer");
//   base.AddState("Idle", 1.0f, true);
//   base.AddState("Attack", 0.8f, true).AddEvent(0.4f, "HitEnemyMeelee");
//   base.AddState("Throw", 1.0f, false).AddEvent(0.6f, "ShootJavaline");
//   base.AddTransition("Idle", "Attack").If("Attack");
//   base.AddExitTimeTransition("Throw", "Idle", 1.0f);
//   base.AddAnyStateTransition("Die").If("Die");
//
// The first state added is the layer's default unless SetDefault names another.
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AnimatorPlan;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

// A timed call of the clip: at `time` seconds into each loop, OnAnimationEvent(functionName).
struct AnimationEvent {
    float time = 0;
    std::string functionName;
};

enum class AnimatorConditionMode {
    If,        // a bool is true or a trigger is set
    IfNot,     // a bool is false
    Greater,   // float or int above the threshold
    Less,      // float or int below the threshold
    Equals,    // int equal to the threshold
    NotEqual,  // int not equal to the threshold
};

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0;
};

struct AnimatorTransition {
    std::string from;   // empty: from any state
    std::string destination;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;          // normalised time of the source state
    float offset = 0.0f;            // normalised time the destination starts at
    bool canTransitionToSelf = false;  // any-state transitions only

    AnimatorTransition& If(const std::string& p) { return Add(AnimatorConditionMode::If, p, 0); }
    AnimatorTransition& IfNot(const std::string& p) { return Add(AnimatorConditionMode::IfNot, p, 0); }
    AnimatorTransition& Greater(const std::string& p, float v) { return Add(AnimatorConditionMode::Greater, p, v); }
    AnimatorTransition& Less(const std::string& p, float v) { return Add(AnimatorConditionMode::Less, p, v); }
    AnimatorTransition& Equals(const std::string& p, int v) { return Add(AnimatorConditionMode::Equals, p, static_cast<float>(v)); }
    AnimatorTransition& NotEqual(const std::string& p, int v) { return Add(AnimatorConditionMode::NotEqual, p, static_cast<float>(v)); }
    AnimatorTransition& ExitTime(float normalised) {
        hasExitTime = true;
        exitTime = normalised;
        return *this;
    }
    AnimatorTransition& Offset(float normalised) {
        offset = normalised;
        return *this;
    }
    AnimatorTransition& ToSelf(bool allowed = true) {
        canTransitionToSelf = allowed;
        return *this;
    }
    AnimatorTransition& Add(AnimatorConditionMode m, const std::string& p, float v) {
        conditions.push_back({m, p, v});
        return *this;
    }
};

struct AnimatorState {
    std::string name;
    float length = 1.0f;   // the clip's length in seconds
    bool loop = false;
    float speed = 1.0f;
    std::vector<AnimationEvent> events;
    std::string speedParameter;        // a float parameter multiplying the speed, if set
    std::string cycleOffsetParameter;  // a float parameter giving the normalised start, if set

    AnimatorState& AddEvent(float time, const std::string& functionName) {
        events.push_back({time, functionName});
        return *this;
    }
    AnimatorState& SetSpeed(float s) {
        speed = s;
        return *this;
    }
    AnimatorState& SetSpeedParameter(const std::string& p) {
        speedParameter = p;
        return *this;
    }
    AnimatorState& SetCycleOffsetParameter(const std::string& p) {
        cycleOffsetParameter = p;
        return *this;
    }
};

struct AnimatorLayer {
    std::string name;
    std::string defaultState;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;  // checked in the order added, any-state ones first

    AnimatorState& AddState(const std::string& stateName, float length, bool loop, float speed = 1.0f);
    AnimatorLayer& SetDefault(const std::string& stateName) {
        defaultState = stateName;
        return *this;
    }
    AnimatorTransition& AddTransition(const std::string& from, const std::string& to);
    AnimatorTransition& AddAnyStateTransition(const std::string& to);
    // Back to `to` (usually the default state) once `from` reaches the normalised time.
    AnimatorTransition& AddExitTimeTransition(const std::string& from, const std::string& to, float exitTime = 1.0f);

    const AnimatorState* FindState(const std::string& stateName) const;
    int StateIndex(const std::string& stateName) const;
};

class AnimatorController {
public:
    explicit AnimatorController(std::string controllerName = "") : name(std::move(controllerName)) {}

    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    AnimatorController& AddFloat(const std::string& p, float value = 0);
    AnimatorController& AddInt(const std::string& p, int value = 0);
    AnimatorController& AddBool(const std::string& p, bool value = false);
    AnimatorController& AddTrigger(const std::string& p);
    AnimatorLayer& AddLayer(const std::string& layerName);

    const AnimatorParameter* FindParameter(const std::string& p) const;
    int LayerIndex(const std::string& layerName) const;

private:
    friend class Animator;
    // The names resolved to indices, shared by the animators that run this
    // controller; made again when an animator is given it and it changed.
    mutable std::shared_ptr<const AnimatorPlan> plan_;
};

} // namespace engine
