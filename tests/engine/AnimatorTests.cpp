/*
 * Runs an Animator through a small soldier controller in a headless game and checks which states
 * it enters and which events its handlers hear. The fixture puts the animator on one game object
 * between two listeners; the tests then set parameters or call Play, and move time on with
 * game.Step or a direct Advance. Results come from two places: the names the listeners heard, and
 * the animator's own record of entries and events. A step is a thirtieth of a second, so 30 steps
 * make one second, while Advance takes seconds and suits tests that need exact times.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Log.h"
#include "tests/support/HeadlessGame.h"

using namespace engine;

namespace {

// The soldier's shape: idle, a looping attack with its blow, a one-shot throw.
std::shared_ptr<AnimatorController> SoldierController() {
    auto c = std::make_shared<AnimatorController>("Soldier");
    // No transition below tests "Unused", which lets a test see a trigger that stays set.
    c->AddTrigger("Attack").AddTrigger("Throw").AddBool("Dead").AddFloat("Run").AddTrigger("Unused");
    auto& base = c->AddLayer("Base Layer");
    // Idle is added first and is the state the tests expect to start in.
    base.AddState("Idle", 1.0f, true);
    base.AddState("Attack", 1.0f, true).AddEvent(0.45f, "HitEnemyMeelee");
    // The second event sits at 0.5 s, the very end of this 0.5 s state, so it has to fire before
    // the exit back to Idle is taken.
    base.AddState("Throw", 0.5f, false).AddEvent(0.3f, "SpawnJavaline").AddEvent(0.5f, "ShootJavaline");
    base.AddState("Walk", 1.0f, true);
    base.AddState("Die", 1.0f, false);
    base.AddTransition("Idle", "Attack").If("Attack");
    base.AddTransition("Idle", "Throw").If("Throw");
    base.AddTransition("Idle", "Walk").Greater("Run", 0.1f);
    base.AddTransition("Walk", "Idle").Less("Run", 0.1f);
    base.AddExitTimeTransition("Throw", "Idle", 1.0f);
    base.AddAnyStateTransition("Die").If("Dead");
    return c;
}

class Listener : public Component {
public:
    std::vector<std::string> heard;
    void OnAnimationEvent(const std::string& f) override { heard.push_back(f); }
};

// One listener is added before the animator and one after it, so a test can tell that delivery
// does not depend on component order.
class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        go = GameObject::Create("soldier");
        first = go->AddComponent<Listener>();
        animator = go->AddComponent<Animator>();
        second = go->AddComponent<Listener>();
        // Recording goes on before the controller is set, because setting it enters Idle and the
        // tests expect that entry as the first record.
        animator->SetRecording(true);
        animator->SetController(SoldierController());
    }
    test::HeadlessGame game;
    GameObject* go;
    Listener* first;
    Listener* second;
    Animator* animator;
};

} // namespace

// Hears through the class it derives from.
class InheritedListener : public Listener {};

TEST_F(AnimatorTest, EventsReachHandlersInheritedFromABaseClass) {
    auto* inherited = go->AddComponent<InheritedListener>();
    animator->Play("Attack");
    // One second is one loop of Attack, so its blow at 0.45 s is heard once.
    game.Step(30);
    EXPECT_EQ(inherited->heard, (std::vector<std::string>{"HitEnemyMeelee"}));
    EXPECT_EQ(inherited->heard, first->heard);
}

// No step is taken here: the default state is entered as soon as the controller is set. A state
// answers to its bare name and to its name behind the layer's.
TEST_F(AnimatorTest, StartsInTheDefaultStateOfEachLayer) {
    EXPECT_TRUE(animator->IsName("Idle"));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Base Layer.Idle"));
    EXPECT_FALSE(animator->IsName("Attack"));
    EXPECT_EQ(animator->RecordedText(), (std::vector<std::string>{"enter Idle"}));
}

TEST_F(AnimatorTest, ALoopEventFiresOncePerLoopAtItsTimeOnEveryComponent) {
    animator->Play("Attack");
    game.Step(90);  // three seconds: three blows
    EXPECT_EQ(first->heard, (std::vector<std::string>{"HitEnemyMeelee", "HitEnemyMeelee", "HitEnemyMeelee"}));
    EXPECT_EQ(second->heard, first->heard);
    std::vector<long long> frames;
    // Two listeners hear each blow, yet the record holds one entry per firing, so three frames are
    // expected and not six.
    for (auto& r : animator->Recorded())
        if (r.kind == AnimatorRecord::Kind::Event) frames.push_back(r.frame);
    // The first advance is frame 1; 0.45 s lies in frame 14's window (13/30, 14/30].
    EXPECT_EQ(frames, (std::vector<long long>{14, 44, 74}));
}

TEST_F(AnimatorTest, SpeedScalesTheRhythm) {
    animator->Play("Attack");
    animator->speed = 2.0f;
    game.Step(90);
    // At speed 2 the three seconds cover six seconds of the state, with blows at 0.45, 1.45 and so
    // on up to 5.45.
    EXPECT_EQ(first->heard.size(), 6u);
}

TEST_F(AnimatorTest, TriggersTakeTheirTransitionAndAreUsedUp) {
    animator->SetTrigger("Unused");
    game.Step();
    EXPECT_TRUE(animator->IsName("Idle"));
    animator->SetTrigger("Attack");
    game.Step();
    EXPECT_TRUE(animator->IsName("Attack"));
    EXPECT_FALSE(animator->GetBool("Attack"));  // used up
    EXPECT_TRUE(animator->GetBool("Unused"));   // nothing tested it: still set
    animator->ResetTrigger("Unused");
    EXPECT_FALSE(animator->GetBool("Unused"));
    // The step that takes the transition does not also spend its time in the new state, so the
    // reading is exactly zero.
    EXPECT_EQ(animator->NormalizedTime(), 0.0f);  // the new state starts at its beginning
}

TEST_F(AnimatorTest, FloatAndBoolConditionsAndAnyState) {
    animator->SetFloat("Run", 0.5f);
    game.Step();
    EXPECT_TRUE(animator->IsName("Walk"));
    animator->SetFloat("Run", 0.0f);
    game.Step();
    EXPECT_TRUE(animator->IsName("Idle"));
    animator->SetBool("Dead", true);
    game.Step();
    EXPECT_TRUE(animator->IsName("Die"));
    // The any-state transition also applies in Die, and "Dead" is a bool that is not used up as a
    // trigger is. Without a guard the record would gain a further "enter Die" on these steps.
    game.Step(5);  // no re-entry into itself while the bool holds
    EXPECT_EQ(animator->RecordedText(), (std::vector<std::string>{"enter Idle", "enter Walk", "enter Idle", "enter Die"}));
}

TEST_F(AnimatorTest, AOneShotFiresItsEventsOnceThenExitsToTheDefault) {
    animator->SetTrigger("Throw");
    game.Step(1);
    ASSERT_TRUE(animator->IsName("Throw"));
    // The 30 steps cover one second, twice the length of Throw, so both events and the exit fall
    // inside them. The record below fixes the order: the event at the end comes before the entry
    // into Idle.
    game.Step(30);
    EXPECT_EQ(first->heard, (std::vector<std::string>{"SpawnJavaline", "ShootJavaline"}));
    EXPECT_TRUE(animator->IsName("Idle"));
    EXPECT_EQ(animator->RecordedText(), (std::vector<std::string>{"enter Idle", "enter Throw", "event SpawnJavaline@Throw",
                                                                  "event ShootJavaline@Throw", "enter Idle"}));
}

TEST_F(AnimatorTest, PlayAtANormalisedTimeAndReadItBack) {
    animator->Play("Attack", 0, 0.25f);
    EXPECT_EQ(animator->NormalizedTime(), 0.25f);
    // From 0.25 this reaches 0.75 and crosses the event at 0.45. At speed 2 the next 0.25 s counts
    // as 0.5 and ends at 1.25, short of the second blow at 1.45.
    animator->Advance(0.5f);
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.75f);
    EXPECT_EQ(first->heard.size(), 1u);  // 0.45 was passed
    animator->speed = 2.0f;
    animator->Advance(0.25f);
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 1.25f);  // loops count
    EXPECT_EQ(first->heard.size(), 1u);
    animator->Play("Attack", 0, 0.5f);  // starting past the event skips it this loop
    animator->speed = 1.0f;
    // This runs from 0.5 to 1.1, between the blows at 0.45 and 1.45. The next advance ends at 1.6
    // and crosses 1.45, which brings the count to two.
    animator->Advance(0.6f);
    EXPECT_EQ(first->heard.size(), 1u);
    animator->Advance(0.5f);
    EXPECT_EQ(first->heard.size(), 2u);
}

// The handler calls Play while the animator is still handing out the events of one advance.
// Throw's second event at 0.5 s must then be dropped, since the layer is no longer in Throw.
TEST_F(AnimatorTest, AHandlerThatChangesTheStateEndsThatLayersEvents) {
    class Switcher : public Component {
    public:
        void OnAnimationEvent(const std::string& f) override {
            if (f == "SpawnJavaline") GetComponent<Animator>()->Play("Walk");
        }
    };
    go->AddComponent<Switcher>();
    animator->Play("Throw");
    animator->Advance(1.0f);  // both events lie in this window
    EXPECT_EQ(first->heard, (std::vector<std::string>{"SpawnJavaline"}));
    EXPECT_TRUE(animator->IsName("Walk"));
}

// A parameter warning is given once per name however often it is set, and a Play that finds no
// state leaves the current one running.
TEST_F(AnimatorTest, UnknownNamesAreLoggedNotFatal) {
    LogCapture log;
    animator->SetTrigger("Nope");
    animator->SetTrigger("Nope");
    animator->Play("Nowhere");
    EXPECT_TRUE(animator->IsName("Idle"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);  // the parameter once, the state once
}

TEST_F(AnimatorTest, GameTimeDrivesItAndSwitchingOffStartsAfresh) {
    animator->Play("Attack");
    Time::SetTimeScale(0.0f);
    game.Step(30);
    EXPECT_EQ(animator->NormalizedTime(), 0.0f);
    // The scale is set through a static call and not on this fixture's game, so it is put back
    // before going on.
    Time::SetTimeScale(1.0f);
    // Attack is still the current state here, so finding Idle afterwards shows that switching the
    // object off and on drops the state.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_TRUE(animator->IsName("Idle"));
}

// The controller is shared, but parameter values belong to each animator: a trigger set on one
// must not move the other.
TEST_F(AnimatorTest, AnimatorsOfOneControllerKeepTheirOwnParametersAndSeeItChangeWhenSetAgain) {
    auto c = SoldierController();
    animator->SetController(c);
    Animator* other = GameObject::Create("other")->AddComponent<Animator>();
    other->SetController(c);
    game.Step(3);   // both look and find nothing to take
    other->SetTrigger("Attack");
    game.Step();
    EXPECT_TRUE(animator->IsName("Idle"));
    EXPECT_TRUE(other->IsName("Attack"));
    // A changed controller is read again by whoever is given it.
    c->layers[0].AddTransition("Idle", "Walk").If("Unused");
    // It is the same pointer as before, so SetController must not return early on an equal
    // controller: the transition just added would then go unseen and the trigger below would not
    // lead to Walk.
    animator->SetController(c);
    animator->SetTrigger("Unused");
    game.Step();
    EXPECT_TRUE(animator->IsName("Walk"));
}
