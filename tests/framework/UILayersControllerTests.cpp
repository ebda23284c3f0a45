/*
 * Pins down the rules of the window stack, which keeps a base layer in slot 0 and opened windows
 * above it. Adding a window returns a record with its slot, object and hide flag, and the window
 * later hands that record back to close itself or to ask for the back key. Slots can shift in the
 * meantime, so the tests check that an old record still finds its window and that a stale one
 * changes nothing. Small helper components use the stack from inside the frame loop, where the
 * order of updates matters.
 */
#include "framework/UILayersController.h"

#include <string>
#include <vector>

#include "tests/framework/WindowsTestFixture.h"

namespace {

using test::WindowsTest;

// Records what the stack's signals carried.
struct SignalLog {
    std::vector<UILayer> opened, closed;
    int onOpen = 0, onClose = 0;

    // The callbacks capture this log's address, so the log has to outlive the pushes and closes it
    // is meant to record.
    void Attach(UILayersController* layers) {
        layers->layerOpened.AddCallback([this](UILayer l) { opened.push_back(l); });
        layers->layerClosed.AddCallback([this](UILayer l) { closed.push_back(l); });
        layers->onLayerOpen.AddCallback([this] { ++onOpen; });
        layers->onLayerClose.AddCallback([this] { ++onClose; });
    }
};

// A window that closes its own layer on the back key while it is on top.
class BackKeyWindow : public engine::Component {
public:
    // Stays an empty record until the test stores the one AddLayer returned. The component cannot
    // recognise itself as the top window before that.
    UILayer layer;
    int closes = 0;
    void Update() override {
        auto* layers = TarvelInjector::the().InjectInstance<UILayersController>();
        // Taking the key also uses it up. A window that updates later in the same frame finds no
        // key, even if this close has just made it the top one.
        if (layers && layers->TakeBackKey(layer)) {
            ++closes;
            layers->CloseOwnLayer(layer);
        }
    }
};

// A window that closes on the back key whatever is on top (the exit window's kind).
class AlwaysBackKeyWindow : public engine::Component {
public:
    int closes = 0;
    void Update() override {
        // The call needs no record because the place on the stack does not matter. The window then
        // deactivates its own object without asking the stack to close it.
        if (UILayersController::TakeBackKeyAnyLayer()) {
            ++closes;
            gameObject()->SetActive(false);
        }
    }
};

TEST_F(WindowsTest, BaseLayerOnlyIsTheCurrentLayerAndCannotBeClosed) {
    EXPECT_TRUE(layers->onBaseLayer());
    EXPECT_EQ(layers->currentLayer(), UILayer(0, base, false));
    EXPECT_FALSE(layers->CloseLastLayer(false));
    EXPECT_TRUE(base->activeSelf());
    EXPECT_EQ(TarvelInjector::the().InjectInstance<UILayersController>(), layers);
}

TEST_F(WindowsTest, LayersStackInOrderAndCloseFromTheTop) {
    SignalLog log;
    log.Attach(layers);
    auto* a = Window("A");
    auto* b = Window("B");
    auto* c = Window("C");
    // The second argument says whether the new layer hides the one below. It is false here, so the
    // three windows stay visible together.
    const UILayer ra = layers->AddLayer(a, false);
    const UILayer rb = layers->AddLayer(b, false);
    const UILayer rc = layers->AddLayer(c, false);
    EXPECT_EQ(ra, UILayer(1, a, false));
    EXPECT_EQ(rc, UILayer(3, c, false));
    EXPECT_EQ(layers->currentLayerIndex, 3);
    EXPECT_EQ(layers->currentLayer(), rc);
    EXPECT_EQ(log.onOpen, 3);
    ASSERT_EQ(log.opened.size(), 3u);
    EXPECT_EQ(log.opened[1], rb);

    EXPECT_TRUE(layers->CloseLastLayer(false));
    EXPECT_FALSE(c->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    EXPECT_EQ(layers->currentLayer(), rb);
    // A vacated slot goes back to the empty record, so it keeps no pointer to the closed window.
    EXPECT_EQ(layers->layers[3], UILayer());
    ASSERT_EQ(log.closed.size(), 1u);
    EXPECT_EQ(log.closed[0], rc);
    EXPECT_EQ(log.onClose, 1);

    layers->CloseAllLayers(false);
    EXPECT_TRUE(layers->onBaseLayer());
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    EXPECT_TRUE(base->activeSelf());
    ASSERT_EQ(log.closed.size(), 3u);
    // Layers close from the top down: C went first, then B and A, which puts A at position 2 of
    // the log.
    EXPECT_EQ(log.closed[2], ra);
}

TEST_F(WindowsTest, HidingLayerReshowsTheOneBelowWhenItCloses) {
    SignalLog log;
    log.Attach(layers);
    auto* a = Window("A");
    layers->AddLayer(a, true);
    EXPECT_FALSE(base->activeSelf());
    EXPECT_TRUE(a->activeSelf());

    EXPECT_TRUE(layers->CloseLastLayer(true));
    EXPECT_TRUE(base->activeSelf());
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(a->IsDestroying()) << "closing through the stack only deactivates";
    // One entry comes from pushing A and the second from showing the base again. layerOpened
    // reports both, while onLayerOpen counts pushes only.
    ASSERT_EQ(log.opened.size(), 2u);
    EXPECT_EQ(log.opened[1], UILayer(0, base, false));
    EXPECT_EQ(log.onOpen, 1) << "the re-show is not a push";
}

TEST_F(WindowsTest, FifteenWindowsFitAndTheSixteenthIsRefused) {
    // The base holds index 0, so fifteen windows fill indexes 1 to 15.
    for (int i = 1; i <= 15; ++i) EXPECT_EQ(layers->AddLayer(Window("W" + std::to_string(i)), false).index, i);
    auto* extra = Window("Extra");
    // The hide flag is true on purpose: a refused push must not hide the current top either, or
    // that window would vanish with nothing on the stack to bring it back.
    const UILayer refused = layers->AddLayer(extra, true);
    EXPECT_EQ(refused, UILayer());
    EXPECT_EQ(layers->currentLayerIndex, 15);
    EXPECT_TRUE(extra->activeSelf()) << "the window shows, off the stack";
    EXPECT_TRUE(layers->currentLayer().instance->activeSelf()) << "the top was not hidden";
    EXPECT_FALSE(layers->CloseOwnLayer(refused));
    EXPECT_EQ(layers->currentLayerIndex, 15);
}

TEST_F(WindowsTest, RefusedClosesChangeNothing) {
    SignalLog log;
    log.Attach(layers);
    auto* a = Window("A");
    const UILayer ra = layers->AddLayer(a, false);

    EXPECT_FALSE(layers->CloseLayer(0, false));
    // Only slot 1 is in use, so index 2 lies just above the top. Index 0 is the base, which is
    // refused by index and by record alike.
    EXPECT_FALSE(layers->CloseLayer(2, false));
    EXPECT_EQ(log.onClose, 0);
    EXPECT_FALSE(layers->CloseLayer(UILayer(0, base, false), false));

    EXPECT_TRUE(layers->CloseLayer(ra, false));
    // Closing the same record again must not lower the stack under other windows.
    auto* b = Window("B");
    const UILayer rb = layers->AddLayer(b, false);
    // A is made visible again so that it looks open. The refusal then has to come from A no longer
    // being on the stack; closing by the old index 1 would have hit B, which now sits there.
    a->SetActive(true);
    EXPECT_FALSE(layers->CloseLayer(ra, false));
    EXPECT_EQ(layers->currentLayer(), rb);
    EXPECT_TRUE(b->activeSelf());
}

TEST_F(WindowsTest, ClosingBelowTheTopMovesTheLayersAboveDown) {
    auto* a = Window("A");
    auto* b = Window("B");
    auto* c = Window("C");
    const UILayer ra = layers->AddLayer(a, false);
    const UILayer rb = layers->AddLayer(b, false);
    const UILayer rc = layers->AddLayer(c, false);

    // Removing slot 1 moves B from 2 to 1 and C from 3 to 2, and slot 3 becomes empty. The stored
    // records are renumbered, but the copies in rb and rc still say 2 and 3.
    EXPECT_TRUE(layers->CloseLayer(ra, false));
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(layers->currentLayerIndex, 2);
    EXPECT_EQ(layers->layers[1], UILayer(1, b, false));
    EXPECT_EQ(layers->layers[2], UILayer(2, c, false));
    EXPECT_EQ(layers->layers[3], UILayer());
    EXPECT_TRUE(layers->IsCurrentLayer(rc)) << "a window's kept record still finds it on top";

    // B's kept record says slot 2; it now sits in slot 1.
    EXPECT_TRUE(layers->CloseOwnLayer(rb));
    EXPECT_FALSE(b->activeSelf());
    EXPECT_TRUE(c->activeSelf());
    // C has now moved down twice, from slot 3 to slot 1, without being closed or hidden.
    EXPECT_EQ(layers->currentLayer(), UILayer(1, c, false));
}

TEST_F(WindowsTest, WindowDestroyedWithoutClosingDoesNotHangCloseAll) {
    auto* a = Window("A");
    auto* b = Window("B");
    auto* c = Window("C");
    const UILayer ra = layers->AddLayer(a, false);
    // B hides A, so once B is destroyed the stack itself has to show A again; no close call will
    // do it.
    const UILayer rb = layers->AddLayer(b, true);
    const UILayer rc = layers->AddLayer(c, false);
    engine::Destroy(b);
    engine::Destroy(c);
    game->Step(1);

    // A record whose object is gone compares unequal even to itself, much as NaN does. Code that
    // searches for such a record by equality will not find it.
    EXPECT_NE(rc, rc) << "a destroyed window equals no record, its own included";
    EXPECT_TRUE(layers->IsCurrentLayer(ra)) << "the window below sees itself on top again";
    EXPECT_TRUE(a->activeSelf()) << "the layer the destroyed window hid is shown again";

    // The second round puts a live window under a destroyed one, so closing everything has to get
    // past the dead entry and still reach D and A.
    layers->AddLayer(Window("D"), false);
    auto* e = Window("E");
    layers->AddLayer(e, false);
    engine::Destroy(e);
    game->Step(1);
    layers->CloseAllLayers(false);
    EXPECT_TRUE(layers->onBaseLayer());
    EXPECT_FALSE(a->activeSelf());
    (void)rb;
}

TEST_F(WindowsTest, LayerClosedThisFrameLastsUntilTheEndOfTheFrame) {
    layers->AddLayer(Window("A"), false);
    layers->AddLayer(Window("B"), false);

    // Two closes in one frame, read later in the same frame.
    struct Closer : engine::Component {
        bool seen = false;
        void Update() override {
            auto* l = TarvelInjector::the().InjectInstance<UILayersController>();
            l->CloseLastLayer(false);
            l->CloseLastLayer(false);
        }
        // LateUpdate runs after Update in the same frame, so it sees the flag that the closes have
        // just set. It overwrites the value each frame, which is why the second step can bring it
        // back to false.
        void LateUpdate() override { seen = TarvelInjector::the().InjectInstance<UILayersController>()->layerClosedThisFrame; }
    };
    auto* closer = engine::GameObject::Create("Closer")->AddComponent<Closer>();
    game->Step(1);
    EXPECT_TRUE(closer->seen);
    EXPECT_TRUE(layers->onBaseLayer());
    EXPECT_FALSE(layers->layerClosedThisFrame) << "cleared as the frame ended";
    // Both windows are already closed, so the two calls in Update are refused, and a refused close
    // must not raise the flag.
    game->Step(1);   // nothing left to close
    EXPECT_FALSE(closer->seen);
}

TEST_F(WindowsTest, SetBaseLayerForgetsOpenWindowsAndLeavesThemAsTheyAre) {
    auto* a = Window("A");
    layers->AddLayer(a, true);
    auto* other = Window("OtherDisplay");
    other->SetActive(false);
    // The new base starts inactive and is activated here. A drops off the stack but stays visible,
    // and the old base stays hidden as A's push left it, since forgetting A is not the same as
    // closing it.
    layers->SetBaseLayer(other);
    EXPECT_TRUE(other->activeSelf());
    EXPECT_TRUE(a->activeSelf());
    EXPECT_FALSE(base->activeSelf());
    EXPECT_TRUE(layers->onBaseLayer());
    EXPECT_EQ(layers->layers[1], UILayer());
}

TEST_F(WindowsTest, BackKeyClosesOnlyTheTopWindow) {
    // Upper is created first so that it also updates first, which is the harder order. It closes,
    // Lower becomes the top within the same frame, and Lower would close too if the key had not
    // been used up.
    auto* upper = Window("Upper")->AddComponent<BackKeyWindow>();   // updates first
    auto* lower = Window("Lower")->AddComponent<BackKeyWindow>();
    lower->layer = layers->AddLayer(lower->gameObject(), false);
    upper->layer = layers->AddLayer(upper->gameObject(), false);
    game->Step(1);

    ui->PressBack();
    EXPECT_EQ(upper->closes, 1);
    EXPECT_EQ(lower->closes, 0) << "the key was used by the window above";
    EXPECT_TRUE(layers->IsCurrentLayer(lower->layer));

    ui->PressBack();
    EXPECT_EQ(lower->closes, 1);
    EXPECT_TRUE(layers->onBaseLayer());
}

TEST_F(WindowsTest, AlwaysReactingWindowTakesTheBackKeyUnderAnotherWindow) {
    // This window sits at layer 1 under Top but updates before it, so it takes the first press. It
    // is inactive afterwards and gets no more updates, which leaves the second press to Top.
    auto* always = Window("ExitWindow")->AddComponent<AlwaysBackKeyWindow>();
    layers->AddLayer(always->gameObject(), false);
    auto* top = Window("Top")->AddComponent<BackKeyWindow>();
    top->layer = layers->AddLayer(top->gameObject(), false);
    game->Step(1);

    ui->PressBack();
    EXPECT_EQ(always->closes, 1);
    EXPECT_EQ(top->closes, 0) << "one press, one window";
    ui->PressBack();
    EXPECT_EQ(top->closes, 1);
}

TEST(UILayer, EqualityAndHashCoverAllThreeFields) {
    // This test does not use the fixture, so it needs a game of its own in which to create the
    // objects.
    test::HeadlessGame game;
    auto* a = engine::GameObject::Create("A");
    auto* b = engine::GameObject::Create("B");
    EXPECT_EQ(UILayer(1, a, true), UILayer(1, a, true));
    EXPECT_NE(UILayer(1, a, true), UILayer(2, a, true));
    EXPECT_NE(UILayer(1, a, true), UILayer(1, b, true));
    EXPECT_NE(UILayer(1, a, true), UILayer(1, a, false));
    EXPECT_EQ(UILayer(), UILayer(0, nullptr, false));
    // Equal records must give equal hashes, or a hashed container could not find them. Unequal
    // records may still collide, so nothing is asserted about those.
    EXPECT_EQ(std::hash<UILayer>{}(UILayer(1, a, true)), std::hash<UILayer>{}(UILayer(1, a, true)));
}

} // namespace
