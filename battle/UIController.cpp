/*
 * Runs the battle display: it lays out the panels for the current world screen, refreshes bars,
 * texts and buttons each frame, and turns button presses into calls on the main, upgrades and
 * defences controllers. ChangeScreen picks the canvas of a screen; Update then keeps its meters
 * current from the save data and the companion controllers. Building purchases go through Buy,
 * which applies the same price and permission rules that grey the buttons. Many handlers also read
 * the tutorial step and move it on. Companion references are filled lazily by TakeCompanions, so
 * many handlers call it first.
 */
#include "battle/UIController.h"

#include <algorithm>
#include <cmath>

#include "battle/CatapultController.h"
#include "battle/DefencesController.h"
#include "battle/MainController.h"
#include "battle/TimeController.h"
#include "battle/Touch_Battle.h"
#include "map/Touch_Map.h"
#include "map/UIIncomeColonies.h"
#include "map/UIMapController.h"
#include "battle/TowerController.h"
#include "battle/TutorialController.h"
#include "battle/UpgradesController.h"
#include "state/HeroUnitData.h"
#include "battle/WaveController.h"
#include "battle/hooks/BankHooks.h"
#include "battle/hooks/CardsHooks.h"
#include "battle/hooks/HomeRewardHooks.h"
#include "battle/hooks/HeroHooks.h"
#include "battle/hooks/StoreHooks.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Numbers.h"
#include "engine/PlayerPrefs.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Tween.h"
#include "framework/MusicController.h"
#include "framework/SfxUIController.h"
#include "framework/TarvelEventHandler.h"
#include "framework/TarvelInjector.h"
#include "framework/UIGenericDialog.h"
#include "framework/UILayersController.h"
#include "framework/UIManager.h"
#include "progression/UIBallistaMenu.h"
#include "progression/UICatapultMenu.h"
#include "progression/UIGeneralTechnology.h"
#include "services/AnalyticEvents.h"
#include "services/AnalyticUserProperties.h"
#include "state/BalancePrefsController.h"
#include "state/ConfigPrefsController.h"
#include "state/EnemyPrefsController.h"
#include "state/PlayerSaveController.h"

using engine::GameObject;
using engine::Vec3;

namespace {

using P = PlayerSaveController;
using C = ConfigPrefsController;

// The screen as a number, tested throughout. ChangeScreen shows canvasUpgrade for 0, canvasDefence
// for 1 and 5, canvasInvasion for 2, canvasAttack for 3 and canvasDefendColony for 4; the odd
// numbers 1, 3 and 5 are the battles. Reordering WorldScreen would change the meaning of these
// tests without a compile error.
int Screen() { return static_cast<int>(MainController::worldScreen); }
// Leaves out 2 and 3, the invasion screens, where the city and its defences are the enemy's.
bool PlayerScreen(int s) { return s == 0 || s == 1 || s == 4 || s == 5; }
// True when forced or when the last flag is set; the flags before it are not looked at.
// CurrentStep gives -1 when forced and 28 when all flags are set, so a comparison with a fixed
// step from 0 to 27 fails in both cases.
bool TutorialDone() { return TutorialController::forceTutorialDone || P::tutorialSteps[P::kTutorialSteps - 1]; }
int TutorialStep() { return TutorialController::CurrentStep(); }

template <class T>
T* Service() {
    return TarvelInjector::the().InjectInstance<T>();
}

// The number sent belongs to the analytics series and is not the tutorial step: the next-wave
// press at step 0 sends 4, and at step 6 it sends 8. Keep the two series apart when steps change.
void SendTutorial(int step) { TutorialAnalyticEvent::Instance()->Send(step); }

engine::Text* TextOf(const engine::Ref<engine::Text>& t) { return t.get(); }

void SetText(const engine::Ref<engine::Text>& t, const std::string& value) {
    if (engine::Text* text = TextOf(t)) text->text = value;
}

void SetFill(const engine::Ref<engine::Image>& i, float value) {
    // Clamped so that a ratio past the end, such as 6 / 5 = 1.2, is drawn as a full bar.
    if (engine::Image* image = i.get()) image->fillAmount = std::clamp(value, 0.0f, 1.0f);
}

void Show(engine::Button* b, bool show) {
    if (b) b->gameObject()->SetActive(show);
}

template <size_t N>
bool AnyBelow(const std::vector<int>& list, int max) {
    return std::any_of(list.begin(), list.end(), [max](int v) { return v < max; });
}

// Counts the entries above 2, the mark of a bought unit technology in this display: {3, 3, 1, 0}
// gives 2.
template <size_t N>
int CountBought(const std::array<int, N>& line) {
    return static_cast<int>(std::count_if(line.begin(), line.end(), [](int v) { return v > 2; }));
}

} // namespace

// --- creation ---------------------------------------------------------------------------

void UIController::Awake() {
    // Registered first, so that what is created or woken below can already find the display
    // through the injector.
    TarvelInjector::the().SetObject<UIController>(this);
    // An aim left open by an earlier scene never carries into this one.
    DefencesController::ClearAim();
    // A scene that already has its stats canvas keeps it; otherwise the display is made from the
    // template under this object. Either way it has to be there before LayOutForScreen, which
    // moves its panels.
    if (!canvasStats && engine::Resources::HasTemplate(kDisplayTemplatePath))
        engine::Resources::Instantiate(kDisplayTemplatePath, gameObject()->transform());
    if (!touchBattle) touchBattle = GetComponent<Touch_Battle>();
    if (!touchBattle) touchBattle = gameObject()->AddComponent<Touch_Battle>();
    if (GameObject* bar = playerWarcryBar.get()) bar->SetActive(false);
    LayOutForScreen();
    // Starting with the two equal keeps the first Update from switching transformOptionsBattle; a
    // later change of pauseEnabled does that.
    appliedPauseEnabled_ = pauseEnabled;
}

void UIController::SetTowerAmmoSprite(int slot, TowerAmmoType type) {
    // Slots run from 0 to 5 and others are ignored. The lowest bit of the type picks one of two
    // pictures, so the sprite index cannot leave 0 and 1.
    if (slot < 0 || slot >= 6) return;
    if (engine::Button* b = buttonUpgradeTower[static_cast<size_t>(slot)].get())
        if (auto* image = b->GetComponent<engine::Image>()) image->sprite = spriteTowerAmmo[static_cast<size_t>(type) & 1];
}

void UIController::SetCatapultAmmoSprite(int slot, CatapultAmmoType type) {
    if (slot < 0 || slot >= 2) return;
    if (engine::Button* b = buttonUpgradeCatapult[static_cast<size_t>(slot)].get())
        if (auto* image = b->GetComponent<engine::Image>()) image->sprite = spriteCatapultAmmo[static_cast<size_t>(type) & 1];
}

// Called from Awake. From screen 2 up each call makes another card panel, so this must not be used
// as a refresh.
void UIController::LayOutForScreen() {
    const int s = Screen();
    // Home screens count gold and gems in the defence texts, the others in the attack ones.
    SetActive(transformMoney, s < 2);
    SetActive(transformMoney_Attack, s >= 2);
    SetActive(transformGemDefence, s < 2);
    // The attack gems text has no reference to its group, so the group is reached as the text's
    // parent and switched as a whole.
    if (engine::Text* gems = playerGemsAttack.get())
        if (engine::Transform* group = gems->transform()->parent()) group->gameObject()->SetActive(s >= 2);
    if (s < 2) return;
    // Invasions and colony defences both offer the card slots.
    if (engine::Resources::HasTemplate(kCardPanelPath)) engine::Resources::Instantiate(kCardPanelPath);
    // Pins a panel to a corner by giving anchors and pivot the same point. The offset is read
    // before the anchors change: with move false the panel keeps its old offset, now measured from
    // the new corner.
    auto corner = [](GameObject* go, engine::Vec2 anchor, engine::Vec2 at, bool move) {
        if (!go) return;
        auto* rect = engine::RectTransform::Of(go);
        const engine::Vec2 keep = rect->anchoredPosition();
        rect->anchorMin = rect->anchorMax = rect->pivot = anchor;
        rect->SetAnchoredPosition(move ? at : keep);
    };
    corner(transformLife.get(), {1, 1}, {-10, -5}, true);
    SetActive(transformExp, false);
    corner(transformMoney_Attack.get(), {0, 1}, {10, 0}, true);
    // On the invasion screens the warcry panel goes to the top left with the offset it had; on the
    // colony screens it hangs at the top right, 160 units down.
    if (s == 2 || s == 3)
        corner(transformWarcry.get(), {0, 1}, {}, false);
    else
        corner(transformWarcry.get(), {1, 1}, {-35, -160}, true);
    // The gate's bar holds the top-right corner here: the options go under it,
    // whole on screen and clear of the wave bar.
    corner(transformOptionsBattle.get(), {1, 1}, {-10, -75}, true);
    corner(transformOptionsInvasionDefense.get(), {1, 1}, {-10, -75}, true);
}

void UIController::Start() {
    TakeCompanions();
    // The defences' half of the display runs the aim and the volley; a scene
    // that did not add it gets it here, once the scene is built.
    if (!defencesController) defencesController = gameObject()->AddComponent<DefencesController>();
    // The ammunition pictures of the slot buttons.
    const int s = Screen();
    // On the home screen the ammunition comes from the player's save. On screen 4 it comes from
    // EnemyPrefsController, whose lists can be shorter than the button rows and therefore bound
    // the loops as well. On other screens the buttons keep the pictures they have.
    if (s == 0) {
        for (size_t i = 0; i < buttonUpgradeTower.size(); ++i)
            if (engine::Button* b = buttonUpgradeTower[i].get())
                if (auto* img = b->GetComponent<engine::Image>()) img->sprite = spriteTowerAmmo[static_cast<size_t>(P::TowerAmmo[i]) & 1];
        for (size_t i = 0; i < buttonUpgradeCatapult.size(); ++i)
            if (engine::Button* b = buttonUpgradeCatapult[i].get())
                if (auto* img = b->GetComponent<engine::Image>())
                    img->sprite = spriteCatapultAmmo[static_cast<size_t>(P::CatapultAmmo[i]) & 1];
    } else if (s == 4) {
        const auto& towers = EnemyPrefsController::TowerAmmo;
        for (size_t i = 0; i < buttonUpgradeTower.size() && i < towers.size(); ++i)
            if (engine::Button* b = buttonUpgradeTower[i].get())
                if (auto* img = b->GetComponent<engine::Image>()) img->sprite = spriteTowerAmmo[static_cast<size_t>(towers[i]) & 1];
        const auto& cats = EnemyPrefsController::CatapultAmmo;
        for (size_t i = 0; i < buttonUpgradeCatapult.size() && i < cats.size(); ++i)
            if (engine::Button* b = buttonUpgradeCatapult[i].get())
                if (auto* img = b->GetComponent<engine::Image>()) img->sprite = spriteCatapultAmmo[static_cast<size_t>(cats[i]) & 1];
    }
    // Update does not refresh the gems, the speed button or the exclamation marks, so they need
    // this first fill; after it they change on events such as a purchase or a finished wave.
    UpdateUIGems(false);
    UpdateSpeedButton();
    UpdateExclamationGeneral();
    UpdateExclamationUnits();
    CardsHooks::Get().DisplayStarted();
}

void UIController::OnDestroy() {
    // The next scene's display may register before this one is destroyed. Removing by type without
    // the test would then drop the newcomer.
    if (TarvelInjector::the().InjectInstance<UIController>() == this) TarvelInjector::the().RemoveObject<UIController>(false);
}

void UIController::SetInitialStructure() { TakeCompanions(); }

// Fills just the references that are still null, so it can be called before each use and picks up
// components added later. UpgradesController alone falls back to the injector, for one that lives
// on another object.
void UIController::TakeCompanions() {
    if (!mainController) mainController = GetComponent<MainController>();
    if (!upgradesController) upgradesController = GetComponent<UpgradesController>();
    if (!upgradesController) upgradesController = Service<UpgradesController>();
    if (!waveController) waveController = GetComponent<WaveController>();
    if (!defencesController) defencesController = GetComponent<DefencesController>();
}

void UIController::SetActive(const engine::Ref<GameObject>& go, bool active) {
    if (GameObject* g = go.get()) g->SetActive(active);
}

bool UIController::IdleLocked() const {
    // A full victory track's reward is waiting: the track holds the home buttons.
    return HomeRewardHooks::Get().IsRequiredIdleScreen();
}

void UIController::PlaySfx(int sfx) {
    if (auto* s = Service<SfxUIController>()) s->PlaySound(static_cast<SfxUI>(sfx));
}

void UIController::HideOffer() {
    if (MainController* mc = mainController.get()) mc->HideOffer();
}

// These steps lead into or run inside the units, general and ballista windows. The back key, a
// blurred app and CheckPauseBehaviour open no pause there. The values -1 and 28 of a tutorial that
// is over count as pausable.
bool UIController::TutorialStepPausable(int step) {
    return step != 7 && step != 8 && step != 12 && step != 13 && step != 16;
}

void UIController::SetButtonReady(engine::Button* button, bool ready) {
    // The per-frame callers pass the wanted state every time; leaving early when it already holds
    // means the colour is written on a change alone.
    if (!button || button->interactable == ready) return;
    button->interactable = ready;
    if (auto* image = button->GetComponent<engine::Image>()) image->color = ready ? kReady : kWaiting;
}

// --- each frame -------------------------------------------------------------------------

void UIController::Update() {
    const float dt = engine::Time::deltaTime();
    // Runs down the lock that ButtonPressNextWave tests: presses are ignored there while this is
    // above zero.
    if (timeToEnableButtons > 0.0f) timeToEnableButtons -= dt;
    // Other code can switch the options panel by setting pauseEnabled. The value is applied on the
    // frame it changes and not every frame, so a panel that ChangeScreen or a window has hidden is
    // not forced back on.
    if (pauseEnabled != appliedPauseEnabled_) {
        appliedPauseEnabled_ = pauseEnabled;
        SetActive(transformOptionsBattle, pauseEnabled);
    }
    auto* layers = Service<UILayersController>();
    // The back key means pause only on the base layer; with a window open above it, the key is
    // left for that window.
    if ((!layers || layers->onBaseLayer()) && engine::Input::GetBackKeyDown() && !engine::Input::BackKeyUsed() &&
        TutorialStepPausable(TutorialStep())) {
        // Marked as used before the pause opens, so that no later reader in the same frame acts on
        // the same press.
        engine::Input::UseBackKey();
        ButtonPressPause();
    }
    TakeCompanions();
    // The refreshers below use upgradesController without a test of their own, so they must not
    // run until it has been found.
    if (!upgradesController) return;
    UpdateTopBar();
    UpdateWarcryBar(dt);
    UpdateTowerButtons();
    UpdatePowerButtons();
    UpdateCatapultButtons();
    UpdateSoldierSpawns();
}

namespace {

// The key's text with "{0}", "{1}", ... replaced by the values.
std::string Filled(const char* key, std::initializer_list<std::string> values) {
    std::string text = engine::Localization::Get(key);
    int i = 0;
    for (const std::string& v : values) {
        const std::string mark = "{" + std::to_string(i++) + "}";
        // Each mark is replaced once, at its first occurrence, and a translation without a mark
        // simply leaves that value out. "{0} / {1}" with 120 and 300 gives "120 / 300".
        if (const size_t at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), v);
    }
    return text;
}

} // namespace

// Texts are rebuilt when a value differs from the one last drawn, kept in the last... members,
// which spares formatting the same numbers every frame. The level and wave bars are cheap and are
// set on each call.
void UIController::UpdateTopBar() {
    UpgradesController* up = upgradesController.get();
    const int s = Screen();
    if (MainController* mc = mainController.get(); mc && up->gateController() && mc->gateLifeActual != lastGateLife) {
        SetText(gateLifeText, engine::Numbers::Grouped(mc->gateLifeActual) + " / " + engine::Numbers::Grouped(mc->gateLife));
        SetFill(gateLifeImage, mc->gateLife > 0.0f ? mc->gateLifeActual / mc->gateLife : 0.0f);
        lastGateLife = mc->gateLifeActual;
    }
    const auto& levels = BalancePrefsController::player_Exp_Levels;
    float need = 0.0f;
    if (!levels.empty()) {
        // The table index is held inside both the configured maximum level and the size of the
        // table. With a maximum of 30 but 25 entries, max is 25 and a player at level 40 reads
        // entry 24. The inner max keeps the upper bound at 0 when the configured maximum is 0.
        const int max = std::min<int>(BalancePrefsController::experience_Max_Level, static_cast<int>(levels.size()));
        const int l = std::clamp(P::playerLevel, 0, std::max(0, max - 1));
        need = static_cast<float>(levels[static_cast<size_t>(l)]);
        SetFill(playerLevelImage, need > 0.0f ? P::playerExp / need : 0.0f);
    }
    if (P::playerLevel != lastPlayerLevel || P::playerExp != lastPlayerExp) {
        SetText(playerLevelTitle, Filled("HUD/level_n", {engine::Numbers::Grouped(P::playerLevel)}));
        SetText(playerLevelText, Filled("HUD/xp_of", {engine::Numbers::Grouped(std::floor(P::playerExp)),
                                                              engine::Numbers::Grouped(need)}));
        lastPlayerLevel = P::playerLevel;
        lastPlayerExp = P::playerExp;
    }
    if (P::playerMoney() != lastPlayerMoney) {
        // Rounded down, so the text does not show gold that a price test would refuse: 99.9 is
        // shown as 99, and a price of 100 is still out of reach.
        SetText(s >= 2 ? playerMoneyTextAttack : playerMoneyTextDefence, engine::Numbers::Grouped(std::floor(P::playerMoney())));
        lastPlayerMoney = P::playerMoney();
    }
    if (WaveController* w = waveController.get()) {
        // A wave time of zero gives a share of 0 instead of a division by zero.
        const float share = w->waveTime > 0.0f ? std::clamp(w->waveTimeActual / w->waveTime, 0.0f, 1.0f) : 0.0f;
        SetFill(playerWaveImage, share);
        // Only a running wave has a share to show; between waves the bar rests full.
        const int percent = w->isWavePlaying ? static_cast<int>(share * 100.0f) : -1;
        // -1 stands for no running wave and clears the text. Comparing whole percents limits the
        // rewriting: shares of 0.421 and 0.427 are both 42, so the second changes nothing.
        if (percent != lastWaveShare) {
            SetText(playerWaveText, percent < 0 ? std::string() : Filled("HUD/wave_share", {std::to_string(percent)}));
            lastWaveShare = percent;
        }
    }
}

// Update does not poll the gems, so code that changes their number has to call this. isAddingNew
// adds the sound and the pulse for a gain and leaves the text the same.
void UIController::UpdateUIGems(bool isAddingNew) {
    const int s = Screen();
    if (isAddingNew) {
        PlaySfx(static_cast<int>(SfxUI::CrystalsWon));
        if (GameObject* icon = transformGemDefence.get()) {
            // The earlier pulse is killed and the scale put back to 1 first. Otherwise a second
            // gain during a pulse would start from an enlarged icon and return to that size.
            engine::Tween::Kill(icon);
            icon->transform()->localScale = {1, 1, 1};
            engine::Tween::Scale(icon->transform(), 1.5f, 0.5f).SetLoops(2, engine::LoopType::Yoyo).SetUpdate(true).SetTarget(icon);
        }
    }
    SetText(s >= 2 ? playerGemsAttack : playerGemsDefence, engine::Numbers::Grouped(P::playerGems()));
}

void UIController::UpdateWarcryBar(float dt) {
    UpgradesController* up = upgradesController.get();
    // Nothing runs while the counter is at zero, so FinishWarCry below is called once, on the
    // frame that brings the counter down to zero.
    if (up->timeWarcryActual <= 0.0f) return;
    up->timeWarcryActual = std::max(0.0f, up->timeWarcryActual - dt);
    SetFill(playerWarcryImage, up->timeWarcry() > 0.0f ? up->timeWarcryActual / up->timeWarcry() : 0.0f);
    if (up->timeWarcryActual <= 0.0f) up->FinishWarCry();
}

void UIController::UpdateTowerButtons() {
    // The defences' half advances the meter (and fires for the enemy city on screen 3).
    UpgradesController* up = upgradesController.get();
    const auto& towers = up->towersController();
    // One meter and one button serve all towers, so the first entry stands for having any.
    if (towers.empty() || !towers.front()) return;
    SetFill(buttonTowerImage, up->towerTimeReload > 0.0f ? up->towerTimeReloadCounter / up->towerTimeReload : 0.0f);
    if (!PlayerScreen(Screen())) return;
    // A full meter is not enough: unless some tower has a target the button stays waiting, so that
    // a volley is not spent on an empty field.
    const bool ready = up->towerTimeReloadCounter >= up->towerTimeReload && DefencesController::AnyTowerHasTarget(towers);
    SetButtonReady(buttonDefenceTower.get(), ready);
}

void UIController::UpdatePowerButtons() {
    const int s = Screen();
    // The power meters matter in the battles alone, screens 1, 3 and 5.
    if (s != 1 && s != 3 && s != 5) return;
    MainController* mc = mainController.get();
    if (!mc) return;
    // One ownership rule for showing and for the meter: a power shown is a power kept up to date.
    const std::array<bool, 3> owned{P::GeneralTechPowers_WarCry > 0,
                                    P::playerLevel >= C::generalPowerUnlock_Boulders[0] && P::UpgradeCatapultShowerLevel() > 0,
                                    P::GeneralTechPowers_ArchersShower > 0};
    for (size_t i = 0; i < 3; ++i) {
        if (!owned[i]) continue;
        // A reload time of zero shows a full bar, and a counter of 0 then already counts as ready.
        // Screen 3 fills the attack row of buttons, 1 and 5 the defence row.
        const float max = mc->timeReloadPower[i];
        const float counter = mc->timeReloadPowerCounter[i];
        SetFill(s == 3 ? buttonAttackPowersImage[i] : buttonDefencePowersImage[i], max > 0.0f ? counter / max : 1.0f);
        SetButtonReady((s == 3 ? buttonAttackPowers[i] : buttonDefencePowers[i]).get(), counter >= max);
    }
}

void UIController::UpdateCatapultButtons() {
    UpgradesController* up = upgradesController.get();
    const auto& cats = up->catapultsController();
    const bool player = PlayerScreen(Screen());
    // There are two catapult buttons, so catapults past the second are skipped. An empty slot
    // keeps its index: with slot 0 empty, catapult 1 still drives button 1.
    for (size_t i = 0; i < cats.size() && i < 2; ++i) {
        const CatapultController* cat = cats[i].get();
        if (!cat) continue;
        SetFill(buttonCatapultImage[i], cat->TimeReload() > 0.0f ? cat->TimeReloadCounter() / cat->TimeReload() : 1.0f);
        // The aimed catapult stays waiting until its shot is fired or cancelled.
        const bool aiming = DefencesController::IsShootingCatapult && DefencesController::CatapultIndex == static_cast<int>(i);
        if (player) SetButtonReady(buttonDefenceCatapult[i].get(), cat->IsReloaded() && !aiming);
    }
}

std::string UIController::SpawnLabel(float meter, float requiredPerUnit) {
    if (requiredPerUnit <= 0.0f) return "-";
    const float units = std::floor(meter / requiredPerUnit);
    if (units >= 2.0f) return "II";
    if (units >= 1.0f) return "I";
    return "-";
}

void UIController::UpdateSoldierSpawns() {
    const int s = Screen();
    if (s != 1 && s != 3 && s != 5) return;
    const float meter = upgradesController->timeSpawn;
    // The meter itself is the fill, so a value of 1 draws a full bar.
    SetFill(playerSpawnImage, meter);
    SetText(playerSpawnText, SpawnLabel(meter, C::spawnTimeRequiredPerUnit));
    if (s == 3) return;   // the enemy city deploys (the defences' half)
    const bool ready = meter >= C::spawnTimeRequiredPerUnit;
    // The unit buttons share one meter and become ready together. As this runs every frame, it
    // also gives back the button that SpawnPressed switched off, as soon as the meter covers
    // another unit.
    for (auto& b : buttonDefenceUnits) SetButtonReady(b.get(), ready);
}

// --- world screens ----------------------------------------------------------------------

void UIController::ChangeScreen(WorldScreen screenToLoad, bool isComingFromVictory) {
    // The order matters: an open aim is closed and the canvases are hidden before the new one is
    // chosen, and the tutorial hides its panels after they were switched on.
    TakeCompanions();
    pauseEnabled = true;
    // Setting both marks the value as already applied. The options panel is set for the new screen
    // below, and without this the next Update could switch it on outside a battle.
    appliedPauseEnabled_ = true;
    // An open aim ends as a cancelled shot, whatever the new screen.
    if (DefencesController::IsShootingCatapult || DefencesController::IsShootingPower) {
        if (DefencesController* d = defencesController.get())
            d->CancelAim();
        else
            DefencesController::ClearAim();
    }
    for (auto* c : {&canvasDefence, &canvasUpgrade, &canvasUpgradeTower, &canvasUpgradeCatapult, &canvasUpgradeHeroes,
                    &canvasInvasion, &canvasDefendColony, &canvasAttack, &canvasPromotionUIController})
        SetActive(*c, false);

    // This number comes from the argument, but UpdateUIUpgrade, UpdateCatapultsImage and
    // SetInitialBankStatus read MainController::worldScreen through Screen(). The caller must have
    // set that to the same screen first, or they refresh for the old one.
    const int s = static_cast<int>(screenToLoad);
    const bool battle = s == 1 || s == 3 || s == 5;
    SetActive(transformOptionsBattle, battle);
    SetActive(transformOptionsUpgrade, s == 0);
    SetActive(transformOptionsInvasionDefense, s == 2 || s == 4);
    // Screens 0 and 1 use the defence object and the others the attack one; the object of the
    // other group is left as it is.
    if (s <= 1)
        SetActive(transformMoreCrystalsDefence, s == 0);
    else
        SetActive(transformMoreCrystalsAttack, s == 2 || s == 4);

    GameObject* base = nullptr;
    switch (s) {
    case 0:
        UpdateUIUpgrade();
        SetActive(canvasPromotionUIController, true);
        base = canvasUpgrade.get();
        break;
    case 1:
        UpdateUIDefence();
        base = canvasDefence.get();
        break;
    case 2: base = canvasInvasion.get(); break;
    case 3:
        UpdateUIAttack();
        base = canvasAttack.get();
        break;
    case 4:
        UpdateUIUpgrade();
        base = canvasDefendColony.get();
        break;
    case 5:
        UpdateUIDefence();
        base = canvasDefence.get();
        break;
    default: break;
    }
    // The layers controller takes the canvas as the layer that windows open over, which the back
    // key and the upgrade windows test with onBaseLayer. Without that service the canvas is just
    // switched on. A screen number outside 0 to 5 leaves base null and the canvases hidden.
    if (base) {
        if (auto* layers = Service<UILayersController>())
            layers->SetBaseLayer(base);
        else
            base->SetActive(true);
    }
    // Comes after the panels were switched on above, so it has the last word until the tutorial is
    // done. BackFromUpgradeWindow follows the same rule when it brings the home options back.
    if (!TutorialDone()) {
        SetActive(transformOptionsUpgrade, false);
        SetActive(transformOptionsInvasionDefense, false);
        SetActive(transformMoreCrystalsDefence, false);
        SetActive(transformMoreCrystalsAttack, false);
    }
    SetInitialBankStatus();
    UpdateSpeedButton();
    if (s == 0)
        ShowVictories(isComingFromVictory);
    else if (s == 1)
        HideVictories();
}

void UIController::ShowVictories(bool isAddingVictory) {
    // Without the victory track's template the home screen shows none.
    if (!engine::Resources::HasTemplate(kVictoriesPath)) return;
    if (GameObject* canvas = engine::Resources::Instantiate(kVictoriesPath))
        HomeRewardHooks::Get().ShowVictories(canvas, isAddingVictory);
}

void UIController::HideVictories() { HomeRewardHooks::Get().HideVictories(); }

void UIController::UpdateUIDefence() {
    UpgradesController* up = upgradesController.get();
    if (up) {
        const auto& cats = up->catapultsController();
        // A button shows only when the list reaches its slot and the slot holds a catapult, so a
        // short list hides the rest.
        for (size_t i = 0; i < 2; ++i) Show(buttonDefenceCatapult[i].get(), i < cats.size() && cats[i]);
        const auto& towers = up->towersController();
        Show(buttonDefenceTower.get(), !towers.empty() && towers.front());
    }
    // Melee is offered from the start. Spears need entry 0 of the melee line above 2, while
    // archers and cavalry are opened by entries 1 and 2 of the spear line and not by lines of
    // their own.
    const std::array<bool, 4> shown{true, P::UnitsTechMelee[0] > 2, P::UnitsTechSpear[1] > 2, P::UnitsTechSpear[2] > 2};
    const std::array<const std::vector<std::string>*, 4> sprites{&spriteCardsMelee, &spriteCardsSpear, &spriteCardsRanged,
                                                                 &spriteCardsMounted};
    const std::array<int, 4> index{CardIndex(P::UnitsTechMelee), CardIndex(P::UnitsTechSpear), CardIndex(P::UnitsTechRanged),
                                   CardIndex(P::UnitsTechMounted)};
    for (size_t i = 0; i < 4; ++i) {
        engine::Button* b = buttonDefenceUnits[i].get();
        Show(b, shown[i]);
        const auto& list = *sprites[i];
        // The cast turns a negative index into a very large one, so one test covers both ends. Out
        // of range, the button keeps the picture it has.
        if (b && static_cast<size_t>(index[i]) < list.size())
            if (auto* img = b->GetComponent<engine::Image>()) img->sprite = list[static_cast<size_t>(index[i])];
    }
    Show(buttonDefencePowers[0].get(), P::GeneralTechPowers_WarCry > 0);
    // Boulders need both the player level of their first unlock and a bought shower level. The
    // test must match the owned array in UpdatePowerButtons, or a button shown here would get no
    // meter.
    Show(buttonDefencePowers[1].get(), P::playerLevel >= C::generalPowerUnlock_Boulders[0] && P::UpgradeCatapultShowerLevel() > 0);
    Show(buttonDefencePowers[2].get(), P::GeneralTechPowers_ArchersShower > 0);
    UpdateCatapultsImage();
}

// Repeats the three ownership tests of UpdateUIDefence and UpdatePowerButtons for the attack row;
// change them together.
void UIController::UpdateUIAttack() {
    Show(buttonAttackPowers[0].get(), P::GeneralTechPowers_WarCry > 0);
    Show(buttonAttackPowers[1].get(), P::playerLevel >= C::generalPowerUnlock_Boulders[0] && P::UpgradeCatapultShowerLevel() > 0);
    Show(buttonAttackPowers[2].get(), P::GeneralTechPowers_ArchersShower > 0);
}

void UIController::UpdateCatapultsImage() {
    const int s = Screen();
    // The list stays empty on screens 2 and 3, so the loop leaves the button pictures alone there.
    // Screens 0 and 1 take the player's own choice, 4 and 5 the one kept in EnemyPrefsController.
    std::vector<CatapultAmmoType> ammo;
    if (s == 0 || s == 1)
        ammo.assign(P::CatapultAmmo.begin(), P::CatapultAmmo.end());
    else if (s == 4 || s == 5)
        ammo = EnemyPrefsController::CatapultAmmo;
    for (size_t i = 0; i < ammo.size() && i < 2; ++i)
        if (engine::Button* b = buttonDefenceCatapult[i].get())
            if (auto* img = b->GetComponent<engine::Image>())
                img->sprite = spriteCatapultAmmoButton[ammo[i] == CatapultAmmoType::Big ? 0 : 1];
}

// --- battle buttons ---------------------------------------------------------------------

void UIController::ButtonPressShootTower() {
    TakeCompanions();
    if (DefencesController* d = defencesController.get()) d->ButtonPressShootTower();
    // Greyed at once and not on the next frame. UpdateTowerButtons makes it ready again when the
    // meter and a target allow it.
    if (PlayerScreen(Screen())) SetButtonReady(buttonDefenceTower.get(), false);
}

void UIController::ButtonPressShootCatapult(int catapultIndex) {
    TakeCompanions();
    DefencesController* d = defencesController.get();
    if (!d || catapultIndex < 0 || catapultIndex > 1) return;
    // One aim at a time, whether for a catapult or a power. The press is refused before the button
    // is greyed, so a refused press leaves no trace.
    if (DefencesController::IsShootingCatapult || DefencesController::IsShootingPower) return;
    // Stays waiting through the aim, because UpdateCatapultButtons counts an aimed catapult as not
    // ready. After a cancelled shot a catapult that is still loaded becomes ready again by itself.
    SetButtonReady(buttonDefenceCatapult[static_cast<size_t>(catapultIndex)].get(), false);
    // The defences controller may have been added by Start with no canvases set, so they are
    // handed over before each aim.
    d->canvasDefence = canvasDefence;
    d->canvasAttack = canvasAttack;
    d->ButtonPressShootCatapult(catapultIndex);
}

void UIController::FinishedCatapultShoot(bool isCanceled, Vec3 positionTarget) {
    TakeCompanions();
    if (DefencesController* d = defencesController.get()) d->FinishedCatapultShoot(isCanceled, positionTarget);
}

void UIController::ButtonPressPower(int powerIndex) {
    TakeCompanions();
    DefencesController* d = defencesController.get();
    if (!d || powerIndex < 0 || powerIndex > 2) return;
    if (DefencesController::IsShootingCatapult || DefencesController::IsShootingPower) return;
    const int s = Screen();
    // Screens 2 and 3 use the attack row, the others the defence row. The index was tested above
    // and stays within the three powers.
    SetButtonReady((s == 2 || s == 3 ? buttonAttackPowers : buttonDefencePowers)[static_cast<size_t>(powerIndex)].get(), false);
    d->canvasDefence = canvasDefence;
    d->canvasAttack = canvasAttack;
    d->ButtonPressPower(powerIndex);
    // Power 0 has no aim bar but a duration: this shows the bar that UpdateWarcryBar drains while
    // timeWarcryActual runs down.
    if (powerIndex == 0) SetActive(playerWarcryBar, true);
}

void UIController::FinishedPowerShoot(bool isCanceled, Vec3 positionTarget) {
    TakeCompanions();
    if (DefencesController* d = defencesController.get()) d->FinishedPowerShoot(isCanceled, positionTarget);
}

void UIController::SpawnPressed(int button, UnitType unitType) {
    if (!canSpawnNatural) return;
    UpgradesController* up = upgradesController.get();
    // A stale button must not spend a meter that is not there.
    if (!up || up->timeSpawn < C::spawnTimeRequiredPerUnit) return;
    // The cooldown is shared by the four unit types. It falls here and is lifted after
    // buttonNaturalCooldown, so a second press within that time does nothing, even with a full
    // meter.
    canSpawnNatural = false;
    Invoke("RestoreSpawn", [this] { canSpawnNatural = true; }, buttonNaturalCooldown);
    PlaySfx(static_cast<int>(SfxUI::ClickDefault));
    // Blocks the pressed button straight away; from the next frame on, UpdateSoldierSpawns decides
    // by the meter.
    if (engine::Button* b = buttonDefenceUnits[static_cast<size_t>(button)].get()) b->interactable = false;
    if (PlayerScreen(Screen())) up->OrderGeneral();
    up->SpawnUnitDravikan(false, 0, CohortStance::Defender, Faction::Dravikan, unitType, 0, nullptr);
    TarvelEventHandler::onBattallionDeployed.Dispatch();
}

void UIController::ButtonPressSpawnDefenceMeelee() {
    TakeCompanions();
    // SpawnPressed returns nothing, so a deployment is recognised by canSpawnNatural going from
    // true to false. A press refused by the cooldown or a low meter must not move the tutorial on.
    const bool was = canSpawnNatural;
    SpawnPressed(0, UnitType::Sword);
    if (!was || canSpawnNatural) return;
    const int step = TutorialStep();
    // At step 2 the first deployment moves the tutorial to 3 and brings the scroll hand after 3.5
    // s. At step 6 the step is left as it is: the glow goes and the speed hint follows 5 s later.
    if (step == 2) {
        if (auto* t = GetComponent<TutorialController>()) t->ActivateStep(3);
        Invoke("ShowScrollHand", [this] { ShowScrollHand(); }, 3.5f);
    } else if (step == 6) {
        TryClearHighlight();
        if (auto* t = GetComponent<TutorialController>()) t->ClearGlow();
        Invoke("ShowSpeedLabel", [this] { ShowSpeedLabel(); }, 5.0f);
    }
}
void UIController::ButtonPressSpawnDefenceSpear() { TakeCompanions(); SpawnPressed(1, UnitType::Spear); }
void UIController::ButtonPressSpawnDefenceArrow() { TakeCompanions(); SpawnPressed(2, UnitType::Archer); }
void UIController::ButtonPressSpawnDefenceCavalry() { TakeCompanions(); SpawnPressed(3, UnitType::Mounted); }

void UIController::ShowScrollHand() {
    if (tutorialScrollLabelShown) return;
    // Set before the template test, so the hint is tried once per display even when there is no
    // template to show.
    tutorialScrollLabelShown = true;
    if (engine::Resources::HasTemplate(kScrollHintPath)) tutorialScrollLabel = engine::Resources::Instantiate(kScrollHintPath);
}

// Tried once per display, like the scroll hint. It goes when the speed button is pressed or the
// wave ends, whichever comes first.
void UIController::ShowSpeedLabel() {
    if (tutorialSpeedLabelShown) return;
    tutorialSpeedLabelShown = true;
    if (engine::Resources::HasTemplate(kSpeedHintPath)) tutorialSpeedLabel = engine::Resources::Instantiate(kSpeedHintPath);
}

void UIController::RemoveScrollHint() {
    if (GameObject* g = tutorialScrollLabel.get()) engine::Destroy(g);
}

void UIController::RemoveTutorialLabels() {
    RemoveScrollHint();
    if (GameObject* g = tutorialSpeedLabel.get()) engine::Destroy(g);
}

void UIController::UpdateSpeedButton() {
    // The speed is held at tutorial step 2.
    if (TutorialStep() == 2) return;
    if (auto* time = Service<TimeController>()) time->SetGameSpeed();
    if (engine::Image* image = buttonSpeed.get()) image->sprite = spriteSpeed[P::isFastForward ? 1 : 0];
}

void UIController::ButtonPressSpeed() {
    PlaySfx(static_cast<int>(SfxUI::ClickDefault));
    // At step 2 the press leaves the speed alone but still clicks and removes the hint. Otherwise
    // the flag is flipped and saved before UpdateSpeedButton, which reads it to choose the sprite.
    if (TutorialStep() != 2) {
        P::isFastForward = !P::isFastForward;
        P::SaveSpeed();
        UpdateSpeedButton();
    }
    if (GameObject* g = tutorialSpeedLabel.get()) engine::Destroy(g);
}

bool UIController::PauseAllowed() const {
    // Judges by what is on screen: one active options panel out of the three is enough.
    // pauseEnabled decides only for a display that has none of these panels.
    const GameObject* panels[3] = {transformOptionsUpgrade.get(), transformOptionsBattle.get(),
                                   transformOptionsInvasionDefense.get()};
    bool any = false, shown = false;
    for (const GameObject* p : panels) {
        if (!p) continue;
        any = true;
        shown = shown || p->activeSelf();
    }
    return any ? shown : pauseEnabled;
}

void UIController::ButtonPressPause() {
    if (forcedPause || IdleLocked() || !PauseAllowed()) return;
    PlaySfx(static_cast<int>(SfxUI::ClickDefault));
    HideOffer();
    auto* time = Service<TimeController>();
    // A game that is not running has its time held already, so no pause canvas is stacked on top
    // of that.
    if (time && !time->gameRunning()) return;
    if (engine::Resources::HasTemplate("Windows/CanvasPause")) engine::Resources::Instantiate("Windows/CanvasPause");
}

void UIController::CheckPauseBehaviour() {
    if (TutorialStepPausable(TutorialStep())) ButtonPressPause();
}

// Platforms differ in reporting a switch away from the app as a pause, as lost focus or as both,
// so this handler and OnApplicationFocus apply the same rule.
void UIController::OnApplicationPause(bool paused) {
    if (paused && MainController::pauseOnBlurScreen() && TutorialStepPausable(TutorialStep())) ButtonPressPause();
}

void UIController::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus && MainController::pauseOnBlurScreen() && TutorialStepPausable(TutorialStep())) ButtonPressPause();
}

void UIController::ButtonPressNextWave() {
    // Lifted before the tests below, so that a spawn cooldown left from the last wave cannot block
    // the first deployment of the next.
    canSpawnNatural = true;
    if (IdleLocked() || timeToEnableButtons > 0.0f) return;
    TakeCompanions();
    MainController* mc = mainController.get();
    if (!mc || MainController::worldScreen != WorldScreen::Upgrade) return;
    PlaySfx(static_cast<int>(SfxUI::ClickDefault));
    HideOffer();
    UpdateCatapultsImage();
    // Read once, before any move, so a single press takes a single branch below even though
    // ActivateStep changes the current step.
    const int step = TutorialStep();
    auto* tutorial = GetComponent<TutorialController>();
    if (step >= 0 && step < 20) {
        TryClearHighlight();
        if (tutorial) tutorial->ClearGlow();
    }
    // Has to follow ClearGlow, which hides every glow; the other way round, glow 11 would vanish
    // at once.
    if (step == 6 && tutorial) tutorial->SetGlow(11);
    // From step 0 the tutorial goes straight to 2. Steps 6, 11 and 18 send their analytics number
    // and stay the current step here.
    if (step == 0) {
        if (tutorial) tutorial->ActivateStep(2);
        SendTutorial(4);
    } else if (step == 6) {
        SendTutorial(8);
    } else if (step == 11) {
        SendTutorial(14);
    } else if (step == 18) {
        SendTutorial(22);
    }
    mc->StartWave(WorldScreen::Upgrade);
    if (auto* music = Service<MusicController>()) music->ChangeTrack(MusicController::WAVE_INDEX);
    // Applied once the wave has been started. If the tutorial now stands at step 2, the call
    // returns early and leaves the speed held.
    UpdateSpeedButton();
    if (Screen() < 2) {
        const int wave = P::playerWave();
        const char* path = nullptr;
        // The wave number is compared for equality, so the introduction belongs to that exact
        // wave. The saved flag keeps it from coming back when the same wave is played again. When
        // both numbers are equal, the army comes first and the elephants wait for another press on
        // that wave.
        if (wave == C::waveArmyPerWave && !P::tutorialSpecialArmy) {
            P::tutorialSpecialArmy = true;
            path = kFirstArmyPath;
        } else if (wave == C::waveElephantPerWave && !P::tutorialSpecialElephants) {
            P::tutorialSpecialElephants = true;
            path = kFirstElephantsPath;
        }
        if (path) {
            // Saved first: a crash with the canvas open does not show it again.
            P::SaveJustTutorial();
            if (engine::Resources::HasTemplate(path)) engine::Resources::Instantiate(path);
        }
    }
}

void UIController::ActivateShowCardResume() {
    // The invasion of tutorial step 23 passes here too and therefore starts without the card
    // summary.
    if (!TutorialDone()) return;
    CardsHooks::Get().ShowCardResume(gameObject());
}

void UIController::ButtonPressStartInvasion() {
    TakeCompanions();
    MainController* mc = mainController.get();
    // The press counts only while the screen is Attack, so a stale button cannot start an invasion
    // from elsewhere.
    if (!mc || MainController::worldScreen != WorldScreen::Attack) return;
    PlaySfx(static_cast<int>(SfxUI::StartInvasion));
    if (TutorialStep() == 23) SendTutorial(27);
    if (UpgradesController* up = upgradesController.get()) up->OrderGeneral();
    ActivateShowCardResume();
    mc->StartWave(WorldScreen::Attack);
    UpdateSpeedButton();
    HideOffer();
    if (auto* music = Service<MusicController>()) music->ChangeTrack(MusicController::INVASION_INDEX);
}

// The colony counterpart of ButtonPressStartInvasion. It also refreshes the catapult pictures,
// because in a colony defence the catapults are on the player's side.
void UIController::ButtonPressStartDefend() {
    TakeCompanions();
    MainController* mc = mainController.get();
    if (!mc || MainController::worldScreen != WorldScreen::Defend) return;
    PlaySfx(static_cast<int>(SfxUI::StartInvasion));
    UpdateCatapultsImage();
    if (UpgradesController* up = upgradesController.get()) up->OrderGeneral();
    ActivateShowCardResume();
    mc->StartWave(WorldScreen::Defend);
    UpdateSpeedButton();
    HideOffer();
    if (auto* music = Service<MusicController>()) music->ChangeTrack(MusicController::INVASION_INDEX);
}

void UIController::ShowLevelUI() {
    const int s = Screen();
    // Only the colony and invasion screens have a start button; on the home screens this is null
    // and the method ends without showing cards.
    GameObject* button = s == 4 || s == 5 ? transformButtonStartDefence.get()
                         : s == 2 || s == 3 ? transformButtonStartInvasion.get()
                                            : nullptr;
    if (!button) return;
    if (TutorialDone()) CardsHooks::Get().ShowCardSelection();
    // The start button slides in from below its place.
    auto* rect = engine::RectTransform::Of(button);
    // The place read here becomes the end of the slide: a button resting at y = 40 starts at -260
    // and rises back to 40 in half a second. Call this while the button is at rest, or a position
    // in mid-slide becomes its final one.
    const engine::Vec2 to = rect->anchoredPosition();
    rect->SetAnchoredPosition({to.x, to.y - 300.0f});
    button->SetActive(true);
    engine::Tween::To(
        button, [rect] { return rect->anchoredPosition(); }, [rect](engine::Vec2 v) { rect->SetAnchoredPosition(v); }, to, 0.5f)
        .SetEase(engine::Ease::OutBack)
        .SetUpdate(true)
        .SetTarget(button);
}

void UIController::ButtonPressMap() {
    if (IdleLocked()) return;
    TakeCompanions();
    if (TutorialStep() == 19) SendTutorial(24);
    PlaySfx(static_cast<int>(SfxUI::ClickDefault));
    HideOffer();
    // The map opens on the home region with its camera at the start.
    Touch_Map::ResetCameraPosition();
    UIMapController::ResetRegion();
    if (auto* income = TarvelInjector::the().InjectInstance<UIIncomeColonies>()) income->ResetHackControl();
    // Comes last, because the camera, region and income resets above must be in place when the map
    // opens.
    if (MainController* mc = mainController.get()) mc->LoadMap();
}

void UIController::HighlightSelectedButton(GameObject* highlight) {
    // The old highlight goes off before the new one comes on, so choosing the same object again
    // leaves it lit. Passing null just clears the highlight.
    if (GameObject* previous = _previousHighlightedElement.get()) previous->SetActive(false);
    _previousHighlightedElement = highlight;
    if (highlight) highlight->SetActive(true);
}

// Hides the highlight but keeps the reference; a further call hides the same object again, which
// changes nothing.
void UIController::TryClearHighlight() {
    if (GameObject* previous = _previousHighlightedElement.get()) previous->SetActive(false);
}

void UIController::SetProgressBarSeparators(GameObject* progressBar, int amountSeparators, const std::string& objectPath,
                                            float sizeOffset) {
    // Separators stand between parts, so n parts need n - 1 of them, and fewer than 2 parts need
    // none.
    if (!progressBar || amountSeparators < 2) return;
    const engine::Vec2 size = engine::RectTransform::Of(progressBar)->size();
    for (int i = 1; i < amountSeparators; ++i) {
        GameObject* sep = engine::Resources::Instantiate(objectPath, progressBar->transform());
        if (!sep) return;
        auto* rect = engine::RectTransform::Of(sep);
        // Positions count from the middle of the bar, hence the half width taken off. A bar 400
        // wide in 4 parts gets separators at -100, 0 and 100.
        rect->SetAnchoredPosition({size.x / static_cast<float>(amountSeparators) * static_cast<float>(i) - size.x * 0.5f, 0.0f});
        rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, size.y * sizeOffset);
        sep->transform()->SetAsFirstSibling();
    }
}

// --- results ----------------------------------------------------------------------------

void UIController::ShowBanner(const char* path) {
    // Counted even when there is no template to show, so the number follows the results and not
    // the canvases made.
    ++bannersShown;
    if (engine::Resources::HasTemplate(path)) lastBanner = engine::Resources::Instantiate(path);
}

void UIController::WinWave() {
    PlaySfx(static_cast<int>(SfxUI::WinWave));
    ShowBanner(kWinPath);
    // Both hints explain the running battle, so they go with it, whether or not the player
    // followed them.
    RemoveTutorialLabels();
    if (Touch_Battle* cam = touchBattle.get()) cam->MoveCameraToPosition(61.0f);
    UpdateExclamationGeneral();
    UpdateExclamationUnits();
    // Until flag 26 is set, the first five waves report numbers of their own: playerWave() at 1
    // sends 5 and at 3 sends 15. The range test also guards the table, so 0 or 6 sends nothing.
    if (!P::tutorialSteps[26]) {
        static constexpr int kSteps[5] = {5, 9, 15, 23, 33};
        const int wave = P::playerWave();
        if (wave >= 1 && wave <= 5) SendTutorial(kSteps[wave - 1]);
    }
}

// Refreshes the same things as WinWave, but a lost wave sends no tutorial number.
void UIController::LoseWave() {
    PlaySfx(static_cast<int>(SfxUI::LoseWave));
    ShowBanner(kLosePath);
    RemoveTutorialLabels();
    if (Touch_Battle* cam = touchBattle.get()) cam->MoveCameraToPosition(61.0f);
    UpdateExclamationGeneral();
    UpdateExclamationUnits();
}

void UIController::WinInvasion() {
    PlaySfx(static_cast<int>(SfxUI::WinInvasion));
    ShowBanner(kWinPath);
    // Closes the pair opened by ButtonPressStartInvasion, which sends 27 at this same step.
    if (TutorialStep() == 23) SendTutorial(28);
    engine::Log::Info("invasion won: city strength " + engine::Numbers::Int(EnemyPrefsController::CityStrength) +
                      ", faction " + engine::Numbers::Int(static_cast<int>(EnemyPrefsController::FactionSelected)));
}

void UIController::LoseInvasion() {
    PlaySfx(static_cast<int>(SfxUI::LoseInvasion));
    ShowBanner(kLosePath);
}

void UIController::WinWaveDefend() {
    PlaySfx(static_cast<int>(SfxUI::WinInvasion));
    ShowBanner(kWinPath);
}

void UIController::LoseWaveDefend() {
    PlaySfx(static_cast<int>(SfxUI::LoseInvasion));
    ShowBanner(kLosePath);
}

// --- upgrade screen ---------------------------------------------------------------------

bool UIController::NextUpgradePrice(int index, int& price) {
    // An empty optional means there is no further level to buy or the index is unknown. The price
    // is then left untouched, so callers must look at the result before they use it.
    std::optional<int> next;
    switch (index) {
    case 0: next = BalancePrefsController::NextWallPrice(P::WallLvl); break;
    case 1: next = BalancePrefsController::NextArchersPrice(P::ArchersLvl); break;
    case 2: next = BalancePrefsController::NextTowerPrice(P::TowerLvl); break;
    case 3: next = BalancePrefsController::NextCatapultPrice(P::CatapultLvl); break;
    default: break;
    }
    if (!next) return false;
    price = *next;
    return true;
}

bool UIController::UpgradeAllowed(int index, float gold) const {
    int price = 0;
    // Gold equal to the price is enough: 500 gold buys a level that costs 500.
    if (!NextUpgradePrice(index, price) || gold < static_cast<float>(price)) return false;
    const UpgradesController* up = upgradesController.get();
    switch (index) {
    // At tutorial step 15 the archers are refused while WallLvl is below 5, which leaves the gold
    // for the wall.
    case 1: return !(TutorialStep() == 15 && P::WallLvl < 5);
    // Towers, and catapults below, can be upgraded only when the first slot holds one; the wall
    // needs nothing but its price.
    case 2: return up && !up->towersController().empty() && up->towersController().front();
    case 3: return up && !up->catapultsController().empty() && up->catapultsController().front();
    default: return true;
    }
}

void UIController::UpdateUIUpgrade() {
    TakeCompanions();
    const int s = Screen();
    if (s == 4) {
        ApplyColonyLayout();
    } else if (s == 0) {
        if (upgradeTextLvl.size() == 4) {
            // The wall is stored from 0 and shown from 1, so a WallLvl of 2 reads as 3. The other
            // three are shown as stored.
            const int levels[4] = {P::WallLvl + 1, P::ArchersLvl, P::TowerLvl, P::CatapultLvl};
            for (size_t i = 0; i < 4; ++i) SetText(upgradeTextLvl[i], engine::Numbers::Grouped(levels[i]));
        }
        const float gold = P::playerMoney();
        // Refreshes one purchase: the price, or the max text when no level is left, and the
        // button's state. UpgradeAllowed is the test Buy repeats, so what looks available here is
        // what can be bought.
        auto refresh = [&](int i) {
            if (static_cast<size_t>(i) >= upgradeButtons.size() || static_cast<size_t>(i) >= upgradeTextPrice.size()) return;
            int price = 0;
            const bool more = NextUpgradePrice(i, price);
            SetText(upgradeTextPrice[static_cast<size_t>(i)],
                    more ? engine::Numbers::Grouped(price) : engine::Localization::Get("NORMAL/max_big"));
            if (engine::Button* b = upgradeButtons[static_cast<size_t>(i)].get()) {
                const bool allowed = UpgradeAllowed(i, gold);
                b->interactable = allowed;
                if (auto* img = b->GetComponent<engine::Image>()) img->color = allowed ? kReady : kWaiting;
            }
        };
        if (upgradeButtons.size() >= 2 && upgradeTextPrice.size() >= 2) {
            refresh(0);
            refresh(1);
        }
        // The rows open by the stored level: towers from WallLvl 3 and catapults from 21, which
        // the player sees as wall levels 4 and 22. Prices of a closed row are not refreshed.
        SetActive(subCanvasTowers, P::WallLvl >= 3);
        if (P::WallLvl >= 3) refresh(2);
        SetActive(subCanvasCatapults, P::WallLvl > 20);
        if (P::WallLvl > 20) refresh(3);
    } else {
        return;
    }
    // Reached on screens 0 and 4 alone; the others have returned above.
    UpdateSlotIcons();
}

void UIController::UpdateSlotIcons() {
    UpgradesController* up = upgradesController.get();
    if (up) {
        const auto& towers = up->towersController();
        for (size_t i = 0; i < buttonUpgradeTower.size(); ++i)
            Show(buttonUpgradeTower[i].get(), i < towers.size() && towers[i]);
        SetActive(canvasUpgradeTower, true);
        const auto& cats = up->catapultsController();
        for (size_t i = 0; i < buttonUpgradeCatapult.size(); ++i)
            Show(buttonUpgradeCatapult[i].get(), i < cats.size() && cats[i]);
        SetActive(canvasUpgradeCatapult, true);
    }
    // A hero above level 0 counts as owned, and the buttons below go by that number and not by
    // which hero it is.
    const int heroes = static_cast<int>(std::count_if(P::heroeLvl.begin(), P::heroeLvl.end(), [](int l) { return l > 0; }));
    const int s = Screen();
    // The colony screens list the heroes the other way round.
    const bool colony = s == 4 || s == 5;
    // With a single hero the home screen shows button 0 and a colony screen button 1; with two
    // heroes both show.
    Show(buttonUpgradeHeroe[colony ? 1 : 0].get(), heroes > 0);
    Show(buttonUpgradeHeroe[colony ? 0 : 1].get(), heroes > 1);
    const ConfigHeroesData* config = up ? up->configHeroesData.get() : nullptr;
    for (size_t i = 0; i < buttonUpgradeHeroePortrait.size(); ++i) {
        engine::Image* portrait = buttonUpgradeHeroePortrait[i].get();
        if (!portrait || !config) continue;
        const HeroeType type = P::heroeSelected[i];
        const auto it = std::find_if(config->heroes.begin(), config->heroes.end(), [type](const HeroUnitData& h) { return h.heroType == type; });
        // A selected type that the configuration does not list gets an empty sprite and a disabled
        // image, so no earlier portrait stays in the slot.
        portrait->sprite = it != config->heroes.end() ? it->heroPortrait : std::string();
        portrait->SetEnabled(it != config->heroes.end());
    }
    SetActive(canvasUpgradeHeroes, true);
}

void UIController::ApplyColonyLayout() {
    // In these tables x and y are the anchored position and z is the local depth; place applies
    // the two separately.
    static constexpr Vec3 kTowers[6] = {{96.5f, -58.7f, 246.3f},  {82.3f, 8.9f, 304.2f},    {169.6f, -24.3f, 705.3f},
                                        {189.53f, -44.4f, 656.07f}, {590.5f, -4.6f, 688.7f}, {160.85f, -41.5f, 692.61f}};
    static constexpr Vec3 kCatapults[2] = {{116.6f, -25.5f, 263.34f}, {181.0f, -43.4f, 100.0f}};
    static constexpr Vec3 kHeroes[2] = {{34.0f, 0.0f, 50.0f}, {0.0f, 0.0f, 100.0f}};
    auto place = [](GameObject* go, Vec3 at) {
        if (!go) return;
        auto* rect = engine::RectTransform::Of(go);
        rect->SetAnchoredPosition({at.x, at.y});
        // The anchored position covers x and y alone. localPosition is read after that move, so
        // writing the depth back keeps the new x and y.
        Vec3 local = go->transform()->localPosition;
        local.z = at.z;
        go->transform()->localPosition = local;
    };
    auto turn = [](GameObject* go) {
        if (go) go->transform()->SetLocalEulerAngles({0.0f, 20.0f, 0.0f});
    };
    for (size_t i = 0; i < 6; ++i) {
        place(buttonTransformUpgradeTower[i].get(), kTowers[i]);
        turn(buttonTransformMainUpgradeTower[i].get());
    }
    for (size_t i = 0; i < 2; ++i) {
        place(buttonTransformUpgradeCatapult[i].get(), kCatapults[i]);
        place(buttonTransformUpgradeHeroe[i].get(), kHeroes[i]);
        turn(buttonTransformMainUpgradeCatapult[i].get());
        turn(buttonTransformMainUpgradeHeroe[i].get());
    }
}

float UIController::WallHeightFor(int levelWall) {
    // Levels 0 to 3 have a height of their own; any other level gives 0.
    switch (levelWall) {
    case 0: return 1.5f;
    case 1: return 1.7f;
    case 2: return 2.0f;
    case 3: return 2.5f;
    default: return 0.0f;
    }
}

void UIController::SetUpgradeButtonsDependingWallHeight(int levelWall) {
    for (auto& c : canvasTowerTransform)
        if (GameObject* go = c.get()) {
            // Only the height is replaced, so each canvas keeps its place above its own tower.
            Vec3 p = go->transform()->position();
            p.y = WallHeightFor(levelWall);
            go->transform()->SetPosition(p);
        }
}

void UIController::UpdateExclamationGeneral() {
    GameObject* mark = upgradeHeroExclamation.get();
    if (!mark) return;
    // The pulse below loops for ever, so it must be killed and the scale reset before another
    // starts. Otherwise repeated refreshes would stack tweens on the mark and its size would
    // drift.
    engine::Tween::Kill(mark);
    mark->transform()->localScale = {1, 1, 1};
    // The mark means that a point can be spent now: there are unspent points, and at least one
    // base army or power entry is still under its maximum.
    const bool show = P::playerExpPoints() > 0 && (AnyBelow<0>(P::generalTechBaseArmyList, C::generalArmyMaxUpgrade) ||
                                                   AnyBelow<0>(P::generalTechPowersList, C::generalPowerMaxUpgrade));
    mark->SetActive(show);
    if (show)
        engine::Tween::Scale(mark->transform(), 1.15f, 0.5f).SetEase(engine::Ease::InOutSine).SetLoops(-1, engine::LoopType::Yoyo).SetTarget(mark);
}

void UIController::UpdateExclamationUnits() {
    GameObject* mark = upgradeUnitsExclamation.get();
    if (!mark) return;
    // The same restart rule as in UpdateExclamationGeneral applies to this endless pulse.
    engine::Tween::Kill(mark);
    mark->transform()->localScale = {1, 1, 1};
    struct Line {
        int bought, length;
        CohortType type;
        CohortSubType sub;
    };
    const Line lines[5] = {
        {CountBought(P::UnitsTechMelee), static_cast<int>(P::UnitsTechMelee.size()), CohortType::Mixed, CohortSubType::None},
        {CountBought(P::UnitsTechSpear), static_cast<int>(P::UnitsTechSpear.size()), CohortType::Mixed, CohortSubType::Spear},
        {CountBought(P::UnitsTechRanged), static_cast<int>(P::UnitsTechRanged.size()), CohortType::Mixed, CohortSubType::Javaline},
        {CountBought(P::UnitsTechMounted), static_cast<int>(P::UnitsTechMounted.size()), CohortType::Mixed, CohortSubType::Mounted},
        {CountBought(P::UnitsTechSiege), static_cast<int>(P::UnitsTechSiege.size()), CohortType::Siege, CohortSubType::None}};
    bool show = false;
    // The number of bought entries is also the index of the next price: with 3 of 5 bought, price
    // 3 is asked for. A full line is ruled out before its price is requested, so the lookup does
    // not run past the end. One affordable line is enough for the mark.
    for (const Line& l : lines)
        if (l.bought < l.length && P::playerMoney() >= static_cast<float>(C::GetUpgradeUnitPrice(l.type, l.sub, l.bought)))
            show = true;
    mark->SetActive(show);
    if (show)
        engine::Tween::Scale(mark->transform(), 1.15f, 0.5f).SetEase(engine::Ease::InOutSine).SetLoops(-1, engine::LoopType::Yoyo).SetTarget(mark);
}

// The order wall, archers, towers, catapults is shared with NextUpgradePrice, UpgradeAllowed and
// the source table in Buy; a new purchase has to be added to all of them.
void UIController::ButtonPressUpgrade(int index) {
    switch (index) {
    case 0: ButtonPressUpgradeWall(); break;
    case 1: ButtonPressUpgradeArcher(); break;
    case 2: ButtonPressUpgradeBallista(); break;
    case 3: ButtonPressUpgradeCatapult(); break;
    default: break;
    }
}

void UIController::ButtonPressUpgradeWall() { Buy(0); }
void UIController::ButtonPressUpgradeArcher() { Buy(1); }
void UIController::ButtonPressUpgradeBallista() { Buy(2); }
void UIController::ButtonPressUpgradeCatapult() { Buy(3); }

void UIController::Buy(int index) {
    using S = SpentGoldAnalyticEvent::SpentSources;
    int price = 0;
    // NextUpgradePrice fails for an index outside 0 to 3, so past this point the default case
    // below can only mean 3 and kSources is not read out of range.
    if (IdleLocked() || !NextUpgradePrice(index, price)) return;
    TakeCompanions();
    // The button's state may be stale (gold spent elsewhere, two presses in one frame):
    // the purchase checks the rule again and never takes the gold below zero.
    if (!UpgradeAllowed(index, P::playerMoney())) {
        UpdateUIUpgrade();
        return;
    }
    PlaySfx(static_cast<int>(SfxUI::ClickBuy));
    // The price was read before the level goes up, so the gold taken here and the amount reported
    // further down are both the price of the level just bought.
    P::playerMoney(P::playerMoney() - static_cast<float>(price));
    static constexpr S kSources[4] = {S::BUY_WALLS, S::BUY_ARCHERS, S::BUY_TOWERS, S::BUY_CATAPULTS};
    switch (index) {
    case 0: ++P::WallLvl; break;
    case 1: ++P::ArchersLvl; break;
    case 2: ++P::TowerLvl; break;
    default: ++P::CatapultLvl; break;
    }
    // The structures come before the buttons, because UpdateUIUpgrade asks the upgrades controller
    // which towers and catapults exist now.
    if (UpgradesController* up = upgradesController.get()) up->SetInitialStructure(false);
    UpdateUIUpgrade();
    SpentGoldAnalyticEvent::Instance()->Send(kSources[index], P::playerWave(), static_cast<float>(price));
    if (index == 0) TarvelEventHandler::onUpgradeWall.Dispatch();
    if (index == 1) TarvelEventHandler::onUpgradeWallArcher.Dispatch();
    // Saved after both the gold and the level have changed, so the save does not hold one without
    // the other.
    P::SaveBoughtBuilding();
    UpdateExclamationUnits();

    auto* tutorial = GetComponent<TutorialController>();
    const int step = TutorialStep();
    if (index == 0) {
        // The condition is compared with the level as shown, WallLvl + 1, and must be met exactly:
        // a condition of 5 is met by the purchase that makes WallLvl 4. tavernObject keeps a
        // second tavern from being made.
        if (P::WallLvl + 1 == C::tavernWallUnlockCondition[0] && !tavernObject && engine::Resources::HasTemplate(_tavernTemplate))
            tavernObject = engine::Resources::Instantiate(_tavernTemplate, _tavernPosition, engine::Quaternion::identity());
    }
    // The tutorial moves on (steps 5 and 15) and moves its glow to the other purchase.
    if (tutorial && (index == 0 || index == 1) && (step == 5 || step == 15)) tutorial->WallOrArchersUpgraded(index == 0);
}

void UIController::SetInitialBankStatus() {
    if (Screen() != 0) {
        SetActive(canvasUpgradeBank, false);
        return;
    }
    int conquered = 0;
    // Counting starts at entry 1; entry 0 does not count towards the colonies the bank requires.
    for (size_t i = 1; i < P::CitiesConquered.size(); ++i)
        if (P::CitiesConquered[i]) ++conquered;
    if (conquered < C::bankColoniesRequiredToUnlock) return;
    // The event is sent while the saved unlock still reads 0, and the unlock is saved right after
    // it, so that later visits do not report it again.
    if (P::GetIfUnlockedBank() == 0) {
        BankUnlockedAnalyticsEvent::Instance()->Send();
        P::SaveUnlockBank();
    }
    BankUnlockedUserProperty::Instance()->Set(P::GetIfUnlockedBank() != 0);
    SetActive(canvasUpgradeBank, true);
}

void UIController::ButtonPressUpgradeBank() {
    if (IdleLocked()) return;
    BankHooks::Get().OpenBank();
}

void UIController::CloseAllLayers() {
    if (auto* layers = Service<UILayersController>()) layers->CloseAllLayers(false);
}

void UIController::ButtonPressUpgradeBallistaAmmo(int towerIndex) {
    if (IdleLocked()) return;
    // Windows already open are closed first, so that going from one slot to another does not stack
    // menus.
    CloseAllLayers();
    PlaySfx(static_cast<int>(SfxUI::ClickDefault));
    HideOffer();
    const int step = TutorialStep();
    // Step 19 belongs to the map button, so the press stops here and no window covers it.
    if (step == 19) return;
    GameObject* window = engine::Resources::Instantiate(kBallistaWindowPath);
    if (!window) return;
    // The true includes inactive children, as the menu may sit on a part of the window that is
    // still switched off.
    if (auto* menu = window->GetComponentInChildren<UIBallistaMenu>(true))
        menu->Initialize(towerIndex, this, Service<SfxUIController>(), upgradesController.get());
    // Moves on only after the window was made and filled, so step 17 begins with the ammunition
    // window open.
    if (step == 16) {
        SendTutorial(20);
        if (auto* t = GetComponent<TutorialController>()) t->ActivateStep(17);
    }
}

namespace {
GameObject* OpenBigWindow(Window window, const char* fallbackPath) {
    if (auto* manager = Service<UIManager>()) return manager->OpenWindow(window);
    // Without the window manager (a bare scene) the window is made on the spot.
    return engine::Resources::HasTemplate(fallbackPath) ? engine::Resources::Instantiate(fallbackPath) : nullptr;
}
} // namespace

void UIController::ButtonPressUpgradeCatapultAmmo(int catapultIndex) {
    if (IdleLocked()) return;
    CloseAllLayers();
    PlaySfx(static_cast<int>(SfxUI::ClickDefault));
    HideOffer();
    GameObject* window = OpenBigWindow(Window::Catapult, "UI/Catapult");
    if (!window) return;
    if (auto* menu = window->GetComponentInChildren<UICatapultMenu>(true))
        menu->Initialize(catapultIndex, this, Service<SfxUIController>(), upgradesController.get());
}

void UIController::ButtonPressUpgradeHeroe(int heroIndex) {
    if (IdleLocked()) return;
    CloseAllLayers();
    PlaySfx(static_cast<int>(SfxUI::ClickDefault));
    HideOffer();
    if (GameObject* window = OpenBigWindow(Window::Heroes, "UI/Heroes"))
        HeroHooks::Get().InitializeHeroesWindow(window, heroIndex);
}

void UIController::ButtonPressUpgradeGeneral() {
    if (IdleLocked()) return;
    // While a window lies over the base layer the press is ignored, which keeps a second tree from
    // opening on top of the first.
    if (auto* layers = Service<UILayersController>(); layers && !layers->onBaseLayer()) return;
    HideOffer();
    GameObject* window = OpenBigWindow(Window::GeneralTree, "UI/GeneralTree");
    if (!window) return;
    if (auto* menu = window->GetComponentInChildren<UIGeneralTechnology>(true))
        menu->Initialize(mainController.get(), this, Service<SfxUIController>(), GetComponent<TutorialController>(), nullptr);
    // BackFromUpgradeWindow switches these options on again. During the tutorial they are hidden
    // already, so they are left alone.
    if (TutorialDone()) SetActive(transformOptionsUpgrade, false);
    // Follows Initialize, so the window has its tutorial controller before step 13 starts inside
    // it.
    if (TutorialStep() == 12) {
        SendTutorial(16);
        if (auto* t = GetComponent<TutorialController>()) t->ActivateStep(13);
    }
}

void UIController::ButtonPressUpgradeUnits() {
    if (IdleLocked()) return;
    if (auto* layers = Service<UILayersController>(); layers && !layers->onBaseLayer()) return;
    HideOffer();
    // A window that could not be opened ends the press here, before the options are hidden or the
    // tutorial moves on, so step 8 does not begin without its window.
    if (!OpenBigWindow(Window::UnitsTree, "UI/UnitsTree")) return;
    if (TutorialDone()) SetActive(transformOptionsUpgrade, false);
    if (TutorialStep() == 7) {
        SendTutorial(10);
        if (auto* t = GetComponent<TutorialController>()) t->ActivateStep(8);
    }
}

void UIController::ButtonPressStore(int menuIndexOpen) {
    if (IdleLocked()) return;
    PlaySfx(static_cast<int>(SfxUI::ClickDefault));
    HideOffer();
    GameObject* store = OpenBigWindow(Window::Store, "UI/Store");
    if (!store) {
        engine::Log::Warning("CanvasStore is null");
        return;
    }
    StoreHooks::Get().InitializeStore(store, menuIndexOpen);
}

void UIController::OpenStore() { ButtonPressStore(4); }

void UIController::ButtonPressInventory() {
    if (IdleLocked()) return;
    HideOffer();
    // The cards hooks open the inventory when they are installed. The plain template is the
    // fallback, and a warning is all that is left when neither is there.
    if (CardsHooks::Installed())
        CardsHooks::Get().OpenInventory();
    else if (engine::Resources::HasTemplate(kInventoryPath))
        engine::Resources::Instantiate(kInventoryPath);
    else
        engine::Log::Warning("UIController: no inventory window");
}

void UIController::ButtonPressCardsActivation(int selectedSlot) {
    if (IdleLocked()) return;
    HideOffer();
    PlaySfx(static_cast<int>(SfxUI::ClickDefault));
    CardsHooks::Get().OpenCardPicker(selectedSlot);
}

// To be called when an upgrade window closes. It undoes what opening did to the offer and the
// options, and lets the tutorial react to the return.
void UIController::BackFromUpgradeWindow() {
    TryClearHighlight();
    if (MainController* mc = mainController.get()) mc->ShowOffer();
    if (TutorialDone()) {
        const GameObject* invasion = transformOptionsInvasionDefense.get();
        // The home options return only when the invasion options are not showing, so that the two
        // panels are not up together.
        if (!invasion || !invasion->activeSelf()) SetActive(transformOptionsUpgrade, true);
    }
    // The closed window may have changed heroes or spent gold and points, so the heroes and both
    // marks are brought up to date.
    if (UpgradesController* up = upgradesController.get()) up->SetHeroes();
    UpdateExclamationGeneral();
    UpdateExclamationUnits();
    auto* t = GetComponent<TutorialController>();
    // Closing a window completes two steps here: 14 goes on to 15 and 17 to 18. Step 10 is entered
    // again, which sets up its hint and buttons on the home screen. Once the tutorial is over, the
    // default case refreshes prices and buttons instead.
    switch (TutorialStep()) {
    case 10: if (t) t->ActivateStep(10); break;
    case 14: if (t) t->ActivateStep(15); break;
    case 17: if (t) t->ActivateStep(18); break;
    default:
        if (TutorialDone()) UpdateUIUpgrade();
        break;
    }
}
