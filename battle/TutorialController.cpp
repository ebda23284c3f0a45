/*
 * Runs the scripted first steps of the game. ActivateStep is the centre: entering a step marks the
 * ones before it as done in PlayerSaveController, then sets the buttons, the hint, the glow and
 * sometimes the gold or the game's pace. A step stays current until a later one is entered, and
 * CurrentStep reads it back from those marks, as WallOrArchersUpgraded does to decide whether a
 * purchase moves the tutorial on. References are resolved again at each step, since the objects
 * belong to different scenes and windows. The marks are saved at steps 23 and 27 only.
 */
#include "battle/TutorialController.h"

#include <exception>
#include <initializer_list>

#include "battle/MainController.h"
#include "battle/TimeController.h"
#include "battle/UIController.h"
#include "engine/Log.h"
#include "engine/Numbers.h"
#include "engine/Resources.h"
#include "engine/Tween.h"
#include "engine/TweenUI.h"
#include "framework/TarvelInjector.h"
#include "progression/UIGeneralTechnology.h"
#include "progression/UIUnitsUpgrade.h"
#include "services/AnalyticEvents.h"
#include "state/BalancePrefsController.h"
#include "state/PlayerSaveController.h"

using engine::GameObject;
using PSC = PlayerSaveController;

namespace {

// The first object called one of `names`, inactive ones too (buttons hidden by
// an earlier step must still be found): under `root` when given, else in any
// loaded scene.
GameObject* FindUnder(engine::Transform* t, const char* name) {
    // Searches depth first: a child is tested before its own children, and a whole branch before
    // the next sibling. The starting transform itself is not tested. An object being destroyed is
    // passed over, but the search still goes down into it.
    for (engine::Transform* child : t->children()) {
        GameObject* go = child->gameObject();
        if (go && !go->IsDestroying() && go->name == name) return go;
        if (GameObject* found = FindUnder(child, name)) return found;
    }
    return nullptr;
}

GameObject* FindAnyNamed(std::initializer_list<const char*> names, GameObject* root = nullptr) {
    // The names are in order of preference: a later name is tried only after the earlier one was
    // found nowhere in the search area.
    for (const char* name : names) {
        if (root) {
            if (GameObject* go = FindUnder(root->transform(), name)) return go;
            // With a root given the search never widens to the whole scene, so the caller decides
            // whether to fall back.
            continue;
        }
        engine::Engine* e = engine::Engine::Current();
        if (!e) return nullptr;
        for (GameObject* go : e->Objects())
            if (go && !go->IsDestroying() && go->name == name) return go;
    }
    return nullptr;
}

void Fill(engine::Ref<GameObject>& ref, std::initializer_list<const char*> names, GameObject* root = nullptr) {
    // A reference that is already set wins, so ResolveReferences can run at every step and only
    // fill the gaps. It also makes the order of several Fill calls a priority.
    if (!ref) ref = FindAnyNamed(names, root);
}

template <class T>
void FillComponent(engine::Ref<T>& ref, const engine::Ref<GameObject>& owner) {
    // The owner has to be resolved first; with an empty owner the component stays empty until a
    // later call.
    if (ref) return;
    if (GameObject* go = owner.get()) ref = go->GetComponent<T>();
}

void SetActive(const engine::Ref<GameObject>& ref, int state) {
    // Three states: negative leaves the object as it is, 0 hides it, anything else shows it. This
    // lets a step speak about some buttons without touching the others.
    if (state < 0) return;
    if (GameObject* go = ref.get()) go->SetActive(state != 0);
}

engine::Image* ImageOf(const engine::Ref<GameObject>& ref) {
    GameObject* go = ref.get();
    return go ? go->GetComponent<engine::Image>() : nullptr;
}

void HideGlow(engine::Image* image) {
    if (!image) return;
    // The pulse loops without end, so hiding the image alone would leave its tween running.
    engine::Tween::Kill(image);
    image->SetEnabled(false);
}

// Event numbers are a count of their own, not step indexes: 7 is sent on the way into step 6 and
// 19 on the way into step 16.
void Send(int step) { TutorialAnalyticEvent::Instance()->Send(step); }

} // namespace

// --- state ---------------------------------------------------------------------------------

int TutorialController::CurrentStep() {
    // -1 matches no step, so code that compares the result with a step does nothing once the
    // tutorial is forced off.
    if (forceTutorialDone) return -1;
    // The first gap counts, not the last mark: with 0 to 4 marked the result is 5, even if a later
    // step were marked too. When all are marked it is kSteps.
    for (int i = 0; i < kSteps; ++i)
        if (!PSC::tutorialSteps[static_cast<size_t>(i)]) return i;
    return kSteps;
}

void TutorialController::Mark(std::initializer_list<int> steps) {
    // Changes the marks in memory; they reach the save through SaveTutorial. The indexes aren't
    // checked, so they must lie within the table.
    for (int s : steps) PSC::tutorialSteps[static_cast<size_t>(s)] = true;
}

// --- life ----------------------------------------------------------------------------------

void TutorialController::Awake() { TarvelInjector::the().SetObject<TutorialController>(this); }

void TutorialController::OnDestroy() {
    // Another controller may have registered since; its entry must stay.
    if (TarvelInjector::the().TryGet<TutorialController>() == this) TarvelInjector::the().RemoveObject<TutorialController>(false);
}

void TutorialController::Start() {
    if (!uiController) uiController = TarvelInjector::the().TryGet<UIController>();
    if (!timeController) timeController = TarvelInjector::the().TryGet<TimeController>();
    ResolveReferences();
    const int screen = static_cast<int>(MainController::worldScreen);
    // On the other screens the references are still resolved above, but the tutorial doesn't begin
    // by itself.
    if (screen > 1 || forceTutorialDone) return;
    if (engine::SceneManager::GetActiveScene().name != "MainScene") return;
    // Step 0 is marked only on entering step 2, so a main scene loaded before that begins at step
    // 0 again.
    if (PSC::tutorialSteps[0]) return;
    ActivateStep(0);
    if (!PSC::tutorialSteps[26]) {
        Send(1);
        Send(2);
    }
}

void TutorialController::ResolveReferences() {
    // The home display hangs under its controller, the upgrade screen's buttons
    // under its canvas (the invasion screens have map buttons of their own).
    // Looking only there also keeps the upgrade windows' own buttons out of it.
    UIController* ui = Display();
    GameObject* upgradeScreen = ui ? ui->canvasUpgrade.get() : nullptr;
    GameObject* home = ui ? ui->gameObject() : nullptr;
    // Looks in the upgrade screen first and then in the whole display; because Fill keeps what it
    // found, the upgrade screen's button wins when both have one of that name. With no display at
    // all, it searches every loaded scene.
    auto fill = [&](engine::Ref<GameObject>& ref, std::initializer_list<const char*> names) {
        if (!home) return Fill(ref, names);
        if (upgradeScreen) Fill(ref, names, upgradeScreen);
        Fill(ref, names, home);
    };
    fill(butttonGeneral, {"butttonGeneral", "ButtonPressUpgradeGeneral"});
    fill(butttonTech, {"butttonTech", "ButtonPressUpgradeUnits"});
    fill(butttonMap, {"butttonMap", "ButtonPressMap"});
    fill(buttonEvents, {"buttonEvents", "ButtonPressEvents"});
    fill(butttonWave, {"butttonWave", "ButtonPressNextWave"});
    fill(menuUpgrades, {"menuUpgrades"});
    fill(buttonUpgradesWall, {"buttonUpgradesWall", "ButtonPressUpgradeWall", "ButtonPressUpgrade_0"});
    fill(buttonUpgradesArcher, {"buttonUpgradesArcher", "ButtonPressUpgradeArcher", "ButtonPressUpgrade_1"});
    fill(buttonUpgradesTowers, {"buttonUpgradesTowers", "ButtonPressUpgradeBallista", "ButtonPressUpgrade_2"});
    fill(buttonUpgradesCatapults, {"buttonUpgradesCatapults", "ButtonPressUpgradeCatapult", "ButtonPressUpgrade_3"});
    fill(buttonAmmoTower, {"buttonAmmoTower", "ButtonPressUpgradeBallistaAmmo_0"});
    // The tower's own button may float over the tower, outside the display.
    Fill(buttonAmmoTower, {"buttonAmmoTower", "ButtonPressUpgradeBallistaAmmo_0"});
    // The map scene's buttons (no home display there).
    Fill(buttonBackMap, {"buttonBackMap", "ButtonMainMenu"});
    Fill(buttonCancelAttackWindow, {"buttonCancelAttackWindow"});
    // Else the army window's own close button (other windows have one of that name too).
    if (!buttonCancelAttackWindow)
        if (GameObject* army = FindAnyNamed({"UIWindowAttack"})) Fill(buttonCancelAttackWindow, {"CloseWindow"}, army);
    fill(pendingRewards, {"pendingRewards"});

    // These read the objects filled above, so they have to come after them.
    FillComponent(buttonButtonUpgradesWall, buttonUpgradesWall);
    FillComponent(buttonImageUpgradesWall, buttonUpgradesWall);
    FillComponent(buttonButtonUpgradesArcher, buttonUpgradesArcher);
    FillComponent(buttonImageUpgradesArcher, buttonUpgradesArcher);
    FillComponent(buttonButtonUpgradesTower, buttonUpgradesTowers);
    FillComponent(buttonImageUpgradesTower, buttonUpgradesTowers);
    FillComponent(buttonButtonUpgradesWave, butttonWave);
    FillComponent(buttonButtonGeneral, butttonGeneral);
    FillComponent(buttonButtonTech, butttonTech);
    FillComponent(buttonImageTech, butttonTech);

    // Needed only as hosts for the glows below, hence local.
    engine::Ref<GameObject> speed, spawnMelee;
    fill(speed, {"ButtonPressSpeed"});
    fill(spawnMelee, {"ButtonPressSpawnDefenceMeelee"});
    struct GlowName {
        engine::Ref<engine::Image>* field;
        const char* name;
        GameObject* host;   // the button it rings when the display has no glow of that name
    };
    const GlowName glows[] = {
        {&glowUpgrade_nextWave, "glowUpgrade_nextWave", butttonWave.get()},
        {&glowUpgrade_walls, "glowUpgrade_walls", buttonUpgradesWall.get()},
        {&glowUpgrade_archers, "glowUpgrade_archers", buttonUpgradesArcher.get()},
        {&glowUpgrade_units, "glowUpgrade_units", butttonTech.get()},
        {&glowUpgrade_map, "glowUpgrade_map", butttonMap.get()},
        {&glowUpgrade_general, "glowUpgrade_general", butttonGeneral.get()},
        {&glowSpeed, "glowSpeed", speed.get()},
        {&glowSpawnMelee, "glowSpawnMelee", spawnMelee.get()},
        {&glowTower, "glowTower", buttonAmmoTower.get()},
    };
    // Each glow is taken from the first source that has it: the field as already set, an object of
    // that name in the display, or a new copy of the template under the host button. With neither
    // an object nor a host the field stays empty and SetGlow ignores it.
    for (const GlowName& g : glows) {
        if (*g.field) continue;
        engine::Ref<GameObject> found;
        fill(found, {g.name});
        // The tower's glow may lie outside the display like its button, so it alone gets a search
        // through all scenes.
        if (!found && g.field == &glowTower) Fill(found, {g.name});
        if (!found && g.host && engine::Resources::HasTemplate(kGlowTemplatePath)) {
            found = engine::Resources::Instantiate(kGlowTemplatePath, g.host->transform());
            if (GameObject* glow = found.get()) {
                // The name lets a later search find this copy instead of making a second one.
                glow->name = g.name;
                // Under the button's own caption.
                glow->transform()->SetAsFirstSibling();
            }
        }
        if (GameObject* go = found.get()) *g.field = go->GetComponent<engine::Image>();
    }
}

// --- services ------------------------------------------------------------------------------

UIUnitsUpgrade* TutorialController::UnitsWindow() {
    // Asked for again on each use until it is there, since a window may register after this
    // controller has started. The callers handle null.
    if (!uiUnitsScript) uiUnitsScript = TarvelInjector::the().TryGet<UIUnitsUpgrade>();
    return uiUnitsScript.get();
}

UIGeneralTechnology* TutorialController::GeneralWindow() {
    if (!uiGeneralScript) uiGeneralScript = TarvelInjector::the().TryGet<UIGeneralTechnology>();
    return uiGeneralScript.get();
}

TimeController* TutorialController::TimeService() {
    if (!timeController) timeController = TarvelInjector::the().TryGet<TimeController>();
    return timeController.get();
}

UIController* TutorialController::Display() {
    if (!uiController) uiController = TarvelInjector::the().TryGet<UIController>();
    return uiController.get();
}

// --- glows ---------------------------------------------------------------------------------

engine::Image* TutorialController::GlowImage(int glowIndex) {
    // Indexes 6 and 7 are the upgrade and close glows inside the units window, 8 and 9 the same
    // pair in the general window; these are null while the window isn't registered. The rest are
    // this controller's own fields.
    switch (glowIndex) {
    case 0: return glowUpgrade_nextWave.get();
    case 1: return glowUpgrade_walls.get();
    case 2: return glowUpgrade_archers.get();
    case 3: return glowUpgrade_units.get();
    case 4: return glowUpgrade_map.get();
    case 5: return glowUpgrade_general.get();
    case 6: {
        UIUnitsUpgrade* w = UnitsWindow();
        return w ? ImageOf(w->tutorialGlowUpgrade) : nullptr;
    }
    case 7: {
        UIUnitsUpgrade* w = UnitsWindow();
        return w ? ImageOf(w->tutorialGlowClose) : nullptr;
    }
    case 8: {
        UIGeneralTechnology* w = GeneralWindow();
        return w ? ImageOf(w->tutorialGlowUpgrade) : nullptr;
    }
    case 9: {
        UIGeneralTechnology* w = GeneralWindow();
        return w ? ImageOf(w->tutorialGlowClose) : nullptr;
    }
    case 10: return glowSpeed.get();
    case 11: return glowSpawnMelee.get();
    case 12: return glowTower.get();
    default: return nullptr;
    }
}

void TutorialController::ClearGlow() {
    // A new glow field has to be added to this list as well as to GlowImage and the table in
    // ResolveReferences, or it would go on pulsing after its step.
    for (engine::Image* image : {glowUpgrade_nextWave.get(), glowUpgrade_walls.get(), glowUpgrade_archers.get(),
                                 glowUpgrade_units.get(), glowUpgrade_map.get(), glowUpgrade_general.get(),
                                 glowSpeed.get(), glowSpawnMelee.get(), glowTower.get()})
        HideGlow(image);
    if (UIUnitsUpgrade* w = UnitsWindow()) {
        HideGlow(ImageOf(w->tutorialGlowUpgrade));
        HideGlow(ImageOf(w->tutorialGlowClose));
    }
    if (UIGeneralTechnology* w = GeneralWindow()) {
        HideGlow(ImageOf(w->tutorialGlowUpgrade));
        HideGlow(ImageOf(w->tutorialGlowClose));
    }
}

void TutorialController::SetGlow(int glowIndex) {
    engine::Image* image = GlowImage(glowIndex);
    if (!image) return;
    // Entering a step twice would otherwise leave two tweens working on one colour. Setting white
    // afterwards makes the pulse start from full opacity, whatever alpha the killed tween had
    // reached.
    engine::Tween::Kill(image);
    image->color = engine::Color::white();
    image->SetEnabled(true);
    // A glow object the content left hidden is shown with it.
    if (GameObject* go = image->gameObject(); go && !go->activeSelf()) go->SetActive(true);
    // Real time: the glow of step 2 pulses while the game is frozen.
    engine::TweenUI::Color(image, engine::Color{1, 1, 1, kGlowAlpha}, kGlowPulse)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetUpdate(true);
}

// --- helpers of the steps ------------------------------------------------------------------

void TutorialController::SetButtons(const Visibility& v) {
    SetActive(butttonGeneral, v.general);
    SetActive(butttonMap, v.map);
    SetActive(buttonEvents, v.events);
    SetActive(butttonTech, v.tech);
    SetActive(butttonWave, v.wave);
    if (menuUpgrades) {
        SetActive(menuUpgrades, v.upgrades);
    } else {
        // A display without an upgrade panel: the four purchase buttons are the panel.
        for (const auto* b : {&buttonUpgradesWall, &buttonUpgradesArcher, &buttonUpgradesTowers, &buttonUpgradesCatapults})
            SetActive(*b, v.upgrades);
    }
    // Comes after the panel so that it has the last word: with upgrades 1 and towersAndCatapults
    // 0, as in step 5, just the wall and archer buttons remain for sale.
    SetActive(buttonUpgradesTowers, v.towersAndCatapults);
    SetActive(buttonUpgradesCatapults, v.towersAndCatapults);
}

GameObject* TutorialController::ShowHint(int hintIndex) {
    // The index is the template's name: hint 7 is loaded from pathTutorials followed by "7". A
    // missing template is logged and the step goes on without a hint.
    const std::string path = pathTutorials + engine::Numbers::Int(hintIndex);
    if (!engine::Resources::HasTemplate(path)) {
        engine::Log::Warning("TutorialController: no hint template " + path);
        return nullptr;
    }
    return engine::Resources::Instantiate(path);
}

// Forgets the earlier hint without destroying it, so DestroyHint has to run first when that one
// should go. Hints shown through ShowHint alone are not remembered and are never destroyed from
// here.
void TutorialController::ShowAndKeepHint(int hintIndex) { objectTutorial = ShowHint(hintIndex); }

void TutorialController::DestroyHint() {
    if (GameObject* go = objectTutorial.get()) engine::Destroy(go);
    // Emptied so that a second DestroyHint, or a step that had no hint, does nothing.
    objectTutorial = nullptr;
}

void TutorialController::StopTweensAndResetScale(GameObject* go, bool resetScale) {
    if (!go) return;
    engine::Tween::Kill(go);
    // Killing a scale tween leaves the object at whatever size it had reached, so a button that
    // will be seen again is put back to 1.
    if (resetScale) go->transform()->localScale = {1, 1, 1};
}

void TutorialController::LockButton(engine::Button* button, engine::Image* image, bool locked) {
    if (button) button->interactable = !locked;
    if (image) image->color = locked ? kLockedColor : kUnlockedColor;
}

void TutorialController::SetGold(float value) { PSC::playerMoney(value); }

// --- the steps -----------------------------------------------------------------------------

void TutorialController::ActivateStep(int stepIndex) {
    // Also keeps the marks untouched, so a call after the tutorial was forced off can't change the
    // save.
    if (forceTutorialDone || stepIndex < 0 || stepIndex >= kSteps) return;
    lastActivatedStep = stepIndex;
    ResolveReferences();

    switch (stepIndex) {
    // Nothing is marked yet, and the hint isn't kept because no later step takes it down.
    case 0:
        ShowHint(0);
        SetButtons({.general = 0, .map = 0, .events = 0, .tech = 0, .wave = 0, .upgrades = 0});
        break;
    case 1:
        SetButtons({.wave = 1});
        ShowAndKeepHint(1);
        ClearGlow();
        SetGlow(0);
        break;
    case 2:
        Mark({0, 1});
        DestroyHint();
        ShowAndKeepHint(2);
        // The remembered scale is what step 3 plays on with, so the two steps belong together.
        if (TimeController* time = TimeService()) time->FreezeGame();
        ClearGlow();
        SetGlow(11);
        break;
    // Ends the freeze of step 2 by writing the remembered scale back: frozen at a scale of 1, the
    // game goes on at 1.
    case 3:
        Mark({2});
        if (TimeController* time = TimeService()) {
            // A freeze that never happened remembers no speed: play on at the normal one.
            if (time->freezedTimescale > 0.0f) engine::Time::SetTimeScale(time->freezedTimescale);
            else time->SetGameSpeed();
        }
        DestroyHint();
        ClearGlow();
        break;
    case 4:
        Mark({3});
        SetButtons({.general = 0, .map = 0, .events = 0, .tech = 0, .wave = 0, .upgrades = 0});
        ShowHint(4);
        break;
    // Two glows at once, one for the wall and one for the archers. WallOrArchersUpgraded moves on
    // to step 6 when both have at least one level.
    case 5:
        Mark({4});
        ShowAndKeepHint(5);
        SetButtons({.general = 0, .map = 0, .events = 0, .tech = 0, .wave = 0, .upgrades = 1, .towersAndCatapults = 0});
        ClearGlow();
        SetGlow(1);
        SetGlow(2);
        break;
    case 6:
        Mark({5});
        DestroyHint();
        SetButtons({.general = 0, .map = 0, .events = 0, .tech = 0, .wave = 1, .upgrades = 1, .towersAndCatapults = 0});
        ClearGlow();
        SetGlow(0);
        break;
    // The wave button's tween is stopped and its scale reset before the button is hidden, so it
    // has its normal size when step 11 shows it again.
    case 7:
        Mark({6});
        ShowAndKeepHint(7);
        StopTweensAndResetScale(butttonWave.get(), true);
        SetButtons({.general = 0, .map = 0, .events = 0, .tech = 1, .wave = 0, .upgrades = 0, .towersAndCatapults = 0});
        ClearGlow();
        SetGlow(3);
        break;
    case 8: {
        Mark({7});
        DestroyHint();
        ShowAndKeepHint(8);
        // The gold is set to the price of the first melee technology, and the window is updated
        // after that so that it works with the new amount. An empty table skips the gold but not
        // the rest of the step.
        const auto& prices = BalancePrefsController::price_Soldiers_Melee;
        if (prices.empty())
            engine::Log::Error("TutorialController: no melee technology price; the gold is left as it is");
        else
            SetGold(static_cast<float>(prices[0]));
        if (UIUnitsUpgrade* w = UnitsWindow()) {
            w->UpdateWindowStatus();
            // Without a close button the window holds the player until step 9 brings it back.
            SetActive(w->tutorialButtonClose, 0);
        }
        ClearGlow();
        SetGlow(6);
        break;
    }
    // Marks itself along with step 8, so from here on CurrentStep already gives 10 although the
    // player still has to close the window.
    case 9:
        Mark({8, 9});
        DestroyHint();
        if (UIUnitsUpgrade* w = UnitsWindow()) SetActive(w->tutorialButtonClose, 1);
        ClearGlow();
        SetGlow(7);
        break;
    // Marks nothing, because step 9 was marked when it was entered; step 10 itself is marked by
    // step 11.
    case 10:
        SetButtons({.tech = 0, .wave = 0, .upgrades = 0});
        if (UIUnitsUpgrade* w = UnitsWindow()) StopTweensAndResetScale(w->tutorialButtonClose.get(), true);
        ShowHint(10);
        ClearGlow();
        break;
    case 11:
        Mark({10});
        SetButtons({.general = 0, .map = 0, .events = 0, .tech = 1, .wave = 1, .upgrades = 1, .towersAndCatapults = 0});
        if (UIController* ui = Display()) ui->UpdateUIUpgrade();
        ClearGlow();
        SetGlow(0);
        break;
    case 12:
        Mark({11});
        StopTweensAndResetScale(butttonWave.get(), true);
        ShowAndKeepHint(12);
        SetButtons({.general = 1, .map = 0, .events = 0, .tech = 0, .wave = 0, .upgrades = 0});
        ClearGlow();
        SetGlow(5);
        break;
    // Locks the general window's listed buttons, greys its listed images and hides the close
    // button. Step 14 undoes all three, so a change to one of these two steps needs its
    // counterpart in the other.
    case 13:
        Mark({12});
        if (UIGeneralTechnology* w = GeneralWindow()) {
            for (const auto& b : w->tutorialButtonsArray)
                if (GameObject* go = b.get())
                    if (auto* button = go->GetComponent<engine::Button>()) button->interactable = false;
            for (const auto& i : w->tutorialImagesArray)
                if (engine::Image* image = ImageOf(i)) image->color = kLockedColor;
        }
        DestroyHint();
        ShowAndKeepHint(13);
        if (UIGeneralTechnology* w = GeneralWindow()) SetActive(w->tutorialButtonClose, 0);
        ClearGlow();
        SetGlow(8);
        break;
    // Unlocks before the close glow goes on, so the window is fully usable again by the time the
    // player is asked to leave it.
    case 14:
        Mark({13});
        if (UIGeneralTechnology* w = GeneralWindow()) {
            for (const auto& b : w->tutorialButtonsArray)
                if (GameObject* go = b.get())
                    if (auto* button = go->GetComponent<engine::Button>()) button->interactable = true;
            for (const auto& i : w->tutorialImagesArray)
                if (engine::Image* image = ImageOf(i)) image->color = kUnlockedColor;
        }
        DestroyHint();
        if (UIGeneralTechnology* w = GeneralWindow()) SetActive(w->tutorialButtonClose, 1);
        ClearGlow();
        SetGlow(9);
        break;
    case 15: {
        SetButtons({.upgrades = 1});
        Mark({14});
        // The archers and the general button are locked so that the gold given below goes to the
        // wall. Step 16 unlocks both again.
        LockButton(buttonButtonUpgradesArcher.get(), buttonImageUpgradesArcher.get(), true);
        if (engine::Button* b = buttonButtonGeneral.get()) b->interactable = false;
        if (UIGeneralTechnology* w = GeneralWindow()) StopTweensAndResetScale(w->tutorialButtonClose.get(), false);
        ShowAndKeepHint(15);
        const auto& prices = BalancePrefsController::price_Walls;
        // The sum reads entries 1 and 2, so the table needs at least three. The wall has its first
        // level from step 5, and two more purchases bring it to the 3 that WallOrArchersUpgraded
        // waits for: with prices 100, 200 and 300 the gold is set to 500.
        if (prices.size() < 3)
            engine::Log::Error("TutorialController: the wall price table is too short; the gold is left as it is");
        else
            SetGold(static_cast<float>(prices[1]) + static_cast<float>(prices[2]));
        ClearGlow();
        SetGlow(1);
        break;
    }
    // Releases the locks of step 15 before hiding the buttons, so they are usable when step 18
    // shows them. What is left to press is the tower's ammunition button, which carries glow 12.
    case 16:
        Mark({15});
        LockButton(buttonButtonUpgradesArcher.get(), buttonImageUpgradesArcher.get(), false);
        if (engine::Button* b = buttonButtonGeneral.get()) b->interactable = true;
        DestroyHint();
        ShowAndKeepHint(16);
        SetButtons({.general = 0, .map = 0, .events = 0, .tech = 0, .wave = 0, .upgrades = 0});
        ClearGlow();
        SetGlow(12);
        break;
    // Only the tween is stopped here; the ammunition button keeps the scale it has.
    case 17:
        Mark({16});
        DestroyHint();
        StopTweensAndResetScale(buttonAmmoTower.get(), false);
        ClearGlow();
        break;
    case 18:
        Mark({17});
        if (UIController* ui = Display()) ui->UpdateUIUpgrade();
        SetButtons({.general = 1, .map = 0, .events = 0, .tech = 1, .wave = 1, .upgrades = 1});
        ClearGlow();
        SetGlow(0);
        break;
    // The map button is shown and carries the glow, while the wall, archer, tower, general,
    // technology and wave buttons stay visible but locked, which steers the player to the map.
    case 19:
        Mark({18});
        SetButtons({.general = 1, .map = 1, .tech = 1, .wave = 1, .upgrades = 1});
        LockButton(buttonButtonUpgradesWall.get(), buttonImageUpgradesWall.get(), true);
        LockButton(buttonButtonUpgradesArcher.get(), buttonImageUpgradesArcher.get(), true);
        LockButton(buttonButtonUpgradesTower.get(), buttonImageUpgradesTower.get(), true);
        for (engine::Button* b : {buttonButtonGeneral.get(), buttonButtonTech.get(), buttonButtonUpgradesWave.get()})
            if (b) b->interactable = false;
        StopTweensAndResetScale(butttonWave.get(), true);
        ShowAndKeepHint(19);
        ClearGlow();
        SetGlow(4);
        break;
    case 20:
        Mark({19});
        ShowAndKeepHint(20);
        // Keeps the player on the map for the steps that follow; step 27 shows the button again.
        SetActive(buttonBackMap, 0);
        break;
    case 21:
        Mark({20});
        // Closing the army window here would break off the attack the hint is leading to.
        SetActive(buttonCancelAttackWindow, 0);
        DestroyHint();
        ShowAndKeepHint(21);
        break;
    case 22:
        Mark({21});
        DestroyHint();
        break;
    // First of the two saves. The mark is set before it, so the saved marks include step 22 and
    // CurrentStep gives 23 after loading them.
    case 23:
        Mark({22});
        PSC::SaveTutorial();
        break;
    case 24:
        Mark({23});
        // Step 20 hid just the object it had then; a map scene loaded since has a back button of
        // its own.
        SetActive(buttonBackMap, 0);
        ShowAndKeepHint(24);
        break;
    case 25:
        Mark({24});
        ShowAndKeepHint(25);
        break;
    case 26:
        Mark({25});
        DestroyHint();
        break;
    // The mark on step 26 has to be set before the save; Start also reads it and then no longer
    // sends its two opening events.
    case 27: {
        Mark({26});
        PSC::SaveTutorial();
        SetActive(buttonBackMap, 1);
        ShowAndKeepHint(27);
        auto& loaded = engine::SceneManager::sceneLoaded();
        // Built from a static function and bound to no controller, so the subscription outlives
        // this object when the main scene replaces it. Two handlers made from the same function
        // compare equal, which is what lets Remove find the earlier one.
        const engine::Event<engine::Scene, engine::LoadSceneMode>::Handler handler(&TutorialController::EnableEvents);
        // Entering the step twice still starts the missions once.
        loaded.Remove(handler);
        loaded.Add(handler);
        break;
    }
    default: break;
    }
}

void TutorialController::EnableEvents(engine::Scene scene, engine::LoadSceneMode) {
    // Any other scene leaves the subscription in place, so the missions wait until the main scene
    // is loaded.
    if (scene.name != "MainScene") return;
    // Works once: without this each later return to the main scene would start the missions again.
    engine::SceneManager::sceneLoaded().Remove(
        engine::Event<engine::Scene, engine::LoadSceneMode>::Handler(&TutorialController::EnableEvents));
    if (StartDailyMissions)
        StartDailyMissions();
    else
        engine::Log::Warning("TutorialController: no daily missions to start");
}

// --- the upgrade screen's purchases --------------------------------------------------------

void TutorialController::WallOrArchersUpgraded(bool wall) {
    const int step = CurrentStep();
    // An archer purchase at step 15 isn't caught here, but leaves at the check for step 5 below.
    if (wall && step == 15) {
        // Needs both purchases paid for by step 15: at wall level 2 nothing happens and the glow
        // stays on the wall.
        if (PSC::WallLvl >= 3) {
            Send(19);
            ActivateStep(16);
        }
        return;
    }
    if (step != 5) return;
    // Reads the saved levels instead of counting calls, so the order of the two purchases doesn't
    // matter and buying the same one twice doesn't move the tutorial on.
    if (PSC::WallLvl > 0 && PSC::ArchersLvl > 0) {
        Send(7);
        ActivateStep(6);
        return;
    }
    // One purchase is still to come, so the glow goes to the other button: after the wall, glow 2
    // on the archers; after the archers, glow 1 on the wall.
    ClearGlow();
    SetGlow(wall ? 2 : 1);
}
