/*
 * Exercises the registry, the signals and the pool at run time, with the log as the result:
 * nothing here compares values, and a developer reads the lines. Components put objects into the
 * TarvelInjector singleton in Awake, Start and Update, and RunTests asks for them directly or
 * through callbacks. Since the registry does not own what it names, each registered object is
 * first stored in a member of the component that made it. SignalsTest and the spawner with its
 * pooled instances run independently of the registry.
 */
#include "devtools/FrameworkSelfTests.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Numbers.h"
#include "engine/Random.h"
#include "engine/SpriteRenderer.h"
#include "framework/TarvelInjector.h"

namespace {
void Say(const std::string& line) { engine::Log::Info(line); }

std::string Floats(const std::vector<float>& v) {
    std::string out;
    // The separator goes in front of an item once out holds text, so an empty vector gives "[]".
    for (float f : v) out += (out.empty() ? "" : ", ") + engine::Numbers::Float(f);
    return "[" + out + "]";
}
} // namespace

std::string ColorText(engine::Color c) {
    char buf[64];
    // Components from 0 to 1 give 32 characters, well inside the buffer; snprintf cuts longer text
    // instead of overrunning it.
    std::snprintf(buf, sizeof buf, "RGBA(%.3f, %.3f, %.3f, %.3f)", c.r, c.g, c.b, c.a);
    return buf;
}

// --- the registry -------------------------------------------------------------------

void InjectedTestAssetRegistrar::Awake() {
    TarvelInjector::the().SetObject<InjectedTestAsset>(byType);
    // RunTests::Start looks this object up under kAssetKey, so key must hold the same text or that
    // Start throws.
    TarvelInjector::the().SetObject(key, InjectedObject(byKey));
}

void InjectorDependency1::Start() {
    auto& injector = TarvelInjector::the();
    injector.SetObject<InjectorDependency1>(this);
    testArray_ = std::make_shared<std::vector<int>>(std::vector<int>{1, 2, 3});
    injector.SetObject("TestArray", InjectedObject(testArray_));
}

void InjectorDependency1::Update() {
    float t = engine::Time::time();
    auto& injector = TarvelInjector::the();
    // A new holder and array replace the old ones at each update, so pointers taken from the
    // registry should be fetched again and not kept. With t = 2 the array is {2, 4, 6}.
    floatHolder_ = std::make_shared<FloatHolder>(t);
    injector.SetObject<FloatHolder>(floatHolder_);
    liveArray_ = std::make_shared<std::vector<float>>(std::vector<float>{t, 2 * t, 3 * t});
    injector.SetObject("TestArrayLive", InjectedObject(liveArray_));
}

void RunTests::Start() {
    auto& injector = TarvelInjector::the();
    // Succeeds only if InjectorDependency1::Start has already registered itself; otherwise the
    // error line is logged and the test goes on.
    if (InjectorDependency1* d = injector.TryGet<InjectorDependency1>()) {
        Say(engine::Numbers::Float(d->piTest));
        Say(ColorText(d->colorTest));
    } else {
        Say("Injection error");
    }

    Say("Testing asset injection");
    InjectedTestAsset* byType = injector.InjectInstance<InjectedTestAsset>();
    InjectedTestAsset* byKey = injector.InjectInstance<InjectedTestAsset>(kAssetKey);
    // Thrown before any delegate is added, so a failed asset lookup ends the rest of this test.
    if (!byType || !byKey) throw std::runtime_error("NullReferenceException: the test assets are not registered");
    Say(byType->testString);
    Say(byKey->testString);

    Say("Testing delegated injection");
    injector.TryOrDelegateInjection<InjectorDependency1>(engine::Bind(this, &RunTests::OnDependency));
    injector.TryOrDelegateInjection<std::vector<int>>("ArrayTest", engine::Bind(this, &RunTests::OnArray));
    // Nothing registers a TimedTestValue until Update does so after the first second, which makes
    // these two requests the waiting case.
    injector.TryOrDelegateInjection<TimedTestValue>(engine::Bind(this, &RunTests::OnTimed));
    injector.TryOrDelegateInjection<TimedTestValue>("TimedTestValue", engine::Bind(this, &RunTests::OnTimedByKey));

    Say("Testing live reference injection");
    injector.TryOrDelegateInjection<LiveReferenceTestValue>(engine::Bind(this, &RunTests::OnLiveOnce));
    injector.LiveReferenceDelegation<LiveReferenceTestValue>(engine::Bind(this, &RunTests::OnLive));
    for (int i = 0; i < 3; ++i) {
        // live_ holds just the newest value, so each round hands the registry a different object.
        // Expected log: the OnLiveOnce line for the first round, the OnLive line for all three.
        live_ = std::make_shared<LiveReferenceTestValue>();
        injector.SetObject<LiveReferenceTestValue>(live_);
    }

    Say("Testing live reference injection all removal");
    // Must come before the next SetObject: the value set afterwards is there to show that no live
    // callback still answers.
    injector.RemoveAllLiveDelegation<LiveReferenceTestValue>();
    live_ = std::make_shared<LiveReferenceTestValue>();
    injector.SetObject<LiveReferenceTestValue>(live_);
    Say("No logs should be done between this two lines");
}

void RunTests::Update() {
    auto& injector = TarvelInjector::the();
    if (testUpdate) {
        FloatHolder* holder = injector.InjectInstance<FloatHolder>();
        auto* live = injector.InjectInstance<std::vector<float>>("TestArrayLive");
        if (holder && live) {
            Say(engine::Numbers::Float(holder->value));
            Say(Floats(*live));
        } else {
            Say("Injection error");
        }
    }
    // The by-type entry guards both registrations, so they happen together and are not repeated
    // while it is present. No start time is subtracted: the second is counted on the engine's own
    // clock.
    if (!injector.HasInstance<TimedTestValue>() && engine::Time::time() > 1.0f) {
        timed_ = std::make_shared<TimedTestValue>();
        timedByKey_ = std::make_shared<TimedTestValue>();
        injector.SetObject<TimedTestValue>(timed_);
        injector.SetObject("TimedTestValue", InjectedObject(timedByKey_));
    }
}

void RunTests::OnDependency(InjectorDependency1* d) {
    if (!d) return;
    Say(engine::Numbers::Float(d->piTest));
    Say(ColorText(d->colorTest));
}

void RunTests::OnArray(std::vector<int>* array) {
    // The empty check protects the read of element 0. An array {1, 2, 3} is logged as "3 1".
    if (!array || array->empty()) return;
    Say(std::to_string(array->size()) + " " + std::to_string((*array)[0]));
}

void RunTests::OnTimed(TimedTestValue* v) {
    if (v) Say(v->stringValue);
}
void RunTests::OnTimedByKey(TimedTestValue* v) {
    if (v) Say(v->stringValue);
}
void RunTests::OnLiveOnce(LiveReferenceTestValue* v) {
    if (v) Say("This is called only the first time: " + v->stringValue);
}
void RunTests::OnLive(LiveReferenceTestValue* v) {
    if (v) Say(v->stringValue);
}

// --- signals ---------------------------------------------------------------------------

void SignalsTest::Start() {
    testSignal1.RemoveAllCallbacks();   // made anew when the test starts
    testSignal1.AddCallback(engine::Bind(this, &SignalsTest::Every));
    testSignal1.AddCountedCallback(engine::Bind(this, &SignalsTest::Twice), 2);
    testSignal1.AddSingleCallback(engine::Bind(this, &SignalsTest::Once));
    Say("-- Starting Test --");
    // Expected lines per dispatch: three, then two, then one, as Once and Twice run out. After
    // Every is removed, the fourth dispatch should log nothing before the end line.
    for (int i = 0; i < 3; ++i) {
        Say("-- Dispatch --");
        testSignal1.Dispatch();
    }
    Say("-- Removing infinite callback --");
    testSignal1.RemoveCallback(engine::Bind(this, &SignalsTest::Every));   // a new callback object, the same target
    Say("-- Dispatch --");
    testSignal1.Dispatch();
    Say("-- Test end --");
}

void SignalsTest::Every() { Say("This event is called every time the signal is dispatched"); }
void SignalsTest::Twice() { Say("This event is called twice and then removed"); }
void SignalsTest::Once() { Say("This event is called only once and then remove on a signal dispatch"); }

// --- the pool ----------------------------------------------------------------------------

void SpawnerBehaviour::Update() {
    timer += engine::Time::deltaTime();
    if (timer <= spawnTime || !pool) return;
    // At most one spawn per update. While the pool is full or unset the timer keeps growing, and
    // the backlog is then worked off on successive frames.
    PoolInstance* instance = pool->GetInstance(true);
    if (!instance) return;   // full: ask again next frame
    engine::GameObject* go = instance->gameObject();
    go->transform()->SetParent(transform());
    go->transform()->SetPosition(transform()->position());
    if (auto* b = go->GetComponent<PoolInstanceBehaviour>()) b->velocity = velocity;
    // Subtracting keeps the remainder, so the average rate holds: with spawnTime 0.5, a timer of
    // 0.52 goes on from 0.02.
    timer -= spawnTime;
}

void PoolInstanceBehaviour::Start() {
    // Reuses a body already on the object and adds one only if there is none, so the object does
    // not get a second.
    engine::Rigidbody* body = GetComponent<engine::Rigidbody>();
    if (!body) body = gameObject()->AddComponent<engine::Rigidbody>();
    rigidbody = body;
}

void PoolInstanceBehaviour::OnEnable() {
    auto& random = engine::Random::Cosmetic();
    if (auto* renderer = GetComponent<engine::SpriteRenderer>())
        renderer->color = engine::Color{random.Range(0.0f, 1.0f), random.Range(0.0f, 1.0f), random.Range(0.0f, 1.0f), 1};
}

void PoolInstanceBehaviour::FixedUpdate() {
    // velocity is in units per second: {0, 0, 1} with a step of 0.02 s moves the body 0.02 along
    // z.
    if (rigidbody) rigidbody->MovePosition(transform()->position() + velocity * engine::Time::fixedDeltaTime());
}

// Switched off, not destroyed, so the object and its components remain for another use; OnEnable
// picks a new colour when it comes back.
void PoolInstanceBehaviour::OnTriggerExit(engine::Collider* other) { gameObject()->SetActive(false); }
