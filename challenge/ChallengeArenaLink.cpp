/*
 * Answers the archery scene's questions by passing them to the arena's events manager, which is
 * looked up anew on each call, so the link holds no state of its own. Where that manager is needed
 * but absent, the answers are the same empty ones the base class gives. A wave's payment ends in
 * one of two ways: it is settled as spent when the wave starts, or settled and handed back when
 * the wave cannot be played.
 */
#include "challenge/ChallengeArenaLink.h"

#include "engine/PlayerPrefs.h"
#include "framework/LogHelper.h"
#include "framework/SceneParameters.h"
#include "liveops/ColliseumEventsManager.h"
#include "state/PlayerSaveController.h"

const EventDefinition* ChallengeArenaLink::CurrentEventInPlay() {
    ColliseumEventsManager* arena = ColliseumEventsManager::Instance();
    return arena ? arena->CurrentEventInPlay() : nullptr;
}

std::optional<int> ChallengeArenaLink::WaveToPlay() {
    ColliseumEventsManager* arena = ColliseumEventsManager::Instance();
    if (!arena) return std::nullopt;
    if (auto wave = arena->WaveToPlay()) return static_cast<int>(*wave);
    return std::nullopt;
}

ChallengeArenaHooks::Victory ChallengeArenaLink::RecordVictory() {
    ColliseumEventsManager* arena = ColliseumEventsManager::Instance();
    if (!arena) return {};
    const ColliseumEventsManager::VictoryResult result = arena->RecordVictory();
    return {result.recorded, result.completed};
}

// The signal is static, so the result is dispatched even when no arena instance exists.
void ChallengeArenaLink::OnEventWaveFinished(bool won) { ColliseumEventsManager::OnEventWaveFinished.Dispatch(won); }

void ChallengeArenaLink::WavePlayable() {
    // The wave is played: what paid for it is settled, on disk too, so a run
    // killed during the wave does not find its ticket unspent at the next start.
    engine::PlayerPrefs::Save();
    if (ColliseumEventsManager* arena = ColliseumEventsManager::Instance()) arena->SettleWavePayment();
}

void ChallengeArenaLink::RefundWavePayment() {
    ColliseumEventsManager* arena = ColliseumEventsManager::Instance();
    if (!arena) return;
    using Payment = ColliseumEventsManager::WavePayment;
    // Read before settling, so the refund below rests on this copy and not on what the arena holds
    // afterwards.
    const Payment paid = arena->PaymentInPlay();
    arena->SettleWavePayment();
    if (paid == Payment::Ticket) {
        PlayerSaveController::ColliseumTickets(PlayerSaveController::ColliseumTickets() + 1);
        LogHelper::LogWarning("arena wave not played: its ticket is given back");
    } else if (paid == Payment::Ad && ColliseumEventsManager::ViewedAds() > 0) {
        // The count is lowered only from above zero, so 3 becomes 2, while an ad payment with a
        // count of 0 falls to the last branch and changes nothing.
        engine::PlayerPrefs::SetInt(ColliseumEventsManager::VIEWED_ADS_AMOUNT_KEY, ColliseumEventsManager::ViewedAds() - 1);
        LogHelper::LogWarning("arena wave not played: its ad play is given back");
    } else {
        LogHelper::LogWarning("arena wave not played: nothing was paid for it");
    }
    engine::PlayerPrefs::Save();
}

void ChallengeArenaLink::SubscribeToSceneChange(const std::string& sceneName, const std::string& parameter) {
    if (SceneParameters* parameters = SceneParameters::Instance()) parameters->SubscribeToSceneChange(sceneName, parameter);
}
