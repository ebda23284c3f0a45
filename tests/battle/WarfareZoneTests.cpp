// Aiming on the warfare zone, as pointer sequences: what fires, what cancels
// and keeps the shot, and what is not an aim at all.
#include "tests/battle/DefenceFixture.h"

#include <functional>
#include <vector>

#include "battle/CatapultController.h"
#include "battle/WarfareZone.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "framework/UILayersController.h"

namespace defences_test {
namespace {

// Fixture with a working catapult and a camera that looks straight down, so a point on the ground
// has one screen position. Tests open an aim with Aim, send pointer phases with Touch at world
// points, and judge the shot by the reload counter.
class WarfareZoneTest : public DefenceField {
protected:
    void SetUp() override {
        DefenceField::SetUp();
        SetScreen(1);
        auto* camGo = engine::GameObject::Create("Main Camera");
        camGo->tag = "CameraDefence";
        camGo->transform()->SetPosition({10, 20, 0});
        camGo->transform()->SetRotation(engine::Quaternion::Euler(90, 0, 0));
        camera = camGo->AddComponent<engine::Camera>();
        camera->orthographicSize = 10;
        auto* catGo = engine::Resources::Instantiate("Catapults/Catapult_0", {-3, 0, 0}, engine::Quaternion::identity());
        cat = catGo->GetComponent<CatapultController>();
        cat->SetInitialStatus();
        up->_catapultsController = {cat};
        controls = driver->gameObject()->AddComponent<DefencesController>();
        layers = engine::GameObject::Create("Layers")->AddComponent<UILayersController>();
        // The zone is read only after this step; the assertion below stops a test whose display
        // has no zone before it can use a null pointer.
        game->Step();
        zone = controls->warfareZone.get();
        ASSERT_NE(zone, nullptr);
        // A field of 10 x 10 around x 10: the screen's edges are off it.
        auto* surface = zone->transform()->Find("WarfareSurface");
        surface->localPosition = {10, 0, 0};
        surface->gameObject()->GetComponent<engine::BoxCollider>()->size = {10, 0.1f, 10};
    }

    engine::Vec2 ScreenOf(engine::Vec3 world) {
        const engine::Vec3 s = camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // Feeds one phase and runs one frame, so a press and its release land on separate frames.
    void Touch(engine::TouchPhase phase, engine::Vec3 world) {
        engine::Input::FeedTouch(0, phase, ScreenOf(world));
        game->Step();
    }
    // Fills the reload counter before pressing the button. That loads the catapult and also sets
    // the baseline that Fired compares with.
    void Aim() {
        cat->TimeReloadCounter(cat->TimeReload());
        controls->ButtonPressShootCatapult(0);
        game->Step(2);
    }
    // A shot shows as a counter below the full reload time. This holds only after Aim has filled
    // the counter, and must be read before the reload has had time to fill it again.
    bool Fired() const { return cat->TimeReloadCounter() < cat->TimeReload(); }

    engine::Camera* camera = nullptr;
    CatapultController* cat = nullptr;
    DefencesController* controls = nullptr;
    UILayersController* layers = nullptr;
    WarfareZone* zone = nullptr;
};

// The field spans x 5 to 15 and z -5 to 5. kOn and kOn2 lie inside it; kOff has a valid x, but its
// z of 8 is 3 units past the edge.
const engine::Vec3 kOn{11, 0, 1};
const engine::Vec3 kOn2{8, 0, -2};
const engine::Vec3 kOff{10, 0, 8};

TEST_F(WarfareZoneTest, PointerSequences) {
    using P = engine::TouchPhase;
    struct Step { P phase; engine::Vec3 at; };
    // aimOpen is false in each row because a shot and a cancel both end the aim; only fired tells
    // them apart.
    struct Case {
        const char* name;
        std::vector<Step> steps;
        bool fired;
        bool aimOpen;
    };
    const std::vector<Case> cases = {
        {"press and release on the field fire", {{P::Began, kOn}, {P::Ended, kOn}}, true, false},
        {"a drag on the field moves the shot", {{P::Began, kOn}, {P::Moved, kOn2}, {P::Ended, kOn2}}, true, false},
        {"a drag off the field cancels", {{P::Began, kOn}, {P::Moved, kOff}, {P::Ended, kOff}}, false, false},
        {"a press off the field places nothing and its release cancels", {{P::Began, kOff}, {P::Ended, kOff}}, false, false},
    };
    for (const auto& c : cases) {
        // Each sequence closes the aim, so it is opened again for the next one.
        Aim();
        ASSERT_TRUE(DefencesController::IsShootingCatapult);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            Touch(c.steps[i].phase, c.steps[i].at);
            // Checked right after the first press, so that a missing marker at the end of the case
            // means it was removed and not that it was never placed.
            if (i == 0 && c.steps[0].phase == P::Began && c.steps[0].at == kOn) {
                ASSERT_TRUE(zone->targetObject) << c.name << ": the marker";
                EXPECT_FLOAT_EQ(zone->positionTarget.y, 0.05f);
            }
        }
        EXPECT_EQ(Fired(), c.fired) << c.name;
        EXPECT_EQ(DefencesController::IsShootingCatapult, c.aimOpen) << c.name;
        EXPECT_FALSE(controls->warfareObject->activeSelf()) << c.name;
        EXPECT_FALSE(zone->targetObject) << c.name;
        game->StepSeconds(3.0f);   // the arm comes home
    }
}

// The finger goes down before the aim opens, so this release is only the end of the tap on the
// button. If it counted as a shot, choosing a catapult would fire at once at the ground under the
// finger.
TEST_F(WarfareZoneTest, ReleaseWithoutAPressCancelsAndKeepsTheShot) {
    Touch(engine::TouchPhase::Began, kOn);   // the press that hit the catapult button
    Aim();
    Touch(engine::TouchPhase::Ended, kOn);
    EXPECT_FALSE(Fired());
    EXPECT_FALSE(DefencesController::IsShootingCatapult);
    EXPECT_TRUE(cat->IsReloaded()) << "the catapult stays loaded";
}

TEST_F(WarfareZoneTest, ReleasedShotFlysToTheMarker) {
    Aim();
    Touch(engine::TouchPhase::Began, kOn);
    Touch(engine::TouchPhase::Ended, kOn);
    ASSERT_TRUE(Fired());
    // The target went from world to screen and back to world, so it is compared with a small
    // tolerance instead of exactly.
    EXPECT_NEAR(cat->positionTarget.x, kOn.x, 0.01f);
    EXPECT_NEAR(cat->positionTarget.z, kOn.z, 0.01f);
}

TEST_F(WarfareZoneTest, TapsOnAWindowAboveTheBattleNeitherFireNorCancel) {
    Aim();
    auto* window = engine::GameObject::Create("PauseWindow");
    // With this layer open the same press and release that would fire are ignored. No marker
    // appears and the aim stays open, so the tap after closing the layer can still fire without
    // another Aim.
    const UILayer layer = layers->AddLayer(window, false);
    Touch(engine::TouchPhase::Began, kOn);
    Touch(engine::TouchPhase::Ended, kOn);
    EXPECT_FALSE(Fired());
    EXPECT_TRUE(DefencesController::IsShootingCatapult) << "the aim waits for the window";
    EXPECT_FALSE(zone->targetObject);
    layers->CloseLastLayer(true);
    game->Step();
    Touch(engine::TouchPhase::Began, kOn);
    Touch(engine::TouchPhase::Ended, kOn);
    EXPECT_TRUE(Fired());
    (void)layer;
}

TEST_F(WarfareZoneTest, FrozenGameTakesNoAim) {
    Aim();
    engine::Time::SetTimeScale(0.0f);
    Touch(engine::TouchPhase::Began, kOn);
    Touch(engine::TouchPhase::Ended, kOn);
    EXPECT_FALSE(Fired());
    EXPECT_TRUE(DefencesController::IsShootingCatapult);
    // The checks above are EXPECTs, which do not leave the test, so normal time comes back even
    // when one of them fails.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(WarfareZoneTest, ScreenChangeClearsAnOpenAim) {
    Aim();
    // The finger is still down when the screen changes, so there is a live marker to clear and a
    // release still to come.
    Touch(engine::TouchPhase::Began, kOn);
    ASSERT_TRUE(zone->targetObject);
    SetScreen(0);   // the wave ended while aiming
    game->Step();
    EXPECT_FALSE(DefencesController::IsShootingCatapult);
    EXPECT_FALSE(DefencesController::IsShootingPower);
    EXPECT_FALSE(controls->warfareObject->activeSelf());
    EXPECT_FALSE(zone->targetObject);
    Touch(engine::TouchPhase::Ended, kOn);
    EXPECT_FALSE(Fired()) << "a tap on the home screen fires nothing";
}

TEST_F(WarfareZoneTest, NewDisplayStartsWithNoAim) {
    DefencesController::IsShootingCatapult = true;
    DefencesController::IsShootingPower = true;
    DefencesController::PowerIndex = 1;
    // The statics set above stand for an aim left by an earlier display. No frame runs before the
    // checks, so adding the component must itself clear both flags and the index.
    engine::GameObject::Create("Display2")->AddComponent<DefencesController>();
    EXPECT_FALSE(DefencesController::IsShootingCatapult);
    EXPECT_FALSE(DefencesController::IsShootingPower);
    EXPECT_EQ(DefencesController::PowerIndex, 0);
}

} // namespace
} // namespace defences_test
