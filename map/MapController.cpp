/*
 * Awake finds the collaborators, numbers the icons and sets their visibility before the controller
 * registers itself; Start then deals with what the last battle left behind, such as a defence to
 * pay. UpdateMapStatus copies the saved conquests into the icons and then shows them according to
 * mapMode, so it has to run again after either changes. Update turns the first pointer's touches
 * into press, leave and tap calls, with pressedIcon_ and pressedLeft_ carrying one press across
 * frames.
 */
#include "map/MapController.h"

#include <algorithm>

#include "battle/hooks/BankHooks.h"
#include "battle/hooks/HeroHooks.h"
#include "battle/hooks/HomeRewardHooks.h"
#include "battle/hooks/OfferHooks.h"
#include "battle/hooks/StoreHooks.h"
#include "battle/TimeController.h"
#include "battle/TutorialController.h"
#include "engine/Camera.h"
#include "engine/EventSystem.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/Tween.h"
#include "framework/TarvelEngine.h"
#include "framework/TarvelInjector.h"
#include "map/CityIcon.h"
#include "map/UIMapController.h"
#include "services/AchievementsController.h"
#include "services/AdsManager.h"
#include "services/AnalyticEvents.h"
#include "state/ConfigPrefsController.h"
#include "state/EnemyPrefsController.h"
#include "state/PlayerSaveController.h"

using PSC = PlayerSaveController;
using C = ConfigPrefsController;

// An index outside the array and an empty entry both give nullptr, so callers need a single test.
CityIcon* MapController::City(int index) const {
    if (index < 0 || index >= static_cast<int>(citiesArray.size())) return nullptr;
    return citiesArray[static_cast<size_t>(index)].get();
}

void MapController::Awake() {
    if (!uiMapController) uiMapController = GetComponent<UIMapController>();
    if (!tutorialController) tutorialController = GetComponent<TutorialController>();
    achievementsController = TarvelInjector::the().TryGet<AchievementsController>();
    tarvelEngine = TarvelInjector::the().TryGet<TarvelEngine>();
    timeController = TarvelInjector::the().TryGet<TimeController>();
    // Read once, before step 20 is activated: UpdateMapStatus below must still see that the map
    // opened on step 19, even if the current step has moved on.
    const int step = TutorialController::CurrentStep();
    if (step == 19)
        if (auto* tutorial = tutorialController.get()) tutorial->ActivateStep(20);
    if (auto* time = timeController.get()) time->SetNormalSpeed();
    C::PrepareTranslations();
    InitializeMap();
    UpdateMapStatus(step == 19);
    TarvelInjector::the().SetObject<MapController>(this);
}

void MapController::Start() {
    if (auto* achievements = achievementsController.get()) achievements->CheckAchievementsMap();
    TryShowInterstitial();
    if (ComingFromDefenceVictory) WonDefenceColony();
    if (OfferHooks::Get().HasOfferPacksManager()) OfferHooks::Get().TryShowOfferPack();
}

void MapController::OnDestroy() {
    // Another instance may have registered since; the comparison keeps this one from removing its
    // successor.
    if (TarvelInjector::the().TryGet<MapController>() == this) TarvelInjector::the().RemoveObject<MapController>(false);
}

void MapController::InitializeMap() {
    // An empty entry is skipped but still uses up its number, so later icons keep the index that
    // matches their saved conquest.
    for (size_t i = 0; i < citiesArray.size(); ++i)
        if (auto* icon = citiesArray[i].get()) icon->Initialize(static_cast<int>(i));
}

void MapController::Pulse(int city, float scale) {
    CityIcon* icon = City(city);
    if (!icon) return;
    // The loop below never ends by itself, so a running tween is stopped first; otherwise a second
    // Pulse would leave two of them scaling the same icon.
    engine::Tween::Kill(icon->transform()->gameObject());
    engine::Tween::Scale(icon->transform(), scale, 1.0f)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

void MapController::UpdateMapStatus(bool isTutorial) {
    for (size_t i = 0; i < citiesArray.size(); ++i)
        if (auto* icon = citiesArray[i].get())
            icon->isConquered = i < PSC::CitiesConquered.size() && PSC::CitiesConquered[i];

    if (mapMode == MapMode::Invasion) {
        // The tutorial map shows just the home city and its first target, and returns before links
        // could reveal more.
        if (isTutorial) {
            if (CityIcon* home = City(0)) home->SetStatus(true, MapMode::Invasion);
            if (CityIcon* first = City(1)) first->SetStatus(true, mapMode);
            Pulse(1, 0.25f);
            return;
        }
        // This pass only turns icons on; one that is neither conquered nor linked keeps the status
        // it had. If city 5 is conquered and links to 6, both are shown while 6 stays unconquered.
        // An icon linked from several conquered cities gets the call several times.
        for (size_t i = 0; i < citiesArray.size(); ++i) {
            CityIcon* icon = citiesArray[i].get();
            if (!icon || !icon->isConquered) continue;
            icon->SetStatus(true, mapMode);
            for (auto& linked : icon->citiesConnected)
                if (CityIcon* l = linked.get()) l->SetStatus(true, mapMode);
        }
        // Runs after the reveal pass, so city 1 is shown and pulsing even when no conquered city
        // links to it.
        if (TutorialController::CurrentStep() == 23) {
            if (CityIcon* first = City(1)) first->SetStatus(true, mapMode);
            Pulse(1, 0.65f);
            if (auto* tutorial = tutorialController.get()) tutorial->ActivateStep(24);
        }
        return;
    }
    // Unlike the invasion pass, this one gives every present icon an explicit status, which hides
    // those that an earlier invasion view had revealed.
    for (auto& ref : citiesArray)
        if (CityIcon* icon = ref.get()) icon->SetStatus(icon->isConquered, mapMode);
}

void MapController::ChangeMapMode() {
    if (mapMode == MapMode::DefendColony) {
        mapMode = MapMode::Invasion;
    } else {
        mapMode = MapMode::DefendColony;
        HomeRewardHooks::Get().DestroyVictories();
    }
    UpdateMapStatus(false);
}

void MapController::TryShowInterstitial() {
    // Step 27 done: the first-run tutorial is over.
    if (!TutorialController::forceTutorialDone && !PSC::tutorialSteps[27]) return;
    // Both thresholds must be reached: enough waves played and a high enough interstitial counter.
    if (PSC::playerWave() < C::adsWaveStart || C::adsInterstitialCounter < C::adsWaveFlag) return;
    if (engine::PlayerPrefs::GetInt("vipUser", 0) != 0) return;
    using Requested = AdsInterstitialsRequestedAnalyticEvent;
    using Impression = AdsInterstitialsImpressionAnalyticEvent;
    // The request is counted before the ad manager is looked up, so it is sent even when no ad can
    // be shown; the impression needs ShowInterstitial to return true.
    Requested::Instance()->Send(Requested::Sources::MAP);
    AdsManager* ads = AdsManager::Instance();
    if (ads && ads->ShowInterstitial("")) Impression::Instance()->Send(Impression::Sources::MAP);
}

void MapController::WonDefenceColony() {
    // Cleared ahead of the checks below, so a defence they reject is not tried again the next time
    // the map opens.
    ComingFromDefenceVictory = false;
    const int city = EnemyPrefsController::LevelIndex;
    // City 0 is refused along with indices outside the save; the array accesses below depend on
    // this range.
    if (city < 1 || city >= PSC::kCities) {
        engine::Log::Error("MapController: a won defence of city " + std::to_string(city) + " pays nothing");
        return;
    }
    // A reference, so holding the count at 3 changes the saved value itself and not a copy.
    int& stars = PSC::CitiesStars[static_cast<size_t>(city)];
    if (stars > 3) {
        // A colony holds at most 3 stars; a fourth would read past the reward table.
        engine::Log::Warning("MapController: colony " + std::to_string(city) + " had " + std::to_string(stars) +
                             " stars; held at 3");
        stars = 3;
        PSC::SaveCitiesConquered();
    }
    if (stars < 1) {
        engine::Log::Error("MapController: a won defence left colony " + std::to_string(city) + " without a star");
        return;
    }
    // The count is the one after the win, hence the minus one. The defence window offers entry 1
    // to a colony with 1 star; once the win has made that 2, 2 - 1 pays the same entry.
    const int reward = C::colonyCrystalsReward[static_cast<size_t>(stars - 1)];
    PSC::AddGems(reward);
    // The checkpoint follows the gems directly, ahead of the event and the display, which merely
    // report the payment.
    PSC::CheckpointSave();
    EarnedGemsAnalyticEvent::Instance()->Send(EarnedGemsAnalyticEvent::Sources::DEFENDING_COLONY, PSC::playerWave(),
                                              static_cast<float>(reward));
    if (auto* display = uiMapController.get()) display->GiveCrystals(reward);
}

// --- touches on the icons -------------------------------------------------------------------

CityIcon* MapController::IconUnder(engine::Vec2 screenPoint) const {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return nullptr;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(cam->ScreenPointToRay(screenPoint), hit)) return nullptr;
    // The ray may hit a collider on a child object, so the search climbs the parents until it
    // meets a CityIcon. A hit on anything without one above it counts as no icon.
    for (engine::Transform* t = hit.transform(); t; t = t->parent())
        if (auto* icon = t->gameObject()->GetComponent<CityIcon>()) return icon;
    return nullptr;
}

void MapController::Update() { RouteWorldTouches(); }

void MapController::RouteWorldTouches() {
    engine::EventSystem* events = engine::EventSystem::current();
    if (!events) return;
    for (const engine::WorldTouch& touch : events->worldTouches()) {
        if (touch.pointerId != 0) continue;
        switch (touch.phase) {
            case engine::TouchPhase::Began:
                // A press on empty map stores null, and the later phases of that touch then do
                // nothing, even if the finger slides onto an icon.
                pressedIcon_ = IconUnder(touch.position);
                pressedLeft_ = false;
                if (CityIcon* icon = pressedIcon_.get()) icon->OnPointerPressed();
                break;
            case engine::TouchPhase::Moved:
            case engine::TouchPhase::Stationary:
                // The leave is reported once per press: pressedLeft_ stays set even if the finger
                // comes back, so moving in and out does not repeat it.
                if (CityIcon* icon = pressedIcon_.get(); icon && !pressedLeft_ && IconUnder(touch.position) != icon) {
                    pressedLeft_ = true;
                    icon->OnPointerLeft();
                }
                break;
            case engine::TouchPhase::Ended:
            case engine::TouchPhase::Canceled: {
                CityIcon* icon = pressedIcon_.get();
                // Forgotten before the handlers run, so the press is over whatever they do; the
                // local pointer carries the icon through this case.
                pressedIcon_.reset();
                if (!icon) break;
                // pressedLeft_ plays no part in the tap: a finger that slid off and returned
                // before lifting still taps. When the press ends elsewhere or is cancelled, the
                // icon is told of the leave unless it already was.
                if (touch.phase == engine::TouchPhase::Ended && IconUnder(touch.position) == icon)
                    icon->OnTap();
                else if (!pressedLeft_)
                    icon->OnPointerLeft();
                break;
            }
        }
    }
}
