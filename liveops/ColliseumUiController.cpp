/*
 * Runs the arena window: the window filters and orders the events once and makes their cards, and
 * each card then works out how its next wave can be paid for. That status is recomputed from the
 * saved tickets and the viewed-ad count, both by Fill and when the ticket event fires. A press
 * goes through the hero check to Play, at once for a ticket or after a rewarded video has been
 * earned and closed. Play first checks that a wave is left and that the scene exists, then
 * charges, starts the wave and loads the scene, with a story before it on the first and last wave.
 */
#include "liveops/ColliseumUiController.h"

#include <algorithm>

#include "battle/MainController.h"
#include "engine/Engine.h"
#include "engine/Localization.h"
#include "engine/Numbers.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "framework/LogHelper.h"
#include "framework/SfxUIController.h"
#include "framework/TarvelEventHandler.h"
#include "framework/TarvelTimer.h"
#include "liveops/ColliseumEventsManager.h"
#include "liveops/ColliseumHeroRequired.h"
#include "liveops/EventStoryPopup.h"
#include "progression/HeroesSkinsManager.h"
#include "progression/UpgradeWindowHooks.h"
#include "services/AdTypes.h"
#include "services/AdsManager.h"
#include "services/AnalyticEvents.h"
#include "services/DefaultMediationService.h"
#include "state/ConfigPrefsController.h"
#include "state/GameEnums.h"
#include "state/PlayerSaveController.h"

using PSC = PlayerSaveController;
using VideoSource = AdsVideoRequestedAnalyticEvent::Sources;

namespace {

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

// A missing button is skipped. Shown and interactable are separate because a button can stay in
// view without taking presses, as the ticket button does on a Disabled card.
void Show(const engine::Ref<engine::Button>& button, bool shown, bool interactable) {
    if (!button) return;
    button->gameObject()->SetActive(shown);
    button->interactable = interactable;
}

// Asks the mediation service directly and treats a missing manager or service as no video. This
// decides the card's status; the ad button's interactable flag asks the manager instead, so the
// two answers can differ for a while.
bool VideoReady() {
    AdsManager* ads = AdsManager::Instance();
    return ads && ads->adsService() && ads->adsService()->IsAdAvailable(AdTypes::REWARDED_VIDEO);
}

void CloseTopLayer() {
    if (UILayersController* layers = UpgradeWindowHooks::Layers()) layers->CloseLastLayer();
}

void LoadChallenge() {
    if (ColliseumEventsManager* arena = ColliseumEventsManager::Instance()) arena->LoadChallengeScene();
}

} // namespace

// --- card -----------------------------------------------------------------------------

ColliseumUIEventLayout::PlayStatus ColliseumUIEventLayout::StatusFor(int tickets, int viewedAds, bool videoReady) {
    // A ticket wins over a video, so ads are offered only at zero tickets. With 0 tickets,
    // kMaxAdPlays - 1 viewed ads and a video ready the result is PlayForAd; one more viewed ad
    // makes it Disabled, whether or not a video is ready.
    if (tickets > 0) return PlayStatus::PlayForTicket;
    if (viewedAds < ColliseumEventsManager::kMaxAdPlays && videoReady) return PlayStatus::PlayForAd;
    return PlayStatus::Disabled;
}

bool ColliseumUIEventLayout::IsHeroOwned(const std::string& heroName) {
    // Enum values start one above the level array's indices: index 0 holds the level of HeroeType
    // 1. A name that matches no hero falls out of the loop and counts as not owned.
    for (int i = 0; i < PSC::kHeroes; ++i) {
        const auto type = static_cast<HeroeType>(i + 1);
        if (EnumName(type) == heroName) return PSC::heroeLvl[static_cast<size_t>(i)] > 0;
    }
    return false;
}

void ColliseumUIEventLayout::OnEnable() {
    TarvelEventHandler::onColliseumTicketsChanged.AddCallback(engine::Bind(this, &ColliseumUIEventLayout::EvaluatePlayStatus));
    // A card enabled before Populate has no event to show yet. On a later enable the saved
    // progress may have moved on, so everything is read again.
    if (hasEvent) Fill();
}

void ColliseumUIEventLayout::OnDisable() {
    TarvelEventHandler::onColliseumTicketsChanged.RemoveCallback(
        engine::Bind(this, &ColliseumUIEventLayout::EvaluatePlayStatus), true);
}

// The ad events are static and bound to this card, so they must be dropped before it goes.
// OnDisable leaves them in place, so a card hidden during its video can still receive the result.
void ColliseumUIEventLayout::OnDestroy() { UnsubscribeAds(); }

void ColliseumUIEventLayout::Update() {
    // A video can become available or run out while the card is open, so it is polled every
    // kAdRecheckSeconds instead of each frame. Only the interactable flag changes here; the status
    // itself is left to EvaluatePlayStatus.
    if (currentPlayStatus != PlayStatus::PlayForAd) return;
    timer += engine::Time::deltaTime();
    if (timer < kAdRecheckSeconds) return;
    timer = 0;
    AdsManager* ads = AdsManager::Instance();
    if (AdsPlayButton) AdsPlayButton->interactable = ads && ads->IsAdAvailable(AdTypes::REWARDED_VIDEO);
}

void ColliseumUIEventLayout::Populate(const EventDefinition& event) {
    eventDefinition = event;
    hasEvent = true;
    Fill();
}

void ColliseumUIEventLayout::Fill() {
    HeroesSkinsManager* skins = HeroesSkinsManager::Instance();
    SetText(TitleLabel, skins ? skins->GetSkinNameMockUp(eventDefinition.skinAwarded) : std::string());
    if (subtitleBanner) subtitleBanner->SetActive(false);
    playerEventProgress = PSC::GetPlayerProgressForEvent(eventDefinition.eventID);
    // Progress is an offset from the event's start wave: a start of 10 and a progress of 3 give
    // wave 13. Play replaces this value with NextWaveOf before it uses it.
    waveToPlay = eventDefinition.eventStartWave + playerEventProgress;
    SetText(EventProgressLabel,
            std::to_string(playerEventProgress) + " / " + std::to_string(eventDefinition.WavesCount()));
    if (EventPortrait) EventPortrait->sprite = ColliseumEventsManager::PortraitPath(eventDefinition.eventPortrait);
    const std::string play = engine::Localization::Get("TAVERN/play");
    SetText(EventPlayButtonLabel, play);
    SetText(EventPlayButtonLabelAds, play);
    if (ResetButton) ResetButton->gameObject()->SetActive(false);
    // The buttons are set first and the completed look is laid over them, so it has the last word
    // on what is visible and on the play label.
    EvaluatePlayStatus();
    if (PSC::IsEventCompleted(eventDefinition)) {
        for (auto& o : objectsToHideOnCompleted)
            if (o) o->SetActive(false);
        for (auto& o : objectsToShowOnCompleted)
            if (o) o->SetActive(true);
        SetText(EventPlayButtonLabel, "Completed");
    }
}

void ColliseumUIEventLayout::EvaluatePlayStatus() {
    currentPlayStatus = StatusFor(PSC::ColliseumTickets(), ColliseumEventsManager::ViewedAds(), VideoReady());
    switch (currentPlayStatus) {
    case PlayStatus::PlayForTicket:
        Show(AdsPlayButton, false, false);
        Show(TicketsPlayButton, true, true);
        break;
    case PlayStatus::PlayForAd: {
        AdsManager* ads = AdsManager::Instance();
        Show(TicketsPlayButton, false, false);
        Show(AdsPlayButton, true, ads && ads->IsAdAvailable(AdTypes::REWARDED_VIDEO));
        // Availability has just been read, so a full interval passes before Update asks again.
        timer = 0;
        break;
    }
    case PlayStatus::Disabled:
        Show(TicketsPlayButton, true, false);
        Show(AdsPlayButton, false, false);
        break;
    }
}

void ColliseumUIEventLayout::ResetEventProgress() {
    PSC::IncreasePlayerProgressForEvent(eventDefinition, true);
    Fill();
}

void ColliseumUIEventLayout::PlayEventForTicket() {
    if (!hasEvent) return;
    // The hero check comes before the ticket check, so a player without the hero is told so even
    // with no ticket to spend.
    if (!IsHeroOwned(eventDefinition.heroName)) {
        OpenHeroRequired();
        return;
    }
    if (PSC::ColliseumTickets() <= 0) return;
    Play(true);
}

void ColliseumUIEventLayout::PlayEventForAd() {
    // One request at a time: a second press during a pending video would clear the reward flag of
    // the first and subscribe the callbacks again.
    if (!hasEvent || awaitingVideo_) return;
    if (!IsHeroOwned(eventDefinition.heroName)) {
        OpenHeroRequired();
        return;
    }
    AdsManager* ads = AdsManager::Instance();
    if (!ads || ColliseumEventsManager::ViewedAds() >= ColliseumEventsManager::kMaxAdPlays) return;
    AdsVideoRequestedAnalyticEvent::Instance()->Send(VideoSource::COLLISEUM);
    // Only a reward earned by this request, between it and its close, pays.
    userEarnedReward = false;
    awaitingVideo_ = true;
    // Subscribed before the video is asked for, so a reward or close reported from inside
    // ShowRewardedVideo is not missed. A refused request undoes both subscriptions, which frees
    // the card for another try.
    AdsManager::OnUserEarnedReward.Add(engine::Bind(this, &ColliseumUIEventLayout::OnUserEarnedReward));
    AdsManager::OnRewardedClosed.Add(engine::Bind(this, &ColliseumUIEventLayout::OnRewardedClosed));
    if (!ads->ShowRewardedVideo("")) UnsubscribeAds();
}

void ColliseumUIEventLayout::UnsubscribeAds() {
    AdsManager::OnUserEarnedReward.Remove(engine::Bind(this, &ColliseumUIEventLayout::OnUserEarnedReward));
    AdsManager::OnRewardedClosed.Remove(engine::Bind(this, &ColliseumUIEventLayout::OnRewardedClosed));
    awaitingVideo_ = false;
}

void ColliseumUIEventLayout::OnUserEarnedReward() {
    // Removing itself here makes it one reward per request. Nothing is paid yet: the flag waits
    // for OnRewardedClosed, so the scene does not change while the video is still up.
    AdsManager::OnUserEarnedReward.Remove(engine::Bind(this, &ColliseumUIEventLayout::OnUserEarnedReward));
    if (awaitingVideo_) userEarnedReward = true;
}

void ColliseumUIEventLayout::OnRewardedClosed() {
    // Read before UnsubscribeAds, which clears awaitingVideo_. The impression is sent for a video
    // closed without a reward too; the rewarded event and the play depend on earned.
    const bool earned = awaitingVideo_ && userEarnedReward;
    UnsubscribeAds();
    userEarnedReward = false;
    AdsManager* ads = AdsManager::Instance();
    const bool deferred = ads && dynamic_cast<DefaultMediationService*>(ads->adsService());
    AdsVideoImpressionAnalyticEvent::Instance()->Send(AdsVideoImpressionAnalyticEvent::Sources::COLLISEUM);
    if (!earned) return;
    // With this service the payment waits for the end of the frame, so the close callback has
    // returned before Play charges and changes scene.
    if (deferred) {
        StartCoroutine(PayAtEndOfFrame());
        return;
    }
    AdsVideoRewardedAnalyticEvent::Instance()->Send(AdsVideoRewardedAnalyticEvent::Sources::COLLISEUM);
    Play(false);
}

engine::Routine ColliseumUIEventLayout::PayAtEndOfFrame() {
    co_await engine::EndOfFrame();
    AdsVideoRewardedAnalyticEvent::Instance()->Send(AdsVideoRewardedAnalyticEvent::Sources::COLLISEUM);
    Play(false);
}

void ColliseumUIEventLayout::Play(bool withTicket) {
    ColliseumEventsManager* arena = ColliseumEventsManager::Instance();
    // A completed event has no wave left: nothing is spent on it.
    if (!arena || !ColliseumEventsManager::CheckPlayableWave(eventDefinition)) {
        LogHelper::LogWarning("arena event " + eventDefinition.eventID + " has no wave left to play");
        return;
    }
    // Nothing is spent on a wave that could not be played.
    if (!engine::SceneManager::IsRegistered(ColliseumEventsManager::kChallengeScene)) {
        LogHelper::LogError(std::string("the archery scene \"") + ColliseumEventsManager::kChallengeScene +
                            "\" is not in this build; nothing is spent");
        return;
    }
    // Charging comes after the refusals above, since nothing further down gives a ticket or an ad
    // play back.
    if (withTicket)
        PSC::ColliseumTickets(PSC::ColliseumTickets() - 1);
    else
        ColliseumEventsManager::AddViewedAd();
    waveToPlay = ColliseumEventsManager::NextWaveOf(eventDefinition);
    arena->StartEventWave(eventDefinition, withTicket ? ColliseumEventsManager::WavePayment::Ticket
                                                      : ColliseumEventsManager::WavePayment::Ad);
    ColliseumEventStartedAnalyticsEvent::Instance()->Send(ColliseumEventStartedAnalyticsEvent::State::Started,
                                                          eventDefinition.eventID, std::to_string(waveToPlay));
    // The story belongs to the start wave and to the one just before eventEndWave. With a start of
    // 10 and an end of 15, waves 10 and 14 get it while 11 to 13 load directly. An event of a
    // single wave is both first and last, and Initialize then gets 1.
    const bool first = waveToPlay == eventDefinition.eventStartWave;
    const bool last = eventDefinition.eventEndWave == waveToPlay + 1;
    if (!first && !last) {
        StartCoroutine(LoadAtEndOfFrame());
        return;
    }
    CloseTopLayer();
    engine::GameObject* go = engine::Resources::HasTemplate(EventStoryPopup::kTemplatePath)
                                 ? engine::Resources::Instantiate(EventStoryPopup::kTemplatePath)
                                 : nullptr;
    auto* story = go ? go->GetComponentInChildren<EventStoryPopup>(true) : nullptr;
    // The wave is already paid for, so a missing template or component only drops the story and
    // the scene loads anyway.
    if (!story) {
        LoadChallenge();
        return;
    }
    story->OpenFromColosseumEvent = true;
    story->Initialize(eventDefinition, first ? 1 : 2, [] { LoadChallenge(); });
}

engine::Routine ColliseumUIEventLayout::LoadAtEndOfFrame() {
    co_await engine::EndOfFrame();
    // The coroutine belongs to a card in the window being closed, so both calls run in one step
    // with no wait between them.
    CloseTopLayer();
    LoadChallenge();
}

void ColliseumUIEventLayout::OpenHeroRequired() {
    // Without the pop-up's template the arena window stays open; it is closed only once the pop-up
    // has been created.
    if (!engine::Resources::HasTemplate(ColliseumHeroRequired::kTemplatePath)) return;
    engine::GameObject* go = engine::Resources::Instantiate(ColliseumHeroRequired::kTemplatePath);
    if (auto* popup = go ? go->GetComponentInChildren<ColliseumHeroRequired>(true) : nullptr)
        popup->Initialize(eventDefinition.heroName);
    CloseTopLayer();
}

// --- window ---------------------------------------------------------------------------

std::vector<EventDefinition> ColliseumUiController::OrderEvents(const std::vector<EventDefinition>& events) {
    std::vector<EventDefinition> open, done;
    // Splitting first keeps completed events last whatever their end date. A permanent, B timed, C
    // completed and D timed come out as B, D, A, C.
    for (const auto& e : events) (PSC::IsEventCompleted(e) ? done : open).push_back(e);
    std::stable_sort(open.begin(), open.end(), [](const EventDefinition& a, const EventDefinition& b) {
        // True only for a timed event against a permanent one. Two of the same kind compare as
        // equal, and the stable sort then keeps their load order.
        return (a.eventEndDate != 0) && (b.eventEndDate == 0);
    });
    open.insert(open.end(), done.begin(), done.end());
    return open;
}

void ColliseumUiController::OnEnable() {
    // This handle is how the window later knows whether it is on top, for the back key and for the
    // close button alike.
    if (UILayersController* layers = UpgradeWindowHooks::Layers()) layer = layers->AddLayer(gameObject(), false);
    if (SfxUIController* sfx = UpgradeWindowHooks::Sfx()) sfx->PlaySound(SfxUI::ClickDefault);
    UpdateTicketsCounter();
    TarvelEventHandler::onColliseumTicketsChanged.AddCallback(engine::Bind(this, &ColliseumUiController::UpdateTicketsCounter));
}

void ColliseumUiController::OnDisable() {
    TarvelEventHandler::onColliseumTicketsChanged.RemoveCallback(
        engine::Bind(this, &ColliseumUiController::UpdateTicketsCounter), true);
}

void ColliseumUiController::Start() {
    if (MainController* main = UpgradeWindowHooks::Main()) main->HideOffer();
    BuildList();
}

void ColliseumUiController::BuildList() {
    // The list is built once per window; on later openings the existing cards refill themselves in
    // OnEnable.
    if (built_) return;
    built_ = true;
    availableEvents.clear();
    if (ColliseumEventsManager* arena = ColliseumEventsManager::Instance()) {
        std::vector<EventDefinition> shown;
        for (const auto& e : arena->GetColliseumEvents())
            if (ColliseumEventsManager::IsEventAvailable(e)) shown.push_back(e);
        availableEvents = OrderEvents(shown);
    }
    for (const auto& event : availableEvents) {
        // Without a usable template no card can be made at all, so the loop ends; a template that
        // lacks the card component skips just that event.
        if (LayoutsTemplate.empty() || !engine::Resources::HasTemplate(LayoutsTemplate)) break;
        engine::GameObject* go = engine::Resources::Instantiate(
            LayoutsTemplate, EventsLayoutContainer ? EventsLayoutContainer->transform() : nullptr);
        go->name = "EventCard_" + event.eventID;
        auto* card = go->GetComponentInChildren<ColliseumUIEventLayout>(true);
        if (!card) continue;
        // Each card's controls are named after its event.
        if (card->TicketsPlayButton) card->TicketsPlayButton->gameObject()->name = "ButtonPlayTicket_" + event.eventID;
        if (card->AdsPlayButton) card->AdsPlayButton->gameObject()->name = "ButtonPlayAd_" + event.eventID;
        card->Populate(event);
        cards.emplace_back(card);
    }
    if (scrollRect) scrollRect->SetHorizontalNormalizedPosition(0);
    UpdateTicketsCounter();
}

void ColliseumUiController::UpdateTicketsCounter() {
    SetText(TicketsCounter, engine::Numbers::Grouped(static_cast<float>(PSC::ColliseumTickets())));
}

void ColliseumUiController::LateUpdate() {
    ColliseumEventsManager* arena = ColliseumEventsManager::Instance();
    // With no timer, or a negative value on it, the label keeps its last text.
    if (arena && arena->TicketsTimer && arena->TicketsTimer->currentValue >= 0)
        SetText(TicketsRenovationLabel,
                "+" + std::to_string(ConfigPrefsController::ColliseumEventsMaxTickets) + " " +
                    engine::Localization::Get("TICKETS/timer") + " " +
                    TarvelTimeUtils::GetFormattedSecondsAsClock(arena->TicketsTimer->currentValue));
    if (UILayersController* layers = UpgradeWindowHooks::Layers(); layers && layers->TakeBackKey(layer))
        ButtonPressClose();
}

void ColliseumUiController::ButtonPressClose() {
    UILayersController* layers = UpgradeWindowHooks::Layers();
    // A press while another window lies on top is ignored, because CloseLastLayer would close that
    // one instead. Without a layers controller the window simply deactivates itself.
    if (layers && !layers->IsCurrentLayer(layer)) return;
    if (SfxUIController* sfx = UpgradeWindowHooks::Sfx()) sfx->PlaySound(SfxUI::ClickClose);
    if (layers)
        layers->CloseLastLayer();
    else
        gameObject()->SetActive(false);
}
