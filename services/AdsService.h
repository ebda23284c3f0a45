#pragma once
// The ad services the ads manager chooses between. The base answers "nothing
// available" to everything; each service works over its own SDK stand-in.
//
// Dispose cuts a service off from its SDK: it unsubscribes every handler,
// destroys the ads it holds and ignores results still on their way. The manager
// disposes a service before it replaces it, so a dropped service never pays a
// reward or reports the end of loading.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Delegate.h"

class IAdsService {
public:
    virtual ~IAdsService() = default;
    virtual void Initialize(std::function<void(bool)> callback, const std::vector<int>& adTypes) = 0;
    virtual bool IsAdAvailable(int adType) = 0;
    virtual bool ShowInterstitial(const std::string& placementId) = 0;
    virtual bool ShowVideoReward(const std::string& placementId) = 0;
    virtual bool ShowBanner(int bannerType) = 0;
    virtual void HideBanner(int bannerType) = 0;
};

class AdsService : public IAdsService {
public:
    int _maxInterstitialsTries = 10;
    int _currentInterstitialTries = 0;
    static inline engine::Event<> OnMaxInterstitialRetriesReached;

    void Initialize(std::function<void(bool)> callback, const std::vector<int>& adTypes) override {
        if (callback) callback(false);
    }
    virtual void RequestRewardedVideo() {}
    virtual void RequestInterstitial() {}
    bool IsAdAvailable(int adType) override { return false; }
    bool ShowInterstitial(const std::string& placementId) override { return false; }
    bool ShowVideoReward(const std::string& placementId) override { return false; }
    bool ShowBanner(int bannerType) override { return false; }
    void HideBanner(int bannerType) override {}
    virtual void NotifyApplicationPause(bool isPaused) {}
    virtual bool SupportsRewardedInterstitials() { return false; }
    virtual void RequestRewardedInterstitial() {}
    virtual bool ShowRewardedInterstitial(const std::string& placementId) { return false; }

    virtual void Dispose() { alive_.reset(); }
    bool Disposed() const { return !alive_; }

protected:
    // Results hold a weak copy; once disposed they find it expired.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// What the services send to the crash reporter (never an ad unit id).
void SendAdsCrashLine(const std::string& line);
