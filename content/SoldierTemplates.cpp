/*
 * Turns the unit tuning file and the cohort records into templates for battle objects: cohorts,
 * soldiers, projectiles, broken gates and particle effects. Registration reads the tuning once and
 * hands over lambdas that hold copies of what they need and build a new object tree under a given
 * parent. Building a soldier looks up the tuning of its kind, then joins bodies, hit box, figure,
 * animation handlers and health bar to one CohortSoldier. The side tint has to be on the root
 * before any figure is made, because each figure looks for it to hand over its ring.
 */
#include "content/SoldierTemplates.h"

#include "content/DefenceTemplates.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "battle/ArrowBehaviour.h"
#include "battle/BaseSoldierAnimationHandler.h"
#include "battle/BrokenDoorController.h"
#include "battle/HeroHealth.h"
#include "battle/Cohort.h"
#include "battle/CohortConfigurator.h"
#include "battle/CohortSoldier.h"
#include "battle/CohortSoldierAnimationActions.h"
#include "battle/CohortSoldierArrowReceiver.h"
#include "battle/MeleeSoldierAnimationHandler.h"
#include "battle/MountedHeroAnimationHandler.h"
#include "content/HeroArenaTemplates.h"
#include "battle/ParticleEffect.h"
#include "content/ParticleLooks.h"
#include "battle/RangedSoldierAnimationHandler.h"
#include "battle/SiegeSoldierAnimationHandler.h"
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
#include "state/CohortData.h"
#include "state/GameEnums.h"

using engine::GameObject;
using engine::Transform;
using engine::Vec3;

namespace content {
namespace {

constexpr const char* kTuningPath = "Soldiers/UnitTuning";
// Has to differ from the soldier and receiver layers, or the collision rules in SetUpBattleLayers
// would switch off the wrong pairs.
constexpr int kProjectileLayer = 10;

// One animation clip. Its name serves as both the state and the trigger in ControllerFor, so it
// has to match one of the trigger names there.
struct ClipTuning {
    std::string name;
    float length = 1.0f;
    bool loop = false;
    // A negative time means no event; an event also needs a function name.
    float eventTime = -1.0f;
    std::string eventFunction;
    // Lists the members for the JSON reader. A new member has to be added here as well, or it
    // keeps its default whatever the file says.
    static constexpr auto Fields() {
        using engine::Json::Field;
        return engine::Json::Fields(Field("name", &ClipTuning::name), Field("length", &ClipTuning::length),
                                    Field("loop", &ClipTuning::loop), Field("eventTime", &ClipTuning::eventTime),
                                    Field("eventFunction", &ClipTuning::eventFunction));
    }
};

// The measures shared by all soldiers of one kind. The defaults also make up the fallback unit, so
// they should describe something that can stand on the field.
struct UnitTuning {
    std::string kind;
    std::vector<float> bodySize{0.6f, 1.2f, 0.6f};
    std::vector<float> receiverSize{0.5f, 1.4f, 0.5f};
    float capsuleRadius = 0.3f;
    float capsuleHeight = 1.2f;
    std::vector<float> launchPoint{0.25f, 1.0f, 0.0f};
    // Width, then height. The height also places the hit sparks and the health bar; with fewer
    // than two numbers the sprite keeps its own size and 1.4 is taken as the height.
    std::vector<float> figureSize{0.8f, 1.2f};
    // Handed to the soldier as its templateJavaline.
    std::string projectile;
    bool hasTwoAttacks = false;
    std::vector<ClipTuning> clips;
    static constexpr auto Fields() {
        using engine::Json::Field;
        return engine::Json::Fields(
            Field("kind", &UnitTuning::kind), Field("bodySize", &UnitTuning::bodySize),
            Field("receiverSize", &UnitTuning::receiverSize), Field("capsuleRadius", &UnitTuning::capsuleRadius),
            Field("capsuleHeight", &UnitTuning::capsuleHeight), Field("launchPoint", &UnitTuning::launchPoint),
            Field("figureSize", &UnitTuning::figureSize), Field("projectile", &UnitTuning::projectile),
            Field("hasTwoAttacks", &UnitTuning::hasTwoAttacks), Field("clips", &UnitTuning::clips));
    }
};

// The settings of one cohort template, or of a numbered run of them that differ only in name.
struct CohortTuning {
    std::string path;
    int count = 0;   // numbered templates path + 0 .. count - 1; 0 for a single template
    float javalineRange = 0.0f;
    float precisionRadiusError = 0.0f;
    float safeDistance = 0.0f;
    float findTargetDistance = 0.0f;
    float syncTime = 1.0f;
    float destroyTime = 3.0f;
    float rowSpacing = 1.8f;
    float lineSpacing = 1.0f;
    int riders = 0;
    static constexpr auto Fields() {
        using engine::Json::Field;
        return engine::Json::Fields(
            Field("path", &CohortTuning::path), Field("count", &CohortTuning::count),
            Field("javalineRange", &CohortTuning::javalineRange),
            Field("precisionRadiusError", &CohortTuning::precisionRadiusError),
            Field("safeDistance", &CohortTuning::safeDistance),
            Field("findTargetDistance", &CohortTuning::findTargetDistance), Field("syncTime", &CohortTuning::syncTime),
            Field("destroyTime", &CohortTuning::destroyTime), Field("rowSpacing", &CohortTuning::rowSpacing),
            Field("lineSpacing", &CohortTuning::lineSpacing), Field("riders", &CohortTuning::riders));
    }
};

// The defaults give a usable projectile template even when the tuning file cannot be read.
struct ProjectileTuning {
    std::string path = "Soldiers/Projectiles/Javaline";
    std::vector<float> size{0.3f, 0.3f, 0.3f};
    float timeToDestroy = 2.0f;
    static constexpr auto Fields() {
        using engine::Json::Field;
        return engine::Json::Fields(Field("path", &ProjectileTuning::path), Field("size", &ProjectileTuning::size),
                                    Field("timeToDestroy", &ProjectileTuning::timeToDestroy));
    }
};

struct TuningFile {
    std::vector<UnitTuning> units;
    std::vector<CohortTuning> cohorts;
    ProjectileTuning projectile;
    static constexpr auto Fields() {
        using engine::Json::Field;
        return engine::Json::Fields(Field("units", &TuningFile::units), Field("cohorts", &TuningFile::cohorts),
                                    Field("projectile", &TuningFile::projectile));
    }
};

// Reads the tuning on the first call and returns the same object from then on, so references into
// it stay valid.
const TuningFile& Tuning() {
    static std::shared_ptr<TuningFile> tuning;
    if (!tuning) {
        tuning = std::make_shared<TuningFile>();
        auto text = engine::DataFiles::ReadDataAsset(kTuningPath);
        // A missing asset skips the parse. Either failure is logged once and not tried again,
        // because the pointer is already set; callers then work with the defaults and whatever was
        // read.
        if (!text || !engine::Json::FromJson(*text, *tuning, nullptr, kTuningPath))
            engine::Log::Error("SoldierTemplates :: unit tuning \"" + std::string(kTuningPath) + "\" did not read");
    }
    return *tuning;
}

// The first unit of that kind wins. An unknown kind is logged at each call and gets the defaults,
// which hold no clips and no projectile; the fallback is static so that the reference outlives the
// call.
const UnitTuning& UnitFor(const std::string& kind) {
    static const UnitTuning fallback;
    for (const auto& u : Tuning().units)
        if (u.kind == kind) return u;
    engine::Log::Error("SoldierTemplates :: no unit tuning for kind " + kind);
    return fallback;
}

// Guards against short lists in the tuning: fewer than three numbers give the fallback, and
// numbers past the third are ignored.
Vec3 V3(const std::vector<float>& v, Vec3 fallback) {
    return v.size() >= 3 ? Vec3{v[0], v[1], v[2]} : fallback;
}

// The figure's state machine: any-state transitions on the handlers' triggers,
// throws back to Idle at their end, Idle and Run started at a random frame.
std::shared_ptr<const engine::AnimatorController> ControllerFor(const UnitTuning& unit) {
    // One controller per kind, shared by all its figures and const once stored. The kind is the
    // only key, so units with the same kind cannot have different clips.
    static std::map<std::string, std::shared_ptr<const engine::AnimatorController>> cache;
    auto it = cache.find(unit.kind);
    if (it != cache.end()) return it->second;
    auto c = std::make_shared<engine::AnimatorController>(unit.kind);
    c->AddFloat("RandomFrame");
    // All six triggers exist even when a unit lacks the clip; a trigger without a matching clip
    // simply has no transition.
    for (const char* t : {"Idle", "Run", "Die", "Attack", "AttackB", "Javaline"}) c->AddTrigger(t);
    auto& layer = c->AddLayer("Base Layer");
    for (const auto& clip : unit.clips) {
        auto& st = layer.AddState(clip.name, clip.length, clip.loop);
        if (clip.eventTime >= 0.0f && !clip.eventFunction.empty()) st.AddEvent(clip.eventTime, clip.eventFunction);
        // The loop starts at the offset held in RandomFrame, so figures given different values do
        // not step in unison.
        if (clip.name == "Idle" || clip.name == "Run") st.SetCycleOffsetParameter("RandomFrame");
    }
    // A clip named "Attack" is entered from any state when the trigger "Attack" is set. A clip
    // whose name is not among the triggers above would wait on a parameter that was never added.
    for (const auto& clip : unit.clips) layer.AddAnyStateTransition(clip.name).If(clip.name);
    // An exit time of 1.0 means after one full play. Only the throw returns by itself; the other
    // states stay until another trigger is set.
    if (layer.FindState("Javaline") && layer.FindState("Idle")) layer.AddExitTimeTransition("Javaline", "Idle", 1.0f);
    layer.SetDefault("Idle");
    cache[unit.kind] = c;
    return c;
}

// A soldier's art carries its faction's colours; the ring under its feet shows
// its side (the player's blue, the enemy's red, heroes brighter), and a fallen
// soldier leaves the field at once. It only paints: it reads the soldier and
// changes nothing of it.
class alignas(64) SoldierSideTint : public engine::Component {
    // First, beside what the engine reads before each Update: most frames read nothing else.
    bool tinted_ = false;
    // Set by the death event. It keeps Update from leaving the pass again before the figure has
    // been hidden.
    bool fallen_ = false;
    // True only once Awake has subscribed. Without the event nothing could wake this component, so
    // Update then goes on checking the soldier each frame.
    bool listening_ = false;

public:
    engine::Ref<CohortSoldier> soldier;
    // Filled by Figure while the soldier is built: one ring for most kinds, two for a mounted
    // hero, whose horse and rider each have one.
    std::vector<engine::Ref<engine::SpriteRenderer>> rings;

    static engine::Color ColorFor(bool playerSide, bool hero) {
        if (playerSide) return hero ? engine::Color{0.45f, 0.8f, 1.0f, 1.0f} : engine::Color{0.22f, 0.42f, 0.95f, 1.0f};
        return hero ? engine::Color{1.0f, 0.55f, 0.15f, 1.0f} : engine::Color{0.88f, 0.22f, 0.18f, 1.0f};
    }

    void Awake() override {
        if (CohortSoldier* s = soldier.get()) {
            s->OnAnimateDie += engine::Bind(this, &SoldierSideTint::OnDie);
            // Kept apart from the public field so that OnDestroy unsubscribes from the same
            // soldier even if that field has since changed.
            subscribed_ = s;
            listening_ = true;
        }
    }

    void OnDestroy() override {
        if (CohortSoldier* s = subscribed_.get()) s->OnAnimateDie -= engine::Bind(this, &SoldierSideTint::OnDie);
        subscribed_ = nullptr;
        listening_ = false;
    }

    // Runs in three phases: wait for a cohort and paint the rings, leave the pass, then return
    // after the death event to hide everything and switch off for good.
    void Update() override {
        // Once painted, nothing changes until the soldier falls (it never rises
        // again): the pass leaves it alone until then.
        if (tinted_ && listening_ && !fallen_) return SetUpdateWanted(false);
        CohortSoldier* s = soldier.get();
        if (!s) return;
        if (s->state == CohortSoldierState::Dead) {
            // Covers inactive children too, so the figure, its ring and the health bar all vanish,
            // including parts that are not showing at that moment.
            for (auto* r : gameObject()->GetComponentsInChildren<engine::SpriteRenderer>(true)) r->SetEnabled(false);
            SetEnabled(false);
            return;
        }
        if (tinted_) return;
        Cohort* c = s->cohortParent.get();
        // The side and the hero flag depend on the cohort. Until the soldier has one, tinted_
        // stays false and the next frame tries again.
        if (!c) return;
        engine::Color color = ColorFor(s->IsPlayerSide(), c->isHeroe);
        color.a = 0.8f;
        for (auto& f : rings)
            if (auto* r = f.get()) r->color = color;
        tinted_ = true;   // the next look leaves the pass
    }

private:
    // Only puts the component back into the pass. The hiding waits for an Update that finds the
    // state Dead, so it does not matter whether the event comes before or after the state changes.
    void OnDie(CohortSoldier*) {
        fallen_ = true;
        SetUpdateWanted(true);
    }

    engine::Ref<CohortSoldier> subscribed_;
};

// Builds an animated model with its picture and ground ring as children, and returns its animator
// through animatorOut. The controller comes from the unit's kind, so horse and rider share one.
GameObject* Figure(const std::string& name, const std::string& sprite, const UnitTuning& unit, Transform* parent,
                   engine::Animator** animatorOut) {
    GameObject* model = GameObject::Create(name, parent);
    auto* animator = model->AddComponent<engine::Animator>();
    animator->SetController(ControllerFor(unit));
    GameObject* body = GameObject::Create("Body", model->transform());
    auto* sr = body->AddComponent<engine::SpriteRenderer>();
    sr->sprite = sprite;
    if (unit.figureSize.size() >= 2) sr->size = {unit.figureSize[0], unit.figureSize[1]};
    // Lifts the picture by half its height so that the feet stand at the model's origin: a figure
    // 1.2 high is centred at 0.6.
    body->transform()->localPosition = {0, sr->size.y * 0.5f, 0};
    sr->sortingOrder = 2;
    // The shadow under the figure is the side's ring.
    GameObject* shadow = GameObject::Create("Shadow", model->transform());
    auto* sh = shadow->AddComponent<engine::SpriteRenderer>();
    sh->sprite = "Shadow";
    sh->color = {0, 0, 0, 0.35f};
    sh->size = {sr->size.x, 0.25f};
    sh->sortingOrder = 1;
    // Searches upwards from the parent, so it also finds the tint through a mounted hero's
    // intermediate model object. Without one the ring stays a plain dark shadow.
    if (auto* tint = parent->gameObject()->GetComponentInParent<SoldierSideTint>()) tint->rings.push_back(sh);
    *animatorOut = animator;
    return model;
}

// A health bar: a dark frame and, in it, the fill that shrinks towards its left
// end (the `scaled` object carries the health as its x scale, the fill hangs
// from its left edge). Drawn over the figures.
struct Bar {
    GameObject* root = nullptr;
    // Health is shown by changing this object's x scale, never the fill's own size; the fill hangs
    // below it.
    GameObject* scaled = nullptr;
    engine::SpriteRenderer* fill = nullptr;
    engine::SpriteRenderer* back = nullptr;
};

// Builds the frame and the fill at full health. The frame is sorted at 8 and the fill at 9, above
// the figures at 2.
Bar AddBar(Transform* parent, const std::string& name, Vec3 at, engine::Vec2 size, engine::Color frame) {
    Bar bar;
    bar.root = GameObject::Create(name, parent);
    bar.root->transform()->localPosition = at;
    GameObject* back = GameObject::Create(name + "Back", bar.root->transform());
    bar.back = back->AddComponent<engine::SpriteRenderer>();
    bar.back->size = size;
    bar.back->color = frame;
    bar.back->sortingOrder = 8;
    // The game scales the fill to 0.94 of the frame's width and 0.6 of its height at full health.
    bar.scaled = GameObject::Create(name + "Fill", bar.root->transform());
    // Puts the scaling point at the fill's left end. For a bar 2 wide the point is at -0.94, and
    // the fill's centre, 1 x 0.94 further on, falls at 0, so it spans -0.94 to 0.94. At half
    // health the scale is 0.47 and it spans -0.94 to 0: the left end holds still.
    bar.scaled->transform()->localPosition = {-0.47f * size.x, 0, -0.01f};
    bar.scaled->transform()->localScale = {0.94f, 0.6f, 1};
    GameObject* fill = GameObject::Create(name + "Front", bar.scaled->transform());
    fill->transform()->localPosition = {0.5f * size.x, 0, 0};
    bar.fill = fill->AddComponent<engine::SpriteRenderer>();
    bar.fill->size = size;
    bar.fill->sortingOrder = 9;
    return bar;
}

// The one name serves as object name, sprite and particle look, so all three have to agree. The
// picture is flattened to lie like a ring on the ground: size 1.6 gives 1.6 by 0.64.
void AddAura(GameObject* root, const std::string& name, float size) {
    GameObject* fx = GameObject::Create(name, root->transform());
    auto* sr = fx->AddComponent<engine::SpriteRenderer>();
    sr->sprite = name;
    sr->size = {size, size * 0.4f};
    AddParticleLook(fx, name);
    fx->AddComponent<ParticleEffect>();
}

// Maps a cohort record to a kind. The strings have to match both the kinds in the tuning file and
// the comparisons in BuildSoldier.
std::string KindOf(const CohortData& d) {
    switch (d.type) {
    case CohortType::Ranged: return "Ranged";
    case CohortType::Siege: return "Siege";
    case CohortType::Mixed:
        // Spear is tested first, so a spear cohort that is also flagged as mounted still counts as
        // Spear. Only mounted heroes get a kind of their own; a hero on foot is built as the
        // ordinary kind.
        if (d.subtype == CohortSubType::Spear) return "Spear";
        if (d.subtype == CohortSubType::Mounted || d.isMounted) return d.isHero ? "MountedHero" : "Mounted";
        return "Melee";
    }
    return "Melee";
}

// "Soldiers/Projectiles/Javaline" gives "Javaline"; a path without a slash comes back whole.
std::string LastSegment(const std::string& path) {
    auto p = path.rfind('/');
    return p == std::string::npos ? path : path.substr(p + 1);
}

// Makes the cohort without its soldiers: only the spawn points, the riders, the sounds and the
// tuning values.
GameObject* BuildCohort(const CohortTuning& t, const std::string& name, Transform* parent) {
    GameObject* root = GameObject::Create(name, parent);
    auto* cohort = root->AddComponent<Cohort>();
    cohort->javalineRange = t.javalineRange;
    cohort->precisionRadiusError = t.precisionRadiusError;
    cohort->safeDistance = t.safeDistance;
    cohort->findTargetDistance = t.findTargetDistance;
    cohort->_syncTime = t.syncTime;
    cohort->destroyTime = t.destroyTime;
    // Two rows of four, the first row in front (towards +x of the cohort).
    for (int i = 0; i < Cohort::kMaxSoldiers; ++i) {
        GameObject* sp = GameObject::Create("UnitsSpawnPoint_" + std::to_string(i), root->transform());
        const int row = i / 4, line = i % 4;
        sp->transform()->localPosition = {-row * t.rowSpacing, 0.0f, (static_cast<float>(line) - 1.5f) * t.lineSpacing};
        cohort->UnitsSpawnPoints.push_back(sp);
    }
    for (int r = 0; r < t.riders; ++r) {
        GameObject* rider = GameObject::Create("ElephantArcher_" + std::to_string(r), root->transform());
        // Riders sit 0.3 apart, the first at -0.15, so a pair is centred on the animal while a
        // third sits at 0.45.
        rider->transform()->localPosition = {0.3f * static_cast<float>(r) - 0.15f, 2.0f, 0.0f};
        rider->AddComponent<engine::SpriteRenderer>()->sprite = "ElephantArcher";
        AddSiegeArcher(rider, t.riders == 3);
        cohort->elephantArchers.push_back(rider);
    }
    // The template path alone decides the sounds: a siege cohort gets a single hit sound and no
    // throw. Moving templates out of a "Siege/" folder would change what they sound like.
    const bool siege = t.path.find("Siege/") != std::string::npos;
    if (siege) {
        for (const char* s : {"Sounds/Battle/SiegeHit_0"}) cohort->sfxAttackMelee.push_back(engine::AudioClip::Find(s));
    } else {
        for (const char* s : {"Sounds/Battle/Melee_0", "Sounds/Battle/Melee_1"})
            cohort->sfxAttackMelee.push_back(engine::AudioClip::Find(s));
        cohort->sfxAttackRanged.push_back(engine::AudioClip::Find("Sounds/Battle/Throw_0"));
    }
    for (const char* s : {"Sounds/Battle/Die_0", "Sounds/Battle/Die_1"}) cohort->sfxDie.push_back(engine::AudioClip::Find(s));
    root->AddComponent<CohortConfigurator>()->cohortScript = cohort;
    return root;
}

// The trigger box is what hits, and its size comes from the tuning; the picture's size is fixed
// here, so changing one leaves the other alone.
GameObject* BuildProjectile(const ProjectileTuning& t, Transform* parent) {
    // The layer names and collision rules have to be in place before projectiles fly, whether or
    // not a soldier has been built yet.
    SetUpBattleLayers();
    GameObject* root = GameObject::Create("Javaline", parent);
    root->layer = kProjectileLayer;
    auto* box = root->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = V3(t.size, {0.3f, 0.3f, 0.3f});
    auto* arrow = root->AddComponent<ArrowBehaviour>();
    arrow->timeToDestroy = t.timeToDestroy;
    auto* sr = root->AddComponent<engine::SpriteRenderer>();
    sr->sprite = "Javaline";
    sr->size = {1.5f, 0.26f};
    sr->sortingOrder = 3;
    return root;
}

// The effect's name picks the look. Only bleeding gets something more: an icon with its own
// StatusEffectIcon.
GameObject* BuildEffect(const std::string& name, Transform* parent) {
    GameObject* root = BuildParticleEffect(name, parent);
    root->AddComponent<ParticleEffect>();
    if (name == "ParticlesBleed") {
        // The bleeding mark beside the health bar (the effect sits a unit above the feet).
        GameObject* icon = GameObject::Create("StatusBleed", root->transform());
        icon->transform()->localPosition = {1.45f, 0.75f, 0};
        auto* sr = icon->AddComponent<engine::SpriteRenderer>();
        sr->sprite = "StatusBleed";
        sr->size = {0.7f, 0.7f};
        sr->sortingOrder = 9;
        icon->AddComponent<StatusEffectIcon>()->spriteRenderer = sr;
    }
    return root;
}

// The broken gate: two door pieces thrown apart along x.
GameObject* BuildBrokenDoor(const std::string& name, Transform* parent) {
    GameObject* root = GameObject::Create(name, parent);
    auto* broken = root->AddComponent<BrokenDoorController>();
    broken->forceExplosionFrom = 20.0f;
    broken->forceExplosionTo = 60.0f;
    // Drops whatever the controller's list held, so that it holds just the two pieces made below.
    broken->rigidBodiesArray.clear();
    for (int i = 0; i < 2; ++i) {
        GameObject* piece = GameObject::Create("DoorPiece_" + std::to_string(i), root->transform());
        piece->transform()->localPosition = {0.0f, 0.6f, i == 0 ? -0.8f : 0.8f};
        auto* sr = piece->AddComponent<engine::SpriteRenderer>();
        sr->sprite = "DoorPiece";
        sr->size = {0.3f, 1.2f};
        sr->color = {0.45f, 0.3f, 0.2f, 1.0f};
        auto* body = piece->AddComponent<engine::Rigidbody>();
        // Without gravity the pieces keep their height as they are thrown, and the drag brings
        // them to rest.
        body->useGravity = false;
        body->drag = 3.0f;
        broken->rigidBodiesArray.push_back(body);
    }
    return root;
}

// Makes sure the battle sounds exist before cohorts look them up by name. A clip that is already
// there is left as it is.
void RegisterClips() {
    for (const char* s : {"Sounds/Battle/Melee_0", "Sounds/Battle/Melee_1", "Sounds/Battle/Throw_0",
                          "Sounds/Battle/Die_0", "Sounds/Battle/Die_1", "Sounds/Battle/SiegeHit_0"})
        if (!engine::AudioClip::Find(s)) engine::AudioClip::Register(s, 0.5f);
}

} // namespace

// Sets fixed values, so it can be called any number of times; both the soldier and the projectile
// builders do so.
void SetUpBattleLayers() {
    engine::LayerMask::SetLayerName(CohortSoldier::kSoldierLayer, "Soldiers");
    engine::LayerMask::SetLayerName(CohortSoldier::kReceiverLayer, "ArrowReceivers");
    engine::LayerMask::SetLayerName(kProjectileLayer, "Projectiles");
    // Bodies meet bodies and the gate; hit boxes meet projectiles only.
    engine::Physics::IgnoreLayerCollision(CohortSoldier::kSoldierLayer, CohortSoldier::kReceiverLayer, true);
    // Three layers make six pairings and these calls switch off four. What remains is soldier
    // against soldier and projectile against receiver.
    engine::Physics::IgnoreLayerCollision(CohortSoldier::kReceiverLayer, CohortSoldier::kReceiverLayer, true);
    engine::Physics::IgnoreLayerCollision(kProjectileLayer, CohortSoldier::kSoldierLayer, true);
    engine::Physics::IgnoreLayerCollision(kProjectileLayer, kProjectileLayer, true);
}

// Builds one complete soldier of the given kind. Kind picks the tuning and the animation handlers,
// sprite the picture (the name if empty), and hero the sort of health bar.
GameObject* BuildSoldier(const std::string& kind, const std::string& name, Transform* parent, const std::string& sprite,
                         bool hero) {
    const std::string& figure = sprite.empty() ? name : sprite;
    SetUpBattleLayers();
    const UnitTuning& unit = UnitFor(kind);
    const bool siege = kind == "Siege";
    GameObject* root = GameObject::Create(name, parent);
    root->layer = CohortSoldier::kSoldierLayer;
    auto* soldier = root->AddComponent<CohortSoldier>();
    soldier->templateJavaline = unit.projectile;
    // Has to come before the figures are made, or their rings would find no tint and never take
    // the side's colour.
    root->AddComponent<SoldierSideTint>()->soldier = soldier;
    auto* body = root->AddComponent<engine::Rigidbody>();
    body->useGravity = false;
    // A siege engine weighs twenty times as much as a soldier, so in a push between the two it
    // gives way far less.
    body->mass = siege ? 20.0f : 1.0f;
    const Vec3 bodySize = V3(unit.bodySize, {0.6f, 1.2f, 0.6f});
    auto* box = root->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = bodySize;
    // The box is raised by half its height so that its bottom rests at the soldier's feet; the
    // capsule and the receiver are raised likewise.
    box->center = {0, bodySize.y * 0.5f, 0};
    // The capsule only answers area-damage bounds; it takes no part in contacts.
    auto* capsule = root->AddComponent<engine::CapsuleCollider>();
    capsule->isTrigger = true;
    capsule->radius = unit.capsuleRadius;
    capsule->height = unit.capsuleHeight;
    capsule->direction = siege ? 0 : 1;
    capsule->center = {0, unit.capsuleHeight * 0.5f, 0};
    capsule->SetEnabled(false);
    root->AddComponent<engine::AudioSource>()->playOnAwake = false;

    // The hit box is a child object because it needs a layer of its own: the root's layer ignores
    // projectiles. Receiver and soldier point at each other, so a hit can be passed on to the
    // soldier.
    GameObject* receiverGo = GameObject::Create("ArrowReceiver", root->transform());
    receiverGo->layer = CohortSoldier::kReceiverLayer;
    const Vec3 receiverSize = V3(unit.receiverSize, {0.5f, 1.4f, 0.5f});
    auto* receiverBox = receiverGo->AddComponent<engine::BoxCollider>();
    receiverBox->isTrigger = true;
    receiverBox->size = receiverSize;
    receiverBox->center = {0, receiverSize.y * 0.5f, 0};
    auto* receiver = receiverGo->AddComponent<CohortSoldierArrowReceiver>();
    receiver->soldierScript = soldier;
    soldier->arrowReceiverColider = receiver;

    GameObject* launch = GameObject::Create("RangedPosition", root->transform());
    // The point shots start from, as an offset from the feet.
    launch->transform()->localPosition = V3(unit.launchPoint, {0.25f, 1.0f, 0.0f});
    soldier->rangedPositionTransform = launch;

    engine::Animator* animator = nullptr;
    // A mounted hero is two figures under one plain model object, the horse's picture being the
    // rider's name with "_Horse" added. Both use the same unit tuning, and one handler holds both
    // animators.
    if (kind == "MountedHero") {
        GameObject* model = GameObject::Create("Model", root->transform());
        engine::Animator* horse = nullptr;
        GameObject* horseGo = Figure("Horse", figure + "_Horse", unit, model->transform(), &horse);
        (void)horseGo;
        GameObject* rider = Figure("Rider", figure, unit, model->transform(), &animator);
        rider->transform()->localPosition = {0, 0.6f, 0};
        // Only the rider gets the actions component. The horse plays the same clips, so a second
        // one here could act on their events twice.
        rider->AddComponent<CohortSoldierAnimationActions>()->cohortSoldierScript = soldier;
        soldier->soldierModel = model;
        auto* h = root->AddComponent<MountedHeroAnimationHandler>();
        h->Soldier = soldier;
        h->SoldierAnimator = animator;
        h->HorseAnimator = horse;
    } else {
        GameObject* model = Figure("Model", figure, unit, root->transform(), &animator);
        model->AddComponent<CohortSoldierAnimationActions>()->cohortSoldierScript = soldier;
        soldier->soldierModel = model;
        // The base handler goes on every kind except the mounted hero, and exactly one handler for
        // the kind's own way of fighting joins it, on the same soldier and animator.
        auto* base = root->AddComponent<BaseSoldierAnimationHandler>();
        base->Soldier = soldier;
        base->Animator = animator;
        if (siege) {
            auto* h = root->AddComponent<SiegeSoldierAnimationHandler>();
            h->Soldier = soldier;
            h->Animator = animator;
        } else if (kind == "Ranged") {
            auto* h = root->AddComponent<RangedSoldierAnimationHandler>();
            h->Soldier = soldier;
            h->Animator = animator;
        } else {
            // Takes in all remaining kinds: Melee, Spear, Mounted and any name not known here.
            auto* h = root->AddComponent<MeleeSoldierAnimationHandler>();
            h->Soldier = soldier;
            h->Animator = animator;
            h->HasTwoAttacks = unit.hasTwoAttacks;
        }
    }
    const float figureHeight = unit.figureSize.size() >= 2 ? unit.figureSize[1] : 1.4f;
    GameObject* sparks = GameObject::Create("ParticlesHit", root->transform());
    // Sparks fly at chest height: 0.72 up for a figure 1.2 tall.
    sparks->transform()->localPosition = {0, figureHeight * 0.6f, 0};
    soldier->hitParticles = AddParticleLook(sparks, "ParticlesHit");
    // The health bar over the head: hidden until a hit shows it for a while (a
    // siege engine's shows from the start); a hero has one of his own instead.
    // Sized for the battle's distant camera: some thirty pixels across.
    const float top = figureHeight + (kind == "MountedHero" ? 0.6f : 0.0f) + 0.35f;
    const float width = siege ? 2.6f : 2.0f;
    if (hero) {
        // For a mounted hero 1.2 tall the top is 1.2 + 0.6 + 0.35 = 2.15, the 0.6 being the
        // rider's seat, and the bar sits at 2.25.
        Bar bar = AddBar(root->transform(), "HeroHealthBar", {0, top + 0.1f, 0}, {2.6f, 0.46f}, {0.12f, 0.09f, 0.04f, 0.95f});
        auto* health = bar.root->AddComponent<HeroHealth>();
        health->mySoldier = soldier;
        health->healthBarFrontTransform = bar.scaled;
        health->healthBarFrontRenderer = bar.fill;
        // These repeat the offset given to AddBar above; change all of them together, or the bar
        // will not stay where it was built.
        health->transformHealthExample = {Vec3{0, top + 0.1f, 0}, Vec3{0, top + 0.1f, 0}};
        health->initialPosition = {0, top + 0.1f, 0};
        bar.fill->color = {0, 1, 0, 1};
    } else {
        Bar bar = AddBar(root->transform(), "MainHealth", {0, top, 0}, {width, 0.36f}, {0.08f, 0.08f, 0.08f, 0.9f});
        soldier->transformMainHealth = bar.root;
        soldier->transformHealth = bar.scaled;
        soldier->rendererHealth = bar.fill;
        soldier->rendererHealthBack = bar.back;
        // The renderers are switched, not the objects, and always as a pair: a frame without its
        // fill would look like an empty bar.
        bar.fill->SetEnabled(siege);
        bar.back->SetEnabled(siege);
    }
    return root;
}

// Clips come first, because cohorts fetch their sounds by name. The rest hands over builders, each
// keeping its own copies of the path and settings.
void RegisterSoldierTemplates() {
    RegisterClips();
    const TuningFile& tuning = Tuning();

    for (const auto& t : tuning.cohorts) {
        if (t.count <= 0) {
            engine::Resources::RegisterTemplate(t.path, [t](Transform* parent) { return BuildCohort(t, LastSegment(t.path), parent); });
            continue;
        }
        // A path with a count of 3 gives three templates, ending in 0, 1 and 2, alike in
        // everything but the name.
        for (int i = 0; i < t.count; ++i) {
            const std::string path = t.path + std::to_string(i);
            engine::Resources::RegisterTemplate(path, [t, path](Transform* parent) { return BuildCohort(t, LastSegment(path), parent); });
        }
    }

    const ProjectileTuning projectile = tuning.projectile;
    engine::Resources::RegisterTemplate(projectile.path, [projectile](Transform* parent) { return BuildProjectile(projectile, parent); });

    // Every soldier template a cohort record names, built as the record's kind.
    std::set<std::string> registered;
    // Walks the faction values from 0 up to and including Egyptian, so a faction placed after it
    // in the enum would get no soldiers.
    for (int f = 0; f <= static_cast<int>(Faction::Egyptian); ++f) {
        const std::string folder = "Soldiers/CohortData/" + std::string(EnumName(static_cast<Faction>(f)));
        for (const auto& name : engine::DataFiles::ListDataAssets(folder)) {
            auto record = CohortData::Load(folder + "/" + name);
            // Records may share a soldier template. Only the first one found registers it, so that
            // record's kind and hero flag hold for all the others. The null test has to stay in
            // front, as the rest reads the record.
            if (!record || record->SoldierTemplate.empty() || !registered.insert(record->SoldierTemplate).second) continue;
            const std::string path = record->SoldierTemplate;
            const std::string kind = KindOf(*record);
            const bool hero = record->isHero;
            engine::Resources::RegisterTemplate(path, [path, kind, hero](Transform* parent) {
                // The object is named after the last part of the path, while the whole path serves
                // as the sprite's name.
                GameObject* go = BuildSoldier(kind, LastSegment(path), parent, path, hero);
                if (hero) {
                    // The ring and aura are added after the soldier is complete, and only for
                    // heroes, so a hero's template differs from a common soldier's in more than
                    // its bar.
                    AddAura(go, "HeroRing", 1.2f);
                    AddAura(go, "HeroAura", 1.6f);
                    AddSkinParts(go);
                }
                return go;
            });
        }
    }

    std::vector<std::string> brokenDoors;
    // Four levels, each with one gate of the player's and four enemy ones; with the single Eg gate
    // added below that makes 21 templates.
    for (int level = 0; level <= 3; ++level) {
        brokenDoors.push_back("Walls/BrokenDoorLvl" + std::to_string(level));
        for (const char* f : {"It", "Ga", "Ib", "Ca"})
            brokenDoors.push_back(std::string("WallsEnemy/BrokenDoor") + f + "Lvl" + std::to_string(level));
    }
    brokenDoors.push_back("WallsEnemy/BrokenDoorEgLvl0");
    for (const auto& p : brokenDoors)
        engine::Resources::RegisterTemplate(p, [p](Transform* parent) { return BuildBrokenDoor(LastSegment(p), parent); });

    std::vector<std::string> effects = {"Particles/ParticlesSurrender", "Particles/ParticlesBleed",
                                        "Particles/ParticlesCriticalHit"};
    // Adds ParticlesHero_0 to ParticlesHero_6, for ten effects in all. BuildEffect looks each one
    // up by the last part of its path.
    for (int i = 0; i < 7; ++i) effects.push_back("Particles/ParticlesHero_" + std::to_string(i));
    for (const std::string& p : effects)
        engine::Resources::RegisterTemplate(p, [p](Transform* parent) { return BuildEffect(LastSegment(p), parent); });
}

} // namespace content
