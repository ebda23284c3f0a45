#pragma once
// The battle's heads-up display. The battle calls it at the points below; the
// display's own issue fills in the buttons, bars and banners behind them.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "state/GameEnums.h"

class UIController : public engine::Component {
public:
    // The pause button takes presses; cleared when a battle's end is detected.
    bool pauseEnabled = true;
    // The in-battle options panel, hidden on the three wins.
    engine::Ref<engine::GameObject> transformOptionsBattle;
    // The aimed power being placed: 0 boulder rain, 1 arrow rain.
    int PowerIndex = 0;

    void ChangeScreen(WorldScreen screen, bool isComingFromVictory);
    void SetInitialStructure();
    void SetUpgradeButtonsDependingWallHeight(int wallLvl);
    // Re-applies the battle speed for the setting and the screen.
    void UpdateSpeedButton();

    // Result banners (shown 0.5 s of real time after the end is detected).
    void WinWave();
    void LoseWave();
    void WinInvasion();
    void LoseInvasion();
    void WinWaveDefend();
    void LoseWaveDefend();

    // How many banners were shown (tests and scripts read it until the banners exist).
    int bannersShown = 0;
};
