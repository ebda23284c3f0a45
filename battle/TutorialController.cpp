#include "battle/TutorialController.h"

#include "state/PlayerSaveController.h"

int TutorialController::CurrentStep() {
    if (forceTutorialDone) return -1;
    for (int i = 0; i < kSteps; ++i)
        if (!PlayerSaveController::tutorialSteps[static_cast<size_t>(i)]) return i;
    return kSteps;
}

void TutorialController::ActivateStep(int stepIndex) {
    if (forceTutorialDone || stepIndex < 0 || stepIndex >= kSteps) return;
    lastActivatedStep = stepIndex;
}
