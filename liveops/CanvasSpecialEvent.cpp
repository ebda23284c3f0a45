/*
 * Puts up a promotion for one hero and sends the player on to the arena or to the store.
 * Initialize must run first: it sets the UI's forcedPause, keeps the hero's name and shows the
 * section that fits whether the player has the hero. The two open methods and OnDisable clear that
 * flag again, so it does not outlast the canvas. OnDisable also writes a stage that
 * ColliseumNewsController reads.
 */
#include "liveops/CanvasSpecialEvent.h"

#include "battle/UIController.h"
#include "battle/UpgradesController.h"
#include "engine/Localization.h"
#include "engine/Numbers.h"
#include "engine/PlayerPrefs.h"
#include "framework/SfxUIController.h"
#include "framework/TarvelInjector.h"
#include "framework/UIGenericDialog.h"
#include "framework/UIManager.h"
#include "liveops/ColliseumNewsController.h"
#include "services/ConectivityManager.h"
#include "state/GameEnums.h"
#include "state/HeroUnitData.h"

namespace {

void Click() {
    if (auto* sfx = TarvelInjector::the().InjectInstance<SfxUIController>()) sfx->PlaySound(SfxUI::ClickDefault);
}

void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

} // namespace

void CanvasSpecialEvent::Initialize(const std::string& heroName) {
    // Stored before a section is set up, because Describe puts it into the translated text.
    _heroName = heroName;
    uiController_ = TarvelInjector::the().InjectInstance<UIController>();
    if (UIController* ui = uiController_.get()) ui->forcedPause = true;
    // The loop runs to the end, so the last portrait with this name wins; with no match the sprite
    // stays as it was.
    for (const HeroPortrait& promo : _heroesPromo)
        if (promo.HeroName == heroName && _heroPortrait) _heroPortrait->sprite = promo.HeroPortraitSprite;
    if (HasEventHero(heroName))
        SetupForColliseum();
    else
        SetupForStore();
}

bool CanvasSpecialEvent::HasEventHero(const std::string& heroName) {
    UpgradesController* upgrades = TarvelInjector::the().InjectInstance<UpgradesController>();
    // Without the hero data the hero counts as not owned, which leads Initialize to the store
    // section.
    if (!upgrades || !upgrades->configHeroesData) return false;
    for (const HeroUnitData& hero : upgrades->configHeroesData->heroes)
        if (EnumName(hero.heroType) == heroName) return hero.currentLevel() > 0;
    return false;
}

void CanvasSpecialEvent::Describe(const char* key) {
    if (_eventDescription) _eventDescription->text = engine::Numbers::Format(engine::Localization::Get(key), {_heroName});
}

void CanvasSpecialEvent::SetupForColliseum() {
    SetActive(_ColiseumSection, true);
    SetActive(_StoreSection, false);
    Describe("VESTA/promotion_desc2");
}

void CanvasSpecialEvent::SetupForStore() {
    SetActive(_ColiseumSection, false);
    SetActive(_StoreSection, true);
    Describe("VESTA/promotion_desc");
}

void CanvasSpecialEvent::ReleasePause() {
    if (UIController* ui = uiController_.get()) ui->forcedPause = false;
}

void CanvasSpecialEvent::OpenStore() {
    ReleasePause();
    Click();
    if (UIController* ui = uiController_.get()) ui->ButtonPressStore(kStoreHeroesPanel);
    engine::Destroy(gameObject());
}

void CanvasSpecialEvent::OpenColiseum() {
    ReleasePause();
    Click();
    ConectivityManager* connectivity = ConectivityManager::Instance();
    if (!connectivity || !connectivity->IsAvailable) {
        UIGenericDialog::CreateGenericDialogCloseable("INTERNET/required", 350, 200, false);
        return;
    }
    UIManager* windows = TarvelInjector::the().InjectInstance<UIManager>();
    if (!windows) return;
    windows->OpenWindow(Window::Colliseum);
    engine::Destroy(gameObject());
}

void CanvasSpecialEvent::OnDisable() {
    ReleasePause();
    // Stage 3 matches neither value ColliseumNewsController::ShouldShow looks for (0 while locked,
    // 1 once unlocked), so having seen this canvas also keeps the arena news from popping up.
    engine::PlayerPrefs::SetInt(ColliseumNewsController::kShownKey, kSeenStage);
    engine::PlayerPrefs::Save();
}
