// Every window template, built alone on a 1280 x 720 screen in English: each
// text must fit its box at a size the painter would draw it (it shrinks a text
// down to its smallest size, no further), and the ink of two texts must not
// cross, nor a text run half onto a picture. Measured from the draw list with
// the painter's own font, the way the window lays the texts out.
#include <gtest/gtest.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "battle/MainController.h"
#include "battle/TutorialController.h"
#include "battle/UIController.h"
#include "content/Content.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/Text.h"
#include "engine/sdl/DrawList.h"
#include "engine/sdl/SoftwareRenderer.h"
#include "framework/TarvelFormatter.h"
#include "framework/TarvelInjector.h"
#include "progression/UIUnitsUpgrade.h"
#include "tests/support/HeadlessGame.h"

namespace {

using engine::DrawItem;
using engine::Rect;

// The painter's fonts, one per size.
class Fonts {
public:
    Fonts() { ready_ = TTF_WasInit() || TTF_Init() == 0; }
    ~Fonts() {
        for (auto& [size, font] : fonts_) TTF_CloseFont(font);
    }
    bool Ready() { return ready_ && Font(14); }

    // The size of the text image as the painter makes it: wrapped to the box's width when it wraps.
    bool Measure(const std::string& text, int size, int wrapWidth, int& w, int& h) {
        TTF_Font* font = Font(size);
        if (!font) return false;
        SDL_Surface* s = wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), {255, 255, 255, 255}, static_cast<Uint32>(wrapWidth))
                                       : TTF_RenderUTF8_Blended(font, text.c_str(), {255, 255, 255, 255});
        if (!s) return false;
        w = s->w;
        h = s->h;
        SDL_FreeSurface(s);
        return true;
    }

private:
    TTF_Font* Font(int size) {
        if (auto it = fonts_.find(size); it != fonts_.end()) return it->second;
        return fonts_[size] = TTF_OpenFont(engine::SoftwareRenderer::kDefaultFont, size);
    }
    bool ready_ = false;
    std::map<int, TTF_Font*> fonts_;
};

int Round(float v) { return static_cast<int>(std::floor(v + 0.5f)); }

bool Cross(const Rect& a, const Rect& b, float margin) {
    return a.x + margin < b.x + b.width && b.x + margin < a.x + a.width && a.y + margin < b.y + b.height &&
           b.y + margin < a.y + a.height;
}
bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - 1 && inner.y >= outer.y - 1 && inner.x + inner.width <= outer.x + outer.width + 1 &&
           inner.y + inner.height <= outer.y + outer.height + 1;
}

struct Laid {
    Rect ink;       // where the letters are drawn
    bool fits;      // the whole text within its box
    std::string text;
};

// Lays a text out as the painter does: the box's size first, shrunk by 12% at a time down to its smallest.
Laid Layout(Fonts& fonts, const DrawItem& item) {
    Laid laid;
    laid.text = item.markup ? engine::StripMarkup(item.text) : item.text;
    int size = std::max(6, Round(item.fontSize));
    const int smallest = std::min(size, std::max(6, Round(item.minFontSize)));
    const int wrap = item.wrap || laid.text.find('\n') != std::string::npos ? std::max(1, Round(item.rect.width)) : 0;
    int w = 0, h = 0;
    for (int tries = 0; tries < 16; ++tries) {
        if (!fonts.Measure(laid.text, size, wrap, w, h)) break;
        laid.fits = w <= item.rect.width + 1 && h <= item.rect.height + 1;
        if (laid.fits || size <= smallest) break;
        size = std::max(smallest, size * 88 / 100);
    }
    const Rect& r = item.rect;
    const float x = item.align == engine::TextAlign::Left ? r.x : item.align == engine::TextAlign::Right ? r.x + r.width - w : r.x + (r.width - w) / 2;
    const float y = item.valign == engine::TextVAlign::Top      ? r.y
                    : item.valign == engine::TextVAlign::Bottom ? r.y + r.height - h
                                                                : r.y + (r.height - h) / 2;
    // A text image carries some empty line space above and below its letters.
    laid.ink = {x, y + h * 0.18f, static_cast<float>(w), h * 0.64f};
    if (item.clipped) {   // only the part inside its mask shows (a scrolled list)
        const float x0 = std::max(laid.ink.x, item.clip.x), y0 = std::max(laid.ink.y, item.clip.y);
        const float x1 = std::min(laid.ink.x + laid.ink.width, item.clip.x + item.clip.width);
        const float y1 = std::min(laid.ink.y + laid.ink.height, item.clip.y + item.clip.height);
        laid.ink = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
        laid.fits = laid.fits || laid.ink.height < 1;
    }
    return laid;
}

std::vector<std::string> Faults(Fonts& fonts, const engine::DrawList& list) {
    std::vector<std::string> faults;
    std::vector<Laid> texts;
    std::vector<std::pair<Rect, std::string>> pictures;   // small art (icons), drawn before the texts that follow
    for (const DrawItem& item : list.items) {
        if (item.kind == DrawItem::Kind::Text) {
            if (item.label || item.color.a < 0.05f) continue;
            Laid laid = Layout(fonts, item);
            if (laid.text.empty() || laid.text.find_first_not_of(" \n") == std::string::npos) continue;
            if (!laid.fits) faults.push_back("\"" + laid.text + "\" leaves its box");
            // The same words over each other are one panel in two of a display's modes (a wave's and the home
            // screen's gold), shown one at a time.
            for (const Laid& other : texts)
                if (other.text != laid.text && Cross(laid.ink, other.ink, 2)) faults.push_back("\"" + laid.text + "\" over \"" + other.text + "\"");
            for (const auto& [rect, sprite] : pictures)
                if (Cross(laid.ink, rect, 3) && !Inside(laid.ink, rect))
                    faults.push_back("\"" + laid.text + "\" half over the picture " + sprite);
            texts.push_back(std::move(laid));
        } else if (item.art && !item.sliced && item.color.a > 0.3f && item.rect.width <= 160 && item.rect.height <= 160) {
            pictures.push_back({item.rect, item.text});
        }
    }
    return faults;
}

class LayoutSweep : public ::testing::Test {
protected:
    void SetUp() override {
        TarvelInjector::ResetForTests();
        MainController::ResetStaticState();
        TutorialController::forceTutorialDone = true;
    }
    // The unit technology window, built at the window's size.
    static UIUnitsUpgrade* OpenUnitsWindow(test::HeadlessGame& game, engine::Ref<engine::GameObject>& root) {
        engine::Screen::SetSize(1280, 720);
        content::RegisterAll();
        root = engine::Resources::Instantiate("UI/UnitsTree");
        if (!root.get()) return nullptr;
        game.Step(2);
        return root->GetComponent<UIUnitsUpgrade>();
    }
    void TearDown() override {
        TutorialController::forceTutorialDone = false;
        engine::Resources::ClearTemplates();
        TarvelInjector::ResetForTests();
    }
};

TEST_F(LayoutSweep, EveryWindowTemplateKeepsItsEnglishTextsInTheirBoxesAndApart) {
    Fonts fonts;
    if (!fonts.Ready()) GTEST_SKIP() << "no font to measure with";
    test::HeadlessGame game;
    engine::Screen::SetSize(1280, 720);
    content::RegisterAll();
    ASSERT_TRUE(engine::Localization::SetLanguage("en"));
    int swept = 0;
    for (const std::string& path : engine::Resources::TemplatePaths()) {
        engine::Ref<engine::GameObject> root = engine::Resources::Instantiate(path);
        if (!root.get()) continue;
        game.Step(2);
        if (engine::GameObject* go = root.get()) {
            ++swept;
            // A display of several canvases shows one at a time (the home screen's, a wave's, ...): each is swept alone.
            std::vector<engine::GameObject*> canvases;
            for (engine::Transform* child : go->transform()->children())
                if (child->gameObject()->GetComponent<engine::Canvas>() && child->gameObject()->activeSelf())
                    canvases.push_back(child->gameObject());
            if (canvases.size() < 2) canvases = {nullptr};
            for (engine::GameObject* shown : canvases) {
                for (engine::GameObject* c : canvases)
                    if (c) c->SetActive(c == shown);
                const std::string where = shown ? path + " " + shown->name : path;
                for (const std::string& f : Faults(fonts, engine::BuildDrawList(1280, 720))) ADD_FAILURE() << where << ": " << f;
            }
            engine::Destroy(go);
        }
        game.Step();
    }
    EXPECT_GT(swept, 40) << "the sweep built the game's windows";
}

// The unit technology window: every line's numeral and unit name, in every
// language, fit their boxes and stand a space apart ("VII Spear Lord").
TEST_F(LayoutSweep, TheUnitWindowKeepsEveryNumeralApartFromItsUnitsName) {
    Fonts fonts;
    if (!fonts.Ready()) GTEST_SKIP() << "no font to measure with";
    test::HeadlessGame game;
    engine::Ref<engine::GameObject> root;
    UIUnitsUpgrade* window = OpenUnitsWindow(game, root);
    ASSERT_NE(window, nullptr);
    for (auto& shown : window->objectAreaUnlocked) shown->SetActive(true);
    for (auto& hidden : window->objectAreaLocked) hidden->SetActive(false);
    std::map<std::string, engine::Text*> texts;
    for (engine::Text* t : engine::FindObjectsOfType<engine::Text>()) texts[t->gameObject()->name] = t;
    const char* fields[UIUnitsUpgrade::kLines] = {"Melee", "Spear", "Ranged", "Mounted", "Siege"};
    int checked = 0;
    for (const char* language : {"en", "fr", "de", "es", "pt"}) {
        ASSERT_TRUE(engine::Localization::SetLanguage(language));
        for (int line = 0; line < UIUnitsUpgrade::kLines; ++line) {
            engine::Text* number = texts["textNumber" + std::string(fields[line])];
            engine::Text* name = texts["textName" + std::string(fields[line])];
            ASSERT_TRUE(number && name) << fields[line];
            // Only this line's numeral and name show, so each is found by its words.
            for (auto& [objectName, t] : texts)
                if (objectName.rfind("textNumber", 0) == 0 || objectName.rfind("textName", 0) == 0) t->text.clear();
            for (int unit = 0; unit < UIUnitsUpgrade::Line(line).units; ++unit) {
                number->text = TarvelFormatter::GetNumeralText(unit + 1);
                name->text = engine::Localization::Get(UIUnitsUpgrade::Line(line).namePrefix + std::to_string(unit));
                std::optional<Laid> numeral, named;
                std::vector<Laid> numerals;   // the close button's "X" reads like the tenth
                for (const DrawItem& item : engine::BuildDrawList(1280, 720).items) {
                    if (item.kind != DrawItem::Kind::Text) continue;
                    if (item.text == number->text) numerals.push_back(Layout(fonts, item));
                    else if (item.text == name->text && !named) named = Layout(fonts, item);
                }
                for (const Laid& n : numerals)
                    if (named && (!numeral || std::fabs(n.ink.y - named->ink.y) < std::fabs(numeral->ink.y - named->ink.y)))
                        numeral = n;
                const std::string where = std::string(language) + " " + number->text + " " + name->text;
                ASSERT_TRUE(numeral && named) << where;
                EXPECT_TRUE(numeral->fits && named->fits) << where;
                EXPECT_GE(named->ink.x - (numeral->ink.x + numeral->ink.width), 6) << where;
                ++checked;
            }
        }
    }
    EXPECT_EQ(checked, 5 * (10 + 7 + 5 + 4 + 4));
}

// The home screen's four purchases: the "Level" word and the level under it stay
// apart and inside their boxes at every level, the widest numbers, in every language.
TEST_F(LayoutSweep, TheHomeUpgradeButtonsKeepTheirLevelApartFromItsWord) {
    Fonts fonts;
    if (!fonts.Ready()) GTEST_SKIP() << "no font to measure with";
    test::HeadlessGame game;
    engine::Screen::SetSize(1280, 720);
    content::RegisterAll();
    game.LoadScene("MainScene");
    game.Step(5);
    auto* ui = engine::FindObjectOfType<UIController>(true);
    ASSERT_NE(ui, nullptr);
    ASSERT_EQ(ui->upgradeTextLvl.size(), 4u);
    int checked = 0;
    for (const char* language : {"en", "fr", "de", "es", "pt"}) {
        ASSERT_TRUE(engine::Localization::SetLanguage(language));
        game.Step();
        const std::string word = engine::Localization::Get("HUD/level");
        for (const char* level : {"1", "9", "48", "175", "888"}) {
            for (auto& text : ui->upgradeTextLvl) text->text = level;
            const std::string where = std::string(language) + " level " + level;
            int found = 0;
            for (const DrawItem& item : engine::BuildDrawList(1280, 720).items)
                found += item.kind == DrawItem::Kind::Text && item.text == level;
            EXPECT_GE(found, 2) << where << ": the wall's and the archers' levels are on the screen";
            for (const std::string& f : Faults(fonts, engine::BuildDrawList(1280, 720)))
                if (f.find("\"" + word + "\"") != std::string::npos || f.find("\"" + std::string(level) + "\"") != std::string::npos)
                    ADD_FAILURE() << where << ": " << f;
            ++checked;
        }
    }
    EXPECT_EQ(checked, 25);
}

// The unit window's card strips: at every current unit of every line, each card
// shows whole or not at all, never cut at the strip's edge.
TEST_F(LayoutSweep, TheUnitWindowsCardStripsShowNoCardCutInHalf) {
    test::HeadlessGame game;
    engine::Ref<engine::GameObject> root;
    UIUnitsUpgrade* window = OpenUnitsWindow(game, root);
    ASSERT_NE(window, nullptr);
    // Every line open: the earlier lines' units complete.
    for (int line = 0; line < UIUnitsUpgrade::kLines; ++line)
        for (int& level : UIUnitsUpgrade::Levels(line)) level = UIUnitsUpgrade::kMaxUnitLevel;
    const char* fields[UIUnitsUpgrade::kLines] = {"Melee", "Spear", "Ranged", "Mounted", "Siege"};
    int checked = 0;
    for (int line = 0; line < UIUnitsUpgrade::kLines; ++line) {
        auto levels = UIUnitsUpgrade::Levels(line);
        for (size_t unit = 0; unit <= levels.size(); ++unit) {
            for (size_t i = 0; i < levels.size(); ++i) levels[i] = i < unit ? UIUnitsUpgrade::kMaxUnitLevel : 0;
            window->UpdateWindowStatus();
            for (auto& shown : window->objectAreaUnlocked) shown->SetActive(true);
            for (auto& hidden : window->objectAreaLocked) hidden->SetActive(false);
            const std::string prefix = "UnitPortrait_" + std::string(fields[line]) + "_";
            int cards = 0;
            for (const DrawItem& item : engine::BuildDrawList(1280, 720).items) {
                if (item.kind != DrawItem::Kind::Panel || item.text.rfind(prefix, 0) != 0 || !item.clipped) continue;
                const Rect& r = item.rect;
                const float x0 = std::max(r.x, item.clip.x), x1 = std::min(r.x + r.width, item.clip.x + item.clip.width);
                const float seen = std::max(0.0f, x1 - x0);
                EXPECT_TRUE(seen < 1 || seen > r.width - 1) << item.text << " at unit " << unit << ": " << seen << " of "
                                                            << r.width << " pixels show";
                cards += seen >= 1;
            }
            EXPECT_GE(cards, 1) << prefix << unit;
            ++checked;
        }
        for (int& level : levels) level = UIUnitsUpgrade::kMaxUnitLevel;
    }
    for (int line = 0; line < UIUnitsUpgrade::kLines; ++line)
        for (int& level : UIUnitsUpgrade::Levels(line)) level = 0;
    EXPECT_EQ(checked, 10 + 7 + 5 + 4 + 4 + 5);
}

// The checks themselves, on a hand-made list: each fault found once, a fitting layout left alone.
TEST(LayoutSweepChecks, FindATextOutOfItsBoxTwoTextsCrossingAndATextHalfOnAnIcon) {
    Fonts fonts;
    if (!fonts.Ready()) GTEST_SKIP() << "no font to measure with";
    auto text = [](const std::string& s, Rect r) {
        DrawItem t;
        t.kind = DrawItem::Kind::Text;
        t.text = s;
        t.rect = r;
        t.fontSize = 24;
        t.minFontSize = 14;
        t.wrap = false;
        t.color = {1, 1, 1, 1};
        return t;
    };
    DrawItem icon;
    icon.art = true;
    icon.rect = {600, 100, 40, 40};
    icon.text = "IconGold";
    icon.color = {1, 1, 1, 1};

    engine::DrawList good;
    good.items = {icon, text("Level", {20, 20, 200, 40}), text("250", {650, 100, 100, 40})};
    EXPECT_TRUE(Faults(fonts, good).empty());

    engine::DrawList bad;
    bad.items = {icon, text("A caption far too long for it", {20, 20, 60, 30}), text("Gold", {20, 60, 200, 40}),
                 text("Gems", {40, 64, 200, 40}), text("1,725", {580, 100, 80, 40})};
    const auto faults = Faults(fonts, bad);
    ASSERT_EQ(faults.size(), 3u) << ::testing::PrintToString(faults);
    EXPECT_NE(faults[0].find("leaves its box"), std::string::npos);
    EXPECT_NE(faults[1].find("\"Gems\" over \"Gold\""), std::string::npos);
    EXPECT_NE(faults[2].find("half over the picture IconGold"), std::string::npos);
}

} // namespace
