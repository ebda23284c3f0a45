#pragma once
// The game's persistent engine object: counts the total play time and the time
// since the last cloud save in real time, and decides whether an autosave may
// run when gameplay asks for one. The first one made stays for the whole run;
// a later copy destroys itself at once.
#include <functional>

#include "engine/Component.h"
#include "framework/TarvelSignal.h"

class TarvelEngine : public engine::Component {
public:
    static constexpr int kTweenCapacity = 500;
    static constexpr int kAutoSaveTutorialStep = 26;

    // The cloud half of the autosave: LoginManager's CloudSaveGame, installed by
    // content/GameHooks.cpp (it writes the cloud save and resets the counter only while game
    // services are available). Unset: no cloud save, the counter keeps running.
    static inline std::function<void()> CloudSaveGame;

    bool _initializing = true;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    // A checkpoint save and a cloud save, once 90 s have passed since the last
    // cloud save and the tutorial is far enough.
    void AutoSave();
    void AddPlayTime(float timeInSeconds);

    bool IsDuplicate() const { return duplicate_; }

private:
    bool duplicate_ = false;
};

// The share sheet and store pages. The addresses are settings ("social.storeLink",
// "social.developerPage", "social.webSite"); an unset one is logged and nothing opens.
class TarvelEngineSocial {
public:
    static constexpr const char* kGameTitle = "Orvanthe";
    static void ShareAllMedia();
    static void RateApp();
    static void MoreGames();
    static void WebPage();
};

enum class ComponentStatus { OFF = 0, INITIALIZING = 1, INITIALIZED = 2, ERROR = 3, TIME_OUT = 4 };

// A status-carrying component base (nothing in the game derives from it yet).
class AbstractTarvelEngineComponent : public engine::Component {
public:
    ComponentStatus status() const { return _status; }
    // Raises onStatusChange with the value, also when it did not change.
    void status(ComponentStatus value) {
        _status = value;
        onStatusChange.Dispatch(value);
    }
    bool GetComponentDoneLoading() const {
        return _status == ComponentStatus::INITIALIZED || _status == ComponentStatus::ERROR ||
               _status == ComponentStatus::TIME_OUT;
    }
    void CheckStatusTimedout(float time, float timeoutTime) {
        if (time > timeoutTime && canBeTimedout) status(ComponentStatus::TIME_OUT);
    }
    void TryLogDebugInfo(const std::string&) {}
    void TryLogDebugError(const std::string&) {}

    TarvelTypedSignal<ComponentStatus> onStatusChange;
    bool canBeTimedout = true;
    std::string loadingText;

protected:
    TarvelEngine* tarvelEngine = nullptr;
    bool debugEnabled = false;

private:
    ComponentStatus _status = ComponentStatus::OFF;
};
