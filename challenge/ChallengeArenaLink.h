#pragma once
// The running game's answer to the archery scene's questions: the arena's
// event and wave in play, its win record, the scene parameter for the way back,
// and the refund of a wave that could not be played: the arena says what paid
// for the wave (a ticket, an ad play or nothing) when it marks it in play, and
// only that is given back.
#include "challenge/ChallengeArenaHooks.h"

class ChallengeArenaLink : public ChallengeArenaHooks {
public:
    const EventDefinition* CurrentEventInPlay() override;
    std::optional<int> WaveToPlay() override;
    Victory RecordVictory() override;
    void OnEventWaveFinished(bool won) override;
    void WavePlayable() override;
    void RefundWavePayment() override;
    void SubscribeToSceneChange(const std::string& sceneName, const std::string& parameter) override;
};
