/*
 * Draws the world map's balances, mode, regions and badges from saved progress, and turns button
 * presses into windows, mode switches and scene changes. Awake finds the services, draws the first
 * state and registers the display; Start completes what depends on other objects. SetMapMode is
 * the central redraw: it reads MapController::mapMode and isInEgypt, so both must be changed
 * before it is called. Most handlers first check that no idle screen is required, and the city
 * handlers also need the base layer on top. First-use hints are remembered in PlayerPrefs.
 */
#include "map/UIMapController.h"

#include <algorithm>

#include "battle/hooks/BankHooks.h"
#include "battle/hooks/HeroHooks.h"
#include "battle/hooks/HomeRewardHooks.h"
#include "battle/hooks/OfferHooks.h"
#include "battle/hooks/StoreHooks.h"
#include "battle/MainController.h"
#include "battle/TutorialController.h"
#include "engine/Engine.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Tween.h"
#include "engine/TweenUI.h"
#include "framework/MusicController.h"
#include "framework/SfxUIController.h"
#include "framework/TarvelEngine.h"
#include "framework/TarvelFormatter.h"
#include "framework/TarvelInjector.h"
#include "framework/UILayersController.h"
#include "framework/UIManager.h"
#include "map/CityIcon.h"
#include "map/MapController.h"
#include "map/Touch_Map.h"
#include "map/UIDefendColonyMenu.h"
#include "map/UIWindowAttack.h"
#include "map/UIWindowUpgradeColony.h"
#include "framework/NumberPattern.h"
#include "services/AchievementsController.h"
#include "services/AnalyticEvents.h"
#include "state/ConfigPrefsController.h"
#include "state/PlayerSaveController.h"

using PSC = PlayerSaveController;
using C = ConfigPrefsController;
using engine::PlayerPrefs;

namespace {
// The force flag counts as completion of whatever step is asked. Otherwise the step indexes the
// saved array directly, so it must lie within it.
bool StepDone(int step) {
    return TutorialController::forceTutorialDone || PSC::tutorialSteps[static_cast<size_t>(step)];
}

// Accepts null, so callers can pass scene references that may be unset.
void Show(engine::GameObject* go, bool visible) {
    if (go) go->SetActive(visible);
}
} // namespace

// --- lifecycle -------------------------------------------------------------------------------

void UIMapController::Awake() {
    // A reference already set in the scene wins; the lookup just fills a gap.
    if (!tutorialController) tutorialController = GetComponent<TutorialController>();
    if (!mapController) mapController = GetComponent<MapController>();
    sfxUIController = TarvelInjector::the().TryGet<SfxUIController>();
    achievementsController = TarvelInjector::the().TryGet<AchievementsController>();
    musicController = TarvelInjector::the().TryGet<MusicController>();
    uiLayersController = TarvelInjector::the().TryGet<UILayersController>();
    tarvelEngine = TarvelInjector::the().TryGet<TarvelEngine>();
    uiManager = TarvelInjector::the().TryGet<UIManager>();
    if (!touchMap) touchMap = TarvelInjector::the().TryGet<Touch_Map>();
    // Found before SetMapMode runs below, since that puts the mode's sprite on this image.
    if (auto* banner = transformBannerMode.get()) imageBannerMode = banner->GetComponent<engine::Image>();
    UpdateTopStats();
    SetKovranCompleted();
    SetMapMode();
    UpdateUIGems(false);
    if (auto* layers = uiLayersController.get()) layers->SetBaseLayer(gameObject());
    Show(mapMenuButtons.get(), StepDone(26));
    TarvelInjector::the().SetObject<UIMapController>(this);
}

// Looks for the windows and touch map that are still unset, then draws the badges and region
// buttons. The upgrade and attack handlers search once more for their window if it is still unset.
void UIMapController::Start() {
    if (!uiWindowAttack) uiWindowAttack = TarvelInjector::the().TryGet<UIWindowAttack>();
    if (!uiWindowUpgradeColony) uiWindowUpgradeColony = TarvelInjector::the().TryGet<UIWindowUpgradeColony>();
    if (!touchMap) touchMap = TarvelInjector::the().TryGet<Touch_Map>();
    CheckUnlockedCharacter();
    UpdateNotifications();
    UpdateRegionChangeButtons();
}

void UIMapController::OnDestroy() {
    // Unregisters only itself, so a display that has taken its place stays registered.
    if (TarvelInjector::the().TryGet<UIMapController>() == this) TarvelInjector::the().RemoveObject<UIMapController>(false);
}

void UIMapController::Update() {
    auto* layers = uiLayersController.get();
    // The back key leaves the map only once step 27 is done and no other layer lies on top;
    // otherwise the key is not taken here.
    if (!layers || !StepDone(27) || !layers->onBaseLayer()) return;
    if (layers->TakeBackKey(layers->currentLayer())) ButtonMainMenu();
}

void UIMapController::OnApplicationPause(bool paused) {
    // Runs on return to the game, not on leaving it.
    if (!paused) BankHooks::Get().ClearBankRewardCalculated();
}

bool UIMapController::OnBaseLayerAndIdle() const {
    if (HomeRewardHooks::Get().IsRequiredIdleScreen()) return false;
    auto* layers = uiLayersController.get();
    // Without a layers controller the map counts as the base layer, so the handlers keep working.
    return !layers || layers->onBaseLayer();
}

// The number is an SfxUI value that callers cast to int. Without a sound controller the click is
// silent.
void UIMapController::Click(int sfx) {
    if (auto* s = sfxUIController.get()) s->PlaySound(static_cast<SfxUI>(sfx));
}

// --- balances and completion -----------------------------------------------------------------

void UIMapController::UpdateTopStats() {
    // Gold is kept as a float and rounded down for display, so 99.9 is shown as 99 and the player
    // never sees more than they have.
    if (auto* t = textMoney.get()) t->text = TarvelFormatter::FormatNumber(std::floor(PSC::playerMoney()));
}

void UIMapController::UpdateUIGems(bool isAddingNew) {
    // This can only hide the button; nothing here shows it again once the step is done.
    if (PlayerPrefs::GetInt("tutorialStep_27", 0) != 1) Show(buttonMoreGems.get(), false);
    if (isAddingNew) {
        Click(static_cast<int>(SfxUI::CrystalsWon));
        if (auto* icon = transformGems.get()) {
            // A second gain may arrive during the pulse. Ending the old tween and resetting the
            // scale to 1 keeps the icon from growing out of a half-finished size. Two yoyo loops
            // go to 1.5 and back in 0.8 s.
            engine::Tween::Kill(icon);
            icon->transform()->localScale = {1, 1, 1};
            engine::Tween::Scale(icon->transform(), 1.5f, 0.4f).SetLoops(2, engine::LoopType::Yoyo);
        }
    }
    if (auto* t = textGems.get()) t->text = TarvelFormatter::FormatNumber(static_cast<float>(PSC::playerGems()));
}

void UIMapController::SetKovranCompleted() {
    const float c = PSC::GetKovranCompleted();
    // Completion is a percentage while the bar takes 0 to 1, so 25 fills it to 0.25.
    if (auto* bar = imageBarKovran.get()) bar->fillAmount = c / 100.0f;
    if (auto* t = textBarKovran.get())
        t->text = NumberPattern::Format(c, "##0.##") + "% " + engine::Localization::Get("MAP/kovran_complete");
}

// --- mode ----------------------------------------------------------------------------------------

int UIMapController::CountColonies() {
    // Starts at index 1, so entry 0 never counts, and stops at the unlock number. The result
    // answers whether the mode is unlocked, not how many colonies there are: with 5 required, 8
    // conquered cities return 5.
    int colonies = 0;
    for (size_t i = 1; i < PSC::CitiesConquered.size() && colonies < C::colonyColoniesRequiredToUnlock; ++i)
        if (PSC::CitiesConquered[i]) ++colonies;
    return colonies;
}

bool UIMapController::HasConqueredAnEgyptianCity() const {
    // Indices from 121 up are the Egyptian cities. If the array ends before that, the loop does
    // not run and the answer is false.
    for (size_t i = 121; i < PSC::CitiesConquered.size(); ++i)
        if (PSC::CitiesConquered[i]) return true;
    return false;
}

void UIMapController::PulseGlow(engine::Image* glow) {
    if (!glow) return;
    glow->gameObject()->SetActive(true);
    // SetMapMode may ask for the same glow repeatedly. The old tween is ended first and the colour
    // reset to full, so pulses neither stack nor start from a faded value.
    engine::Tween::Kill(glow);
    glow->color = engine::Color::white();
    engine::TweenUI::Color(glow, engine::Color{1, 1, 1, 0.25f}, 0.4f)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetUpdate(true);
}

void UIMapController::StopGlow(engine::Image* glow) {
    if (!glow) return;
    // The pulse loops without end, so it has to be ended here as well as hidden.
    engine::Tween::Kill(glow);
    glow->gameObject()->SetActive(false);
}

// Redraws everything that depends on the mode. The button for the other mode is shown only when
// enough colonies are conquered, and the one for the current mode is hidden.
void UIMapController::SetMapMode() {
    const int colonies = CountColonies();
    const bool unlocked = colonies >= C::colonyColoniesRequiredToUnlock;
    if (MapController::mapMode == MapMode::Invasion) {
        if (auto* banner = imageBannerMode.get()) banner->sprite = spriteBannerMode[0];
        if (auto* t = textBannerMode.get()) t->text = engine::Localization::Get("MAP/banner_attack");
        // Egypt offers no defence until one of its cities is conquered, even if colonies elsewhere
        // have already unlocked the mode.
        if (isInEgypt && !HasConqueredAnEgyptianCity()) {
            Show(buttonDefendColony.get(), false);
            Show(buttonAttackColony.get(), false);
            StopGlow(imageGlowDefendColony.get());
        } else {
            Show(buttonDefendColony.get(), unlocked);
            if (unlocked) {
                // The glow draws attention to the button until its first press, when
                // ButtonDefendColonyMode stores 1 under this key.
                if (PlayerPrefs::GetInt(kTutorialDefendModeKey, 0) == 1)
                    StopGlow(imageGlowDefendColony.get());
                else
                    PulseGlow(imageGlowDefendColony.get());
            }
            Show(buttonAttackColony.get(), false);
        }
        ShowVictories(MapController::ComingFromInvasionVictory);
        // Cleared once used, so the next redraw does not present the same victory as new.
        MapController::ComingFromInvasionVictory = false;
        if (auto* banner = transformBannerMode.get())
            if (auto* rect = banner->GetComponent<engine::RectTransform>()) {
                // A redraw during the slide would otherwise leave two tweens moving the banner. It
                // restarts at x 280 and settles at -4 in 0.75 s.
                engine::Tween::Kill(rect);
                rect->SetAnchoredPosition({280, 0});
                engine::TweenUI::AnchoredPosition(rect, {-4, 0}, 0.75f).SetEase(engine::Ease::OutSine);
            }
    } else {
        if (auto* banner = imageBannerMode.get()) banner->sprite = spriteBannerMode[1];
        if (auto* t = textBannerMode.get()) t->text = engine::Localization::Get("MAP/banner_defend");
        Show(buttonAttackColony.get(), unlocked);
        Show(buttonDefendColony.get(), false);
    }
    UpdateIconUnlockEgypt();
    UpdateGoToEgyptButtonGlow();
}

void UIMapController::ShowVictories(bool isAddingVictory) {
    static constexpr const char* kPath = "Canvas/CanvasVictoriesMap";
    // The victory track is its own subsystem's; without it the map shows none.
    if (!engine::Resources::HasTemplate(kPath)) return;
    engine::GameObject* canvas = engine::Resources::Instantiate(kPath);
    if (canvas) HomeRewardHooks::Get().ShowVictories(canvas, isAddingVictory);
}

void UIMapController::UpdateIconUnlockEgypt() {
    // City 11 is the one that opens Egypt; UpdateRegionChangeButtons tests the same entry.
    Show(IconUnlockEgypt.get(), MapController::mapMode == MapMode::Invasion && !PSC::CitiesConquered[11]);
}

void UIMapController::UpdateGoToEgyptButtonGlow() {
    engine::GameObject* egypt = buttonGoToEgypt.get();
    if (egypt && egypt->activeSelf() && PlayerPrefs::GetInt(kTutorialGoToEgyptKey, 0) == 1)
        StopGlow(imageGlowGoToRegion.get());
    else
        PulseGlow(imageGlowGoToRegion.get());
}

void UIMapController::ButtonDefendColonyMode() {
    if (HomeRewardHooks::Get().IsRequiredIdleScreen()) return;
    Click(static_cast<int>(SfxUI::ClickDefault));
    // The key is stored before the transition starts, so the redraw at its end already finds it
    // and stops the glow.
    if (PlayerPrefs::GetInt(kTutorialDefendModeKey, 0) == 0) {
        PlayerPrefs::SetInt(kTutorialDefendModeKey, 1);
        PSC::CheckpointSave();
    }
    AnimationTransitionStart();
}

void UIMapController::AnimationTransitionStart() {
    // Presses during a running transition are ignored; a second one would switch the mode back.
    if (makingTransition) return;
    makingTransition = true;
    engine::Image* fade = imageTransition.get();
    // With no fade image the mode switches at once.
    if (!fade) {
        AnimationTransitionFinish();
        return;
    }
    engine::Tween::Kill(fade);
    fade->gameObject()->SetActive(true);
    // Starts fully transparent, so activating the image does not flash black before the fade
    // begins.
    fade->color = engine::Color{0, 0, 0, 0};
    engine::TweenUI::Alpha(fade, 1.0f, kTransitionTime).SetUpdate(true).OnComplete([this] { AnimationTransitionFinish(); });
}

void UIMapController::AnimationTransitionFinish() {
    // The guard holds through the fade back, so one press makes one switch.
    if (engine::Image* fade = imageTransition.get()) {
        // The fade back outlasts this call, so the callback checks that the display still exists
        // before clearing the guard.
        engine::Ref<UIMapController> self(this);
        engine::TweenUI::Alpha(fade, 0.0f, kTransitionTime).SetUpdate(true).OnComplete([self] {
            if (auto* display = self.get()) display->makingTransition = false;
        });
    } else {
        makingTransition = false;
    }
    // Runs when the screen is covered, which hides the change. The mode must change first because
    // SetMapMode draws whatever mode it finds.
    if (auto* map = mapController.get()) map->ChangeMapMode();
    SetMapMode();
}

// --- regions ---------------------------------------------------------------------------------

void UIMapController::UpdateRegionChangeButtons() {
    // Before city 11 is conquered neither button shows; after that, just the one leading to the
    // other region does.
    const bool open = PSC::CitiesConquered[11];
    Show(buttonGoToEgypt.get(), open && !isInEgypt);
    Show(buttonGoToDravik.get(), open && isInEgypt);
}

void UIMapController::ButtonGoToOtherRegion() {
    if (isInEgypt) {
        if (auto* cam = touchMap.get()) cam->GoToDravik();
        // Changed before the two redraws below, which both read it.
        isInEgypt = false;
        UpdateRegionChangeButtons();
        SetMapMode();
    } else {
        if (auto* cam = touchMap.get()) cam->GoToEgypt();
        isInEgypt = true;
        UpdateRegionChangeButtons();
        if (!HasConqueredAnEgyptianCity()) {
            // Defence has nothing to show in a region without conquered cities, so arriving in
            // that mode switches back to invasion.
            if (MapController::mapMode == MapMode::DefendColony) {
                if (auto* map = mapController.get()) map->ChangeMapMode();
                SetMapMode();
            }
            // Needed on its own because a player who arrives in invasion mode skips the SetMapMode
            // call above, and the buttons would keep their state from the other region.
            Show(buttonDefendColony.get(), false);
            Show(buttonAttackColony.get(), false);
        }
    }
    // The first region change, in either direction, ends the hint and saves that.
    if (PlayerPrefs::GetInt(kTutorialGoToEgyptKey, 0) == 0) {
        StopGlow(imageGlowGoToRegion.get());
        PlayerPrefs::SetInt(kTutorialGoToEgyptKey, 1);
        PSC::CheckpointSave();
    }
}

// --- badges ----------------------------------------------------------------------------------

bool UIMapController::AnyHeroUnlocked() const {
    return std::any_of(PSC::heroeLvl.begin(), PSC::heroeLvl.end(), [](int level) { return level >= 1; });
}

void UIMapController::UpdateNotifications() {
    heroNotificationCount = 0;
    // Level 0 means a hero is still locked. They are counted only after the tutorial wave has
    // passed: at exactly that wave the count stays 0.
    if (PSC::playerWave() > C::heroTutorialWaveUnlock)
        for (int level : PSC::heroeLvl)
            if (level == 0) ++heroNotificationCount;
    const float completed = PSC::GetKovranCompleted();
    mercenaryNotificationCount = 0;
    for (int i = 0; i < PSC::kMercenaries; ++i) {
        if (PSC::UnitsTechMercenary[static_cast<size_t>(i)]) continue;
        // Counts just mercenaries whose key is already 1. Those still at 0 belong to
        // CheckUnlockedCharacter, so nobody is handled by both.
        if (PlayerPrefs::GetInt("tutorial_mercenary_" + std::to_string(i), 0) != 1) continue;
        // A requirement of 20 is met at 25 percent completion and also at exactly 20.
        if (C::storeRequirementMercenary[static_cast<size_t>(i)] <= completed) ++mercenaryNotificationCount;
    }
    if (auto* t = heroNotificationText.get()) t->text = std::to_string(heroNotificationCount);
    if (auto* t = mercenaryNotificationText.get()) t->text = std::to_string(mercenaryNotificationCount);
    // The hero badge needs a second condition: if every hero is at level 0, the count is positive
    // but the badge stays hidden.
    Show(heroNotificationButton.get(), heroNotificationCount > 0 && AnyHeroUnlocked());
    Show(mercenaryNotificationButton.get(), mercenaryNotificationCount > 0);
}

// Introduces the first mercenary, in index order, who is not owned, has key 0 and meets the
// completion requirement. The return after the match limits this to one popup per call; others
// wait for a later one.
void UIMapController::CheckUnlockedCharacter() {
    const float completed = PSC::GetKovranCompleted();
    for (int i = 0; i < PSC::kMercenaries; ++i) {
        if (PSC::UnitsTechMercenary[static_cast<size_t>(i)]) continue;
        if (PlayerPrefs::GetInt("tutorial_mercenary_" + std::to_string(i), 0) != 0) continue;
        if (C::storeRequirementMercenary[static_cast<size_t>(i)] > completed) continue;
        static constexpr const char* kPath = "Canvas/Character/CanvasNewCharacter";
        if (engine::Resources::HasTemplate(kPath)) {
            engine::GameObject* popup = engine::Resources::Instantiate(kPath);
            if (popup) HeroHooks::Get().UnlockCharacter(popup, ArmyType::Mercenary, i);
        }
        return;
    }
}

void UIMapController::ButtonHeroNotification() {
    if (!OnBaseLayerAndIdle()) return;
    Click(static_cast<int>(SfxUI::ClickDefault));
    // Below the tutorial wave the store opens at index 0, from that wave on at index 2.
    ButtonPressStore(PSC::playerWave() < C::heroTutorialWaveUnlock ? 0 : 2);
}

void UIMapController::ButtonMercenaryNotification() {
    Click(static_cast<int>(SfxUI::ClickDefault));
    ButtonPressStore(3);
}

// --- store, inventory, offers, back ---------------------------------------------------------------

void UIMapController::ButtonPressStore(int menuIndexOpen) {
    if (HomeRewardHooks::Get().IsRequiredIdleScreen()) return;
    HideOffer();
    Click(static_cast<int>(SfxUI::ClickDefault));
    // The manager may have been missing in Awake, so it is looked up again. If there is still
    // none, the press ends without a store.
    if (!uiManager) uiManager = TarvelInjector::the().TryGet<UIManager>();
    auto* manager = uiManager.get();
    if (!manager) return;
    engine::GameObject* store = manager->OpenWindow(Window::Store);
    if (store) StoreHooks::Get().InitializeStore(store, menuIndexOpen);
}

void UIMapController::ButtonPressInventory() {
    if (HomeRewardHooks::Get().IsRequiredIdleScreen()) return;
    if (engine::Resources::HasTemplate("UI/Inventory"))
        engine::Resources::Instantiate("UI/Inventory");
    else
        engine::Log::Warning("UIMapController: no card inventory at UI/Inventory");
    HideOffer();
}

void UIMapController::ShowOffer() {
    if (OfferHooks::Get().HasOfferPacksManager()) OfferHooks::Get().TryShowOfferPack();
}

void UIMapController::HideOffer() { OfferHooks::Get().HideOfferPackPopup(); }

void UIMapController::CheckAchievements() {
    if (auto* achievements = achievementsController.get()) achievements->CheckAchievementsMap();
}

void UIMapController::ButtonMainMenu() {
    if (HomeRewardHooks::Get().IsRequiredIdleScreen()) return;
    Click(static_cast<int>(SfxUI::ClickClose));
    // Set before the scene loads, because objects in the main scene, such as the income ticker,
    // read it in their Awake.
    MainController::worldScreen = WorldScreen::Upgrade;
    if (auto* music = musicController.get()) music->ChangeTrack(MusicController::UPGRADE_INDEX);
    // Saved while the map is still loaded, before the scene is replaced.
    if (auto* engineObject = tarvelEngine.get()) engineObject->AutoSave();
    engine::SceneManager::LoadScene("MainScene");
}

void UIMapController::ButtonCloseMenu() {
    // Does anything only during step 26, so the tutorial cannot be advanced twice or out of order
    // from here.
    if (TutorialController::CurrentStep() != 26) return;
    TutorialAnalyticEvent::Instance()->Send(31);
    if (auto* map = mapController.get())
        if (CityIcon* first = map->City(1)) {
            // Ends any tween on the first city and gives it a fixed scale of 0.5, since a tween
            // stopped midway would leave it at some size in between.
            engine::Tween::Kill(first->gameObject());
            first->transform()->localScale = {0.5f, 0.5f, 0.5f};
        }
    if (auto* tutorial = tutorialController.get()) tutorial->ActivateStep(27);
}

// --- city handlers ---------------------------------------------------------------------------

void UIMapController::ButtonCityUpgrade(CityIcon* cityIcon) {
    if (!OnBaseLayerAndIdle()) return;
    HideOffer();
    Click(static_cast<int>(SfxUI::ClickDefault));
    if (TutorialController::CurrentStep() == 25) TutorialAnalyticEvent::Instance()->Send(30);
    if (!uiWindowUpgradeColony) uiWindowUpgradeColony = TarvelInjector::the().TryGet<UIWindowUpgradeColony>();
    if (auto* window = uiWindowUpgradeColony.get()) {
        // The city is assigned before the refresh, and the refresh comes before opening, so the
        // window does not appear with the previous city's values.
        window->cityIcon = cityIcon;
        window->UpdateWindow(false);
        window->OpenWindow();
    }
}

// Receives no city, so the attack window has to know its target by other means.
void UIMapController::ButtonCityAttack() {
    if (!OnBaseLayerAndIdle()) return;
    HideOffer();
    Click(static_cast<int>(SfxUI::ClickDefault));
    if (!uiWindowAttack) uiWindowAttack = TarvelInjector::the().TryGet<UIWindowAttack>();
    if (auto* window = uiWindowAttack.get()) window->OpenWindow();
    // The window is opened first, so step 21 starts with it already requested.
    if (TutorialController::CurrentStep() == 20) {
        TutorialAnalyticEvent::Instance()->Send(25);
        if (auto* tutorial = tutorialController.get()) tutorial->ActivateStep(21);
    }
}

void UIMapController::ButtonCityDefend(CityIcon* cityIcon) {
    // The null check matters because the city's index is read below to look up its stars.
    if (!OnBaseLayerAndIdle() || !cityIcon) return;
    HideOffer();
    Click(static_cast<int>(SfxUI::ClickDefault));
    if (!uiManager) uiManager = TarvelInjector::the().TryGet<UIManager>();
    auto* manager = uiManager.get();
    if (!manager) return;
    // Two stars still open the battle dialog; three or more open the defended variant.
    const bool done = PSC::CitiesStars[static_cast<size_t>(cityIcon->cityIndex)] >= 3;
    engine::GameObject* window = manager->OpenWindow(done ? Window::DefendColonyDone : Window::DefendColony);
    if (!window) return;
    if (auto* menu = window->GetComponent<UIDefendColonyMenu>())
        menu->Initialize(cityIcon, this, sfxUIController.get());
}

void UIMapController::GiveCrystals(int amount) {
    // An amount of zero or less creates nothing.
    for (int i = 0; i < amount; ++i) engine::Resources::Instantiate("Canvas/CanvasVictoryCrystals");
}
