#pragma once
// Turns saved levels into a battlefield (wall, bank, archers, towers, torches,
// banners, catapults, ditch, bridge, stakes, general, heroes) and puts every
// cohort on it: the wave's releases, the player's spawn-button cohorts and the
// enemy city's spawns. Keeps the friendly and enemy cohort lists and the spawn
// meter, and launches the general's powers.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "framework/TarvelSignal.h"
#include "state/GameEnums.h"

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

class Cohort;
class GateController;
class MainController;
class UIController;
class TowerController;
class CatapultController;
class WallGeneral;
class WallArcher;
struct HeroUnitData;
struct ConfigHeroesData;

class UpgradesController : public engine::Component {
public:
    static inline bool isWarcryActive = false;
    static inline bool isExtraMoneyActive = false;

    // Scene anchors (found by name when the scene is built; see content/MainScene).
    std::shared_ptr<ConfigHeroesData> configHeroesData;
    engine::Ref<engine::GameObject> attackTransform;
    engine::Ref<engine::GameObject> attackInvasionTransform;
    engine::Ref<engine::GameObject> defenceTransform;
    engine::Ref<engine::GameObject> wallTransform;
    engine::Ref<engine::GameObject> wallArchersLeftParentTransform;
    engine::Ref<engine::GameObject> wallArchersRightParentTransform;
    std::vector<engine::Ref<engine::GameObject>> wallArchersTransform;
    std::vector<engine::Ref<engine::GameObject>> heroesTransform;
    std::vector<engine::Ref<engine::GameObject>> towersTransform;
    std::vector<engine::Ref<engine::GameObject>> towersAttackTransform;
    std::vector<engine::Ref<engine::GameObject>> catapultsTransform;
    std::vector<engine::Ref<engine::GameObject>> bannersTransform;
    engine::Ref<engine::GameObject> bankTransform;
    std::vector<engine::Ref<engine::GameObject>> generalTransform;
    std::vector<engine::Ref<engine::GameObject>> generalTransformDefend;
    std::vector<engine::Ref<engine::GameObject>> generalAttackTransform;
    engine::Ref<engine::GameObject> pitchTransform;
    std::vector<engine::Ref<engine::GameObject>> preSpawnTransform;
    const engine::AudioClip* sfxPowerWarCry = nullptr;

    // Built state, each piece with the path it was built from.
    engine::Ref<engine::GameObject> wallObject;
    engine::Ref<engine::GameObject> bankObject;
    engine::Ref<engine::GameObject> pitchObject;
    engine::Ref<engine::GameObject> bridgeObject;
    engine::Ref<engine::GameObject> bridgeComplementObject;
    engine::Ref<engine::GameObject> generalObject;
    std::vector<engine::Ref<engine::GameObject>> wallArchersObject;
    std::vector<engine::Ref<engine::GameObject>> towersObject;
    std::vector<engine::Ref<engine::GameObject>> catapultsObject;
    std::array<engine::Ref<engine::GameObject>, 2> bannersObject{};
    std::array<engine::Ref<engine::GameObject>, 2> torchsObject{};
    std::array<engine::Ref<engine::GameObject>, 3> stakesObject{};
    std::string lastWallPath, lastBankPath, lastPitchPath, lastBridgePath, lastComplementBridgePath, lastGeneralPath,
        lastBannerPath;
    std::vector<std::string> lastArcherPaths, lastTowerPaths, lastCatapultPaths;
    std::array<std::string, 2> lastTorchPaths{};
    std::array<std::string, 3> lastStakesPath{};

    engine::Ref<GateController> _gateController;
    std::vector<engine::Ref<TowerController>> _towersController;
    std::vector<engine::Ref<CatapultController>> _catapultsController;
    engine::Ref<WallGeneral> wallGeneral;
    GateController* gateController() const;
    const std::vector<engine::Ref<TowerController>>& towersController() const { return _towersController; }
    const std::vector<engine::Ref<CatapultController>>& catapultsController() const { return _catapultsController; }

    int wallLvlToCheck = 0;
    int wallLvl = 0;
    float wallAltitude = 0.0f;
    float cameraAltitude = 18.5f;

    float towerTimeReload = 5.0f;
    float towerTimeReloadCounter = 0.0f;

    std::vector<engine::Ref<Cohort>> cohortsFriendArray;
    std::vector<engine::Ref<Cohort>> cohortsEnemyArray;
    std::vector<engine::Ref<engine::GameObject>> heroesObject;
    std::vector<engine::Ref<engine::GameObject>> particlesWarCryArray;
    float _timeWarcry = 0.0f;
    float timeWarcry() const { return _timeWarcry; }
    float timeWarcryActual = 0.0f;
    float timeSpawn = 0.0f;

    TarvelSignal onHeroesSetted;

    engine::Ref<MainController> _mainController;
    engine::Ref<UIController> uiController;
    engine::Ref<engine::AudioSource> audioSource;
    MainController* mainController();

    void SetInitialStructure(bool setHeroes);
    void SetHeroes();
    HeroeType GetHeroInSlot(int slotIndex) const;
    // Null when the cohort could not be made (missing template); see the .cpp.
    Cohort* SpawnUnitDravikan(bool isInitialArmy, int positionAttack, CohortStance unitStance, Faction unitFaction,
                              UnitType unitType, int unitLevel, const HeroUnitData* heroData);
    Cohort* SpawnHeroAndUnits(bool isInitialArmy, int heroIndex, int heroPositionIndex, CohortStance cohortStance);
    Cohort* SpawnUnitBarbarian(bool isInitialArmy, CohortStance unitStance, Faction faction, UnitType unitType,
                               int levelIndex, int amountSoldier, int positionAttack, bool isHero);
    void SetPreSpawnedEnemies();
    void StartWave();
    void ResetUnitsSpawnTime();
    void UpdateBonusValues();
    void ShootPower(engine::Vec3 point);
    void OrderGeneral();
    void OrderGeneralWarcry();
    void FinishWarCry();

    static std::vector<int> GetUnitTechTree(UnitType unitType);
    static int GetUnitTechIndex(const std::vector<int>& tree);
    static std::string GetUnitDataPath(Faction faction, UnitType unitType, int unitIndex, bool isHero = false,
                                       const std::string& heroName = "");
    static std::string GetUnitBaseTemplatePath(UnitType unitType, int indexUnit);
    static void GetUnitTypeAndSubType(UnitType unitType, CohortType& type, CohortSubType& subType, bool isHero);
    static std::string GetFactionName(Faction faction);
    // The card multiplier of an own cohort's kind (1 for a siege cohort).
    static float CardAttackMultiplier(CohortType type, CohortSubType subType, bool isHero);

    // The spawn position of a lane for a side (see the .cpp for the rules).
    engine::Vec3 SpawnPosition(bool playerSide, CohortStance stance, int lane, bool isInitialArmy, bool isHero) const;

    // Home tower levels by wall upgrade count (-1: no tower) and the wall look.
    static int HomeTowerLevel(int place, int wallUpgrades);
    static int HomeWallLook(int wallUpgrades);
    static int WallArcherLevel(int anchor, int anchors, int archersLvl);   // -1: none

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void ResetStaticState() {
        isWarcryActive = false;
        isExtraMoneyActive = false;
    }

private:
    void FindAnchors();
    void SwapAttackPoint();
    void SetWall();
    void SetBank();
    void SetCamera();
    void SetArchers();
    void SetTowers();
    void SetTorchs();
    void SetBanners();
    void SetCatapults();
    void SetPitch();
    void SetGeneral();
    // Replaces a built piece when its path changed; returns the (new or kept) object.
    engine::GameObject* BuildPiece(engine::Ref<engine::GameObject>& object, std::string& lastPath,
                                   const std::string& path, engine::GameObject* parent, bool keepWorld);
    Cohort* MakeCohort(const std::string& templatePath, const std::string& dataPath, engine::Vec3 position,
                       bool turned, CohortStance stance, int soldiers);
    bool anchorsFound_ = false;
};
