/*
 * Builds the battle scene from marker points in a data file, and registers the templates of the
 * pieces that stand on them. Registration comes first and only stores builders, which run when a
 * template or the scene is asked for. Building the scene then reads the layout, sets up the
 * camera, turns the layout's points into marker objects and hands them to the upgrades controller,
 * and adds the main controller after its companions. Walls read the same layout again when they
 * are built, so gate and boundaries follow the file too. The values used here are the built-in
 * ones when the file is absent or can't be parsed.
 */
#include "content/MainScene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/NewsTemplates.h"
#include "content/ParticleLooks.h"
#include "battle/CatapultController.h"
#include "battle/GateController.h"
#include "battle/MainController.h"
#include "battle/TimeController.h"
#include "battle/Touch_Battle.h"
#include "battle/TowerController.h"
#include "battle/TutorialController.h"
#include "battle/DefencesController.h"
#include "battle/UIController.h"
#include "battle/UIWaveController.h"
#include "battle/UpgradesController.h"
#include "battle/WallArcher.h"
#include "battle/WallGeneral.h"
#include "battle/WaveController.h"
#include "map/UIIncomeColonies.h"
#include "content/SoldierTemplates.h"
#include "content/Sounds.h"
#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Collider.h"
#include "engine/DataFiles.h"
#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "framework/DestroyByTime.h"

using engine::GameObject;
using engine::Transform;
using engine::Vec3;

namespace content {
namespace {

constexpr const char* kLayoutPath = "Scenarios/MainSceneLayout";

// The markers, as flat lists of x, y, z triples.
struct MainSceneLayout {
    // The values here are the fallback markers. A list with several points holds them one after
    // another, so its length should be a multiple of three.
    std::vector<float> wall{0, 0, 0};
    // x is the box's thickness, y its height and z its length along the wall. BuildWall also
    // derives the gate's centre and the places of both doors from it.
    std::vector<float> gateSize{1, 3, 4};
    // Six floats make one box: centre x, y, z, then size x, y, z, relative to the wall's root.
    // BuildWall ignores an incomplete group at the end, so 13 floats give two boxes.
    std::vector<float> wallBoundaries;   // centre and size pairs
    std::vector<float> defence{2, 0, 0};
    std::vector<float> attack{46, 0, 0};
    std::vector<float> attackInvasion{46, 0, 0};
    std::vector<float> battlefieldEnd{18, 0, 0};
    std::vector<float> battlefieldStart{42, 0, 0};
    // BuildMainScene derives the camera's downward tilt from this point: height 18.5 and distance
    // 24 give atan2(18.5, 24), about 37.6 degrees. Moving the camera in the file therefore also
    // changes its angle.
    std::vector<float> camera{16, 18.5f, -24};
    float cameraSize = 14.0f;
    // Two points, (5, 0, -2.5) and (5, 0, 2.5). The first becomes the object tagged "HeroSpawn0".
    std::vector<float> heroes{5, 0, -2.5f, 5, 0, 2.5f};
    // These start empty, so without a layout file the scene has no markers for towers, catapults,
    // banners or archers.
    std::vector<float> towers, towersAttack, catapults, banners, archers;
    std::vector<float> bank{-6, 0, -8};
    std::vector<float> pitch{1.5f, 0, 0};
    std::vector<float> general, generalDefend, generalAttack, preSpawn;

    // Ties each key of the layout file to its member. A new member has to be listed here as well,
    // or the file can't set it.
    static constexpr auto Fields() {
        using engine::Json::Field;
        return engine::Json::Fields(
            Field("wall", &MainSceneLayout::wall), Field("gateSize", &MainSceneLayout::gateSize),
            Field("wallBoundaries", &MainSceneLayout::wallBoundaries), Field("defence", &MainSceneLayout::defence),
            Field("attack", &MainSceneLayout::attack), Field("attackInvasion", &MainSceneLayout::attackInvasion),
            Field("battlefieldEnd", &MainSceneLayout::battlefieldEnd),
            Field("battlefieldStart", &MainSceneLayout::battlefieldStart), Field("camera", &MainSceneLayout::camera),
            Field("cameraSize", &MainSceneLayout::cameraSize), Field("heroes", &MainSceneLayout::heroes),
            Field("towers", &MainSceneLayout::towers), Field("towersAttack", &MainSceneLayout::towersAttack),
            Field("catapults", &MainSceneLayout::catapults), Field("banners", &MainSceneLayout::banners),
            Field("archers", &MainSceneLayout::archers), Field("bank", &MainSceneLayout::bank),
            Field("pitch", &MainSceneLayout::pitch), Field("general", &MainSceneLayout::general),
            Field("generalDefend", &MainSceneLayout::generalDefend),
            Field("generalAttack", &MainSceneLayout::generalAttack), Field("preSpawn", &MainSceneLayout::preSpawn));
    }
};

// Reads the file on every call and keeps no copy: once for the scene and once more for each wall
// built. A failure is not fatal, as the caller then gets the built-in markers.
MainSceneLayout LoadLayout() {
    MainSceneLayout layout;
    auto text = engine::DataFiles::ReadDataAsset(kLayoutPath);
    if (!text) {
        engine::Log::Warning(std::string("MainScene: no layout at ") + kLayoutPath + "; built-in markers used");
        return layout;
    }
    // Parsing goes into a second object, so a parse that fails halfway can't leave the returned
    // layout with a mix of file and built-in values.
    MainSceneLayout read;
    if (engine::Json::FromJson(*text, read, nullptr, kLayoutPath)) layout = read;
    return layout;
}

// Returns the point with index i, counted in points and not in floats. For six floats and i = 1,
// at is 3 and the result is v[3], v[4], v[5]. With only five floats the test 5 >= 5 holds and a
// default Vec3 comes back, so an empty or short list never reads past its end.
Vec3 Triple(const std::vector<float>& v, size_t i = 0) {
    const size_t at = i * 3;
    if (at + 2 >= v.size()) return {};
    return {v[at], v[at + 1], v[at + 2]};
}

// Integer division drops an incomplete last point: seven floats count as two points.
size_t Triples(const std::vector<float>& v) { return v.size() / 3; }

// The object is parented before it is placed, so the position is applied with the parent already
// known.
GameObject* Marker(const std::string& name, Vec3 at, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetPosition(at);
    return go;
}

// Makes one marker per complete point, in the order of the layout, named name_0, name_1 and so on.
// An empty list gives an empty vector, so callers must not assume a first element.
std::vector<engine::Ref<GameObject>> Markers(const std::string& name, const std::vector<float>& points,
                                             Transform* parent) {
    std::vector<engine::Ref<GameObject>> out;
    for (size_t i = 0; i < Triples(points); ++i) out.push_back(Marker(name + "_" + std::to_string(i), Triple(points, i), parent));
    return out;
}

// A drawn stand-in: the object's name is its sprite.
GameObject* Piece(const std::string& name, Transform* parent, engine::Vec2 size, engine::Color color, int order = 1) {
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

// A path without a slash comes back whole: rfind then gives npos, and npos + 1 wraps round to 0.
std::string LastSegment(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// The pieces here are stand-ins: a template that the defences' own content
// registered (before or after this) is the one that stays.
void Register(const std::string& path, engine::TemplateBuilder builder) {
    // An existing template wins, so calling this again for the same path changes nothing. The test
    // is made at registration and not when the template is used.
    if (!engine::Resources::HasTemplate(path)) engine::Resources::RegisterTemplate(path, std::move(builder));
}

// A piece standing on its marker, with a short name written by it when it has one.
void RegisterPiece(const std::string& path, engine::Vec2 size, engine::Color color, const std::string& label = "") {
    // The builder runs long after this call has returned, so it captures path, size, colour and
    // label by value.
    Register(path, [path, size, color, label](Transform* parent) {
        GameObject* go = Piece(LastSegment(path), parent, size, color);
        auto* sr = go->GetComponent<engine::SpriteRenderer>();
        // The pivot is at the bottom middle, so the piece's foot rests on its marker and a taller
        // piece grows upwards only.
        sr->pivot = {0.5f, 0.0f};
        sr->label = label;
        return go;
    });
}

// Registers a piece whose root carries the controller T. Unlike RegisterPiece it leaves the
// sprite's pivot as Piece made it, and T's fields keep their defaults.
template <class T>
void RegisterWithComponent(const std::string& path, engine::Vec2 size, engine::Color color) {
    Register(path, [path, size, color](Transform* parent) {
        GameObject* root = Piece(LastSegment(path), parent, size, color);
        root->AddComponent<T>();
        return root;
    });
}

// A wall with its gate: the gate's box is what attackers strike. Drawn as a
// stone band along the field's depth with the two doors on it.
GameObject* BuildWall(const std::string& name, int gateLevel, Transform* parent) {
    // The layout is read when a wall is built, not when its template is registered.
    const MainSceneLayout layout = LoadLayout();
    GameObject* root = GameObject::Create(name, parent);
    const Vec3 size = Triple(layout.gateSize);
    // Half the length of the stone band. It starts at half the gate and grows to the farthest
    // boundary edge on either side. With a gate 4 long and a boundary centred at z -10 with length
    // 12, it goes from 2 to 10 + 6 = 16, so the band is 32 long. The band is centred on z 0, so
    // one side's reach is used for both.
    float reach = size.z * 0.5f;
    for (size_t i = 0; i + 5 < layout.wallBoundaries.size(); i += 6)
        reach = std::max(reach, std::fabs(layout.wallBoundaries[i + 2]) + layout.wallBoundaries[i + 5] * 0.5f);
    GameObject* band = Piece("WallBand", root->transform(), {1.4f, reach * 2.0f}, {0.62f, 0.58f, 0.5f, 1.0f}, 0);
    // Lifted by 0.02 so that the flat band doesn't share a plane with the ground at height 0.
    band->transform()->localPosition = {-0.2f, 0.02f, 0.0f};
    // A quarter turn about x lays the sprite down, which makes its height run along z, the depth
    // of the field.
    band->transform()->localRotation = engine::Quaternion::Euler(90.0f, 0.0f, 0.0f);
    GameObject* gateObject = GameObject::Create("Gate", root->transform());
    gateObject->tag = "Gate";
    // Raising the gate by half its height puts the foot of its box on the ground: a height of 3
    // gives y 1.5, and the box reaches from 0 to 3.
    gateObject->transform()->localPosition = {0.0f, size.y * 0.5f, 0.0f};
    auto* box = gateObject->AddComponent<engine::BoxCollider>();
    box->size = size;
    gateObject->AddComponent<engine::AudioSource>();
    const engine::Color door{0.45f, 0.3f, 0.2f, 1.0f};
    GameObject* left = Piece("GateLeft", gateObject->transform(), {0.6f, 2.6f}, door, 2);
    // Each door stands in the middle of its half of the gate. With a length of 4 the doors are at
    // z -1 and z 1.
    left->transform()->localPosition = {0.0f, 0.0f, -size.z * 0.25f};
    GameObject* right = Piece("GateRight", gateObject->transform(), {0.6f, 2.6f}, door, 2);
    right->transform()->localPosition = {0.0f, 0.0f, size.z * 0.25f};
    // The controller gets the same box that was sized above and both door objects, so the gate's
    // collision and its visible doors belong to one instance of the wall.
    auto* gate = gateObject->AddComponent<GateController>();
    gate->gateLevel = gateLevel;
    gate->boxCollider = box;
    gate->gateLeftTransform = left;
    gate->gateRightTransform = right;
    gate->sfxOpenGate = SoundClip("Sounds/Battle/GateOpen", 1.5f);
    gate->sfxDestroyGate = SoundClip("Sounds/Battle/GateDestroy", 1.5f);
    // Same step and bound as the loop that measured the band, so each box created here has been
    // counted in its length. Without groups in the layout the wall is only its gate.
    for (size_t i = 0; i + 5 < layout.wallBoundaries.size(); i += 6) {
        GameObject* b = GameObject::Create("WallBoundarie", root->transform());
        b->tag = "WallBoundarie";
        b->transform()->localPosition = {layout.wallBoundaries[i], layout.wallBoundaries[i + 1], layout.wallBoundaries[i + 2]};
        auto* bb = b->AddComponent<engine::BoxCollider>();
        bb->size = {layout.wallBoundaries[i + 3], layout.wallBoundaries[i + 4], layout.wallBoundaries[i + 5]};
    }
    return root;
}

// A canvas shown for a moment (level-up, offers and windows fill their own).
void RegisterCanvas(const std::string& path, float lifetime) {
    // With a lifetime of 0 the canvas gets no timer and stays until other code removes it. The
    // level-up canvas passes 3 and goes away by itself.
    Register(path, [path, lifetime](Transform* parent) {
        GameObject* root = GameObject::Create(LastSegment(path), parent);
        root->AddComponent<engine::Canvas>()->sortingOrder = 20;
        if (lifetime > 0.0f) root->AddComponent<DestroyByTime>()->destroyTime = lifetime;
        return root;
    });
}

// Fills the template table with the paths the battlefield is loaded by. The numbers in a path are
// part of its name, so a changed loop bound adds or removes whole templates.
void RegisterBattlefieldTemplates() {
    const engine::Color stone{0.6f, 0.55f, 0.45f, 1.0f};
    const engine::Color wood{0.55f, 0.38f, 0.2f, 1.0f};
    const engine::Color earth{0.4f, 0.3f, 0.2f, 1.0f};

    // The scenarios' grounds, by terrain: 2 snow, 3 rocks, 4 beach, 5 mountain,
    // 6 river, 7 plains, 8 cascade, 9 desert.
    const std::pair<const char*, engine::Color> grounds[] = {
        {"Dravikan", {0.35f, 0.55f, 0.3f, 1.0f}}, {"2", {0.78f, 0.8f, 0.82f, 1.0f}},
        {"3", {0.5f, 0.46f, 0.4f, 1.0f}},         {"4", {0.82f, 0.74f, 0.5f, 1.0f}},
        {"5", {0.45f, 0.42f, 0.36f, 1.0f}},       {"6", {0.3f, 0.5f, 0.35f, 1.0f}},
        {"7", {0.45f, 0.6f, 0.32f, 1.0f}},        {"8", {0.32f, 0.48f, 0.45f, 1.0f}},
        {"9", {0.8f, 0.66f, 0.4f, 1.0f}},
    };
    for (const auto& [suffix, color] : grounds) {
        const std::string name = std::string("Scenario_") + suffix;
        // A plain copy for the builder to capture: before C++20 a lambda can't capture a
        // structured binding such as color.
        const engine::Color c = color;
        Register("Scenarios/" + name, [name, c](Transform* parent) {
            GameObject* root = GameObject::Create(name, parent);
            // The ground lies flat under the whole field, behind everything on it.
            GameObject* ground = Piece("Ground", root->transform(), {140.0f, 90.0f}, c, -10);
            // The ground's art is pale: each scenario's colour tints it.
            ground->GetComponent<engine::SpriteRenderer>()->color = c;
            // With 140 by 90 units centred on x 20, the ground covers x from -50 to 90 and z from
            // -45 to 45. The built-in attack marker at x 46 lies well inside.
            ground->transform()->localPosition = {20.0f, 0.0f, 0.0f};
            ground->transform()->localRotation = engine::Quaternion::Euler(90.0f, 0.0f, 0.0f);
            return root;
        });
    }

    // The look number is both the end of the wall's name and its gate level, so "Walls/WallLvl2"
    // gets a gate of level 2.
    for (int look = 0; look <= 3; ++look) {
        const std::string home = "Walls/WallLvl" + std::to_string(look);
        Register(home, [look](Transform* parent) {
            return BuildWall("WallLvl" + std::to_string(look), look, parent);
        });
        // The name is built as a string that the builder keeps, for example "WallGaLvl3", and it
        // serves both as the template's last segment and as the root object's name.
        for (const char* f : {"It", "Ga", "Ib", "Ca"}) {
            const std::string name = std::string("Wall") + f + "Lvl" + std::to_string(look);
            Register("WallsEnemy/" + name,
                                                [name, look](Transform* parent) { return BuildWall(name, look, parent); });
        }
    }
    // This faction has one wall look only, at gate level 0, which is why it stands outside the
    // loop above.
    Register("WallsEnemy/WallEgLvl0", [](Transform* parent) { return BuildWall("WallEgLvl0", 0, parent); });

    for (int i = 0; i < 20; ++i) RegisterPiece("Bank/bank_" + std::to_string(i), {3.0f, 3.0f}, stone);
    for (int i = 0; i <= 3; ++i) {
        RegisterWithComponent<TowerController>("Towers/Tower_" + std::to_string(i), {1.2f, 2.0f}, stone);
        // Four levels for each of five factions make twenty enemy towers, named like "Towers" +
        // "Enemy/Tower_Gaul_2".
        for (const char* f : {"Italian", "Gaul", "Iberian", "Carthaginian", "Egyptian"})
            RegisterWithComponent<TowerController>(std::string("TowersEnemy/Tower_") + f + "_" + std::to_string(i),
                                                   {1.2f, 2.0f}, stone);
    }
    for (int i = 0; i < 2; ++i) RegisterPiece("Pitch/Torch_" + std::to_string(i), {0.3f, 1.0f}, {1.0f, 0.6f, 0.1f, 1.0f});
    for (int i = 0; i <= 2; ++i) {
        RegisterPiece("Pitch/Trench_" + std::to_string(i), {2.0f, 0.3f}, earth);
        // Each of the three trench levels has five inverted variants, so the names run from
        // Trench_0_Inverted_0 to Trench_2_Inverted_4.
        for (int a = 0; a <= 4; ++a)
            RegisterPiece("Pitch/Trench_" + std::to_string(i) + "_Inverted_" + std::to_string(a), {2.0f, 0.3f}, earth);
        RegisterPiece("Pitch/Bridge_" + std::to_string(i), {2.0f, 0.4f}, wood);
        RegisterPiece("Pitch/Bridge_" + std::to_string(i) + "_Complement", {2.0f, 0.4f}, wood);
        RegisterPiece("Pitch/Stake_" + std::to_string(i), {1.0f, 0.8f}, wood);
    }
    // Listed one by one because the factions don't share the same set of bridge numbers. Each
    // bridge also gets its "_Complement" piece below.
    for (const char* b : {"Pitch/Italian_Bridge_0", "Pitch/Italian_Bridge_1", "Pitch/Gaul_Bridge_0", "Pitch/Iberian_Bridge_1",
                          "Pitch/Egyptian_Bridge_0"}) {
        RegisterPiece(b, {2.0f, 0.4f}, wood);
        RegisterPiece(std::string(b) + "_Complement", {2.0f, 0.4f}, wood);
    }
    for (int i = 0; i <= 2; ++i) RegisterPiece("Banners/Dravikan/Flag_" + std::to_string(i), {0.6f, 1.2f}, {0.7f, 0.1f, 0.1f, 1.0f});
    RegisterWithComponent<CatapultController>("Catapults/Catapult_0", {1.5f, 1.2f}, wood);
    for (int i = 0; i <= 3; ++i)
        RegisterWithComponent<WallGeneral>("Soldiers/General/General_" + std::to_string(i), {0.8f, 1.4f},
                                           {0.8f, 0.7f, 0.2f, 1.0f});
    for (int i = 0; i <= 4; ++i)
        RegisterWithComponent<WallArcher>("Soldiers/Units/Dravikan/WallArcher/WallArcher_" + std::to_string(i),
                                          {0.6f, 1.2f}, {0.3f, 0.4f, 0.8f, 1.0f});
    for (const char* f : {"Italian", "Gaul", "Iberian", "Carthaginian", "Egyptian"})
        for (int i = 0; i <= 1; ++i)
            RegisterWithComponent<WallArcher>(std::string("Soldiers/Units/") + f + "/WallArcher/WallArcher_" + std::to_string(i),
                                              {0.6f, 1.2f}, {0.8f, 0.3f, 0.3f, 1.0f});

    // Power effects and result canvases.
    for (const char* p : {"Powers/BouldersShower", "Powers/ArrowsShower"})
        Register(p, [p](Transform* parent) {
            // Half transparent and at order 5, above the gate doors at 2. The timer on the same
            // root removes the whole effect after three seconds.
            GameObject* root = Piece(LastSegment(p), parent, {4.0f, 4.0f}, {1, 1, 1, 0.5f}, 5);
            root->AddComponent<DestroyByTime>()->destroyTime = 3.0f;
            return root;
        });
    // The loop variable is a string of its own and is captured by value, so each builder keeps its
    // own path after the loop ends.
    for (const std::string p : {"Particles/ParticlesWarCry", "Particles/ParticlesWarCryEffect"})
        Register(p, [p](Transform* parent) { return BuildParticleEffect(LastSegment(p), parent); });
    RegisterCanvas("Canvas/CanvasLevelUp", 3.0f);
    RegisterCanvas("Canvas/Character/CanvasNewCharacter", 0.0f);
    RegisterCanvas("Canvas/CanvasMoneyForVideo", 0.0f);
    RegisterCanvas("Canvas/CanvasMoneyForRate", 0.0f);
}

// Builds the scene from top to bottom: layers, camera, field markers, time, the driver with its
// companions, then income and news. The markers have to be assigned before MainController is
// added, because it builds the field from them.
void BuildMainScene() {
    SetUpBattleLayers();
    const MainSceneLayout layout = LoadLayout();
    // Screens 0 and 1 count as home. The value is read once, so worldScreen must be set before the
    // scene is loaded.
    const bool home = static_cast<int>(MainController::worldScreen) <= 1;

    GameObject* cameraObject = Marker("Main Camera", Triple(layout.camera));
    // The battle camera's moves and limits are relative to this field's home view.
    Touch_Battle::fieldOffsetX = Triple(layout.camera).x - Touch_Battle::kHomeViewX;
    // The tag tells other code which view is in use. It is chosen here once and stays for the life
    // of the scene.
    cameraObject->tag = home ? "CameraDefence" : "CameraAttack";
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = layout.cameraSize;
    // From its marker above and in front of the field the camera looks down on the
    // field's middle line (z 0): x runs across the screen and the field's depth up it,
    // and a tap's ray meets the ground where the tap is.
    if (const Vec3 at = Triple(layout.camera); at.y > 0.0f && at.z < 0.0f)
        cameraObject->transform()->SetRotation(
            engine::Quaternion::Euler(std::atan2(at.y, -at.z) * engine::kRad2Deg, 0.0f, 0.0f));

    // The common parent of the battlefield markers. It is left where it was created, so the
    // markers' layout coordinates need no offset.
    GameObject* battlefield = GameObject::Create("Battlefield");
    Marker("BattlefieldEnd", Triple(layout.battlefieldEnd), battlefield->transform())->tag = "BattlefieldEnd";
    Marker("BattlefieldStart", Triple(layout.battlefieldStart), battlefield->transform())->tag = "BattlefieldStart";

    GameObject::Create("TimeController")->AddComponent<TimeController>();

    // The driver: its companions first, so they are awake when it builds the field.
    GameObject* driver = GameObject::Create("MainController");
    driver->tag = "MainController";
    driver->AddComponent<engine::AudioSource>();
    auto* up = driver->AddComponent<UpgradesController>();
    up->sfxPowerWarCry = SoundClip("Sounds/Battle/WarCry", 1.8f);
    Transform* field = battlefield->transform();
    up->attackTransform = Marker("attackTransform", Triple(layout.attack), field);
    up->attackInvasionTransform = Marker("attackInvasionTransform", Triple(layout.attackInvasion), field);
    up->defenceTransform = Marker("defenceTransform", Triple(layout.defence), field);
    up->wallTransform = Marker("wallTransform", Triple(layout.wall), field);
    // Both parents are placed at the default point, so the local positions given to the archers'
    // anchors below are the layout's own coordinates.
    up->wallArchersLeftParentTransform = Marker("wallArchersLeftParentTransform", {}, field);
    up->wallArchersRightParentTransform = Marker("wallArchersRightParentTransform", {}, field);
    // Alternate anchors hang from the left and right parents.
    {
        std::vector<engine::Ref<GameObject>> anchors;
        for (size_t i = 0; i < Triples(layout.archers); ++i) {
            // Even indexes hang from the left parent and odd ones from the right: 0, 2, 4 left and
            // 1, 3, 5 right. The layout must therefore list the archers alternately by side.
            Transform* parent = (i % 2 == 0 ? up->wallArchersLeftParentTransform : up->wallArchersRightParentTransform)
                                    ->transform();
            GameObject* a = GameObject::Create("wallArchersTransform_" + std::to_string(i), parent);
            a->transform()->localPosition = Triple(layout.archers, i);
            anchors.push_back(a);
        }
        // The list keeps the layout's order over both sides, so index i here is still point i of
        // the file.
        up->wallArchersTransform = anchors;
    }
    up->heroesTransform = Markers("heroesTransform", layout.heroes, field);
    // The guard covers a layout file with an empty heroes list, where front() would be undefined.
    if (!up->heroesTransform.empty() && up->heroesTransform.front()) up->heroesTransform.front()->tag = "HeroSpawn0";
    up->towersTransform = Markers("towersTransform", layout.towers, field);
    up->towersAttackTransform = Markers("towersAttackTransform", layout.towersAttack, field);
    up->catapultsTransform = Markers("catapultsTransform", layout.catapults, field);
    up->bannersTransform = Markers("bannersTransform", layout.banners, field);
    up->bankTransform = Marker("bankTransform", Triple(layout.bank), field);
    up->generalTransform = Markers("generalTransform", layout.general, field);
    up->generalTransformDefend = Markers("generalTransformDefend", layout.generalDefend, field);
    up->generalAttackTransform = Markers("generalAttackTransform", layout.generalAttack, field);
    up->pitchTransform = Marker("pitchTransform", Triple(layout.pitch), field);
    up->preSpawnTransform = Markers("preSpawnTransform", layout.preSpawn, field);

    driver->AddComponent<WaveController>();
    driver->AddComponent<UIWaveController>();
    driver->AddComponent<UIController>();
    driver->AddComponent<DefencesController>();
    driver->AddComponent<TutorialController>();
    // Added last, once the companions exist on the driver and the markers above are filled in.
    driver->AddComponent<MainController>();

    // Colonies pay on the home screen and during battles too, not only on the map.
    for (bool home : {true, false}) {
        // The loop's own home hides the outer one, so both tickers are made whichever screen is
        // being built. They differ in name and in isDefence.
        GameObject* ticker = GameObject::Create(home ? "UIIncomeColoniesHome" : "UIIncomeColoniesBattle");
        ticker->AddComponent<UIIncomeColonies>()->isDefence = home;
    }
    PlaceNewsControllers("MainScene");
}

} // namespace

// Call this once at start-up, before "MainScene" is loaded. Nothing is built here, as both steps
// only store builders.
void RegisterMainScene() {
    RegisterBattlefieldTemplates();
    engine::SceneManager::Register("MainScene", [] { BuildMainScene(); });
}

} // namespace content
