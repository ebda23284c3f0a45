/*
 * Keeps the archery display in step with the game. Awake registers it with the injector so that
 * other code can find it; Start gathers the controllers, hooks the game's end to hide the pause
 * button and makes this the base layer; Update then redraws the power highlight, the wave timer
 * and the enemy count from their sources and turns the back key into the pause window.
 */
#include "challenge/ChallengeUIController.h"

#include <string>

#include "battle/TimeController.h"
#include "challenge/ChallengeConfigurableSpawner.h"
#include "challenge/ChallengeGameManager.h"
#include "engine/Resources.h"
#include "framework/GameTimeFreeze.h"
#include "framework/TarvelInjector.h"
#include "framework/UILayersController.h"

void ChallengeUIController::Awake() { TarvelInjector::the().SetObject<ChallengeUIController>(this); }

void ChallengeUIController::OnDestroy() {
    auto& injector = TarvelInjector::the();
    // If another instance has taken the place since, that one stays registered.
    if (injector.InjectInstance<ChallengeUIController>() == this) injector.RemoveObject<ChallengeUIController>(false);
}

void ChallengeUIController::OnSpawner(ChallengeConfigurableSpawner* spawner) { spawner_ = spawner; }

void ChallengeUIController::Start() {
    auto& injector = TarvelInjector::the();
    // The spawner may register later than this, so it arrives through OnSpawner, and Update does
    // without it until then.
    injector.TryOrDelegateInjection<ChallengeConfigurableSpawner>(engine::Bind(this, &ChallengeUIController::OnSpawner));
    timeController_ = injector.InjectInstance<TimeController>();
    layers_ = injector.InjectInstance<UILayersController>();
    manager_ = injector.InjectInstance<ChallengeGameManager>();
    if (auto* m = manager_.get()) m->onGameEnd.AddCallback(engine::Bind(this, &ChallengeUIController::DisablePauseButton));
    UpdateLifeSlots();
    if (auto* layers = layers_.get()) layers->SetBaseLayer(gameObject());
    if (auto* counter = eventCounter.get()) counter->SetActive(false);
}

void ChallengeUIController::UpdateLifeSlots() {
    const int lives = manager_ ? manager_->playerLives() : 0;
    // Slot i needs i + 1 lives: with 2 lives, slots 0 and 1 show and slot 2 is hidden.
    for (size_t i = 0; i < lifeSlot.size(); ++i)
        if (auto* slot = lifeSlot[i].get()) slot->SetActive(lives >= static_cast<int>(i) + 1);
}

void ChallengeUIController::SetEnemiesCounter(bool active) {
    engine::Text* label = enemiesRemainingLabel.get();
    // manager_ is empty until Start has run, so an earlier call falls back to the injector.
    ChallengeGameManager* manager = manager_ ? manager_.get() : TarvelInjector::the().InjectInstance<ChallengeGameManager>();
    if (!label || !manager) return;
    label->text = std::to_string(manager->waveTotalUnits);
    label->gameObject()->SetActive(active);
}

void ChallengeUIController::OpenPauseMenu() {
    UILayersController* layers = layers_.get();
    if (layers && !layers->onBaseLayer()) return;
    if (auto* time = timeController_.get()) time->FreezeGame();
    else GameTimeFreeze::FreezeGame();
    engine::Resources::Instantiate(kPausePath);
}

void ChallengeUIController::DisablePauseButton() {
    if (auto* button = pauseButton.get()) button->SetActive(false);
}

void ChallengeUIController::Update() {
    if (auto* fill = archerPowerFill.get(); fill && archerPowerFillEffect) {
        const float width = engine::RectTransform::Of(fill->gameObject())->rect().width;
        const engine::Vec2 at = archerPowerFillEffect->anchoredPosition();
        // Follows the filled edge: half of a bar 400 wide, less the offset of 122, puts it at x =
        // 78.
        archerPowerFillEffect->SetAnchoredPosition({fill->fillAmount * width - fillEffectOffset, at.y});
    }
    if (auto* spawner = spawner_.get(); spawner && spawner->waveConfiguration && waveTimerFill)
        waveTimerFill->fillAmount = 1.0f - spawner->waveSpawnCounter / spawner->waveConfiguration->duration;
    if (auto* label = enemiesRemainingLabel.get(); label && manager_)
        label->text = std::to_string(manager_->waveTotalUnits - manager_->unitsExpired());
    // TakeBackKey stands last, so the key is not taken while a window is open or once the wave is
    // finished.
    if (auto* layers = layers_.get(); layers && layers->onBaseLayer() && !(manager_ && manager_->waveFinished) &&
                                      layers->TakeBackKey(layers->currentLayer()))
        OpenPauseMenu();
}
