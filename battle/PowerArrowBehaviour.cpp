/*
 * Moves an arrow along its own up axis until it meets a collider whose tag counts on the current
 * screen, then fixes it to what it struck. Awake sets the damage once. OnTriggerEnter sets
 * _isStucked, which turns Update from flying to counting down to destruction.
 */
#include "battle/PowerArrowBehaviour.h"

#include "battle/CohortSoldierArrowReceiver.h"
#include "battle/DefenceCommon.h"
#include "engine/Engine.h"
#include "engine/Rigidbody.h"
#include "state/ConfigPrefsController.h"

float PowerArrowBehaviour::RainDamage() {
    // The bought level alone: event bonuses do not reach the arrow rain.
    return ConfigPrefsController::generalPowerArrowsDamageBase +
           ConfigPrefsController::generalPowerArrowsDamagePerLevel *
               static_cast<float>(PlayerSaveController::GeneralTechPowers_ArchersShower);
}

bool PowerArrowBehaviour::SticksOn(const std::string& tag, int screen) {
    if (tag == "Floor") return true;
    // Soldiers' receivers count only on their own screens. On screen 2, for example, both receiver
    // tags give false, so only the floor stops the arrow.
    if (tag == "ArrowReceiverAttack") return screen == 1 || screen == 5;
    if (tag == "ArrowReceiverDefence") return screen == 3;
    return false;
}

void PowerArrowBehaviour::Awake() {
    arrowATK = RainDamage();
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
}

void PowerArrowBehaviour::Update() {
    const float dt = engine::Time::deltaTime();
    if (!_isStucked) {
        transform()->SetPosition(transform()->position() + transform()->up() * (speedMove * dt));
        return;
    }
    timeToDestroy -= dt;
    if (timeToDestroy <= 0.0f) engine::Destroy(gameObject());
}

void PowerArrowBehaviour::OnTriggerEnter(engine::Collider* other) {
    if (_isStucked || !other) return;
    engine::GameObject* go = other->gameObject();
    if (!SticksOn(go->tag, defences::Screen())) return;
    // Set before the hit is handled, so a further contact returns at the guard above and one arrow
    // hurts at most one receiver.
    _isStucked = true;
    if (!sfxHitSomething.empty())
        defences::PlayBattleSound(audioSource.get(), defences::AnyClip(sfxHitSomething),
                                  AudioPrefsController::volumeBattlePowerArrowHit);
    transform()->SetParent(go->transform(), true);
    if (auto* c = GetComponent<engine::Collider>()) engine::Destroy(c);
    if (auto* body = GetComponent<engine::Rigidbody>()) engine::Destroy(body);
    // A surface without this component, such as plain floor, still holds the arrow but takes no
    // damage.
    if (auto* receiver = go->GetComponent<CohortSoldierArrowReceiver>()) receiver->Hitted(arrowATK);
}
