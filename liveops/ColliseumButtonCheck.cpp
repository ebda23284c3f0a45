/*
 * Decides whether the arena button shows and whether its exclamation pulses, and opens the arena
 * window on a press. OnEnable compares the player's wave with the configured one and may turn
 * polling on; Update then calls EvaluateExclamation at intervals. When neither a ticket nor a
 * video is on hand, the component also listens for the ticket renewal, so the mark can return
 * without waiting for a poll.
 */
#include "liveops/ColliseumButtonCheck.h"

#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"
#include "engine/Tween.h"
#include "framework/UIGenericDialog.h"
#include "framework/UIManager.h"
#include "framework/TarvelInjector.h"
#include "liveops/ColliseumEventsManager.h"
#include "services/AdTypes.h"
#include "services/AdsManager.h"
#include "services/ConectivityManager.h"
#include "state/PlayerSaveController.h"
#include "state/RemoteConfigManager.h"

namespace {

bool RemoteData() {
    RemoteConfigManager* remote = RemoteConfigManager::Instance();
    return remote && remote->DataStorage() && !remote->IsLocalData();
}

} // namespace

void ColliseumButtonCheck::OnEnable() {
    RemoteConfigManager* remote = RemoteConfigManager::Instance();
    waveUnlock = remote ? remote->GetInt("colliseum_unlock_wave") : 0;
    // The comparison is strict: with an unlock wave of 10, wave 10 is still locked and wave 11
    // opens the arena.
    const bool unlocked = IsUnlocked(PlayerSaveController::playerWave(), waveUnlock);
    if (unlocked && RemoteData()) {
        engine::PlayerPrefs::SetInt("ColliseumUnlocked", 1);
        engine::PlayerPrefs::Save();
    }
    if (button) button->SetActive(unlocked);
    polling = unlocked && RemoteData();
    // Starting at the full interval makes the first polling Update evaluate at once instead of
    // three seconds later.
    timer = kPollSeconds;
}

void ColliseumButtonCheck::OnDisable() { polling = false; }

void ColliseumButtonCheck::OnDestroy() {
    // The signal is static and outlives this component; a binding left behind would call a
    // destroyed object at the next renewal.
    ColliseumEventsManager::ColliseumTimerEnded.RemoveCallback(engine::Bind(this, &ColliseumButtonCheck::OnTicketsRenewed),
                                                              true);
}

void ColliseumButtonCheck::Update() {
    if (!polling) return;
    timer += engine::Time::deltaTime();
    if (timer < kPollSeconds) return;
    timer = 0;
    if (button && !button->activeSelf()) button->SetActive(true);
    EvaluateExclamation();
}

void ColliseumButtonCheck::EvaluateExclamation() {
    ColliseumEventsManager* arena = ColliseumEventsManager::Instance();
    if (!arena || !exclamation || !RemoteData()) return;
    bool open = false;
    for (const auto& e : arena->GetColliseumEvents()) open = open || !PlayerSaveController::IsEventCompleted(e);
    if (!open) return;
    AdsManager* ads = AdsManager::Instance();
    const bool tickets = PlayerSaveController::ColliseumTickets() > 0;
    // With two ads viewed a ready video still counts; with three the allowance of kMaxAdPlays is
    // used up.
    const bool video = ColliseumEventsManager::ViewedAds() < ColliseumEventsManager::kMaxAdPlays && ads &&
                       ads->adsService() && ads->adsService()->IsAdAvailable(AdTypes::REWARDED_VIDEO);
    engine::Transform* t = exclamation->transform();
    // Polls come back here, so the old endless tween is killed and the scale reset; otherwise
    // tweens would pile up on the same transform.
    engine::Tween::Kill(exclamation->gameObject());
    if (tickets || video) {
        t->localScale = {1, 1, 1};
        engine::Tween::Scale(t, 1.15f, 0.5f).SetEase(engine::Ease::InOutSine).SetLoops(-1, engine::LoopType::Yoyo);
        exclamation->gameObject()->SetActive(true);
        return;
    }
    exclamation->gameObject()->SetActive(false);
    // The flag is not cleared again, so the callback is added once and keeps serving later
    // renewals until OnDestroy.
    if (!waitingForRenewal_) {
        waitingForRenewal_ = true;
        ColliseumEventsManager::ColliseumTimerEnded.AddCallback(engine::Bind(this, &ColliseumButtonCheck::OnTicketsRenewed));
    }
}

void ColliseumButtonCheck::OnTicketsRenewed() { EvaluateExclamation(); }

void OpenEventsWindow::OpenEventsPanel() {
    ConectivityManager* net = ConectivityManager::Instance();
    const char* why = !net || !net->IsAvailable ? "INTERNET/required" : !RemoteData() ? "CALENDAR/error" : nullptr;
    if (why) {
        if (auto* dialog = UIGenericDialog::CreateGenericDialogCloseable(why, 350, 200, false))
            dialog->OnGenericDialogClosedEvent.Clear();
        return;
    }
    UIManager* manager = TarvelInjector::the().InjectInstance<UIManager>();
    if (manager) manager->OpenWindow(Window::Colliseum);
}
