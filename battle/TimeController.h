#pragma once
// The game's pace is the engine's time scale; this is the one component that
// changes it: normal and fast speed, and a freeze windows use to pause the game.
#include "engine/Component.h"

class TimeController : public engine::Component {
public:
    // The scale the last effective freeze replaced; 0 until the first freeze.
    float freezedTimescale = 0.0f;

    bool gameFrezed() const;
    bool gameRunning() const;
    bool gameFastSpeed() const;
    float currentTimescale() const;

    // The speed the setting and the battle state call for (fast only in running battles).
    void SetGameSpeed();
    void SetFastSpeed();
    void SetNormalSpeed();
    // Freezes do not nest: a freeze while frozen keeps the remembered scale.
    void FreezeGame();
    void UnfreezeGame();

    void Awake() override;
};
