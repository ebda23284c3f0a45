#include "framework/TarvelEventHandler.h"

#include <cstdint>

#include "engine/Numbers.h"
#include "framework/LogHelper.h"
#include "framework/TarvelInjector.h"

namespace {

// The change of a balance; an int one is held at the int range's ends (a
// damaged stored amount must not overflow the difference).
float Difference(float storedAmount, float newAmount) { return newAmount - storedAmount; }
int Difference(int storedAmount, int newAmount) {
    return engine::SaturateToInt(static_cast<double>(int64_t{newAmount} - int64_t{storedAmount}));
}

template <class T>
void RaiseChange(TarvelTypedSignal<T>& gained, TarvelTypedSignal<T>& spent, T storedAmount, T newAmount) {
    if (newAmount > storedAmount) gained.Dispatch(Difference(storedAmount, newAmount));
    else if (newAmount < storedAmount) spent.Dispatch(Difference(storedAmount, newAmount));
}

} // namespace

void TarvelEventHandler::RaiseMoneyChange(float storedAmount, float newAmount) {
    RaiseChange(onMoneyGained, onMoneySpent, storedAmount, newAmount);
}

void TarvelEventHandler::RaiseCurrencyChange(int storedAmount, int newAmount) {
    RaiseChange(onCurrencyGained, onCurrencySpent, storedAmount, newAmount);
}

void TarvelEventHandler::RaiseXpPotionsChange(int storedAmount, int newAmount) {
    RaiseChange(onXpPotionsGained, onXpPotionsSpent, storedAmount, newAmount);
}

void TarvelEventHandler::FirstMainSceneAnalitic() {
    if (gameStartedReporter) gameStartedReporter();
    else LogHelper::Log("game started (no analytics reporter installed)");
}

void TarvelEventHandler::Awake() {
    TarvelInjector::the().SetObject<TarvelEventHandler>(this);
    // A free function, not bound to this object: the report still goes out when
    // the handler's scene is gone by the time the main scene starts.
    mainSceneStart.AddSingleCallback(TarvelSignal::SignalCallback(&TarvelEventHandler::FirstMainSceneAnalitic));
}

void TarvelEventHandler::ResetForTests() {
    for (TarvelSignal* s : {&onEnemyKill, &onElephantKill, &onWaveWon, &onColonyUpgrade, &onUpgradeWall,
                            &onUpgradeWallArcher, &onConquerCity, &onOpenDiscord, &onOpenInstagram,
                            &onPowerHabilityUsed, &onBattallionDeployed, &onUpgradeUnit, &onUpgradeHero,
                            &onDefendColony, &onColliseumTicketsChanged, &mainSceneStart})
        s->RemoveAllCallbacks();
    for (TarvelTypedSignal<float>* s : {&onMoneyGained, &onMoneySpent, &onWaveAccumulatedMoney})
        s->RemoveAllCallbacks();
    for (TarvelTypedSignal<int>* s :
         {&onCurrencyGained, &onCurrencySpent, &onXpPotionsGained, &onXpPotionsSpent, &onCardsUsed})
        s->RemoveAllCallbacks();
    gameStartedReporter = nullptr;
}
