// The game's art: every sprite name the templates, scenes and data records can
// ask for has its image, the images rasterise, and a name without one is
// logged once and drawn as the shaded stand-in.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "battle/MainController.h"
#include "battle/TutorialController.h"
#include "battle/UIController.h"
#include "battle/UIWaveController.h"
#include "battle/UIWindowPause.h"
#include "battle/UpgradesController.h"
#include "challenge/ChallengeConfigurableSpawner.h"
#include "challenge/ChallengeEnemyBehaviour.h"
#include "challenge/ChallengeGameManager.h"
#include "challenge/ChallengeTutorialController.h"
#include "content/Content.h"
#include "content/StartupScenes.h"
#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Json.h"
#include "engine/DataFiles.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "engine/sdl/DrawList.h"
#include "engine/sdl/FramePainter.h"
#include "engine/sdl/SoftwareRenderer.h"
#include "engine/sdl/SpriteImages.h"
#include "framework/RandomImageSelector.h"
#include "framework/TarvelInjector.h"
#include "liveops/ColliseumEventsManager.h"
#include "liveops/EventStoryPopup.h"
#include "liveops/UIShowOfferController.h"
#include "map/CityIcon.h"
#include "map/LoadingAnimation.h"
#include "map/UIDefendColonyMenu.h"
#include "map/UIMapController.h"
#include "map/UIWindowAttack.h"
#include "map/UIWindowUpgradeColony.h"
#include "map/UIUnitCard.h"
#include "progression/AnimationCrystalIAP.h"
#include "progression/CardPanelsUI.h"
#include "progression/CardUI.h"
#include "progression/OpenCardPack.h"
#include "progression/UIStoreMercenaries.h"
#include "progression/UIWindowStoreHero.h"
#include "progression/UIWindowStoreMercenary.h"
#include "progression/SkinChanger.h"
#include "progression/UIBankIcon.h"
#include "progression/UIHeroesMenu.h"
#include "progression/UIUnitsUpgrade.h"
#include "progression/UIUnlockCharacter.h"
#include "progression/VictoriesUI.h"
#include "state/CohortData.h"
#include "state/GameEnums.h"
#include "state/HeroUnitData.h"
#include "state/PlayerSaveController.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/TempDir.h"

namespace {

using Names = std::set<std::string>;

// Takes a range of strings, vector or array. Empty entries stand for no picture and are left out,
// since an empty name would later be looked up as a sprite; the set merges names met more than
// once.
template <class List>
void AddAll(Names& out, const List& names) {
    for (const auto& n : names)
        if (!n.empty()) out.insert(n);
}

// The names the objects now in the scene draw, and the ones their components
// switch between (on and off, levels, factions, ammunition, portraits).
void CollectScene(Names& out) {
    for (auto* sr : engine::FindObjectsOfType<engine::SpriteRenderer>(true))
        if (!sr->sprite.empty()) out.insert(sr->sprite);
    for (auto* im : engine::FindObjectsOfType<engine::Image>(true))
        if (!im->sprite.empty()) out.insert(im->sprite);
    // From here on the lists a component picks from are read directly. A picture shown only after
    // a change of state, such as the icon for music switched off, is thus found without bringing
    // the game into that state.
    for (auto* c : engine::FindObjectsOfType<UIWindowPause>(true)) {
        AddAll(out, c->spriteSfx);
        AddAll(out, c->spriteMusic);
        AddAll(out, c->spritesGameServices);
    }
    for (auto* c : engine::FindObjectsOfType<UIController>(true)) {
        AddAll(out, c->spriteSpeed);
        AddAll(out, c->spriteTowerAmmo);
        AddAll(out, c->spriteCatapultAmmo);
        AddAll(out, c->spriteCatapultAmmoButton);
        // The loop runs over pointers, so the vectors are not copied.
        for (const auto* cards : {&c->spriteCardsMelee, &c->spriteCardsSpear, &c->spriteCardsRanged, &c->spriteCardsMounted})
            AddAll(out, *cards);
    }
    for (auto* c : engine::FindObjectsOfType<UIWaveController>(true)) {
        AddAll(out, c->spriteSpawn);
        AddAll(out, c->spriteBanner);
    }
    for (auto* c : engine::FindObjectsOfType<CityIcon>(true)) {
        AddAll(out, c->cityIcon);
        AddAll(out, c->cityIconStars);
        // A single name needs its own test for empty, which AddAll does for lists.
        if (!c->cityIconDefenceColony.empty()) out.insert(c->cityIconDefenceColony);
    }
    for (auto* c : engine::FindObjectsOfType<UIMapController>(true)) AddAll(out, c->spriteBannerMode);
    for (auto* c : engine::FindObjectsOfType<UIWindowUpgradeColony>(true)) AddAll(out, c->spriteCity);
    for (auto* c : engine::FindObjectsOfType<UIDefendColonyMenu>(true)) {
        AddAll(out, c->spriteFaction);
        AddAll(out, c->spriteStar);
    }
    for (auto* c : engine::FindObjectsOfType<UIWindowAttack>(true)) {
        AddAll(out, c->buttonUnitTypeSpriteOn);
        AddAll(out, c->buttonUnitTypeSpriteOff);
        for (const auto* list : {&c->spriteUnitsHeroArray, &c->spriteUnitsSoldierMeleeArray, &c->spriteUnitsSoldierSpearArray,
                                 &c->spriteUnitsSoldierRangedArray, &c->spriteUnitsSoldierMountedArray,
                                 &c->spriteUnitsSoldierSiegeArray, &c->spriteUnitsMercenaryArray})
            AddAll(out, *list);
    }
    for (auto* c : engine::FindObjectsOfType<UIUnitsUpgrade>(true))
        for (const auto* list : {&c->spritePortraitMelee, &c->spritePortraitSpear, &c->spritePortraitRanged,
                                 &c->spritePortraitMounted, &c->spritePortraitSiege})
            AddAll(out, *list);
    for (auto* c : engine::FindObjectsOfType<RandomImageSelector>(true)) AddAll(out, c->splashSprites);
    // The cards, the store, the bank, the victory track, the heroes and the arena.
    for (auto* c : engine::FindObjectsOfType<CardPanelsUI>(true))
        for (const auto* list : {&c->cardSprite, &c->cardIcon, &c->gradeSprites, &c->backgroundGradeSprites}) AddAll(out, *list);
    for (auto* c : engine::FindObjectsOfType<CardUI>(true)) {
        for (const auto* list : {&c->spriteCardEffect, &c->spriteCardGrade, &c->spriteCardType}) AddAll(out, *list);
        // Wrapping a single name in a one-element vector lets AddAll drop it when it is empty.
        AddAll(out, std::vector<std::string>{c->emptyCardSprite});
    }
    // Each change holds up to three names for one part, and the walk wants them all, whichever
    // skin is worn now.
    for (auto* c : engine::FindObjectsOfType<RepairSkin>(true))
        for (const auto& change : c->spritesChange)
            AddAll(out, std::vector<std::string>{change.SpriteInBase, change.SpriteInAwaken, change.SpriteInOrigin});
    for (auto* c : engine::FindObjectsOfType<UIUnlockCharacter>(true)) {
        AddAll(out, c->spriteHeroes);
        AddAll(out, c->spriteMercenaries);
        AddAll(out, std::vector<std::string>{c->spriteButtonHeroes, c->spriteButtonMercenaries});
    }
    for (auto* c : engine::FindObjectsOfType<AnimationUnlockCharacter>(true)) {
        AddAll(out, c->spriteHeroes);
        AddAll(out, c->spriteMercenaries);
    }
    for (auto* c : engine::FindObjectsOfType<AnimationCrystalIAP>(true)) AddAll(out, c->icons);
    for (auto* c : engine::FindObjectsOfType<UIWindowStoreHero>(true)) AddAll(out, c->spriteHero);
    for (auto* c : engine::FindObjectsOfType<UIWindowStoreMercenary>(true)) AddAll(out, c->spriteMercenary);
    for (auto* c : engine::FindObjectsOfType<UIStoreMercenaries>(true)) AddAll(out, std::vector<std::string>{c->spriteMercenaryLocked});
    for (auto* c : engine::FindObjectsOfType<OpenCardPack>(true))
        AddAll(out, std::vector<std::string>{c->woodPackLit, c->goldPackLit, c->woodPackBack, c->goldPackBack});
    for (auto* c : engine::FindObjectsOfType<VictoriesUI>(true)) AddAll(out, std::vector<std::string>{c->spriteSlotOff, c->spriteSlotOn});
    for (auto* c : engine::FindObjectsOfType<UIHeroesMenu>(true))
        AddAll(out, std::vector<std::string>{c->assignArrow, c->assignLock, c->emptyPortait});
    for (auto* c : engine::FindObjectsOfType<UIHeroSelectButton>(true))
        AddAll(out, std::vector<std::string>{c->selectedFrame, c->normalFrame});
    for (auto* c : engine::FindObjectsOfType<UIBankIcon>(true)) AddAll(out, c->spriteButtonBankStatus);
    for (auto* c : engine::FindObjectsOfType<UIShowOfferController>(true)) AddAll(out, c->headerSprites);
    for (auto* c : engine::FindObjectsOfType<UIUnitCard>(true)) AddAll(out, std::vector<std::string>{c->spriteCard});
    for (auto* c : engine::FindObjectsOfType<EventStoryPopup>(true)) AddAll(out, c->pagePictures);
}

// Maps the one key the walk needs from a skin record, the name of its picture.
struct SkinRecord {
    std::string Skin;
    static constexpr auto Fields() { return engine::Json::Fields(engine::Json::Field("Skin", &SkinRecord::Skin)); }
};
// The outer object of the skins file, read as {"Skins": [{"Skin": "name"}]}.
struct SkinList {
    std::vector<SkinRecord> Skins;
    static constexpr auto Fields() { return engine::Json::Fields(engine::Json::Field("Skins", &SkinList::Skins)); }
};

// Every sprite name: each template built once, each scene of the game loaded,
// and the data records that name sprites (the heroes' skins).
Names EverySpriteName(size_t& marchers) {
    Names names;
    // The walk loads whole scenes, so static state from an earlier test is cleared first;
    // otherwise the names found could depend on the order of the tests.
    TarvelInjector::ResetForTests();
    MainController::ResetStaticState();
    TutorialController::forceTutorialDone = true;
    test::HeadlessGame game;
    content::RegisterAll();
    for (const char* scene : {"MainScene", "MapScene", content::kLogoScene}) {
        game.LoadScene(scene);
        // A few frames run before the names are read, so sprites that components set as they start
        // are in place.
        game.Step(5);
        CollectScene(names);
    }
    // The archery scene, once for each of its waves, long enough for the targets to walk in.
    ChallengeTutorialController::challengeTutorialDone(true);
    // The waves are counted from 1 until a wave has no data file: with files for 1, 2 and 3 the
    // body runs three times. A gap in the numbering would end the walk there.
    for (int wave = 1; engine::DataFiles::ReadDataAsset(ColliseumEventsManager::WaveConfigPath(wave)); ++wave) {
        // The wave must be set before the load, because the scene is loaded afresh for each one.
        ChallengeConfigurableSpawner::SetWaveToPlay(wave);
        game.LoadScene(ChallengeGameManager::kSceneName);
        game.StepSeconds(6.0f);
        // The count is added to over all waves and not cleared here, so the caller has to pass in
        // zero.
        marchers += engine::FindObjectsOfType<ChallengeEnemyBehaviour>().size();
        CollectScene(names);
    }
    for (const std::string& path : engine::Resources::TemplatePaths()) {
        // Some templates take themselves away on their first frames.
        engine::Ref<engine::GameObject> root = engine::Resources::Instantiate(path);
        // A template that gives no object is passed over; there is nothing to step or collect.
        if (!root.get()) continue;
        game.Step();
        CollectScene(names);
        // After the step the reference is null if the template removed itself, and only an object
        // still there is destroyed. The next step lets the removal take effect, so the following
        // template is collected without this one's remains.
        if (engine::GameObject* still = root.get()) engine::Destroy(still);
        game.Step();
    }
    // The walk forced the tutorial done; later tests in this process start new games.
    TutorialController::forceTutorialDone = false;
    // These two backgrounds are constants and not fields of a component, so they are added by
    // name.
    names.insert(LoadingAnimation::kAttackBackground);
    names.insert(LoadingAnimation::kDefenceBackground);
    SkinList skins;
    // A file that is absent or does not parse adds no names and raises nothing here.
    if (auto text = engine::DataFiles::ReadDataAsset("Colliseum/SkinsDataList"))
        if (engine::Json::FromJson(*text, skins, nullptr, "Colliseum/SkinsDataList"))
            for (const auto& s : skins.Skins) names.insert(s.Skin);
    if (auto heroes = ConfigHeroesData::Load())
        for (const auto& hero : heroes->heroes) names.insert(hero.heroPortrait);
    // The arena's events, as the remote defaults give them, name their pictures and story pages.
    if (auto text = engine::DataFiles::ReadDataAsset("Data/RemoteConfigDefaults"))
        if (auto config = engine::Json::Parse(*text))
            for (const auto& member : config.value.Members()) {
                // Searching backwards from position 0 can match only at the start of the key, so
                // this keeps the members whose key begins with the prefix.
                if (member.key.rfind(ColliseumEventsManager::kEventKeyPrefix, 0) != 0) continue;
                // A new event for each member, so a field that one leaves out does not keep the
                // value of the one before.
                EventDefinition event;
                // FromJson reads text, so the parsed member is written out again first. One that
                // does not fit the event's shape is skipped.
                if (!engine::Json::FromJson(member.value.Dump(), event, nullptr, member.key)) continue;
                names.insert(ColliseumEventsManager::PortraitPath(event.eventPortrait));
                // Story pages go through the same path rule as the portrait, so both kinds of name
                // match what SpriteImages is asked for.
                for (const auto* story : {&event.story1, &event.story2})
                    for (const auto& page : *story) names.insert(ColliseumEventsManager::PortraitPath(page));
            }
    return names;
}

TEST(SpriteArt, EverySpriteNameTheGameCanAskForHasItsImage) {
    // Starts at zero because the walk only adds to it.
    size_t marchers = 0;
    const Names names = EverySpriteName(marchers);
    // Without this, an arena where no target ever appeared would still pass, with the targets'
    // sprites simply not looked for.
    EXPECT_GT(marchers, 0u) << "the archery scene's waves put no target on the field";
    // The walk reaches the soldiers, the city, the map and the windows.
    for (const char* known : {"Sprites/Map/City_Home", "Sprites/UI/Gold", "Ground", "Soldiers/Units/Italian/Melee/Melee_0",
                              "IconSfxOff", "WindowFrame", "ChallengeEnemy", "ChallengeGround", "Skins/Vesta_Awaken",
                              "Heroes/Portrait_Gladiator", "Sprites/Colliseum/Card_VestaTrial"})
        EXPECT_TRUE(names.count(known)) << known << " was not found by the walk";
    // Each name without an image is listed by the path its file would have, so the message says
    // what to add.
    std::string missing;
    for (const auto& n : names)
        if (!engine::SpriteImages::Has(n)) missing += "\n  " + engine::SpriteImages::PathFor(n);
    EXPECT_TRUE(missing.empty()) << "sprites without an image:" << missing;
    // With the variable set, the names are also written to that file, one to a line in sorted
    // order. The check above does not end the test, so the list is written even when images are
    // missing.
    if (const char* out = std::getenv("ORVANTHE_SPRITE_NAMES")) {
        std::ofstream f(out);
        for (const auto& n : names) f << n << "\n";
    }
}

TEST(SpriteArt, EveryImageRasterisesWithSomethingDrawn) {
    std::string bad;
    // This walk goes from the files to the names, so it also covers images that no scene or
    // template asks for.
    const std::string dir = engine::SpriteImages::ArtDir();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (entry.path().extension() != ".svg") continue;
        // Units/Box.svg under the folder becomes the name Units/Box, the form Get takes.
        std::string name = std::filesystem::relative(entry.path(), dir).replace_extension().generic_string();
        SDL_Surface* s = engine::SpriteImages::Get(name, 64, 64);
        if (!s) {
            bad += "\n  " + name + " does not rasterise";
            continue;
        }
        int opaque = 0;
        // Rows are stepped by the pitch in bytes, which may be more than four times the width. The
        // top byte of a pixel is its alpha, and a pixel counts when that is above 128, about half.
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x)
                opaque += (reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x] >> 24) > 128;
        // Eight of the 4096 pixels are enough, so that a thin or small picture passes and a blank
        // one does not.
        if (opaque < 8) bad += "\n  " + name + " draws nothing";
        // Drops the cached rasters so that memory does not grow with the number of images. The
        // surface belongs to that cache, so it must not be used after this.
        engine::SpriteImages::Clear();
    }
    EXPECT_TRUE(bad.empty()) << bad;
}

// The rasteriser takes an eight-digit colour as opaque, so a fade written as
// "#rrggbb00" drew the glows as solid discs: fades go in stop-opacity.
TEST(SpriteArt, NoImageWritesItsTransparencyIntoAColour) {
    // Matches an attribute whose whole value is a hash and eight hex digits: fill="#00ff0080" is
    // found, fill="#00ff00" is not.
    const std::regex eightDigits(R"(="#[0-9a-fA-F]{8}")");
    std::string bad;
    const std::string dir = engine::SpriteImages::ArtDir();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (entry.path().extension() != ".svg") continue;
        std::ifstream f(entry.path());
        const std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        // One match is enough to name the file, however many such colours it holds.
        if (std::regex_search(text, eightDigits)) bad += "\n  " + entry.path().filename().string();
    }
    EXPECT_TRUE(bad.empty()) << "colours with an alpha the rasteriser drops:" << bad;
    // The glow fades from its middle to clear at its rim.
    SDL_Surface* glow = engine::SpriteImages::Get("Glow", 64, 64);
    ASSERT_NE(glow, nullptr);
    // Reads the alpha at one pixel, the top byte of the 32-bit value. It keeps the surface's
    // pointer, so it may be called only until the Clear below.
    auto alpha = [glow](int x, int y) {
        return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(glow->pixels) + y * glow->pitch)[x] >> 24;
    };
    // The three points lie on one row: x = 32 is the middle, 20 is 12 pixels out and 8 is 24
    // pixels out. The alpha has to fall along the way, which a solid disc would not do.
    EXPECT_GT(alpha(32, 30), 150u);
    EXPECT_LT(alpha(8, 30), 100u);
    EXPECT_LT(alpha(8, 30), alpha(20, 30));
    engine::SpriteImages::Clear();
}

// The pixels an image covers at that size (none when it has no image).
std::vector<bool> Outline(const std::string& name, int w, int h) {
    // Filled row by row, so pixel (x, y) stands at index y * w + x. The result is a copy and stays
    // valid when the image cache is cleared.
    std::vector<bool> m;
    // With no raster the mask stays empty, which callers can tell from a blank picture: that one
    // has w * h entries, all false.
    if (SDL_Surface* s = engine::SpriteImages::Get(name, w, h))
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x)
                m.push_back((reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x] >> 24) > 128);
    return m;
}

// Soldiers are drawn some twenty pixels tall: a people or a level told apart
// by colour alone is lost in a crowd, so each has an outline of its own.
TEST(SpriteArt, EachPeopleAndLevelOfAUnitHasAnOutlineOfItsOwn) {
    using Mask = std::vector<bool>;
    // At this size a mask has 6144 entries.
    constexpr int kW = 64, kH = 96;
    auto outline = [](const std::string& name) { return Outline(name, kW, kH); };
    std::string shared;
    int compared = 0;
    for (const char* kind : {"Melee", "Spear", "Ranged", "Mounted", "Siege"}) {
        // A new list for each kind, so a spearman is compared with spearmen and never with a
        // rider.
        std::vector<std::pair<std::string, Mask>> looks;
        for (const char* people : {"Dravikan", "Italian", "Gaul", "Iberian", "Carthaginian", "Egyptian"})
            for (int level = 0;; ++level) {
                const std::string name = std::string("Soldiers/Units/") + people + "/" + kind + "/" + kind + "_" + std::to_string(level);
                // Levels run from 0 to the first one without an image, so a new level is taken in
                // by adding its file. A people with no image for the kind adds nothing.
                if (!engine::SpriteImages::Has(name)) break;
                looks.emplace_back(name, outline(name));
                // Two empty masks would differ in no pixel and be reported as a shared outline, so
                // a picture that cannot be drawn stops the test here with its own message.
                ASSERT_FALSE(looks.back().second.empty()) << name << " does not rasterise";
            }
        for (size_t i = 0; i < looks.size(); ++i)
            for (size_t j = i + 1; j < looks.size(); ++j, ++compared) {
                // The loop below indexes both masks with one counter, so their sizes must agree
                // first.
                ASSERT_EQ(looks[i].second.size(), looks[j].second.size()) << looks[i].first << " and " << looks[j].first;
                int differ = 0;
                // Adds one for each pixel that one figure covers and the other does not; colour
                // plays no part.
                for (size_t k = 0; k < looks[i].second.size(); ++k) differ += looks[i].second[k] != looks[j].second[k];
                // Twelve pixels of 6144 is a fifth of one per cent, so this catches near copies
                // and not merely similar figures.
                if (differ < 12) shared += "\n  " + looks[i].first + " and " + looks[j].first + " (" + std::to_string(differ) + " pixels)";
            }
    }
    engine::SpriteImages::Clear();
    // Guards against a folder with too few pictures to compare. Six peoples with a single level
    // each give 15 pairs a kind, 75 over the five kinds, which is not enough to pass.
    EXPECT_GT(compared, 100);
    EXPECT_TRUE(shared.empty()) << "outlines that differ by a few pixels at most:" << shared;
}

// The deploy buttons show the card of the unit their line deploys: each unit of a
// line, the last one too, has a card of its own on the button, never the plain button.
TEST(SpriteArt, EveryUnitOfALineHasItsDeployCardOnTheButton) {
    TarvelInjector::ResetForTests();
    MainController::ResetStaticState();
    TutorialController::forceTutorialDone = true;
    test::HeadlessGame game;
    content::RegisterAll();
    game.LoadScene("MainScene");
    game.Step(5);
    auto* ui = engine::FindObjectOfType<UIController>(true);
    ASSERT_NE(ui, nullptr);
    using P = PlayerSaveController;
    // Pointers to the four static upgrade arrays, in a tuple because arrays of different lengths
    // are different types. The order must match that of the card lists below, as one button number
    // picks from both.
    auto lines = std::make_tuple(&P::UnitsTechMelee, &P::UnitsTechSpear, &P::UnitsTechRanged, &P::UnitsTechMounted);
    const std::array<const std::vector<std::string>*, 4> cards{&ui->spriteCardsMelee, &ui->spriteCardsSpear,
                                                               &ui->spriteCardsRanged, &ui->spriteCardsMounted};
    std::set<std::string> seen;
    // The parameter is auto because the lines may differ in type. An ASSERT in here leaves only
    // this lambda, and the test goes on with the next line.
    auto check = [&](size_t button, auto* line) {
        // One round more than there are units. For a line of four, rounds 0 to 3 have units 0 to 3
        // as the next to upgrade, and round 4 has all of them full.
        for (size_t unit = 0; unit <= line->size(); ++unit) {
            // The units before `unit` are fully upgraded; past the last, all are.
            for (size_t i = 0; i < line->size(); ++i) (*line)[i] = i < unit ? 3 : 0;
            // Asks the screen to show the defence again, so that the button takes its card from
            // the upgrades just written; setting the array alone does not touch the image.
            ui->ChangeScreen(WorldScreen::DefendStarted, false);
            const auto* image = ui->buttonDefenceUnits[button]->GetComponent<engine::Image>();
            // Past the last unit the card stays that of the last: in a line of four, rounds 3 and
            // 4 both expect card 3.
            const size_t shown = std::min(unit, line->size() - 1);
            // Checked before the list is indexed, so a list that is too short fails with a message
            // and is not read past its end.
            ASSERT_EQ(cards[button]->size(), line->size()) << "button " << button;
            EXPECT_EQ(image->sprite, (*cards[button])[shown]) << "button " << button << ", unit " << shown;
            EXPECT_TRUE(engine::SpriteImages::Has(image->sprite)) << image->sprite;
            seen.insert(image->sprite);
        }
        line->fill(3);
    };
    check(0, std::get<0>(lines));
    check(1, std::get<1>(lines));
    check(2, std::get<2>(lines));
    check(3, std::get<3>(lines));
    // The count of distinct names equals the count of units only if no two units share a card,
    // within a line or between lines. The extra round repeats a name already in the set and adds
    // nothing.
    EXPECT_EQ(seen.size(), P::UnitsTechMelee.size() + P::UnitsTechSpear.size() + P::UnitsTechRanged.size() +
                               P::UnitsTechMounted.size());
    // The arrays are static and outlive this test, so they go back to zero for the tests that
    // follow.
    P::UnitsTechMelee.fill(0);
    P::UnitsTechSpear.fill(0);
    P::UnitsTechRanged.fill(0);
    P::UnitsTechMounted.fill(0);
}

// A people's siege records are read by a battering ram (a home army's ram takes
// the level of its era, a colony's its difficulty), the two lowest Carthaginian
// ones also by the war elephants: a ram must look like a ram, never like an
// elephant without its riders.
TEST(SpriteArt, SiegeRecordsDrawRamsAndTheElephantsRecordsElephants) {
    // Wider than high, unlike the soldiers' size above, for figures that are longer than they are
    // tall.
    constexpr int kW = 64, kH = 48;
    auto mask = [](const std::string& name) { return Outline(name, kW, kH); };
    // How much of two outlines is shared: 1 the same, 0 nothing in common.
    auto overlap = [](const std::vector<bool>& a, const std::vector<bool>& b) {
        int both = 0, either = 0;
        for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
            // A pixel covered in both masks counts for both sums, one covered in a single mask
            // only for the second. Two figures of three pixels each that share two give 2 / 4 =
            // 0.5.
            both += a[i] && b[i];
            either += a[i] || b[i];
        }
        // Two blank masks have no covered pixel at all; the result is then 0 and nothing is
        // divided by zero.
        return either ? static_cast<float>(both) / static_cast<float>(either) : 0.0f;
    };
    auto figure = [](Faction people, int level) {
        // The figure's name comes from the data record and not from a path built here, so the test
        // follows what the game would draw for that people and level.
        const auto record = CohortData::Load(UpgradesController::GetUnitDataPath(people, UnitType::Siege, level));
        // A record that does not load gives an empty name, which the check in the loop reports.
        return record ? record->SoldierTemplate : std::string();
    };
    // The lowest Carthaginian record serves as the pattern of an elephant, so a missing picture
    // there has to end the test before it is measured against.
    const std::vector<bool> elephant = mask(figure(Faction::Carthaginian, 0));
    ASSERT_FALSE(elephant.empty());
    int checked = 0;
    for (Faction people : {Faction::Italian, Faction::Gallic, Faction::Iberian, Faction::Carthaginian, Faction::Egyptian})
        for (int level = 0; level <= 3; ++level) {
            const std::string name = figure(people, level);
            ASSERT_FALSE(name.empty()) << EnumName(people) << " " << level;
            // If this picture could not be drawn, its mask would be empty and both overlaps 0.
            // Both comparisons below are strict, so that fails as well.
            const std::vector<bool> look = mask(name);
            // The player's own engine of that level is the ram every people's is measured by.
            const std::vector<bool> ram = mask("Soldiers/Units/Dravikan/Siege/Siege_" + std::to_string(level));
            // The two Carthaginian records at levels 0 and 1 are expected to be elephants; the
            // other 18 must be nearer to the ram of their level.
            const bool elephants = people == Faction::Carthaginian && level <= 1;
            if (elephants) EXPECT_GT(overlap(look, elephant), overlap(look, ram)) << name << " is no elephant";
            else EXPECT_GT(overlap(look, ram), overlap(look, elephant)) << name << " looks like an elephant, not a ram";
            ++checked;
        }
    engine::SpriteImages::Clear();
    // Five peoples at four levels each.
    EXPECT_EQ(checked, 20);
}

// A white-tinted picture of the named sprite over `rect`.
engine::DrawItem ArtItem(const std::string& name, engine::Rect rect) {
    engine::DrawItem item;
    item.kind = engine::DrawItem::Kind::Shape;
    item.rect = rect;
    // White is the neutral tint: the picture keeps its own colours, so tests can compare pixels
    // with the colours in the file.
    item.color = {1, 1, 1, 1};
    item.text = name;
    item.art = true;
    return item;
}

// Points the image loader at a temporary folder with a green Box, a red attack pose of it and an
// empty file. Tests can then count pixels and bytes without depending on the game's own art. The
// folder is a member, so it is still there when TearDown puts the old path back.
class SpriteArtDir : public ::testing::Test {
protected:
    void SetUp() override {
        // Read before the folder is changed, or TearDown would put the temporary path back.
        saved = engine::SpriteImages::ArtDir();
        engine::SpriteImages::SetArtDir(dir.Path());
        dir.Write("Box.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                             "<rect width='10' height='10' fill='#00ff00'/></svg>");
        dir.Write("Box@Attack_1.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                                      "<rect width='10' height='10' fill='#ff0000'/></svg>");
        // The file is there but holds no drawing, which is a different case from a name with no
        // file.
        dir.Write("Broken.svg", "");
    }
    void TearDown() override { engine::SpriteImages::SetArtDir(saved); }
    test::TempDir dir;
    std::string saved;
};

TEST_F(SpriteArtDir, ImagesAreCachedPerSizeAndAMissingNameIsLoggedOnce) {
    SDL_Surface* a = engine::SpriteImages::Get("Box", 40, 40);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->w, 40);
    // The pointers are compared, not the pixels: a request for 39 by 38 must return the very
    // surface made for 40 by 40, so that a figure whose size wavers by a pixel is not rasterised
    // again.
    EXPECT_EQ(engine::SpriteImages::Get("Box", 39, 38), a) << "a size a pixel off is the same raster";
    EXPECT_NE(engine::SpriteImages::Get("Box", 80, 80), a);
    int warnings = 0;
    // The names are matched with their quotes, so other messages logged meanwhile are not counted.
    int id = engine::Log::AddListener([&](const engine::LogEntry& e) {
        if (e.text.find("'Nothing'") != std::string::npos || e.text.find("'Broken'") != std::string::npos) ++warnings;
    });
    // Each name is asked for three times, and "Nothing" also through Wanted, to show that a
    // repeated request stays quiet.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(engine::SpriteImages::Get("Nothing", 40, 40), nullptr);
        EXPECT_FALSE(engine::SpriteImages::Wanted("Nothing"));
        EXPECT_EQ(engine::SpriteImages::Get("Broken", 40, 40), nullptr);
    }
    // The listener refers to a local counter, so it has to be removed before the test returns.
    engine::Log::RemoveListener(id);
    // One warning for the absent file and one for the empty one.
    EXPECT_EQ(warnings, 2);
    // The names stand in the order in which they were first asked for.
    EXPECT_EQ(engine::SpriteImages::MissingLogged(), (std::vector<std::string>{"Nothing", "Broken"}));
}

TEST_F(SpriteArtDir, TheRendererDrawsTheImageTintedAndTheStandInWhereThereIsNone) {
    engine::SoftwareRenderer r(100, 50);
    ASSERT_TRUE(r.IsReady());
    engine::DrawList list;
    list.background = {0, 0, 0, 1};
    engine::DrawItem art = ArtItem("Box", {0, 0, 40, 40});
    engine::DrawItem pose = art;
    pose.rect = {50, 0, 40, 40};
    // A pose is a file of its own, the figure's name with an ending, so it is drawn like any other
    // picture.
    pose.text = "Box@Attack_1";
    engine::DrawItem none = art;
    none.rect = {0, 0, 40, 40};
    none.text = "Nothing";
    none.art = false;
    none.color = {0, 0, 1, 1};
    // Placed below the two pictures, which end at y = 40, so that the pixels read for each item
    // belong to it alone.
    none.rect = {60, 42, 30, 8};
    list.items = {art, pose, none};
    r.Render(list);
    // Pixels read as alpha, red, green, blue from the top byte down, so this is opaque green.
    EXPECT_EQ(r.PixelAt(20, 20), 0xFF00FF00u);
    EXPECT_EQ(r.PixelAt(70, 20), 0xFFFF0000u);
    EXPECT_EQ(r.PixelAt(75, 45) & 0xFFFF0000u, 0xFF000000u) << "the stand-in keeps its blue";
    art.color = {1, 1, 1, 0.5f};
    list.items = {art};
    r.Render(list);
    const uint32_t half = r.PixelAt(20, 20);
    // Green of 255 at half alpha over the black background gives about 128; two steps are left for
    // rounding.
    EXPECT_NEAR(static_cast<int>((half >> 8) & 0xFF), 128, 2) << "alpha fades the image";
    // A sprite turned to face the other way is drawn mirrored.
    dir.Write("Half.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10'>"
                          "<rect width='10' height='10' fill='#00ff00'/><rect x='10' width='10' height='10' fill='#ff0000'/></svg>");
    engine::DrawItem half2 = art;
    half2.color = {1, 1, 1, 1};
    half2.text = "Half";
    half2.rect = {0, 0, 40, 20};
    list.items = {half2};
    r.Render(list);
    EXPECT_EQ(r.PixelAt(5, 10), 0xFF00FF00u);
    // The picture is green on its left half and red on its right. At x = 5 of 40 the plain drawing
    // shows green, and the mirrored one red.
    half2.flipX = true;
    list.items = {half2};
    r.Render(list);
    EXPECT_EQ(r.PixelAt(5, 10), 0xFFFF0000u);
}

// What a loaded scene draws is made before its first frame: painting it then
// rasterises and makes nothing more.
TEST_F(SpriteArtDir, ThePainterMakesWhatAListDrawsBeforeItIsPainted) {
    // Starts from an empty image cache, so the bytes counted below come from this list alone.
    engine::SpriteImages::FreeImages();
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(target, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    {
        // The inner block ends the painter's life before the renderer is destroyed, because its
        // textures belong to that renderer.
        engine::FramePainter painter(renderer, engine::SoftwareRenderer::kDefaultFont);
        engine::DrawList list;
        const engine::DrawItem box = ArtItem("Box", {0, 0, 40, 40});
        engine::DrawItem turned = ArtItem("Box", {50, 0, 30, 30});   // turned art is kept whole
        turned.kind = engine::DrawItem::Kind::Panel;
        turned.angle = 45;
        // Starts at x = 300 in a view 200 wide.
        const engine::DrawItem offScreen = ArtItem("Box@Attack_1", {300, 0, 40, 40});   // nothing of it shows: nothing to make
        engine::DrawItem label;
        label.kind = engine::DrawItem::Kind::Text;
        label.rect = {100, 40, 100, 30};
        label.color = {1, 1, 1, 1};
        label.text = "Ready";
        list.items = {box, turned, offScreen, label};

        EXPECT_TRUE(painter.Prepare(list, 200, 100));
        // Both caches are measured between preparing and painting; the two equalities after Paint
        // are what show that painting made nothing new.
        const size_t textures = painter.CachedTextureBytes(), rasters = engine::SpriteImages::CachedBytes();
        // 1600 and 900 pixels at four bytes each make 10000 bytes.
        EXPECT_GE(textures, (40u * 40u + 30u * 30u) * 4u) << "both pictures' textures";
        // On a machine without the font the label has no texture, so its share is checked only
        // where there is one.
        if (painter.HasFont()) {
            EXPECT_GT(textures, (40u * 40u + 30u * 30u) * 4u) << "and the label's";
        }
        EXPECT_GT(rasters, 0u);
        painter.Paint(list, 200, 100);
        EXPECT_EQ(painter.CachedTextureBytes(), textures) << "the first paint only copies";
        EXPECT_EQ(engine::SpriteImages::CachedBytes(), rasters);
        // This request comes last on purpose. It adds to the cache only if the picture was not
        // there yet, so the growth checked next shows that Prepare had left it out.
        EXPECT_NE(engine::SpriteImages::Get("Box@Attack_1", 40, 40), nullptr);
        EXPECT_GT(engine::SpriteImages::CachedBytes(), rasters) << "the picture off screen was not rasterised";
    }
    // The renderer draws into the surface, so it is destroyed first.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

// A frame is drawn in nine pieces from one small texture at every size: a
// window's full-screen frame keeps kilobytes, not megabytes.
TEST_F(SpriteArtDir, AFrameAtAnySizeKeepsOneSmallTexture) {
    engine::SoftwareRenderer r(300, 200);
    ASSERT_TRUE(r.IsReady());
    engine::DrawItem big = ArtItem("Box", {0, 0, 300, 200});
    big.kind = engine::DrawItem::Kind::Panel;
    // Asks for the nine-piece drawing, in which the corners keep their size and the rest is
    // stretched.
    big.sliced = true;
    engine::DrawItem small = big;
    small.rect = {10, 10, 60, 40};
    engine::DrawList list;
    list.items = {big, small};
    r.Render(list);
    // 96 by 96 pixels at four bytes are 36864 bytes, shared by both frames. One texture of the
    // large frame's full size would take 240000.
    EXPECT_EQ(r.CachedTextureBytes(), 96u * 96u * 4u);
    // Two points just inside opposite corners, one in the middle and one within the small frame,
    // so a gap between the pieces or a missing stretch shows up.
    for (auto [x, y] : {std::pair{1, 1}, {150, 100}, {298, 198}, {40, 30}})
        EXPECT_EQ(r.PixelAt(x, y), 0xFF00FF00u) << x << ", " << y;
}

// A window closed a while ago keeps no textures: what no frame has drawn for
// some seconds of frames is let go, what every frame draws stays.
TEST_F(SpriteArtDir, TexturesNoFrameDrawsForAWhileAreLetGo) {
    engine::SoftwareRenderer r(200, 100);
    ASSERT_TRUE(r.IsReady());
    engine::DrawList stays, closed;
    stays.items = {ArtItem("Box", {0, 0, 40, 40})};
    closed.items = {ArtItem("Box", {0, 0, 40, 40}), ArtItem("Box@Attack_1", {50, 0, 60, 60})};
    r.Render(stays);
    // The size with Box alone is the base for the later checks.
    const size_t one = r.CachedTextureBytes();
    r.Render(closed);
    // Box is in both lists at one size and is not stored twice, so only the 60 by 60 picture is
    // added: 14400 bytes.
    EXPECT_EQ(r.CachedTextureBytes(), one + 60u * 60u * 4u);
    for (int i = 0; i < 10; ++i) r.Render(stays);
    EXPECT_EQ(r.CachedTextureBytes(), one + 60u * 60u * 4u) << "a moment later it is still kept";
    // After these, 310 frames have passed without the second picture. The test thus fixes the
    // limit only loosely, above 10 frames and at most 310.
    for (int i = 0; i < 300; ++i) r.Render(stays);
    EXPECT_EQ(r.CachedTextureBytes(), one);
    r.Render(closed);
    // Letting a texture go must not lose the picture: it is made anew and shows its red.
    EXPECT_EQ(r.PixelAt(80, 30), 0xFFFF0000u) << "and made again when it is drawn again";
}

TEST_F(SpriteArtDir, AFigureShowsThePoseOfItsClipAndTheBlowFromTheClipsEvent) {
    // The five pictures are alike, because the test reads the name of the sprite chosen and not
    // its pixels.
    for (const char* pose : {"Fig", "Fig@Attack_0", "Fig@Attack_1", "Fig@Walk_0", "Fig@Walk_1"})
        dir.Write(std::string(pose) + ".svg", "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                                              "<rect width='10' height='10' fill='#808080'/></svg>");
    test::HeadlessGame game;
    auto controller = std::make_shared<engine::AnimatorController>("Fig");
    auto& layer = controller->AddLayer("Base Layer");
    layer.AddState("Idle", 1.0f, true);
    layer.AddState("Run", 0.6f, true);
    // The blow's event, not the middle of the clip, is what parts the two attack poses, so the
    // cases below sit on either side of 0.7.
    layer.AddState("Attack", 1.0f, true).AddEvent(0.7f, "HitEnemyMeelee");
    layer.AddState("Die", 0.8f, false);
    layer.SetDefault("Idle");
    engine::GameObject* model = engine::GameObject::Create("Model");
    auto* animator = model->AddComponent<engine::Animator>();
    animator->SetController(controller);
    // The renderer sits on a child of the animated object, so the pose has to be found from the
    // animator above it.
    engine::GameObject* body = engine::GameObject::Create("Body", model->transform());
    body->AddComponent<engine::SpriteRenderer>()->sprite = "Fig";
    game.Step();
    // Gives the name on the first picture in the draw list, or "nothing" if no picture is drawn,
    // so a figure that vanished fails with a readable message.
    auto shown = [] {
        for (const auto& item : engine::BuildDrawList(200, 200).items)
            if (item.kind == engine::DrawItem::Kind::Shape) return item.text;
        return std::string("nothing");
    };
    // The times are shares of a clip's length. Attack at 1.2 has gone round once and stands at
    // 0.2, before the blow; Run at 0.2 falls in the first of its two poses and at 0.6 in the
    // second.
    const struct { const char* clip; float at; const char* sprite; } cases[] = {
        {"Idle", 0.3f, "Fig"},
        {"Attack", 0.5f, "Fig@Attack_0"},   // the arm still back
        {"Attack", 0.75f, "Fig@Attack_1"},  // the blow lands with the event at 0.7
        {"Attack", 1.2f, "Fig@Attack_0"},   // the next loop winds up again
        {"Run", 0.2f, "Fig@Walk_0"},
        {"Run", 0.6f, "Fig@Walk_1"},
        {"Die", 0.9f, "Fig"},               // no image for the pose: the figure's own
    };
    for (const auto& c : cases) {
        // Play sets the clip to the given point and no frame is stepped before the list is built,
        // so the pose belongs to exactly that time.
        animator->Play(c.clip, 0, c.at);
        EXPECT_EQ(shown(), c.sprite) << c.clip << " at " << c.at;
    }
}


// A javelin in flight or stuck in the ground is its own picture turned, not
// its picture stretched over the upright box round its corners.
TEST_F(SpriteArtDir, ATurnedSpriteIsDrawnTurnedInItsOwnBox) {
    test::HeadlessGame game;
    // The angle expected has the opposite sign to the one set, since the scene's y axis points up
    // and the screen's down: 60 becomes -60. A negative x scale is given as a mirrored picture and
    // not as a negative width.
    const struct { const char* sprite; float degrees; float scaleX; bool turned; bool flipX; float angle; } cases[] = {
        {"Box", 0, 1, false, false, 0},
        {"Box", 60, 1, true, false, -60},
        {"Box", -150, 1, true, false, 150},
        {"Box", 30, -1, true, true, -30},   // facing back, then tilted
        {"Nothing", 60, 1, false, false, 0}, // a stand-in keeps the box round its corners
    };
    for (const auto& c : cases) {
        engine::GameObject* go = engine::GameObject::Create("Javelin");
        auto* sr = go->AddComponent<engine::SpriteRenderer>();
        sr->sprite = c.sprite;
        sr->size = {2, 0.2f};   // 40 x 4 pixels in a view 200 high
        // At 20 pixels a unit, one unit right and one up from the middle (100, 100) of the view is
        // (120, 80).
        go->transform()->localPosition = {1, 1, 0};
        go->transform()->localScale = {c.scaleX, 1, 1};
        go->transform()->SetLocalEulerAngles({0, 0, c.degrees});
        game.Step();
        const auto list = engine::BuildDrawList(200, 200);
        // One item is expected because the javelin of the case before was destroyed and a frame
        // stepped; the first item is then surely this one.
        ASSERT_EQ(list.items.size(), 1u) << c.sprite << " at " << c.degrees;
        const engine::DrawItem& item = list.items[0];
        EXPECT_NEAR(item.rect.x + item.rect.width / 2, 120, 0.5f) << "its middle stays where it is";
        EXPECT_NEAR(item.rect.y + item.rect.height / 2, 80, 0.5f);
        if (c.turned) {
            // The box keeps the sprite's own 40 by 4 at each tilt, and the turn is carried by the
            // item's angle alone.
            EXPECT_NEAR(item.rect.width, 40, 0.5f) << c.degrees;
            EXPECT_NEAR(item.rect.height, 4, 0.5f) << c.degrees;
        } else if (c.degrees == 0) {
            EXPECT_NEAR(item.rect.width, 40, 0.5f);
        } else {
            // The upright box round 40 by 4 pixels turned by 60 degrees is 40 * 0.87 + 4 * 0.5,
            // about 37 pixels high, where the sprite itself has 4.
            EXPECT_GT(item.rect.height, 30) << "the upright box round a steep stand-in";
        }
        EXPECT_NEAR(item.angle, c.angle, 0.5f) << c.degrees;
        EXPECT_EQ(item.flipX, c.flipX) << c.degrees;
        engine::Destroy(go);
        // The step completes the removal before the next case builds its list.
        game.Step();
    }
}

} // namespace
