/*
 * Runs a headless game frame by frame and checks what the engine did in it: component hooks,
 * object handles, clock, invocations, coroutines, scenes, delegates and resource templates. The
 * life-cycle tests share one journal: recorders append "label.hook" strings to the fixture's log
 * through a file-level pointer, and a test clears the log, steps the game and compares the whole
 * list, so both order and absence are checked. Other tests count calls in small local components
 * or read captured log messages. Expected numbers rest on a step of 1/30 second, so 30 steps make
 * one real second and a time scale multiplies only game time.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "tests/support/HeadlessGame.h"

using namespace engine;

namespace {

// Points at the running fixture's log and is null outside a JournalTest. Recorders are built by
// the engine, which passes them no log, so they reach it through this pointer.
std::vector<std::string>* journal = nullptr;

// Writes one journal entry for each hook it receives. The label is read when the hook runs, so an
// entry shows the label the component had at that moment.
class Recorder : public Component {
public:
    // The default that shows up when a hook runs before the test has set a label, as Awake does
    // inside a plain AddComponent.
    std::string label = "r";
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Note(const std::string& hook) {
        // The null check lets recorders outlive the journal: TearDown clears the pointer before
        // the game member is destroyed, and hooks run by that destruction are then dropped.
        if (journal) journal->push_back(label + "." + hook);
    }
};

// Fails in every Update with a std::exception, whose text "boom" must reach the log.
class Thrower : public Component {
public:
    void Update() override { throw std::runtime_error("boom"); }
};

// Gives each test a fresh game and an empty log. Tests clear the log before the frame they care
// about, because creating objects already writes Awake and OnEnable entries.
class JournalTest : public ::testing::Test {
protected:
    void SetUp() override { journal = &log; }
    void TearDown() override { journal = nullptr; }
    // Steps a frame; the labels of the recorders updated in it, in order.
    std::vector<std::string> UpdatesOfAFrame() {
        log.clear();
        game.Step();
        std::vector<std::string> out;
        // The leading dot matters: "a.LateUpdate" does not end in ".Update", so late updates are
        // left out. Cutting the 7 characters of ".Update" turns "b2.Update" into "b2".
        for (auto& l : log)
            if (l.ends_with(".Update")) out.push_back(l.substr(0, l.size() - 7));
        return out;
    }
    // Declared ahead of the game so that it is destroyed after it.
    std::vector<std::string> log;
    test::HeadlessGame game;
};

} // namespace

TEST_F(JournalTest, HooksRunInOrderAndFirstUpdateWaitsAFrame) {
    auto* go = GameObject::Create("a");
    go->AddComponent<Recorder>()->label = "a";
    // AddComponent runs Awake and OnEnable before it returns, so both entries carry the default
    // "r". Start does not run until the game is stepped, and by then the label is "a".
    EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));  // label set after AddComponent
    log.clear();
    game.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(JournalTest, BuildScopeHoldsAwakeUntilFieldsAreSet) {
    {
        // While this scope is open, Awake and OnEnable are held back. They run when it closes,
        // parent first, with Awake and OnEnable paired per component rather than all the Awakes
        // first.
        Engine::BuildScope scope;
        auto* go = GameObject::Create("a");
        go->AddComponent<Recorder>()->label = "a";
        auto* child = GameObject::Create("b", go->transform());
        child->AddComponent<Recorder>()->label = "b";
        EXPECT_TRUE(log.empty());
    }
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
}

TEST_F(JournalTest, InactiveObjectWakesOnlyWhenActivated) {
    auto* go = GameObject::Create("late", nullptr, false);
    go->AddComponent<Recorder>()->label = "late";
    // Three frames show that an inactive object gets no hook at all, not even Awake, however long
    // it exists.
    game.Step(3);
    EXPECT_TRUE(log.empty());
    // Activation runs Awake and OnEnable inside the call itself, without waiting for a step. Start
    // follows in the next frame.
    go->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    log.clear();
    game.Step();
    EXPECT_EQ(log.front(), "late.Start");
    log.clear();
    go->SetActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"late.OnDisable"}));
    log.clear();
    // The frame after OnDisable must add nothing: no Update, and no second OnDisable.
    game.Step();
    EXPECT_TRUE(log.empty());
}

TEST_F(JournalTest, ObjectShownDuringAFrameGetsItsFirstUpdateInTheNext) {
    // Activates the window once from inside the Update pass, then forgets it so that later frames
    // do not repeat the call.
    struct Opener : Component {
        GameObject* window = nullptr;
        void Update() override {
            if (window) window->SetActive(true);
            window = nullptr;
        }
    };
    auto* opener = GameObject::Create("opener")->AddComponent<Opener>();
    auto* window = GameObject::Create("window", nullptr, false);
    window->AddComponent<Recorder>()->label = "w";
    opener->window = window;
    game.Step();
    // The window wakes within the frame that showed it, but it gets neither Start nor Update
    // there, although it was created after the opener and so stands later in the pass.
    EXPECT_EQ(log, (std::vector<std::string>{"w.Awake", "w.OnEnable"}));
    log.clear();
    game.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"w.Start", "w.Update", "w.LateUpdate"}));
}

TEST_F(JournalTest, StartsComeInCreationOrderWhateverTheOrderOfSwitchingOn) {
    // Switches another object on from its Start: that one starts a frame later.
    struct Opener : Recorder {
        GameObject* next = nullptr;
        void Start() override {
            Recorder::Start();
            // Runs while the engine is going through the pending Starts, so it tests that an
            // object joining at that moment is left for the next frame.
            if (next) next->SetActive(true);
        }
    };
    auto* a = GameObject::Create("a", nullptr, false);
    a->AddComponent<Recorder>()->label = "a";
    auto* b = GameObject::Create("b");
    auto* opener = b->AddComponent<Opener>();
    opener->label = "b";
    auto* late = b->AddComponent<Recorder>();
    late->label = "b2";
    // Keeps "b2" out of the first round of Starts although its object is active. It is switched on
    // only after that round.
    late->SetEnabled(false);   // switched off before its first frame
    auto* c = GameObject::Create("c", nullptr, false);
    c->AddComponent<Recorder>()->label = "c";
    auto* d = GameObject::Create("d", nullptr, false);
    d->AddComponent<Recorder>()->label = "d";
    opener->next = d;
    // Switched on in the reverse of creation order on purpose: c before a. If Starts followed
    // activation, c would come ahead of a.
    c->SetActive(true);
    a->SetActive(true);
    log.clear();
    game.Step();
    // Keeps only the Start entries, since Awake, OnEnable and the update hooks of the same frame
    // would otherwise be mixed in.
    auto starts = [&] {
        std::vector<std::string> out;
        for (auto& l : log)
            if (l.find(".Start") != std::string::npos) out.push_back(l);
        return out;
    };
    // Neither b2 nor d appears: b2 is still disabled, and d was activated during this very round
    // by the Start of b.
    EXPECT_EQ(starts(), (std::vector<std::string>{"a.Start", "b.Start", "c.Start"}));
    log.clear();
    late->SetEnabled(true);
    game.Step();
    // Both are now due. b2 comes first because its object b was created before d, even though d
    // was activated a frame earlier.
    EXPECT_EQ(starts(), (std::vector<std::string>{"b2.Start", "d.Start"}));
    log.clear();
    game.Step();
    // Start runs once per component, so a third frame has none left.
    EXPECT_TRUE(starts().empty());
}

TEST_F(JournalTest, DestroyTakesEffectAtEndOfFrameAndRefsReadNull) {
    auto* go = GameObject::Create("victim");
    auto* rec = go->AddComponent<Recorder>();
    rec->label = "v";
    // Handles to both the object and its component are taken while they are alive, because
    // destroying the object has to kill the two of them.
    Ref<GameObject> goRef(go);
    Ref<Recorder> recRef(rec);
    game.Step();
    log.clear();

    // Destroys its target from within a frame and looks it up again straight away, which shows
    // whether the object can still be found between the Destroy call and the end of the frame.
    class Killer : public Component {
    public:
        GameObject* target = nullptr;
        bool sawAlive = false;
        void Update() override {
            if (target) {
                Destroy(target);
                sawAlive = GameObject::Find("victim") != nullptr;
                // Cleared so the pointer is not used again once the object has been freed.
                target = nullptr;
            }
        }
    };
    auto* killerGo = GameObject::Create("killer");
    auto* killer = killerGo->AddComponent<Killer>();
    killer->target = go;
    game.Step();  // killer's first frame: Start only
    game.Step();
    EXPECT_TRUE(killer->sawAlive);
    // The handles turn false by themselves. The raw pointers go and rec now dangle and must not be
    // used from here on.
    EXPECT_FALSE(goRef);
    EXPECT_FALSE(recRef);
    EXPECT_EQ(log.back(), "v.OnDestroy");
    EXPECT_EQ(GameObject::Find("victim"), nullptr);
}

TEST_F(JournalTest, ChildrenAreDestroyedWithTheirParent) {
    auto* parent = GameObject::Create("p");
    auto* child = GameObject::Create("c", parent->transform());
    child->AddComponent<Recorder>()->label = "c";
    Ref<GameObject> childRef(child);
    // Only the parent is named. The child's handle and its OnDestroy entry show that the whole
    // subtree goes with it.
    Destroy(parent);
    game.Step();
    EXPECT_FALSE(childRef);
    EXPECT_EQ(log.back(), "c.OnDestroy");
}

// Handles work on plain objects too, with or without an engine.
TEST(EngineHandles, AReusedSlotLeavesOldHandlesDeadUntilItRetires) {
    struct Thing : Object {};
    auto* first = new Thing;
    Ref<Thing> old(first);
    // Remembered before the delete, so the test can tell whether a later object received the same
    // handle slot.
    const uint32_t slot = first->Life().slot;
    delete first;
    // Converts a handle whose object is already gone. The result must be dead as well, and the
    // conversion must not bring the freed object back.
    Ref<Object> upcastDead = old;
    EXPECT_FALSE(upcastDead);

    Object* next = new Thing;
    // An assertion rather than an expectation, since the checks that follow prove something only
    // if the freed slot was really handed out again.
    ASSERT_EQ(next->Life().slot, slot);
    Ref<Object> fresh(next);
    EXPECT_EQ(fresh.get(), next);
    EXPECT_FALSE(old);
    // Both handles name the same slot, so telling them apart must depend on more than the slot
    // number.
    EXPECT_FALSE(fresh == Ref<Object>(old));
    // Past the generation's range the slot must not come back to the first handle.
    int wrongAlive = 0;
    // Each round frees the slot and takes one again, which uses up a generation. If generations
    // simply wrapped around, the first handle would match a later object at some point and be
    // counted as wrongly alive.
    for (int i = 0; i < 70000; ++i) {
        delete next;
        next = new Thing;
        if (old) ++wrongAlive;
    }
    EXPECT_EQ(wrongAlive, 0);
    // After that many reuses the slot has been retired, so the current object lives in a different
    // one.
    EXPECT_NE(next->Life().slot, slot);
    delete next;
}

TEST(EngineHooks, FailingHookIsLoggedAndTheFrameGoesOn) {
    test::HeadlessGame game;
    LogCapture capture;
    // Created ahead of the counter, so its exception comes first in each pass and would keep the
    // counter from running if it ended the pass.
    GameObject::Create("bad")->AddComponent<Thrower>();
    struct Counter : Component {
        int n = 0;
        void Update() override { ++n; }
    };
    auto* counter = GameObject::Create("good")->AddComponent<Counter>();
    game.Step(3);
    // Three steps give three updates, so no frame was cut short by the exception, and the first
    // Update already happens in the first step.
    EXPECT_EQ(counter->n, 3);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Thrower.Update failed: boom"));
}

// Throws something that is no std::exception from every application notification.
class OddThrower : public Component {
public:
    void OnApplicationFocus(bool) override { throw 42; }
    void OnApplicationPause(bool) override { throw 42; }
    void OnApplicationQuit() override { throw 42; }
};

TEST(EngineHooks, AnythingThrownByNotificationsEndOfFrameWorkOrASceneBuilderIsLoggedAndTheRestGoOn) {
    test::HeadlessGame game;
    LogCapture capture;
    // Records the notifications in the order they arrive. The flag is turned into a word so that a
    // single list shows both the kind and the direction.
    struct Listener : Component {
        std::vector<std::string> heard;
        void OnApplicationFocus(bool f) override { heard.push_back(f ? "focus" : "blur"); }
        void OnApplicationPause(bool p) override { heard.push_back(p ? "pause" : "resume"); }
        void OnApplicationQuit() override { heard.push_back("quit"); }
    };
    // Placed before the listener, so each focus and pause notification meets the throwing
    // component first and still has to reach the next one.
    GameObject::Create("odd")->AddComponent<OddThrower>();
    auto* listener = GameObject::Create("listener")->AddComponent<Listener>();
    game.engine().SetFocus(false);
    game.engine().SetSuspended(true);
    game.engine().SetSuspended(false);
    game.engine().SetFocus(true);
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
    int laterWork = 0;
    // The throwing job is queued first. The second can raise laterWork only if the queue carries
    // on after the failure.
    game.engine().AtEndOfFrame([] { throw 42; });
    game.engine().AtEndOfFrame([&] { ++laterWork; });
    game.Step();
    EXPECT_EQ(laterWork, 1);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "OddThrower.OnApplicationFocus failed"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "OddThrower.OnApplicationPause failed"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "end-of-frame work failed"));

    // A scene whose builder throws still loads (with what it made) and its load is announced.
    int loaded = 0;
    // The comparison adds 1 for the scene named "Broken" and 0 for another, so the expected total
    // of 1 means it was announced exactly once.
    SceneManager::sceneLoaded().Add([&](Scene s, LoadSceneMode) { loaded += s.name == "Broken"; });
    SceneManager::Register("Broken", [] {
        GameObject::Create("made before the throw");
        throw 42;
    });
    game.LoadScene("Broken");
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Broken");
    EXPECT_NE(GameObject::Find("made before the throw"), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "building scene 'Broken' failed"));

    // A new listener is made in the loaded scene, with an empty list, so that "quit" is the only
    // entry expected in it.
    listener = GameObject::Create("listener")->AddComponent<Listener>();
    GameObject::Create("odd")->AddComponent<OddThrower>();
    game.engine().Quit();
    EXPECT_EQ(listener->heard, std::vector<std::string>{"quit"});
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "OddThrower.OnApplicationQuit failed"));
    // Registered builders are reached through static functions and not through the game object, so
    // they are removed by hand for the tests that follow.
    SceneManager::ClearRegistry();
}

TEST(EngineFind, FindsByNameTagAndTypeInCreationOrder) {
    test::HeadlessGame game;
    auto* a = GameObject::Create("unit");
    a->tag = "CohortAttack";
    auto* b = GameObject::Create("unit");
    b->tag = "CohortAttack";
    auto* hidden = GameObject::Create("unit", nullptr, false);
    hidden->tag = "CohortAttack";
    struct Marker : Component {};
    // Markers are attached to b first and a second, the reverse of the objects' creation, so that
    // the two possible search orders give different answers.
    b->AddComponent<Marker>();
    auto* m2 = a->AddComponent<Marker>();
    EXPECT_EQ(GameObject::Find("unit"), a);
    // The inactive object carries the same tag but is left out, and the result keeps creation
    // order.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("CohortAttack"), (std::vector<GameObject*>{a, b}));
    EXPECT_EQ(FindObjectOfType<Marker>(), m2);  // a was created first
    EXPECT_EQ(FindObjectsOfType<Marker>().size(), 2u);
    auto* child = GameObject::Create("leaf", a->transform());
    // A slash makes the name a path: find "unit", then its child "leaf".
    EXPECT_EQ(GameObject::Find("unit/leaf"), child);
}

TEST(EngineTransform, WorldPositionFollowsParentAndReparentKeepsIt) {
    test::HeadlessGame game;
    auto* parent = GameObject::Create("p");
    parent->transform()->localPosition = {10, 0, 0};
    parent->transform()->localScale = {2, 2, 1};
    auto* child = GameObject::Create("c", parent->transform());
    child->transform()->localPosition = {1, 1, 0};
    // The local position is scaled by the parent and then shifted by its position: x = 10 + 2 * 1
    // = 12 and y = 0 + 2 * 1 = 2.
    EXPECT_EQ(child->transform()->position(), (Vec3{12, 2, 0}));
    // With true, the world placement is kept and the local values are recomputed. The child had
    // local scale 1 under a parent scaled by 2, so its own scale becomes 2 in x and y.
    child->transform()->SetParent(nullptr, true);
    EXPECT_EQ(child->transform()->position(), (Vec3{12, 2, 0}));
    EXPECT_EQ(child->transform()->localScale, (Vec3{2, 2, 1}));
    parent->transform()->localRotation = Quaternion::Euler(0, 0, 90);
    // Scale applies first, then rotation, then position: (1, 0, 0) becomes (2, 0, 0), turns by 90
    // degrees to (0, 2, 0) and ends at (10, 2, 0). The tolerance covers rounding in the rotation.
    Vec3 p = parent->transform()->TransformPoint({1, 0, 0});
    EXPECT_NEAR(p.x, 10, 1e-5);
    EXPECT_NEAR(p.y, 2, 1e-5);
}

// ---------------------------------------------------------------------------
// Clock

struct ClockCase {
    float scale;
    float expectGame;
};

class ClockScale : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockScale, GameTimeFollowsTheScaleAndRealTimeDoesNot) {
    test::HeadlessGame game;
    // The scale is set before the first step, so all 30 frames run under it. With scale 2 a frame
    // lasts 2/30 s of game time and the total is 2 s, while the unscaled values stay at 1/30 s and
    // 1 s.
    Time::SetTimeScale(GetParam().scale);
    game.Step(30);
    EXPECT_NEAR(Time::time(), GetParam().expectGame, 1e-4);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 1.0f, 1e-4);
    EXPECT_NEAR(Time::deltaTime(), GetParam().scale / 30.0f, 1e-6);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0f / 30.0f, 1e-6);
    EXPECT_EQ(Time::frameCount(), 30);
}

INSTANTIATE_TEST_SUITE_P(Scales, ClockScale, ::testing::Values(ClockCase{0, 0}, ClockCase{1, 1}, ClockCase{2, 2}));

TEST(EngineClock, RealTimeStopsOnlyWhileSuspended) {
    test::HeadlessGame game;
    game.Step(30);
    game.engine().SetSuspended(true);
    // These 30 frames run while suspended and must add nothing to real time. The total therefore
    // reaches 2 s and not 3 s after the last 30.
    game.Step(30);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 1.0f, 1e-4);
    game.engine().SetSuspended(false);
    game.Step(30);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 2.0f, 1e-4);
}

TEST(EngineClock, FixedStepsFollowGameTime) {
    test::HeadlessGame game;
    struct Fixed : Component {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    auto* f = GameObject::Create("f")->AddComponent<Fixed>();
    game.Step(1);  // Start frame: the fixed steps of frame 1 already count
    // Used as the baseline, since the first frame of 1/30 s already holds one or more steps of
    // 0.02 s.
    int afterFirst = f->steps;
    game.Step(30);  // one second at 0.02
    // One second holds 1 / 0.02 = 50 steps. The tolerance of 1 allows for the part of a step left
    // over at either end of the measured span.
    EXPECT_NEAR(f->steps - afterFirst, 50, 1);
    Time::SetTimeScale(0);
    int before = f->steps;
    game.Step(30);
    EXPECT_EQ(f->steps, before);
    Time::SetTimeScale(2);
    // No steps ran at scale 0, so "before" still holds. At scale 2 the 30 frames cover two game
    // seconds, which is 100 steps.
    game.Step(30);
    EXPECT_NEAR(f->steps - before, 100, 1);
}

TEST(EngineClock, AComponentOutOfFixedStepsIsSkippedUntilItAsksAgain) {
    test::HeadlessGame game;
    struct Fixed : Component {
        int steps = 0, updates = 0;
        // Opens the setter to the test, which stands outside the component. Want in the Sleeper
        // component further down does the same for updates.
        void Want(bool on) { SetFixedUpdateWanted(on); }
        void FixedUpdate() override { ++steps; }
        void Update() override { ++updates; }
    };
    auto* f = GameObject::Create("f")->AddComponent<Fixed>();
    game.Step(2);
    f->Want(false);
    const int steps = f->steps, updates = f->updates;
    game.Step(30);
    EXPECT_EQ(f->steps, steps);
    // Opting out of fixed steps leaves the other hooks alone: Update still runs once in each of
    // the 30 frames.
    EXPECT_EQ(f->updates, updates + 30);
    // Switched off and on while out: still out, then back in when it asks.
    f->SetEnabled(false);
    f->SetEnabled(true);
    game.Step(5);
    EXPECT_EQ(f->steps, steps);
    f->Want(true);
    game.Step(30);
    EXPECT_NEAR(f->steps - steps, 50, 1);
}

TEST(EngineClock, AComponentOutOfUpdatesIsSkippedUntilAskedBackEvenLaterInThePass) {
    struct Sleeper : Component {
        int updates = 0, lates = 0;
        void Want(bool on) { SetUpdateWanted(on); }
        void Update() override { ++updates; }
        void LateUpdate() override { ++lates; }
    };
    // Attached first, so it runs ahead of the sleeper in every pass.
    struct Waker : Component {
        Sleeper* target = nullptr;
        bool wake = false;
        void Update() override {
            // Calls in the sleeper during the Update pass, before the pass has reached the
            // sleeper's place.
            if (wake && target) target->Want(true);
            wake = false;
        }
    };
    test::HeadlessGame game;
    GameObject* go = GameObject::Create("s");
    auto* waker = go->AddComponent<Waker>();
    auto* s = go->AddComponent<Sleeper>();
    waker->target = s;
    game.Step(2);
    s->Want(false);
    const int updates = s->updates, lates = s->lates;
    game.Step(10);
    EXPECT_EQ(s->updates, updates);
    EXPECT_EQ(s->lates, lates + 10);   // only the Update pass skips it
    // The opt-out has to survive being disabled and enabled, as the one for fixed steps does.
    s->SetEnabled(false);
    s->SetEnabled(true);
    game.Step(3);
    EXPECT_EQ(s->updates, updates);
    waker->wake = true;
    game.Step(1);
    EXPECT_EQ(s->updates, updates + 1);   // woken ahead of its place: runs in the same pass
    game.Step(4);
    // One update from the frame of waking and four from these frames make five. A single wake is
    // enough to stay in the pass.
    EXPECT_EQ(s->updates, updates + 5);
}

// ---------------------------------------------------------------------------
// Invocations and routines

TEST(EngineInvoke, GameTimeInvocationWaitsForScaledTimeRealTimeDoesNot) {
    test::HeadlessGame game;
    auto* c = GameObject::Create("c")->AddComponent<Component>();
    int gameFired = 0, realFired = 0;
    c->Invoke("g", [&] { ++gameFired; }, 0.5f);
    // The last argument selects real time. This call and the one before it share the same delay,
    // so only the clock they wait on differs.
    c->Invoke("r", [&] { ++realFired; }, 0.5f, true);
    Time::SetTimeScale(0);
    // One real second passes at scale 0, more than the 0.5 s delay, yet game time stands still and
    // "g" stays pending.
    game.Step(30);
    EXPECT_EQ(gameFired, 0);
    EXPECT_EQ(realFired, 1);
    EXPECT_TRUE(c->IsInvoking("g"));
    Time::SetTimeScale(1);
    // 16 frames are about 0.533 s. Fifteen would land exactly on 0.5 s, where rounding could
    // decide the outcome.
    game.Step(16);
    EXPECT_EQ(gameFired, 1);
    EXPECT_FALSE(c->IsInvoking());
}

TEST(EngineInvoke, CancelledAndOwnerDestroyedInvocationsNeverRun) {
    test::HeadlessGame game;
    auto* go = GameObject::Create("c");
    auto* c = go->AddComponent<Component>();
    int fired = 0;
    c->Invoke("a", [&] { ++fired; }, 0.1f);
    c->Invoke("b", [&] { ++fired; }, 0.1f);
    c->CancelInvoke("a");
    // "a" was cancelled by name, while "b" goes with its owner. The object is freed at the end of
    // the first frame, about 0.033 s in, well before the 0.1 s delay is over.
    Destroy(go);
    game.Step(10);
    EXPECT_EQ(fired, 0);
}

TEST(EngineInvoke, RepeatingInvocationKeepsItsRhythm) {
    test::HeadlessGame game;
    auto* c = GameObject::Create("c")->AddComponent<Component>();
    int fired = 0;
    c->InvokeRepeating("tick", [&] { ++fired; }, 0.0f, 0.5f);
    // 31 frames are about 1.033 s, just past the third call at 1.0 s and far from the next at 1.5
    // s.
    game.Step(31);  // just over one second
    EXPECT_EQ(fired, 3);  // at 0, 0.5 and 1.0
}

namespace {
// Goes through the four kinds of wait in turn and marks each one passed. Both parameters are
// references kept in the coroutine, so the caller's list and flag must live as long as the routine
// can still be resumed.
Routine Waiter(std::vector<std::string>& out, bool& flag) {
    out.push_back("start");
    co_await NextFrame();
    out.push_back("frame");
    co_await WaitSeconds(1.0f);
    out.push_back("game-second");
    co_await WaitRealSeconds(1.0f);
    out.push_back("real-second");
    co_await WaitUntil([&] { return flag; });
    out.push_back("flag");
}

Routine Child(std::vector<std::string>& out) {
    out.push_back("child");
    co_await NextFrame();
    out.push_back("child-done");
}

// Waits for another routine. "parent" is written only once the child has run to its end.
Routine Parent(std::vector<std::string>& out) {
    co_await Child(out);
    out.push_back("parent");
}
} // namespace

TEST(EngineRoutine, WaitsInGameAndRealTime) {
    test::HeadlessGame game;
    auto* c = GameObject::Create("c")->AddComponent<Component>();
    std::vector<std::string> out;
    bool flag = false;
    RoutineId id = c->StartCoroutine(Waiter(out, flag));
    // StartCoroutine runs the body at once up to its first wait, so "start" is there before any
    // step.
    EXPECT_EQ(out, (std::vector<std::string>{"start"}));
    game.Step();
    EXPECT_EQ(out.back(), "frame");
    Time::SetTimeScale(0);
    game.Step(60);  // frozen: the game second never passes
    EXPECT_EQ(out.back(), "frame");
    Time::SetTimeScale(2);
    // At scale 2 a frame is 2/30 s of game time, so 15 frames make up the awaited game second.
    game.Step(15);
    EXPECT_EQ(out.back(), "game-second");
    // The real-time wait ignores the scale and needs about 30 frames. It is still pending after
    // 29, and two more carry it over with a frame to spare for rounding.
    game.Step(29);
    EXPECT_EQ(out.back(), "game-second");
    game.Step(2);
    EXPECT_EQ(out.back(), "real-second");
    flag = true;
    game.Step();
    EXPECT_EQ(out.back(), "flag");
    // The routine wrote its last entry and returned, so its id no longer counts as running.
    EXPECT_FALSE(c->IsRoutineRunning(id));
}

TEST(EngineRoutine, ChildRoutineRunsToItsEndFirst) {
    test::HeadlessGame game;
    auto* c = GameObject::Create("c")->AddComponent<Component>();
    std::vector<std::string> out;
    c->StartCoroutine(Parent(out));
    EXPECT_EQ(out, (std::vector<std::string>{"child"}));
    game.Step();
    // One step finishes the child and resumes the parent in the same frame. Waiting on a routine
    // costs no extra frame.
    EXPECT_EQ(out, (std::vector<std::string>{"child", "child-done", "parent"}));
}

TEST(EngineRoutine, StopsWhenItsObjectIsDeactivated) {
    test::HeadlessGame game;
    auto* go = GameObject::Create("c");
    auto* c = go->AddComponent<Component>();
    std::vector<std::string> out;
    bool flag = false;
    RoutineId id = c->StartCoroutine(Waiter(out, flag));
    // Deactivation ends the routine for good. Switching the object on again does not resume it, so
    // five more frames add nothing to "start".
    go->SetActive(false);
    go->SetActive(true);
    game.Step(5);
    EXPECT_EQ(out, (std::vector<std::string>{"start"}));
    EXPECT_FALSE(c->IsRoutineRunning(id));
}

// ---------------------------------------------------------------------------
// Scenes

TEST(EngineScenes, HeldLoadStopsAtNineTenthsAndActivatesWhenAllowed) {
    test::HeadlessGame game;
    int built = 0;
    SceneManager::Register("Next", [&] {
        ++built;
        GameObject::Create("in-next");
    });
    auto* keeper = GameObject::Create("keeper");
    // Exempts this object from the unload. "old" has no such mark and has to be gone once the next
    // scene is active.
    DontDestroyOnLoad(keeper);
    GameObject::Create("old");
    std::vector<std::string> loaded;
    SceneManager::sceneLoaded().Add([&](Scene s, LoadSceneMode) { loaded.push_back(s.name); });

    auto op = SceneManager::LoadSceneAsync("Next");
    // Set before the first step, so the load cannot activate in the meantime. Progress halts at
    // 0.9 and the builder has not run, so the current scene stays as it is.
    op->allowSceneActivation = false;
    game.Step(30);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(built, 0);
    op->allowSceneActivation = true;
    // A single step after permission is given completes everything: the builder runs once, the
    // scene becomes active and the load is announced.
    game.Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Next");
    EXPECT_EQ(loaded, (std::vector<std::string>{"Next"}));
    EXPECT_NE(GameObject::Find("keeper"), nullptr);
    EXPECT_EQ(GameObject::Find("old"), nullptr);
    EXPECT_NE(GameObject::Find("in-next"), nullptr);
    // The builder captures a local of this test by reference, so it must not stay registered after
    // the test returns.
    SceneManager::ClearRegistry();
}

TEST(EngineScenes, UnknownSceneIsALoggedFailure) {
    test::HeadlessGame game;
    LogCapture capture;
    SceneManager::LoadScene("Nowhere");
    game.Step();
    // The failed load raises nothing to the caller. The error message has to carry the scene's
    // name.
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Nowhere"));
}

// ---------------------------------------------------------------------------
// Delegates

namespace {
struct Receiver : Component {
    int hits = 0;
    void Hit() { ++hits; }
    void Other() {}
};
int freeHits = 0;
void FreeHit() { ++freeHits; }
} // namespace

TEST(EngineDelegate, SameFunctionOnSameReceiverCompareEqual) {
    test::HeadlessGame game;
    auto* a = GameObject::Create("a")->AddComponent<Receiver>();
    auto* b = GameObject::Create("b")->AddComponent<Receiver>();
    using D = Delegate<void()>;
    // A delegate built anew from the same receiver and function equals an earlier one. That is
    // what lets the -= below remove a handler that the test did not keep.
    EXPECT_EQ(D(a, &Receiver::Hit), Bind(a, &Receiver::Hit));
    EXPECT_FALSE(D(a, &Receiver::Hit) == D(b, &Receiver::Hit));
    EXPECT_FALSE(D(a, &Receiver::Hit) == D(a, &Receiver::Other));
    EXPECT_EQ(D(&FreeHit), D(&FreeHit));
    // A lambda has no receiver and function to compare, so identity is what counts: a copy equals
    // its source, while another lambda that does the same thing does not.
    auto lambda = D([] {});
    auto copy = lambda;
    EXPECT_EQ(lambda, copy);
    EXPECT_FALSE(lambda == D([] {}));

    Event<> ev;
    ev += Bind(a, &Receiver::Hit);
    ev += D(&FreeHit);
    ev -= Bind(a, &Receiver::Hit);
    ev.Invoke();
    EXPECT_EQ(a->hits, 0);
    EXPECT_EQ(freeHits, 1);
}

TEST(EngineDelegate, ARaiseRunsTheListAsItWasWhenItBegan) {
    std::vector<std::string> calls;
    Event<> ev;
    Event<>::Handler second([&] { calls.push_back("second"); });
    Event<>::Handler late([&] { calls.push_back("late"); });
    // Changes the event from inside its own raise: it removes a handler that is still to come and
    // adds a new one. The raise in progress must show neither change.
    ev += Event<>::Handler([&] {
        calls.push_back("first");
        ev -= second;
        ev += late;
    });
    ev += second;
    Event<> copy = ev;
    ev.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    // The first handler captured ev and not the copy, so this raise edits ev again. Removing
    // second finds nothing there, and late is added another time.
    copy.Invoke();  // a copy keeps its own list: it still holds second and no late
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(ev.Count(), 3u);  // first, late, and a second late from the copy's raise
    calls.clear();
    ev.Clear();
    ev.Invoke();
    EXPECT_TRUE(calls.empty());
}

TEST(EngineDelegate, RemovalsKeepTheOrderOfTheRestWhereverTheyStand) {
    // A few handlers are held apart from the rest: removals on either side,
    // and across the seam, must leave the others in order.
    struct Case {
        std::vector<int> added;
        std::vector<int> removed;
        std::vector<int> calls;
    };
    // Worked case: from 1, 2, 1, 2, 1 remove 1, 1 and 2. Each removal takes the last match,
    // leaving 1, 2, 1, 2, then 1, 2, 2, then 1, 2.
    const Case cases[] = {
        {{1, 2, 3, 4, 5}, {1}, {2, 3, 4, 5}},
        {{1, 2, 3, 4, 5}, {2}, {1, 3, 4, 5}},
        {{1, 2, 3, 4, 5}, {5, 4}, {1, 2, 3}},
        {{1, 2, 3}, {3, 2, 1}, {}},
        {{1, 2, 1, 2, 1}, {1}, {1, 2, 1, 2}},   // the last match goes
        {{1, 2, 1, 2, 1}, {1, 1, 2}, {1, 2}},
        {{7}, {8}, {7}},
    };
    for (const Case& c : cases) {
        std::vector<int> calls;
        // One handler per number, reused for each occurrence. Separately built lambdas compare
        // unequal, so repeats and removals work only through the same handler.
        std::map<int, Event<>::Handler> handlers;
        for (int k : c.added)
            if (!handlers.count(k)) handlers.emplace(k, Event<>::Handler([&calls, k] { calls.push_back(k); }));
        Event<> ev;
        for (int k : c.added) ev += handlers.at(k);
        // In the last case 8 has no handler and the map lookup would throw, so it is skipped and
        // the list stays as it was.
        for (int k : c.removed)
            if (handlers.count(k)) ev -= handlers.at(k);
        ev.Invoke();
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(ev.Count(), c.calls.size());
        ev += handlers.begin()->second;   // and it grows again past the seam
        EXPECT_EQ(ev.Count(), c.calls.size() + 1);
    }
}

TEST(EngineDelegate, MemberDelegatesPassArgumentsAndResults) {
    test::HeadlessGame game;
    struct Adder : Component {
        int total = 0;
        int Add(int v, const std::string& why) { total += v + static_cast<int>(why.size()); return total; }
        int Twice(int v) const { return 2 * v + total; }
    };
    auto* a = GameObject::Create("a")->AddComponent<Adder>();
    Delegate<int(int, const std::string&)> add(a, &Adder::Add);
    Delegate<int(int)> twice(static_cast<const Adder*>(a), &Adder::Twice);
    // The total grows by the value plus the text's length: 3 + 2 = 5, then 1 + 0 makes 6. Twice
    // returns 2 * 10 + 6 = 26, and the copy adds 0 + 1 to the same adder for 7.
    EXPECT_EQ(add(3, "ab"), 5);
    EXPECT_EQ(add(1, ""), 6);
    EXPECT_EQ(twice(10), 26);
    auto copy = add;
    EXPECT_EQ(copy, add);
    EXPECT_EQ(copy(0, "x"), 7);
}

TEST(EngineDelegate, DestroyedReceiverIsNotCalled) {
    test::HeadlessGame game;
    auto* go = GameObject::Create("a");
    auto* a = go->AddComponent<Receiver>();
    auto d = Bind(a, &Receiver::Hit);
    Destroy(go);
    game.Step();
    // The delegate notices that its receiver is gone. Calling it afterwards is allowed and does
    // nothing.
    EXPECT_FALSE(d.IsAlive());
    d();  // must not touch freed memory
}

// ---------------------------------------------------------------------------
// Resources

#include "engine/Resources.h"

TEST(EngineResources, TemplateCopiesWakeWithTheirFieldsSetAndKeepTheirActiveState) {
    test::HeadlessGame game;
    struct Configured : Component {
        int value = 0;
        // Starts at -1, a value no template sets, so "Awake never ran" can be told apart from
        // "Awake saw the default 0".
        int seenInAwake = -1;
        void Awake() override { seenInAwake = value; }
    };
    Resources::RegisterTemplate("UI/Test", [](Transform* parent) {
        auto* go = GameObject::Create("Test", parent);
        // The value is set after AddComponent returns. Awake sees the 7 only because Instantiate
        // holds it back until the template function is done.
        go->AddComponent<Configured>()->value = 7;
        return go;
    });
    Resources::RegisterTemplate("UI/Hidden", [](Transform* parent) {
        auto* go = GameObject::Create("Hidden", parent, false);
        go->AddComponent<Configured>()->value = 3;
        return go;
    });
    auto* a = Resources::Instantiate("UI/Test");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetComponent<Configured>()->seenInAwake, 7);
    auto* b = Resources::Instantiate("UI/Hidden");
    EXPECT_FALSE(b->activeSelf());
    // A template that builds an inactive object yields an inactive copy, so its Awake has not run.
    EXPECT_EQ(b->GetComponent<Configured>()->seenInAwake, -1);
    Resources::ClearTemplates();
}

TEST(EngineResources, UnknownPathsAreLoggedAndNull) {
    test::HeadlessGame game;
    LogCapture capture;
    EXPECT_EQ(Resources::Instantiate("Windows/Nothing"), nullptr);
    EXPECT_FALSE(Resources::LoadText("Data/Nothing").has_value());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Windows/Nothing"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Data/Nothing"));
}

TEST_F(JournalTest, SurvivorsOfManyDestroysUpdateOnceEachInCreationOrder) {
    // A few going at a time leave holes in the update lists, many at once
    // close them: either way the rest run once a frame, in creation order,
    // and objects made afterwards take their place at the end.
    std::vector<Recorder*> all;
    for (int i = 0; i < 40; ++i) {
        auto* r = GameObject::Create("o" + std::to_string(i))->AddComponent<Recorder>();
        r->label = std::to_string(i);
        all.push_back(r);
    }
    game.Step(2);
    std::vector<std::string> alive;
    for (int i = 0; i < 40; ++i) alive.push_back(std::to_string(i));
    auto drop = [&](std::initializer_list<int> which) {
        for (int i : which) {
            // The stored pointers dangle once their objects are freed, so an index may be dropped
            // only once. The groups used below share no number.
            Destroy(all[static_cast<size_t>(i)]->gameObject());
            std::erase(alive, std::to_string(i));
        }
        game.Step();   // freed at the frame's end
    };
    // A small group first, then a larger one that includes the first and last objects, so that
    // gaps at both ends of the list are covered.
    drop({3, 17});
    EXPECT_EQ(UpdatesOfAFrame(), alive);
    drop({0, 5, 6, 7, 21, 22, 30, 39});
    EXPECT_EQ(UpdatesOfAFrame(), alive);
    auto* late = GameObject::Create("late")->AddComponent<Recorder>();
    late->label = "late";
    game.Step();   // its first Update waits a frame
    alive.push_back("late");
    drop({1});
    EXPECT_EQ(UpdatesOfAFrame(), alive);
}

TEST_F(JournalTest, HooksFollowSwitchesMadeDuringAFrame) {
    // Whatever switches a component off or on mid-frame, its hooks and
    // isActiveAndEnabled follow at once, and switched on it waits a frame.
    struct Switcher : Component {
        std::function<void()> act;
        void Update() override {
            // The action is moved out before it is called, so it runs in one frame only even
            // though Update comes again in the next.
            if (auto f = std::exchange(act, nullptr)) f();
        }
    };
    // Created before the recorder, so its action takes effect ahead of c's turn in the same Update
    // pass.
    auto* switcher = GameObject::Create("switcher")->AddComponent<Switcher>();
    auto* parent = GameObject::Create("parent");
    auto* hidden = GameObject::Create("hidden", nullptr, false);
    auto* c = GameObject::Create("c", parent->transform())->AddComponent<Recorder>();
    c->label = "c";
    // Gets Start out of the way, so the expected lists below hold only update and switching hooks.
    game.Step(2);
    using Log = std::vector<std::string>;
    const Log none, both{"c.Update", "c.LateUpdate"}, off{"c.OnDisable"}, on{"c.OnEnable"};
    struct Case {
        const char* what;
        std::function<void()> act;
        Log thisFrame, nextFrame;
        bool activeAndEnabled;
    };
    // The cases build on one another: "parent on" undoes "parent off", and "moved back" undoes the
    // move. Their order therefore matters, and each off case must be followed by its matching on
    // case.
    const Case cases[] = {
        {"off and on again", [&] { c->SetEnabled(false); c->SetEnabled(true); }, {"c.OnDisable", "c.OnEnable"}, both, true},
        {"parent off", [&] { parent->SetActive(false); }, off, none, false},
        {"parent on", [&] { parent->SetActive(true); }, on, both, true},
        {"moved under an inactive object", [&] { c->transform()->SetParent(hidden->transform()); }, off, none, false},
        {"moved back", [&] { c->transform()->SetParent(parent->transform()); }, on, both, true},
        {"disabled", [&] { c->SetEnabled(false); }, off, none, false},
        {"enabled", [&] { c->SetEnabled(true); }, on, both, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        switcher->act = k.act;
        log.clear();
        game.Step();
        EXPECT_EQ(log, k.thisFrame);
        EXPECT_EQ(c->isActiveAndEnabled(), k.activeAndEnabled);
        log.clear();
        game.Step();
        EXPECT_EQ(log, k.nextFrame);
    }
    Destroy(c->gameObject());
    EXPECT_TRUE(c->isActiveAndEnabled());   // until the frame's end
    game.Step();
}

TEST_F(JournalTest, ComponentAddedAheadOfThePassLeavesEveryOtherUpdateOnce) {
    struct Adder : Recorder {
        GameObject* to = nullptr;
        void Update() override {
            Recorder::Update();
            // Clears the target first, so just one component is added. It joins object a, which
            // stands ahead of b in the pass now running. If the pass lost its place through the
            // insertion, b could run twice.
            if (to) std::exchange(to, nullptr)->AddComponent<Recorder>()->label = "new";
        }
    };
    auto* a = GameObject::Create("a")->AddComponent<Recorder>();
    a->label = "a";
    auto* b = GameObject::Create("b")->AddComponent<Adder>();
    b->label = "b";
    GameObject::Create("c")->AddComponent<Recorder>()->label = "c";
    game.Step();
    b->to = a->gameObject();
    EXPECT_EQ(UpdatesOfAFrame(), (std::vector<std::string>{"a", "b", "c"}));
    // The new recorder's place comes from its object: after a's first component and before b,
    // although it was added last of all.
    EXPECT_EQ(UpdatesOfAFrame(), (std::vector<std::string>{"a", "new", "b", "c"}));
}
