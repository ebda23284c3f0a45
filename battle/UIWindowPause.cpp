/*
 * Shows the pause window and holds the game frozen while it is open. Awake freezes the game, sets
 * up the buttons for the current screen and registers the window; ButtonPressResume undoes the
 * freeze, closes the layer and destroys the window. Update watches the back key and the sign-in
 * state, and redraws the game services part when that state changes. The other buttons open
 * further windows, flip the sound settings or pass the request on to a service.
 */
#include "battle/UIWindowPause.h"

#include "battle/MainController.h"
#include "battle/SocialLinks.h"
#include "battle/TimeController.h"
#include "engine/Engine.h"
#include "engine/Localization.h"
#include "engine/Resources.h"
#include "framework/GameTimeFreeze.h"
#include "framework/MusicController.h"
#include "framework/SfxUIController.h"
#include "framework/TarvelEngine.h"
#include "framework/TarvelEventHandler.h"
#include "framework/TarvelInjector.h"
#include "platform/DeviceInfo.h"
#include "services/AnalyticEvents.h"
#include "services/AnalyticUserProperties.h"
#include "services/LoginManager.h"
#include "services/TranslationsManager.h"
#include "state/PlayerSaveController.h"

namespace {

// As a number the screen can be tested against a range, as SetExitButtons does with 2 to 5.
int Screen() { return static_cast<int>(MainController::worldScreen); }

// A missing login manager counts as signed out.
bool SignedIn() {
    LoginManager* login = LoginManager::Instance();
    return login && login->IsLogged();
}

const char* OnOff(bool on) { return on ? "ON" : "OFF"; }

} // namespace

bool UIWindowPause::TutorialDone() { return PlayerSaveController::tutorialSteps[kTutorialDoneStep]; }

void UIWindowPause::Awake() {
    auto& injector = TarvelInjector::the();
    sfxUIController_ = injector.InjectInstance<SfxUIController>();
    musicController_ = injector.InjectInstance<MusicController>();
    timeController_ = injector.InjectInstance<TimeController>();
    layersController_ = injector.InjectInstance<UILayersController>();
    translationsManager_ = TranslationsManager::Instance();
    // Without a time controller the game is frozen directly; ButtonPressResume makes the same
    // choice when it lifts the freeze.
    if (auto* time = timeController_.get()) time->FreezeGame();
    else GameTimeFreeze::FreezeGame();
    // Records that one unfreeze is owed.
    froze_ = true;

    SetExitButtons();
    if (auto* language = buttonObjectLanguage.get()) language->SetActive(TutorialDone() && Screen() == 0);

    UpdateGameServicesState();
    if (auto* text = textLanguage.get(); text && translationsManager_)
        text->text = translationsManager_->currentLanguage.flagLabel;
    if (auto* text = textVersion.get()) text->text = "v" + platform::DeviceInfo::ApplicationVersion();
    UpdateSwitchImages();

    if (auto* layers = layersController_.get()) layer = layers->AddLayer(gameObject(), true);
    // UIWindowExit looks the window up here to remove it when the wave is abandoned.
    injector.SetObject<UIWindowPause>(this);
}

// At most one exit button shows: game on screen 0, wave on 1, battle on 2 to 5. The last two also
// need the finished tutorial, so on screen 3 during the tutorial there is none.
void UIWindowPause::SetExitButtons() {
    const int screen = Screen();
    const bool tutorialDone = TutorialDone();
    if (auto* b = buttonObjectExitGame.get()) b->SetActive(screen == 0);
    if (auto* b = buttonObjectExitWave.get()) b->SetActive(screen == 1 && tutorialDone);
    if (auto* b = buttonObjectExitBattle.get()) b->SetActive(screen >= 2 && screen <= 5 && tutorialDone);
}

void UIWindowPause::OnEnable() { UpdateGameServicesState(); }

void UIWindowPause::OnDestroy() {
    auto& injector = TarvelInjector::the();
    // Leaves the entry alone if a newer pause window has taken it over.
    if (injector.InjectInstance<UIWindowPause>() == this) injector.RemoveObject<UIWindowPause>(false);
}

void UIWindowPause::Update() {
    // Asks for the key with its own layer, unlike UIWindowExit, which takes it on any layer.
    if (auto* layers = layersController_.get(); layers && layers->TakeBackKey(layer)) {
        ButtonPressResume();
        return;
    }
    // The player can sign in or out while the window is open. Comparing with the stored state
    // limits the redraw to real changes.
    if (gameServicesEnabled != SignedIn()) UpdateGameServicesState();
}

void UIWindowPause::UpdateGameServicesState() {
    // Read once, so that the buttons, sprite and text below agree with each other and Update has a
    // value to compare with.
    gameServicesEnabled = SignedIn();
    if (auto* b = buttonAchievements.get()) b->interactable = gameServicesEnabled;
    if (auto* b = buttonLeaderboard.get()) b->interactable = gameServicesEnabled;
    if (auto* image = buttonImageGameServices.get()) image->sprite = spritesGameServices[gameServicesEnabled ? 0 : 1];
    if (auto* text = textAutosave.get()) {
        text->text = engine::Localization::Get(gameServicesEnabled ? autosaveOnKey : autosaveOffKey);
        text->color = gameServicesEnabled ? autosaveOnColorValue : autosaveOffColorValue;
    }
    // A reset needs all three: a finished tutorial, a signed-in player and screen 0.
    if (auto* b = buttonReset.get()) b->interactable = TutorialDone() && gameServicesEnabled && Screen() == 0;
}

void UIWindowPause::UpdateSwitchImages() {
    // Sprite 0 stands for on and 1 for off, for the music image too.
    if (auto* image = imageSfx.get()) image->sprite = spriteSfx[PlayerSaveController::isSfx ? 0 : 1];
    if (auto* image = imageMusic.get()) image->sprite = spriteMusic[PlayerSaveController::isMusic ? 0 : 1];
}

void UIWindowPause::PlayClick() {
    if (auto* sfx = sfxUIController_.get()) sfx->PlaySound(SfxUI::ClickDefault);
}

void UIWindowPause::Open(const char* path) { engine::Resources::Instantiate(path); }

// --- buttons ---------------------------------------------------------------------------

void UIWindowPause::ButtonPressResume() {
    // A second press would show the offer again and close the layer twice.
    if (resumed_) return;
    resumed_ = true;
    if (auto* sfx = sfxUIController_.get()) sfx->PlaySound(SfxUI::ClickClose);
    if (Screen() == 0)
        if (auto* main = TarvelInjector::the().InjectInstance<MainController>()) main->ShowOffer();
    if (froze_) {
        // Lowered with the unfreeze, so the freeze made in Awake is lifted exactly once.
        froze_ = false;
        if (auto* time = timeController_.get()) time->UnfreezeGame();
        else GameTimeFreeze::UnfreezeGame();
    }
    if (auto* layers = layersController_.get()) layers->CloseOwnLayer(layer);
    engine::Destroy(gameObject());
}

// Only opens the confirmation. This window stays open and the game frozen until an answer is given
// there, and the same holds for leaving a battle or a wave.
void UIWindowPause::ButtonPressExitGame() {
    PlayClick();
    Open(kExitGamePath);
}

void UIWindowPause::ButtonPressExitBattle() {
    PlayClick();
    Open(kExitBattlePath);
}

void UIWindowPause::ButtonPressExitWave() {
    PlayClick();
    Open(kExitWavePath);
}

void UIWindowPause::ButtonPressResetStats() { Open(kPromptResetPath); }

void UIWindowPause::ButtonPressSfx() {
    // The setting is flipped first, since the reported property, the saved preference and the
    // image all take the new value.
    PlayerSaveController::isSfx = !PlayerSaveController::isSfx;
    SfxUserProperty::Instance()->Set(OnOff(PlayerSaveController::isSfx));
    // Saved at once, so the choice does not depend on how the window is left.
    PlayerSaveController::SaveSoundPrefs();
    UpdateSwitchImages();
    if (auto* sfx = sfxUIController_.get()) sfx->CheckScenarioSfx();
    PlayClick();   // heard only when the sound is now on
}

void UIWindowPause::ButtonPressMusic() {
    PlayerSaveController::isMusic = !PlayerSaveController::isMusic;
    MusicUserProperty::Instance()->Set(OnOff(PlayerSaveController::isMusic));
    PlayerSaveController::SaveSoundPrefs();
    if (auto* music = musicController_.get()) music->SetStatus(true, false, -1.0f);
    UpdateSwitchImages();
    PlayClick();
}

void UIWindowPause::ButtonPressMoreGames() {
    PlayClick();
    TarvelEngineSocial::MoreGames();
}

void UIWindowPause::ButtonPressShare() {
    AppShareAnalyticEvent::Instance()->Send(PlayerSaveController::playerWave());
    PlayClick();
    TarvelEngineSocial::ShareAllMedia();
}

// Nothing is redrawn here; Update notices the changed sign-in state and refreshes the buttons.
void UIWindowPause::ButtonPressLogInOut() {
    if (auto* login = LoginManager::Instance()) login->LogInOut();
}

void UIWindowPause::ButtonPressLeaderboard() {
    PlayClick();
    if (auto* login = LoginManager::Instance()) login->ShowLeaderboard(0);
}

void UIWindowPause::ButtonPressAchievements() {
    PlayClick();
    if (auto* login = LoginManager::Instance()) login->ShowAchievements();
}

void UIWindowPause::ButtonPressCloud() {
    PlayClick();
    // When signed out the press only starts the sign-in. The cloud window does not follow by
    // itself, so the player has to press again afterwards.
    if (SignedIn()) Open(kCloudSavePath);
    else if (auto* login = LoginManager::Instance()) login->LogIn();
}

void UIWindowPause::ButtonPressPrivacyPolicy() {
    PlayClick();
    Open(kPrivacyPath);
}

void UIWindowPause::ButtonPressLanguage() { Open(kLanguagePath); }

void UIWindowPause::ButtonPressInstagram() {
    // Listeners are told before the link is opened.
    TarvelEventHandler::onOpenInstagram.Dispatch();
    SocialLinks::Open(SocialLinks::kInstagram);
}

void UIWindowPause::ButtonPressDiscord() {
    TarvelEventHandler::onOpenDiscord.Dispatch();
    SocialLinks::Open(SocialLinks::kDiscord);
}

// Unlike the Instagram and Discord buttons, this one and the Facebook one dispatch no event.
void UIWindowPause::ButtonPressYoutube() { SocialLinks::Open(SocialLinks::kYoutube); }

void UIWindowPause::ButtonPressFacebook() { SocialLinks::OpenFacebook(); }
