#include "battle/UpgradesController.h"

#include <algorithm>

#include "battle/hooks/CardsHooks.h"
#include "battle/CatapultController.h"
#include "battle/Cohort.h"
#include "battle/DefencesController.h"
#include "battle/CohortConfigurator.h"
#include "battle/CohortSoldier.h"
#include "battle/GateController.h"
#include "battle/MainController.h"
#include "battle/TowerController.h"
#include "battle/UIController.h"
#include "battle/WallArcher.h"
#include "battle/WallGeneral.h"
#include "battle/WaveController.h"
#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "framework/TarvelInjector.h"
#include "state/AudioPrefsController.h"
#include "state/CohortData.h"
#include "state/ConfigPrefsController.h"
#include "state/EnemyPrefsController.h"
#include "state/HeroUnitData.h"
#include "state/PlayerSaveController.h"
#include "services/AnalyticUserProperties.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Vec3;

namespace {
int ScreenValue() { return static_cast<int>(MainController::worldScreen); }
bool HomeScreen() { return ScreenValue() <= 1; }
bool ColonyScreen() { return ScreenValue() == 4 || ScreenValue() == 5; }

engine::Transform* TransformOf(const engine::Ref<GameObject>& ref) {
    GameObject* g = ref.get();
    return g ? g->transform() : nullptr;
}

GameObject* At(const std::vector<engine::Ref<GameObject>>& list, size_t i) {
    return i < list.size() ? list[i].get() : nullptr;
}

// Three-step thresholds: the highest index whose threshold is reached, or -1.
int LevelFrom(int value, std::initializer_list<int> thresholds) {
    int level = -1, i = 0;
    for (int t : thresholds) {
        if (t >= 0 && value >= t) level = i;
        ++i;
    }
    return level;
}
} // namespace

// --- creation -------------------------------------------------------------------

void UpgradesController::Awake() {
    if (!configHeroesData) configHeroesData = ConfigHeroesData::Load();
    if (!uiController) uiController = GetComponent<UIController>();
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
    SwapAttackPoint();
    TarvelInjector::the().SetObject<UpgradesController>(this);
}

void UpgradesController::Start() {
    if (auto* ui = uiController.get()) ui->SetUpgradeButtonsDependingWallHeight(wallLvl);
}

void UpgradesController::OnDestroy() {
    if (TarvelInjector::the().InjectInstance<UpgradesController>() == this)
        TarvelInjector::the().RemoveObject<UpgradesController>(false);
}

void UpgradesController::SwapAttackPoint() {
    if (anchorsFound_) return;
    anchorsFound_ = true;
    if (HomeScreen()) {
        if (auto* g = attackInvasionTransform.get()) engine::Destroy(g);
        attackInvasionTransform = nullptr;
    } else {
        if (auto* g = attackTransform.get()) engine::Destroy(g);
        attackTransform = attackInvasionTransform;
    }
}

MainController* UpgradesController::mainController() {
    if (!_mainController) _mainController = GetComponent<MainController>();
    return _mainController.get();
}

GateController* UpgradesController::gateController() const { return _gateController.get(); }

// --- paths and tables ----------------------------------------------------------------

std::vector<int> UpgradesController::GetUnitTechTree(UnitType unitType) {
    auto v = [](const auto& a) { return std::vector<int>(a.begin(), a.end()); };
    switch (unitType) {
        case UnitType::Archer: return v(PlayerSaveController::UnitsTechRanged);
        case UnitType::Spear: return v(PlayerSaveController::UnitsTechSpear);
        case UnitType::Sword: return v(PlayerSaveController::UnitsTechMelee);
        case UnitType::Mounted: return v(PlayerSaveController::UnitsTechMounted);
        case UnitType::Siege: return v(PlayerSaveController::UnitsTechSiege);
    }
    return {};
}

int UpgradesController::GetUnitTechIndex(const std::vector<int>& tree) {
    int index = 0;
    for (size_t i = 0; i < tree.size(); ++i)
        if (tree[i] > 2) index = static_cast<int>(i) + 1;
    const int last = tree.empty() ? 0 : static_cast<int>(tree.size()) - 1;
    return std::min(index, last);
}

std::string UpgradesController::GetUnitDataPath(Faction faction, UnitType unitType, int unitIndex, bool isHero,
                                                const std::string& heroName) {
    return CohortData::DataPath(faction, unitType, unitIndex, isHero, heroName);
}

std::string UpgradesController::GetUnitBaseTemplatePath(UnitType unitType, int indexUnit) {
    switch (unitType) {
        case UnitType::Mounted: return "Soldiers/Cohorts/EmptyMountedCohort";
        case UnitType::Siege: {
            const int per = ConfigPrefsController::waveElephantPerWave;
            if (HomeScreen() && per > 0 && PlayerSaveController::playerWave() % per == 0)
                return "Soldiers/Cohorts/Siege/WarElephant_" + std::to_string(indexUnit);
            return "Soldiers/Cohorts/Siege/BatteringRam_" + std::to_string(indexUnit);
        }
        default: return "Soldiers/Cohorts/EmptyCohort";
    }
}

void UpgradesController::GetUnitTypeAndSubType(UnitType unitType, CohortType& type, CohortSubType& subType, bool isHero) {
    switch (unitType) {
        case UnitType::Archer: type = CohortType::Ranged; subType = CohortSubType::Javaline; return;
        case UnitType::Spear: type = CohortType::Mixed; subType = CohortSubType::Spear; return;
        case UnitType::Sword: type = CohortType::Mixed; subType = CohortSubType::None; return;
        case UnitType::Mounted: type = CohortType::Mixed; subType = CohortSubType::Mounted; return;
        case UnitType::Siege:
            type = CohortType::Siege;
            subType = isHero && ScreenValue() <= 3 ? CohortSubType::Mounted : CohortSubType::None;
            return;
    }
    type = CohortType::Mixed;
    subType = CohortSubType::None;
}

std::string UpgradesController::GetFactionName(Faction faction) {
    switch (faction) {
        case Faction::Italian: return "Italian";
        case Faction::Gallic: return "Gaul";
        case Faction::Iberian: return "Iberian";
        case Faction::Carthaginian: return "Carthaginian";
        case Faction::Egyptian: return "Egyptian";
        default: return "";
    }
}

float UpgradesController::CardAttackMultiplier(CohortType type, CohortSubType subType, bool isHero) {
    auto& s = CardsHooks::Get();
    if (isHero) return s.CardMultiplier(CardEffect::HeroesDamage);
    if (type == CohortType::Ranged && subType == CohortSubType::Javaline) return s.CardMultiplier(CardEffect::JavalineDamage);
    if (type == CohortType::Mixed) {
        switch (subType) {
            case CohortSubType::Spear: return s.CardMultiplier(CardEffect::SpearDamage);
            case CohortSubType::None: return s.CardMultiplier(CardEffect::MeleeDamage);
            case CohortSubType::Mounted: return s.CardMultiplier(CardEffect::CavalryDamage);
            default: break;
        }
    }
    return 1.0f;
}

int UpgradesController::HomeTowerLevel(int place, int w) {
    switch (place) {
        case 0: return LevelFrom(w, {3, 8, 40, 102});
        case 1: return LevelFrom(w, {-1, 12, 44, 108});
        case 2: return LevelFrom(w, {-1, 30, 48, 114});
        case 3: return LevelFrom(w, {-1, -1, 68, 120});
        case 4: return LevelFrom(w, {-1, -1, 88, 126});
        case 5: return LevelFrom(w, {-1, -1, -1, 144});
        default: return -1;
    }
}

int UpgradesController::HomeWallLook(int w) {
    if (w >= 96) return 3;
    if (w >= 36) return 2;
    if (w >= 6) return 1;
    return 0;
}

int UpgradesController::WallArcherLevel(int anchor, int anchors, int archersLvl) {
    if (anchors <= 0 || archersLvl <= anchor) return -1;
    return (archersLvl - anchor - 1) / anchors;
}

// --- building -------------------------------------------------------------------------

GameObject* UpgradesController::BuildPiece(engine::Ref<GameObject>& object, std::string& lastPath,
                                           const std::string& path, GameObject* parent, bool keepWorld) {
    if (object && lastPath == path) return object.get();
    if (auto* old = object.get()) engine::Destroy(old);
    object = nullptr;
    lastPath = path;
    if (path.empty()) return nullptr;
    GameObject* made = nullptr;
    if (keepWorld || !parent) {
        made = engine::Resources::Instantiate(path);
        if (made && parent) made->transform()->SetParent(parent->transform(), true);
    } else {
        made = engine::Resources::Instantiate(path, parent->transform());
    }
    object = made;
    return made;
}

void UpgradesController::SetInitialStructure(bool setHeroes) {
    SwapAttackPoint();
    const int screen = ScreenValue();
    if (screen == 0) wallLvlToCheck = PlayerSaveController::WallLvl;
    else if (screen == 2 || screen == 4) wallLvlToCheck = EnemyPrefsController::WallLvl;

    SetWall();
    SetBank();
    SetCamera();
    SetArchers();
    SetTowers();
    SetTorchs();
    SetBanners();
    SetCatapults();
    SetPitch();
    SetGeneral();
    if (setHeroes && (screen <= 1 || screen == 4 || screen == 5)) SetHeroes();
    if (screen == 2 || screen == 3) SetPreSpawnedEnemies();
    if (auto* mc = mainController()) mc->SetWallLife();
    if (auto* ui = uiController.get()) ui->SetUpgradeButtonsDependingWallHeight(wallLvl);
}

void UpgradesController::SetWall() {
    const int screen = ScreenValue();
    std::string path;
    if (screen == 0 || (screen == 1 && lastWallPath.empty())) {
        static constexpr float kAltitude[4] = {0.0f, 0.71f, 1.22f, 1.92f};
        static constexpr float kCamera[4] = {18.5f, 18.75f, 19.25f, 19.65f};
        if (screen == 0) wallLvl = HomeWallLook(wallLvlToCheck);
        const auto i = static_cast<size_t>(std::clamp(wallLvl, 0, 3));
        wallAltitude = kAltitude[i];
        cameraAltitude = kCamera[i];
        path = "Walls/WallLvl" + std::to_string(wallLvl);
    } else if (screen == 1) {
        path = lastWallPath;
    } else {
        const int skin = EnemyPrefsController::WallSkin;
        wallLvl = skin;
        const std::string s = std::to_string(skin);
        switch (EnemyPrefsController::FactionSelected) {
            case Faction::Italian:
                wallAltitude = skin == 2 || skin == 3 ? 1.22f : skin == 1 ? 0.71f : 0.0f;
                cameraAltitude = skin == 2 || skin == 3 ? 19.25f : skin == 1 ? 18.75f : 18.5f;
                path = "WallsEnemy/WallItLvl" + s;
                break;
            case Faction::Gallic:
                wallAltitude = 1.22f;
                cameraAltitude = 19.25f;
                path = "WallsEnemy/WallGaLvl" + s;
                break;
            case Faction::Iberian:
                wallAltitude = skin == 3 ? 1.92f : 1.22f;
                cameraAltitude = skin == 3 ? 19.65f : 19.25f;
                path = "WallsEnemy/WallIbLvl" + s;
                break;
            case Faction::Carthaginian:
                wallAltitude = 1.92f;
                cameraAltitude = 19.65f;
                path = "WallsEnemy/WallCaLvl" + s;
                break;
            case Faction::Egyptian:
                wallAltitude = 2.35f;
                cameraAltitude = 19.65f;
                path = "WallsEnemy/WallEgLvl0";
                break;
            default: break;
        }
    }
    if (wallObject && lastWallPath == path) {
        if (auto* gate = _gateController.get()) gate->RestartGate();
    } else {
        BuildPiece(wallObject, lastWallPath, path, wallTransform.get(), false);
    }
    _gateController = wallObject ? wallObject->GetComponentInChildren<GateController>(true) : nullptr;
    if (auto* gate = _gateController.get()) gate->SetWallUpgrades();
}

void UpgradesController::SetBank() {
    if (!HomeScreen() || PlayerSaveController::BankLvl < 0) return;
    BuildPiece(bankObject, lastBankPath, "Bank/bank_" + std::to_string(PlayerSaveController::BankLvl), bankTransform.get(),
               false);
}

void UpgradesController::SetCamera() {
    const int screen = ScreenValue();
    const char* tag = screen == 0 ? "CameraDefence" : (screen == 2 || screen == 4) ? "CameraAttack" : nullptr;
    if (!tag) return;
    if (auto* cam = GameObject::FindWithTag(tag)) {
        Vec3 p = cam->transform()->position();
        p.y = cameraAltitude;
        cam->transform()->SetPosition(p);
    }
}

void UpgradesController::SetArchers() {
    for (auto* parent : {wallArchersLeftParentTransform.get(), wallArchersRightParentTransform.get()})
        if (parent) parent->transform()->SetPosition({0.0f, wallAltitude, 0.0f});
    const int screen = ScreenValue();
    const size_t n = wallArchersTransform.size();
    wallArchersObject.resize(n);
    lastArcherPaths.resize(n);
    for (size_t i = 0; i < n; ++i) {
        GameObject* anchor = wallArchersTransform[i].get();
        if (!anchor) continue;
        std::string path;
        if (screen == 0 || (screen == 4 && static_cast<int>(i) < EnemyPrefsController::ArchersAmount)) {
            const int lvl = screen == 0 ? PlayerSaveController::ArchersLvl : EnemyPrefsController::ArchersLvl;
            const int j = WallArcherLevel(static_cast<int>(i), static_cast<int>(n), lvl);
            if (j < 0 || j > 4) continue;
            path = "Soldiers/Units/Dravikan/WallArcher/WallArcher_" + std::to_string(j);
        } else if (screen == 2 && static_cast<int>(i) < EnemyPrefsController::ArchersAmount) {
            path = "Soldiers/Units/" + GetFactionName(EnemyPrefsController::FactionSelected) + "/WallArcher/WallArcher_" +
                   (EnemyPrefsController::AreArchersSecondLevel ? "1" : "0");
        } else {
            continue;
        }
        if (wallArchersObject[i] && lastArcherPaths[i] == path) {
            if (auto* a = wallArchersObject[i]->GetComponentInChildren<WallArcher>(true)) a->UpdateStats();
            continue;
        }
        if (auto* old = wallArchersObject[i].get()) engine::Destroy(old);
        GameObject* made = engine::Resources::Instantiate(path, anchor->transform()->position(), Quaternion::identity(),
                                                          anchor->transform());
        wallArchersObject[i] = made;
        lastArcherPaths[i] = made ? path : "";
    }
}

void UpgradesController::SetTowers() {
    towerTimeReload = ConfigPrefsController::cooldownTower;
    const bool home = HomeScreen();
    const auto& anchors = home ? towersTransform : towersAttackTransform;
    const size_t n = anchors.size();
    towersObject.resize(n);
    lastTowerPaths.resize(n);
    _towersController.assign(n, nullptr);
    for (size_t i = 0; i < n; ++i) {
        std::string path;
        if (home) {
            const int level = HomeTowerLevel(static_cast<int>(i), wallLvlToCheck);
            if (level >= 0) path = "Towers/Tower_" + std::to_string(level);
        } else if (i < EnemyPrefsController::TowerAmmo.size()) {
            path = "TowersEnemy/Tower_" + GetFactionName(EnemyPrefsController::FactionSelected) + "_" +
                   std::to_string(wallLvl);
        }
        GameObject* tower = BuildPiece(towersObject[i], lastTowerPaths[i], path, anchors[i].get(), false);
        if (!tower) continue;
        auto* tc = tower->GetComponentInChildren<TowerController>(true);
        _towersController[i] = tc;
        if (!tc) continue;
        if (ScreenValue() <= 1) tc->ballistaSelected = PlayerSaveController::TowerAmmo[std::min(i, PlayerSaveController::TowerAmmo.size() - 1)];
        else if (i < EnemyPrefsController::TowerAmmo.size()) tc->ballistaSelected = EnemyPrefsController::TowerAmmo[i];
        tc->SetInitialStatus();
    }
}

void UpgradesController::SetTorchs() {
    static constexpr int kFrom[2] = {14, 60};
    for (size_t i = 0; i < 2; ++i) {
        const std::string path = wallLvlToCheck >= kFrom[i] ? "Pitch/Torch_" + std::to_string(i) : "";
        BuildPiece(torchsObject[i], lastTorchPaths[i], path, wallTransform.get(), true);
    }
}

void UpgradesController::SetBanners() {
    const int screen = ScreenValue();
    if (screen == 2 || screen == 3) return;
    const int level = wallLvlToCheck >= 80 ? 2 : wallLvlToCheck >= 18 ? 1 : 0;
    const std::string path = "Banners/Dravikan/Flag_" + std::to_string(level);
    const bool changed = path != lastBannerPath;
    for (size_t i = 0; i < bannersObject.size(); ++i) {
        if (bannersObject[i] && !changed) continue;
        if (auto* old = bannersObject[i].get()) engine::Destroy(old);
        GameObject* anchor = At(bannersTransform, i);
        bannersObject[i] = anchor ? engine::Resources::Instantiate(path, anchor->transform()) : nullptr;
    }
    lastBannerPath = path;
}

void UpgradesController::SetCatapults() {
    const size_t n = catapultsTransform.size();
    catapultsObject.resize(n);
    lastCatapultPaths.resize(n);
    _catapultsController.assign(n, nullptr);
    const bool home = HomeScreen();
    static constexpr int kFrom[2] = {21, 78};
    for (size_t i = 0; i < n; ++i) {
        std::string path;
        if (home) {
            if (i < 2 && wallLvlToCheck >= kFrom[i]) path = "Catapults/Catapult_0";
        } else if (i < EnemyPrefsController::CatapultAmmo.size()) {
            path = "Catapults/Catapult_0";
        }
        GameObject* cat = BuildPiece(catapultsObject[i], lastCatapultPaths[i], path, catapultsTransform[i].get(), false);
        if (!cat) continue;
        auto* cc = cat->GetComponentInChildren<CatapultController>(true);
        _catapultsController[i] = cc;
        if (!cc) continue;
        if (home) cc->catapultSelected = PlayerSaveController::CatapultAmmo[std::min(i, PlayerSaveController::CatapultAmmo.size() - 1)];
        else cc->catapultSelected = EnemyPrefsController::CatapultAmmo[i];
        cc->SetInitialStatus();
    }
}

void UpgradesController::SetPitch() {
    const int w = wallLvlToCheck;
    GameObject* parent = pitchTransform.get();
    std::string trench, bridge, complement;
    auto homeBridge = [&] {
        bridge = w >= 138 ? "Pitch/Bridge_2" : w >= 52 ? "Pitch/Bridge_1" : w >= 10 ? "Pitch/Bridge_0" : "";
        complement = w >= 162   ? "Pitch/Bridge_2_Complement"
                     : w >= 72  ? "Pitch/Bridge_1_Complement"
                     : w >= 10  ? "Pitch/Bridge_0_Complement"
                                : "";
    };
    if (HomeScreen()) {
        trench = w >= 22 ? "Pitch/Trench_2" : w >= 10 ? "Pitch/Trench_1" : "Pitch/Trench_0";
        homeBridge();
    } else {
        int a = 0;
        switch (EnemyPrefsController::TerrainSelected) {
            case CityTerrain::Beach:
            case CityTerrain::Rocky: a = 1; break;
            case CityTerrain::MountainSnow: a = 2; break;
            case CityTerrain::Cascade: a = 3; break;
            case CityTerrain::Desert: a = 4; break;
            default: a = 0; break;
        }
        trench = std::string(w >= 22 ? "Pitch/Trench_2_Inverted_" : w >= 10 ? "Pitch/Trench_1_Inverted_" : "Pitch/Trench_0_Inverted_") +
                 std::to_string(a);
        if (w >= 10) {
            switch (EnemyPrefsController::FactionSelected) {
                case Faction::Italian:
                    bridge = EnemyPrefsController::WallSkin < 2 ? "Pitch/Italian_Bridge_0" : "Pitch/Italian_Bridge_1";
                    complement = bridge + "_Complement";
                    break;
                case Faction::Gallic: bridge = "Pitch/Gaul_Bridge_0"; complement = bridge + "_Complement"; break;
                case Faction::Iberian: bridge = "Pitch/Iberian_Bridge_1"; complement = bridge + "_Complement"; break;
                case Faction::Carthaginian: bridge = "Pitch/Bridge_2"; complement = bridge + "_Complement"; break;
                case Faction::Egyptian: bridge = "Pitch/Egyptian_Bridge_0"; complement = bridge + "_Complement"; break;
                default: homeBridge(); break;
            }
        }
    }
    BuildPiece(pitchObject, lastPitchPath, trench, parent, false);
    BuildPiece(bridgeObject, lastBridgePath, bridge, parent, false);
    BuildPiece(bridgeComplementObject, lastComplementBridgePath, complement, parent, false);
    static constexpr int kStakeFrom[3] = {16, 34, 84};
    for (size_t i = 0; i < 3; ++i) {
        const std::string path = w >= kStakeFrom[i] ? "Pitch/Stake_" + std::to_string(i) : "";
        BuildPiece(stakesObject[i], lastStakesPath[i], path, parent, false);
    }
}

void UpgradesController::SetGeneral() {
    const int level = PlayerSaveController::playerLevel;
    const int model = level >= 35 ? 3 : level >= 25 ? 2 : level >= 15 ? 1 : 0;
    const std::string path = "Soldiers/General/General_" + std::to_string(model);
    const int screen = ScreenValue();
    GameObject* place = nullptr;
    if (screen <= 1) {
        place = At(generalTransform, static_cast<size_t>(std::max(0, wallLvl + (wallLvlToCheck >= 150 ? 1 : 0))));
    } else if (screen == 2 || screen == 3) {
        place = At(generalAttackTransform, EnemyPrefsController::TerrainSelected == CityTerrain::Desert ? 1 : 0);
    } else {
        int k = 0;
        const int skin = EnemyPrefsController::WallSkin;
        switch (EnemyPrefsController::FactionSelected) {
            case Faction::Italian: k = std::clamp(skin, 0, 2); break;
            case Faction::Gallic: k = 2; break;
            case Faction::Iberian: k = skin > 2 ? 3 : 2; break;
            case Faction::Carthaginian: k = 4; break;
            case Faction::Egyptian: k = 5; break;
            default: k = 0; break;
        }
        place = At(generalTransformDefend, static_cast<size_t>(k));
    }
    const bool kept = generalObject && lastGeneralPath == path;
    GameObject* general = BuildPiece(generalObject, lastGeneralPath, path, nullptr, true);
    if (general && place) {
        general->transform()->SetPosition(place->transform()->position());
        if (!kept) general->transform()->SetRotation(place->transform()->rotation());
    }
    wallGeneral = general ? general->GetComponentInChildren<WallGeneral>(true) : nullptr;
}

// --- heroes -------------------------------------------------------------------------------

HeroeType UpgradesController::GetHeroInSlot(int slotIndex) const {
    if (slotIndex < 0 || slotIndex > 1) return HeroeType::None;
    const int slot = ColonyScreen() ? 1 - slotIndex : slotIndex;
    return PlayerSaveController::heroeSelected[static_cast<size_t>(slot)];
}

void UpgradesController::SetHeroes() {
    auto& selected = PlayerSaveController::heroeSelected;
    for (size_t slot = 0; slot < 2; ++slot) {
        if (selected[slot] != HeroeType::None || !configHeroesData) continue;
        for (const auto& hero : configHeroesData->heroes)
            if (hero.currentLevel() > 0 && hero.heroType != selected[1 - slot]) selected[slot] = hero.heroType;
    }
    isExtraMoneyActive = PlayerSaveController::CheckHeroSelected(HeroeType::Arcani);

    for (auto& c : cohortsFriendArray)
        if (c) engine::Destroy(c->gameObject());
    for (auto& h : heroesObject)
        if (h) engine::Destroy(h.get());
    cohortsFriendArray.clear();
    heroesObject.clear();

    for (int slot = 0; slot < 2; ++slot) {
        const HeroeType h = GetHeroInSlot(slot);
        if (h != HeroeType::None) SpawnHeroAndUnits(false, static_cast<int>(h) - 1, slot, CohortStance::Defender);
    }

    if (configHeroesData) {
        const auto& heroes = configHeroesData->heroes;
        if (heroes.size() > 2) HeroesUnlockedUserProperty::Instance()->Set(heroes[2].currentLevel() > 0);
        int owned = 0;
        for (const auto& hero : heroes)
            if (hero.currentLevel() > 0) ++owned;
        if (owned > 0) {
            HeroesUserProperty::Instance()->Set(owned);
            engine::Log::Info("HeroesUnlocked: " + std::to_string(owned));
        }
    }
    onHeroesSetted.Dispatch();
}

// --- spawning -------------------------------------------------------------------------------

Vec3 UpgradesController::SpawnPosition(bool playerSide, CohortStance stance, int lane, bool isInitialArmy,
                                       bool isHero) const {
    if (stance == CohortStance::Defender) {
        auto* t = TransformOf(defenceTransform);
        return t ? t->position() : Vec3{};
    }
    auto* t = TransformOf(attackTransform);
    Vec3 p = t ? t->position() : Vec3{};
    const bool backRow = lane >= 3 && lane <= 5;
    if (playerSide) {
        if (backRow) p.x += 4.0f;
        if (lane == 0 || lane == 3) p.z -= 4.0f;
        if (lane == 2 || lane == 5) p.z += 4.0f;
        if (isHero) p.x -= 1.0f;
    } else {
        if (lane == 1 || lane == 4) p.z -= 4.0f;
        if (lane == 2 || lane == 5) p.z += 4.0f;
        if (backRow && ColonyScreen()) p.x += 4.0f;
    }
    if (isInitialArmy) p.x -= 10.0f;
    return p;
}

Cohort* UpgradesController::MakeCohort(const std::string& templatePath, const std::string& dataPath, Vec3 position,
                                       bool turned, CohortStance stance, int soldiers) {
    const Quaternion rot = turned ? Quaternion::Euler(0.0f, 180.0f, 0.0f) : Quaternion::identity();
    GameObject* go = engine::Resources::Instantiate(templatePath, position, rot);
    if (!go) return nullptr;
    auto* cohort = go->GetComponent<Cohort>();
    if (!cohort) {
        engine::Log::Error("UpgradesController: template " + templatePath + " has no cohort");
        engine::Destroy(go);
        return nullptr;
    }
    cohort->stance = stance;
    auto data = CohortData::Load(dataPath);
    if (data) cohort->SpawnUnits(*data, soldiers);
    cohort->SetUnitsTagsAndParent();
    if (data)
        if (auto* configurator = go->GetComponent<CohortConfigurator>()) configurator->Configure(*data);
    return cohort;
}

Cohort* UpgradesController::SpawnUnitDravikan(bool isInitialArmy, int positionAttack, CohortStance unitStance,
                                              Faction unitFaction, UnitType unitType, int unitLevel,
                                              const HeroUnitData* heroData) {
    const bool escort = heroData != nullptr;
    const int screen = ScreenValue();
    if ((screen == 1 || screen == 5) && !escort) timeSpawn -= ConfigPrefsController::spawnTimeRequiredPerUnit;

    Vec3 pos = SpawnPosition(true, unitStance, positionAttack, isInitialArmy, false);
    if (unitStance == CohortStance::Defender && escort) {
        GameObject* place = At(heroesTransform, static_cast<size_t>(std::max(0, positionAttack)));
        if (!place) place = GameObject::FindWithTag("HeroSpawn0");
        if (place) pos = place->transform()->position() + Vec3{2.5f, 0.0f, 0.0f};
    }
    const bool turned = unitStance == CohortStance::Attacker;

    const auto tree = GetUnitTechTree(unitType);
    const int level = unitFaction == Faction::Dravikan ? GetUnitTechIndex(tree) : unitLevel;
    int soldiers = ConfigPrefsController::GetSoldierAmmount(-1);
    if (escort) {
        const int heroLevel = heroData->currentLevel();
        soldiers = heroLevel > 0 ? ConfigPrefsController::GetSoldierAmmount(heroLevel) : 0;
    }
    Cohort* cohort = MakeCohort(GetUnitBaseTemplatePath(unitType, level), GetUnitDataPath(unitFaction, unitType, level),
                                pos, turned, unitStance, soldiers);
    if (!cohort) return nullptr;

    CohortType type;
    CohortSubType sub;
    GetUnitTypeAndSubType(unitType, type, sub, false);
    const int upgrade = level >= 0 && static_cast<size_t>(level) < tree.size() ? tree[static_cast<size_t>(level)] : 0;
    cohort->SetCohortStats(ConfigPrefsController::GetUnitsDravikanHealth(type, sub, level, upgrade),
                           ConfigPrefsController::GetUnitsDravikanAttack(type, sub, level, upgrade),
                           ConfigPrefsController::GetUnitsDravikanRangedAttack(type, sub, level, upgrade),
                           ConfigPrefsController::GetUnitsDravikanDefence(type, sub, level, upgrade),
                           CardAttackMultiplier(type, sub, false));
    cohort->perk = escort ? heroData->heroType : HeroeType::None;
    cohort->InitializeCohort();
    cohortsFriendArray.push_back(cohort);
    if (unitStance == CohortStance::Defender && !escort)
        if (auto* gate = _gateController.get()) gate->OpenGate();
    return cohort;
}

Cohort* UpgradesController::SpawnHeroAndUnits(bool isInitialArmy, int heroIndex, int heroPositionIndex,
                                              CohortStance cohortStance) {
    if (!configHeroesData || configHeroesData->heroes.empty() || heroIndex < 0 ||
        heroIndex >= static_cast<int>(configHeroesData->heroes.size()))
        return nullptr;
    const HeroUnitData& hero = configHeroesData->heroes[static_cast<size_t>(heroIndex)];

    Vec3 pos{};
    const bool turned = cohortStance == CohortStance::Attacker;
    if (cohortStance == CohortStance::Attacker) {
        pos = SpawnPosition(true, cohortStance, heroPositionIndex, isInitialArmy, true);
    } else {
        if (heroesTransform.empty()) {
            engine::Log::Error("heroesTransform Is NULL");
        } else {
            GameObject* place = At(heroesTransform, static_cast<size_t>(std::max(0, heroPositionIndex)));
            if (!place) place = GameObject::FindWithTag("HeroSpawn0");
            if (place) pos = place->transform()->position();
            else engine::Log::Error("heroesTransform[" + std::to_string(heroPositionIndex) + "] Is NULL");
        }
    }
    Cohort* cohort = MakeCohort(GetUnitBaseTemplatePath(hero.cohortType, 0),
                                GetUnitDataPath(Faction::Dravikan, hero.cohortType, 0, true, hero.nameHeroTemplate), pos,
                                turned, cohortStance, 1);
    if (cohort) {
        cohort->SetCohortStats(hero.GetHeroHealth(-1), hero.GetHeroAttack(-1), hero.GetHeroRangedAttack(-1),
                               hero.GetHeroDefence(-1), CardsHooks::Get().CardMultiplier(CardEffect::HeroesDamage));
        cohort->InitializeCohort();
        cohortsFriendArray.push_back(cohort);
        heroesObject.push_back(cohort->gameObject());
    }
    SpawnUnitDravikan(isInitialArmy, heroPositionIndex, cohortStance, Faction::Dravikan, hero.cohortType, 0, &hero);
    return cohort;
}

Cohort* UpgradesController::SpawnUnitBarbarian(bool isInitialArmy, CohortStance unitStance, Faction faction,
                                               UnitType unitType, int levelIndex, int amountSoldier, int positionAttack,
                                               bool isHero) {
    const Vec3 pos = SpawnPosition(false, unitStance, positionAttack, isInitialArmy, false);
    if (unitStance == CohortStance::Defender) timeSpawn -= ConfigPrefsController::spawnTimeRequiredPerUnit;
    const int screen = ScreenValue();
    int level = levelIndex;
    if ((screen == 4 || screen == 5) && unitType == UnitType::Siege) level = EnemyPrefsController::CityDifficultyIndex + 1;
    const int soldiers = unitType == UnitType::Siege ? 1 : amountSoldier;
    Cohort* cohort = MakeCohort(GetUnitBaseTemplatePath(unitType, level), GetUnitDataPath(faction, unitType, level), pos,
                                unitStance == CohortStance::Attacker, unitStance, soldiers);
    if (!cohort) return nullptr;

    CohortType type;
    CohortSubType sub;
    GetUnitTypeAndSubType(unitType, type, sub, isHero);
    float hp, atk, ratk;
    if (screen >= 2) {
        const int s = EnemyPrefsController::AllSoldiersStrengthIndex;
        hp = ConfigPrefsController::GetUnitsScenarioBarbarianHealth(type, sub, s);
        atk = ConfigPrefsController::GetUnitsScenarioBarbarianAttack(type, sub, s);
        ratk = ConfigPrefsController::GetUnitsScenarioBarbarianRangedAttack(type, sub, s);
    } else {
        const int w = PlayerSaveController::playerWave();
        const int n = std::max(1, WaveController::amountSoldiers);
        hp = ConfigPrefsController::GetUnitsBarbarianHealth(type, sub, w, n);
        atk = ConfigPrefsController::GetUnitsBarbarianAttack(type, sub, w, n);
        ratk = ConfigPrefsController::GetUnitBarbarianRangedAttack(type, sub, w, n);
    }
    cohort->SetCohortStats(hp, atk, ratk, 0.0f, 1.0f);
    cohort->InitializeCohort();
    cohortsEnemyArray.push_back(cohort);
    if (unitStance == CohortStance::Defender)
        if (auto* gate = _gateController.get()) gate->OpenGate();
    return cohort;
}

void UpgradesController::SetPreSpawnedEnemies() {
    const auto& kinds = EnemyPrefsController::PreSoldiersPreSpawn;
    const auto& second = EnemyPrefsController::ArePreSoldiersSecondLevel;
    const auto& counts = EnemyPrefsController::PreSoldiersPerCohort;
    const Faction faction = EnemyPrefsController::FactionSelected;
    for (size_t i = 0; i < kinds.size(); ++i) {
        GameObject* place = At(preSpawnTransform, i);
        if (!place) {
            engine::Log::Warning("UpgradesController: no place for pre-placed defender " + std::to_string(i));
            continue;
        }
        const UnitType kind = kinds[i];
        const int level = i < second.size() && second[i] ? 1 : 0;
        const int soldiers = std::clamp(i < counts.size() ? counts[i] : 1, 1, 8);
        Cohort* cohort = MakeCohort(GetUnitBaseTemplatePath(kind, level), GetUnitDataPath(faction, kind, level),
                                    place->transform()->position(), false, CohortStance::Defender, soldiers);
        if (!cohort) continue;
        CohortType type;
        CohortSubType sub;
        GetUnitTypeAndSubType(kind, type, sub, false);
        const int s = EnemyPrefsController::AllSoldiersStrengthIndex;
        cohort->SetCohortStats(ConfigPrefsController::GetUnitsScenarioBarbarianHealth(type, sub, s),
                               ConfigPrefsController::GetUnitsScenarioBarbarianAttack(type, sub, s),
                               ConfigPrefsController::GetUnitsScenarioBarbarianRangedAttack(type, sub, s), 0.0f, 1.0f);
        cohort->InitializeCohort();
        cohortsEnemyArray.push_back(cohort);
    }
}

// --- meters and powers ------------------------------------------------------------------------

void UpgradesController::StartWave() {
    const int screen = ScreenValue();
    timeSpawn = (screen == 2 || screen == 3) ? ConfigPrefsController::spawnTimeStartBarbarian
                                             : ConfigPrefsController::spawnTimeStartPlayer;
}

void UpgradesController::ResetUnitsSpawnTime() { timeSpawn = ConfigPrefsController::spawnTimeStartPlayer; }

void UpgradesController::UpdateBonusValues() {
    if (auto* mc = mainController()) mc->SetWallLife();
    for (auto& ref : cohortsFriendArray) {
        Cohort* c = ref.get();
        if (!c) continue;
        c->SetBonusData(CardAttackMultiplier(c->type, c->subType, c->isHeroe));
    }
}

void UpgradesController::ShootPower(Vec3 point) {
    // The aimed power is the defences' aim state.
    const int k = std::clamp(DefencesController::PowerIndex, 0, 1);
    if (auto* mc = mainController()) mc->timeReloadPowerCounter[static_cast<size_t>(k + 1)] = 0.0f;
    const int screen = ScreenValue();
    const Quaternion rot = (screen == 2 || screen == 3) ? Quaternion::Euler(0.0f, 180.0f, 0.0f) : Quaternion::identity();
    engine::Resources::Instantiate(k == 0 ? "Powers/BouldersShower" : "Powers/ArrowsShower", point, rot);
}

void UpgradesController::OrderGeneral() {
    if (auto* g = wallGeneral.get()) g->GiveOrder();
}

void UpgradesController::OrderGeneralWarcry() {
    if (auto* mc = mainController()) mc->timeReloadPowerCounter[0] = 0.0f;
    if (auto* general = generalObject.get()) {
        if (auto* fx = engine::Resources::Instantiate("Particles/ParticlesWarCry",
                                                      general->transform()->position() + Vec3{0.0f, 1.5f, 0.0f},
                                                      Quaternion::identity()))
            engine::Destroy(fx, 4.0f);
    }
    const int level = PlayerSaveController::GeneralTechPowers_WarCry;
    _timeWarcry = timeWarcryActual = ConfigPrefsController::generalPowerWarCryDurationBase +
                                     ConfigPrefsController::generalPowerWarCryDurationPerLevel * static_cast<float>(level);
    particlesWarCryArray.clear();
    for (auto& ref : cohortsFriendArray) {
        Cohort* c = ref.get();
        if (!c) continue;
        for (auto& s : c->soldiersArray) {
            auto* soldier = s.get();
            if (!soldier || soldier->IsDeadOrFled()) continue;
            auto* fx = engine::Resources::Instantiate("Particles/ParticlesWarCryEffect", soldier->transform()->position(),
                                                      Quaternion::identity(), soldier->transform());
            if (fx) particlesWarCryArray.push_back(fx);
        }
    }
    isWarcryActive = true;
    if (PlayerSaveController::isSfx && sfxPowerWarCry)
        if (auto* src = audioSource.get())
            src->PlayOneShot(sfxPowerWarCry, AudioPrefsController::volumeMaster * AudioPrefsController::volumeBattle *
                                                 AudioPrefsController::volumeBattlePowerWarcry);
}

void UpgradesController::FinishWarCry() {
    for (auto& fx : particlesWarCryArray)
        if (auto* g = fx.get()) engine::Destroy(g, 2.0f);
    particlesWarCryArray.clear();
    isWarcryActive = false;
}
