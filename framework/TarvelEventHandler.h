#pragma once
// The game-wide bus: static signals through which gameplay announces what the
// player achieved or spent, without knowing who listens (mostly the daily
// missions). The signals live for the whole process; listeners that belong to
// scene objects remove their callbacks themselves.
//
// As a scene component it registers itself in the registry when created and
// arms a single callback on mainSceneStart that reports the game start.
#include <functional>

#include "engine/Component.h"
#include "framework/TarvelSignal.h"

class TarvelEventHandler : public engine::Component {
public:
    static inline TarvelSignal onEnemyKill;
    static inline TarvelSignal onElephantKill;
    static inline TarvelSignal onWaveWon;
    static inline TarvelSignal onColonyUpgrade;
    static inline TarvelSignal onUpgradeWall;
    static inline TarvelSignal onUpgradeWallArcher;
    static inline TarvelSignal onConquerCity;
    static inline TarvelSignal onOpenDiscord;
    static inline TarvelSignal onOpenInstagram;
    static inline TarvelSignal onPowerHabilityUsed;
    static inline TarvelSignal onBattallionDeployed;
    static inline TarvelSignal onUpgradeUnit;
    static inline TarvelSignal onUpgradeHero;
    static inline TarvelSignal onDefendColony;
    static inline TarvelSignal onColliseumTicketsChanged;
    static inline TarvelTypedSignal<float> onMoneyGained;
    static inline TarvelTypedSignal<float> onMoneySpent;
    static inline TarvelTypedSignal<float> onWaveAccumulatedMoney;
    static inline TarvelTypedSignal<int> onCurrencyGained;
    static inline TarvelTypedSignal<int> onCurrencySpent;
    static inline TarvelTypedSignal<int> onXpPotionsGained;
    static inline TarvelTypedSignal<int> onXpPotionsSpent;
    static inline TarvelTypedSignal<int> onCardsUsed;
    static inline TarvelSignal mainSceneStart;

    // For the save model's setters, called with the stored and the new amount:
    // a rise raises the gained signal with the difference, a fall the spent
    // signal with the (negative) difference, no change neither.
    static void RaiseMoneyChange(float storedAmount, float newAmount);
    static void RaiseCurrencyChange(int storedAmount, int newAmount);
    static void RaiseXpPotionsChange(int storedAmount, int newAmount);

    // Sends the game-started analytics event with the player's figures. The
    // analytics events answer it (content/GameHooks.cpp); unset, the start is only logged.
    static inline std::function<void()> gameStartedReporter;

    static void FirstMainSceneAnalitic();

    // Empties every signal and forgets the reporter (tests).
    static void ResetForTests();

    void Awake() override;
};
