#pragma once
// The colonies' gold: all colonies pay their income together every 60 s of
// real time, on the map and in the main scene alike (the seconds towards the
// next payment carry across scenes). An idle guard stops the payments after 3
// hours of running game time without one of the main display's buttons.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Text.h"

class UIController;
class TimeController;
class UIMapController;
class UIWindowUpgradeColony;
class UIWindowAttack;

class UIIncomeColonies : public engine::Component {
public:
    float timeHackLimitFlag = 10800.0f;
    float timeHackLimit = 0.0f;
    int incomeColonies = 0;
    engine::Ref<engine::Text> textIncome;
    engine::Ref<engine::Image> imageIncome;
    bool isMapScene = false;
    bool isDefence = false;
    engine::Ref<engine::GameObject> objectUpgradeMenu;
    engine::Ref<UIWindowUpgradeColony> uiWindowUpgradeColony;
    engine::Ref<UIWindowAttack> uiWindowAttack;
    engine::Ref<UIController> uiController;
    engine::Ref<TimeController> timeController;
    engine::Ref<UIMapController> uiMapController;

    void CalculateIncome();
    void ResetHackControl() { timeHackLimit = 0.0f; }
    void UpdateUINewIncome();
    // One frame of the ticker: `realDelta` unscaled seconds at the current time scale.
    void Tick(float realDelta, float timeScale);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool removed_ = false;
};
