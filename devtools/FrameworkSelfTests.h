// The framework self-tests: components a test scene ("DebugTestScene") places
// to exercise the registry, the signals and the pool, writing what they see to
// the log for a developer to compare with the expected lines.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Rigidbody.h"
#include "framework/TarvelPool.h"
#include "framework/TarvelSignal.h"

struct InjectedTestAsset {
    std::string testString;
};

struct FloatHolder {
    explicit FloatHolder(float value) : value(value) {}
    float value;
};

struct TimedTestValue {
    std::string stringValue = "This is a timed test value, it should be added one second after the test starts";
};

struct LiveReferenceTestValue {
    std::string stringValue = "This is a live reference test value, it should be called every time the value is setted";
};

// The registry does not keep what it names alive: the scene's objects own the test values.
class InjectedTestAssetRegistrar : public engine::Component {
public:
    std::shared_ptr<InjectedTestAsset> byType = std::make_shared<InjectedTestAsset>();
    std::shared_ptr<InjectedTestAsset> byKey = std::make_shared<InjectedTestAsset>();
    std::string key;
    void Awake() override;
};

class InjectorDependency1 : public engine::Component {
public:
    float piTest = 3.14f;
    engine::Color colorTest{1, 0, 0, 1};
    void Start() override;
    void Update() override;

private:
    std::shared_ptr<std::vector<int>> testArray_;
    std::shared_ptr<FloatHolder> floatHolder_;
    std::shared_ptr<std::vector<float>> liveArray_;
};

class RunTests : public engine::Component {
public:
    static constexpr const char* kAssetKey = "InjectedTestAsset";
    bool testUpdate = false;
    void Start() override;
    void Update() override;

private:
    void OnDependency(InjectorDependency1* d);
    void OnArray(std::vector<int>* array);
    void OnTimed(TimedTestValue* v);
    void OnTimedByKey(TimedTestValue* v);
    void OnLiveOnce(LiveReferenceTestValue* v);
    void OnLive(LiveReferenceTestValue* v);
    std::shared_ptr<TimedTestValue> timed_, timedByKey_;
    std::shared_ptr<LiveReferenceTestValue> live_;
};

class SignalsTest : public engine::Component {
public:
    TarvelSignal testSignal1;
    void Start() override;
    void Every();
    void Twice();
    void Once();
};

class PoolInstanceBehaviour : public engine::Component {
public:
    engine::Vec3 velocity{0, 0, 1};
    engine::Ref<engine::Rigidbody> rigidbody;
    void Start() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnTriggerExit(engine::Collider* other) override;
};

class SpawnerBehaviour : public engine::Component {
public:
    engine::Ref<TarvelPool> pool;
    engine::Vec3 velocity{};
    float spawnTime = 0.5f;
    float timer = 0.0f;
    void Update() override;
};

// Text of a colour as the log shows it: "RGBA(1.000, 0.000, 0.000, 1.000)".
std::string ColorText(engine::Color c);
