/*
 * Checks which skins a player owns, how a pick is stored and how it reaches the figures in a
 * scene. Ownership joins the skin list from the content directory with base skins, recognised by
 * name, and "_unlocked" entries in the store. The manager is a static instance that reads these
 * when it is first asked for, so tests prepare the store or the directory before calling
 * Instance(). A pick is written under the hero's "_SelectedSkin" key and applied through
 * SkinChanger for the body and RepairSkin for the extra sprites.
 */
#include "progression/HeroesSkinsManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/DataFiles.h"
#include "engine/Log.h"
#include "engine/Localization.h"
#include "engine/PlayerPrefs.h"
#include "engine/SpriteRenderer.h"
#include "progression/SkinChanger.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/TempDir.h"

namespace {

class HeroSkins : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        // Drops an instance left by an earlier test, which would still hold ownership read from
        // that test's store.
        HeroesSkinsManager::ResetForTests();
        game = std::make_unique<test::HeadlessGame>();
    }
    void TearDown() override {
        game.reset();
        HeroesSkinsManager::ResetForTests();
        // Some tests point the content directory at a temporary one that lives only as long as the
        // test body. Later tests would otherwise look for their skin list there.
        engine::DataFiles::ResetContentDir();
    }
    engine::KeyValueStore& store() { return game->store(); }
    std::unique_ptr<test::HeadlessGame> game;
};

TEST_F(HeroSkins, AFreshInstallOwnsEveryBaseSkin) {
    HeroesSkinsManager* skins = HeroesSkinsManager::Instance();
    ASSERT_NE(skins, nullptr);
    for (const char* hero :
         {"DravikanCommander", "Gladiator", "Arcani", "BarbarianCommander", "Gladiatrix", "Vesta", "Ripper"}) {
        const std::string base = std::string(hero) + "_Base";
        EXPECT_TRUE(skins->IsSkinUnlocked(base)) << base;
        // Base skins are not just treated as owned: the first use of the manager writes their
        // unlock entries and flushes them, as the check for pending changes at the end confirms.
        EXPECT_EQ(store().GetInt(base + "_unlocked"), 1) << base;
        auto owned = skins->GetUnlockedSkins(hero);
        ASSERT_EQ(owned.size(), 1u) << hero;
        EXPECT_EQ(owned[0]->SkinKey, base);
        ASSERT_NE(skins->GetSelectedSkinForHero(hero), nullptr);
        // Nothing was stored as a selection, so the base skin is the fallback.
        EXPECT_EQ(skins->GetSelectedSkinForHero(hero)->SkinKey, base);
    }
    // Being in the list and being owned are separate: this skin is known but still locked.
    EXPECT_TRUE(skins->HasSkin("Vesta_Awaken"));
    EXPECT_FALSE(skins->IsSkinUnlocked("Vesta_Awaken"));
    EXPECT_TRUE(skins->GetUnlockedSkins("Nobody").empty());
    EXPECT_FALSE(store().HasPendingChanges());
}

TEST_F(HeroSkins, StoredUnlocksCountOnlyAsOne) {
    // Stored before the first Instance() call, because the unlocks and the selection are read when
    // the instance is made. The value 2 shows that the test is for exactly 1, not for any non-zero
    // number.
    store().SetInt("Vesta_Awaken_unlocked", 1);
    store().SetInt("Vesta_Origin_unlocked", 2);
    store().SetString("Vesta_SelectedSkin", "Vesta_Awaken");
    HeroesSkinsManager* skins = HeroesSkinsManager::Instance();
    ASSERT_NE(skins, nullptr);
    EXPECT_TRUE(skins->IsSkinUnlocked("Vesta_Awaken"));
    EXPECT_FALSE(skins->IsSkinUnlocked("Vesta_Origin"));
    auto owned = skins->GetUnlockedSkins("Vesta");
    ASSERT_EQ(owned.size(), 2u);
    // The base skin comes before the unlocked one; the skin browser steps through owned skins, so
    // order matters.
    EXPECT_EQ(owned[0]->SkinKey, "Vesta_Base");
    EXPECT_EQ(owned[1]->SkinKey, "Vesta_Awaken");

    // The reset stores the base skin; the selection in memory changes at the next start.
    skins->ResetSelectedSkinForHero("Vesta");
    EXPECT_EQ(store().GetString("Vesta_SelectedSkin"), "Vesta_Base");
    EXPECT_FALSE(store().HasPendingChanges());
    // Code that resets a selection cannot expect this instance to report the base skin afterwards.
    EXPECT_EQ(skins->GetSelectedSkinForHero("Vesta")->SkinKey, "Vesta_Awaken");
}

TEST_F(HeroSkins, UnlockingWritesAndFlushes) {
    HeroesSkinsManager* skins = HeroesSkinsManager::Instance();
    ASSERT_NE(skins, nullptr);
    skins->UnlockSkin("Arcani_Origin");
    EXPECT_TRUE(skins->IsSkinUnlocked("Arcani_Origin"));
    EXPECT_EQ(store().GetInt("Arcani_Origin_unlocked"), 1);
    EXPECT_FALSE(store().HasPendingChanges());
    // An unlisted key must leave no entry behind, or the store would collect unlocks for skins
    // that do not exist.
    skins->UnlockSkin("Arcani_Golden");   // not in the list
    EXPECT_FALSE(store().HasKey("Arcani_Golden_unlocked"));
}

TEST_F(HeroSkins, BaseSkinsAreNeverReadFromTheStore) {
    test::TempDir dir;
    dir.Write("Colliseum/SkinsDataList.json",
              R"({"Skins":[{"SkinKey":"Ripper_BaseAlt","Hero":"Ripper"},{"SkinKey":"Ripper_BASE","Hero":"Ripper"}]})");
    // Has to come before Instance(), which would otherwise load the regular list.
    engine::DataFiles::SetContentDir(dir.Path());
    store().SetInt("Ripper_BaseAlt_unlocked", 1);
    HeroesSkinsManager* skins = HeroesSkinsManager::Instance();
    ASSERT_NE(skins, nullptr);
    // "Ripper_BaseAlt" contains "Base" (skipped by the store read) and "_base" (owned as a base skin);
    // "Ripper_BASE" is unlocked as a base skin through the lower-cased test.
    EXPECT_TRUE(skins->IsSkinUnlocked("Ripper_BaseAlt"));
    EXPECT_TRUE(skins->IsSkinUnlocked("Ripper_BASE"));
}

// A missing list is no failure to start: the instance exists but is empty. The selected skin is
// then null, so callers have to check it before reading its key.
TEST_F(HeroSkins, WithoutAListNothingIsOwned) {
    test::TempDir dir;
    engine::DataFiles::SetContentDir(dir.Path());
    HeroesSkinsManager* skins = HeroesSkinsManager::Instance();
    ASSERT_NE(skins, nullptr);
    EXPECT_TRUE(skins->GetUnlockedSkins("Vesta").empty());
    EXPECT_EQ(skins->GetSelectedSkinForHero("Vesta"), nullptr);
    EXPECT_TRUE(skins->HeroSkin.empty());
}

// A figure as a hero template carries it: a sprite set resolver and a ring
// that the look's ending recolours.
struct Figure {
    // These are plain pointers into the scene. A figure owns none of its objects, and copying one
    // copies just the pointers.
    engine::GameObject* root;
    engine::SpriteRenderer* body;
    engine::SpriteRenderer* ring;
};

// Builds a figure with both components that a skin change touches. The tag matters because the
// manager can find a hero's preview by it.
Figure MakeFigure(const std::string& name, const std::string& tag = "Untagged") {
    engine::GameObject* root = engine::GameObject::Create(name);
    root->tag = tag;
    auto* body = engine::GameObject::Create("Body", root->transform())->AddComponent<engine::SpriteRenderer>();
    auto* ring = engine::GameObject::Create("Ring", root->transform())->AddComponent<engine::SpriteRenderer>();
    root->AddComponent<SkinChanger>()->spriteResolver = body;
    // The three sprites stand in the order base, awaken, origin; swapping them would give the ring
    // the wrong look for its skin.
    root->AddComponent<RepairSkin>()->spritesChange.push_back({"ring", ring, "RingBase", "RingAwaken", "RingOrigin"});
    return {root, body, ring};
}

TEST_F(HeroSkins, SelectingAnOwnedSkinReskinsEveryFigureOfTheHeroAndStoresIt) {
    HeroesSkinsManager* skins = HeroesSkinsManager::Instance();
    ASSERT_NE(skins, nullptr);
    // The preview never gets a SetSkin call, so its tag alone has to lead the manager to it. The
    // two battle figures share one tag and can be told apart only by the skin applied to them.
    Figure preview = MakeFigure("Preview", "Vesta");   // the window's preview carries the hero's tag
    Figure battle = MakeFigure("BattleVesta", "PlayerSoldier");
    Figure other = MakeFigure("BattleArcani", "PlayerSoldier");
    skins->SetSkin(battle.root, "Vesta");   // the battle applies the pick when it spawns the hero
    skins->SetSkin(other.root, "Arcani");
    EXPECT_EQ(battle.body->sprite, "Skins/Vesta_Base");
    EXPECT_EQ(battle.ring->sprite, "RingBase");

    // Locked: nothing changes, nothing is stored.
    skins->SelectSkin("Vesta", "Vesta_Awaken");
    EXPECT_EQ(battle.body->sprite, "Skins/Vesta_Base");
    EXPECT_EQ(store().GetString("Vesta_SelectedSkin", "none"), "none");

    skins->UnlockSkin("Vesta_Awaken");
    skins->SelectSkin("Vesta", "Vesta_Awaken");
    EXPECT_EQ(store().GetString("Vesta_SelectedSkin"), "Vesta_Awaken");
    EXPECT_FALSE(store().HasPendingChanges());
    // No frame is stepped after the pick, so both the body and the ring must change within
    // SelectSkin itself.
    for (const Figure& f : {preview, battle}) {
        EXPECT_EQ(f.body->sprite, "Skins/Vesta_Awaken") << f.root->name;
        EXPECT_EQ(f.ring->sprite, "RingAwaken") << f.root->name;
        EXPECT_EQ(f.root->GetComponent<SkinChanger>()->SkinKey(), "Vesta_Awaken");
    }
    EXPECT_EQ(other.body->sprite, "Skins/Arcani_Base");
    // An unknown hero or skin changes nothing.
    skins->SelectSkin("Nobody", "Vesta_Base");
    // The hero exists but the skin does not, so the stored pick has to stay as it was.
    skins->SelectSkin("Vesta", "Vesta_Golden");
    EXPECT_EQ(store().GetString("Vesta_SelectedSkin"), "Vesta_Awaken");
}

TEST_F(HeroSkins, RepairPicksTheSpriteColumnByTheSkinsEnding) {
    Figure f = MakeFigure("Figure");
    auto* repair = f.root->GetComponent<RepairSkin>();
    // Only the endings for origin and base choose their own column. Everything else falls to the
    // awaken sprite, including an empty key and an ending nobody knows.
    struct Case {
        const char* skin;
        const char* sprite;
    } cases[] = {{"Arcani_Origin", "RingOrigin"}, {"Arcani_Base", "RingBase"}, {"Arcani_Awaken", "RingAwaken"},
                 {"", "RingAwaken"}, {"Arcani_Golden", "RingAwaken"}};
    for (const auto& c : cases) {
        repair->SetNewSprite(c.skin);
        EXPECT_EQ(f.ring->sprite, c.sprite) << c.skin;
    }
    // Before its first frame a repair follows the skin its changer applied.
    Figure fresh = MakeFigure("Fresh");
    // Only the changer is given a skin here and the ring is not told. The first frame has to carry
    // the skin over, or a freshly spawned figure would show a ring that does not match its body.
    fresh.root->GetComponent<SkinChanger>()->SkinKey("Vesta_Origin");
    game->Step();
    EXPECT_EQ(fresh.ring->sprite, "RingOrigin");
}

// Names come from a fixed table, not from the key: one entry is literal text, others are
// localized, and "Arcani_Origin" uses "origins_title", so the text key cannot be built from the
// skin's ending. A listed skin without an entry, such as "Gladiator_Base", gives an empty string
// just as an unknown one does.
TEST_F(HeroSkins, DisplayNamesComeFromTheirTable) {
    HeroesSkinsManager* skins = HeroesSkinsManager::Instance();
    ASSERT_NE(skins, nullptr);
    EXPECT_EQ(skins->GetSkinNameMockUp("BarbarianCommander_Base"), "Barbarian");
    EXPECT_EQ(skins->GetSkinNameMockUp("Vesta_Awaken"), engine::Localization::Get("VESTA/awaken_title"));
    EXPECT_EQ(skins->GetSkinNameMockUp("Arcani_Origin"), engine::Localization::Get("ARCANI/origins_title"));
    EXPECT_EQ(skins->GetSkinNameMockUp("Gladiator_Base"), "");
    EXPECT_EQ(skins->GetSkinNameMockUp("Vesta_Golden"), "");
}

} // namespace
