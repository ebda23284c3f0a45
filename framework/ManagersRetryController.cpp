/*
 * Brings ads back through a cycle of timer and callbacks. Evaluate arms the timer, Update lets it
 * run out and starts a retry, and the On...Retried handlers either go on to the next step or call
 * Evaluate to arm it again. Connectivity has to be available before ads are restarted.
 */
#include "framework/ManagersRetryController.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "framework/LogHelper.h"
#include "services/ConectivityManager.h"
#include "services/PlatformServicesManager.h"

ILoadable* ManagersRetryController::AdsManagerInstance() {
    // An installed finder has the last word, even when it returns null.
    if (FindAdsManager) return FindAdsManager();
    for (ILoadable* loadable : engine::FindObjectsOfType<ILoadable>(true))
        if (loadable->TypeName() == "AdsManager") return loadable;
    return nullptr;
}

void ManagersRetryController::Awake() { engine::DontDestroyOnLoad(gameObject()); }

void ManagersRetryController::OnEnable() {
    if (activated_) return;
    activated_ = true;
    Evaluate();
}

void ManagersRetryController::Evaluate() {
    PlatformServicesManager* services = PlatformServicesManager::Instance();
    ILoadable* ads = AdsManagerInstance();
    // Without an ads manager there is nothing to bring back.
    _retryConnection = services && services->IsAvailable && ads && !ads->IsAvailable;
}

void ManagersRetryController::Update() {
    if (!_retryConnection) return;
    _retryCounter += engine::Time::deltaTime();
    if (_retryCounter < _retryTimer) return;
    _retryCounter = 0.0f;
    // Disarmed while an attempt is under way, so that a slow manager is not started again; a
    // failed attempt rearms it through Evaluate.
    _retryConnection = false;
    ConectivityManager* connectivity = ConectivityManager::Instance();
    if (connectivity && connectivity->IsAvailable) RetryAds();
    else RetryConnectivity();
}

void ManagersRetryController::RetryConnectivity() {
    ConectivityManager* connectivity = ConectivityManager::Instance();
    if (!connectivity) return;
    ++connectivityRetries_;
    // Subscribed before StartLoading, because a manager may report its result at once, inside that
    // call.
    connectivity->OnFinishedLoading.Add(engine::Bind(this, &ManagersRetryController::OnConnectivityRetried));
    connectivity->StartLoading(true);
}

void ManagersRetryController::OnConnectivityRetried(std::string) {
    ConectivityManager* connectivity = ConectivityManager::Instance();
    if (!connectivity) return;
    // Each retry adds the handler anew, so it is removed after every report; otherwise later
    // reports would reach it more than once.
    connectivity->OnFinishedLoading.Remove(engine::Bind(this, &ManagersRetryController::OnConnectivityRetried));
    // Success goes straight on to ads without another wait. Failure starts a full new interval, as
    // the counter was zeroed when this one ran out.
    if (connectivity->IsAvailable) RetryAds();
    else Evaluate();
}

void ManagersRetryController::RetryAds() {
    ILoadable* ads = AdsManagerInstance();
    if (!ads) return;
    ++adsRetries_;
    ads->OnFinishedLoading.Add(engine::Bind(this, &ManagersRetryController::OnAdsRetried));
    ads->StartLoading(true);
}

void ManagersRetryController::OnAdsRetried(std::string) {
    ILoadable* ads = AdsManagerInstance();
    if (!ads) return;
    ads->OnFinishedLoading.Remove(engine::Bind(this, &ManagersRetryController::OnAdsRetried));
    // When ads are available nothing rearms the timer, and the cycle ends.
    if (!ads->IsAvailable) Evaluate();
}
