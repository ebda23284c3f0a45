#pragma once
// The arena: remote-configured runs of archery waves. The manager reads the
// event definitions once at its start ("ColliseumEvents_Amount" and
// "ColliseumEvent_1..N"), keeps the ones that can be shown, runs the ticket
// renewal timer ("ColliseumTimer") and remembers which event and wave are being
// played so the archery scene can report the result.
//
// The wave to play is handed over in memory as a number, checked against the
// event in play, never as a stored resource path: the store is outside input.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/Singleton.h"
#include "framework/TarvelSignal.h"
#include "framework/TarvelTimer.h"
#include "liveops/EventDefinition.h"

class IRemoteConfigDataStorage;

struct ColliseumEvents {
    std::vector<EventDefinition> events;
};

class ColliseumEventsManager : public Singleton<ColliseumEventsManager> {
public:
    static inline const std::string VIEWED_ADS_AMOUNT_KEY = "Colliseum_PlayerViewedAds";
    static constexpr const char* kTimerKey = "ColliseumTimer";
    static constexpr const char* kAmountKey = "ColliseumEvents_Amount";
    static constexpr int32_t kMaxEvents = 100;
    static constexpr const char* kEventKeyPrefix = "ColliseumEvent_";
    static constexpr const char* kWavePathPrefix = "Challenge/WaveConfig/ChallengeWaveConfig_";
    static constexpr const char* kPortraitsPath = "Sprites/Colliseum/";
    static constexpr const char* kChallengeScene = "DailyMissionScene";
    // Ad plays allowed between two renewals.
    static constexpr int kMaxAdPlays = 3;
    // Length of a renewal period when no timer was assigned (a countdown).
    static constexpr float kDefaultRenewalSeconds = 4 * 60 * 60;

    // Raised after each ticket renewal.
    static inline TarvelSignal ColliseumTimerEnded;
    // Raised by the archery scene: true for a won wave.
    static inline TarvelTypedSignal<bool> OnEventWaveFinished;

    // The renewal timer; one is made (a countdown) when none
    // is assigned before the manager starts.
    std::shared_ptr<TarvelTimer> TicketsTimer;
    int32_t eventsAmount = -1;
    ColliseumEvents colliseumEvents;

    void Start() override;
    void OnDestroy() override;

    // Reads the definitions (once; the component's start calls it) from the
    // remote configuration, or from the given values.
    void LoadEvents();
    void LoadEvents(const IRemoteConfigDataStorage* config);
    bool Loaded() const { return eventsAmount >= 0; }

    const std::vector<EventDefinition>& GetColliseumEvents() const { return colliseumEvents.events; }
    static bool IsEventAvailable(const EventDefinition& event);
    // Available at the given unix time (seconds).
    static bool IsEventAvailableAt(const EventDefinition& event, uint64_t now);
    const EventDefinition* GetColliseumEventBySkinAwarded(const std::string& skinName) const;
    const EventDefinition* GetColliseumEventByName(const std::string& eventName) const;

    // The next wave of the event is one it has (a completed event has none left).
    static bool CheckPlayableWave(const EventDefinition& event);
    bool CheckPlayableWave() const;
    // The wave the event would play next: eventStartWave + wins.
    static int32_t NextWaveOf(const EventDefinition& event);
    // What paid for the wave in play, so a wave that cannot be played gives back
    // exactly that.
    enum class WavePayment { None, Ticket, Ad };
    // Makes the event the one in play, with its next wave as the wave to play.
    void StartEventWave(const EventDefinition& event, WavePayment paidWith = WavePayment::None);
    WavePayment PaymentInPlay() const { return paymentInPlay_; }
    // The wave is played (or given back): nothing is owed for it any more.
    void SettleWavePayment() { paymentInPlay_ = WavePayment::None; }
    const EventDefinition* CurrentEventInPlay() const { return currentEventInPlay_ ? &*currentEventInPlay_ : nullptr; }
    // The wave number of the event in play; none without an event in play or
    // when the wave is outside the event's range.
    std::optional<int32_t> WaveToPlay() const;
    // Loads the archery scene for the wave in play; false (logged) without a
    // playable wave or when the scene is not part of this build.
    bool LoadChallengeScene();
    // The wave asset's resource path, built from the constant prefix.
    static std::string WaveConfigPath(int32_t wave);

    // A won wave of the event in play: one more win (capped); when that
    // completes the event, its skin is granted. Nothing without an event in play.
    struct VictoryResult {
        bool recorded = false;
        bool completed = false;
        std::string skinGranted;  // empty unless this victory granted it
    };
    VictoryResult RecordVictory();

    // Tickets and ad plays of the current renewal period.
    static int Tickets();
    static int ViewedAds();
    static void AddViewedAd();
    // Refills the tickets to the maximum and re-opens the ad allowance.
    void RenewTickets();

    // Deletes the wins of every listed event.
    void DeleteColliseumEventsProgress();

    // Resource path of a remote picture name; empty when the name is unsafe.
    static std::string PortraitPath(const std::string& name);

private:
    void InitializeTimer();
    void OnTimerFinished();
    void OnWaveFinished(bool won);

    std::optional<EventDefinition> currentEventInPlay_;
    int32_t waveToPlay_ = 0;
    WavePayment paymentInPlay_ = WavePayment::None;
    bool timerConnected_ = false;
};
