#pragma once
// What the archery scene asks of the arena that opened it: the event and the
// wave in play, the win to record, the wave's result, a refund when the wave
// cannot be played, and the window the main scene opens on the way back. The
// running game installs ChallengeArenaLink (content/GameHooks.cpp); until then
// nothing is in play.
#include <optional>
#include <string>

#include "framework/HookSlot.h"

struct EventDefinition;

class ChallengeArenaHooks : public HookSlot<ChallengeArenaHooks> {
public:
    struct Victory {
        bool recorded = false;
        bool completed = false;
    };

    virtual ~ChallengeArenaHooks() = default;

    // The event whose wave is being played, or none.
    virtual const EventDefinition* CurrentEventInPlay() { return nullptr; }
    // The wave number handed over in memory, or none.
    virtual std::optional<int> WaveToPlay() { return std::nullopt; }
    // One more win of the event in play (capped); the skin when that completes it.
    virtual Victory RecordVictory() { return {}; }
    // The wave ended: true for a win, false for a loss.
    virtual void OnEventWaveFinished(bool won) { (void)won; }
    // The scene found its wave playable and starts it (nothing to refund from here on).
    virtual void WavePlayable() {}
    // Gives back the ticket or the ad play that paid for the wave.
    virtual void RefundWavePayment() {}
    // The parameter the next load of `sceneName` receives ("OPEN_EVENTS_MENU", ...).
    virtual void SubscribeToSceneChange(const std::string& sceneName, const std::string& parameter) {
        (void)sceneName;
        (void)parameter;
    }
};
