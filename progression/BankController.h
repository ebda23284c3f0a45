#pragma once
// The bank's offline income: while the player is away the bank earns the
// colony income per minute times its level's factor, counted by the server
// clock from the last stamp and held up to a full bank (six hours). The game
// stamps the bank every 10 s of game time; the stamp also reschedules the
// "bank is full" notification. The pending gold is paid from the bank button,
// with a video bonus when the bank is filled enough.
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

class LocalNotificationsManager;
class ServerTimeManager;
class UIBankIcon;
class UIController;

class BankController : public engine::Component {
public:
    static constexpr const char* KeyTimeStamp = "bankCheckTimeStamp";
    static constexpr const char* KeyBankCheckLevel = "bankCheckLevel";
    static constexpr const char* KeyMoneyPerMinute = "bankCheckColoniesIncome";
    static constexpr const char* KeyPendingReward = "bankCheckPendingReward";
    static constexpr const char* KeyBankNotification = "bankNotification";
    static constexpr int BANK_NOTIFICATION_ID = 3;
    static constexpr const char* kMoneyRewardPath = "Canvas/CanvasMoneyReward";
    // The bank button's state icon, put on the display's bank button.
    static constexpr const char* kIconPath = "Canvas/BankIcon";

    // The offline income has been worked out since it was last cleared; it
    // outlives the main scene.
    static inline bool rewardCalculated = false;

    // The server clock as the bank sees it. Unset members read the game's
    // ServerTimeManager; tests replace them.
    struct Clock {
        std::function<bool()> available;
        std::function<bool()> paused;
        std::function<double()> now;
    };
    static inline Clock clock;

    bool isChecked = false;
    float minimumMinutesNeeded = 1.0f;
    float timeToCheckStatusFlag = 10.0f;
    float _timeToCheckStatus = 0.0f;
    float _bankVideoRewardedTimer = 10.0f;
    float _bankVideoRewardedCounter = 0.0f;
    // A rewarded video is ready now; none has been for the whole wait.
    bool _bankVideoRewardedLoaded = false;
    bool _bankVideoRewardedTimeout = false;

    bool BankVideoRewardedLoaded() const { return _bankVideoRewardedLoaded; }
    bool BankVideoRewardedTimeout() const { return _bankVideoRewardedTimeout; }

    void Initialize();
    void CheckStatus();
    void ForceStatus() { CheckStatus(); }
    // The pending reward, or -1 while nothing is computed or nothing is pending.
    int GetRewardAccumulated() const;
    bool IsReady() const { return rewardCalculated; }
    bool CheckTimeRetrieverInitialized() const { return ClockAvailable(); }
    static float GetRewardPerMinute(int bankLevel);
    // The cap of a level; -1 is the level of the last stamp.
    static int GetMaxReward(int bankLevel);
    void PayReward(bool giveExtra);
    void CheckReward();

    // What the home screen's bank button does, in this order: nothing while a
    // victory reward waits; collect (or first offer the video bonus, or wait
    // for a video) when gold is pending; else the bank window, or the
    // "connection required" message while the server time is unknown.
    enum class ButtonAction { None, Wait, OfferVideo, Collect, OpenWindow, NoConnection };
    ButtonAction DecideButton(bool idleLocked) const;
    ButtonAction PressBankButton(bool idleLocked);

    // The icon on the bank button (it sets itself).
    engine::Ref<UIBankIcon> uiBankIcon;

    // The gold that time away adds to a pending reward: minutes clamped to a
    // full bank, nothing for a minute or less, the total capped.
    static int AccruedReward(double minutes, float incomePerMinute, int level, int pending, int cap);

    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool focus) override;
    void OnDestroy() override;

    static void ResetForTests();

private:
    bool ClockAvailable() const;
    bool ClockPaused() const;
    double ClockNow() const;
    void SaveBankStamp();
    void SetNotification();
    void OnTimeRetrieved();

    bool _isInitialized = false;
    bool timeCallbackAdded_ = false;
    engine::Ref<ServerTimeManager> _serverTimeManager;
    engine::Ref<LocalNotificationsManager> _localNotificationsManager;
    engine::Ref<UIController> _uiController;
};
