/*
 * Shows a tapped colony's next defence, with its difficulty and reward, and lets the player start
 * it or close the window. Initialize has to come first, since it stores the references and the
 * layer that the buttons and the back key work with. Defending selects the world screen and
 * creates the loading screen; closing brings the main menu back, and the back key takes that same
 * path.
 */
#include "map/UIDefendColonyMenu.h"

#include <algorithm>

#include "battle/MainController.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "framework/MusicController.h"
#include "framework/SfxUIController.h"
#include "framework/TarvelFormatter.h"
#include "framework/TarvelInjector.h"
#include "map/CityIcon.h"
#include "map/UIMapController.h"
#include "map/UIWindowAttack.h"
#include "state/ConfigPrefsController.h"
#include "state/PlayerSaveController.h"

using PSC = PlayerSaveController;

// Takes the stars already held, so 0 names the first defence. Other counts give an empty key;
// Initialize clamps to 0..2 before asking.
const char* UIDefendColonyMenu::DifficultyKey(int stars) {
    switch (stars) {
        case 0: return "DEFEND/level_easy";
        case 1: return "DEFEND/level_medium";
        case 2: return "DEFEND/level_hard";
        default: return "";
    }
}

void UIDefendColonyMenu::Start() { uIManager = TarvelInjector::the().TryGet<UIManager>(); }

void UIDefendColonyMenu::Initialize(CityIcon* cityIcon_, UIMapController* uiMapController_,
                                    SfxUIController* sfxUIController_) {
    cityIcon = cityIcon_;
    uiMapController = uiMapController_;
    sfxUIController = sfxUIController_;
    musicController = TarvelInjector::the().TryGet<MusicController>();
    uiLayersController = TarvelInjector::the().TryGet<UILayersController>();
    // isConquered is read here, so it must be set before this call; a conquered colony skips the
    // filling and keeps the window's existing contents. The range test guards the star lookup.
    if (!isConquered && cityIcon_ && cityIcon_->cityIndex >= 0 && cityIcon_->cityIndex < PSC::kCities) {
        // The stars held serve as the index of the next one: with 1 star the window shows star
        // sprite 1, reward entry 1 and the medium label. The clamp keeps all three lookups inside
        // 0..2.
        const int stars = std::clamp(PSC::CitiesStars[static_cast<size_t>(cityIcon_->cityIndex)], 0, 2);
        const int faction = static_cast<int>(cityIcon_->cityFaction);
        // Factions 1 to 5 map to sprites 0 to 4; any other value leaves the image as it was.
        if (auto* image = imageFaction.get(); image && faction >= 1 && faction <= 5)
            image->sprite = spriteFaction[static_cast<size_t>(faction - 1)];
        if (auto* image = imageStars.get()) image->sprite = spriteStar[static_cast<size_t>(stars)];
        if (auto* t = textReward.get())
            t->text = TarvelFormatter::FormatNumber(
                static_cast<float>(ConfigPrefsController::colonyCrystalsReward[static_cast<size_t>(stars)]));
        if (auto* t = textDifficulty.get()) t->text = engine::Localization::Get(DifficultyKey(stars));
    }
    // The returned layer is kept because Update needs it to claim the back key. Without a layers
    // controller the window is activated directly.
    if (auto* layers = uiLayersController.get())
        layer = layers->AddLayer(gameObject(), false);
    else
        gameObject()->SetActive(true);
}

void UIDefendColonyMenu::Update() {
    if (auto* layers = uiLayersController.get(); layers && layers->TakeBackKey(layer)) ButtonClose();
}

void UIDefendColonyMenu::ButtonDefend() {
    // A colony with every star is defended for good: a fourth would read past the reward table.
    if (isConquered) {
        engine::Log::Warning("UIDefendColonyMenu: the colony already holds every star");
        return;
    }
    if (auto* sfx = sfxUIController.get()) sfx->PlaySound(SfxUI::ClickDefault);
    // Set before the loading screen is created, so the choice is already in place when the load
    // begins.
    MainController::worldScreen = WorldScreen::Defend;
    if (auto* music = musicController.get()) music->ChangeTrack(MusicController::PRE_INVASION_INDEX);
    engine::Resources::Instantiate(UIWindowAttack::kLoadingTemplate);
    gameObject()->SetActive(false);
}

void UIDefendColonyMenu::ButtonClose() {
    if (auto* sfx = sfxUIController.get()) sfx->PlaySound(SfxUI::ClickClose);
    if (auto* display = uiMapController.get())
        if (engine::GameObject* menu = display->mainMenu.get()) menu->SetActive(true);
    // No layer is passed, so this counts on the window being the last one opened.
    if (auto* layers = uiLayersController.get()) layers->CloseLastLayer(false);
    // Also hides the window when there is no layers controller to close it.
    gameObject()->SetActive(false);
}
