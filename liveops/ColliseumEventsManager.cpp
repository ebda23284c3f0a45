/*
 * Loads the arena events from the remote configuration, renews tickets on a timer and tracks the
 * wave being played. Start loads once; LoadEvents fills the list and ends by connecting the timer,
 * whose finish renews the tickets and then raises ColliseumTimerEnded. For a wave, StartEventWave
 * must come first: it copies the event and fixes the wave number, and without it
 * LoadChallengeScene and RecordVictory do nothing but log. Wins, tickets and viewed ads are kept
 * outside the object, while the event in play lives in its memory.
 */
#include "liveops/ColliseumEventsManager.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/PlayerPrefs.h"
#include "framework/LogHelper.h"
#include "framework/TarvelTimeManager.h"
#include "progression/HeroesSkinsManager.h"
#include "services/ServerTimeManager.h"
#include "state/ConfigPrefsController.h"
#include "state/PlayerSaveController.h"
#include "state/RemoteConfigLoadData.h"
#include "state/IRemoteConfigDataStorage.h"
#include "state/RemoteConfigManager.h"

namespace {

// Returns 0 when the server time is missing, not finite or not positive; an event with a start
// date above 0 then counts as not started. The test precedes the cast because converting a NaN to
// an integer is undefined.
uint64_t ServerNow() {
    ServerTimeManager* clock = ServerTimeManager::Instance();
    const double stamp = clock ? clock->lastTimeStamp() : 0.0;
    if (!std::isfinite(stamp) || stamp <= 0) return 0;
    return static_cast<uint64_t>(stamp);
}

} // namespace

void ColliseumEventsManager::Start() {
    if (!Loaded()) LoadEvents();
}

void ColliseumEventsManager::OnDestroy() {
    // The signal is static and the timer is shared, so both may outlive the manager and must drop
    // their bindings to it.
    OnEventWaveFinished.RemoveCallback(engine::Bind(this, &ColliseumEventsManager::OnWaveFinished), true);
    if (TicketsTimer && timerConnected_)
        TicketsTimer->onFinish.RemoveCallback(engine::Bind(this, &ColliseumEventsManager::OnTimerFinished), true);
}

void ColliseumEventsManager::LoadEvents() {
    RemoteConfigManager* remote = RemoteConfigManager::Instance();
    LoadEvents(remote ? remote->DataStorage() : nullptr);
}

void ColliseumEventsManager::LoadEvents(const IRemoteConfigDataStorage* remote) {
    colliseumEvents = ColliseumEvents{};
    // With no storage the amount is 0, so the loop below does not run and remote is not
    // dereferenced.
    eventsAmount = remote ? remote->GetInteger(kAmountKey) : 0;
    // A remote count far past the events there are would spin here for minutes.
    if (eventsAmount > kMaxEvents) {
        LogHelper::LogError(std::string(kAmountKey) + " is " + std::to_string(eventsAmount) + "; only the first " +
                            std::to_string(kMaxEvents) + " events are read");
        eventsAmount = kMaxEvents;
    }
    HeroesSkinsManager* skins = HeroesSkinsManager::Instance();
    // A bad entry is skipped, not the end of loading: one broken event must not
    // hide the others or stop the tickets from being renewed.
    for (int i = 1; i <= eventsAmount; ++i) {
        const std::string key = kEventKeyPrefix + std::to_string(i);
        const std::string text = remote->GetString(key);
        if (text.empty()) {
            LogHelper::LogError("Loading Empty Json for key: " + key);
            continue;
        }
        EventDefinition event;
        if (!engine::Json::FromJson(text, event, nullptr, key)) {
            LogHelper::LogError("Cannot Create Event from json: " + text);
            continue;
        }
        // An event whose skin is unknown is dropped, since the skin is the prize RecordVictory
        // unlocks; without a skins manager the list stays empty.
        if (!skins || !skins->HasSkin(event.skinAwarded)) continue;
        if (IsEventAvailable(event)) colliseumEvents.events.push_back(std::move(event));
    }
    // Loaded reads a negative amount as not loaded yet, so a negative configured count becomes 0.
    if (eventsAmount < 0) eventsAmount = 0;
    InitializeTimer();
}

bool ColliseumEventsManager::IsEventAvailableAt(const EventDefinition& event, uint64_t now) {
    if (!event.eventAvailable) return false;
    if (now < event.eventStartDate) return false;
    // Both ends are inclusive and an end of 0 means no end: for 100 to 200, time 200 is still in
    // and 201 is out.
    return event.eventEndDate == 0 || now <= event.eventEndDate;
}

bool ColliseumEventsManager::IsEventAvailable(const EventDefinition& event) {
    return IsEventAvailableAt(event, ServerNow());
}

const EventDefinition* ColliseumEventsManager::GetColliseumEventBySkinAwarded(const std::string& skinName) const {
    // The pointer leads into the event list, so it is valid until LoadEvents replaces that list;
    // null means no match.
    for (const auto& event : colliseumEvents.events)
        if (event.skinAwarded == skinName) return &event;
    return nullptr;
}

const EventDefinition* ColliseumEventsManager::GetColliseumEventByName(const std::string& eventName) const {
    for (const auto& event : colliseumEvents.events)
        if (event.eventName == eventName) return &event;
    return nullptr;
}

int32_t ColliseumEventsManager::NextWaveOf(const EventDefinition& event) {
    return event.eventStartWave + PlayerSaveController::GetPlayerProgressForEvent(event.eventID);
}

bool ColliseumEventsManager::CheckPlayableWave(const EventDefinition& event) {
    const int32_t wave = NextWaveOf(event);
    // The end wave is exclusive: an event from 10 to 13 has waves 10, 11 and 12, and after three
    // wins the next wave is 13, which is refused.
    return wave >= event.eventStartWave && wave < event.eventEndWave;
}

bool ColliseumEventsManager::CheckPlayableWave() const {
    return currentEventInPlay_ && WaveToPlay().has_value();
}

void ColliseumEventsManager::StartEventWave(const EventDefinition& event, WavePayment paidWith) {
    // A copy is kept, so a later LoadEvents cannot pull the event away. The wave number is fixed
    // here too and does not move when the win is recorded.
    currentEventInPlay_ = event;
    paymentInPlay_ = paidWith;
    waveToPlay_ = NextWaveOf(event);
    const auto handler = engine::Bind(this, &ColliseumEventsManager::OnWaveFinished);
    // Starting another wave before the last one has reported must not bind the handler twice.
    if (!OnEventWaveFinished.HasCallback(handler)) OnEventWaveFinished.AddCallback(handler);
}

std::optional<int32_t> ColliseumEventsManager::WaveToPlay() const {
    if (!currentEventInPlay_) return std::nullopt;
    if (waveToPlay_ < currentEventInPlay_->eventStartWave || waveToPlay_ >= currentEventInPlay_->eventEndWave)
        return std::nullopt;
    return waveToPlay_;
}

bool ColliseumEventsManager::LoadChallengeScene() {
    if (!WaveToPlay()) {
        LogHelper::LogError("no arena wave in play; the archery scene is not loaded");
        return false;
    }
    if (!engine::SceneManager::IsRegistered(kChallengeScene)) {
        LogHelper::LogError(std::string("the archery scene \"") + kChallengeScene + "\" is not in this build");
        return false;
    }
    engine::SceneManager::LoadScene(kChallengeScene);
    return true;
}

std::string ColliseumEventsManager::WaveConfigPath(int32_t wave) { return kWavePathPrefix + std::to_string(wave); }

ColliseumEventsManager::VictoryResult ColliseumEventsManager::RecordVictory() {
    VictoryResult result;
    if (!currentEventInPlay_) {
        LogHelper::LogWarning("arena victory with no event in play; nothing recorded");
        return result;
    }
    const EventDefinition& event = *currentEventInPlay_;
    const bool wasCompleted = PlayerSaveController::IsEventCompleted(event);
    // The test runs before the win is stored, hence the + 1: with 5 waves and 4 wins, 4 + 1
    // reaches 5 and this win completes the event. An event completed earlier does not grant its
    // skin again.
    const bool completes = !wasCompleted && PlayerSaveController::GetPlayerProgressForEvent(event.eventID) + 1 >= event.WavesCount();
    // The skin reaches the disk before the win that completes the event: a crash
    // between the two leaves the last wave to play again, never a completed event
    // whose skin was not given (unlocking it twice changes nothing).
    if (completes) {
        if (HeroesSkinsManager* skins = HeroesSkinsManager::Instance()) skins->UnlockSkin(event.skinAwarded);
        result.skinGranted = event.skinAwarded;
    }
    PlayerSaveController::IncreasePlayerProgressForEvent(event, false);
    result.recorded = true;
    result.completed = PlayerSaveController::IsEventCompleted(event);
    return result;
}

int ColliseumEventsManager::Tickets() { return PlayerSaveController::ColliseumTickets(); }

int ColliseumEventsManager::ViewedAds() { return engine::PlayerPrefs::GetInt(VIEWED_ADS_AMOUNT_KEY, 0); }

void ColliseumEventsManager::AddViewedAd() {
    engine::PlayerPrefs::SetInt(VIEWED_ADS_AMOUNT_KEY, ViewedAds() + 1);
    engine::PlayerPrefs::Save();
}

void ColliseumEventsManager::RenewTickets() {
    engine::PlayerPrefs::SetInt(VIEWED_ADS_AMOUNT_KEY, 0);
    engine::PlayerPrefs::Save();
    PlayerSaveController::ColliseumTickets(PlayerSaveController::ColliseumTickets() +
                                           ConfigPrefsController::ColliseumEventsMaxTickets);
}

void ColliseumEventsManager::DeleteColliseumEventsProgress() {
    // Covers the events kept at load; wins of events that were filtered out stay stored.
    for (const auto& event : colliseumEvents.events)
        engine::PlayerPrefs::DeleteKey(event.eventID + PlayerSaveController::EventsWinsKey);
    engine::PlayerPrefs::Save();
}

std::string ColliseumEventsManager::PortraitPath(const std::string& name) {
    if (!RemoteConfigLoadData::IsSafeResourceName(name)) {
        if (!name.empty()) LogHelper::LogWarning("arena picture name \"" + name + "\" is not a plain name; not loaded");
        return {};
    }
    return kPortraitsPath + name;
}

void ColliseumEventsManager::InitializeTimer() {
    // LoadEvents may run again, and a second onFinish binding would renew the tickets twice per
    // period.
    if (timerConnected_) return;
    if (!TicketsTimer) {
        TarvelTimerConfiguration config;
        config.time = kDefaultRenewalSeconds;
        config.countdown = true;
        // Ticked on frame time; the offline time is added when the timer is handed
        // to the time manager.
        TicketsTimer = std::make_shared<TarvelTimer>(config, kTimerKey, false);
    } else if (TicketsTimer->prefsKey().empty()) {
        TicketsTimer->prefsKey(kTimerKey);
    }
    // Bound before the timer goes to the time manager, because the offline time added there may
    // already finish the period.
    TicketsTimer->onFinish.AddCallback(engine::Bind(this, &ColliseumEventsManager::OnTimerFinished));
    timerConnected_ = true;
    if (TarvelTimeManager* time = TarvelTimeManager::Instance()) time->AddExistingTimer(TicketsTimer);
    if (!TicketsTimer->running) TicketsTimer->ForceRefresh();
}

void ColliseumEventsManager::OnTimerFinished() {
    RenewTickets();
    TicketsTimer->Restart();
    TicketsTimer->SaveTimerValue();
    // Raised last, so listeners such as ColliseumButtonCheck look at the tickets and the ad count
    // after the renewal.
    if (ColliseumTimerEnded.CallbackCount() > 0) ColliseumTimerEnded.Dispatch();
}

void ColliseumEventsManager::OnWaveFinished(bool) {
    // Just unsubscribes: the result is ignored here and the event in play stays set, so
    // RecordVictory can still be called afterwards.
    OnEventWaveFinished.RemoveCallback(engine::Bind(this, &ColliseumEventsManager::OnWaveFinished), true);
}
