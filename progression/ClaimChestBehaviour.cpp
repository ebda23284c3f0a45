/*
 * Turns a chest grade into a rolled reward, stores that roll as a pending claim, shows it and pays
 * it out. A claim runs from BeginClaim through Show to the chest's callback, then to
 * OpenChestRewardScreen, and ends in GrantClaim, which removes the record and credits the player.
 * The pending list lives in PlayerPrefs as JSON and is read afresh for each operation, so no copy
 * in memory can go stale. When the chest or the screen can't be built, control skips ahead to the
 * next stage instead of dropping the claim.
 */
#include "progression/ClaimChestBehaviour.h"

#include <algorithm>
#include <climits>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "progression/ChestController.h"
#include "progression/ChestRewardUI.h"
#include "engine/PlayerPrefs.h"
#include "framework/LogHelper.h"
#include "progression/CardsController.h"
#include "progression/ChestRewardsManager.h"
#include "state/PlayerSaveController.h"

using PSC = PlayerSaveController;

namespace {

// The saved JSON is an object with the list under "claims"; text already in the store is matched
// by that name, so changing it would orphan saved claims.
struct PendingList {
    std::vector<ChestClaim> claims;
    static constexpr auto Fields() { return engine::Json::Fields(engine::Json::Field("claims", &PendingList::claims)); }
};

// An absent key reads as empty text and gives an empty list without an error. After a failed
// decode a fresh list is returned, so anything decoded before the failure is not used.
PendingList ReadPending() {
    PendingList pending;
    const std::string text = engine::PlayerPrefs::GetString(ClaimChestBehaviour::kPendingKey, "");
    if (!text.empty() && !engine::Json::FromJson(text, pending, nullptr, "pending chest claims")) {
        // Unreadable: kept as it is in the store (not overwritten) until a new claim replaces it.
        LogHelper::LogError("the pending chest claims could not be read; they are left in the store");
        return {};
    }
    return pending;
}

void WritePending(const PendingList& pending) {
    if (pending.claims.empty())
        engine::PlayerPrefs::DeleteKey(ClaimChestBehaviour::kPendingKey);
    else
        engine::PlayerPrefs::SetString(ClaimChestBehaviour::kPendingKey, engine::Json::ToJson(pending));
}

// Cards come back from stored text as plain integers, so effect and grade are range-checked before
// the casts to CardEffect and CardGrade.
bool ValidCard(const ChestClaimCard& c) {
    return c.effect >= 1 && c.effect <= 10 && c.grade >= 0 && c.grade <= 2;
}

// The sum is made in 64 bits and then limited, so a full balance stays at the maximum instead of
// wrapping: 2147483600 + 100 gives 2147483647.
int32_t AddClamped(int64_t a, int64_t b) { return static_cast<int32_t>(std::clamp<int64_t>(a + b, INT32_MIN, INT32_MAX)); }

} // namespace

// Skips the same invalid cards that GrantClaim skips, so the screen lists the cards the grant
// adds.
std::vector<CardBase> ChestClaim::CardsOfGrade(CardGrade grade) const {
    std::vector<CardBase> out;
    for (const ChestClaimCard& c : cards)
        if (ValidCard(c) && c.grade == EnumValue(grade)) out.emplace_back(static_cast<CardEffect>(c.effect), grade);
    return out;
}

std::string ClaimChestBehaviour::ChestPath(ChestGrade grade) {
    return std::string(kChestPathPrefix) + std::string(EnumName(grade)) + "Chest";
}

ChestClaim ClaimChestBehaviour::RollClaim(ChestGrade chestGrade) {
    const std::vector<RewardDefinition> rewards = ChestRewardsManager::CalculateChestReward(chestGrade);
    ChestClaim claim;
    claim.chestGrade = EnumValue(chestGrade);
    // Gathered per grade and joined at the end, so the Gold, Silver, Bronze order of the claim
    // does not depend on the order of the reward records.
    std::vector<ChestClaimCard> gold, silver, bronze;
    auto draw = [](std::vector<ChestClaimCard>& into, int n, CardGrade grade) {
        for (int i = 0; i < n; ++i) {
            const CardBase card = CardsController::DrawCard(grade);
            into.push_back({EnumValue(card.effect), EnumValue(card.grade)});
        }
    };
    for (const RewardDefinition& r : rewards) {
        switch (r.RewardType()) {
        case ChestRewardType::GoldCard: draw(gold, r.RewardAmount(), CardGrade::Gold); break;
        case ChestRewardType::SilverCard: draw(silver, r.RewardAmount(), CardGrade::Silver); break;
        case ChestRewardType::BronzeCard: draw(bronze, r.RewardAmount(), CardGrade::Bronze); break;
        case ChestRewardType::ExperiencePotion: claim.potions = r.RewardAmount(); break;
        case ChestRewardType::GoldCoins: claim.gold = r.RewardAmount(); break;
        case ChestRewardType::Gems: claim.gems = r.RewardAmount(); break;
        }
    }
    claim.cards = gold;
    claim.cards.insert(claim.cards.end(), silver.begin(), silver.end());
    claim.cards.insert(claim.cards.end(), bronze.begin(), bronze.end());
    return claim;
}

ChestClaim ClaimChestBehaviour::BeginClaim(ChestGrade chestGrade) {
    ChestClaim claim = RollClaim(chestGrade);
    const int32_t serial = engine::PlayerPrefs::GetInt(kSerialKey, 0);
    // Ids start at 1 on an empty store, which keeps them apart from the default id 0; after
    // 2147483647 the count starts again at 1 rather than overflowing.
    claim.id = serial >= INT32_MAX ? 1 : serial + 1;
    engine::PlayerPrefs::SetInt(kSerialKey, claim.id);
    PendingList pending = ReadPending();
    pending.claims.push_back(claim);
    WritePending(pending);
    // One flush: the claim, the drawn-card flag and whatever the caller reset before it.
    PSC::CheckpointSave();
    return claim;
}

bool ClaimChestBehaviour::IsPending(int32_t claimId) {
    for (const ChestClaim& c : ReadPending().claims)
        if (c.id == claimId) return true;
    return false;
}

std::vector<ChestClaim> ClaimChestBehaviour::PendingClaims() { return ReadPending().claims; }

bool ClaimChestBehaviour::GrantClaim(int32_t claimId) {
    // Before the saved state is loaded (the loader scene) the fields hold zeros:
    // a grant would write them over the saved ones. The claim waits instead.
    if (PSC::playerWave() <= 0) {
        LogHelper::LogWarning("a chest claim waits for the saved state to be loaded");
        return false;
    }
    PendingList pending = ReadPending();
    auto it = std::find_if(pending.claims.begin(), pending.claims.end(),
                           [claimId](const ChestClaim& c) { return c.id == claimId; });
    if (it == pending.claims.end()) return false;
    // Copied before the erase, which would leave a reference into the vector dangling; the amounts
    // below are read from this copy.
    const ChestClaim claim = *it;
    pending.claims.erase(it);
    WritePending(pending);
    for (const ChestClaimCard& c : claim.cards)
        if (ValidCard(c)) CardsController::AddOwnedCard(static_cast<CardEffect>(c.effect), static_cast<CardGrade>(c.grade));
    // Negative stored amounts count as 0 here and below, so a grant cannot lower a balance.
    PSC::playerGems(AddClamped(PSC::playerGems(), std::max(0, claim.gems)));
    PSC::playerXpPotions(AddClamped(PSC::playerXpPotions(), std::max(0, claim.potions)));
    PSC::playerMoney(PSC::playerMoney() + static_cast<float>(std::max(0, claim.gold)));
    // Writes the cards and flushes everything above in one transaction.
    PSC::SaveCards();
    return true;
}

int ClaimChestBehaviour::GrantPendingClaims() {
    int granted = 0;
    // Walks its own snapshot, kept alive for the whole loop, while GrantClaim rereads and rewrites
    // the stored list.
    for (const ChestClaim& c : ReadPending().claims)
        if (GrantClaim(c.id)) ++granted;
    return granted;
}

// --- the claim on screen ----------------------------------------------------------------

void ClaimChestBehaviour::Start() {
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
}

void ClaimChestBehaviour::ClaimChest(int chestGrade) {
    if (chestGrade < 0 || chestGrade > 8) {
        LogHelper::LogError("ClaimChest: no chest grade " + std::to_string(chestGrade));
        return;
    }
    ClaimChest(static_cast<ChestGrade>(chestGrade));
}

void ClaimChestBehaviour::ClaimChest(ChestGrade chestGrade) {
    // Saved before the sound and the chest, so the roll is not lost if the game stops while the
    // chest plays.
    const ChestClaim claim = BeginClaim(chestGrade);
    // Claim calls this straight after AddComponent, when Start may not have run yet, so the source
    // is looked up here too. It may still be null, and then the claim goes on silently.
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
    if (PSC::isSfx)
        if (engine::AudioSource* source = audioSource.get()) source->Play();
    Show(claim);
}

void ClaimChestBehaviour::Claim(ChestGrade chestGrade) {
    engine::GameObject* go = engine::GameObject::Create("ClaimChestBehaviour");
    go->AddComponent<ClaimChestBehaviour>()->ClaimChest(chestGrade);
    // The object can go at once: the callback Show hands to the chest holds its own copy of the
    // claim and calls a free function, so it does not refer back to this component.
    engine::Destroy(go);
}

void ClaimChestBehaviour::Show(const ChestClaim& claim) {
    const std::string path = ChestPath(static_cast<ChestGrade>(claim.chestGrade));
    engine::GameObject* chest = engine::Resources::HasTemplate(path) ? engine::Resources::Instantiate(path) : nullptr;
    ChestController* controller = chest ? chest->GetComponent<ChestController>() : nullptr;
    if (!controller) {
        // The claim is already saved as pending: without its chest it goes straight to the screen.
        LogHelper::LogError(path + ". Not found!");
        if (chest) engine::Destroy(chest);
        OpenChestRewardScreen(claim);
        return;
    }
    controller->Initialize([claim] { OpenChestRewardScreen(claim); });
}

void OpenChestRewardScreen(const ChestClaim& claim) {
    engine::GameObject* screen = engine::Resources::HasTemplate(ClaimChestBehaviour::kRewardScreenPath)
                                     ? engine::Resources::Instantiate(ClaimChestBehaviour::kRewardScreenPath)
                                     : nullptr;
    ChestRewardUI* ui = screen ? screen->GetComponent<ChestRewardUI>() : nullptr;
    if (!ui) {
        LogHelper::LogError(std::string(ClaimChestBehaviour::kRewardScreenPath) + " not found; the chest is granted without it");
        if (screen) engine::Destroy(screen);
        ClaimChestBehaviour::GrantClaim(claim.id);
        return;
    }
    if (auto* rect = engine::RectTransform::Of(screen)) rect->SetAnchoredPosition({0.0f, 0.0f});
    screen->transform()->SetAsLastSibling();
    // Set before PopulateRewards, so the screen already knows which claim it stands for when it is
    // filled in.
    ui->claimId = claim.id;
    ui->PopulateRewards(claim.CardsOfGrade(CardGrade::Gold), claim.CardsOfGrade(CardGrade::Silver),
                        claim.CardsOfGrade(CardGrade::Bronze), claim.gold, claim.gems, claim.potions);
}
