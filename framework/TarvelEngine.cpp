/*
 * Keeps one engine object alive across scenes and feeds real time into counters that live as
 * statics in PlayerSaveController. Awake settles which copy stays, and the later callbacks test
 * its duplicate_ flag. OnEnable then clears _initializing, without which Update counts nothing.
 * AutoSave reads the counter Update advances, but runs only when called. The social functions
 * share no state with the engine.
 */
#include "framework/TarvelEngine.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"
#include "engine/Tween.h"
#include "framework/LogHelper.h"
#include "framework/TarvelInjector.h"
#include "platform/DeviceInfo.h"
#include "platform/Settings.h"
#include "state/ConfigPrefsController.h"
#include "state/PlayerSaveController.h"

void TarvelEngine::Awake() {
    // An entry counts as present even after its object is gone, so OnDestroy has to drop it before
    // another engine can take over.
    if (TarvelInjector::the().HasInstance<TarvelEngine>()) {
        duplicate_ = true;
        engine::Destroy(gameObject());
        return;
    }
    engine::DontDestroyOnLoad(gameObject());
    // Callbacks waiting for the engine run inside this call, before the version and play time
    // below are set.
    TarvelInjector::the().SetObject<TarvelEngine>(this);
    PlayerSaveController::applicationVersion = platform::DeviceInfo::ApplicationVersion();
    auto stored = engine::PlayerPrefs::Store().TryGetFloat("playTime");
    // A stored NaN or infinity would survive every later addition, so it restarts the count at 0.
    PlayerSaveController::playTime = stored && std::isfinite(*stored) ? *stored : 0.0f;
}

void TarvelEngine::OnEnable() {
    // Clearing _initializing below makes this a one-time step: enabling the object again does not
    // take savedVersion anew.
    if (duplicate_ || !_initializing) return;
    PlayerSaveController::savedVersion = PlayerSaveController::GetCurrentVersion();
    _initializing = false;
    if (auto* tweens = engine::TweenSystem::Get()) tweens->SetCapacity(kTweenCapacity);
}

void TarvelEngine::Update() {
    if (_initializing || duplicate_) return;
    // Real time: the counters run on while a battle is paused or sped up.
    const float dt = engine::Time::unscaledDeltaTime();
    PlayerSaveController::timeSaveCounter += dt;
    AddPlayTime(dt);
}

void TarvelEngine::AddPlayTime(float timeInSeconds) { PlayerSaveController::playTime += timeInSeconds; }

void TarvelEngine::AutoSave() {
    const bool due = PlayerSaveController::timeSaveCounter >= ConfigPrefsController::autoSaveTime;
    if (!due || !PlayerSaveController::tutorialSteps[kAutoSaveTutorialStep]) return;
    PlayerSaveController::CheckpointSave();
    // The checkpoint comes first and does not depend on the hook. Nothing here resets the counter,
    // so until the hook does, each further call saves again.
    if (CloudSaveGame) CloudSaveGame();
}

void TarvelEngine::OnDestroy() {
    if (duplicate_) return;   // the engine that stays keeps its registration
    TarvelEngine* registered = TarvelInjector::the().TryGet<TarvelEngine>();
    // A null lookup means no live engine holds the entry, so it is dropped too. Passing false
    // keeps the live callbacks for the next engine and runs none now.
    if (registered == this || !registered) TarvelInjector::the().RemoveObject<TarvelEngine>(false);
}

namespace {

void OpenSetting(const char* key, const char* what) {
    const std::string address = platform::Settings::GetString(key);
    if (address.empty()) {
        LogHelper::LogWarning(std::string("no ") + what + " address is set");
        return;
    }
    platform::DeviceInfo::OpenURL(address);
}

} // namespace

void TarvelEngineSocial::ShareAllMedia() {
    platform::SharedText text;
    text.action = "android.intent.action.SEND";
    text.type = "text/plain";
    text.subject = kGameTitle;
    text.title = kGameTitle;
    text.text = platform::Settings::GetString("social.storeLink");
    platform::DeviceInfo::Share(text);
}

void TarvelEngineSocial::RateApp() {
    platform::DeviceInfo::OpenURL("market://details?id=" + platform::DeviceInfo::ApplicationIdentifier());
}

void TarvelEngineSocial::MoreGames() { OpenSetting("social.developerPage", "developer page"); }

void TarvelEngineSocial::WebPage() { OpenSetting("social.webSite", "web site"); }
