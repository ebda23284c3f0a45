/*
 * Shows the arena news in two forms, a coming-soon notice and an unlocked promotion. OnEnable
 * decides whether news is due and marks it pending; LateUpdate creates the pop-up when the screen
 * is free and hides it while something covers it. The pop-up picks its form in Start and writes
 * the stage in ClosePopup, which is the value OnEnable reads next time. CanvasSpecialEvent writes
 * the same key.
 */
#include "liveops/ColliseumNewsController.h"

#include "engine/Localization.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "battle/MainController.h"
#include "engine/Tween.h"
#include "engine/TweenUI.h"
#include "framework/SfxUIController.h"
#include "framework/TarvelInjector.h"
#include "framework/TranslationTextUI.h"
#include "framework/UIGenericDialog.h"
#include "framework/UILayersController.h"
#include "framework/UIManager.h"
#include "liveops/WhatsNewPopupsController.h"
#include "services/AnalyticEvents.h"
#include "services/ConectivityManager.h"
#include "state/PlayerSaveController.h"
#include "state/RemoteConfigManager.h"

using PSC = PlayerSaveController;

int ColliseumNewsController::UnlockWave() {
    RemoteConfigManager* remote = RemoteConfigManager::Instance();
    return remote ? remote->GetInt("colliseum_unlock_wave") : 0;
}

bool ColliseumNewsController::isUnlocked() { return PSC::playerWave() > UnlockWave(); }

// A locked player at stage 0 gets the notice and closing it writes 1; once unlocked, stage 1
// brings the promotion and closing it writes 2. Stages 2 and 3 match neither form, so nothing more
// is shown.
bool ColliseumNewsController::ShouldShow(bool unlocked, int shownStage) { return shownStage == (unlocked ? 1 : 0); }

void ColliseumNewsController::OnEnable() {
    // The last tutorial step has to be done, and a pop-up that still exists is not doubled.
    if (!PSC::tutorialSteps[static_cast<size_t>(PSC::kTutorialSteps - 1)] || _instancedPopup) return;
    if (!ShouldShow(isUnlocked(), engine::PlayerPrefs::GetInt(kShownKey, 0))) return;
    pending_ = true;
}

void ColliseumNewsController::LateUpdate() {
    UILayersController* layers = TarvelInjector::the().InjectInstance<UILayersController>();
    // A home-screen promotion: a running battle keeps its speed and pause buttons clear.
    const bool blocked = WhatsNewPopupsController::NewsOpen() || MainController::IsRunningScreen(MainController::worldScreen);
    if (pending_ && !blocked && !(layers && layers->AnotherWindowOnTop(nullptr))) {
        _instancedPopup = engine::Resources::Instantiate(_colliseumNewsTemplate);
        pending_ = false;
    }
    // Set again on each LateUpdate, so a pop-up hidden by a window or a battle comes back when
    // that is gone.
    if (engine::GameObject* popup = _instancedPopup.get(); popup && layers)
        popup->SetActive(!blocked && !layers->AnotherWindowOnTop(popup));
}

namespace {

void Click() {
    if (auto* sfx = TarvelInjector::the().InjectInstance<SfxUIController>()) sfx->PlaySound(SfxUI::ClickDefault);
}

} // namespace

void ColliseumUnlockedPopUp::Start() {
    // Kept for the pop-up's whole life so that ClosePopup writes the stage of the form the player
    // saw.
    unlocked_ = ColliseumNewsController::isUnlocked();
    if (engine::Text* bottom = bottomDescription.get()) {
        bottom->gameObject()->SetActive(!unlocked_);
        // The label translates itself again each time the pop-up is shown, so the wave goes in as its argument.
        if (auto* label = bottom->GetComponent<TranslationTextUI>(); label && !unlocked_) {
            label->formatArgs = {std::to_string(ColliseumNewsController::UnlockWave())};
            label->UpdateText();
        }
    }
    if (ColiseumEventButton) ColiseumEventButton->SetActive(unlocked_);
    if (!unlocked_) return;
    if (engine::Text* title = _titleLabel.get()) title->text = engine::Localization::Get(unlockedTitleText);
    if (engine::Text* top = topDescription.get())
        if (auto* label = top->GetComponent<TranslationTextUI>()) {
            label->textLabel = unlockedDescriptionText;
            label->UpdateText();
        }
    SetGlow();
    ColliseumUnlockedAnalyticEvent::Instance()->Send();
}

// The unlocked promotion waits for its buttons; the coming-soon one closes on the back key.
void ColliseumUnlockedPopUp::Update() {
    if (!closed_ && !unlocked_ && UILayersController::TakeBackKeyAnyLayer()) ClosePopup();
}

void ColliseumUnlockedPopUp::SetGlow() {
    engine::Image* glow = _buttonGlow.get();
    if (!glow) return;
    glow->color = engine::Color::white();
    glow->SetEnabled(true);
    // Fades the alpha between 1 and 0.25, 0.8 seconds each way, until the tween is stopped.
    engine::TweenUI::Color(glow, engine::Color{1, 1, 1, 0.25f}, 0.8f)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetUpdate(true);
}

void ColliseumUnlockedPopUp::ClosePopup() {
    // Keeps the stage from being written and the object from being destroyed twice.
    if (closed_) return;
    closed_ = true;
    engine::PlayerPrefs::SetInt(ColliseumNewsController::kShownKey, unlocked_ ? 2 : 1);
    engine::PlayerPrefs::Save();
    engine::Destroy(gameObject());
}

void ColliseumUnlockedPopUp::GoPlayColiseumEvent() {
    Click();
    ConectivityManager* connectivity = ConectivityManager::Instance();
    if (!connectivity || !connectivity->IsAvailable) {
        // Offline the pop-up stays open and the stage unwritten, so the player can try again or
        // meet the promotion another time.
        UIGenericDialog::CreateGenericDialogCloseable("INTERNET/required", 350, 200, false);
        return;
    }
    UIManager* windows = TarvelInjector::the().InjectInstance<UIManager>();
    if (!windows) return;
    windows->OpenWindow(Window::Colliseum);
    ClosePopup();
}
