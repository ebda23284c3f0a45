/*
 * Checks the map camera driver: keeping the view inside a region, pan speed by zoom, panning and
 * pinching by touch, and the faded jump to another region. The fixture puts Touch_Map on the same
 * object as its camera, so a test moves the transform and calls ApplyLimits, or feeds touches and
 * steps frames, then reads At() and orthographicSize. The region flag and the last camera position
 * are static and outlive the component, so the last test resets them.
 */
#include "engine/Input.h"
#include "engine/Screen.h"
#include "tests/map/MapFixture.h"

namespace map_test {
namespace {

class Touch_MapTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        engine::GameObject* go = engine::GameObject::Create("Main Camera");
        go->tag = engine::Camera::kMainCameraTag;
        camera = go->AddComponent<engine::Camera>();
        camera->orthographicSize = 5.0f;
        touch = go->AddComponent<Touch_Map>();
        touch->myCamera = camera;
        // The frame is stepped last because AddComponent returns before myCamera is assigned; the
        // component needs the link for its updates.
        game->Step(1);
    }
    engine::Vec3 At() const { return camera->transform()->position(); }
    engine::Camera* camera = nullptr;
    Touch_Map* touch = nullptr;
};

TEST_F(Touch_MapTest, TheViewIsPushedBackInsideTheRegionOncePerAxisLeftAndTopFirst) {
    // Size 5 on 1280 x 720: the view is 17.78 by 10 world units.
    const float halfW = 5.0f * 1280.0f / 720.0f;
    struct Case {
        engine::Vec3 from;
        engine::Vec3 to;
    };
    // The region spans x -19.4 to 19.4 and y -10.5 to 10.5, and half the view is 8.89 by 5. From x
    // = -30 the left edge is pushed to -19.4, which puts the centre at -10.51.
    const Case cases[] = {
        {{-30, 0, -100}, {-19.4f + halfW, 0, -100}},
        {{30, 0, -100}, {19.4f - halfW, 0, -100}},
        {{0, 20, -100}, {0, 10.5f - 5.0f, -100}},
        {{0, -20, -100}, {0, -10.5f + 5.0f, -100}},
    };
    for (const Case& c : cases) {
        camera->transform()->SetPosition(c.from);
        touch->ApplyLimits();
        EXPECT_NEAR(At().x, c.to.x, 1e-3f);
        EXPECT_NEAR(At().y, c.to.y, 1e-3f);
    }
    // Wider than the region: only the left correction is made in one frame.
    camera->orthographicSize = 12.0f;
    // Half the width is now 21.33, so the left rule moves the centre to 1.93 even though the right
    // edge then lies at 23.27, beyond 19.4.
    camera->transform()->SetPosition({0, 0, -100});
    touch->ApplyLimits();
    const float halfW12 = 12.0f * 1280.0f / 720.0f;
    EXPECT_NEAR(At().x, -19.4f + halfW12, 1e-3f);
    EXPECT_NEAR(At().y, 10.5f - 12.0f, 1e-3f) << "taller than the region: the top wins";

    touch->SetCameraLimitsForEgypt();
    camera->orthographicSize = 5.0f;
    // The origin lies outside the new limits, left 15 and top -2, so both axes are corrected: the
    // centre lands at about (23.89, -7).
    camera->transform()->SetPosition({0, 0, -100});
    touch->ApplyLimits();
    EXPECT_NEAR(At().x, 15.0f + halfW, 1e-3f);
    EXPECT_NEAR(At().y, -2.0f - 5.0f, 1e-3f);
}

TEST_F(Touch_MapTest, PanSpeedIsFastestZoomedOutAndTheFadeHoldsBlackInTheMiddle) {
    touch->zoomMin = 3.0f;
    touch->zoomMax = 11.0f;
    touch->moveSpeedMin = 10.0f;
    touch->moveSpeedMax = 50.0f;
    EXPECT_FLOAT_EQ(touch->PanSpeed(11.0f), 50.0f);
    EXPECT_FLOAT_EQ(touch->PanSpeed(3.0f), 10.0f);
    // Zoom 7 is halfway from 3 to 11, so the speed is halfway from 10 to 50. Zoom 1 is below the
    // range and is held at the minimum speed.
    EXPECT_FLOAT_EQ(touch->PanSpeed(7.0f), 30.0f);
    EXPECT_FLOAT_EQ(touch->PanSpeed(1.0f), 10.0f);
    // The ramps fit a slope of 3.3: 0.15 * 3.3 = 0.495 going in, and 1 - 0.3 * 3.3 = 0.01 at the
    // very end.
    EXPECT_NEAR(Touch_Map::FadeAlpha(0.15f), 0.495f, 1e-5f);
    EXPECT_FLOAT_EQ(Touch_Map::FadeAlpha(0.5f), 1.0f);
    EXPECT_NEAR(Touch_Map::FadeAlpha(0.85f), 0.505f, 1e-4f);
    EXPECT_NEAR(Touch_Map::FadeAlpha(1.0f), 0.01f, 1e-5f);
    EXPECT_FLOAT_EQ(Touch_Map::FadeAlpha(0.0f), 0.0f);
}

TEST_F(Touch_MapTest, OneFingerPansASecondCancelsItAndPinchingZooms) {
    camera->transform()->SetPosition({0, 0, -100});
    engine::Input::FeedTouch(0, engine::TouchPhase::Began, {640, 360});
    game->Step(1);
    engine::Input::FeedTouch(0, engine::TouchPhase::Moved, {740, 360});
    game->Step(1);
    const float panned = At().x;
    EXPECT_LT(panned, 0.0f) << "the map follows the finger";

    // A second finger: the pinch takes over and the first finger no longer pans.
    engine::Input::FeedTouch(1, engine::TouchPhase::Began, {900, 360});
    game->Step(1);
    // The first finger rests at x = 740, so the gap shrinks from 160 to 60 pixels.
    engine::Input::FeedTouch(1, engine::TouchPhase::Moved, {800, 360});
    game->Step(1);
    EXPECT_GT(camera->orthographicSize, 5.0f) << "fingers closing zoom out";
    engine::Input::FeedTouch(1, engine::TouchPhase::Ended, {800, 360});
    game->Step(1);
    const float before = At().x;
    engine::Input::FeedTouch(0, engine::TouchPhase::Moved, {500, 360});
    game->Step(1);
    EXPECT_FLOAT_EQ(At().x, before) << "lifting the second finger does not resume the pan";
}

TEST_F(Touch_MapTest, ARegionMoveGlidesBehindTheFadeAndIsRemembered) {
    engine::Image* fade = engine::GameObject::Create("Fade")->AddComponent<engine::Image>();
    touch->transitionFXImage = fade;
    touch->regionTransitionTime = 1.0f;
    touch->GoToEgypt();
    EXPECT_TRUE(Touch_Map::isInEgyptRegion);
    // The limits change at once, before the glide has moved the camera there.
    EXPECT_FLOAT_EQ(touch->limitXLeft, 15.0f);
    game->StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(fade->color.a, 1.0f);
    // In all 1.1 s have passed, just over the 1 s transition, so the fade object must be switched
    // off.
    game->StepSeconds(0.6f);
    EXPECT_FALSE(touch->isTransitioningToRegion);
    EXPECT_FALSE(fade->gameObject()->activeSelf());
    touch->SaveCameraPosition();
    EXPECT_FLOAT_EQ(Touch_Map::LastPositionCamera.x, At().x);
    Touch_Map::ResetCameraPosition();
    EXPECT_FALSE(Touch_Map::isInEgyptRegion);
    EXPECT_FLOAT_EQ(Touch_Map::LastPositionCamera.x, 10.0f);
}

} // namespace
} // namespace map_test
