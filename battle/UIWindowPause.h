#pragma once
// The main scene's pause and options window. While it is open the game is
// frozen and the display below is hidden. It shows the one exit that fits the
// screen (quit the game at home, abandon a running home wave, leave an invasion
// or colony battle), the sound and music switches, the language window, game
// services (sign-in, leaderboard, achievements, cloud save, reset), sharing,
// more games, privacy, the social pages and the version. It registers itself in
// the registry while it exists so the exit window can close it.
#include <array>
#include <string>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "framework/UILayersController.h"

class SfxUIController;
class MusicController;
class TimeController;
class TranslationsManager;

class UIWindowPause : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "Windows/CanvasPause";
    static constexpr const char* kExitGamePath = "Windows/CanvasExitGame";
    static constexpr const char* kExitBattlePath = "Windows/CanvasExitBattle";
    static constexpr const char* kExitWavePath = "Windows/CanvasExitWave";
    static constexpr const char* kPromptResetPath = "Windows/CanvasCloudSave_PromptReset";
    static constexpr const char* kCloudSavePath = "Windows/CanvasCloudSave";
    static constexpr const char* kLanguagePath = "Windows/CanvasLanguage";
    static constexpr const char* kPrivacyPath = "CanvasPrivacyPost";
    static constexpr const char* autosaveOnKey = "PAUSE/autosaveon";
    static constexpr const char* autosaveOffKey = "PAUSE/autosaveoff";
    // The tutorial step after which the exits, the language and the reset are offered.
    static constexpr int kTutorialDoneStep = 26;

    engine::Ref<engine::GameObject> buttonObjectExitGame;
    engine::Ref<engine::GameObject> buttonObjectExitBattle;
    engine::Ref<engine::GameObject> buttonObjectExitWave;
    engine::Ref<engine::GameObject> buttonObjectLanguage;
    engine::Ref<engine::Text> textLanguage;
    engine::Ref<engine::Button> buttonAchievements;
    engine::Ref<engine::Button> buttonLeaderboard;
    engine::Ref<engine::Button> buttonGameServices;
    engine::Ref<engine::Button> buttonReset;
    engine::Ref<engine::Image> buttonImageGameServices;
    std::array<std::string, 2> spritesGameServices{};   // [0] signed in, [1] signed out
    engine::Ref<engine::Image> imageSfx;
    std::array<std::string, 2> spriteSfx{};              // [0] on, [1] off
    engine::Ref<engine::Image> imageMusic;
    std::array<std::string, 2> spriteMusic{};
    engine::Ref<engine::Text> textAutosave;              // optional
    engine::Color autosaveOnColorValue{0.298f, 0.925f, 0.011f, 1.0f};
    engine::Color autosaveOffColorValue{0.984f, 0.87f, 0.07f, 1.0f};
    engine::Ref<engine::Text> textVersion;
    bool gameServicesEnabled = false;
    UILayer layer;

    static bool TutorialDone();

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    void ButtonPressResume();
    void ButtonPressExitGame();
    void ButtonPressExitBattle();
    void ButtonPressExitWave();
    void ButtonPressResetStats();
    void ButtonPressSfx();
    void ButtonPressMusic();
    void ButtonPressMoreGames();
    void ButtonPressShare();
    void ButtonPressLogInOut();
    void ButtonPressLeaderboard();
    void ButtonPressAchievements();
    void ButtonPressCloud();
    void ButtonPressPrivacyPolicy();
    void ButtonPressLanguage();
    void ButtonPressInstagram();
    void ButtonPressDiscord();
    void ButtonPressYoutube();
    void ButtonPressFacebook();

    void UpdateGameServicesState();

private:
    void SetExitButtons();
    void UpdateSwitchImages();
    void PlayClick();
    void Open(const char* path);

    engine::Ref<SfxUIController> sfxUIController_;
    engine::Ref<MusicController> musicController_;
    engine::Ref<TimeController> timeController_;
    engine::Ref<UILayersController> layersController_;
    engine::Ref<TranslationsManager> translationsManager_;
    bool froze_ = false;
    bool resumed_ = false;
};
