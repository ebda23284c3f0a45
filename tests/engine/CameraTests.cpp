/*
 * Checks an orthographic camera's conversions between screen and world, the choice of the main
 * camera, and drawing into a render texture. The tests create cameras through the fixture in a
 * headless game, set the static Screen's size, and compare results within small tolerances. A
 * camera measures itself against its target texture when it has one and against the screen
 * otherwise, which is what links the conversions to the render target test.
 */
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/RenderTexture.h"
#include "engine/SpriteRenderer.h"
#include "engine/Screen.h"
#include "tests/support/HeadlessGame.h"

using namespace engine;

namespace {

class CameraTest : public ::testing::Test {
protected:
    // The screen size is static, so it is reset on both sides of a test.
    void SetUp() override { Screen::Reset(); }
    void TearDown() override { Screen::Reset(); }
    // Cameras get the main tag unless told otherwise; pass false for one that Camera::main must
    // pass over.
    Camera* MakeCamera(const std::string& name, bool main = true) {
        auto* go = GameObject::Create(name);
        if (main) go->tag = Camera::kMainCameraTag;
        return go->AddComponent<Camera>();
    }
    test::HeadlessGame game;
};

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

} // namespace

TEST_F(CameraTest, ScreenAndWorldRoundTrip) {
    struct Case {
        float size;
        Vec3 position;
        Vec3 euler;
        int w, h;
    };
    const Case cases[] = {
        {5, {0, 0, -10}, {0, 0, 0}, 1280, 720},
        {12.5f, {30, -4, -10}, {0, 0, 0}, 1920, 1080},
        {3, {2, 40, -25}, {60, 0, 0}, 720, 1280},   // looking down at the ground, portrait
    };
    for (const Case& c : cases) {
        // Names the case in a failure message by its size, which differs in each case.
        SCOPED_TRACE(c.size);
        Screen::SetSize(c.w, c.h);
        Camera* cam = MakeCamera("cam");
        cam->orthographicSize = c.size;
        cam->transform()->localPosition = c.position;
        cam->transform()->SetLocalEulerAngles(c.euler);

        // The screen centre at depth d is d along the view from the camera.
        Vec3 centre = cam->ScreenToWorldPoint({c.w / 2.0f, c.h / 2.0f, 10});
        ExpectNear(centre, c.position + cam->transform()->forward() * 10);
        // The top edge is orthographicSize above the centre.
        Vec3 top = cam->ScreenToWorldPoint({c.w / 2.0f, static_cast<float>(c.h), 10});
        // orthographicSize is half the view's height. At size 5 on a 720-pixel screen the view is
        // 10 units tall, so a unit is 72 pixels.
        EXPECT_NEAR(Vec3::Distance(top, centre), c.size, 1e-3f);
        EXPECT_NEAR(cam->aspect(), static_cast<float>(c.w) / c.h, 1e-6f);

        for (Vec3 s : {Vec3{0, 0, 1}, Vec3{100, 650, 7}, Vec3{static_cast<float>(c.w), static_cast<float>(c.h), 30}}) {
            Vec3 world = cam->ScreenToWorldPoint(s);
            // The z of a screen point is its depth and has to survive the round trip too. The
            // tolerance is wider than for world points because x and y are in pixels here.
            ExpectNear(cam->WorldToScreenPoint(world), s, 2e-2f);
        }
        // A ray through a screen point passes through that point's world positions.
        Ray ray = cam->ScreenPointToRay({100, 200});
        // In an orthographic view the rays are parallel, so the pixel decides where the ray starts
        // and not where it points.
        ExpectNear(ray.direction, cam->transform()->forward());
        Vec3 onRay = ray.GetPoint(5);
        Vec3 back = cam->WorldToScreenPoint(onRay);
        EXPECT_NEAR(back.x, 100, 2e-2f);
        EXPECT_NEAR(back.y, 200, 2e-2f);
        // Removes this camera before the next case; the step lets the destruction take effect.
        Destroy(cam->gameObject());
        game.Step();
    }
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* untagged = MakeCamera("ui", false);
    Camera* first = MakeCamera("first");
    Camera* second = MakeCamera("second");
    EXPECT_EQ(Camera::main(), first);
    // A camera drops out in either of two ways: its component is disabled, or its game object is
    // inactive. Both also remove it from allCameras, which does not look at the tag.
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    second->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{untagged}));
}

TEST_F(CameraTest, ACameraWithARenderTargetDrawsIntoItAndNotOnTheScreen) {
    Screen::SetSize(1280, 720);
    Camera* screenCamera = MakeCamera("Main Camera");
    Camera* preview = MakeCamera("Preview", false);
    preview->depth = 5;
    preview->orthographicSize = 2;
    preview->transform()->SetPosition({100, 0, -10});

    auto* hero = GameObject::Create("Hero");
    hero->transform()->SetPosition({100, 0, 0});
    auto* sr = hero->AddComponent<SpriteRenderer>();
    sr->sprite = "Skins/Vesta_Awaken";
    sr->size = {1, 2};
    // Left at its default place, this sprite is outside the preview's view, which spans x from 98
    // to 102, so one shape is expected below.
    GameObject::Create("FarAway")->AddComponent<SpriteRenderer>()->sprite = "Elsewhere";

    auto target = std::make_shared<RenderTexture>(512, 512, 24);
    target->filterMode = FilterMode::Trilinear;
    // Not created yet: nothing is drawn.
    preview->SetTargetTexture(target);
    EXPECT_FALSE(preview->Render());
    ASSERT_TRUE(target->Create());
    EXPECT_EQ(target->camera(), preview);
    // The aspect now comes from the 512 by 512 target and no longer from the 1280 by 720 screen.
    EXPECT_FLOAT_EQ(preview->aspect(), 1.0f);
    EXPECT_EQ(preview->pixelWidth(), 512);

    ASSERT_TRUE(target->Render());
    ASSERT_EQ(target->shapes().size(), 1u);
    const auto& shape = target->shapes()[0];
    EXPECT_EQ(shape.sprite, "Skins/Vesta_Awaken");
    // 2 units tall in a view 4 units tall: half the texture, centred.
    EXPECT_NEAR(shape.rect.height, 256, 1);
    // Four units over 512 pixels make 128 pixels a unit, so the sprite takes 256 and leaves (512 -
    // 256) / 2 = 128 above and below.
    EXPECT_NEAR(shape.rect.y, 128, 1);

    // The screen keeps showing its own camera, even with the preview drawn last.
    EXPECT_EQ(Camera::shown(), screenCamera);
    screenCamera->gameObject()->SetActive(false);
    // With the screen camera gone the preview is the one active camera left, yet its target still
    // keeps it off the screen.
    EXPECT_NE(Camera::shown(), preview);

    target->Release();
    EXPECT_TRUE(target->shapes().empty());
    EXPECT_FALSE(target->Render());
    // Taking the target away clears the link on both sides, and the preview becomes the shown
    // camera although it lacks the main tag.
    preview->SetTargetTexture(nullptr);
    EXPECT_EQ(target->camera(), nullptr);
    EXPECT_EQ(Camera::shown(), preview);
}
