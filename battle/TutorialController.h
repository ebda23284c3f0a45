#pragma once
// The first-run tutorial. The battle asks for the current step and moves the
// step on at a few points; the tutorial's own issue fills in the hints.
#include "engine/Component.h"

class TutorialController : public engine::Component {
public:
    static constexpr int kSteps = 28;
    // The save model's "tutorial forced done" flag (a developer switch); kept
    // here until the save model carries it.
    static inline bool forceTutorialDone = false;

    // -1 when the tutorial is forced done; else the first step not done, 28 when all are.
    static int CurrentStep();
    int GetActualIndex() const { return CurrentStep(); }
    // Enters a step (ignored when forced done or outside 0..27).
    void ActivateStep(int stepIndex);

    // The step most recently activated (-1 for none).
    int lastActivatedStep = -1;
};
