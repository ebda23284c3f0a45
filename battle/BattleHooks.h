#pragma once
// What the battle asks of the services outside it: cards, the bank, ads, game
// services, offers, the gold offers and analytics. Their subsystems install an
// implementation (BattleHooks::services / analytics); until they do, the
// default answers "nothing available" and sends nothing, so a battle runs alone.
#include <memory>
#include <string>

#include "state/GameEnums.h"

namespace engine {
class GameObject;
} // namespace engine

class BattleServices {
public:
    virtual ~BattleServices() = default;

    // Cards: the selected cards' multiplier for an effect (1 without a card).
    virtual float CardMultiplier(CardEffect effect) { return 1.0f; }
    // The cards chosen for a battle are spent when it ends.
    virtual void ClearSelectedCards() {}

    // The bank's start on scene creation.
    virtual void BankInitialize() {}

    // Ads.
    virtual bool IsRewardedVideoAvailable() { return false; }
    virtual bool IsAdsManagerActive() { return false; }
    virtual bool ShowInterstitial(const std::string& placement) { return false; }

    // Game services.
    virtual void SubmitToLeaderboard(int leaderboardIndex, int score) {}
    virtual void CheckWaveAchievements() {}

    // Offer packs and the gem promotion.
    virtual bool HasOfferPacksManager() { return false; }
    virtual void TryShowOfferPack() {}
    virtual void HideOfferPackPopup() {}
    virtual bool IsOfferPackShowing() { return false; }
    // Waves until the next pack may show; falls by one per home wave.
    virtual void DecreaseWavesBetweenOffers() {}
    virtual bool IsPromoActive() { return false; }

    // The gold-for-video and rate-the-game offers on their created canvases.
    virtual void MoneyForVideoSetData(engine::GameObject* offer) {}
    virtual void MoneyForVideoHide(engine::GameObject* offer) {}
    virtual void MoneyForVideoUnhide(engine::GameObject* offer) {}
    virtual void MoneyForRateSetData(engine::GameObject* offer) {}
    virtual void MoneyForRateShow(engine::GameObject* offer) {}
    virtual void MoneyForRateHide(engine::GameObject* offer) {}
    virtual void TryRestoreRateMoney() {}
    // Fills the new-hero window created from "Canvas/Character/CanvasNewCharacter".
    virtual void UnlockCharacter(engine::GameObject* canvas, ArmyType kind, int index) {}
};

class BattleAnalytics {
public:
    virtual ~BattleAnalytics() = default;
    virtual void WaveStarted(int wave) {}
    virtual void WaveCompleted(int wave) {}
    virtual void WaveFailed(int wave) {}
    virtual void Waves(int wave) {}
    virtual void EarnedGoldWave(int wave, float amount) {}
    virtual void GeneralLevelUp(int level, int wave) {}
    virtual void ConquerStarted(const std::string& cityStrength) {}
    virtual void ConquerCompleted(const std::string& cityStrength) {}
    virtual void ConquerFailed(int levelIndex, int wave) {}
    virtual void DefenseStarted(const std::string& cityStrength) {}
    virtual void DefenseCompleted(const std::string& cityStrength) {}
    virtual void DefenseFailed(int difficultyIndex, int levelIndex, int wave) {}
    virtual void AdsInterstitialsRequested(const std::string& source) {}
    virtual void AdsInterstitialsImpression(const std::string& source) {}
    virtual void ColliseumUnlocked(bool unlocked) {}
    virtual void HeroesUnlocked(bool thirdHeroOwned) {}
    virtual void Heroes(int ownedCount) {}
};

struct BattleHooks {
    static inline std::shared_ptr<BattleServices> services;
    static inline std::shared_ptr<BattleAnalytics> analytics;

    // The installed implementation, or the do-nothing one.
    static BattleServices& Services();
    static BattleAnalytics& Analytics();
    static void ResetForTests();
};
