#pragma once
// What the battle asks of ads, game services and analytics. The subsystems built
// above the battle fill their own interfaces under battle/hooks/ (cards, bank,
// offers, home rewards, heroes, store); ResetForTests clears those too.
#include <memory>
#include <string>

#include "state/GameEnums.h"

namespace engine {
class GameObject;
} // namespace engine

class BattleServices {
public:
    virtual ~BattleServices() = default;

    // Ads.
    virtual bool IsRewardedVideoAvailable() { return false; }
    virtual bool IsAdsManagerActive() { return false; }
    virtual bool ShowInterstitial(const std::string& placement) { return false; }

    // Game services.
    virtual void SubmitToLeaderboard(int leaderboardIndex, int score) {}
    virtual void CheckWaveAchievements() {}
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
