/*
 * The two answers share one flag, so only the first press reaches the login manager, if there is
 * one; the window then destroys itself.
 */
#include "battle/UIGameServicesError.h"

#include "engine/Engine.h"
#include "services/LoginManager.h"

void UIGameServicesError::RetryConnection() {
    if (answered_) return;
    answered_ = true;
    if (auto* login = LoginManager::Instance()) login->Retry();
    engine::Destroy(gameObject());
}

void UIGameServicesError::ContinueGame() {
    if (answered_) return;
    answered_ = true;
    if (auto* login = LoginManager::Instance()) login->ContinueWithoutConnection();
    engine::Destroy(gameObject());
}
