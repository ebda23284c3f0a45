// The game's texts in every language it offers: each key the templates,
// scenes, records and code use has its text in every table with the English
// placeholders, the tables' letters are in the font, and every window drawn in
// every language keeps its texts inside their boxes and off one another.
#include <gtest/gtest.h>

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "battle/MainController.h"
#include "battle/TutorialController.h"
#include "challenge/ChallengeConfigurableSpawner.h"
#include "challenge/ChallengeGameManager.h"
#include "challenge/ChallengeTutorialController.h"
#include "content/Content.h"
#include "content/StartupScenes.h"
#include "engine/Camera.h"
#include "engine/DataFiles.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/sdl/DrawList.h"
#include "engine/sdl/SoftwareRenderer.h"
#include "framework/TarvelInjector.h"
#include "framework/TranslationTextUI.h"
#include "state/GameLanguage.h"
#include "tests/support/HeadlessGame.h"

namespace {

namespace fs = std::filesystem;
using Table = std::map<std::string, std::string>;

// A file that cannot be read or parsed as an object gives an empty table, not a failure, so a
// caller that depends on the contents has to check for that itself. A member whose value is not a
// string is left out and later counts as a missing key.
Table ReadTable(const std::string& name) {
    Table table;
    auto text = engine::DataFiles::ReadDataAsset("Localization/" + name);
    if (!text) return table;
    auto parsed = engine::Json::ParseObject(*text);
    if (!parsed) return table;
    for (const auto& member : parsed.value.Members())
        if (auto v = member.value.AsString()) table[member.key] = *v;
    return table;
}

// {0}, {1:N0}: what a text's formatter fills in.
std::multiset<std::string> Placeholders(const std::string& text) {
    // The whole match is kept, format included, so {0} and {0:N0} count as different. The multiset
    // ignores order, which lets a translation turn "{0} of {1}" into "{1}: {0}", but a placeholder
    // used twice in one text must be used twice in the other.
    static const std::regex placeholder(R"(\{[0-9]+[^}]*\})");
    std::multiset<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it)
        found.insert(it->str());
    return found;
}

// The tables of the languages the language lists offer.
std::vector<std::string> OfferedTables() {
    // The set joins both platforms' lists and folds languages that share a table into one name. A
    // language without a table leaves an empty string here, which callers must report or skip.
    std::set<std::string> names;
    for (const char* list : {GameLanguageList::kAndroidPath, GameLanguageList::kIOSPath})
        for (const auto& language : GameLanguageList::Load(list)) names.insert(engine::Localization::TableFor(language.languageKey));
    return {names.begin(), names.end()};
}

const fs::path& SourceRoot() {
    // Two steps up from the test data folder, as from /x/tests/data to /x. A trailing slash in the
    // macro would use up one of the steps.
    static const fs::path root = fs::path(ORVANTHE_TEST_DATA_DIR).parent_path().parent_path();
    return root;
}

// Keys written in the code: "GROUP/key" literals that are not a template's path
// and not the start of keys the code completes ("UNITS/melee" + index).
std::map<std::string, std::string> KeysInCode(const Table& english) {
    // Keys that extend a prefix sort directly after it, so the first key greater than the prefix
    // settles the question. "UNITS/melee" is found to start keys if "UNITS/melee0" exists; an
    // entry equal to the prefix itself does not count.
    auto startsKeys = [&](const std::string& prefix) {
        auto it = english.upper_bound(prefix);
        return it != english.end() && it->first.rfind(prefix, 0) == 0;
    };
    // The first group is the key. The second matches a plus sign after the literal, with or
    // without a closing parenthesis between them, as in std::string("UNITS/melee") + index, and so
    // marks a key that the code completes.
    static const std::regex literal(R"re("([A-Z][A-Z0-9_]*/[A-Za-z0-9_.]+)"\)?(\s*\+)?)re");
    std::map<std::string, std::string> keys;
    for (const char* folder : {"app", "battle", "challenge", "content", "framework", "liveops", "map", "progression",
                               "services", "state"}) {
        // The iterator throws when a listed folder does not exist, so a renamed folder fails the
        // test instead of quietly dropping its keys from the check.
        for (const auto& entry : fs::recursive_directory_iterator(SourceRoot() / folder)) {
            const auto ext = entry.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            std::ifstream in(entry.path());
            std::stringstream buffer;
            buffer << in.rdbuf();
            const std::string source = buffer.str();
            for (auto it = std::sregex_iterator(source.begin(), source.end(), literal); it != std::sregex_iterator(); ++it) {
                const std::string key = (*it)[1];
                // The default font name has the same shape as a key and is excluded by value. The
                // last condition applies only to literals without an English text, so one that is
                // both a full key and the start of longer ones is still collected.
                if ((*it)[2].matched || engine::Resources::HasTemplate(key) || key == TranslationTextUI().fontName ||
                    (!english.count(key) && startsKeys(key)))
                    continue;
                // The first file met for a key is kept, so a failure names one place of use and
                // not every one.
                keys.emplace(key, fs::relative(entry.path(), SourceRoot()).string());
            }
        }
    }
    return keys;
}

// --- the walk over every scene and window -------------------------------------------------

constexpr int kWidth = 1280, kHeight = 720;
constexpr const char* kEmptyScene = "LocalizationSweepScene";
// Made alone, the battle display shows the home and the battle rows at once in
// the places they share; the scenes show it in its real states.
const std::set<std::string> kStatefulLayouts = {"Canvas/CanvasBattleDisplay"};

// The scene holds only a camera, so the texts found in it come from the template under test. The
// camera's name matters: WalkEveryScreen spares the root called "Main Camera" when it clears
// leftovers.
void RegisterEmptyScene() {
    engine::SceneManager::Register(kEmptyScene, [] {
        auto* cam = engine::GameObject::Create("Main Camera");
        cam->tag = engine::Camera::kMainCameraTag;
        cam->transform()->localPosition = {0, 0, -10};
        cam->AddComponent<engine::Camera>();
    });
}

// The rectangle is what remains visible after clipping, used for the overlap check, while `fits`
// is the painter's own verdict and is not worked out again from the clipped rectangle.
struct Shown {
    engine::DrawItem item;
    engine::Rect drawn;
    bool fits = true;
};

// On each axis the shared length is the nearer far edge minus the farther near edge, negative when
// the boxes are apart. Boxes spanning x 0 to 100 and 97 to 200 share 3 and collide if y agrees;
// with the second starting at 98 they share 2 and do not.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    // Two pixels of touching antialiased edges are no overlap.
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 2 && h > 2;
}

engine::Rect Clipped(const engine::DrawItem& item, engine::Rect r) {
    if (!item.clipped) return r;
    const float x0 = std::max(r.x, item.clip.x), y0 = std::max(r.y, item.clip.y);
    const float x1 = std::min(r.x + r.width, item.clip.x + item.clip.width);
    const float y1 = std::min(r.y + r.height, item.clip.y + item.clip.height);
    // A text wholly outside its mask would get a negative size; it becomes zero here, which is
    // what TextsOnScreen looks for when it drops hidden texts.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// What one frame writes, placed as the painter places it.
std::vector<Shown> TextsOnScreen(engine::SoftwareRenderer& painter) {
    std::vector<Shown> shown;
    for (const auto& item : engine::BuildDrawList(kWidth, kHeight).items) {
        if (item.kind != engine::DrawItem::Kind::Text || item.label) continue;
        auto box = painter.PlaceText(item);
        if (!box) continue;
        engine::Rect drawn = Clipped(item, box->drawn);
        if (drawn.width <= 0 || drawn.height <= 0) continue;   // scrolled out of its mask
        shown.push_back({item, drawn, box->fits});
    }
    return shown;
}

// Calls `look(where, alone)` with each scene of the game loaded, each window template
// made alone on an empty screen, and each made again over the home screen (where its
// code fills in what the running game gives it, but the screen below shows too), in
// the language given.
template <class Look>
void WalkEveryScreen(const std::string& language, Look&& look) {
    // This state is static and would carry over from the previous language's walk or another test,
    // so it is set before the game is built. The tutorial flag and the language are put back at
    // the end.
    TarvelInjector::ResetForTests();
    MainController::ResetStaticState();
    TutorialController::forceTutorialDone = true;
    test::HeadlessGame game;
    engine::Screen::SetSize(kWidth, kHeight);
    content::RegisterAll();
    RegisterEmptyScene();
    engine::Localization::Reset();
    // The language is chosen before the first scene loads, so the scenes and windows are built
    // with it already in force.
    engine::Localization::SetLanguage(language);
    for (const char* scene : {"MainScene", "MapScene"}) {
        game.LoadScene(scene);
        game.Step(5);
        look(std::string(scene), true);
    }
    // The archery scene on its first wave.
    ChallengeTutorialController::challengeTutorialDone(true);
    ChallengeConfigurableSpawner::SetWaveToPlay(1);
    game.LoadScene(ChallengeGameManager::kSceneName);
    game.StepSeconds(3.0f);
    look(std::string(ChallengeGameManager::kSceneName), true);
    for (const std::string& path : engine::Resources::TemplatePaths()) {
        game.LoadScene(kEmptyScene);
        // What outlives a scene (dialogs, managers) is taken away too: each window alone.
        std::vector<engine::GameObject*> roots;
        // The roots are gathered first and destroyed afterwards, so the object list is not walked
        // while objects are being destroyed. Children are not listed, as they are expected to go
        // with their root.
        for (engine::GameObject* go : engine::Engine::Current()->Objects())
            if (!go->transform()->parent() && go->name != "Main Camera") roots.push_back(go);
        for (engine::GameObject* go : roots) engine::Destroy(go);
        game.Step();
        engine::Ref<engine::GameObject> root = engine::Resources::Instantiate(path);
        // A template that yields no living object is passed over without a look, so it does not
        // add to the caller's screen count.
        if (!root.get()) continue;
        game.Step(2);
        look(path, true);
    }
    for (const std::string& path : engine::Resources::TemplatePaths()) {
        // The home screen is loaded again only when another scene is active, as after the loop
        // above or when a window has changed the scene. Otherwise the same one serves window after
        // window, which is why each window is destroyed after its look.
        if (engine::Engine::Current()->ActiveScene().name != "MainScene") {
            game.LoadScene("MainScene");
            game.Step(5);
        }
        engine::Ref<engine::GameObject> root = engine::Resources::Instantiate(path);
        if (!root.get()) continue;
        game.Step(2);
        // Passing false turns off only the overlap check, since texts of the screen below may lie
        // under the window; the box and language checks still apply.
        look(path + " over the home screen", false);
        // The window's own code may have destroyed it during the two frames, so the reference is
        // asked again before destroying it.
        if (engine::GameObject* still = root.get()) engine::Destroy(still);
        game.Step();
    }
    TutorialController::forceTutorialDone = false;
    engine::Localization::Reset();
}

// --- tests --------------------------------------------------------------------------------

TEST(LocalizationTables, EveryOfferedLanguageHasATableWithEveryKeyAndTheEnglishPlaceholders) {
    test::HeadlessGame game;
    content::RegisterAll();
    const Table english = ReadTable("English");
    // ReadTable returns an empty table on failure, and the per-key loops below would then have
    // nothing to compare; this floor stops the test first.
    ASSERT_GT(english.size(), 400u);
    const auto tables = OfferedTables();
    for (const char* expected : {"English", "Spanish", "Portuguese", "French", "German"})
        EXPECT_TRUE(std::count(tables.begin(), tables.end(), expected)) << expected << " is not offered";
    EXPECT_EQ(std::count(tables.begin(), tables.end(), ""), 0) << "a language is offered without a table";

    std::map<std::string, std::string> used = KeysInCode(english);
    for (const auto& [key, text] : english) used.emplace(key, "English.json");
    for (const auto& [key, where] : used)
        EXPECT_TRUE(english.count(key)) << key << " (used in " << where << ") has no English text";

    for (const auto& name : tables) {
        // English is the yardstick, and an empty name has already been reported above.
        if (name.empty() || name == "English") continue;
        const Table table = ReadTable(name);
        for (const auto& [key, text] : english) {
            auto it = table.find(key);
            if (it == table.end()) {
                ADD_FAILURE() << name << " has no text for " << key;
                continue;
            }
            EXPECT_FALSE(it->second.empty()) << name << ": " << key << " is empty";
            EXPECT_EQ(Placeholders(it->second), Placeholders(text)) << name << ": " << key << " = \"" << it->second << "\"";
        }
        // The loop above finds keys that a translation lacks and this one finds keys that only the
        // translation has, so together they demand the same key set as English.
        for (const auto& [key, text] : table) EXPECT_TRUE(english.count(key)) << name << " has " << key << ", English has not";
    }
}

TEST(LocalizationTables, TheFontHoldsEveryLetterOfEveryTable) {
    ASSERT_EQ(TTF_Init(), 0);
    for (const char* file : {engine::SoftwareRenderer::kDefaultFont, "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}) {
        if (!fs::exists(file)) {
            ADD_FAILURE() << file << " is not installed (scripts/install-deps.sh)";
            continue;
        }
        TTF_Font* font = TTF_OpenFont(file, 20);
        ASSERT_TRUE(font) << file;
        test::HeadlessGame game;
        // These are the languages Localization reports as available, which is a different source
        // from the offered lists that the other tests use.
        for (const auto& name : engine::Localization::AvailableLanguages()) {
            std::set<uint32_t> missing;
            for (const auto& [key, text] : ReadTable(name)) {
                // UTF-8 to code points.
                for (size_t i = 0; i < text.size();) {
                    const unsigned char c = static_cast<unsigned char>(text[i]);
                    int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
                    // The mask strips the length bits from the lead byte. For the bytes C3 A9 the
                    // length is 2 and the mask 0x1F, leaving 3; adding the low six bits of A9
                    // gives 0xE9, the letter é.
                    uint32_t cp = length == 1 ? c : c & (0xFF >> (length + 1));
                    // The size check keeps a sequence cut off at the end of the text from reading
                    // past it; the index then moves beyond the end and the outer loop stops.
                    for (int k = 1; k < length && i + k < text.size(); ++k) cp = (cp << 6) | (text[i + k] & 0x3F);
                    i += static_cast<size_t>(length);
                    // Control characters such as line breaks need no glyph and are left out. The
                    // set lists a missing letter once however many texts use it.
                    if (cp >= 0x20 && !TTF_GlyphIsProvided32(font, cp)) missing.insert(cp);
                }
            }
            std::string list;
            for (uint32_t cp : missing) list += " U+" + std::to_string(cp);
            EXPECT_TRUE(missing.empty()) << fs::path(file).filename() << " lacks letters of " << name << ":" << list;
        }
        TTF_CloseFont(font);
    }
    TTF_Quit();
}

// Every window and scene in every offered language: no text runs out of its box,
// none lies over another, and no key shows up in place of a text.
TEST(LocalizationLayout, EveryScreenInEveryLanguageKeepsItsTextsInsideTheirBoxesAndApart) {
    // The painter has the same size as the screen and the draw list, so its measurements match the
    // positions being checked. One painter serves all languages.
    engine::SoftwareRenderer painter(kWidth, kHeight);
    ASSERT_TRUE(painter.HasFont());
    std::vector<std::string> languages;
    {
        // The block ends this game before WalkEveryScreen builds its own, so two are not alive at
        // once; the block inside the language loop does the same.
        test::HeadlessGame game;
        for (const auto& table : OfferedTables())
            if (!table.empty()) languages.push_back(table);
    }
    ASSERT_GE(languages.size(), 5u);
    for (const auto& language : languages) {
        // A fresh capture for each language keeps its log messages from being blamed on the next
        // one.
        engine::LogCapture log;
        std::set<std::string> english, own;
        {
            test::HeadlessGame game;
            for (const auto& [k, v] : ReadTable("English")) english.insert(engine::StripMarkup(v));
            for (const auto& [k, v] : ReadTable(language)) own.insert(engine::StripMarkup(v));
        }
        int screens = 0;
        WalkEveryScreen(language, [&](const std::string& where, bool alone) {
            ++screens;
            const auto texts = TextsOnScreen(painter);
            for (size_t i = 0; i < texts.size(); ++i) {
                const Shown& a = texts[i];
                const std::string text = engine::StripMarkup(a.item.text);
                EXPECT_TRUE(a.fits) << language << ", " << where << ": \"" << text << "\" runs out of its "
                                    << a.item.rect.width << " x " << a.item.rect.height << " box";
                // A word spelled the same in both languages is in both sets and passes. A text
                // whose placeholders have been filled in generally equals no table entry, so this
                // check catches fixed texts only.
                if (language != "English" && english.count(text) && !own.count(text))
                    ADD_FAILURE() << language << ", " << where << ": \"" << text << "\" is shown in English";
                // Starting at i + 1 compares each pair once. The other conditions skip the
                // comparison for windows over the home screen and for the layouts that show
                // several states at once.
                for (size_t j = i + 1; alone && j < texts.size() && !kStatefulLayouts.count(where); ++j)
                    if (Overlap(a.drawn, texts[j].drawn))
                        ADD_FAILURE() << language << ", " << where << ": \"" << text << "\" lies over \""
                                      << engine::StripMarkup(texts[j].item.text) << "\" at " << a.drawn.x << ", " << a.drawn.y;
            }
        });
        EXPECT_GT(screens, 40) << "the walk reached too few screens";
        // A message with this prefix logged during the walk fails the language, even if the texts
        // on screen passed their checks.
        for (const auto& entry : log.Entries())
            if (entry.text.find("Localization:") != std::string::npos)
                ADD_FAILURE() << language << ": " << entry.text;
    }
}

} // namespace
