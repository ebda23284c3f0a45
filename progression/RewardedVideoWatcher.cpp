/*
 * Joins the ads manager's separate reward and close events into one OnVideoClosed call. The reward
 * event only sets a flag, and the close event passes that flag on, at once or by way of the
 * main-thread queue and a coroutine. A derived class that overrides Awake has to call this one, or
 * it hears neither event.
 */
#include "progression/RewardedVideoWatcher.h"

#include "engine/MainThreadQueue.h"
#include "services/AdsManager.h"
#include "services/DefaultMediationService.h"

void RewardedVideoWatcher::Awake() {
    AdsManager::OnUserEarnedReward.Add(engine::Bind(this, &RewardedVideoWatcher::OnUserEarnedReward));
    AdsManager::OnRewardedClosed.Add(engine::Bind(this, &RewardedVideoWatcher::OnRewardedClosed));
    subscribed_ = true;
}

void RewardedVideoWatcher::OnDestroy() {
    if (!subscribed_) return;
    subscribed_ = false;
    AdsManager::OnUserEarnedReward.Remove(engine::Bind(this, &RewardedVideoWatcher::OnUserEarnedReward));
    AdsManager::OnRewardedClosed.Remove(engine::Bind(this, &RewardedVideoWatcher::OnRewardedClosed));
}

bool RewardedVideoWatcher::DefaultServiceActive() {
    AdsManager* ads = AdsManager::Instance();
    return ads && dynamic_cast<DefaultMediationService*>(ads->adsService()) != nullptr;
}

void RewardedVideoWatcher::OnUserEarnedReward() { _userEarnedReward = true; }

void RewardedVideoWatcher::OnRewardedClosed() {
    if (!DefaultServiceActive()) {
        OnVideoClosed(_userEarnedReward, false);
        return;
    }
    // The queue holds a Ref, so if the object is destroyed before its turn comes, the close is
    // dropped.
    engine::MainThreadQueue::Post([self = engine::Ref<RewardedVideoWatcher>(this)] {
        if (RewardedVideoWatcher* watcher = self.get()) watcher->StartCoroutine(watcher->CloseAtEndOfFrame());
    });
}

engine::Routine RewardedVideoWatcher::CloseAtEndOfFrame() {
    co_await engine::EndOfFrame();
    // The flag is read after the wait, so a reward that arrives in the meantime still counts.
    OnVideoClosed(_userEarnedReward, true);
}
