/*
 * Builds small interface scenes in memory, feeds them touches and frame steps, and checks the
 * pixels, click counts, states and draw items that come out. The UiTest fixture holds the headless
 * game, the touch driver and the Make helpers, which add canvases, images and buttons in canvas
 * units. A test builds its scene, calls game.Step() to run a frame, then taps or feeds touches and
 * reads the result. Rectangles set in units come back in pixels, with y growing upwards from the
 * bottom left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/SpriteRenderer.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/ContentSizeFitter.h"
#include "engine/EventSystem.h"
#include "engine/Image.h"
#include "engine/LayoutGroup.h"
#include "engine/RectMask2D.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/ScrollRect.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "engine/Toggle.h"
#include "engine/UIDrawList.h"
#include "engine/UIQuery.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/UiDriver.h"

using namespace engine;

namespace {

// Screen 1280 x 720 under a 1920 x 1080 reference: one canvas unit is 2/3 pixel.
constexpr float kUnit = 2.0f / 3.0f;

void ExpectRect(Rect r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 0.01f);
    EXPECT_NEAR(r.y, y, 0.01f);
    EXPECT_NEAR(r.width, w, 0.01f);
    EXPECT_NEAR(r.height, h, 0.01f);
}

// Records every pointer event a UI object receives.
class PointerLog : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerClickHandler,
                   public IPointerExitHandler {
public:
    // One entry per call, in arrival order, so finger 1 going down is stored as "down1". Comparing
    // the whole vector checks order and ids at once.
    std::vector<std::string> events;
    void OnPointerDown(PointerEventData& e) override { events.push_back("down" + std::to_string(e.pointerId)); }
    void OnPointerUp(PointerEventData& e) override { events.push_back("up" + std::to_string(e.pointerId)); }
    void OnPointerClick(PointerEventData& e) override { events.push_back("click" + std::to_string(e.pointerId)); }
    void OnPointerExit(PointerEventData& e) override { events.push_back("exit" + std::to_string(e.pointerId)); }
};

class UiTest : public ::testing::Test {
protected:
    // The screen size is static and outlives a test. Resetting it on both sides keeps a
    // SetSize(1920, 1080) in one test from changing the pixel numbers another one expects.
    void SetUp() override { Screen::Reset(); }
    void TearDown() override { Screen::Reset(); }

    Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0) {
        auto* go = GameObject::Create(name);
        auto* c = go->AddComponent<Canvas>();
        c->sortingOrder = sortingOrder;
        return c;
    }
    // Position and size are in canvas units, and the position is measured from the parent's
    // centre: {150, -75} on a canvas lands at pixel (740, 310) of the 1280 x 720 screen.
    Image* MakeImage(const std::string& name, Component* parent, Vec2 pos, Vec2 size) {
        auto* rt = RectTransform::Create(name, parent->transform(), size);
        rt->SetAnchoredPosition(pos);
        return rt->gameObject()->AddComponent<Image>();
    }
    // The Image made first gives the button a rectangle and something to touch. The handler keeps
    // the clicks pointer itself, so the counter must live for as long as the button can be
    // clicked.
    Button* MakeButton(const std::string& name, Component* parent, Vec2 pos, Vec2 size, int* clicks) {
        Image* img = MakeImage(name, parent, pos, size);
        auto* b = img->gameObject()->AddComponent<Button>();
        b->onClick += [clicks] { ++*clicks; };
        return b;
    }
    // A full-screen backdrop that takes touches, as a window's.
    Image* MakeBackdrop(const std::string& name, Component* parent) {
        auto* rt = RectTransform::Create(name, parent->transform());
        rt->Stretch();
        auto* img = rt->gameObject()->AddComponent<Image>();
        img->color = Color{0, 0, 0, 0.5f};
        return img;
    }
    // Returns pixels, which is what touches are fed in, not the canvas units the Make helpers
    // take.
    Vec2 Center(Component* c) { return RectTransform::Of(c->gameObject())->ScreenCenter(); }

    test::HeadlessGame game;
    test::UiDriver ui{game};
};

} // namespace

// --- geometry ----------------------------------------------------------------

TEST_F(UiTest, ReferenceResolutionScalesRectsToTheScreen) {
    Canvas* canvas = MakeCanvas("Canvas");
    EXPECT_NEAR(canvas->scaleFactor(), kUnit, 1e-5f);
    ExpectRect(RectTransform::Of(canvas->gameObject())->ScreenRect(), 0, 0, 1280, 720);

    Image* centred = MakeImage("Centred", canvas, {0, 0}, {300, 150});
    ExpectRect(centred->rectTransform()->ScreenRect(), 640 - 100, 360 - 50, 200, 100);

    // Pinned 30 units in from the top-right corner by its own top-right corner.
    auto* pinned = RectTransform::Create("Pinned", canvas->transform(), {90, 60});
    // With anchors and pivot all at the top-right, the offset runs from corner to corner. 30 units
    // are 20 pixels and 90 x 60 units are 60 x 40 pixels, so the left edge is 1280 - 20 - 60 =
    // 1200.
    pinned->anchorMin = pinned->anchorMax = pinned->pivot = {1, 1};
    pinned->SetAnchoredPosition({-30, -30});
    ExpectRect(pinned->ScreenRect(), 1280 - 20 - 60, 720 - 20 - 40, 60, 40);

    // Stretched with a 60-unit margin, inside a child of the canvas.
    auto* panel = RectTransform::Create("Panel", canvas->transform(), {600, 300});
    auto* fill = RectTransform::Create("Fill", panel->transform());
    fill->Stretch();
    // On a stretched rectangle sizeDelta is added to the parent's size instead of being the size:
    // 600 - 120 = 480 units or 320 pixels across, and 300 - 120 = 180 units or 120 pixels high.
    fill->sizeDelta = {-120, -120};
    ExpectRect(fill->ScreenRect(), 640 - 160, 360 - 60, 320, 120);

    // The front end sets another screen: the same layout follows it.
    Screen::SetSize(1920, 1080);
    ExpectRect(pinned->ScreenRect(), 1920 - 30 - 90, 1080 - 30 - 60, 90, 60);
}

TEST_F(UiTest, TransformAndAnchoredPositionStayInStep) {
    Canvas* canvas = MakeCanvas("Canvas");
    Image* img = MakeImage("Icon", canvas, {150, -75}, {60, 60});
    RectTransform* rt = img->rectTransform();
    // The transform's world position is the screen pixel of the pivot.
    Vec3 p = img->transform()->position();
    EXPECT_NEAR(p.x, 640 + 100, 0.01f);
    EXPECT_NEAR(p.y, 360 - 50, 0.01f);

    // Moving the transform (a tween, a drag following the finger) moves the rectangle.
    img->transform()->SetPosition({100, 200, 0});
    EXPECT_NEAR(rt->ScreenCenter().x, 100, 0.01f);
    EXPECT_NEAR(rt->ScreenCenter().y, 200, 0.01f);
    // The way back divides by the scale: (100 - 640) / (2/3) = -810 units from the canvas centre.
    EXPECT_NEAR(rt->anchoredPosition().x, (100 - 640) / kUnit, 0.01f);

    // Scale applies about the pivot.
    img->transform()->localScale = {2, 2, 1};
    ExpectRect(rt->ScreenRect(), 100 - 40, 200 - 40, 80, 80);
}

// --- touches ---------------------------------------------------------------------

TEST_F(UiTest, TopmostTargetTakesTheTap) {
    int low = 0, high = 0, front = 0, back = 0;
    Canvas* base = MakeCanvas("Base", 0);
    Canvas* top = MakeCanvas("Top", 5);
    // Created first but on the higher canvas: it wins over the later one below.
    MakeButton("High", top, {0, 0}, {200, 200}, &high);
    MakeButton("Low", base, {0, 0}, {200, 200}, &low);
    // Within a canvas the later sibling is on top.
    MakeButton("Back", base, {500, 0}, {200, 200}, &back);
    // Back covers 400 to 600 units from the centre and Front 450 to 650. They share 450 to 600,
    // where 525 is the middle, and 430 falls on Back alone.
    MakeButton("Front", base, {550, 0}, {200, 200}, &front);
    game.Step();

    ui.TapAt({640, 360});
    EXPECT_EQ(high, 1);
    EXPECT_EQ(low, 0);
    ui.TapAt({640 + 525 * kUnit, 360});   // where Back and Front overlap
    EXPECT_EQ(front, 1);
    EXPECT_EQ(back, 0);
    ui.TapAt({640 + 430 * kUnit, 360});   // Back alone
    EXPECT_EQ(back, 1);
}

TEST_F(UiTest, ModalBackdropBlocksButtonsBelow) {
    int clicks = 0, worldTouches = 0;
    Canvas* hud = MakeCanvas("Hud");
    MakeButton("ButtonPressNextWave", hud, {0, 0}, {200, 100}, &clicks);
    // Counts touches that no interface element took. The check below that this stays at 0 shows
    // the backdrop swallows the tap instead of letting it fall through to the world.
    EventSystem::current()->worldTouch += [&](const WorldTouch&) { ++worldTouches; };
    game.Step();
    ASSERT_TRUE(ui.Tap("ButtonPressNextWave"));
    EXPECT_EQ(clicks, 1);

    Canvas* window = MakeCanvas("Window", 10);
    MakeBackdrop("Backdrop", window);
    game.Step();
    // Tap() returning true says that it had a point to tap for that name, not that the button was
    // clicked; the unchanged count is what shows the block.
    ASSERT_TRUE(ui.Tap("ButtonPressNextWave"));   // the finger lands on the backdrop
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(worldTouches, 0);
    EXPECT_EQ(EventSystem::RaycastTop(Center(hud->GetComponent<RectTransform>()))->name, "Backdrop");

    window->gameObject()->SetActive(false);
    game.Step();
    ASSERT_TRUE(ui.Tap("ButtonPressNextWave"));
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiTest, ClickNeedsTheReleaseOverTheSameElement) {
    int a = 0, b = 0;
    Canvas* canvas = MakeCanvas("Canvas");
    Button* ba = MakeButton("A", canvas, {-300, 0}, {200, 200}, &a);
    Button* bb = MakeButton("B", canvas, {300, 0}, {200, 200}, &b);
    game.Step();
    Vec2 pa = Center(ba), pb = Center(bb);

    // The last argument delays a touch by that many frames, so one gesture is queued up front and
    // spread over frames 0, 1 and 2. Step then needs one frame more than the largest delay, here
    // 3.
    Input::FeedTouch(0, TouchPhase::Began, pa);
    Input::FeedTouch(0, TouchPhase::Moved, pb, 1);
    Input::FeedTouch(0, TouchPhase::Ended, pb, 2);
    game.Step(3);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);

    // Leaving and coming back before the release still clicks.
    Input::FeedTouch(0, TouchPhase::Began, pa);
    Input::FeedTouch(0, TouchPhase::Moved, {640, 700}, 1);
    Input::FeedTouch(0, TouchPhase::Moved, pa, 2);
    Input::FeedTouch(0, TouchPhase::Ended, pa, 3);
    game.Step(4);
    EXPECT_EQ(a, 1);

    // A cancelled touch never clicks.
    Input::FeedTouch(0, TouchPhase::Began, pa);
    // The cancel comes at the spot where the finger went down, so the phase and not the position
    // is what stops the click.
    Input::FeedTouch(0, TouchPhase::Canceled, pa, 1);
    game.Step(2);
    EXPECT_EQ(a, 1);
}

TEST_F(UiTest, PointerEventsCarryThePointerIdAndBubbleToTheHandler) {
    Canvas* canvas = MakeCanvas("Canvas");
    Image* button = MakeImage("Button", canvas, {0, 0}, {300, 120});
    auto* log = button->gameObject()->AddComponent<PointerLog>();
    // The label on top takes the touch; the events go up to the button.
    auto* label = RectTransform::Create("Label", button->transform(), {300, 120})->gameObject()->AddComponent<Text>();
    label->text = "Go";
    game.Step();

    Input::FeedTap(1, Center(button));
    game.Step(2);
    EXPECT_EQ(log->events, (std::vector<std::string>{"down1", "up1", "click1", "exit1"}));
}

TEST_F(UiTest, CanvasGroupSwitches) {
    int below = 0, inside = 0;
    Canvas* canvas = MakeCanvas("Canvas");
    MakeButton("Below", canvas, {0, 0}, {400, 400}, &below);
    auto* panel = RectTransform::Create("Panel", canvas->transform(), {300, 300});
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    Button* btn = MakeButton("Inside", panel->gameObject()->GetComponent<RectTransform>(), {0, 0}, {200, 200}, &inside);
    game.Step();
    Vec2 p = Center(btn);

    ui.TapAt(p);
    EXPECT_EQ(inside, 1);

    group->interactable = false;   // still takes the touch, but does not click
    ui.TapAt(p);
    EXPECT_EQ(inside, 1);
    EXPECT_EQ(below, 0);
    EXPECT_EQ(btn->currentState(), Selectable::State::Disabled);

    group->interactable = true;
    group->blocksRaycasts = false; // touches pass through to what lies below
    ui.TapAt(p);
    EXPECT_EQ(inside, 1);
    EXPECT_EQ(below, 1);

    // A group below that ignores its parents takes touches again.
    auto* inner = btn->gameObject()->AddComponent<CanvasGroup>();
    // The outer group still has blocksRaycasts off here, so the second click on Inside comes from
    // this flag alone.
    inner->ignoreParentGroups = true;
    ui.TapAt(p);
    EXPECT_EQ(inside, 2);

    // Alpha multiplies down the tree into what is drawn.
    group->alpha = 0.5f;
    // The inner group must respect its parents again for both alphas to count: 0.8 of the image x
    // 0.5 x 0.5 = 0.2.
    inner->ignoreParentGroups = false;
    inner->alpha = 0.5f;
    btn->GetComponent<Image>()->color = Color{1, 1, 1, 0.8f};
    for (const DrawItem& d : DrawList::Collect()) {
        if (d.name == "Inside") {
            EXPECT_NEAR(d.color.a, 0.2f, 1e-5f);
        }
    }
}

TEST_F(UiTest, TouchesNoUiTakesGoToTheWorld) {
    std::vector<WorldTouch> seen;
    int clicks = 0;
    Canvas* canvas = MakeCanvas("Canvas");
    MakeButton("Button", canvas, {0, 0}, {200, 200}, &clicks);
    EventSystem::current()->worldTouch += [&](const WorldTouch& t) { seen.push_back(t); };
    game.Step();

    // The button covers about 573 to 707 by 293 to 427 pixels, so (100, 100) hits no interface.
    // What lies under the finger at Began decides the owner for the rest of the touch.
    Input::FeedTouch(0, TouchPhase::Began, {100, 100});
    game.Step();
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(0));
    ASSERT_EQ(EventSystem::current()->worldTouches().size(), 1u);
    // It stays the world's even when it slides over a button.
    Input::FeedTouch(0, TouchPhase::Moved, {640, 360});
    Input::FeedTouch(0, TouchPhase::Ended, {640, 360}, 1);
    game.Step(2);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].phase, TouchPhase::Began);
    EXPECT_EQ(seen[0].position, (Vec2{100, 100}));
    EXPECT_EQ(seen[1].phase, TouchPhase::Moved);
    EXPECT_EQ(seen[2].phase, TouchPhase::Ended);
    EXPECT_EQ(seen[2].startPosition, (Vec2{100, 100}));
    EXPECT_EQ(clicks, 0);

    // A touch on the button is the UI's.
    Input::FeedTouch(0, TouchPhase::Began, {640, 360});
    game.Step();
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(0));
    EXPECT_TRUE(EventSystem::current()->worldTouches().empty());
}

TEST_F(UiTest, DraggingAScrollViewMovesItAndCancelsTheButtonClick) {
    int clicks = 0;
    Canvas* canvas = MakeCanvas("Canvas");
    auto* view = RectTransform::Create("Scroll", canvas->transform(), {400, 300});
    view->gameObject()->AddComponent<Image>();
    view->gameObject()->AddComponent<RectMask2D>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    // With inertia off the list stops where the finger leaves it, so the positions below can be
    // checked right after the drag.
    scroll->inertia = false;
    auto* content = RectTransform::Create("Content", view->transform(), {400, 0});
    // Content hangs from the top edge of the view at full width, with its pivot on top. Growth
    // then goes downwards, and anchoredPosition.y reads directly as the distance scrolled,
    // starting at 0.
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    content->sizeDelta = {0, 0};
    auto* list = content->gameObject()->AddComponent<VerticalLayoutGroup>();
    list->spacing = 0;
    // The height starts at 0 and is filled in by this fitter from the layout group's preferred
    // size: 6 items x 100 units = 600. The view shows 300 of them, which leaves 300 to scroll.
    content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = content;
    for (int i = 0; i < 6; ++i) MakeButton("Item_" + std::to_string(i), content, {0, 0}, {400, 100}, &clicks);
    game.Step();
    EXPECT_NEAR(content->size().y, 600, 0.01f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);

    // Items below the viewport are clipped away: not tappable.
    EXPECT_TRUE(ui.Where("Item_0").has_value());
    EXPECT_FALSE(ui.Where("Item_5").has_value());

    // Item_1 spans 100 to 200 units down, so its middle is the middle of the view. The pixel is
    // kept and used as the start of both drags.
    Vec2 start = *ui.Where("Item_1");
    ui.Drag(start, start + Vec2{0, 150 * kUnit}, 0.3f);
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(content->anchoredPosition().y, 150, 0.5f);
    // The normalized position runs from 1 at the top to 0 at the bottom: 1 - 150 / 300 = 0.5.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 0.01f);

    // Clamped at the end of the list.
    ui.Drag(start, start + Vec2{0, 900 * kUnit}, 0.3f);
    EXPECT_NEAR(content->anchoredPosition().y, 300, 0.5f);
    EXPECT_TRUE(ui.Where("Item_5").has_value());
    ASSERT_TRUE(ui.Tap("Item_5"));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, SliderAndToggle) {
    Canvas* canvas = MakeCanvas("Canvas");
    Image* track = MakeImage("Volume", canvas, {0, 0}, {600, 60});
    auto* slider = track->gameObject()->AddComponent<Slider>();
    slider->minValue = 0;
    slider->maxValue = 10;
    // The tap at 0.72 of the track gives 0.72 x 10 = 7.2, and whole numbers round that to 7. The
    // fill then reaches 7 / 10 of the track.
    slider->wholeNumbers = true;
    auto* fill = RectTransform::Create("Fill", track->transform());
    slider->fillRect = fill;
    std::vector<float> values;
    slider->onValueChanged += [&](float v) { values.push_back(v); };

    Image* box = MakeImage("Sound", canvas, {0, -300}, {80, 80});
    auto* toggle = box->gameObject()->AddComponent<Toggle>();
    Image* check = MakeImage("Check", box, {0, 0}, {60, 60});
    // The mark lies over the box, so it is kept out of the hit test and the box takes the tap
    // itself.
    check->raycastTarget = false;
    toggle->graphic = check;
    game.Step();

    Rect r = track->rectTransform()->ScreenRect();
    ui.TapAt({r.x + r.width * 0.72f, r.center().y});
    EXPECT_EQ(slider->value(), 7.0f);
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.7f);
    // The drag ends one whole track width beyond the right end, so the value has to stop at
    // maxValue.
    ui.Drag({r.x + r.width * 0.5f, r.center().y}, {r.x + r.width * 2, r.center().y}, 0.2f);
    EXPECT_EQ(slider->value(), 10.0f);
    EXPECT_EQ(values.front(), 7.0f);
    EXPECT_EQ(values.back(), 10.0f);

    EXPECT_FALSE(toggle->isOn());
    ASSERT_TRUE(ui.Tap("Sound"));
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(check->alphaMultiplier, 1.0f);
    ASSERT_TRUE(ui.Tap("Sound"));
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(check->alphaMultiplier, 0.0f);
}

TEST_F(UiTest, ButtonTintFollowsItsState) {
    int clicks = 0;
    Canvas* canvas = MakeCanvas("Canvas");
    Button* b = MakeButton("Button", canvas, {0, 0}, {200, 200}, &clicks);
    b->colors.pressedColor = Color{0.5f, 0.5f, 0.5f, 1};
    b->colors.disabledColor = Color{1, 1, 1, 0.25f};
    game.Step();
    Input::FeedTouch(0, TouchPhase::Began, Center(b));
    game.Step();
    EXPECT_EQ(b->GetComponent<Image>()->tint, (Color{0.5f, 0.5f, 0.5f, 1}));
    Input::FeedTouch(0, TouchPhase::Ended, Center(b));
    game.Step();
    EXPECT_EQ(b->GetComponent<Image>()->tint, b->colors.normalColor);
    // The tint follows the state once a frame has been stepped, so each change here is followed by
    // Step() before the tint is read.
    b->interactable = false;
    game.Step();
    EXPECT_EQ(b->GetComponent<Image>()->tint.a, 0.25f);
    // The game's own colour is left alone.
    EXPECT_EQ(b->GetComponent<Image>()->color, Color::white());
}

// --- layout ------------------------------------------------------------------------

TEST_F(UiTest, LayoutGroupsPlaceTheirChildren) {
    Canvas* canvas = MakeCanvas("Canvas");
    Screen::SetSize(1920, 1080);   // one unit, one pixel
    auto make = [&](const std::string& name, Vec2 size) {
        auto* rt = RectTransform::Create(name, canvas->transform(), size);
        rt->SetAnchoredPosition({0, 0});   // panel centred: (960, 540)
        return rt;
    };
    // Vertical: padding 10 / top 20, spacing 5, children keep their sizes, centred across.
    auto* col = make("Column", {200, 400});
    auto* v = col->gameObject()->AddComponent<VerticalLayoutGroup>();
    // Padding is given as left, right, top, bottom. The top 20 pushes the first row down to 740 -
    // 20 = 720, and its lower edge is 50 below that at 670.
    v->padding = {10, 10, 20, 0};
    v->spacing = 5;
    v->childAlignment = TextAnchor::UpperCenter;
    std::vector<RectTransform*> rows;
    for (int i = 0; i < 3; ++i) rows.push_back(RectTransform::Create("Row" + std::to_string(i), col->transform(), {100, 50}));
    rows[1]->gameObject()->SetActive(false);   // inactive children take no place

    // Horizontal, middle-centre, controlled and expanded heights.
    auto* bar = make("Bar", {500, 100});
    auto* h = bar->gameObject()->AddComponent<HorizontalLayoutGroup>();
    h->spacing = 10;
    h->childAlignment = TextAnchor::MiddleCenter;
    // Controlling and expanding the height makes each cell fill the bar's 100, in place of the 10
    // it was created with. Widths are left alone at 60.
    h->childControlHeight = h->childForceExpandHeight = true;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 3; ++i) cells.push_back(RectTransform::Create("Cell" + std::to_string(i), bar->transform(), {60, 10}));

    // Grid of three columns, lower-left start corner.
    auto* grid = make("Grid", {400, 400});
    auto* g = grid->gameObject()->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 50};
    g->spacing = {10, 20};
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 3;
    g->startCorner = GridLayoutGroup::Corner::LowerLeft;
    g->childAlignment = TextAnchor::LowerLeft;
    g->padding = {5, 0, 0, 5};
    std::vector<RectTransform*> tiles;
    for (int i = 0; i < 5; ++i) tiles.push_back(RectTransform::Create("Tile" + std::to_string(i), grid->transform(), {1, 1}));
    game.Step();

    // Column: rect x 860..1060, top 740.
    ExpectRect(rows[0]->ScreenRect(), 910, 740 - 20 - 50, 100, 50);
    // Row2 follows Row0 directly with a single gap of 5, as the inactive Row1 adds neither height
    // nor spacing.
    ExpectRect(rows[2]->ScreenRect(), 910, 740 - 20 - 50 - 5 - 50, 100, 50);
    // Bar: x 710..1210, y 490..590; block 200 wide centred.
    ExpectRect(cells[0]->ScreenRect(), 710 + 150, 490, 60, 100);
    // Three cells of 60 and two gaps of 10 make 200, which leaves (500 - 200) / 2 = 150 on the
    // left. The third cell starts two steps of 70 further on.
    ExpectRect(cells[2]->ScreenRect(), 710 + 150 + 140, 490, 60, 100);
    // Grid: x 760.., bottom 340; two rows, the first (from the bottom) full.
    ExpectRect(tiles[0]->ScreenRect(), 765, 340 + 5, 100, 50);
    ExpectRect(tiles[2]->ScreenRect(), 765 + 220, 340 + 5, 100, 50);
    // Five tiles in rows of three make two rows, and the fourth tile begins the second one, 70
    // higher since the grid fills from the bottom.
    ExpectRect(tiles[3]->ScreenRect(), 765, 340 + 5 + 70, 100, 50);
    // Across: padding 5 + 3 x 100 + 2 x 10 = 325. Up: padding 5 + 2 x 50 + 20 = 125.
    EXPECT_EQ(g->PreferredSize(), (Vec2{5 + 320, 5 + 120}));
}

// --- queries and drawing --------------------------------------------------------------

TEST_F(UiTest, FindTappablePicksTheTopmostActiveObjectOfThatName) {
    int clicks = 0;
    Canvas* low = MakeCanvas("Low", 0);
    Canvas* high = MakeCanvas("High", 1);
    MakeButton("ButtonClose", low, {-400, 0}, {100, 100}, &clicks);
    Button* shown = MakeButton("ButtonClose", high, {400, 0}, {100, 100}, &clicks);
    Button* hidden = MakeButton("ButtonClose", high, {0, 300}, {100, 100}, &clicks);
    hidden->gameObject()->SetActive(false);
    // An object that takes no touches is not tappable.
    MakeImage("Decor", low, {0, 0}, {50, 50})->raycastTarget = false;
    game.Step();

    auto p = UIQuery::FindTappable("ButtonClose");
    ASSERT_TRUE(p);
    // The x alone tells the three apart: about 907 pixels for this one, 373 for the one on Low and
    // 640 for the hidden one.
    EXPECT_NEAR(p->x, Center(shown).x, 0.01f);
    EXPECT_FALSE(UIQuery::FindTappable("Decor"));
    EXPECT_FALSE(UIQuery::FindTappable("Nobody"));
}

TEST_F(UiTest, ReadTextAndDrawList) {
    Canvas* canvas = MakeCanvas("Canvas");
    Image* panel = MakeImage("Panel", canvas, {0, 0}, {600, 300});
    panel->sprite = "UI/Panel";
    panel->type = Image::Type::Filled;
    panel->fillAmount = 1.5f;
    auto* title = RectTransform::Create("textTitle", panel->transform(), {600, 80})->gameObject()->AddComponent<Text>();
    title->text = "Victory";
    title->fontSize = 48;
    title->alignment = TextAnchor::MiddleCenter;
    game.Step();

    EXPECT_EQ(ui.Text("textTitle"), "Victory");
    EXPECT_EQ(UIQuery::ReadText("Panel"), "Victory");   // found below the object
    EXPECT_FALSE(UIQuery::ReadText("Missing"));

    auto items = DrawList::Collect();
    // The canvas itself yields no item, just the panel and the title. The parent comes first, and
    // order rises with drawing, so the title lies over the panel.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].kind, DrawItem::Kind::Image);
    EXPECT_EQ(items[0].sprite, "UI/Panel");
    EXPECT_EQ(items[0].fillAmount, 1.0f);
    ExpectRect(items[0].rect, 640 - 200, 360 - 100, 400, 200);
    EXPECT_EQ(items[1].kind, DrawItem::Kind::Text);
    EXPECT_EQ(items[1].text, "Victory");
    EXPECT_NEAR(items[1].fontSize, 48 * kUnit, 1e-3f);
    EXPECT_EQ(items[1].alignment, TextAnchor::MiddleCenter);
    EXPECT_GT(items[1].order, items[0].order);
}

TEST_F(UiTest, WorldSpaceCanvasesAndSpritesAreSeenThroughTheMainCamera) {
    auto* camGo = GameObject::Create("Main Camera");
    camGo->tag = Camera::kMainCameraTag;
    camGo->transform()->localPosition = {0, 0, -10};
    camGo->AddComponent<Camera>()->orthographicSize = 5;   // 8.889 x 5 half extents on 1280 x 720

    // A button floating over a building: a 100 x 50 canvas at 0.01 world units per unit.
    auto* world = GameObject::Create("BuildingCanvas");
    auto* wc = world->AddComponent<Canvas>();
    wc->renderMode = RenderMode::WorldSpace;
    // A world-space canvas has the size given here, not the screen's. At scale 0.01 it measures 1
    // x 0.5 world units, which the camera shows at 72 pixels per unit.
    RectTransform::Of(world)->sizeDelta = {100, 50};
    world->transform()->localPosition = {2, 1, 0};
    world->transform()->localScale = {0.01f, 0.01f, 1};
    int clicks = 0;
    MakeButton("ButtonPressUpgrade_0", wc, {0, 0}, {100, 50}, &clicks);

    auto* city = GameObject::Create("City_3");
    city->transform()->localPosition = {-3, -2, 0};
    city->AddComponent<SpriteRenderer>()->sprite = "Map/City";
    game.Step();

    auto p = UIQuery::FindTappable("ButtonPressUpgrade_0");
    ASSERT_TRUE(p);
    // Offset over half the view times half the screen: 2 / 8.889 x 640 = 144, so x is 784. Height
    // works the same way: 1 / 5 x 360 = 72, so y is 432.
    EXPECT_NEAR(p->x, 640 + 2 / (5 * 16 / 9.0f) * 640, 0.05f);
    EXPECT_NEAR(p->y, 360 + 1 / 5.0f * 360, 0.05f);
    ASSERT_TRUE(ui.Tap("ButtonPressUpgrade_0"));
    EXPECT_EQ(clicks, 1);

    auto c = UIQuery::FindTappable("City_3");
    ASSERT_TRUE(c);
    EXPECT_NEAR(c->x, 640 - 3 / (5 * 16 / 9.0f) * 640, 0.05f);
    EXPECT_NEAR(c->y, 360 - 2 / 5.0f * 360, 0.05f);

    // An overlay canvas draws over the world canvas, which draws over sprites.
    Canvas* hud = MakeCanvas("Hud");
    MakeImage("HudBar", hud, {0, 0}, {100, 100});
    auto items = DrawList::Collect();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].name, "City_3");
    EXPECT_EQ(items[1].name, "ButtonPressUpgrade_0");
    EXPECT_EQ(items[2].name, "HudBar");
}

TEST_F(UiTest, NestedCanvasWithOverrideSortingSortsOnItsOwn) {
    int under = 0, popup = 0;
    Canvas* window = MakeCanvas("Window", 1);
    Canvas* top = MakeCanvas("Top", 5);
    MakeButton("Cover", top, {0, 0}, {200, 200}, &under);
    auto* inner = RectTransform::Create("Popup", window->transform(), {300, 300});
    // Sits under Window in the tree and has its own Canvas. Until overrideSorting is set it has no
    // say in the order, so Cover on canvas 5 gets the first tap.
    auto* innerCanvas = inner->gameObject()->AddComponent<Canvas>();
    MakeButton("PopupButton", innerCanvas, {0, 0}, {200, 200}, &popup);
    game.Step();
    ui.TapAt({640, 360});
    EXPECT_EQ(under, 1);   // a plain nested canvas draws with its parent (1 < 5)

    innerCanvas->overrideSorting = true;
    innerCanvas->sortingOrder = 9;
    ui.TapAt({640, 360});
    EXPECT_EQ(popup, 1);
}

TEST_F(UiTest, TheTapThatOpensAWindowDoesNotAlsoActOnIt) {
    int opened = 0, confirmed = 0;
    Canvas* hud = MakeCanvas("Hud");
    Canvas* window = MakeCanvas("Window", 10);
    window->gameObject()->SetActive(false);
    MakeBackdrop("Backdrop", window);
    MakeButton("ButtonConfirm", window, {0, 0}, {400, 400}, &confirmed);
    Button* open = MakeButton("ButtonOpen", hud, {0, 0}, {200, 200}, &opened);
    // A second handler on the same event: the counter added by MakeButton still runs, and this one
    // opens the window during the click.
    open->onClick += [window] { window->gameObject()->SetActive(true); };
    game.Step();

    // ButtonConfirm covers the same pixel and becomes active while this tap is still being
    // handled. The tap belongs to the button it went down on, so the confirm count must stay at 0.
    ASSERT_TRUE(ui.Tap("ButtonOpen"));
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(window->gameObject()->activeInHierarchy());
    EXPECT_EQ(confirmed, 0);
    ASSERT_TRUE(ui.Tap("ButtonConfirm"));
    EXPECT_EQ(confirmed, 1);
}
