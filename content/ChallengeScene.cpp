/*
 * Builds the archery challenge in code: its enemies, arrow, particles and screens as templates,
 * and the scene that holds the archer, ground, barrier, spawner, display, tutorial and manager.
 * RegisterChallengeScene registers them, and BuildScene runs when the scene is asked for. An
 * enemy's hit zones are separate colliders that point back to one ChallengeEnemyBehaviour, and the
 * arrow looks for them on the targets' layer. A second layer carries the contact between enemies
 * and the barrier. BuildScene creates the manager last, after the objects it relies on, and shares
 * the display's power bar with the archer.
 */
#include "content/ChallengeScene.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/TimeController.h"
#include "challenge/ChallengeArcherBehaviour.h"
#include "challenge/ChallengeArenaHooks.h"
#include "challenge/ChallengeArenaLink.h"
#include "challenge/ChallengeArrowBehaviour.h"
#include "challenge/ChallengeArrowReciever.h"
#include "challenge/ChallengeBarrierReceiver.h"
#include "challenge/ChallengeCameraHandler.h"
#include "challenge/ChallengeConfigurableSpawner.h"
#include "challenge/ChallengeDestroyOnUnitDeath.h"
#include "challenge/ChallengeEnemyBehaviour.h"
#include "challenge/ChallengeGameManager.h"
#include "challenge/ChallengeLose.h"
#include "challenge/ChallengeSiegeCriticalSetup.h"
#include "challenge/ChallengeTargetDummySpawn.h"
#include "challenge/ChallengeTutorialController.h"
#include "challenge/ChallengeTutorialTouch.h"
#include "challenge/ChallengeUIController.h"
#include "challenge/ChallengeUIPause.h"
#include "challenge/ChallengeUIStart.h"
#include "content/ParticleLooks.h"
#include "content/UiKit.h"
#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/LineRenderer.h"
#include "engine/Localization.h"
#include "engine/RectMask2D.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Rigidbody.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "engine/Toggle.h"
#include "content/Sounds.h"
#include "framework/DestroyByTime.h"
#include "framework/TranslationTextUI.h"
#include "liveops/EventDefinition.h"
#include "progression/HeroesSkinsManager.h"

namespace content {
namespace {

using namespace challenge_layout;
using namespace kit;
using engine::Vec3;

// Used both to register the arrow and as the archer's arrowTemplate, so the archer asks for the
// path that was registered.
constexpr const char* kArrowTemplate = "Challenge/ChallengeArrow";
constexpr const char* kDummyDataPrefix = "Challenge/TargetDummyData/";
// From low to high: the display 10, the tutorial hints 11, the defeat message 70, and the pause
// and start windows 90. A window therefore covers a message.
constexpr int kDisplayOrder = 10;
constexpr int kWindowOrder = 90;
constexpr int kMessageOrder = 70;
const Color kPanel{0.12f, 0.12f, 0.16f, 0.8f};
// Hit zones reach deep enough that an enemy's depth offset never lets an arrow by.
constexpr float kZoneDepth = 2.2f;

// --- world pieces --------------------------------------------------------------------------------

// The archer is the hero the player brings to the event in play, in the skin picked for him; with no
// event (the practice of the first visit) the commander. Keys without a drawing of their own take the
// hero's base look.
std::string ArcherLook() {
    // The first entry doubles as the default. A hero missing from this list is drawn as the
    // commander, so a new hero with art of his own has to be added here.
    static const char* const heroes[] = {"DravikanCommander", "Gladiator", "Arcani", "BarbarianCommander",
                                         "Gladiatrix", "Vesta", "Ripper"};
    std::string hero = heroes[0];
    if (const EventDefinition* event = ChallengeArenaHooks::Get().CurrentEventInPlay())
        for (const char* known : heroes)
            if (event->heroName == known) hero = known;
    // The base look is the starting value and is replaced only by a picked skin that equals the
    // hero's name plus a listed suffix. For "Gladiator", "Gladiator_Awaken" is taken, while any
    // other key leaves "Gladiator_Base". With no skins manager the base look also stands.
    std::string skin = hero + "_Base";
    if (HeroesSkinsManager* skins = HeroesSkinsManager::Instance()) {
        const std::string picked = skins->GetSkinForHero(hero);
        for (const char* suffix : {"_Base", "_Awaken", "_Origin"})
            if (picked == hero + suffix) skin = picked;
    }
    // The result is a stem, not a full sprite name. BuildScene adds "_Legs" or "_Torso" to it, as
    // in "ChallengeArcher/Gladiator_Base_Legs".
    return "ChallengeArcher/" + skin;
}

// Makes a flat picture in the world. The name serves as both object name and sprite key, so
// renaming a piece changes its picture; callers that need another sprite set it afterwards, as the
// archer's legs and torso do. The position is relative to the parent.
GameObject* Piece(const std::string& name, Transform* parent, Vec3 at, Vec2 size, Color color, int order = 2) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->localPosition = at;
    auto* sr = go->AddComponent<engine::SpriteRenderer>();
    sr->sprite = name;
    sr->size = size;
    sr->color = color;
    sr->sortingOrder = order;
    return go;
}

// Puts a collider on an existing object and also sets that object's layer and tag, replacing what
// was there. It shares its name with the interface kit's Box, which is why the screen builders
// below write kit::Box in full.
template <class C>
C* Box(GameObject* go, Vec3 size, int layer, const std::string& tag, bool trigger = false) {
    go->layer = layer;
    go->tag = tag;
    auto* box = go->AddComponent<C>();
    // The size is applied only to a box collider. Any other collider type compiles too, but
    // ignores the size argument and keeps its own dimensions.
    if constexpr (std::is_same_v<C, engine::BoxCollider>) box->size = size;
    box->isTrigger = trigger;
    return box;
}

// A hit zone of an enemy: its own object, tagged and on the targets' layer.
ChallengeArrowReciever* Zone(ChallengeEnemyBehaviour* enemy, const std::string& name, Vec3 at, Vec3 size,
                             ChallengeEnemyPart part, float factor, bool stick) {
    GameObject* go = GameObject::Create(name, enemy->transform());
    go->transform()->localPosition = at;
    // The collider is recorded in bodyColliders as well as created, so code that handles the
    // enemy's body as a whole, such as the dummy's setup, finds it there. A zone made by other
    // means has to be added by hand.
    enemy->bodyColliders.push_back(Box<engine::BoxCollider>(go, size, kTargetLayer, ChallengeArrowReciever::kTag));
    auto* zone = go->AddComponent<ChallengeArrowReciever>();
    // Leads from the zone that was struck back to the enemy that owns it. The part and the factor
    // tell the zones apart: 2.0 for the head against 0.75 for the legs.
    zone->challengeEnemyBehaviour = enemy;
    zone->bodyPart = part;
    zone->hitDamageMultiplier = factor;
    zone->arrowCanStuck = stick;
    return zone;
}

// Builds the state machine shared by soldiers, riders, horses and siege engines: a looping run,
// four short reactions and a death. A new controller is made on each call; only
// ChallengeAnimatorController below keeps them.
std::shared_ptr<engine::AnimatorController> EnemyController(const std::string& name) {
    auto c = std::make_shared<engine::AnimatorController>(name);
    for (const char* t : {ChallengeEnemyBehaviour::RUN, ChallengeEnemyBehaviour::CHEST_HIT, ChallengeEnemyBehaviour::FEET_HIT,
                          ChallengeEnemyBehaviour::HEAD_HIT, ChallengeEnemyBehaviour::SHIELD_BROKEN, ChallengeEnemyBehaviour::DIE})
        c->AddTrigger(t);
    c->AddBool(ChallengeEnemyBehaviour::HAS_SHIELD);
    auto& base = c->AddLayer("Base Layer");
    base.AddState("Run", 1.0f, true);
    // These words are state names and also the trigger names tested by the transitions. They must
    // equal the values of the ChallengeEnemyBehaviour constants added above, or a trigger would be
    // set that no transition reads.
    for (const char* s : {"ChestHit", "FeetHit", "HeadHit", "ShieldBroken"}) {
        base.AddState(s, 0.5f, false);
        // A reaction can start from any state, so a new hit may cut in on an earlier one. When its
        // clip has played to the end, the exit transition leads back to the run.
        base.AddAnyStateTransition(s).If(s);
        base.AddExitTimeTransition(s, "Run", 1.0f);
    }
    // Death has no transition back to the run, so the figure does not return to running by itself
    // once it has fallen.
    base.AddState("Die", 1.0f, false);
    base.AddAnyStateTransition("Die").If("Die");
    return c;
}

// A single state with no transitions plays the fall. The faction names and the ADVANCED flag are
// declared as parameters, so they can be set on this controller.
std::shared_ptr<engine::AnimatorController> BrokenShieldController() {
    auto c = std::make_shared<engine::AnimatorController>("BrokenShield");
    for (const char* t : {"Italian", "Gallic", "Iberian", "Carthaginian"}) c->AddTrigger(t);
    c->AddBool(ChallengeEnemyBehaviour::ADVANCED);
    c->AddLayer("Base Layer").AddState("Fall", 1.0f, false);
    return c;
}

// Used by BuildMarcher, and so by soldiers, riders and dummies alike. Siege engines set a pool of
// their own.
SoundPool DeathSounds() { return SoundPoolOf({"Sounds/Challenge/EnemyDeath_0", "Sounds/Challenge/EnemyDeath_1"}, 0.7f); }

// The common body of a soldier or a rider: zones from the feet up, a shield in
// front, and the collider the barrier notices.
ChallengeEnemyBehaviour* BuildMarcher(const std::string& name, Transform* parent, float height, Color color,
                                      bool rider) {
    // The root stands at the feet: y = 0 is the ground, and the parts below are placed upwards
    // from there. Whoever places the enemy therefore puts the root at ground level.
    GameObject* root = GameObject::Create(name, parent);
    root->AddComponent<engine::AudioSource>();
    auto* enemy = root->AddComponent<ChallengeEnemyBehaviour>();
    enemy->sfxDeath = DeathSounds();
    // The picture is centred on its own position, so it is raised by half the height to stand on
    // the ground. Its animator sits on this child, not on the root.
    GameObject* look = Piece("ChallengeEnemy", root->transform(), {0, height / 2, 0}, {rider ? 1.2f : 0.6f, height}, color);
    auto* animator = look->AddComponent<engine::Animator>();
    animator->SetController(EnemyController(name));
    enemy->animator = animator;
    // The horse's animator goes on the root because the rider's already occupies the picture
    // object. Foot soldiers leave horseAnimator unset.
    if (rider) {
        auto* horse = root->AddComponent<engine::Animator>();
        horse->SetController(EnemyController(name + "Horse"));
        enemy->horseAnimator = horse;
    }
    // The three shares add up to the full height. A soldier of 1.8 gets legs of 0.63, a body of
    // 0.81 and a head of 0.36.
    const float legs = height * 0.35f, body = height * 0.45f, head = height * 0.2f;
    const float width = rider ? 1.2f : 0.6f;
    // The zones stack without a gap or an overlap. For a soldier their centres are at 0.315, 1.035
    // and 1.62, so an arrow at any height up to 1.8 meets one part.
    Zone(enemy, "Legs", {0, legs / 2, 0}, {width, legs, kZoneDepth}, ChallengeEnemyPart::Legs, 0.75f, true);
    Zone(enemy, "Body", {0, legs + body / 2, 0}, {width, body, kZoneDepth}, ChallengeEnemyPart::Body, 1.0f, true);
    // The head is narrower than the body, counts double and does not hold arrows, unlike the legs
    // and the body.
    Zone(enemy, "Head", {0, legs + body + head / 2, 0}, {0.4f, head, kZoneDepth}, ChallengeEnemyPart::Head, 2.0f, false);

    GameObject* shield = GameObject::Create("shieldCollider", root->transform());
    // The front of an enemy is its negative x side. For a soldier the shield's centre is at -0.45
    // and it is 0.2 thick, so it ends 0.05 ahead of the body, and an arrow from the front meets
    // the shield first.
    shield->transform()->localPosition = {-width / 2 - 0.15f, height * 0.5f, 0};
    Piece("ChallengeShield", shield->transform(), {}, {0.2f, height * 0.6f}, {0.55f, 0.4f, 0.2f, 1}, 3);
    enemy->shieldCollider = Box<engine::BoxCollider>(shield, {0.2f, height * 0.6f, kZoneDepth}, kTargetLayer, ChallengeArrowReciever::kTag);
    // Wired by hand instead of through Zone, which would list the shield among the body colliders.
    // Kept apart in shieldCollider, it can be switched off while the body stays open to hits.
    auto* shieldZone = shield->AddComponent<ChallengeArrowReciever>();
    shieldZone->challengeEnemyBehaviour = enemy;
    shieldZone->bodyPart = ChallengeEnemyPart::Shield;
    shieldZone->arrowCanStuck = true;
    // The falling shield is a second object at the same place as the whole one. It starts
    // inactive, so it is unseen until the shield breaks and it is switched on.
    GameObject* broken = Piece("shieldAnimator", root->transform(), shield->transform()->localPosition, {0.2f, height * 0.5f},
                               {0.45f, 0.3f, 0.15f, 1}, 3);
    auto* brokenAnimator = broken->AddComponent<engine::Animator>();
    brokenAnimator->SetController(BrokenShieldController());
    enemy->shieldAnimator = brokenAnimator;
    broken->SetActive(false);

    // A thin strip at the enemy's front edge, on the units' layer. The arrow's mask covers only
    // the targets' layer, so arrows pass this strip, while the barrier's trigger on the same layer
    // meets it.
    GameObject* front = GameObject::Create("BarrierContact", root->transform());
    front->transform()->localPosition = {-width / 2, height / 2, 0};
    Box<engine::BoxCollider>(front, {0.1f, height, 1}, kUnitLayer, ChallengeBarrierReceiver::kBarrierTag);

    // Placed 0.25 above the head, so it follows the height given: 2.05 for a soldier and 2.65 for
    // a rider.
    GameObject* bar = Piece("healthBar", root->transform(), {0, height + 0.25f, 0}, {0.8f, 0.1f}, {0.85f, 0.15f, 0.1f, 1}, 4);
    enemy->healthBar = bar;
    enemy->normalStopTime = 0.4f;
    enemy->longStopTime = 0.9f;
    return enemy;
}

// No enemyData is filled in here; this is the plain body. The height of 1.8 decides the zones, the
// shield and the bar.
GameObject* BuildSoldier(Transform* parent) {
    return BuildMarcher("ChallengeEnemySoldierBase", parent, 1.8f, {0.75f, 0.25f, 0.2f, 1}, false)->gameObject();
}

// The taller figure raises the hit zones too: a rider's head zone begins at 1.92, where a
// soldier's begins at 1.44.
GameObject* BuildMounted(Transform* parent) {
    return BuildMarcher("ChallengeEnemyMountedBase", parent, 2.4f, {0.6f, 0.2f, 0.35f, 1}, true)->gameObject();
}

// A siege engine: a wooden body that holds arrows and four places for critical points.
GameObject* BuildSiege(Transform* parent, Faction faction) {
    // The faction's number goes into the name, as it does into the path this template is
    // registered under.
    GameObject* root = GameObject::Create("ChallengeEnemySiege" + std::to_string(static_cast<int>(faction)), parent);
    root->AddComponent<engine::AudioSource>();
    auto* enemy = root->AddComponent<ChallengeEnemyBehaviour>();
    enemy->sfxDeath = SoundPoolOf({"Sounds/Battle/GateDestroy"}, 1.5f);
    GameObject* look = Piece("ChallengeSiege", root->transform(), {0, 1.2f, 0}, {2.4f, 2.4f}, {0.5f, 0.35f, 0.2f, 1});
    auto* animator = look->AddComponent<engine::Animator>();
    animator->SetController(EnemyController("Siege"));
    enemy->animator = animator;
    // One zone covers the whole engine and holds arrows, but its factor is 0, so hits on plain
    // wood add nothing through the factor. The critical points below are the places that count.
    Zone(enemy, "Hull", {0, 1.2f, 0}, {2.4f, 2.4f, kZoneDepth}, ChallengeEnemyPart::Other, 0.0f, true);
    auto* setup = root->AddComponent<ChallengeSiegeCriticalSetup>();
    // Two places lie on the front face, at x = -1.2, and two on the top, at y = 2.4. Being on the
    // hull's edge, half of a point sticks out, so an arrow can reach it before the wood.
    const Vec3 spots[] = {{-1.2f, 0.6f, 0}, {-1.2f, 1.6f, 0}, {-0.6f, 2.4f, 0}, {0.4f, 2.4f, 0}};
    int i = 0;
    for (Vec3 at : spots) {
        GameObject* point = GameObject::Create("CriticalPoint_" + std::to_string(i++), root->transform());
        point->transform()->localPosition = at;
        point->layer = kTargetLayer;
        point->tag = ChallengeArrowReciever::kTag;
        auto* capsule = point->AddComponent<engine::CapsuleCollider>();
        // Lying along the depth, the capsule looks like a circle of radius 0.3 from the side, the
        // same as its picture of 0.6 by 0.6. Change one and the other must follow, or players
        // would aim at the wrong outline.
        capsule->radius = 0.3f;
        capsule->height = kZoneDepth;
        capsule->direction = 2;   // along the depth
        auto* sr = point->AddComponent<engine::SpriteRenderer>();
        sr->sprite = "ChallengeCriticalPoint";
        sr->size = {0.6f, 0.6f};
        sr->color = {1.0f, 0.85f, 0.1f, 1};
        sr->sortingOrder = 4;
        // The point keeps the receiver's default damage factor and sticking rule, since neither is
        // set here.
        auto* zone = point->AddComponent<ChallengeArrowReciever>();
        zone->challengeEnemyBehaviour = enemy;
        zone->bodyPart = ChallengeEnemyPart::CriticalHitpoint;
        // The same point goes into two lists: its collider among the engine's body colliders, and
        // its object among the points that ChallengeSiegeCriticalSetup works with.
        enemy->bodyColliders.push_back(capsule);
        setup->criticalPoints.push_back(point);
    }
    // The setup is given the data of the basic level, whatever level is played later. If the
    // record cannot be loaded, the setup keeps the data it was created with.
    const std::string record =
        challenge_paths::EnemyDataPath(faction, ChallengeEnemyLevel::Basic, ChallengeEnemyType::Siege);
    if (auto data = ChallengeEnemyData::Load(record)) setup->enemyData = *data;
    // Covers the full height of 2.4 at the hull's front face, in the same way as a marcher's
    // contact strip.
    GameObject* front = GameObject::Create("BarrierContact", root->transform());
    front->transform()->localPosition = {-1.2f, 1.2f, 0};
    Box<engine::BoxCollider>(front, {0.1f, 2.4f, 1}, kUnitLayer, ChallengeBarrierReceiver::kBarrierTag);
    enemy->healthBar = Piece("healthBar", root->transform(), {0, 2.9f, 0}, {1.6f, 0.12f}, {0.85f, 0.15f, 0.1f, 1}, 4);
    return root;
}

// A practice target is a soldier's body with its own data and a fade. The shield parts are built
// for both kinds, because BuildMarcher makes them regardless; the flag here chooses the name and
// the data record.
GameObject* BuildDummy(Transform* parent, bool shielded) {
    ChallengeEnemyBehaviour* enemy = BuildMarcher(shielded ? "ChallengeEnemyTargetDummyShield" : "ChallengeEnemyTargetDummySimple",
                                                  parent, 1.8f, {0.8f, 0.7f, 0.45f, 1}, false);
    // Loads "Challenge/TargetDummyData/Shield" or ".../Simple". When there is no such record, the
    // enemy keeps its default data.
    if (auto data = ChallengeEnemyData::Load(std::string(kDummyDataPrefix) + (shielded ? "Shield" : "Simple")))
        enemy->enemyData = *data;
    enemy->deathDelay = 0.0f;
    auto* fade = enemy->gameObject()->AddComponent<ChallengeTargetDummySpawn>();
    // The animator sits on the picture object, so it is the shortest way from the enemy to the
    // sprite that is to fade.
    fade->sprite = enemy->animator->gameObject()->GetComponent<engine::SpriteRenderer>();
    for (auto& c : enemy->bodyColliders) fade->colliders.push_back(c);
    // The shield is not part of bodyColliders and has to be added separately. The stored reference
    // is to a box collider, so it is rewrapped as a plain collider to fit the list.
    if (enemy->shieldCollider) fade->colliders.push_back(engine::Ref<engine::Collider>(enemy->shieldCollider.get()));
    return enemy->gameObject();
}

GameObject* BuildArrow(Transform* parent) {
    GameObject* go = GameObject::Create("ChallengeArrow", parent);
    // The arrow has a layer of its own, which lets BuildScene switch off its contacts with the
    // other layers without touching theirs.
    go->layer = kArrowLayer;
    auto* sr = go->AddComponent<engine::SpriteRenderer>();
    sr->sprite = "ChallengeArrow";
    sr->size = {0.06f, 0.7f};   // along its local y: the rotation turns it along its flight
    sr->color = {0.9f, 0.85f, 0.7f, 1};
    sr->sortingOrder = 5;
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->size = {0.05f, 0.6f, 0.05f};
    box->isTrigger = true;
    auto* body = go->AddComponent<engine::Rigidbody>();
    // Kinematic and without gravity, the body is not moved by the physics step. The flight has to
    // come from ChallengeArrowBehaviour, and turning gravity on here would not bend it.
    body->isKinematic = true;
    body->useGravity = false;
    auto* trail = go->AddComponent<engine::LineRenderer>();
    trail->color = {1, 1, 1, 0.5f};
    trail->widthPixels = 2.0f;
    auto* arrow = go->AddComponent<ChallengeArrowBehaviour>();
    arrow->trail = trail;
    // A mask with the single bit of the targets' layer. It takes in the hit zones, the shields,
    // the critical points and the ground, and leaves out the barrier and the contact strips.
    arrow->hitLayerMask = 1 << kTargetLayer;
    arrow->timeToDestroy = 3.0f;
    arrow->sfxArrowFire = SoundPoolOf({"Sounds/Challenge/ArrowFire_0", "Sounds/Challenge/ArrowFire_1"}, 0.5f);
    arrow->sfxHitWood = SoundPoolOf({"Sounds/Challenge/HitWood"}, 0.4f);
    arrow->sfxHitFlesh = SoundPoolOf({"Sounds/Challenge/HitFlesh_0", "Sounds/Challenge/HitFlesh_1"}, 0.4f);
    arrow->sfxHitSomething = SoundPoolOf({"Sounds/Challenge/HitSomething_0", "Sounds/Challenge/HitSomething_1"}, 0.4f);
    return go;
}

// The alpha of the given colour is replaced by 1, so the 0.9 in the table of
// RegisterChallengeScene has no effect on the look.
GameObject* BuildParticle(Transform* parent, const std::string& name, Color color) {
    GameObject* go = BuildParticleEffect(name, parent, {color.r, color.g, color.b, 1});
    // The effect removes itself when destroyTime is up, so the code that creates one need not keep
    // track of it.
    go->AddComponent<DestroyByTime>()->destroyTime = 0.6f;
    return go;
}

// --- screens ---------------------------------------------------------------------------------------

const Color kLight = Color::white();
// The sprite name is empty, so the button is a plain coloured box. A button that needs a picture
// sets it afterwards, as the pause button does.
const kit::ButtonLook kChallengeButton{"", Color{0.3f, 0.3f, 0.38f, 1}, 22, kLight};

GameObject* BuildPause(Transform* parent) {
    GameObject* root = Canvas("CanvasChallengePause", parent, kWindowOrder);
    auto* pause = root->AddComponent<ChallengeUIPause>();
    Shade(root->transform(), {0, 0, 0, 0.55f}, "Backdrop");
    // Rows hang from the top centre of the frame, with y counted downwards: buttons at -100, -180
    // and -260, then the toggle at -340. A new row needs 80 more, and the frame's 420 has to grow
    // with it.
    engine::Image* frame = Img(kit::Box("Frame", root->transform(), {520, 420}, {0, 0}), "", kPanel);
    Txt(kit::Box("Title", frame->transform(), {480, 60}, {0, -20}, {0.5f, 1}), 36, "PAUSE/title", kLight);
    Transform* f = frame->transform();
    Press(kit::Box("CloseWindow", f, {360, 64}, {0, -100}, {0.5f, 1}), "PAUSE/resume",
          engine::Bind(pause, &ChallengeUIPause::CloseWindow), false, kChallengeButton);
    // Kept in a field so the pause screen can reach this button later; the other two are not
    // stored.
    pause->resetButton = Press(kit::Box("ButtonResetPause", f, {360, 64}, {0, -180}, {0.5f, 1}), "TAVERN/ui_reset",
                               engine::Bind(pause, &ChallengeUIPause::ButtonResetPause), false, kChallengeButton);
    Press(kit::Box("ButtonBackPause", f, {360, 64}, {0, -260}, {0.5f, 1}), "TAVERN/ui_back",
          engine::Bind(pause, &ChallengeUIPause::ButtonBackPause), false, kChallengeButton);
    engine::Image* box = Img(kit::Box("invertToggle", f, {48, 48}, {-140, -340}, {0.5f, 1}), "", {0.3f, 0.3f, 0.38f, 1}, true);
    auto* toggle = box->gameObject()->AddComponent<engine::Toggle>();
    // The checkmark is a child of the box and serves as the toggle's graphic, the part that comes
    // and goes with its state. The box itself stays visible either way.
    toggle->graphic = Img(kit::Box("Checkmark", box->transform(), {32, 32}, {0, 0}), "", {0.9f, 0.8f, 0.2f, 1});
    Txt(kit::Box("invertToggleText", f, {300, 48}, {40, -340}, {0.5f, 1}), 22, "COLISEUM/invert", kLight);
    pause->invertToggle = toggle;
    return root;
}

// One layout serves two templates that differ in the root's name. A change made here shows in both
// defeat screens.
GameObject* BuildLose(Transform* parent, const std::string& name) {
    GameObject* root = Canvas(name, parent, kMessageOrder);
    auto* lose = root->AddComponent<ChallengeLose>();
    lose->imageBackground = Shade(root->transform(), {0.1f, 0, 0, 0.7f}, "Backdrop");
    engine::Image* skull = Img(kit::Box("imageSkull", root->transform(), {120, 120}, {-80, 80}), "", {0.9f, 0.9f, 0.85f, 1});
    skull->sprite = "ChallengeSkull";
    lose->imageSkull = skull;
    engine::Image* bow = Img(kit::Box("imageBow", root->transform(), {120, 120}, {80, 80}), "", {0.6f, 0.4f, 0.2f, 1});
    bow->sprite = "ChallengeBow";
    lose->imageBow = bow;
    lose->textDefeat = Txt(kit::Box("textDefeat", root->transform(), {700, 90}, {0, -40}), 64, "HUD/defeat", kLight);
    // Stored so the defeat screen can act on the retry button by itself; the button that leads
    // back is only bound to its action.
    lose->retryButton = Press(kit::Box("ResetChallenge", root->transform(), {240, 64}, {-140, -160}), "TAVERN/ui_reset",
                              engine::Bind(lose, &ChallengeLose::ResetChallenge), false, kChallengeButton);
    Press(kit::Box("LoadMain", root->transform(), {240, 64}, {140, -160}), "TAVERN/ui_back",
          engine::Bind(lose, &ChallengeLose::LoadMain), false, kChallengeButton);
    return root;
}

GameObject* BuildStartMenu(Transform* parent) {
    GameObject* root = Canvas("CanvasChallengeStart", parent, kWindowOrder);
    auto* start = root->AddComponent<ChallengeUIStart>();
    Shade(root->transform(), {0, 0, 0, 0.55f}, "Backdrop");
    Press(kit::Box("PlayTutorial", root->transform(), {360, 64}, {0, 100}), "COLISEUM/tutorial",
          engine::Bind(start, &ChallengeUIStart::PlayTutorial), false, kChallengeButton);
    // The button for playing a wave is the one kept in a field, so the menu can change it without
    // searching for it.
    start->playWaveButton = Press(kit::Box("PlayWave", root->transform(), {360, 64}, {0, 20}), "TAVERN/play",
                                  engine::Bind(start, &ChallengeUIStart::PlayWave), false, kChallengeButton);
    Press(kit::Box("Abandon", root->transform(), {360, 64}, {0, -60}), "TAVERN/ui_back",
          engine::Bind(start, &ChallengeUIStart::Abandon), false, kChallengeButton);
    return root;
}

// The display is built directly by BuildScene and not registered as a template. It returns the
// component instead of the object because the scene needs its fields to wire the archer.
ChallengeUIController* BuildDisplay() {
    GameObject* root = Canvas("ChallengeUIController", nullptr, kDisplayOrder);
    auto* ui = root->AddComponent<ChallengeUIController>();
    Transform* t = root->transform();
    engine::Image* barBack = Img(kit::Box("powerBar", t, {500, 36}, {0, 40}, {0.5f, 0}), "", kPanel);
    engine::Image* fill = Img(kit::Box("archerPowerFill", barBack->transform(), {500, 36}, {0, 0}), "", {0.95f, 0.75f, 0.15f, 1});
    // The fill keeps its full 500 width and shows a share of it, so power is changed through
    // fillAmount and not through the size. It starts empty, at 0.
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Horizontal;
    fill->fillAmount = 0;
    ui->archerPowerFill = fill;
    // The highlight is twice fillEffectOffset wide, so the fill's edge is its middle; the bar clips it.
    barBack->gameObject()->AddComponent<engine::RectMask2D>();
    // Anchored to the left end of the bar, so its x position runs along the bar from there. The
    // width is read from the component's own fillEffectOffset and follows that value if it
    // changes.
    engine::Image* glow = Img(kit::Box("archerPowerFillEffect", barBack->transform(), {2 * ui->fillEffectOffset, 36}, {0, 0},
                                       {0, 0.5f}), "", Color::white());
    glow->sprite = "ChallengePowerGlow";
    ui->archerPowerFillEffect = RectTransform::Of(glow->gameObject());
    engine::Image* timerBack = Img(kit::Box("waveTimer", t, {600, 20}, {0, -20}, {0.5f, 1}), "", kPanel);
    engine::Image* timer = Img(kit::Box("waveTimerFill", timerBack->transform(), {600, 20}, {0, 0}), "", {0.4f, 0.8f, 0.4f, 1});
    timer->type = engine::Image::Type::Filled;
    timer->fillMethod = engine::Image::FillMethod::Horizontal;
    ui->waveTimerFill = timer;
    // The lives stand at x = 20, 76 and 132 from the top left corner; at 44 wide they leave 12
    // between them. The list runs from left to right.
    for (int i = 0; i < 3; ++i)
        ui->lifeSlot.push_back(Img(kit::Box("lifeSlot_" + std::to_string(i), t, {44, 44},
                                            {20.0f + 56.0f * static_cast<float>(i), -20}, {0, 1}), "",
                                            Color::white())->gameObject());
    for (auto& life : ui->lifeSlot) life->GetComponent<engine::Image>()->sprite = "ChallengeLife";
    ui->enemiesRemainingLabel = Txt(kit::Box("enemiesRemainingLabel", t, {100, 44}, {-120, -20}, {1, 1}), 30, "", kLight);
    // The count's icon: a marcher, shown and hidden with the count.
    engine::Image* marcher = Img(kit::Box("enemiesRemainingIcon", ui->enemiesRemainingLabel->transform(), {28, 56}, {-20, 0},
                                          {0, 0.5f}), "", {0.75f, 0.25f, 0.2f, 1});
    marcher->sprite = "ChallengeEnemy";
    // Hides the icon along with the count, since the icon is a child of the label.
    ui->enemiesRemainingLabel->gameObject()->SetActive(false);
    ui->eventCounter = kit::Box("eventCounter", t, {100, 44}, {-120, -80}, {1, 1})->gameObject();
    // Built as an ordinary button, then given the pause icon. The button style's dark grey would
    // tint the icon, so the colour is set back to white.
    ui->pauseButton = Press(kit::Box("OpenPauseMenu", t, {72, 72}, {-20, -20}, {1, 1}), "",
                            engine::Bind(ui, &ChallengeUIController::OpenPauseMenu), false, kChallengeButton)->gameObject();
    auto* pauseLook = ui->pauseButton->GetComponent<engine::Image>();
    pauseLook->sprite = "IconPause";
    pauseLook->color = Color::white();
    return ui;
}

// --- the scene ---------------------------------------------------------------------------------------

void BuildScene() {
    // The names and the contact rules are set before any object is made, so colliders created
    // below are covered from the start.
    engine::LayerMask::SetLayerName(kTargetLayer, "ChallengeTargets");
    engine::LayerMask::SetLayerName(kArrowLayer, "ChallengeArrows");
    engine::LayerMask::SetLayerName(kUnitLayer, "ChallengeUnits");
    // Arrows find what they meet by their rays; only the barrier's trigger needs contacts.
    for (int layer : {kTargetLayer, kArrowLayer, kUnitLayer, 0}) engine::Physics::IgnoreLayerCollision(kArrowLayer, layer);
    // Enemies overlap one another and the ground while they march, and these contacts are not
    // needed. The units' layer must keep its contacts with itself, since the barrier and the
    // enemies' contact strips both lie on it.
    engine::Physics::IgnoreLayerCollision(kTargetLayer, kTargetLayer);

    GameObject* cameraObject = GameObject::Create("Main Camera");
    // The tag is how the main camera is looked up, so it must be set for code that asks for it.
    cameraObject->tag = engine::Camera::kMainCameraTag;
    cameraObject->transform()->localPosition = {6.5f, 2.6f, -60.0f};
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    // A perspective view from 60 back, centred on the same x = 6.5 as the ground. Differences in
    // depth therefore change the drawn size slightly.
    camera->orthographic = false;
    camera->backgroundColor = {0.45f, 0.62f, 0.8f, 1};
    cameraObject->AddComponent<ChallengeCameraHandler>();

    GameObject::Create("TimeController")->AddComponent<TimeController>();

    // The centre is at -0.5 and the thickness is 1, so the surface lies at y = 0, the level at
    // which the archer and the enemies have their feet.
    GameObject* ground = Piece("ChallengeGround", nullptr, {6.5f, -0.5f, 0}, {40.0f, 1.0f}, {0.35f, 0.5f, 0.25f, 1}, 0);
    // The collider is 60 wide while the picture is 40, so an arrow landing beyond the drawn ground
    // still strikes the floor. It lies on the targets' layer because the arrow's mask covers no
    // other.
    Box<engine::BoxCollider>(ground, {60, 1, 10}, kTargetLayer, ChallengeArrowBehaviour::kFloorTag);
    GameObject* barrier = Piece("ChallengeBarrier", nullptr, {kBarrierX, 0.6f, 0}, {0.3f, 1.2f}, {0.5f, 0.4f, 0.3f, 1}, 1);
    // The trigger is much taller than the drawn barrier, from y = -1.4 to 2.6, and it does not
    // block movement. It lies on the units' layer to meet the enemies' contact strips.
    Box<engine::BoxCollider>(barrier, {0.4f, 4, 4}, kUnitLayer, "Untagged", true);
    barrier->AddComponent<ChallengeBarrierReceiver>();

    // The spawner and the display first: the manager finds them when it wakes.
    GameObject* spawnerObject = GameObject::Create("ChallengeConfigurableSpawner");
    spawnerObject->transform()->localPosition = {kSpawnX, 0, 0};
    spawnerObject->AddComponent<ChallengeConfigurableSpawner>();
    ChallengeUIController* display = BuildDisplay();

    GameObject* archerObject = GameObject::Create("ChallengeArcher");
    archerObject->transform()->localPosition = {kArcherX, 0, 0};
    archerObject->AddComponent<engine::AudioSource>();
    const std::string look = ArcherLook();
    GameObject* legs = Piece("ChallengeArcherLegs", archerObject->transform(), {0, 0.5f, 0}, {0.5f, 1.0f}, Color::white());
    // Piece has already used the object's name as the sprite key, so the hero's own picture
    // replaces it here. The torso below is treated the same way.
    legs->GetComponent<engine::SpriteRenderer>()->sprite = look + "_Legs";
    // The torso spans 0.95 to 1.65 and the legs end at 1.0, so the two overlap by 0.05 and leave
    // no seam. It is a separate object, which lets it move without the legs.
    GameObject* torso = Piece("torsoObject", archerObject->transform(), {0, 1.3f, 0}, {0.5f, 0.7f}, Color::white());
    torso->GetComponent<engine::SpriteRenderer>()->sprite = look + "_Torso";
    auto* torsoAnimator = torso->AddComponent<engine::Animator>();
    {
        // A single state that does not loop, with no transitions, so code has to play "Reload" by
        // name.
        auto c = std::make_shared<engine::AnimatorController>("Archer");
        c->AddLayer("Base Layer").AddState("Reload", 1.0f, false);
        torsoAnimator->SetController(c);
    }
    GameObject* launch = GameObject::Create("arrowSpawnPosition", archerObject->transform());
    launch->transform()->localPosition = {0.4f, kLaunchY, 0};
    GameObject* preview = GameObject::Create("trayectoryLineRenderer", archerObject->transform());
    auto* line = preview->AddComponent<engine::LineRenderer>();
    line->widthPixels = 5.0f;
    GameObject* cutoff = GameObject::Create("arrowTrayectoryCutoff", archerObject->transform());
    cutoff->transform()->localPosition = {0, 0, 0};
    // Has no parent, so arrows kept under it do not move along with the archer.
    GameObject* arrows = GameObject::Create("arrowHolder");
    auto* archer = archerObject->AddComponent<ChallengeArcherBehaviour>();
    archer->arrowSpawnPosition = launch;
    archer->arrowTemplate = kArrowTemplate;
    archer->arrowHolder = arrows;
    archer->torsoObject = torso;
    archer->trayectoryLineRenderer = line;
    archer->arrowTrayectoryCutoff = cutoff;
    // The archer and the display hold the same fill image. A change of the archer's power shows on
    // the display directly, without a message between them.
    archer->arrowPowerImage = display->archerPowerFill.get();
    // The fill's parent is the "powerBar" box, and the archer needs the rectangle of that whole
    // bar. Putting another object between the two would hand him the wrong rectangle.
    archer->powerBarTransform = engine::RectTransform::Of(display->archerPowerFill->gameObject()->transform()->parent()->gameObject());
    archer->archerTorsoAnimator = torsoAnimator;
    archer->sfxBowFireStart = SoundPoolOf({"Sounds/Challenge/BowDraw"}, 0.6f);
    archer->sfxBowReload = SoundPoolOf({"Sounds/Challenge/BowFull"}, 0.5f);

    // The tutorial: the dummies' place and the touch hints.
    GameObject* tutorialObject = GameObject::Create("ChallengeTutorialController");
    auto* tutorial = tutorialObject->AddComponent<ChallengeTutorialController>();
    // Stands at ground level like the spawner, since a dummy's root is at its feet.
    GameObject* dummyPoint = GameObject::Create("dummySpawnPoint");
    dummyPoint->transform()->localPosition = {kDummyX, 0, 0};
    tutorial->dummySpawnPoint = dummyPoint;
    // One order above the display, so the hints are drawn over the power bar but stay under the
    // defeat message and the windows.
    GameObject* hints = Canvas("ChallengeTutorialTouch", nullptr, kDisplayOrder + 1);
    auto* touch = hints->AddComponent<ChallengeTutorialTouch>();
    touch->challengeArcherBehaviour = archer;
    touch->challengeTutorialController = tutorial;
    // The circle and the hand start with alpha 0, so they are present but unseen until the
    // tutorial raises it.
    touch->imageCircle = Img(kit::Box("imageCircle", hints->transform(), {120, 120}, {-300, 0}), "", {1, 1, 0, 0});
    touch->imageCircle->sprite = "TutorialCircle";
    touch->imageHand = Img(kit::Box("imageHand", hints->transform(), {70, 90}, {-280, -30}), "", {1, 1, 1, 0});
    touch->imageHand->sprite = "TutorialHand";
    // Anchored to the bottom centre at 110, above the power bar at 40. The holder is what gets
    // switched on and off, so the arrow inside can be moved on its own.
    GameObject* holder = kit::Box("powerArrowHolder", hints->transform(), {60, 60}, {0, 110}, {0.5f, 0})->gameObject();
    touch->powerArrowHolder = holder;
    touch->imagePowerArrow = Img(kit::Box("imagePowerArrow", holder->transform(), {40, 60}, {0, 0}), "", {1, 1, 1, 0.9f});
    touch->imagePowerArrow->sprite = "ChallengePowerArrow";
    holder->SetActive(false);
    engine::Text* hint = Txt(kit::Box("ChallengeHint", hints->transform(), {800, 60}, {0, 200}), 28, "COLISEUM/hint", kLight);
    hint->gameObject()->AddComponent<ChallengeDestroyOnUnitDeath>();

    // Comes last because the manager looks for the spawner and the display when it wakes. A new
    // object that the manager must find belongs above this point.
    GameObject* managerObject = GameObject::Create("ChallengeGameManager");
    managerObject->AddComponent<engine::AudioSource>();
    auto* manager = managerObject->AddComponent<ChallengeGameManager>();
    // The tutorial's two parts are handed over directly, unlike the spawner and the display.
    manager->tutorialController = tutorial;
    manager->tutorialTouch = touch;
    // The interface's own win and loss sounds (registered with the sound controller's clips).
    manager->victorySound.audios = {engine::AudioClip::Load("Sounds/UI/Win_1"), engine::AudioClip::Load("Sounds/UI/Win_2")};
    manager->lossSound.audios = {engine::AudioClip::Load("Sounds/UI/Lose_1"), engine::AudioClip::Load("Sounds/UI/Lose_2")};
}

} // namespace

// Registers the templates and the scene; no enemy or screen is built at this point. Paths come
// from the classes that ask for them, except the start menu's, which is written out here and must
// match its caller's text.
void RegisterChallengeScene() {
    using engine::Resources;
    Resources::RegisterTemplate(challenge_paths::SOLDIER_BASE_PATH, BuildSoldier);
    Resources::RegisterTemplate(challenge_paths::MOUNTED_BASE_PATH, BuildMounted);
    // One siege template per faction, under the prefix followed by the faction's number. A faction
    // missing from this list has no siege engine to load.
    for (Faction f : {Faction::Italian, Faction::Gallic, Faction::Iberian, Faction::Carthaginian})
        Resources::RegisterTemplate(challenge_paths::SIEGE_PREFIX_PATH + std::to_string(static_cast<int>(f)),
                                    [f](Transform* parent) { return BuildSiege(parent, f); });
    Resources::RegisterTemplate(ChallengeTutorialController::TARGET_DUMMY_SIMPLE_PATH,
                                [](Transform* parent) { return BuildDummy(parent, false); });
    Resources::RegisterTemplate(ChallengeTutorialController::TARGET_DUMMY_SHIELD_PATH,
                                [](Transform* parent) { return BuildDummy(parent, true); });
    Resources::RegisterTemplate(kArrowTemplate, BuildArrow);
    const std::pair<const char*, Color> particles[] = {
        {ChallengeArrowBehaviour::particleHitHeadPath, {1, 0.2f, 0.1f, 0.9f}},
        {ChallengeArrowBehaviour::particleHitShieldPath, {0.9f, 0.8f, 0.5f, 0.9f}},
        {ChallengeArrowBehaviour::particleCrownPath, {1, 0.85f, 0.2f, 0.9f}},
        {ChallengeArrowBehaviour::particleHeartPath, {1, 0.3f, 0.5f, 0.9f}},
        {ChallengeArrowBehaviour::particleRosesPath, {0.9f, 0.1f, 0.3f, 0.9f}}};
    for (const auto& [path, color] : particles) {
        // Takes what follows the last slash: "A/B/C" gives "C". A path without a slash is kept
        // whole, because rfind then returns npos and adding 1 wraps round to 0.
        const std::string name = std::string(path).substr(std::string(path).rfind('/') + 1);
        // The name and the colour are captured by value, since both the table and the loop
        // variables are gone by the time the template is used.
        Resources::RegisterTemplate(path, [name, color](Transform* parent) { return BuildParticle(parent, name, color); });
    }
    Resources::RegisterTemplate(ChallengeUIController::kPausePath, BuildPause);
    Resources::RegisterTemplate(ChallengeGameManager::kLosePath,
                                [](Transform* parent) { return BuildLose(parent, "CanvasChallengeLose"); });
    // The event's defeat screen has its own path and root name but the same builder as the
    // ordinary one.
    Resources::RegisterTemplate(ChallengeGameManager::kLoseEventPath,
                                [](Transform* parent) { return BuildLose(parent, "CanvasValentinesLose"); });
    Resources::RegisterTemplate("Challenge/CanvasChallengeStart", BuildStartMenu);
    engine::SceneManager::Register(ChallengeGameManager::kSceneName, [] { BuildScene(); });
}

// Every controller a record names: the marchers' own, and the broken shield's.
std::shared_ptr<const engine::AnimatorController> ChallengeAnimatorController(const std::string& name) {
    // Keeps one controller per name for the whole run, so repeated calls return the same object.
    // It is handed out as const because those callers share it.
    static std::map<std::string, std::shared_ptr<const engine::AnimatorController>> made;
    auto& c = made[name];
    // A new key starts with an empty pointer, which is what triggers the build. Any name besides
    // "BrokenShield" yields an enemy controller, so an unknown or misspelt name gives a working
    // controller rather than null.
    if (!c) c = name == "BrokenShield" ? BrokenShieldController() : EnemyController(name);
    return c;
}

} // namespace content
