// The heroes window, the recruit pop-up, the recruited banner and the skin
// reward on a headless home screen.
#include <gtest/gtest.h>

#include <string>

#include "battle/hooks/ArenaHooks.h"
#include "battle/hooks/HeroHooks.h"
#include "content/GameHooks.h"
#include "content/HeroArenaTemplates.h"
#include "engine/Camera.h"
#include "engine/SpriteRenderer.h"
#include "liveops/ColliseumEventsManager.h"
#include "progression/HeroesSkinsManager.h"
#include "progression/UIHeroesMenu.h"
#include "progression/UIStoreMenu.h"
#include "progression/UIUnlockCharacter.h"
#include "tests/progression/UpgradeWindowsFixture.h"

namespace {

using PSC = PlayerSaveController;

// Adds the hero and arena templates and hooks to the upgrade windows' home screen, so a window
// opened here is filled through the same hooks the rest of the game calls.
class HeroesWindowTest : public test::UpgradeWindowsTest {
protected:
    void SetUp() override {
        UpgradeWindowsTest::SetUp();
        HeroesSkinsManager::ResetForTests();
        content::RegisterHeroAndArenaTemplates();
        content::InstallHeroAndArenaHooks();
    }
    // Hooks, managers and the store flag are static and outlive the home screen. They are put back
    // here so that no test starts with another one's callbacks, skins or flag.
    void TearDown() override {
        HeroHooks::Reset();
        ArenaHooks::Reset();
        HeroesSkinsManager::ResetForTests();
        ColliseumEventsManager::ResetForTests();
        UIStoreMenu::IsUnlockingTutorial = false;
        UpgradeWindowsTest::TearDown();
    }

    // Levels by HeroeType: {type, level}.
    static void Own(std::initializer_list<std::pair<HeroeType, int>> heroes) {
        // Clears all levels first, so heroes not named count as not owned.
        PSC::heroeLvl.fill(0);
        // The enumerators of the heroes start at one and the array at zero: Arcani is entry 2 and
        // Vesta entry 5. HeroeType::None has no entry and must not be passed.
        for (auto [type, level] : heroes) PSC::heroeLvl[static_cast<size_t>(type) - 1] = level;
    }
    // Opening takes two parts: the window manager shows the window, then the hook fills it for the
    // given slot. The step after that lets the first frame run before a test looks at anything.
    UIHeroesMenu* Open(int slot) {
        engine::GameObject* window = windows->OpenWindow(Window::Heroes);
        EXPECT_NE(window, nullptr);
        HeroHooks::Get().InitializeHeroesWindow(window, slot);
        game->Step();
        return window ? window->GetComponent<UIHeroesMenu>() : nullptr;
    }
    void Close(UIHeroesMenu* menu) {
        menu->ButtonClose();
        game->Step(2);
    }
    // Counts just the rows that are visible in the hierarchy, so a hidden row does not disturb the
    // count while a duplicate one does.
    int Rows() {
        int rows = 0;
        for (auto* row : engine::FindObjectsOfType<UIHeroSelectButton>()) rows += row->gameObject()->activeInHierarchy() ? 1 : 0;
        return rows;
    }
};

TEST_F(HeroesWindowTest, SlotButtonsSwapPlaceOrReplaceTheShownHero) {
    using H = HeroeType;
    Own({{H::DravikanCommander, 5}, {H::Gladiator, 5}, {H::Arcani, 5}});
    PSC::heroeSelected = {H::DravikanCommander, H::Gladiator};
    UIHeroesMenu* menu = Open(0);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->unitSelected->heroType, H::DravikanCommander);
    EXPECT_TRUE(Interactable("ButtonAssignHero_1"));

    // Each step starts from the slots the previous one left, so the order matters. From Dravikan
    // and Gladiator, moving Dravikan to slot 1 swaps them. Arcani is in neither slot, so it pushes
    // Gladiator out of slot 0. Dravikan then moves back from slot 1 and Arcani takes the place it
    // leaves. A hero never fills both slots.
    struct Step {
        H shown;
        int slot;
        H slot0, slot1;
    } steps[] = {
        {H::DravikanCommander, 1, H::Gladiator, H::DravikanCommander},   // swap
        {H::Arcani, 0, H::Arcani, H::DravikanCommander},                 // replace
        {H::DravikanCommander, 0, H::DravikanCommander, H::Arcani},      // swap back the other way
    };
    for (const auto& s : steps) {
        // The slot buttons act on the hero being shown, so that hero has to be selected before the
        // tap.
        menu->SelectHero(menu->RecordOf(s.shown));
        ui->Tap("ButtonAssignHero_" + std::to_string(s.slot));
        EXPECT_EQ(PSC::heroeSelected[0], s.slot0) << EnumName(s.shown) << " to " << s.slot;
        EXPECT_EQ(PSC::heroeSelected[1], s.slot1) << EnumName(s.shown) << " to " << s.slot;
    }
    EXPECT_EQ(store().GetInt("heroSelected_0"), static_cast<int>(H::DravikanCommander));
    EXPECT_EQ(FindComponent<engine::Image>("SlotPortrait_1")->sprite, menu->RecordOf(H::Arcani)->heroPortrait);
}

TEST_F(HeroesWindowTest, WithOneHeroTheSlotsAreLockedAndReopeningListsEachHeroOnce) {
    RegisterDisplay();
    Own({{HeroeType::Vesta, 30}});
    PSC::heroeSelected = {HeroeType::Vesta, HeroeType::None};
    UIHeroesMenu* menu = Open(0);
    // A single hero has nobody to swap with, so even the slot it already holds is locked.
    EXPECT_FALSE(Interactable("ButtonAssignHero_0"));
    EXPECT_FALSE(Interactable("ButtonAssignHero_1"));
    EXPECT_EQ(FindComponent<engine::Image>("SecondSlotSign")->sprite, menu->assignLock);
    EXPECT_EQ(FindComponent<engine::Image>("SlotPortrait_1")->sprite, menu->emptyPortait);
    Close(menu);

    // The level is written straight into the array while the window is closed, so opening it has
    // to read ownership again instead of trusting the rows it built before.
    PSC::heroeLvl[2] = 1;   // the Arcani bought meanwhile
    // Opened three times because rows added without removing the old ones would show as a growing
    // count; it has to stay at two.
    for (int i = 0; i < 3; ++i) {
        menu = Open(0);
        EXPECT_EQ(Rows(), 2);
        EXPECT_NE(Find("HeroRow_Arcani"), nullptr);
        EXPECT_TRUE(Interactable("ButtonAssignHero_1"));
        Close(menu);
    }
    EXPECT_TRUE(DisplayTookBack());
}

TEST_F(HeroesWindowTest, UpgradesSpendPotionsAndLightTheNextEscort) {
    Own({{HeroeType::Vesta, 23}});
    PSC::heroeSelected = {HeroeType::Vesta, HeroeType::None};
    PSC::playerXpPotions(1);
    UIHeroesMenu* menu = Open(0);
    const int price = menu->unitSelected->GetHeroUpgradePrice(-1);
    // The test holds one potion for its refused tap, so a price of 1 would make that tap succeed
    // and the check meaningless.
    ASSERT_GT(price, 1);
    // Locks: level 23 needs 24 for the second escort.
    EXPECT_FALSE(Active("SoldierLock_0"));
    EXPECT_TRUE(Active("SoldierLock_1"));
    HeroPreviewManager* stage = menu->heroPreviewManager.get();
    ASSERT_NE(stage, nullptr);
    // Looks the sprite up at each call instead of keeping a pointer, so it reads whatever escort
    // stands in the slot after the upgrade.
    auto colour = [&](int slot) { return stage->EscortIn(slot)->GetComponentInChildren<engine::SpriteRenderer>()->color; };
    // The stage gets a few frames to apply the escort's colour before it is read.
    game->Step(5);
    EXPECT_FLOAT_EQ(colour(1).r, 0.0f) << "a locked escort stands dark";

    // Too few potions: nothing is spent.
    ui->Tap("ButtonUpgradeHero");
    EXPECT_EQ(PSC::heroeLvl[5], 23);
    EXPECT_EQ(PSC::playerXpPotions(), 1);

    // Two potions more than the price: a remainder of exactly 2 shows that the price was charged
    // once and in full.
    PSC::playerXpPotions(price + 2);
    ui->Tap("ButtonUpgradeHero");
    EXPECT_EQ(PSC::heroeLvl[5], 24);
    EXPECT_EQ(PSC::playerXpPotions(), 2);
    EXPECT_EQ(store().GetInt("heroLevel_5"), 24);
    EXPECT_FALSE(Active("SoldierLock_1"));
    game->Step(5);
    EXPECT_FLOAT_EQ(colour(1).r, 1.0f);
    // The upgrade button was tapped twice, but one event is expected: the refused tap must not
    // report an upgrade.
    const auto sent = EventsNamed("upgradeHero");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Param("heroName"), "Vesta");
    EXPECT_EQ(sent[0].Param("heroLevel"), "24");
}

TEST_F(HeroesWindowTest, AtTheTopLevelTheGainsReadMaxAndTheUpgradeIsOff) {
    // 150 is the top level, where there is no next level to compute a gain or a price from, so all
    // four labels show the same text.
    Own({{HeroeType::Vesta, 150}});
    PSC::heroeSelected = {HeroeType::Vesta, HeroeType::None};
    Open(0);
    const std::string max = engine::Localization::Get("NORMAL/max_big");
    for (const char* gain : {"GainHealth", "GainAttack", "GainDefence", "HeroUpgradePrice"}) EXPECT_EQ(TextOf(gain), max) << gain;
    EXPECT_FALSE(Interactable("ButtonUpgradeHero"));
}

TEST_F(HeroesWindowTest, TheSkinBrowserSelectsAtOnceAndThePreviewWearsIt) {
    Own({{HeroeType::Vesta, 10}, {HeroeType::Gladiator, 10}});
    PSC::heroeSelected = {HeroeType::Vesta, HeroeType::Gladiator};
    // Gives Vesta a second skin before the window opens. The browser steps through owned skins
    // alone, so these two are its whole range.
    HeroesSkinsManager::Instance()->UnlockSkin("Vesta_Awaken");
    UIHeroesMenu* menu = Open(0);
    EXPECT_TRUE(Active("SkinSelectionHeader"));
    EXPECT_FALSE(Active("ButtonSkinStory")) << "the base skin has no story";
    EXPECT_FALSE(Active("ButtonPrevSkin"));
    // There is no confirm step: moving to a skin already stores it. It is also the last one owned,
    // so the next button goes away although Vesta has further skins that are locked.
    ui->Tap("ButtonNextSkin");
    EXPECT_EQ(store().GetString("Vesta_SelectedSkin"), "Vesta_Awaken");
    EXPECT_TRUE(Active("ButtonSkinStory"));
    EXPECT_FALSE(Active("ButtonNextSkin"));

    // The preview: a 512 x 512 target drawn by the stage's camera.
    ASSERT_NE(menu->targetTexture, nullptr);
    EXPECT_EQ(menu->targetTexture->width(), 512);
    EXPECT_EQ(menu->targetTexture->filterMode, engine::FilterMode::Trilinear);
    // The list of drawn shapes is read after an explicit render, so it reflects the skin just
    // picked.
    ASSERT_TRUE(menu->targetTexture->Render());
    bool wearsIt = false;
    for (const auto& shape : menu->targetTexture->shapes()) wearsIt = wearsIt || shape.sprite == "Skins/Vesta_Awaken";
    EXPECT_TRUE(wearsIt);
    // The preview camera draws into its texture and must not become the camera shown on the
    // screen, or the stage would replace the home screen.
    EXPECT_NE(engine::Camera::shown(), menu->cameraPreview.get());

    // A hero with one skin hides the browser.
    ui->Tap("HeroRow_Gladiator");
    EXPECT_FALSE(Active("SkinSelectionHeader"));
    EXPECT_FALSE(Active("ButtonSkinStory"));

    // Taken before the close so that the texture itself can still be asked whether it was
    // released.
    auto target = menu->targetTexture;
    Close(menu);
    EXPECT_FALSE(target->IsCreated()) << "the target lives only while the window is open";
    EXPECT_FALSE(menu->heroPreviewManager->gameObject()->activeSelf());
}

// --- pop-ups ---------------------------------------------------------------------------

TEST_F(HeroesWindowTest, TheRecruitedBannerClosesItsOwnLayerNotTheWindowAbove) {
    Own({{HeroeType::Vesta, 10}});
    engine::GameObject* banner = engine::Resources::Instantiate(AnimationUnlockCharacter::kHeroTemplatePath);
    auto* b = banner->GetComponent<AnimationUnlockCharacter>();
    b->Initialize(*ConfigHeroesData::Load()->heroes.begin());
    EXPECT_EQ(TextOf("TextName"), engine::Localization::Get("MAP/invasion_unit_hero0"));
    // The player opens a window over the banner before its time is up.
    engine::GameObject* above = engine::GameObject::Create("WindowAbove");
    // This layer goes on top of the banner's. Closing whatever is on top when the banner's time
    // runs out would shut the player's window instead.
    const UILayer aboveLayer = layers->AddLayer(above, false);
    engine::Time::SetTimeScale(0);   // paused: the banner runs on real time
    // With the time scale at 0, scaled time stands still, so the banner can end within these 3.2
    // seconds only by counting real time.
    game->StepSeconds(3.2f);
    engine::Time::SetTimeScale(1);
    EXPECT_FALSE(banner->activeSelf());
    EXPECT_TRUE(above->activeSelf());
    EXPECT_TRUE(layers->IsCurrentLayer(aboveLayer));
}

TEST_F(HeroesWindowTest, RecruitPopUpsMarkTheCharacterAndLeadToTheStore) {
    // Makes a new pop-up for each of the three cases, since each is closed in a different way.
    auto recruit = [] {
        return engine::Resources::Instantiate(UIUnlockCharacter::kTemplatePath)->GetComponent<UIUnlockCharacter>();
    };
    UIUnlockCharacter* mercenary = recruit();
    // Goes through the hook that other parts of the game use, while the later cases call
    // Initialize directly.
    HeroHooks::Get().UnlockCharacter(mercenary->gameObject(), ArmyType::Mercenary, 4);
    EXPECT_EQ(store().GetInt("tutorial_mercenary_4"), 1);
    EXPECT_TRUE(layers->IsCurrentLayer(mercenary->layer));
    // Closed and stepped before the next pop-up opens, so that the following back press reaches
    // the new one.
    mercenary->ButtonPressClose();
    game->Step();

    UIUnlockCharacter* arcani = recruit();
    arcani->Initialize(ArmyType::Heroe, 2, nullptr);
    EXPECT_EQ(store().GetInt("tutorial_hero_2"), 1);
    // Without a close callback, back still leads on to the store, which shows in the tutorial
    // flag. The pop-up itself is hidden at once, with no frame in between.
    ui->PressBack();
    EXPECT_TRUE(UIStoreMenu::IsUnlockingTutorial);
    EXPECT_FALSE(arcani->gameObject()->activeSelf());

    // A tavern hero: the close button and the description; back only closes.
    int closed = 0;
    UIUnlockCharacter* tavern = recruit();
    tavern->Initialize(ArmyType::Heroe, 5, [&closed] { ++closed; });
    EXPECT_TRUE(Active("ButtonUnlockClose"));
    EXPECT_FALSE(Active("ButtonUnlockStore"));
    EXPECT_FALSE(TextOf("TextDescription").empty());
    // The previous pop-up left this flag set. It has to be cleared here, or the last check could
    // not tell whether the tavern hero's back press set it.
    UIStoreMenu::IsUnlockingTutorial = false;
    ui->PressBack();
    // Exactly one call: back must run the callback and must not run it again while the pop-up
    // closes.
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(UIStoreMenu::IsUnlockingTutorial);
}

TEST_F(HeroesWindowTest, TheSkinRewardOpensTheHeroWearingTheNewSkin) {
    Own({{HeroeType::DravikanCommander, 5}, {HeroeType::Vesta, 10}});
    // Vesta sits in the second slot, so a window that simply opened on the first slot would show
    // the wrong hero.
    PSC::heroeSelected = {HeroeType::DravikanCommander, HeroeType::Vesta};
    HeroesSkinsManager::Instance()->UnlockSkin("Vesta_Awaken");   // the archery victory granted it
    EventDefinition won;
    won.heroName = "Vesta";
    won.skinAwarded = "Vesta_Awaken";
    won.eventPortrait = "../Secret";   // a remote name that is no plain name is not loaded
    won.eventTitle = "VESTA/awaken_title";
    auto* reward = engine::Resources::Instantiate(UISkinAwarded::kTemplatePath)->GetComponent<UISkinAwarded>();
    reward->Setup(won);
    // The name with a path in it is refused, so the image keeps the sprite that came with the
    // template.
    EXPECT_EQ(FindComponent<engine::Image>("SkinPortrait")->sprite, "SkinPortrait");
    ui->Tap("ButtonNewSkinHeroes");
    auto* menu = engine::FindObjectOfType<UIHeroesMenu>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->unitSelected->heroType, HeroeType::Vesta);
    // The test unlocked the skin but never selected it, so the tap on the reward's button has to
    // make and store the pick.
    EXPECT_EQ(store().GetString("Vesta_SelectedSkin"), "Vesta_Awaken");
    EXPECT_EQ(TextOf("SkinName"), engine::Localization::Get("VESTA/awaken_title"));
    // The pop-up is gone after the next frame, once the heroes window is already open.
    game->Step();
    EXPECT_EQ(engine::FindObjectOfType<UISkinAwarded>(), nullptr);
}

TEST_F(HeroesWindowTest, TheMainScenesRewardPopUpShowsTheEventJustPlayed) {
    auto* arena = engine::GameObject::Create("Arena")->AddComponent<ColliseumEventsManager>();
    arena->LoadEvents(nullptr);
    EventDefinition won;
    won.eventID = "Won";
    won.eventStartWave = 1;
    won.eventEndWave = 2;
    won.eventPortrait = "Card_Won";
    won.eventTitle = "VESTA/awaken_title";
    // Starting the wave makes this the arena's current event. The hook below receives just the
    // pop-up, so the event has to come from the arena.
    arena->StartEventWave(won);
    engine::GameObject* popup = engine::Resources::Instantiate(UISkinAwarded::kTemplatePath);
    ArenaHooks::Get().SetupSkinAwarded(popup);
    // A plain portrait name is completed with the arena's sprite folder.
    EXPECT_EQ(FindComponent<engine::Image>("SkinPortrait")->sprite, "Sprites/Colliseum/Card_Won");
    EXPECT_EQ(TextOf("SkinName"), engine::Localization::Get("VESTA/awaken_title"));
}

} // namespace
