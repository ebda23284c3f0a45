/*
 * Registers the scenery's sounds with the injector under an interface, through which they are
 * switched; a separate component plays its own source at start.
 */
#include "battle/ScenariosSfx.h"

#include "framework/TarvelInjector.h"
#include "state/PlayerSaveController.h"

void ScenariosSfx::Awake() {
    TarvelInjector::the().SetObject(TarvelInjector::Type<IScenarioSfx>(), InjectedObject(static_cast<IScenarioSfx*>(this)));
}

void ScenariosSfx::OnDestroy() {
    // Only its own entry is removed: if another scenery has registered in the meantime, that one
    // stays reachable.
    if (TarvelInjector::the().InjectInstance<IScenarioSfx>() == static_cast<IScenarioSfx*>(this))
        TarvelInjector::the().RemoveObject<IScenarioSfx>(true);
}

void ScenariosSfx::TurnOffSfx() {
    for (auto& s : audioSource)
        if (engine::AudioSource* a = s.get(); a && a->isPlaying()) a->Stop();
}

void ScenariosSfx::TurnOnSfx() {
    for (auto& s : audioSource)
        if (engine::AudioSource* a = s.get(); a && !a->isPlaying()) a->Play();
}

void ScenarioAnimationSfx::Start() {
    if (!myAudio) myAudio = GetComponent<engine::AudioSource>();
    if (engine::AudioSource* a = myAudio.get(); a && PlayerSaveController::isSfx) a->Play();
}
