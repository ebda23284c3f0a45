/*
 * Builds the game objects of siege defence (towers, catapults, wall archers, generals, falling
 * powers, the aiming surface and the floor) and registers a builder for each under a resource
 * path. Sizes, speeds and timings come from one data file, read on first use into a cached record
 * that the builders share; names, sprites and sounds are fixed in code. RegisterDefenceTemplates
 * creates no objects itself: it stores lambdas that assemble a tree under a given parent when they
 * are called. Archers riding siege units are the exception, since AddSiegeArcher adds to an object
 * that already exists.
 */
#include "content/DefenceTemplates.h"

#include <memory>
#include <string>
#include <vector>

#include "battle/ArrowBehaviour.h"
#include "battle/ArrowBoulderBehaviour.h"
#include "battle/ArrowVoltBehaviour.h"
#include "battle/ArrowsShower.h"
#include "battle/BouldersShower.h"
#include "battle/CatapultController.h"
#include "battle/PowerArrowBehaviour.h"
#include "battle/PowerBoulderBehaviour.h"
#include "battle/TowerController.h"
#include "battle/WallArcher.h"
#include "battle/WallArcherArrowSpawn.h"
#include "battle/WallGeneral.h"
#include "battle/WarfareZone.h"
#include "content/ParticleLooks.h"
#include "content/SoldierTemplates.h"
#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Collider.h"
#include "engine/DataFiles.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Resources.h"
#include "engine/Rigidbody.h"
#include "engine/SpriteRenderer.h"

using engine::GameObject;
using engine::Transform;
using engine::Vec3;

namespace content {
namespace {

constexpr const char* kTuningPath = "Defences/Tuning";
// Layer indices, not bit masks: they are assigned to GameObject::layer and passed to
// IgnoreLayerCollision as they are.
constexpr int kWarfareLayer = 11;
constexpr int kFloorLayer = 12;
constexpr int kProjectileLayer = 10;   // shared with the soldiers' javelins

// One bolt type. The kind is appended to "Towers/Volts/Volt" to make the resource path, so "Big"
// is registered as "Towers/Volts/VoltBig"; two entries of the same kind would register the same
// path twice.
struct BoltTuning {
    std::string kind;
    // Collider box size; the first element also sets the length of the drawn sprite.
    std::vector<float> size{0.8f, 0.2f, 0.2f};
    float forceMove = 1000.0f;
    float mass = 1.0f;
    float timeToDestroy = 2.0f;
    float timeToDestroyNotStucked = 3.0f;
    bool stuckInSoldiers = false;
    // Ties each JSON key to its member. A member left out here cannot be set from the data and
    // keeps the default written above, which holds for each tuning struct below as well.
    static constexpr auto Fields() {
        using engine::Json::Field;
        return engine::Json::Fields(Field("kind", &BoltTuning::kind), Field("size", &BoltTuning::size),
                                    Field("forceMove", &BoltTuning::forceMove), Field("mass", &BoltTuning::mass),
                                    Field("timeToDestroy", &BoltTuning::timeToDestroy),
                                    Field("timeToDestroyNotStucked", &BoltTuning::timeToDestroyNotStucked),
                                    Field("stuckInSoldiers", &BoltTuning::stuckInSoldiers));
    }
};

// One set of numbers serves the home towers and the enemy ones at each level, so a change here
// moves them together.
struct TowerTuning {
    float findTargetDistance = 24.0f;
    // Height of the turning pivot above the foot of the tower, since the tower's sprite stands on
    // its marker.
    float pivotHeight = 1.4f;
    float attackClip = 1.0f;
    std::vector<BoltTuning> bolts;
    static constexpr auto Fields() {
        using engine::Json::Field;
        return engine::Json::Fields(Field("findTargetDistance", &TowerTuning::findTargetDistance),
                                    Field("pivotHeight", &TowerTuning::pivotHeight),
                                    Field("attackClip", &TowerTuning::attackClip), Field("bolts", &TowerTuning::bolts));
    }
};

struct BoulderTuning {
    std::string kind;
    // Edge of the cubic hit box and also width and height of the sprite, so the drawn boulder and
    // its collider keep the same size.
    float size = 0.4f;
    // Edge of the separate damage box, not a radius: 2.0 reaches 1.0 from the centre along each
    // axis.
    float blast = 2.0f;
    float timeToDestroy = 2.0f;
    static constexpr auto Fields() {
        using engine::Json::Field;
        return engine::Json::Fields(Field("kind", &BoulderTuning::kind), Field("size", &BoulderTuning::size),
                                    Field("blast", &BoulderTuning::blast),
                                    Field("timeToDestroy", &BoulderTuning::timeToDestroy));
    }
};

struct CatapultTuning {
    float errorRadius = 1.5f;
    float armHeight = 0.6f;
    // Where the boulder lies, in the arm's local space.
    std::vector<float> boulderRest{-0.7f, 0.5f, 0.0f};
    std::vector<BoulderTuning> boulders;
    static constexpr auto Fields() {
        using engine::Json::Field;
        return engine::Json::Fields(Field("errorRadius", &CatapultTuning::errorRadius),
                                    Field("armHeight", &CatapultTuning::armHeight),
                                    Field("boulderRest", &CatapultTuning::boulderRest),
                                    Field("boulders", &CatapultTuning::boulders));
    }
};

struct ArcherTuning {
    // Key that ArcherFor looks up, not a position in the list, so entries may come in any order;
    // with duplicates the first one wins.
    int level = 0;
    float rateOfFire = 2.0f;
    float precisionRadiusError = 0.4f;
    float timeArrowPerMeter = 0.05f;
    float maxRange = 14.0f;
    float attackClip = 0.8f;
    // Time given to the SpawnArrow event in the Attack state, whose length is attackClip; change
    // the two together so the arrow still leaves during the swing.
    float releaseTime = 0.5f;
    static constexpr auto Fields() {
        using engine::Json::Field;
        return engine::Json::Fields(Field("level", &ArcherTuning::level), Field("rateOfFire", &ArcherTuning::rateOfFire),
                                    Field("precisionRadiusError", &ArcherTuning::precisionRadiusError),
                                    Field("timeArrowPerMeter", &ArcherTuning::timeArrowPerMeter),
                                    Field("maxRange", &ArcherTuning::maxRange),
                                    Field("attackClip", &ArcherTuning::attackClip),
                                    Field("releaseTime", &ArcherTuning::releaseTime));
    }
};

struct ArrowTuning {
    std::vector<float> size{0.3f, 0.3f, 0.3f};
    float timeToDestroy = 2.0f;
    static constexpr auto Fields() {
        using engine::Json::Field;
        return engine::Json::Fields(Field("size", &ArrowTuning::size), Field("timeToDestroy", &ArrowTuning::timeToDestroy));
    }
};

struct BoulderRainTuning {
    float timeToDestroy = 2.0f;
    float size = 0.6f;
    float blast = 3.0f;
    // Added to each boulder's own y offset, so it lifts the whole group without changing its
    // shape.
    float height = 12.0f;
    // A flat list read in threes; an incomplete group at the end is dropped, so seven numbers give
    // two boulders. Empty by default, which gives a shower with no boulders.
    std::vector<float> offsets;   // x, y, z per boulder
    static constexpr auto Fields() {
        using engine::Json::Field;
        return engine::Json::Fields(Field("timeToDestroy", &BoulderRainTuning::timeToDestroy),
                                    Field("size", &BoulderRainTuning::size), Field("blast", &BoulderRainTuning::blast),
                                    Field("height", &BoulderRainTuning::height),
                                    Field("offsets", &BoulderRainTuning::offsets));
    }
};

struct ArrowRainTuning {
    float timeToDestroy = 4.0f;
    float timeToDestroyArrow = 1.5f;
    std::vector<float> size{0.2f, 0.8f, 0.2f};
    float height = 10.0f;
    // Degrees from the vertical. It sets both the rotation of the arrows and how far back they
    // start, so the landing points stay put when it changes.
    float tilt = 20.0f;
    // Read in pairs with no height, as the arrows share the one above; an odd last number is
    // dropped.
    std::vector<float> offsets;   // x, z per arrow
    static constexpr auto Fields() {
        using engine::Json::Field;
        return engine::Json::Fields(
            Field("timeToDestroy", &ArrowRainTuning::timeToDestroy),
            Field("timeToDestroyArrow", &ArrowRainTuning::timeToDestroyArrow), Field("size", &ArrowRainTuning::size),
            Field("height", &ArrowRainTuning::height), Field("tilt", &ArrowRainTuning::tilt),
            Field("offsets", &ArrowRainTuning::offsets));
    }
};

// An axis-aligned box for the two field objects: center becomes the local position of the object,
// not an offset inside its collider.
struct BoxTuning {
    std::vector<float> center{0.0f, 0.0f, 0.0f};
    std::vector<float> size{1.0f, 1.0f, 1.0f};
    static constexpr auto Fields() {
        using engine::Json::Field;
        return engine::Json::Fields(Field("center", &BoxTuning::center), Field("size", &BoxTuning::size));
    }
};

struct DefenceTuning {
    TowerTuning tower;
    CatapultTuning catapult;
    std::vector<ArcherTuning> archers;
    ArrowTuning wallArrow;
    BoulderRainTuning boulderRain;
    ArrowRainTuning arrowRain;
    BoxTuning warfareSurface;
    BoxTuning floor;
    static constexpr auto Fields() {
        using engine::Json::Field;
        return engine::Json::Fields(
            Field("tower", &DefenceTuning::tower), Field("catapult", &DefenceTuning::catapult),
            Field("archers", &DefenceTuning::archers), Field("wallArrow", &DefenceTuning::wallArrow),
            Field("boulderRain", &DefenceTuning::boulderRain), Field("arrowRain", &DefenceTuning::arrowRain),
            Field("warfareSurface", &DefenceTuning::warfareSurface), Field("floor", &DefenceTuning::floor));
    }
};

// Loads the data on the first call and returns the same record afterwards. The record is never
// replaced, so references into it, such as those from ArcherFor, stay valid while the program
// runs.
const DefenceTuning& Tuning() {
    static std::shared_ptr<DefenceTuning> tuning;
    if (!tuning) {
        // Stored before the read is tried, so a failed read is logged once and not repeated on
        // each call. If the file is absent, the defaults stand and the bolt, boulder, archer and
        // offset lists are empty.
        tuning = std::make_shared<DefenceTuning>();
        auto text = engine::DataFiles::ReadDataAsset(kTuningPath);
        if (!text || !engine::Json::FromJson(*text, *tuning, nullptr, kTuningPath))
            engine::Log::Error("DefenceTemplates :: tuning \"" + std::string(kTuningPath) + "\" did not read");
    }
    return *tuning;
}

// The fallback is used only when the list has fewer than three numbers; numbers after the third
// are ignored.
Vec3 V3(const std::vector<float>& v, Vec3 fallback) { return v.size() >= 3 ? Vec3{v[0], v[1], v[2]} : fallback; }

// Turns a path into an object name: "Towers/Tower_2" gives "Tower_2". Without a slash, rfind
// returns npos, adding 1 wraps to 0, and the whole string comes back.
std::string LastSegment(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// Creates a drawn object. The name does double duty as the sprite key, so renaming a piece also
// changes which art it looks for.
GameObject* Piece(const std::string& name, Transform* parent, engine::Vec2 size, engine::Color color, int order = 2) {
    GameObject* go = GameObject::Create(name, parent);
    auto* sr = go->AddComponent<engine::SpriteRenderer>();
    sr->sprite = name;
    sr->size = size;
    // The colour paints the piece only where its art is missing; the art has its own.
    engine::SpriteRenderer::SetStandInColor(name, {color.r, color.g, color.b, 1.0f});
    sr->color = {1.0f, 1.0f, 1.0f, color.a};
    sr->sortingOrder = order;
    return go;
}

// The drawn piece stands on its marker rather than sinking half into the
// ground; a big one has its short name written by it.
void StandOnMarker(GameObject* go, const std::string& label = "") {
    // The object must already have a SpriteRenderer, as the result is used unchecked; objects made
    // by Piece have one.
    auto* sr = go->GetComponent<engine::SpriteRenderer>();
    // Bottom centre of the sprite, so the object's position marks its foot.
    sr->pivot = {0.5f, 0.0f};
    sr->label = label;
}

const engine::AudioClip* Clip(const std::string& path, float length = 0.5f) {
    // A clip already registered under this path is returned as it is and the length argument is
    // ignored; the length counts only when a new entry has to be made.
    if (const auto* c = engine::AudioClip::Find(path)) return c;
    return engine::AudioClip::Register(path, length);
}

// A figure's state machine: Idle, and an action state back to Idle at its end.
std::shared_ptr<const engine::AnimatorController> Controller(const std::string& name, const std::string& action,
                                                             float length, float eventTime, const std::string& event) {
    // Each call makes a new controller, so figures of the same kind do not share one. The action
    // name is used for both the trigger and the state, and must match what the script on the
    // figure sets.
    auto c = std::make_shared<engine::AnimatorController>(name);
    c->AddFloat("RandomFrame");
    c->AddTrigger(action);
    c->AddTrigger("Idle");
    auto& base = c->AddLayer("Base Layer");
    // Idle loops and takes its starting offset from RandomFrame, so figures given different values
    // do not move in step.
    base.AddState("Idle", 1.0f, true).SetCycleOffsetParameter("RandomFrame");
    auto& st = base.AddState(action, length, false);
    // Figures without a timed event pass an empty name, and then the event time, given as -1, is
    // never looked at.
    if (!event.empty()) st.AddEvent(eventTime, event);
    base.SetDefault("Idle");
    base.AddTransition("Idle", action).If(action);
    // Two ways back to Idle: this one when the action has played to its end, the next one as soon
    // as the Idle trigger is set, which lets a script cut the action short.
    base.AddExitTimeTransition(action, "Idle", 1.0f);
    base.AddTransition(action, "Idle").If("Idle");
    return c;
}

// Common base of the things that fly: a trigger box on the projectile layer, with no body, sprite
// or script. The callers add those.
GameObject* Projectile(const std::string& name, Transform* parent, Vec3 size) {
    // Called here so the battle layers are set up before an object is put on one, whichever
    // projectile is built first.
    SetUpBattleLayers();
    GameObject* root = GameObject::Create(name, parent);
    root->layer = kProjectileLayer;
    auto* box = root->AddComponent<engine::BoxCollider>();
    // A trigger reports overlaps without pushing anything, so hits are left to the behaviour
    // scripts.
    box->isTrigger = true;
    box->size = size;
    return root;
}

// --- towers ---------------------------------------------------------------------------------

GameObject* BuildBolt(const BoltTuning& t, Transform* parent) {
    // Any kind other than "Big" gets the small name, and through it the small sprite, while its
    // path still carries the real kind.
    GameObject* root = Projectile(t.kind == "Big" ? "VoltBig" : "VoltSmall", parent, V3(t.size, {0.8f, 0.2f, 0.2f}));
    auto* body = root->AddComponent<engine::Rigidbody>();
    // Without gravity the bolt keeps to the line it is shot along instead of dropping away from
    // the aim.
    body->useGravity = false;
    body->mass = t.mass;
    auto* volt = root->AddComponent<ArrowVoltBehaviour>();
    volt->forceMove = t.forceMove;
    volt->timeToDestroy = t.timeToDestroy;
    volt->timeToDestroyNotStucked = t.timeToDestroyNotStucked;
    volt->stuckInSoldiers = t.stuckInSoldiers;
    auto* sr = root->AddComponent<engine::SpriteRenderer>();
    sr->sprite = root->name;
    // The length follows the collider, with 0.8 if the list is empty; the thickness is fixed and
    // does not follow the data.
    sr->size = {t.size.empty() ? 0.8f : t.size[0], 0.08f};
    sr->sortingOrder = 4;
    return root;
}

// The tree is root, PivotY, Ballista, VoltPosition. Turning sideways and tilting sit on separate
// nested objects, so each can be rotated alone and the muzzle follows both.
GameObject* BuildTower(const std::string& name, Transform* parent) {
    const TowerTuning& t = Tuning().tower;
    GameObject* root = Piece(name, parent, {1.2f, 2.0f}, {0.48f, 0.45f, 0.4f, 1.0f}, 1);
    StandOnMarker(root);
    root->AddComponent<engine::AudioSource>();
    GameObject* yaw = GameObject::Create("PivotY", root->transform());
    yaw->transform()->localPosition = {0.0f, t.pivotHeight, 0.0f};
    GameObject* pitch = Piece("Ballista", yaw->transform(), {1.0f, 0.3f}, {0.5f, 0.35f, 0.2f, 1.0f}, 2);
    GameObject* muzzle = GameObject::Create("VoltPosition", pitch->transform());
    // The bolt flies along its right axis; this turns it onto the barrel's line.
    muzzle->transform()->localRotation = engine::Quaternion::Euler(0.0f, 0.0f, -90.0f);
    auto* animator = pitch->AddComponent<engine::Animator>();
    // No event is wanted in the attack, so the name is empty and Controller adds none.
    animator->SetController(Controller("Ballista", "Attack", t.attackClip, -1.0f, ""));
    auto* tower = root->AddComponent<TowerController>();
    tower->findTargetDistance = t.findTargetDistance;
    tower->pivotYTransform = yaw;
    tower->pivotXTransform = pitch;
    tower->voltPosition = muzzle;
    tower->animator = animator;
    tower->sfxShoot = {Clip("Sounds/Battle/TowerShoot_0"), Clip("Sounds/Battle/TowerShoot_1")};
    // Seven upgrade decorations, built hidden and stacked 0.3 apart from height 0 to 1.8. They are
    // pushed in index order, so a place in upgradesObject matches the number in the name.
    for (int i = 0; i < 7; ++i) {
        GameObject* deco = Piece("TowerUpgrade_" + std::to_string(i), root->transform(), {0.3f, 0.3f},
                                 {0.7f, 0.1f, 0.1f, 1.0f}, 2);
        deco->transform()->localPosition = {0.0f, 0.3f * static_cast<float>(i), 0.6f};
        deco->SetActive(false);
        tower->upgradesObject.push_back(deco);
    }
    return root;
}

// --- catapults ------------------------------------------------------------------------------

GameObject* BuildBoulder(const BoulderTuning& t, Transform* parent) {
    GameObject* root = Projectile(t.kind == "Big" ? "BoulderBig" : "BoulderSmall", parent, {t.size, t.size, t.size});
    root->AddComponent<engine::AudioSource>();
    auto* sr = root->AddComponent<engine::SpriteRenderer>();
    sr->sprite = root->name;
    sr->size = {t.size, t.size};
    sr->color = {0.45f, 0.42f, 0.4f, 1.0f};
    sr->sortingOrder = 4;
    // The damage box sits on a child so it stays apart from the root's hit box: the small one
    // detects the strike, the larger one gives the extent of the blast.
    GameObject* sphere = GameObject::Create("DamageSphere", root->transform());
    auto* blast = sphere->AddComponent<engine::BoxCollider>();
    blast->isTrigger = true;
    blast->size = {t.blast, t.blast, t.blast};
    blast->SetEnabled(false);   // only its bounds are read
    auto* boulder = root->AddComponent<ArrowBoulderBehaviour>();
    boulder->timeToDestroy = t.timeToDestroy;
    boulder->mySphereCollider = blast;
    boulder->sfxHit = {Clip("Sounds/Battle/BoulderHit_0"), Clip("Sounds/Battle/BoulderHit_1")};
    return root;
}

GameObject* BuildCatapult(Transform* parent) {
    const CatapultTuning& t = Tuning().catapult;
    GameObject* root = Piece("Catapult_0", parent, {1.5f, 1.2f}, {0.55f, 0.38f, 0.2f, 1.0f}, 1);
    StandOnMarker(root);
    root->AddComponent<engine::AudioSource>();
    GameObject* arm = Piece("CatapultArm", root->transform(), {1.6f, 0.15f}, {0.5f, 0.33f, 0.18f, 1.0f}, 2);
    arm->transform()->localPosition = {0.0f, t.armHeight, 0.0f};
    // A child of the arm, so a boulder placed by it follows the arm as it swings.
    GameObject* rest = GameObject::Create("BoulderPosition", arm->transform());
    rest->transform()->localPosition = V3(t.boulderRest, {-0.7f, 0.5f, 0.0f});
    auto* cat = root->AddComponent<CatapultController>();
    cat->errorRadius = t.errorRadius;
    cat->catapultArmTransform = arm;
    cat->boulderPosition = rest;
    cat->sfxShoot = Clip("Sounds/Battle/CatapultShoot");
    cat->sfxReload = Clip("Sounds/Battle/CatapultReload");
    for (int i = 0; i < 4; ++i) {
        GameObject* deco = Piece("CatapultUpgrade_" + std::to_string(i), root->transform(), {0.3f, 0.3f},
                                 {0.7f, 0.1f, 0.1f, 1.0f}, 2);
        // Spreads the four decorations evenly around the middle: x is -0.6, -0.2, 0.2 and 0.6.
        deco->transform()->localPosition = {0.4f * static_cast<float>(i) - 0.6f, 0.0f, 0.7f};
        deco->SetActive(false);
        cat->upgradesObject.push_back(deco);
    }
    return root;
}

// --- archers and the general ------------------------------------------------------------------

const ArcherTuning& ArcherFor(int level) {
    // Static because the function returns a reference; a local value would be gone by the time the
    // caller reads it.
    static const ArcherTuning fallback;
    const auto& all = Tuning().archers;
    for (const auto& a : all)
        if (a.level == level) return a;
    // An unknown level gets the first entry in the data, and the built-in defaults only if the
    // list is empty. The caller is not told, so a missing level shows up only as an archer with
    // another level's numbers.
    return all.empty() ? fallback : all.front();
}

// The archer script and sound source sit on the root, the sprite and animator on the child figure,
// so the figure can be turned or flipped without moving RangedPosition.
GameObject* BuildArcher(const std::string& name, int level, Faction faction, Transform* parent) {
    const ArcherTuning& t = ArcherFor(level);
    GameObject* root = GameObject::Create(name, parent);
    root->AddComponent<engine::AudioSource>();
    GameObject* figure = Piece("WallArcherFigure", root->transform(), {0.6f, 1.2f},
                               faction == Faction::Dravikan ? engine::Color{0.3f, 0.4f, 0.8f, 1.0f}
                                                            : engine::Color{0.8f, 0.3f, 0.3f, 1.0f});
    StandOnMarker(figure);
    auto* animator = figure->AddComponent<engine::Animator>();
    // SpawnArrow is raised on the object holding the animator, which is the figure and not the
    // root; that is why a relay is added there to reach the archer.
    animator->SetController(Controller("WallArcher", "Attack", t.attackClip, t.releaseTime, "SpawnArrow"));
    GameObject* point = GameObject::Create("RangedPosition", root->transform());
    point->transform()->localPosition = {0.2f, 0.9f, 0.0f};
    // The relay first: the archer is woken with its figure already wired.
    auto* relay = figure->AddComponent<WallArcherArrowSpawn>();
    auto* archer = root->AddComponent<WallArcher>();
    archer->faction = faction;
    archer->rateOfFire = t.rateOfFire;
    archer->precisionRadiusError = t.precisionRadiusError;
    archer->timeArrowPerMeter = t.timeArrowPerMeter;
    archer->maxRange = t.maxRange;
    archer->rangedPositionTransform = point;
    archer->animator = animator;
    archer->mySpriteTransform = figure;
    archer->sfxShoot = {Clip("Sounds/Battle/WallArrow_0"), Clip("Sounds/Battle/WallArrow_1")};
    // Set last because the archer did not exist when the relay was added.
    relay->wallArcherScript = archer;
    return root;
}

GameObject* BuildGeneral(const std::string& name, Transform* parent) {
    GameObject* root = GameObject::Create(name, parent);
    GameObject* figure = Piece("GeneralFigure", root->transform(), {0.8f, 1.4f}, {0.8f, 0.7f, 0.2f, 1.0f});
    StandOnMarker(figure);
    auto* animator = figure->AddComponent<engine::Animator>();
    // The general's action is called Order and carries no event, so it is only a gesture that
    // plays and returns to Idle.
    animator->SetController(Controller("General", "Order", 1.0f, -1.0f, ""));
    auto* general = root->AddComponent<WallGeneral>();
    general->animator = animator;
    general->mySpriteTransform = figure;
    return root;
}

// --- powers -----------------------------------------------------------------------------------

GameObject* BuildBoulderRain(Transform* parent) {
    const BoulderRainTuning& t = Tuning().boulderRain;
    GameObject* root = GameObject::Create("BouldersShower", parent);
    root->AddComponent<engine::AudioSource>();
    auto* rain = root->AddComponent<BouldersShower>();
    rain->timeToDestroy = t.timeToDestroy;
    rain->sfxStart = Clip("Sounds/Battle/PowerBoulderStart");
    rain->sfxHit = Clip("Sounds/Battle/PowerBoulderHit");
    // Written as i + 2 < size rather than i < size - 2, because size is unsigned and the
    // subtraction would wrap on an empty list.
    for (size_t i = 0; i + 2 < t.offsets.size(); i += 3) {
        const int index = static_cast<int>(i / 3);
        GameObject* b = Projectile("PowerBoulder_" + std::to_string(index), root->transform(), {t.size, t.size, t.size});
        // With height 12 and an offset of (3, 1.5, -2) the boulder starts at (3, 13.5, -2)
        // relative to the shower.
        b->transform()->localPosition = {t.offsets[i], t.height + t.offsets[i + 1], t.offsets[i + 2]};
        auto* sr = b->AddComponent<engine::SpriteRenderer>();
        sr->sprite = "PowerBoulder";
        sr->size = {t.size, t.size};
        sr->sortingOrder = 4;
        auto* body = b->AddComponent<engine::Rigidbody>();
        GameObject* sphere = GameObject::Create("DamageSphere", b->transform());
        auto* blast = sphere->AddComponent<engine::BoxCollider>();
        blast->isTrigger = true;
        blast->size = {t.blast, t.blast, t.blast};
        // Disabled so it takes no part in collisions and serves only as a measure of the blast, as
        // on the catapult's boulder.
        blast->SetEnabled(false);
        GameObject* trail = BuildParticleEffect("BoulderTrail", b->transform());
        auto* boulder = b->AddComponent<PowerBoulderBehaviour>();
        boulder->boulderIndex = index;
        boulder->boulderShower = rain;
        boulder->mySphereCollider = blast;
        boulder->particlesToDestroy = trail;
        // One body is pushed per boulder, in order, so boulderIndex is also its place in this
        // array. Skipping a boulder inside the loop would break that match.
        rain->bouldersRigidbodyArray.push_back(body);
    }
    return root;
}

GameObject* BuildArrowRain(Transform* parent) {
    const ArrowRainTuning& t = Tuning().arrowRain;
    GameObject* root = GameObject::Create("ArrowsShower", parent);
    auto* rain = root->AddComponent<ArrowsShower>();
    rain->timeToDestroy = t.timeToDestroy;
    // Each arrow falls along its up axis, tilted toward +x; it starts back so it lands on its offset.
    const float tilt = t.tilt * engine::kDeg2Rad;
    // For height 10 and tilt 20 degrees this is 10 * tan(20°), about 3.64, so an arrow meant for x
    // = 2 starts at x = -1.64 and drifts back to 2 on the way down.
    const float back = t.height * std::tan(tilt);
    for (size_t i = 0; i + 1 < t.offsets.size(); i += 2) {
        GameObject* a = Projectile("PowerArrow_" + std::to_string(i / 2), root->transform(), V3(t.size, {0.2f, 0.8f, 0.2f}));
        a->transform()->localPosition = {t.offsets[i] - back, t.height, t.offsets[i + 1]};
        // The 180 points the up axis at the ground and the tilt leans it: at 200 degrees it is
        // about (0.34, -0.94), which covers 3.64 sideways per 10 down and so cancels the shift
        // above. Change the sign here and the shift must change too.
        a->transform()->localRotation = engine::Quaternion::Euler(0.0f, 0.0f, 180.0f + t.tilt);
        auto* body = a->AddComponent<engine::Rigidbody>();
        // Kinematic and without gravity, so physics forces do not bend the fall; the arrow has to
        // be moved by script.
        body->isKinematic = true;
        body->useGravity = false;
        a->AddComponent<engine::AudioSource>();
        auto* sr = a->AddComponent<engine::SpriteRenderer>();
        sr->sprite = "PowerArrow";
        sr->size = {0.2f, 1.3f};
        sr->sortingOrder = 4;
        auto* arrow = a->AddComponent<PowerArrowBehaviour>();
        arrow->timeToDestroy = t.timeToDestroyArrow;
        arrow->sfxHitSomething = {Clip("Sounds/Battle/PowerArrowHit_0"), Clip("Sounds/Battle/PowerArrowHit_1")};
        // The shower keeps the arrow scripts, whereas the boulder shower keeps rigidbodies.
        rain->arrowsArray.push_back(arrow);
    }
    return root;
}

// --- the field --------------------------------------------------------------------------------

GameObject* BuildWarfareZone(Transform* parent) {
    SetUpDefenceLayers();
    const BoxTuning& t = Tuning().warfareSurface;
    GameObject* root = GameObject::Create("WarfareZone", parent);
    root->AddComponent<WarfareZone>();
    // The surface is a child with its own layer and position, so the zone's root stays at its
    // parent's origin whatever center says.
    GameObject* surface = GameObject::Create("WarfareSurface", root->transform());
    surface->layer = kWarfareLayer;
    surface->transform()->localPosition = V3(t.center, {});
    auto* box = surface->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = V3(t.size, {140.0f, 0.1f, 60.0f});
    return root;
}

GameObject* BuildFloor(Transform* parent) {
    SetUpDefenceLayers();
    const BoxTuning& t = Tuning().floor;
    GameObject* root = GameObject::Create("Floor", parent);
    root->tag = "Floor";
    root->layer = kFloorLayer;
    // The fallback centre of -0.5 goes with the fallback height of 1.0: the box spans y from -1 to
    // 0, with its top at ground level. Change one and the other must follow.
    root->transform()->localPosition = V3(t.center, {20.0f, -0.5f, 0.0f});
    auto* box = root->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = V3(t.size, {200.0f, 1.0f, 80.0f});
    return root;
}

// Takes the builder by value and moves it on. It runs only later, so whatever a lambda needs must
// be captured by copy, not by reference to a loop variable.
void Register(const std::string& path, engine::TemplateBuilder builder) {
    engine::Resources::RegisterTemplate(path, std::move(builder));
}

} // namespace

// Sets fixed values, so calling it again for each zone or floor changes nothing further.
void SetUpDefenceLayers() {
    // Runs first so that the collision rules set below have the last word.
    SetUpBattleLayers();
    engine::LayerMask::SetLayerName(kWarfareLayer, "Warfare");
    engine::LayerMask::SetLayerName(kFloorLayer, "Floor");
    // The aiming surface is for rays only; the floor is for projectiles only.
    for (int layer = 0; layer < 32; ++layer) {
        // Covers all 32 layers, the surface's own included, so nothing collides with it.
        engine::Physics::IgnoreLayerCollision(kWarfareLayer, layer, true);
        // Leaves out only the projectile layer, so arrows and boulders can still meet the floor
        // while other layers pass through it.
        if (layer != kProjectileLayer) engine::Physics::IgnoreLayerCollision(kFloorLayer, layer, true);
    }
}

void AddSiegeArcher(GameObject* rider, bool trio) {
    // A rider that already has an archer is left untouched, so a second call does not add another
    // one, nor does it change the trio flag.
    if (!rider || rider->GetComponent<WallArcher>()) return;
    // Siege archers shoot with the level 0 numbers, the same as a first-level archer on the wall.
    const ArcherTuning& t = ArcherFor(0);
    GameObject* point = GameObject::Create("RangedPosition", rider->transform());
    auto* archer = rider->AddComponent<WallArcher>();
    archer->isSiegeArcher = true;
    archer->isElephantTrio = trio;
    archer->faction = Faction::Italian;
    archer->rateOfFire = t.rateOfFire;
    archer->precisionRadiusError = t.precisionRadiusError;
    archer->timeArrowPerMeter = t.timeArrowPerMeter;
    archer->maxRange = t.maxRange;
    // No animator, figure, relay or sounds are set here, unlike in BuildArcher; isSiegeArcher
    // marks the archer as this kind.
    archer->rangedPositionTransform = point;
}

void RegisterDefenceTemplates() {
    // These names form part of the resource paths and must stay in the same order as kFactions
    // below, which is read with the same index. The wording differs in places: "Gaul" goes with
    // Faction::Gallic.
    const std::vector<std::string> enemyFactions{"Italian", "Gaul", "Iberian", "Carthaginian", "Egyptian"};
    // The list is read now, so the data file must be readable before registration; with an empty
    // list no bolt paths exist. Each lambda keeps its own copy of the bolt.
    for (const auto& bolt : Tuning().tower.bolts)
        Register("Towers/Volts/Volt" + bolt.kind, [bolt](Transform* parent) { return BuildBolt(bolt, parent); });
    // Four home towers and four for each of five enemy factions, 24 paths in all. They share one
    // builder and differ only by name, and so by art.
    for (int i = 0; i <= 3; ++i) {
        const std::string home = "Towers/Tower_" + std::to_string(i);
        Register(home, [home](Transform* parent) { return BuildTower(LastSegment(home), parent); });
        for (const auto& f : enemyFactions) {
            const std::string path = "TowersEnemy/Tower_" + f + "_" + std::to_string(i);
            Register(path, [path](Transform* parent) { return BuildTower(LastSegment(path), parent); });
        }
    }
    for (const auto& b : Tuning().catapult.boulders)
        Register("Catapults/Boulders/Boulder" + b.kind, [b](Transform* parent) { return BuildBoulder(b, parent); });
    Register("Catapults/Boulders/Explosion", [](Transform* parent) {
        return Piece("Explosion", parent, {1.5f, 1.5f}, {1.0f, 0.5f, 0.1f, 0.8f}, 5);
    });
    Register("Catapults/Catapult_0", [](Transform* parent) { return BuildCatapult(parent); });
    // Levels 0 to 4, each looked up in the data by number; a level without an entry still builds,
    // with the numbers ArcherFor falls back to.
    for (int i = 0; i <= 4; ++i) {
        const std::string path = "Soldiers/Units/Dravikan/WallArcher/WallArcher_" + std::to_string(i);
        Register(path, [path, i](Transform* parent) { return BuildArcher(LastSegment(path), i, Faction::Dravikan, parent); });
    }
    static constexpr Faction kFactions[] = {Faction::Italian, Faction::Gallic, Faction::Iberian, Faction::Carthaginian,
                                            Faction::Egyptian};
    for (size_t f = 0; f < enemyFactions.size(); ++f)
        for (int i = 0; i <= 1; ++i) {
            const std::string path = "Soldiers/Units/" + enemyFactions[f] + "/WallArcher/WallArcher_" + std::to_string(i);
            const Faction faction = kFactions[f];
            // Second-level archers of an enemy city shoot like the player's third level.
            Register(path, [path, i, faction](Transform* parent) {
                // Index 0 uses level 0 and index 1 uses level 2, while the object's name keeps the
                // index from the path.
                return BuildArcher(LastSegment(path), i * 2, faction, parent);
            });
        }
    const ArrowTuning arrowTuning = Tuning().wallArrow;
    Register("Soldiers/Projectiles/WallArrow", [arrowTuning](Transform* parent) {
        GameObject* root = Projectile("WallArrow", parent, V3(arrowTuning.size, {0.3f, 0.3f, 0.3f}));
        // Only the lifetime is set here; the wall arrow has no rigidbody, unlike the bolts and
        // power arrows.
        root->AddComponent<ArrowBehaviour>()->timeToDestroy = arrowTuning.timeToDestroy;
        auto* sr = root->AddComponent<engine::SpriteRenderer>();
        sr->sprite = "WallArrow";
        sr->size = {1.3f, 0.3f};
        sr->sortingOrder = 4;
        return root;
    });
    // The four generals behave alike, and each uses the same GeneralFigure sprite; only the name
    // of the root differs.
    for (int i = 0; i <= 3; ++i) {
        const std::string path = "Soldiers/General/General_" + std::to_string(i);
        Register(path, [path](Transform* parent) { return BuildGeneral(LastSegment(path), parent); });
    }
    // The shower builders read their tuning when they run, not now, but get the same cached
    // record.
    Register("Powers/BouldersShower", [](Transform* parent) { return BuildBoulderRain(parent); });
    Register("Powers/ArrowsShower", [](Transform* parent) { return BuildArrowRain(parent); });
    Register("Defences/WarfareZone", [](Transform* parent) { return BuildWarfareZone(parent); });
    Register("Defences/Floor", [](Transform* parent) { return BuildFloor(parent); });
    Register("Defences/TargetMarker", [](Transform* parent) {
        // Sorting order 6 is the highest used here, so the marker is drawn over towers,
        // projectiles and explosions.
        return Piece("TargetMarker", parent, {1.2f, 1.2f}, {1.0f, 0.1f, 0.1f, 0.7f}, 6);
    });
}

} // namespace content
