/*
 * These tests pin down in what order a signal runs its callbacks and when it drops them, above all
 * when a callback edits the list during the walk. Receivers append their names to one shared log,
 * which the fixture's Dispatch clears first, so a single comparison shows who ran and in what
 * order. Local helper types add or remove callbacks from inside a dispatch. The typed tests repeat
 * the self-removal case with a value and check what a dispatch without one delivers.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/TarvelSignal.h"

namespace {

// Receivers with member functions give comparable callbacks.
struct Receiver {
    std::vector<std::string>* log;
    std::string name;
    TarvelSignal* signal = nullptr;
    bool fail = false;
    void Hit() {
        // The throw comes before the log entry, so a failed call leaves no name behind.
        if (fail) throw std::runtime_error(name);
        log->push_back(name);
    }
    void HitAndLeave() {
        log->push_back(name);
        // The callback built here is a new object that equals the listed one, since both pair the
        // same receiver with the same method. Passing false takes out one entry only, while the
        // dispatch is still inside it.
        signal->RemoveCallback(LeaveCb(), false);
    }
    TarvelSignal::SignalCallback LeaveCb() { return TarvelSignal::SignalCallback(this, &Receiver::HitAndLeave); }
    TarvelSignal::SignalCallback Cb() { return TarvelSignal::SignalCallback(this, &Receiver::Hit); }
};

class Signal : public ::testing::Test {
protected:
    // If a callback throws, the return is never reached, so the failure test calls the signal
    // directly and reads the log itself.
    std::vector<std::string> Dispatch() {
        log.clear();
        signal.Dispatch();
        return log;
    }
    using Names = std::vector<std::string>;
    TarvelSignal signal;
    std::vector<std::string> log;
    Receiver a{&log, "A", &signal}, b{&log, "B", &signal}, c{&log, "C", &signal}, d{&log, "D", &signal};
};

TEST_F(Signal, PermanentCountedAndSingleHandlesRunOutInOrder) {
    signal.AddCallback(a.Cb());
    signal.AddCountedCallback(b.Cb(), 2);
    signal.AddSingleCallback(c.Cb());
    EXPECT_EQ(Dispatch(), (Names{"A", "B", "C"}));
    // The first round used up C's only run and this one uses up B's second, which leaves A alone
    // for the third.
    EXPECT_EQ(Dispatch(), (Names{"A", "B"}));
    EXPECT_EQ(Dispatch(), (Names{"A"}));
    EXPECT_EQ(signal.CallbackCount(), 1);
    EXPECT_FALSE(signal.HasCallback(b.Cb()));
}

TEST_F(Signal, CountsOfZeroOrLessAddNothing) {
    signal.AddCountedCallback(a.Cb(), 0);
    signal.AddCountedCallback(a.Cb(), -3);
    // This is checked before any dispatch, so an entry listed with a spent count would be noticed
    // too.
    EXPECT_FALSE(signal.HasCallback(a.Cb()));
    EXPECT_TRUE(Dispatch().empty());
}

TEST_F(Signal, DuplicatesRunTwiceAndRemoveOldestFirstOrAll) {
    signal.AddSingleCallback(a.Cb());
    signal.AddCallback(b.Cb());
    signal.AddCallback(a.Cb());
    EXPECT_TRUE(signal.HasCallback(a.Cb()));
    signal.RemoveCallback(a.Cb(), false);   // the single one, listed first
    // Had the permanent entry been removed instead, the rounds would give A, B and then only B.
    EXPECT_EQ(Dispatch(), (Names{"B", "A"}));
    EXPECT_EQ(Dispatch(), (Names{"B", "A"})) << "the permanent duplicate stayed";

    signal.AddCallback(a.Cb());
    // A is listed twice again at this point, and passing true must take out both entries.
    signal.RemoveCallback(a.Cb(), true);
    signal.RemoveCallback(c.Cb(), true);   // not listed: no error
    EXPECT_EQ(Dispatch(), (Names{"B"}));
    signal.RemoveAllCallbacks();
    EXPECT_TRUE(Dispatch().empty());
}

TEST_F(Signal, AHandleThatRemovesItselfLetsTheNextOneRun) {
    // A leaves from the front of the list, which moves B up into its place. A walk that simply
    // went on to the next position would skip B.
    signal.AddSingleCallback(a.LeaveCb());
    signal.AddCallback(b.LeaveCb());
    signal.AddCallback(c.Cb());
    // A's single handle is already gone when the walk would drop it.
    EXPECT_EQ(Dispatch(), (Names{"A", "B", "C"}));
    EXPECT_EQ(Dispatch(), (Names{"C"}));
}

TEST_F(Signal, HandlesAppendedDuringTheWalkRunUnlessTheLastOneAddedThem) {
    struct Adder {
        TarvelSignal* signal;
        Receiver* added;
        void Add() { signal->AddSingleCallback(added->Cb()); }
    } addB{&signal, &b}, addD{&signal, &d};
    // The adder is a single callback, so it appends B once and is then used up.
    signal.AddSingleCallback(TarvelSignal::SignalCallback(&addB, &Adder::Add));
    signal.AddCallback(a.Cb());
    // B is appended while A is still to come: it runs in this walk.
    EXPECT_EQ(Dispatch(), (Names{"A", "B"}));

    signal.RemoveAllCallbacks();
    signal.AddCallback(a.Cb());
    signal.AddSingleCallback(TarvelSignal::SignalCallback(&addD, &Adder::Add));
    // D is appended while the last handle runs: it waits for the next walk.
    EXPECT_EQ(Dispatch(), (Names{"A"}));
    // The adder is spent and D has taken its place behind A.
    EXPECT_EQ(Dispatch(), (Names{"A", "D"}));
}

TEST_F(Signal, RemovingOthersDuringTheWalkNeitherFailsNorRepeats) {
    struct Sweeper {
        TarvelSignal* signal;
        Receiver* victim;
        bool all = false;
        // Runs in the middle of a dispatch and removes entries that are still waiting for their
        // turn, either the victim's or the whole list.
        void Sweep() {
            if (all) signal->RemoveAllCallbacks();
            else signal->RemoveCallback(victim->Cb(), true);
        }
    } sweep{&signal, &b};
    signal.AddCallback(a.Cb());
    signal.AddCallback(TarvelSignal::SignalCallback(&sweep, &Sweeper::Sweep));
    signal.AddCallback(b.Cb());
    signal.AddCallback(c.Cb());
    // B stands behind the sweeper and is gone before its turn, while C moves up and must still run
    // exactly once.
    EXPECT_EQ(Dispatch(), (Names{"A", "C"}));
    sweep.all = true;
    // The sweeper empties the list, its own entry included, so the walk has to end there without
    // reaching C.
    EXPECT_EQ(Dispatch(), (Names{"A"}));
    EXPECT_EQ(signal.CallbackCount(), 0);
}

TEST_F(Signal, AFailingCallbackStopsTheDispatchAndKeepsItsCount) {
    signal.AddCallback(a.Cb());
    signal.AddSingleCallback(b.Cb());
    signal.AddCallback(c.Cb());
    b.fail = true;
    EXPECT_THROW(signal.Dispatch(), std::runtime_error);
    EXPECT_EQ(log, (Names{"A"}));
    // A single callback is used up only by a call that returns. B therefore stays listed after the
    // throw, runs in the next round and is gone in the one after.
    EXPECT_TRUE(signal.HasCallback(b.Cb()));
    b.fail = false;
    EXPECT_EQ(Dispatch(), (Names{"A", "B", "C"}));
    EXPECT_EQ(Dispatch(), (Names{"A", "C"}));
}

struct FloatReceiver {
    std::vector<float> got;
    TarvelTypedSignal<float>* signal = nullptr;
    void Take(float v) { got.push_back(v); }
    void TakeAndLeave(float v) {
        got.push_back(v);
        signal->RemoveCallback(TarvelTypedSignal<float>::SignalTypedCallback(this, &FloatReceiver::TakeAndLeave));
    }
};

TEST(TypedSignal, CarriesTheValueAndTheDefaultWithoutOne) {
    TarvelTypedSignal<float> signal;
    // The second receiver is listed behind the one that leaves, so its values show that the
    // removal does not make the walk skip it.
    FloatReceiver r{{}, &signal}, next{{}, &signal};
    signal.AddSingleCallback(TarvelTypedSignal<float>::SignalTypedCallback(&r, &FloatReceiver::TakeAndLeave));
    signal.AddCallback(TarvelTypedSignal<float>::SignalTypedCallback(&next, &FloatReceiver::Take));
    signal.Dispatch(2.5f);
    signal.Dispatch();
    EXPECT_EQ(r.got, (std::vector<float>{2.5f}));
    EXPECT_EQ(next.got, (std::vector<float>{2.5f, 0.0f}));
    EXPECT_FALSE(signal.HasCallback(TarvelTypedSignal<float>::SignalTypedCallback(&r, &FloatReceiver::TakeAndLeave)));
}

TEST(TypedSignal, DefaultDispatchOfEachKindInUse) {
    enum class Status { Idle, Running };
    // Each variable starts with something other than its type's default, so a callback that never
    // ran would fail the checks.
    bool gotBool = true;
    int gotInt = -1;
    Status gotStatus = Status::Running;
    TarvelTypedSignal<bool> b;
    TarvelTypedSignal<int> i;
    TarvelTypedSignal<Status> s;
    // Lambdas are enough here because nothing is looked up or removed by comparison.
    b.AddCallback([&](bool v) { gotBool = v; });
    i.AddCallback([&](int v) { gotInt = v; });
    s.AddCallback([&](Status v) { gotStatus = v; });
    b.Dispatch();
    i.Dispatch();
    s.Dispatch();
    EXPECT_FALSE(gotBool);
    EXPECT_EQ(gotInt, 0);
    EXPECT_EQ(gotStatus, Status::Idle);
}

} // namespace
