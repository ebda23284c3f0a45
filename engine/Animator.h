#pragma once
// The animator: runs an AnimatorController's state machines on an object and
// calls OnAnimationEvent on every component of the object at the clips' timed
// events. Combat timing hangs on it, so it is exact and headless.
//
// Each frame (the component's Update, so a new animator first advances the
// frame after it appears), every layer in order:
// 1. time advances by deltaTime x speed x the state's speed (x its speed
//    parameter); in UnscaledTime mode by the unscaled delta;
// 2. the state's events between the old and the new time fire, in time order,
//    once per loop: an event at t fires in the frame whose window [old, new)
//    holds t (a non-looping clip fires an event at its very end when it gets
//    there). A handler that changes the state ends that layer's events;
// 3. the first transition whose conditions hold is taken (any-state ones
//    first, then the state's own, in the order added); the triggers it tested
//    are used up, and the new state starts at the transition's offset.
// Triggers no transition uses stay set. Normalised time counts loops (1.5 is
// half-way through the second); a non-looping clip's time goes on past 1.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/AnimatorController.h"
#include "engine/Component.h"

namespace engine {

struct AnimatorStateInfo {
    std::string name;
    std::string layerName;
    int layer = 0;
    float normalizedTime = 0;
    float length = 0;
    float speed = 1;
    bool loop = false;
    bool valid = false;
    // "Attack" or "Base Layer.Attack".
    bool IsName(const std::string& n) const { return valid && (n == name || n == layerName + "." + name); }
};

// What a recording animator logged (tests).
struct AnimatorRecord {
    enum class Kind { StateEntered, Event };
    Kind kind = Kind::StateEntered;
    int layer = 0;
    std::string state;
    std::string function;    // events only
    float normalizedTime = 0;
    long long frame = 0;
    // "enter Idle" / "event HitEnemyMeelee@Attack"
    std::string ToString() const;
};

enum class AnimatorUpdateMode : uint8_t { Normal, UnscaledTime };

// Aligned so that what a quiet frame reads shares the cache line the engine
// reads before each Update: a crowd of animators costs a line each, not four.
class alignas(64) Animator : public Component {
public:
    float speed = 1.0f;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    // Off: switching the object off and on starts the layers and parameters afresh.
    bool keepAnimatorStateOnDisable = false;

private:
    struct LayerRuntime {
        double time = 0;   // seconds into the state (after speeds)
        // The last look at the transitions found none; until the stamp moves
        // (a parameter or a state changed), only an exit time coming due can change that.
        uint64_t quietStamp = ~uint64_t{0};
        int state = -1;
    };
    bool needsReset_ = false;
    std::shared_ptr<const AnimatorPlan> plan_;
    uint64_t stamp_ = 0;   // bumps on every state entry and every change of a parameter's value
    LayerRuntime layer0_;
    std::vector<LayerRuntime> moreLayers_;

public:
    // Sets the state machines; layers enter their default states and parameters take their defaults.
    // The controller is read here: one changed afterwards must be set again.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

    // Enters `state` on `layer` (-1: the first layer that has it) at a normalised time.
    void Play(const std::string& state, int layer = -1, float normalizedTime = 0.0f);
    // There is no blending: a cross-fade is a Play.
    void CrossFade(const std::string& state, float duration, int layer = -1, float normalizedTime = 0.0f) {
        (void)duration;
        Play(state, layer, normalizedTime);
    }

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    bool HasParameter(const std::string& name) const;

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    bool IsName(const std::string& state, int layer = 0) const { return GetCurrentAnimatorStateInfo(layer).IsName(state); }
    std::string CurrentStateName(int layer = 0) const;
    float NormalizedTime(int layer = 0) const { return GetCurrentAnimatorStateInfo(layer).normalizedTime; }
    bool IsInTransition(int layer = 0) const { (void)layer; return false; }
    int layerCount() const { return static_cast<int>(LayerCount()); }
    int GetLayerIndex(const std::string& layerName) const;

    // Moves every layer on by `dt` seconds before speeds (Update calls it).
    void Advance(float dt);

    // Recording logs state entries and events.
    void SetRecording(bool on) { recording_ = on; }
    bool recording() const { return recording_; }
    const std::vector<AnimatorRecord>& Recorded() const { return records_; }
    std::vector<std::string> RecordedText() const;
    void ClearRecorded() { records_.clear(); }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    size_t LayerCount() const;
    LayerRuntime& Layer(size_t l) { return l == 0 ? layer0_ : moreLayers_[l - 1]; }
    const LayerRuntime& Layer(size_t l) const { return l == 0 ? layer0_ : moreLayers_[l - 1]; }
    void Reset();
    void Enter(int layer, int state, float normalizedTime);
    int ParameterIndex(const std::string& name, AnimatorParameterType type, bool warn) const;
    bool ConditionHolds(int layer, int condition) const;
    bool FireEvents(int layer, double from, double to);
    void Dispatch(int layer, const AnimatorState& st, const AnimationEvent& ev, double at);
    bool TryTransitions(int layer);
    void ParameterChanged() { ++stamp_; }

    std::shared_ptr<const AnimatorController> controller_;
    uint64_t epoch_ = 0;         // bumps on every state entry
    bool recording_ = false;
    std::vector<float> floats_;
    std::vector<int> ints_;
    std::vector<char> bools_;   // bools and triggers
    mutable std::set<std::string> warned_;
    std::vector<AnimatorRecord> records_;
};

} // namespace engine
