/*
 * Holds the main scene's forcedPause from Initialize until the panel is left. The store button,
 * the close button, the back key and plain destruction lead to ReleasePause, which acts once.
 */
#include "liveops/ColliseumHeroRequired.h"

#include "battle/UIController.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Numbers.h"
#include "framework/UILayersController.h"
#include "progression/UpgradeWindowHooks.h"

namespace {
constexpr int kStoreHeroesPanel = 2;
} // namespace

void ColliseumHeroRequired::Initialize(const std::string& heroName) {
    if (UIController* display = UpgradeWindowHooks::Display()) display->forcedPause = true;
    if (heroTitle) heroTitle->text = engine::Numbers::ToUpper(heroName);
    if (description) description->text = engine::Numbers::Format(engine::Localization::Get("VESTA/promotion_desc"), {heroName});
    for (const auto& portrait : heroesPortraits)
        if (portrait.HeroName == heroName && heroPortrait) heroPortrait->sprite = portrait.HeroPortraitSprite;
}

void ColliseumHeroRequired::Update() {
    if (UILayersController::TakeBackKeyAnyLayer()) ButtonPressClose();
}

void ColliseumHeroRequired::ReleasePause() {
    // The buttons release the pause and then destroy the object, so OnDestroy comes here a second
    // time; the flag keeps it from clearing a forcedPause that something else has set in the
    // meantime.
    if (released_) return;
    released_ = true;
    if (UIController* display = UpgradeWindowHooks::Display()) display->forcedPause = false;
}

void ColliseumHeroRequired::ButtonPressStore() {
    ReleasePause();
    if (UIController* display = UpgradeWindowHooks::Display()) display->ButtonPressStore(kStoreHeroesPanel);
    engine::Destroy(gameObject());
}

void ColliseumHeroRequired::ButtonPressClose() {
    ReleasePause();
    engine::Destroy(gameObject());
}

void ColliseumHeroRequired::OnDestroy() { ReleasePause(); }
