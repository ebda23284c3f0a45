#pragma once
// The arena window (Window::Colliseum): one card per available event, the
// ticket count and the time to the next refill. A card plays the event's next
// wave for a ticket or, with no ticket left, for a rewarded video (at most
// ColliseumEventsManager::kMaxAdPlays a renewal period); the first and the last
// wave of an event are introduced by its story.
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "framework/UILayersController.h"
#include "liveops/EventDefinition.h"

class ColliseumUIEventLayout : public engine::Component {
public:
    enum class PlayStatus { PlayForTicket = 0, PlayForAd = 1, Disabled = 2 };
    static constexpr const char* PORTRAITS_PATH = "Sprites/Colliseum/";
    static constexpr float kAdRecheckSeconds = 5.0f;

    engine::Ref<engine::Text> EventPlayButtonLabel, EventPlayButtonLabelAds;
    engine::Ref<engine::Text> TitleLabel, EventProgressLabel;
    engine::Ref<engine::Image> EventPortrait;
    engine::Ref<engine::GameObject> subtitleBanner;
    std::vector<engine::Ref<engine::GameObject>> objectsToHideOnCompleted;
    std::vector<engine::Ref<engine::GameObject>> objectsToShowOnCompleted;
    engine::Ref<engine::Button> TicketsPlayButton, AdsPlayButton;
    engine::Ref<engine::Button> ResetButton;   // may be absent

    EventDefinition eventDefinition;
    bool hasEvent = false;
    int waveToPlay = 0;
    int playerEventProgress = 0;
    // A video this card asked for has paid; cleared at every request.
    bool userEarnedReward = false;
    PlayStatus currentPlayStatus = PlayStatus::Disabled;
    float timer = 0.0f;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    void Populate(const EventDefinition& event);
    void PlayEventForTicket();
    void PlayEventForAd();
    void ResetEventProgress();
    void EvaluatePlayStatus();

    // Whether the hero an event needs is owned (its HeroeType name, level > 0).
    static bool IsHeroOwned(const std::string& heroName);
    // The status a card shows for these counts.
    static PlayStatus StatusFor(int tickets, int viewedAds, bool videoReady);
    // Whether a video request of this card is waiting for its end.
    bool AwaitingVideo() const { return awaitingVideo_; }

private:
    void Play(bool withTicket);
    void OpenHeroRequired();
    void OnUserEarnedReward();
    void OnRewardedClosed();
    void UnsubscribeAds();
    engine::Routine PayAtEndOfFrame();
    engine::Routine LoadAtEndOfFrame();
    void Fill();
    bool awaitingVideo_ = false;
};

class ColliseumUiController : public engine::Component {
public:
    engine::Ref<engine::GameObject> EventsLayoutContainer;
    std::string LayoutsTemplate;   // template path of a card
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::Text> TicketsCounter, TicketsRenovationLabel;
    std::vector<EventDefinition> availableEvents;
    std::vector<engine::Ref<ColliseumUIEventLayout>> cards;
    UILayer layer;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void LateUpdate() override;

    void ButtonPressClose();
    void UpdateTicketsCounter();

    // The window's order: events not completed, timed ones before permanent
    // ones, then the completed events; each group in load order.
    static std::vector<EventDefinition> OrderEvents(const std::vector<EventDefinition>& events);

private:
    void BuildList();
    bool built_ = false;
};
