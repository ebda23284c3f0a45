#pragma once
// Giving the player a chest of a grade. The claim rolls the chest (its cards
// drawn at once), keeps the result as a pending claim in the saved state, plays
// the chest with game time frozen and opens the reward screen, which grants the
// claim. A claim is granted exactly once: the grant and the removal of its
// pending record are saved together, and a claim that never reached its screen
// (the game quit, crashed or changed scene) is shown and granted when the main
// scene's display next starts (CardsHooks::DisplayStarted).
//
//   ClaimChestBehaviour::Claim(ChestGrade::Bronze);        // from anywhere; makes its own object
//   behaviour->ClaimChest(ChestGrade::Gold);               // a caller's own behaviour
//
// A caller that pays a chest for progress it resets (a counter, a seal) writes
// its reset before the claim: the claim's save then stores both at once.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/AudioSource.h"
#include "engine/Component.h"
#include "engine/Json.h"
#include "engine/Ref.h"
#include "progression/CardBase.h"
#include "state/GameEnums.h"

struct ChestClaimCard {
    int32_t effect = 0;
    int32_t grade = 0;
    static constexpr auto Fields() {
        return engine::Json::Fields(engine::Json::Field("effect", &ChestClaimCard::effect),
                                    engine::Json::Field("grade", &ChestClaimCard::grade));
    }
};

// One rolled chest: what it gives, drawn and fixed when it was claimed.
struct ChestClaim {
    int32_t id = 0;
    int32_t chestGrade = 0;
    int32_t gold = 0;
    int32_t gems = 0;
    int32_t potions = 0;
    std::vector<ChestClaimCard> cards;   // Gold cards first, then Silver, then Bronze
    static constexpr auto Fields() {
        return engine::Json::Fields(engine::Json::Field("id", &ChestClaim::id),
                                    engine::Json::Field("chestGrade", &ChestClaim::chestGrade),
                                    engine::Json::Field("gold", &ChestClaim::gold),
                                    engine::Json::Field("gems", &ChestClaim::gems),
                                    engine::Json::Field("potions", &ChestClaim::potions),
                                    engine::Json::Field("cards", &ChestClaim::cards));
    }

    std::vector<CardBase> CardsOfGrade(CardGrade grade) const;
};

class ClaimChestBehaviour : public engine::Component {
public:
    // The saved pending claims and the serial their ids come from.
    static constexpr const char* kPendingKey = "pendingChestClaims";
    static constexpr const char* kSerialKey = "pendingChestClaimSerial";
    static constexpr const char* kChestPathPrefix = "Canvas/Chest/";
    static constexpr const char* kRewardScreenPath = "UI/cnv_chestReward";

    engine::Ref<engine::AudioSource> audioSource;

    void Start() override;

    // Rolls, saves the claim as pending, plays the chest and opens the reward screen.
    void ClaimChest(ChestGrade chestGrade);
    void ClaimChest(int chestGrade);
    // The same from an object of its own (for callers without a scene object).
    static void Claim(ChestGrade chestGrade);

    // The roll of a chest: rewards and the cards they draw (nothing saved).
    static ChestClaim RollClaim(ChestGrade chestGrade);
    // RollClaim, then the claim kept as pending and flushed to disk.
    static ChestClaim BeginClaim(ChestGrade chestGrade);
    // Grants a pending claim and drops its record, saved together. False when
    // the claim is not pending (granted already, or unknown), or while the saved
    // state is not loaded yet (it stays pending).
    static bool GrantClaim(int32_t claimId);
    // Grants every pending claim; the number granted.
    static int GrantPendingClaims();
    static std::vector<ChestClaim> PendingClaims();
    static bool IsPending(int32_t claimId);

    // The chest template's path for a grade ("Canvas/Chest/" + name + "Chest").
    static std::string ChestPath(ChestGrade grade);

private:
    void Show(const ChestClaim& claim);
};

// Opens the reward screen for a claim (granting it as the screen opens); grants
// it at once when the screen cannot be made.
void OpenChestRewardScreen(const ChestClaim& claim);
