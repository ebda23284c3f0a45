#pragma once
// The base of the windows that pay for a rewarded video: while the object
// exists it hears every rewarded video that finishes (whoever asked for it),
// and is told once the video closes whether the reward was earned. With the
// default ad service the close is handled at the end of a later frame, so a
// reward raised just before the close has landed.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

class RewardedVideoWatcher : public engine::Component {
public:
    void Awake() override;
    void OnDestroy() override;

    bool _userEarnedReward = false;

protected:
    // `deferred`: the default ad service's path (the close waited for the end of a frame).
    virtual void OnVideoClosed(bool earned, bool deferred) = 0;
    // True when the active ad service is the default one.
    static bool DefaultServiceActive();

private:
    void OnUserEarnedReward();
    void OnRewardedClosed();
    engine::Routine CloseAtEndOfFrame();
    bool subscribed_ = false;
};
