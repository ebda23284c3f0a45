#pragma once
// After start-up, keeps restarting the connectivity and ads managers every 20
// seconds of game time, connectivity first, while the platform's game services
// work and ads do not. Once ads are available (or while game services are
// missing) it stays idle. Persistent; ConnectivityRetryManager makes the one.
#include <functional>

#include "engine/Component.h"
#include "framework/ILoadable.h"

class ManagersRetryController : public engine::Component {
public:
    bool _retryConnection = false;
    float _retryCounter = 0.0f;
    float _retryTimer = 20.0f;

    // The ads manager. Left unset in the game: the ILoadable whose class is
    // AdsManager is looked up among the objects (tests script it).
    static inline std::function<ILoadable*()> FindAdsManager;
    static ILoadable* AdsManagerInstance();

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    int ConnectivityRetries() const { return connectivityRetries_; }
    int AdsRetries() const { return adsRetries_; }

private:
    void Evaluate();
    void RetryConnectivity();
    void RetryAds();
    void OnConnectivityRetried(std::string id);
    void OnAdsRetried(std::string id);

    bool activated_ = false;
    int connectivityRetries_ = 0;
    int adsRetries_ = 0;
};
