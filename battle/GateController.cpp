/*
 * Keeps the gate of a battle: blows lower the gate life held by the main controller, and at zero
 * the doors give way to a wreck. A blow that would fell the gate may instead open a recovery
 * offer, which blocks damage until the immunity timer runs out or StopImmunity or RestartGate is
 * called. Opening and closing turn the doors with tweens, and Update shuts an open gate once no
 * living defender is behind it. Awake records the closed rotations and the wall colour before
 * anything turns or tints them, because later angles and the colour's return start from these.
 */
#include "battle/GateController.h"

#include <algorithm>
#include <cmath>

#include "battle/CohortSoldier.h"
#include "battle/MainController.h"
#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "framework/TarvelInjector.h"
#include "services/AdTypes.h"
#include "services/AdsManager.h"
#include "services/ConectivityManager.h"
#include "state/AudioPrefsController.h"
#include "state/ConfigPrefsController.h"
#include "state/EnemyPrefsController.h"
#include "state/PlayerSaveController.h"

using engine::Quaternion;
using engine::Vec3;

namespace {
int Screen() { return static_cast<int>(MainController::worldScreen); }

// Brings an angle into the range from 0 up to 360. fmod keeps the sign, so -90 needs the extra
// turn to become 270, while 450 becomes 90 directly.
float WrapYaw(float a) {
    a = std::fmod(a, 360.0f);
    return a < 0.0f ? a + 360.0f : a;
}

// Decoration i of a home wall shows from these wall levels (by gate level).
constexpr int kDecorationLevels[4][5] = {
    {1, 3, 4, -1, -1},
    {10, 20, 24, 28, 32},
    {56, 64, 76, 92, -1},
    {132, 150, 156, 168, -1},
};
} // namespace

void GateController::Awake() {
    for (auto* r : GetComponentsInChildren<engine::SpriteRenderer>(true)) wallMeshes.push_back(r);
    // The first renderer's colour stands for all: every wall mesh gets it when immunity ends.
    if (!wallMeshes.empty() && wallMeshes.front()) originalMeshColor = wallMeshes.front()->color;
    TarvelInjector::the().SetObject<GateController>(this);
    if (auto* l = gateLeftTransform.get()) originalLeftDoorRotation = l->transform()->rotation();
    if (auto* r = gateRightTransform.get()) originalRightDoorRotation = r->transform()->rotation();
}

void GateController::Start() {
    if (!boxCollider) boxCollider = GetComponent<engine::BoxCollider>();
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
    // While this stays empty, Hitted ignores every blow, since the gate life is kept there.
    mainController = TarvelInjector::the().InjectInstance<MainController>();
    if (!mainController) mainController = engine::FindObjectOfType<MainController>();
}

void GateController::OnDestroy() {
    // Only this gate's own entry goes; a newer wall may have registered since.
    if (TarvelInjector::the().InjectInstance<GateController>() == this) TarvelInjector::the().RemoveObject<GateController>(false);
}

// A rewarded interstitial can be shown now: the network is up and one is loaded.
bool GateController::IsRecoveryVideoAvailable() const {
    const ConectivityManager* connectivity = ConectivityManager::Instance();
    const AdsManager* ads = AdsManager::Instance();
    return connectivity && connectivity->IsAvailable && ads && ads->SupportsRewardedInterstitials() &&
           ads->IsAdAvailable(AdTypes::REWARDED_INTERSTITIAL);
}

// The offer needs enough waves played, enough losses in a row, the last tutorial step done, screen
// 1 and no earlier offer in this wave. The blow must also be fatal: with 30 life left, 30 damage
// qualifies and 29 does not.
bool GateController::IsWallRecoveryPossible(float damage) const {
    MainController* mc = mainController.get();
    if (!mc) return false;
    return PlayerSaveController::playerWave() >= ConfigPrefsController::waveShowAdHealthWall &&
           PlayerSaveController::wavesLostConsecutive() >= ConfigPrefsController::intervalsWavesLostShowAdHealthWall &&
           PlayerSaveController::tutorialSteps[PlayerSaveController::kTutorialSteps - 1] && !hasSeenRestoreWallPopupInThisWave &&
           Screen() == 1 && mc->gateLifeActual - damage <= 0.0f;
}

void GateController::Hitted(float damage) {
    MainController* mc = mainController.get();
    if (!mc || !canReceiveDamage) return;
    if (IsWallRecoveryPossible(damage) && IsRecoveryVideoAvailable()) {
        hasSeenRestoreWallPopupInThisWave = true;
        // The fatal blow is dropped, so the gate keeps the life it had while the offer is open.
        // Resetting the losing streak makes the count towards a later offer start afresh.
        canReceiveDamage = false;
        engine::Log::Warning("<color=cyan>GateController</color> :: the gate would fall: offering the recovery video");
        PlayerSaveController::wavesLostConsecutive(0);
        engine::Resources::Instantiate(kRecoveryCanvasPath);
        return;
    }
    mc->gateLifeActual -= damage;
    if (mc->gateLifeActual <= 0.0f) {
        mc->gateLifeActual = 0.0f;
        // Blows can still arrive after the fall; the life stays at zero and the doors break only
        // once.
        if (!isDestroyed) DestroyDoors();
    }
}

// Screens 0 and 1 choose by gate level alone, so level 2 gives Walls/BrokenDoorLvl2. Other screens
// choose by the selected faction, and the Egyptian wreck is the same at every level. An empty path
// means no wreck is made.
std::string GateController::BrokenDoorPath() const {
    const int screen = Screen();
    const std::string level = std::to_string(gateLevel);
    if (screen <= 1) return "Walls/BrokenDoorLvl" + level;
    switch (EnemyPrefsController::FactionSelected) {
    case Faction::Italian: return "WallsEnemy/BrokenDoorItLvl" + level;
    case Faction::Gallic: return "WallsEnemy/BrokenDoorGaLvl" + level;
    case Faction::Iberian: return "WallsEnemy/BrokenDoorIbLvl" + level;
    case Faction::Carthaginian: return "WallsEnemy/BrokenDoorCaLvl" + level;
    case Faction::Egyptian: return "WallsEnemy/BrokenDoorEgLvl0";
    default: return "";
    }
}

void GateController::DestroyDoors() {
    isDestroyed = true;
    if (auto* l = gateLeftTransform.get()) l->SetActive(false);
    if (auto* r = gateRightTransform.get()) r->SetActive(false);
    const std::string path = BrokenDoorPath();
    // The wreck becomes a child of the gate and is remembered so that RestartGate can remove it.
    if (!path.empty()) brokenDoor = engine::Resources::Instantiate(path, transform()->position(), Quaternion::identity(), transform());
    if (auto* box = boxCollider.get()) box->SetEnabled(false);
    PlaySfx(sfxDestroyGate, AudioPrefsController::volumeBattleGateDestroy);
}

void GateController::PlaySfx(const engine::AudioClip* clip, float ownVolume) {
    if (!PlayerSaveController::isSfx || !clip) return;
    engine::AudioSource* src = audioSource.get();
    if (!src || !src->isActiveAndEnabled()) return;
    src->PlayOneShot(clip, AudioPrefsController::BattleVolume(ownVolume));
}

void GateController::OpenGate() {
    if (isDestroyed) return;
    // Repeating the order on an open gate makes no sound, but RotateGates restarts the closing
    // timer, so repeated orders hold the gate open.
    if (!isOpen) PlaySfx(sfxOpenGate, AudioPrefsController::volumeBattleGateOpen);
    isOpen = true;
    RotateGates(90.0f);
}

void GateController::CloseGate() {
    if (isDestroyed) return;
    isOpen = false;
    RotateGates(0.0f);
}

// The angle counts from the closed pose, not from where the doors stand, so 0 closes them from any
// position. The left door subtracts it and the right adds it, which swings them opposite ways.
// Running tweens are killed first, otherwise two would write the same door's yaw.
void GateController::RotateGates(float angle) {
    timeToCheckCloseCounter = 0.0f;
    leftTween_.Kill();
    rightTween_.Kill();
    auto turn = [](engine::GameObject* door, Quaternion closed, float toYaw) {
        engine::Tweener none;
        if (!door) return none;
        const Vec3 e = closed.EulerAngles();
        engine::Transform* t = door->transform();
        // From 350 to 80 the sum is 270, and taking off 180 leaves a turn of +90 through north
        // instead of 270 back. Adding 540 keeps the value positive for fmod when both yaws lie
        // between 0 and 360.
        float from = t->eulerAngles().y;
        // The short way round to the target yaw.
        float delta = std::fmod(toYaw - from + 540.0f, 360.0f) - 180.0f;
        // Only the yaw moves, over two seconds; the other two angles stay those of the closed
        // pose. The yaw may pass 360 on the way, hence the wrap.
        return engine::Tween::Value(door, from, from + delta, 2.0f, [t, e](float yaw) {
            t->SetRotation(Quaternion::Euler(e.x, WrapYaw(yaw), e.z));
        });
    };
    leftTween_ = turn(gateLeftTransform.get(), originalLeftDoorRotation, WrapYaw(originalLeftDoorRotation.EulerAngles().y - angle));
    rightTween_ = turn(gateRightTransform.get(), originalRightDoorRotation, WrapYaw(originalRightDoorRotation.EulerAngles().y + angle));
}

void GateController::Update() {
    const float dt = engine::Time::deltaTime();
    if (isOpen) {
        timeToCheckCloseCounter += dt;
        // The counter is not reset here, so once the time is up the test repeats each frame and
        // the gate closes as soon as the last defender has left.
        if (timeToCheckCloseCounter >= timeToCheckClose) {
            const float gateX = transform()->position().x;
            bool defenderInside = false;
            for (const auto& ref : CohortSoldier::SoldiersWithTag("CohortDefence")) {
                CohortSoldier* s = ref.get();
                // The health test matters because dead soldiers stay in the tag list until their
                // objects go; without it a corpse would hold the gate open.
                if (s && s->statsHP > 0.0f && s->transform()->position().x <= gateX) {
                    defenderInside = true;
                    break;
                }
            }
            if (!defenderInside && !isDestroyed) {
                isOpen = false;
                RotateGates(0.0f);
            }
        }
    }
    if (temporalImmunityTime > 0.0f) {
        const float t = temporalImmunityTime;
        // A triangle wave with a period of one second: 3.0 seconds left gives 0 (white), 2.75
        // gives 0.5 and 2.5 gives 1 (gray).
        const float k = 1.0f - std::fabs(std::fmod(2.0f * t, 2.0f) - 1.0f);
        const engine::Color tint = engine::Color::Lerp(engine::Color::white(), engine::Color::gray(), k);
        // Looks ahead to the time left after this frame, so the last pass restores the colour and
        // allows damage before the timer drops to zero and this block stops running.
        const bool ends = t - dt <= 0.0f;
        for (auto& m : wallMeshes)
            if (auto* r = m.get()) r->color = ends ? originalMeshColor : tint;
        if (ends) canReceiveDamage = true;
        temporalImmunityTime -= dt;
    }
}

// Starts the timer, in seconds, but does not block damage itself; Hitted does that when it makes
// the offer. Zero or less starts no countdown.
void GateController::GiveTemporalImmunity(int time) { temporalImmunityTime = static_cast<float>(time); }

void GateController::StopImmunity() { canReceiveDamage = true; }

// Undoes DestroyDoors and allows a new recovery offer. The gate life, the open flag and the door
// angles are left as they are.
void GateController::RestartGate() {
    isDestroyed = false;
    hasSeenRestoreWallPopupInThisWave = false;
    canReceiveDamage = true;
    if (auto* l = gateLeftTransform.get()) l->SetActive(true);
    if (auto* r = gateRightTransform.get()) r->SetActive(true);
    if (auto* box = boxCollider.get()) box->SetEnabled(true);
    if (auto* b = brokenDoor.get()) {
        engine::Destroy(b);
        brokenDoor = nullptr;
    }
}

void GateController::SetWallUpgrades() {
    // Everything goes off first, so decorations from an earlier, higher level do not linger.
    for (auto& u : upgradesArray)
        if (auto* g = u.get()) g->SetActive(false);
    const int screen = Screen();
    if (screen <= 1) {
        const int level = std::clamp(gateLevel, 0, 3);
        for (size_t i = 0; i < upgradesArray.size() && i < 5; ++i) {
            // At gate level 1 and wall level 22 the first two decorations show (10 and 20) and the
            // third waits for 24. A negative entry never shows.
            const int need = kDecorationLevels[level][i];
            if (need >= 0 && PlayerSaveController::WallLvl >= need)
                if (auto* g = upgradesArray[i].get()) g->SetActive(true);
        }
    } else {
        for (auto& u : upgradesArray)
            if (auto* g = u.get()) g->SetActive(true);
    }
    // Banners are hidden on screens 4 and 5 and shown on 2 and 3; on the home screens they keep
    // their present state.
    if (screen == 4 || screen == 5) {
        for (auto& b : bannersArray)
            if (auto* g = b.get()) g->SetActive(false);
    } else if (screen == 2 || screen == 3) {
        for (auto& b : bannersArray)
            if (auto* g = b.get()) g->SetActive(true);
    }
}
