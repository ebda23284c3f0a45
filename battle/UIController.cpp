#include "battle/UIController.h"

#include "battle/TimeController.h"
#include "battle/TutorialController.h"
#include "framework/TarvelInjector.h"

void UIController::ChangeScreen(WorldScreen, bool) { UpdateSpeedButton(); }

void UIController::SetInitialStructure() {}

void UIController::SetUpgradeButtonsDependingWallHeight(int) {}

void UIController::UpdateSpeedButton() {
    // The speed button is held at tutorial step 2.
    if (TutorialController::CurrentStep() == 2) return;
    if (auto* time = TarvelInjector::the().InjectInstance<TimeController>()) time->SetGameSpeed();
}

void UIController::WinWave() { ++bannersShown; }
void UIController::LoseWave() { ++bannersShown; }
void UIController::WinInvasion() { ++bannersShown; }
void UIController::LoseInvasion() { ++bannersShown; }
void UIController::WinWaveDefend() { ++bannersShown; }
void UIController::LoseWaveDefend() { ++bannersShown; }
