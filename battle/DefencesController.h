#pragma once
// The defences' half of the battle display: the tower meter and volley, the
// aiming of catapult shots and of the two rains through the warfare zone, and
// in an invasion the enemy city's own play (its towers, catapults and
// defending cohorts). It sits on the driver's object next to the display,
// whose buttons call the handlers below.
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "state/GameEnums.h"

class Cohort;
class MainController;
class TowerController;
class UIController;
class UpgradesController;
class WarfareZone;

class DefencesController : public engine::Component {
public:
    // The aim in progress; they outlive the scene, so a new display clears them.
    static inline bool IsShootingCatapult = false;
    static inline int CatapultIndex = 0;
    static inline bool IsShootingPower = false;
    static inline int PowerIndex = 0;   // 0 boulder rain, 1 arrow rain
    static void ClearAim();

    // The enemy city's catapults fire only at soldiers nearer than this.
    static constexpr float kEnemyCatapultReach = 68.0f;

    engine::Ref<UpgradesController> upgradesController;
    engine::Ref<MainController> mainController;
    engine::Ref<UIController> uiController;
    engine::Ref<engine::GameObject> warfareObject;
    engine::Ref<WarfareZone> warfareZone;
    // The battle canvases hidden while aiming (the display's; optional).
    engine::Ref<engine::GameObject> canvasDefence;
    engine::Ref<engine::GameObject> canvasAttack;

    // The tower button's state: the meter is full and some tower has a target.
    bool TowersReady() const;
    float TowerMeter() const;   // counter / reload time

    void ButtonPressShootTower();
    void ButtonPressShootCatapult(int catapultIndex);
    void FinishedCatapultShoot(bool isCanceled, engine::Vec3 positionTarget);
    void ButtonPressPower(int powerIndex);
    void FinishedPowerShoot(bool isCanceled, engine::Vec3 positionTarget);
    // Cancels an open aim as the warfare zone would.
    void CancelAim();

    // Per frame (public so tests can drive them).
    void UpdateTowers(float dt);
    void UpdateEnemyCatapults();
    void UpdateEnemySpawns();

    static bool AnyTowerHasTarget(const std::vector<engine::Ref<TowerController>>& towers);
    // Where the enemy city's catapult throws: a living player soldier short of the reach, or none.
    static std::optional<engine::Vec3> EnemyCatapultTarget(const std::vector<engine::Ref<Cohort>>& playerCohorts);
    // The soldiers of one defending cohort the enemy city sends.
    static int EnemyCohortSoldiers(int soldiersPerCohort);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void TakeCompanions();
    void ShowAim(bool show);
    engine::GameObject* BattleCanvas() const;
    WorldScreen aimScreen_ = WorldScreen::Upgrade;
};
