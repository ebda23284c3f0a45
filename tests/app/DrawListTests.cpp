/*
 * Builds small scenes of sprites, canvas images and texts, turns them into a flat list of draw
 * items with BuildDrawList, and checks the order, pixel rectangles, colours and clips of what
 * comes out. The fixture sets up a camera and a canvas on a 1280 x 720 screen; a test adds its
 * objects, calls Build and compares, often changing the scene and building again. World positions
 * have y going up, while the resulting rectangles have y going down from the top left corner. The
 * last tests leave the scene aside: they call StripMarkup on plain strings and hand a hand-made
 * list to SoftwareRenderer to read back its pixels.
 */
#include "engine/sdl/DrawList.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/RectMask2D.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "engine/sdl/SoftwareRenderer.h"
#include "tests/support/HeadlessGame.h"

namespace {

using engine::DrawItem;

// A 1280 x 720 screen with a camera ten units high and a canvas at one pixel per unit.
class DrawListTest : public ::testing::Test {
protected:
    // Gives each test the same scale to reckon with: 720 pixels over ten units is 72 pixels a
    // world unit, and a canvas unit is one pixel. The expected rectangles below are worked out
    // from these two figures.
    void SetUp() override {
        engine::Screen::SetSize(1280, 720);
        auto* cam = engine::GameObject::Create("Main Camera");
        cam->tag = engine::Camera::kMainCameraTag;
        // Ten units back along z, so that sprites placed at z 0 lie in front of the camera; what
        // lies behind it is not drawn.
        cam->transform()->localPosition = {0, 0, -10};
        cam->AddComponent<engine::Camera>()->backgroundColor = {0, 0, 0, 1};
        auto* go = engine::GameObject::Create("Canvas");
        engine::RectTransform::Of(go);
        canvas = go->AddComponent<engine::Canvas>();
        // The same size as the screen, which makes the canvas scale 1. A test that wants another
        // scale changes this before it builds.
        canvas->referenceResolution = {1280, 720};
    }

    // A null parent means the canvas itself. The position is that of the element's centre from the
    // middle of its parent, y up: size {200, 100} at {-100, 200} comes out with its left edge at
    // 640 - 100 - 100 = 440 and its top at 360 - 200 - 50 = 110.
    engine::RectTransform* Ui(const std::string& name, engine::Transform* parent, engine::Vec2 size, engine::Vec2 at = {}) {
        auto* rt = engine::RectTransform::Create(name, parent ? parent : canvas->transform(), size);
        rt->SetAnchoredPosition(at);
        return rt;
    }

    // Reads the scene as it stands at each call, so a test can change an object and build again.
    // The size must match the one given to the screen in SetUp.
    engine::DrawList Build() { return engine::BuildDrawList(1280, 720); }

    test::HeadlessGame game;
    engine::Canvas* canvas = nullptr;
};

// Compares to a hundredth of a pixel, since the rectangles come out of float arithmetic; x and y
// are the top left corner, not the centre.
void ExpectRect(const engine::Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 0.01f);
    EXPECT_NEAR(r.y, y, 0.01f);
    EXPECT_NEAR(r.width, w, 0.01f);
    EXPECT_NEAR(r.height, h, 0.01f);
}

TEST_F(DrawListTest, SpritesComeFirstThroughTheCameraThenTheUIInTopLeftPixels) {
    auto* wall = engine::GameObject::Create("Wall")->AddComponent<engine::SpriteRenderer>();
    wall->size = {2, 1};
    wall->color = {1, 0, 0, 1};
    wall->transform()->localPosition = {1, 1, 0};
    auto* unnamed = engine::GameObject::Create("Rock")->AddComponent<engine::SpriteRenderer>();
    // An empty sprite name makes the item take the object's name, so a sprite without art can
    // still be told apart in the list.
    unnamed->sprite = "";
    wall->sprite = "wall_stone";
    Ui("Panel", nullptr, {200, 100}, {-100, 200})->gameObject()->AddComponent<engine::Image>();

    auto list = Build();
    EXPECT_EQ(list.background, (engine::Color{0, 0, 0, 1}));
    ASSERT_EQ(list.items.size(), 3u);
    EXPECT_EQ(list.items[0].kind, DrawItem::Kind::Shape);
    EXPECT_EQ(list.items[0].text, "wall_stone");
    // 72 pixels a unit; centre (1, 1) is 72 right of and 72 above the middle.
    ExpectRect(list.items[0].rect, 640 + 72 - 72, 360 - 72 - 36, 144, 72);
    EXPECT_EQ(list.items[1].text, "Rock");   // no sprite name: the object's
    EXPECT_EQ(list.items[2].kind, DrawItem::Kind::Panel);
    ExpectRect(list.items[2].rect, 640 - 100 - 100, 360 - 200 - 50, 200, 100);
}

// The full box is 100 x 100 in the middle of the screen, x 590 to 690 and y 310 to 410. A quarter
// filled from the right therefore starts at 690 - 25 = 665, and one from the bottom at 410 - 25 =
// 385. A radial fill is expected as the same rectangle as one rising from the bottom.
TEST_F(DrawListTest, FilledImagesShowTheirPart) {
    struct Case {
        engine::Image::FillMethod method;
        int origin;
        float x, y, w, h;
    } cases[] = {
        {engine::Image::FillMethod::Horizontal, 0, 590, 310, 25, 100},
        {engine::Image::FillMethod::Horizontal, 1, 665, 310, 25, 100},
        {engine::Image::FillMethod::Vertical, 0, 590, 385, 100, 25},   // rises from the bottom
        {engine::Image::FillMethod::Vertical, 1, 590, 310, 100, 25},
        {engine::Image::FillMethod::Radial360, 0, 590, 385, 100, 25},
    };
    auto* image = Ui("Bar", nullptr, {100, 100})->gameObject()->AddComponent<engine::Image>();
    image->type = engine::Image::Type::Filled;
    image->fillAmount = 0.25f;
    for (const auto& c : cases) {
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        auto list = Build();
        ASSERT_EQ(list.items.size(), 1u);
        ExpectRect(list.items[0].rect, c.x, c.y, c.w, c.h);
    }
    // With nothing filled there must be no item at all, not one of zero width.
    image->fillAmount = 0;
    EXPECT_TRUE(Build().items.empty());
}

TEST_F(DrawListTest, GroupsFadeMasksClipAndHiddenThingsAreLeftOut) {
    auto* window = Ui("Window", nullptr, {400, 300});
    window->gameObject()->AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
    window->gameObject()->AddComponent<engine::RectMask2D>();
    // Wider than the 400 of its window on purpose: the mask has to show up as a clip on the item.
    auto* image = Ui("Inside", window->transform(), {1000, 50})->gameObject()->AddComponent<engine::Image>();
    image->color = {1, 1, 1, 0.8f};
    Ui("Hidden", window->transform(), {10, 10})->gameObject()->AddComponent<engine::Image>()->gameObject()->SetActive(false);
    auto* off = Ui("Off", window->transform(), {10, 10})->gameObject()->AddComponent<engine::Image>();
    // Switches off the component alone, while the one above has its whole object inactive; either
    // is enough to keep an image out of the list.
    off->SetEnabled(false);

    auto list = Build();
    ASSERT_EQ(list.items.size(), 1u);
    // The group's alpha multiplies the image's own: 0.5 x 0.8 = 0.4.
    EXPECT_NEAR(list.items[0].color.a, 0.4f, 1e-5f);
    EXPECT_TRUE(list.items[0].clipped);
    // The clip is the window's box, centred on the screen: 640 - 200 = 440 and 360 - 150 = 210.
    ExpectRect(list.items[0].clip, 440, 210, 400, 300);
}

TEST_F(DrawListTest, TextsScaleWithTheCanvasAndKeepTheirAlignment) {
    canvas->referenceResolution = {1920, 1080};   // 2/3 of a pixel per unit on this screen
    auto* text = Ui("Title", nullptr, {600, 90})->gameObject()->AddComponent<engine::Text>();
    text->text = "<color=#ff0000>Siege</color> begins";
    text->fontSize = 60;
    text->alignment = engine::TextAnchor::LowerRight;
    text->fontStyle = engine::FontStyle::Bold;
    auto* empty = Ui("Empty", nullptr, {10, 10})->gameObject()->AddComponent<engine::Text>();
    // An empty text must give no item, which is why the list below holds only the title.
    empty->text = "";

    auto list = Build();
    ASSERT_EQ(list.items.size(), 1u);
    const DrawItem& t = list.items[0];
    EXPECT_EQ(t.kind, DrawItem::Kind::Text);
    // 60 units x 2/3 = 40 pixels. The box shrinks by the same factor, from 600 x 90 to 400 x 60.
    EXPECT_NEAR(t.fontSize, 40, 1e-3f);
    EXPECT_EQ(t.align, engine::TextAlign::Right);
    EXPECT_EQ(t.valign, engine::TextVAlign::Bottom);
    EXPECT_TRUE(t.bold);
    EXPECT_TRUE(t.markup);
    ExpectRect(t.rect, 440, 330, 400, 60);
}

// The battle's camera carries a tag of its own and looks down on the field from
// in front of it: x runs across the screen and the field's depth (z) up it.
TEST_F(DrawListTest, ABattleCameraOfItsOwnTagShowsTheFieldAcrossAndItsDepthUpTheScreen) {
    // Fetched before the tag is changed, as the camera no longer carries the main tag afterwards;
    // the list must still find it.
    auto* main = engine::Camera::main();
    main->gameObject()->tag = "CameraDefence";
    main->transform()->localPosition = {16, 18.5f, -24};
    // Looking down 37.6 degrees from a height of 18.5, the centre of the view meets the ground
    // 18.5 / tan 37.6 = 24 units ahead, close to z 0. The middle row of sprites thus lies near
    // mid-screen.
    main->transform()->SetRotation(engine::Quaternion::Euler(37.6f, 0, 0));
    // Half the view's height, so 720 / 32 = 22.5 pixels a unit. Thirty units across make 675
    // pixels, and eight units of depth about 8 x sin 37.6 x 22.5 = 110 up the screen, which the
    // bounds below leave room for.
    main->orthographicSize = 16;
    auto sprite = [](const char* name, engine::Vec3 at) {
        auto* sr = engine::GameObject::Create(name)->AddComponent<engine::SpriteRenderer>();
        sr->sprite = name;
        sr->size = {0.8f, 1.2f};
        sr->transform()->localPosition = at;
        return sr;
    };
    sprite("gate", {0, 0, 0});
    sprite("near", {30, 0, -8});
    sprite("mid", {30, 0, 0});
    sprite("far", {30, 0, 8});
    sprite("behind", {16, 40, -60});   // above and behind the camera
    auto* ground = sprite("ground", {20, 0, 0});
    // Its 90 units of depth run from z -45 to 45, so its near edge lies behind the camera's plane.
    // A sprite only partly behind must still be drawn, unlike the one wholly behind.
    ground->size = {140, 90};          // flat, reaching under the camera
    ground->transform()->localRotation = engine::Quaternion::Euler(90, 0, 0);

    auto list = Build();
    std::map<std::string, engine::Rect> at;
    // Keyed by sprite name, so the names must differ or one rectangle would overwrite another.
    for (const auto& item : list.items) at[item.text] = item.rect;
    ASSERT_EQ(at.size(), 5u) << "what is behind the camera is not drawn";
    ASSERT_TRUE(at.count("ground"));
    for (const char* n : {"gate", "near", "mid", "far"}) {
        const engine::Rect& r = at[n];
        EXPECT_GE(r.x, 0) << n;
        EXPECT_LE(r.x + r.width, 1280) << n;
        EXPECT_GE(r.y, 0) << n;
        EXPECT_LE(r.y + r.height, 720) << n;
        EXPECT_GT(r.width, 10) << n << " is a readable shape";
    }
    EXPECT_LT(at["gate"].x + at["gate"].width, 400) << "the gate is on the left";
    EXPECT_GT(at["mid"].x - at["gate"].x, 600) << "thirty units apart across the screen";
    EXPECT_NEAR(at["near"].x, at["mid"].x, 0.5f);
    // Screen y grows downwards, so the nearer sprite has the larger y.
    EXPECT_GT(at["near"].y, at["mid"].y + 50) << "the near side is lower on screen";
    EXPECT_LT(at["far"].y, at["mid"].y - 50) << "the far side is higher";
}

TEST_F(DrawListTest, PivotsStandSpritesOnTheirPositionAndThinOnesStayVisible) {
    auto* standing = engine::GameObject::Create("Tower")->AddComponent<engine::SpriteRenderer>();
    standing->size = {1, 2};
    // The pivot is the point of the sprite that sits on its position; {0.5, 0} is the middle of
    // its bottom edge. The box therefore ends at y 360 and rises 2 x 72 = 144 pixels from there.
    standing->pivot = {0.5f, 0};
    standing->transform()->localPosition = {0, 0, 0};
    auto* arrow = engine::GameObject::Create("Arrow")->AddComponent<engine::SpriteRenderer>();
    // 0.005 units are 0.36 of a pixel, which could vanish when drawn. The height is raised to at
    // least 3 pixels, evenly about the centre, so the middle stays at 360.
    arrow->size = {0.6f, 0.005f};
    arrow->transform()->localPosition = {3, 0, 0};

    auto list = Build();
    ASSERT_EQ(list.items.size(), 2u);
    ExpectRect(list.items[0].rect, 640 - 36, 360 - 144, 72, 144);   // its foot on the middle line
    EXPECT_GE(list.items[1].rect.height, 3) << "a thin arrow is still a few pixels high";
    EXPECT_NEAR(list.items[1].rect.y + list.items[1].rect.height / 2, 360, 0.5f);
}

TEST_F(DrawListTest, AnUprightBarTurnedAboutTheVerticalReadsAsABarThroughATiltedCamera) {
    engine::Camera* cam = engine::Camera::main();
    cam->transform()->localPosition = {0, 6, -10};
    cam->transform()->SetRotation(engine::Quaternion::Euler(30, 0, 0));
    cam->orthographic = false;

    // A bar's frame, and its fill at half health hanging from the frame's left end.
    auto* bar = engine::GameObject::Create("Bar");
    bar->AddComponent<engine::SpriteRenderer>()->size = {2, 0.3f};
    // Has no renderer of its own and only passes on its place and scale: it sits at the left end
    // of the two-unit frame, and its x scale of 0.5 makes the two-unit fill one unit long.
    auto* scaled = engine::GameObject::Create("Scaled");
    scaled->transform()->SetParent(bar->transform(), false);
    scaled->transform()->localPosition = {-1, 0, 0};
    scaled->transform()->localScale = {0.5f, 1, 1};
    auto* fill = engine::GameObject::Create("Fill")->AddComponent<engine::SpriteRenderer>();
    fill->transform()->SetParent(scaled->transform(), false);
    fill->size = {2, 0.3f};
    // Pivot on the left edge, so the fill shrinks towards the frame's left end and not towards its
    // middle.
    fill->pivot = {0, 0.5f};

    auto rects = [&] {
        std::map<std::string, engine::Rect> out;
        for (const DrawItem& item : Build().items) out[item.text] = item.rect;
        return out;
    };
    // Measured before any turn, as the yardstick for the turned bars.
    const engine::Rect straight = rects()["Bar"];
    // The first angle still shows the bar's front, the second its back, so the fill has to stay
    // right when left and right change places. Their cosines, 0.82 and -0.77, also make both bars
    // clearly narrower than the straight one.
    for (float yaw : {35.0f, 220.0f}) {
        SCOPED_TRACE(yaw);
        bar->transform()->SetRotation(engine::Quaternion::Euler(0, yaw, 0));
        auto at = rects();
        const engine::Rect turned = at["Bar"], half = at["Fill"];
        // Foreshortened across, no taller than it stands (its box would be far taller).
        EXPECT_NEAR(turned.height, straight.height, 1.0f);
        EXPECT_LT(turned.width, straight.width - 5);
        // The fill stays in its frame's row, half its length.
        EXPECT_NEAR(half.y, turned.y, 0.5f);
        EXPECT_NEAR(half.height, turned.height, 0.5f);
        EXPECT_NEAR(half.width, turned.width / 2, 1.0f);
    }
}

TEST_F(DrawListTest, NameTagsOnlyForLabelledSpritesAboveThemAndNeverOverEachOther) {
    auto sprite = [](const char* name, const char* label, engine::Vec3 at, engine::Vec2 size) {
        auto* sr = engine::GameObject::Create(name)->AddComponent<engine::SpriteRenderer>();
        sr->size = size;
        sr->label = label;
        sr->transform()->localPosition = at;
        return sr;
    };
    // An empty label means no tag, however large the sprite.
    sprite("Soldier", "", {0, 0, 0}, {0.5f, 1});
    sprite("Wall", "Wall", {-4, 0, 0}, {1, 4});
    sprite("Tower", "Tower", {-3.9f, 0.1f, 0}, {1, 4});   // its tag would cover the wall's
    sprite("Bank", "Bank", {5, -3, 0}, {2, 2});
    // Placed in the top right corner: its centre is at x 640 + 8.8 x 72 = 1274 and its top at y 0,
    // so a long tag centred above it would leave the screen and has to be moved inside.
    sprite("Edge", "A long name by the edge", {8.8f, 4.9f, 0}, {1, 0.2f});
    Ui("Panel", nullptr, {100, 100})->gameObject()->AddComponent<engine::Image>();

    auto list = Build();
    std::vector<const DrawItem*> tags;
    // The list's size stands for no panel found yet, as it is larger than any index.
    size_t lastShape = 0, firstPanel = list.items.size();
    for (size_t i = 0; i < list.items.size(); ++i) {
        const DrawItem& d = list.items[i];
        if (d.kind == DrawItem::Kind::Shape) lastShape = i;
        if (d.kind == DrawItem::Kind::Panel) firstPanel = std::min(firstPanel, i);
        // The label flag tells a sprite's name tag from an ordinary canvas text, which is of the
        // same kind.
        if (d.kind == DrawItem::Kind::Text && d.label) {
            EXPECT_GT(i, lastShape) << "tags are drawn over every shape";
            tags.push_back(&d);
        }
    }
    EXPECT_LT(lastShape, firstPanel);
    ASSERT_EQ(tags.size(), 3u) << "no tag for the soldier, one of the wall and the tower";
    std::set<std::string> texts;
    for (const DrawItem* t : tags) texts.insert(t->text);
    EXPECT_TRUE(texts.count("Bank") && texts.count("A long name by the edge"));
    EXPECT_EQ(texts.count("Wall") + texts.count("Tower"), 1u);
    for (size_t i = 0; i < tags.size(); ++i) {
        const engine::Rect& a = tags[i]->rect;
        EXPECT_GE(a.x, 0) << tags[i]->text;
        EXPECT_GE(a.y, 0) << tags[i]->text;
        EXPECT_LE(a.x + a.width, 1280) << tags[i]->text;
        // Starting after i compares each pair once and never a tag with itself.
        for (size_t j = i + 1; j < tags.size(); ++j) {
            const engine::Rect& b = tags[j]->rect;
            // Two boxes are clear of each other when one ends before the other begins on either
            // axis; touching edges count as clear.
            const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
            EXPECT_TRUE(apart) << tags[i]->text << " covers " << tags[j]->text;
        }
    }
    for (const DrawItem* t : tags)
        if (t->text == "Bank") {
            // The bank's box spans y 360 + 144 .. 360 + 288; its tag sits just above it.
            EXPECT_LE(t->rect.y + t->rect.height, 360 + 144 + 0.5f);
            // The lower bound keeps the tag close: its bottom edge has to fall within 10 pixels of
            // the bank's top at y 504.
            EXPECT_GT(t->rect.y + t->rect.height, 360 + 144 - 10);
        }
}

// Without art a white caption can land on a white button: it is written dark
// there, and left as it is where it reads.
TEST_F(DrawListTest, TextsThatWouldNotReadOnTheirBoxAreWrittenInBlackOrWhite) {
    struct Case {
        engine::Color box, text;
        bool dark;   // written dark after all; the others end white
    } cases[] = {
        {{1, 1, 1, 1}, {1, 1, 1, 1}, true},
        {{0.95f, 0.95f, 0.9f, 1}, {1, 0.92f, 0.016f, 1}, true},
        {{0.16f, 0.2f, 0.28f, 1}, {1, 1, 1, 1}, false},
        {{0.16f, 0.2f, 0.28f, 1}, {0.1f, 0.1f, 0.1f, 1}, false},   // dark on dark: white
        {{1, 1, 1, 0}, {0, 0, 0, 1}, false},                     // an unseen box: on the black behind it
    };
    auto* box = Ui("Button", nullptr, {300, 80})->gameObject()->AddComponent<engine::Image>();
    auto* caption = Ui("Caption", box->transform(), {300, 80})->gameObject()->AddComponent<engine::Text>();
    caption->text = "<color=#ffffff>ATTACK</color>";
    for (const auto& c : cases) {
        box->color = c.box;
        caption->color = c.text;
        // A white caption also carries its white in a colour tag, which would win over the text's
        // own colour. Darkening the colour alone would leave it white on white.
        caption->text = c.text == engine::Color{1, 1, 1, 1} ? "<color=#ffffff>ATTACK</color>" : "ATTACK";
        auto list = Build();
        // The caption is a child of the box and comes after it, so it is last whether or not the
        // fully transparent box gives an item.
        const DrawItem& t = list.items.back();
        ASSERT_EQ(t.kind, DrawItem::Kind::Text);
        engine::Color ink = t.color;
        // StripMarkup writes to ink only when one colour tag covers the whole text; otherwise ink
        // keeps the item's own colour. Either way it holds what the player sees.
        if (t.markup) engine::StripMarkup(t.text, &ink);
        // Rough brightness from 0 for black to 1 for white, with green weighing most as it does to
        // the eye.
        const float lum = 0.3f * ink.r + 0.6f * ink.g + 0.1f * ink.b;
        if (c.dark) {
            EXPECT_LT(lum, 0.2f) << c.box.r;
        } else {
            EXPECT_GT(lum, 0.8f) << c.box.r;
        }
        // Whatever is done to the colour, the words must come through unchanged.
        EXPECT_EQ(engine::StripMarkup(t.text), "ATTACK");
    }
}

TEST(StripMarkup, TakesOutRichTextTagsAndKeepsAColourThatCoversAll) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"plain", "plain"},
        {"<color=#00ff00>+25</color> gold", "+25 gold"},
        {"<b>Bold</b> and <i>it</i> <size=20>big</size>", "Bold and it big"},
        {"a < b > c", "a < b > c"},                 // not a tag
        {"<unknown>x</unknown>", "<unknown>x</unknown>"},
        {"open <color=red", "open <color=red"},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::StripMarkup(c.in), c.out) << c.in;
    struct ColorCase {
        const char* in;
        // True when a single colour tag covers all the visible text. With two nested ones the
        // outer counts, as the inner covers only a part.
        bool whole;
        engine::Color color;
    } colors[] = {
        {"<color=#FF000080>all</color>", true, {1, 0, 0, 128 / 255.0f}},
        {"<b><color=\"yellow\">all</color></b>", true, {1, 0.92f, 0.016f, 1}},
        {"<color=red>a<color=blue>b</color>c</color>", true, {1, 0, 0, 1}},
        {"Gold: <color=#ffd700>12</color>", false, {}},
        {"<color=#ffd700>12</color> gold", false, {}},
        {"<color=#zzzzzz>x</color>", false, {}},
    };
    for (const auto& c : colors) {
        // No real colour has components of 9, so finding them afterwards shows that StripMarkup
        // left the output alone.
        engine::Color got{9, 9, 9, 9};
        engine::StripMarkup(c.in, &got);
        if (c.whole) EXPECT_EQ(got, c.color) << c.in;
        else EXPECT_EQ(got, (engine::Color{9, 9, 9, 9})) << c.in;
    }
}

TEST(SoftwareRenderer, DrawsInsideTheClipOnlyAndBlendsAlpha) {
    engine::SoftwareRenderer r(200, 100);
    ASSERT_TRUE(r.IsReady());
    engine::DrawList list;
    list.background = {0, 0, 0, 1};
    DrawItem panel;
    panel.kind = DrawItem::Kind::Panel;
    panel.rect = {0, 0, 200, 100};
    panel.color = {1, 1, 1, 0.5f};
    panel.clipped = true;
    // Leaves only x 50 to 100 of a panel that covers everything; the three pixels read below lie
    // left of it, inside it and right of it.
    panel.clip = {50, 0, 50, 100};
    list.items.push_back(panel);
    r.Render(list);
    EXPECT_EQ(r.PixelAt(10, 50), 0xFF000000u);
    // Half-transparent white over black: 0.5 x 255 = 127.5, rounded up to 128, which is 80 in
    // hexadecimal. The leading FF is the pixel's own full alpha.
    EXPECT_EQ(r.PixelAt(75, 50), 0xFF808080u);
    EXPECT_EQ(r.PixelAt(150, 50), 0xFF000000u);
}

TEST(SoftwareRenderer, WritesTextWithTheFontAndShrinksItToFit) {
    engine::SoftwareRenderer r(300, 60);
    ASSERT_TRUE(r.HasFont()) << "the DejaVu font is installed with fonts-dejavu-core";
    engine::DrawList list;
    list.background = {0, 0, 0, 1};
    DrawItem text;
    text.kind = DrawItem::Kind::Text;
    text.rect = {0, 0, 300, 60};
    text.text = "A very long line that cannot fit at this size at all";
    // Taller than the 60-pixel box and far too wide for it; with wrapping off, the only way to fit
    // is a smaller size, down to the minimum of 9.
    text.fontSize = 80;
    text.minFontSize = 9;
    text.wrap = false;
    text.color = {1, 1, 1, 1};
    list.items.push_back(text);
    r.Render(list);
    // Shrunk, so both ends of the box carry ink and nothing spills past it.
    auto inkIn = [&](int x0, int x1) {
        // Counts the pixels of a band of columns that differ from the black background, x1 itself
        // excluded.
        int n = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = x0; x < x1; ++x) n += r.PixelAt(x, y) != 0xFF000000u;
        return n;
    };
    EXPECT_GT(inkIn(0, 30), 20);
    EXPECT_GT(inkIn(270, 300), 20);
    // Smoothed letter edges give greys between the black and the white, so more than a handful of
    // colours shows real glyphs and not solid blocks.
    EXPECT_GT(r.DistinctColors(), 4);
}

} // namespace
