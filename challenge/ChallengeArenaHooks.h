#pragma once
// What the archery scene asks of the arena that opened it: the event in play,
// the wave's result, a refund when the wave cannot be played, and the window
// the main scene opens on the way back. The arena fills it from the running
// game's composition; until then nothing is in play and nothing is refunded.
#include <string>

#include "battle/hooks/HookSlot.h"

struct EventDefinition;

class ChallengeArenaHooks : public HookSlot<ChallengeArenaHooks> {
public:
    virtual ~ChallengeArenaHooks() = default;

    // The event whose wave is being played, or none.
    virtual const EventDefinition* CurrentEventInPlay() { return nullptr; }
    // The wave ended: true for a win, false for a loss.
    virtual void OnEventWaveFinished(bool won) { (void)won; }
    // Gives back the ticket or the ad play that paid for the wave.
    virtual void RefundWavePayment() {}
    // The parameter the next load of `sceneName` receives ("OPEN_EVENTS_MENU", ...).
    virtual void SubscribeToSceneChange(const std::string& sceneName, const std::string& parameter) {
        (void)sceneName;
        (void)parameter;
    }
};
