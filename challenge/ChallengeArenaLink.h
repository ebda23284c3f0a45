#pragma once
// The running game's answer to the archery scene's questions: the arena's
// event and wave in play, its win record, the scene parameter for the way back,
// and the refund of a wave that could not be played.
//
// The arena spends a ticket or an ad play before the scene loads without
// saying which. A ticket spent raises the ticket signal below the maximum (a
// refill raises it at the maximum); with no ticket spent since the last
// playable wave, a play with no ticket left was paid with an ad.
#include "challenge/ChallengeArenaHooks.h"

class ChallengeArenaLink : public ChallengeArenaHooks {
public:
    ChallengeArenaLink();
    ~ChallengeArenaLink() override;

    const EventDefinition* CurrentEventInPlay() override;
    std::optional<int> WaveToPlay() override;
    Victory RecordVictory() override;
    void OnEventWaveFinished(bool won) override;
    void WavePlayable() override;
    void RefundWavePayment() override;
    void SubscribeToSceneChange(const std::string& sceneName, const std::string& parameter) override;

    // Installs the link once for the running game.
    static void InstallForGame();

private:
    void Listen();
    void OnTicketsChanged();
    bool ticketSpent_ = false;
};
