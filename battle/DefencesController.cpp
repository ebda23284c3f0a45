/*
 * Runs the towers each frame, the enemy city's catapults and cohorts on screen 3, and the player's
 * aimed shots. A button press opens an aim by setting a static flag and index and swapping the
 * battle canvas for the warfare zone; the matching Finished handler then fires or cancels, and
 * clears the aim. Only one aim can be open, so both aiming buttons test both flags first. The
 * tower meter, towers, catapults and cohorts are reached through the upgrades controller, and
 * without it the per-frame work stops after the aim check.
 */
#include "battle/DefencesController.h"

#include <algorithm>

#include "battle/CatapultController.h"
#include "battle/Cohort.h"
#include "battle/CohortSoldier.h"
#include "battle/DefenceCommon.h"
#include "battle/TowerController.h"
#include "battle/UIController.h"
#include "battle/UpgradesController.h"
#include "battle/WarfareZone.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "framework/SfxUIController.h"
#include "framework/TarvelEventHandler.h"
#include "framework/TarvelInjector.h"
#include "state/ConfigPrefsController.h"
#include "state/EnemyPrefsController.h"

using engine::GameObject;
using engine::Vec3;

namespace {
void Click() {
    if (auto* sfx = TarvelInjector::the().InjectInstance<SfxUIController>()) sfx->PlaySound(SfxUI::ClickDefault);
}
} // namespace

void DefencesController::ClearAim() {
    IsShootingCatapult = false;
    CatapultIndex = 0;
    IsShootingPower = false;
    PowerIndex = 0;
}

void DefencesController::Awake() {
    // An aim left open by an earlier scene must not fire here.
    ClearAim();
    TakeCompanions();
    // The field's floor and aiming surface come with the defences when the scene has none.
    if (!GameObject::FindWithTag("Floor") && engine::Resources::HasTemplate("Defences/Floor"))
        engine::Resources::Instantiate("Defences/Floor");
    if (!warfareObject && engine::Resources::HasTemplate("Defences/WarfareZone"))
        warfareObject = engine::Resources::Instantiate("Defences/WarfareZone");
    if (GameObject* zone = warfareObject.get()) {
        // Inactive children are searched as well, since the template may arrive with its zone
        // switched off. The object is then hidden until ShowAim turns it on.
        if (!warfareZone) warfareZone = zone->GetComponentInChildren<WarfareZone>(true);
        zone->SetActive(false);
    }
    if (WarfareZone* zone = warfareZone.get()) zone->uiController = this;
}

void DefencesController::OnDestroy() { ClearAim(); }

// Fills only the empty references, so it can run every frame and pick up companions that appear
// after Awake. This object's own components come first; only the upgrades controller is also
// sought through the injector.
void DefencesController::TakeCompanions() {
    if (!upgradesController) upgradesController = GetComponent<UpgradesController>();
    if (!upgradesController) upgradesController = TarvelInjector::the().InjectInstance<UpgradesController>();
    if (!mainController) mainController = GetComponent<MainController>();
    if (!uiController) uiController = GetComponent<UIController>();
}

// Screens 2 and 3 use the attack canvas, every other screen the defence one. Either may be unset,
// so callers test the result.
GameObject* DefencesController::BattleCanvas() const {
    return defences::InvasionScreen(defences::Screen()) ? canvasAttack.get() : canvasDefence.get();
}

void DefencesController::ShowAim(bool show) {
    if (GameObject* canvas = BattleCanvas()) canvas->SetActive(!show);
    if (GameObject* zone = warfareObject.get()) zone->SetActive(show);
    // Update compares this with the current screen to notice that the battle changed under an open
    // aim.
    if (show) aimScreen_ = MainController::worldScreen;
}

void DefencesController::Update() {
    // A screen change takes any open aim with it, whatever the new screen.
    if ((IsShootingCatapult || IsShootingPower) && MainController::worldScreen != aimScreen_) CancelAim();
    TakeCompanions();
    // The aim check above runs even without an upgrades controller; everything below needs one.
    if (!upgradesController) return;
    UpdateTowers(engine::Time::deltaTime());
    UpdateEnemyCatapults();
    UpdateEnemySpawns();
}

bool DefencesController::AnyTowerHasTarget(const std::vector<engine::Ref<TowerController>>& towers) {
    for (const auto& t : towers)
        if (const TowerController* tower = t.get(); tower && tower->TargetObject()) return true;
    return false;
}

bool DefencesController::TowersReady() const {
    const UpgradesController* up = upgradesController.get();
    return up && up->towerTimeReloadCounter >= up->towerTimeReload && AnyTowerHasTarget(up->towersController());
}

// The result can pass 1 because the counter is not capped: 15 against a reload time of 10 gives
// 1.5. A reload time of zero or less reads as 0 rather than dividing by it.
float DefencesController::TowerMeter() const {
    const UpgradesController* up = upgradesController.get();
    return up && up->towerTimeReload > 0.0f ? up->towerTimeReloadCounter / up->towerTimeReload : 0.0f;
}

// The meter gains base x (1 + perLevel x level) per second: a base of 1 with 0.1 per level at
// level 5 gives 1.5. The level is the enemy's on screen 3 and the player's elsewhere.
void DefencesController::UpdateTowers(float dt) {
    using C = ConfigPrefsController;
    UpgradesController* up = upgradesController.get();
    if (!up) return;
    const auto& towers = up->towersController();
    // The first entry stands for the whole set: while it is missing the meter does not fill,
    // whatever the later entries hold.
    if (towers.empty() || !towers.front()) return;
    const int s = defences::Screen();
    const int level = s == 3 ? EnemyPrefsController::TowerLvl : PlayerSaveController::TowerLvl;
    // No upper clamp: the meter may stand over full for a long time.
    up->towerTimeReloadCounter += dt * (C::cooldownTowerBase + C::cooldownTowerBase * C::cooldownTowerPerLevel * static_cast<float>(level));
    // The enemy city has no button, so its volley goes off in the first frame with a full meter
    // and a target. A full meter without targets is kept, not spent.
    if (s == 3 && TowersReady()) {
        up->towerTimeReloadCounter = 0.0f;
        for (const auto& t : towers)
            if (TowerController* tower = t.get(); tower && tower->TargetObject()) tower->ShootVolt();
    }
}

// The meter is not tested here; TowersReady is the test to make before calling. The meter is
// emptied even if no tower has a target, and towers without one hold their fire.
void DefencesController::ButtonPressShootTower() {
    UpgradesController* up = upgradesController.get();
    if (!up) return;
    const bool player = defences::PlayerScreen(defences::Screen());
    if (player) Click();
    up->towerTimeReloadCounter = 0.0f;
    for (const auto& t : up->towersController())
        if (TowerController* tower = t.get(); tower && tower->TargetObject()) tower->ShootVolt();
    if (player) up->OrderGeneral();
}

// Positions are gathered from all cohorts before one is drawn, so each soldier in reach has the
// same chance whatever the size of its cohort. Soldiers without health are skipped though still
// listed, and one standing exactly at the reach is out. An empty list returns before the draw, so
// a vain search does not advance the gameplay random stream.
std::optional<Vec3> DefencesController::EnemyCatapultTarget(const std::vector<engine::Ref<Cohort>>& playerCohorts) {
    std::vector<Vec3> reachable;
    for (const auto& c : playerCohorts) {
        const Cohort* cohort = c.get();
        if (!cohort) continue;
        for (const auto& ref : cohort->soldiersArray) {
            const CohortSoldier* s = ref.get();
            if (!s || s->statsHP <= 0.0f) continue;
            const Vec3 p = s->transform()->position();
            if (p.x < kEnemyCatapultReach) reachable.push_back(p);
        }
    }
    if (reachable.empty()) return std::nullopt;
    return reachable[static_cast<size_t>(engine::Random::Gameplay().Range(0, static_cast<int>(reachable.size())))];
}

void DefencesController::UpdateEnemyCatapults() {
    if (defences::Screen() != 3) return;
    UpgradesController* up = upgradesController.get();
    if (!up) return;
    // Each loaded catapult draws its own target, so several can fire in one frame at different
    // soldiers.
    for (const auto& ref : up->catapultsController()) {
        CatapultController* cat = ref.get();
        if (!cat || !cat->IsReloaded()) continue;
        // With nobody in reach the catapult stays loaded and tries again next frame.
        if (auto target = EnemyCatapultTarget(up->cohortsFriendArray)) cat->ShootBoulder(*target);
    }
}

// Keeps a cohort between 1 and 8 soldiers: 0 becomes 1 and 12 becomes 8.
int DefencesController::EnemyCohortSoldiers(int soldiersPerCohort) { return std::clamp(soldiersPerCohort, 1, 8); }

void DefencesController::UpdateEnemySpawns() {
    if (defences::Screen() != 3) return;
    UpgradesController* up = upgradesController.get();
    // The spawn timer belongs to the upgrades controller and is only read here.
    if (!up || up->timeSpawn < ConfigPrefsController::spawnTimeRequiredPerUnit) return;
    const auto type = static_cast<UnitType>(engine::Random::Gameplay().Range(1, 4));   // Spear, Sword or Mounted
    up->SpawnUnitBarbarian(false, CohortStance::Defender, EnemyPrefsController::FactionSelected, type,
                           EnemyPrefsController::AreSoldiersSecondLevel ? 1 : 0,
                           EnemyCohortSoldiers(EnemyPrefsController::SoldiersPerCohort), 0, false);
}

void DefencesController::ButtonPressShootCatapult(int catapultIndex) {
    if (IsShootingCatapult || IsShootingPower) return;   // one aim at a time
    Click();
    IsShootingCatapult = true;
    // Stored unchecked; FinishedCatapultShoot tests it against the catapult list before use.
    CatapultIndex = catapultIndex;
    ShowAim(true);
}

void DefencesController::FinishedCatapultShoot(bool isCanceled, Vec3 positionTarget) {
    UpgradesController* up = upgradesController.get();
    if (!isCanceled && up) {
        up->OrderGeneral();
        const auto& cats = up->catapultsController();
        // The list may have changed since the press, so the index is tested now. A bad index or a
        // missing catapult loses the shot, but the aim still closes below.
        if (CatapultIndex >= 0 && static_cast<size_t>(CatapultIndex) < cats.size())
            if (CatapultController* cat = cats[static_cast<size_t>(CatapultIndex)].get()) cat->ShootBoulder(positionTarget);
    }
    // The aim ends on every screen; only the battle canvas depends on it.
    if (GameObject* zone = warfareObject.get()) zone->SetActive(false);
    // Only screens 1 and 5 get their canvas back here, whereas FinishedPowerShoot restores the
    // canvas of whatever screen is up.
    const int s = defences::Screen();
    if (s == 1 || s == 5)
        if (GameObject* canvas = canvasDefence.get()) canvas->SetActive(true);
    IsShootingCatapult = false;
    CatapultIndex = 0;
}

// Power 0 needs no target and takes effect at once, without opening an aim. Powers 1 and 2 open
// one and are stored as 0 and 1, the numbering PowerIndex uses for the rains. Any other number
// does nothing beyond the click.
void DefencesController::ButtonPressPower(int powerIndex) {
    if (IsShootingCatapult || IsShootingPower) return;
    Click();
    UpgradesController* up = upgradesController.get();
    if (powerIndex == 0) {
        if (!up) return;
        up->OrderGeneral();
        up->OrderGeneralWarcry();
        TarvelEventHandler::onPowerHabilityUsed.Dispatch();
        return;
    }
    if (powerIndex != 1 && powerIndex != 2) return;
    IsShootingPower = true;
    PowerIndex = powerIndex - 1;
    ShowAim(true);
}

void DefencesController::FinishedPowerShoot(bool isCanceled, Vec3 positionTarget) {
    UpgradesController* up = upgradesController.get();
    if (!isCanceled && up) {
        if (defences::PlayerScreen(defences::Screen())) up->OrderGeneral();
        // The launcher reads the aimed rain from the display.
        if (UIController* ui = uiController.get()) {
            // Must be handed over before ShootPower runs and before PowerIndex returns to 0 at the
            // end.
            ui->PowerIndex = PowerIndex;
            if (!up->uiController) up->uiController = ui;
        }
        up->ShootPower(positionTarget);
        TarvelEventHandler::onPowerHabilityUsed.Dispatch();
    }
    if (GameObject* canvas = BattleCanvas()) canvas->SetActive(true);
    if (GameObject* zone = warfareObject.get()) zone->SetActive(false);
    IsShootingPower = false;
    PowerIndex = 0;
}

// With a zone, the cancel is dispatched through it; without one, the Finished handler of the open
// aim is called directly with a cancel. The catapult flag is tested first, and the position passed
// is unused because a cancel fires nothing.
void DefencesController::CancelAim() {
    if (WarfareZone* zone = warfareZone.get()) {
        zone->TryDispatchTarget(true, zone->positionTarget);
    } else if (IsShootingCatapult) {
        FinishedCatapultShoot(true, {});
    } else if (IsShootingPower) {
        FinishedPowerShoot(true, {});
    }
    // Whatever the dispatch reached, nothing stays aimed.
    if (GameObject* zone = warfareObject.get()) zone->SetActive(false);
    ClearAim();
}
