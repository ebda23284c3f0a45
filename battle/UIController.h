#pragma once
// The main scene's heads-up display and the player's battle controller: the
// canvases of the six world screens, the top bar, the battle buttons and their
// meters, the start and map buttons, speed and pause, the result banners, and
// the upgrade screen with its window openers (home and colony).
//
// The widgets come from the display template (content/BattleDisplay), which
// fills the fields below; every field may be missing and is then skipped.
// The aiming of catapults and rains, and the tower volley, run through the
// defences' half of the display (DefencesController) on the same object.
#include <array>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "state/GameEnums.h"

class MainController;
class UpgradesController;
class WaveController;
class DefencesController;
class TutorialController;
class Touch_Battle;

class UIController : public engine::Component {
public:
    static constexpr const char* kDisplayTemplatePath = "Canvas/CanvasBattleDisplay";
    static constexpr const char* kWinPath = "Canvas/Message/CanvasWin";
    static constexpr const char* kLosePath = "Canvas/Message/CanvasLose";
    static constexpr const char* kCardPanelPath = "Canvas/Cards/CardSelection/CanvasCards";
    static constexpr const char* kVictoriesPath = "Canvas/CanvasVictories";
    static constexpr const char* kScrollHintPath = "Canvas/Tutorial/CanvasTutorial_Scroll";
    static constexpr const char* kSpeedHintPath = "Canvas/Tutorial/CanvasTutorial_SpeedButton";
    static constexpr const char* kFirstArmyPath = "Canvas/Tutorial/CanvasTutorial_FirstWaveArmy";
    static constexpr const char* kFirstElephantsPath = "Canvas/Tutorial/CanvasTutorial_FirstWaveElephants";
    static constexpr const char* kBallistaWindowPath = "UI/Ballista";
    static constexpr const char* kInventoryPath = "UI/Inventory";
    static constexpr const char* kCardsApplyPath = "UI/CanvasCardsApply";
    static constexpr float buttonNaturalCooldown = 0.25f;
    static constexpr engine::Color kReady{1, 1, 1, 1};
    static constexpr engine::Color kWaiting{1, 0, 0, 1};

    // Set by pop-ups of other subsystems while they are shown; blocks the pause window.
    bool forcedPause = false;
    // The pause button takes presses; MainController clears it when a battle ends.
    // Writing it shows or hides the battle options panel (applied each frame).
    bool pauseEnabled = true;
    // The aimed rain being launched (0 boulder rain, 1 arrow rain); the rain launcher reads it.
    int PowerIndex = 0;

    bool canSpawnNatural = true;
    float timeToEnableButtons = 1.0f;
    float lastGateLife = -1.0f;
    float lastPlayerMoney = -1.0f;
    int lastPlayerLevel = -1;
    float lastPlayerExp = -1.0f;
    bool tutorialSpeedLabelShown = false;
    bool tutorialScrollLabelShown = false;
    engine::Ref<engine::GameObject> tutorialSpeedLabel, tutorialScrollLabel;
    engine::Ref<engine::GameObject> _previousHighlightedElement;

    // --- canvases ---------------------------------------------------------------------
    engine::Ref<engine::GameObject> canvasStats, canvasInvasion, canvasDefendColony, canvasAttack, canvasDefence,
        canvasUpgrade, canvasUpgradeBank, canvasUpgradeTower, canvasUpgradeCatapult, canvasUpgradeHeroes,
        canvasPromotionUIController;

    // --- top bar ----------------------------------------------------------------------
    engine::Ref<engine::GameObject> transformLife, transformMoney, transformMoney_Attack, transformExp,
        transformWarcry, transformGemDefence;
    engine::Ref<engine::Text> playerLevelTitle, playerWaveText;
    int lastWaveShare = -2;
    engine::Ref<engine::Text> gateLifeText, playerLevelText, playerMoneyTextAttack, playerMoneyTextDefence,
        playerGemsAttack, playerGemsDefence;
    engine::Ref<engine::Image> gateLifeImage, playerLevelImage, playerWaveImage;
    engine::Ref<engine::GameObject> playerWarcryBar;
    engine::Ref<engine::Text> textWarcryBar;
    engine::Ref<engine::Image> playerWarcryImage;
    engine::Ref<engine::Image> playerSpawnImage, imageSpawnBackground;
    engine::Ref<engine::Text> playerSpawnText;
    engine::Ref<engine::GameObject> transformSpawnSoldiers;

    // --- panels and single buttons ---------------------------------------------------
    engine::Ref<engine::GameObject> transformOptionsUpgrade, transformOptionsBattle, transformOptionsInvasionDefense;
    engine::Ref<engine::GameObject> transformMoreCrystalsAttack, transformMoreCrystalsDefence;
    engine::Ref<engine::GameObject> transformButtonStartDefence, transformButtonStartInvasion;
    engine::Ref<engine::Image> buttonSpeed;
    std::array<std::string, 2> spriteSpeed{"SpeedNormal", "SpeedFast"};

    // --- sprites ----------------------------------------------------------------------
    std::vector<std::string> spriteCardsMelee, spriteCardsSpear, spriteCardsRanged, spriteCardsMounted;
    std::array<std::string, 2> spriteTowerAmmo{"TowerAmmoBig", "TowerAmmoSmall"};
    std::array<std::string, 2> spriteCatapultAmmo{"CatapultAmmoBig", "CatapultAmmoSmall"};
    std::array<std::string, 2> spriteCatapultAmmoButton{"CatapultButtonBig", "CatapultButtonSmall"};

    // --- battle buttons ---------------------------------------------------------------
    engine::Ref<engine::Button> buttonDefenceTower;
    engine::Ref<engine::Image> buttonTowerImage;
    std::array<engine::Ref<engine::Button>, 4> buttonDefenceUnits{};
    std::array<engine::Ref<engine::Button>, 3> buttonDefencePowers{}, buttonAttackPowers{};
    std::array<engine::Ref<engine::Image>, 3> buttonDefencePowersImage{}, buttonAttackPowersImage{};
    std::array<engine::Ref<engine::Button>, 2> buttonDefenceCatapult{};
    std::array<engine::Ref<engine::Image>, 2> buttonCatapultImage{};

    // --- upgrade screen ---------------------------------------------------------------
    std::array<engine::Ref<engine::Button>, 6> buttonUpgradeTower{};
    std::array<engine::Ref<engine::Button>, 2> buttonUpgradeCatapult{}, buttonUpgradeHeroe{};
    // The portrait on each hero button: the hero in the slot the button opens.
    std::array<engine::Ref<engine::Image>, 2> buttonUpgradeHeroePortrait{};
    std::array<engine::Ref<engine::GameObject>, 6> buttonTransformUpgradeTower{}, buttonTransformMainUpgradeTower{};
    std::array<engine::Ref<engine::GameObject>, 2> buttonTransformUpgradeCatapult{}, buttonTransformMainUpgradeCatapult{};
    std::array<engine::Ref<engine::GameObject>, 2> buttonTransformUpgradeHeroe{}, buttonTransformMainUpgradeHeroe{};
    // Index 0 wall, 1 wall archers, 2 ballista towers, 3 catapults.
    std::vector<engine::Ref<engine::Button>> upgradeButtons;
    std::vector<engine::Ref<engine::Text>> upgradeTextLvl, upgradeTextPrice, upgradeTextEffect;
    engine::Ref<engine::GameObject> upgradeHeroExclamation, upgradeUnitsExclamation;
    engine::Ref<engine::GameObject> subCanvasTowers, subCanvasCatapults;
    std::vector<engine::Ref<engine::GameObject>> canvasTowerTransform;
    std::string _tavernTemplate = "Buildings/Tavern";
    engine::Vec3 _tavernPosition{-4.0f, 0.0f, 6.0f};
    engine::Ref<engine::GameObject> tavernObject;

    // Companions.
    engine::Ref<MainController> mainController;
    engine::Ref<UpgradesController> upgradesController;
    engine::Ref<WaveController> waveController;
    engine::Ref<DefencesController> defencesController;
    engine::Ref<Touch_Battle> touchBattle;

    // How many banners were shown, and the last one created.
    int bannersShown = 0;
    engine::Ref<engine::GameObject> lastBanner;

    // --- operations called by the battle ----------------------------------------------
    void SetInitialStructure();
    void ChangeScreen(WorldScreen screenToLoad, bool isComingFromVictory);
    // The victory track: shown whenever the home screen is set up, hidden when a home wave starts.
    void ShowVictories(bool isAddingVictory);
    void HideVictories();
    void UpdateSpeedButton();
    void UpdateUIGems(bool isAddingNew);
    void ShowLevelUI();
    void FinishedCatapultShoot(bool isCanceled, engine::Vec3 positionTarget);
    void FinishedPowerShoot(bool isCanceled, engine::Vec3 positionTarget);
    void WinWave();
    void LoseWave();
    void WinInvasion();
    void LoseInvasion();
    void WinWaveDefend();
    void LoseWaveDefend();
    void SetForcePauseDisabled(bool value) { forcedPause = value; }
    // Any options panel is shown (without panels: the flag alone).
    bool PauseAllowed() const;

    // --- battle buttons ---------------------------------------------------------------
    void ButtonPressNextWave();
    void ButtonPressStartInvasion();
    void ButtonPressStartDefend();
    void ButtonPressMap();
    void ButtonPressSpeed();
    void ButtonPressPause();
    void CheckPauseBehaviour();
    void ButtonPressShootTower();
    void ButtonPressShootCatapult(int catapultIndex);
    void ButtonPressPower(int powerIndex);
    void ButtonPressSpawnDefenceMeelee();
    void ButtonPressSpawnDefenceSpear();
    void ButtonPressSpawnDefenceArrow();
    void ButtonPressSpawnDefenceCavalry();
    void HighlightSelectedButton(engine::GameObject* highlight);
    void TryClearHighlight();
    void DisableGlow() { TryClearHighlight(); }
    void ShowScrollHand();
    void ShowSpeedLabel();
    void RemoveTutorialLabels();
    void RemoveScrollHint();
    void SetProgressBarSeparators(engine::GameObject* progressBar, int amountSeparators, const std::string& objectPath,
                                  float sizeOffset);

    // --- upgrade screen ---------------------------------------------------------------
    void UpdateUIUpgrade();
    void UpdateExclamationGeneral();
    void UpdateExclamationUnits();
    void SetUpgradeButtonsDependingWallHeight(int levelWall);
    void SetInitialBankStatus();
    // The four purchase buttons by index (0 wall, 1 archers, 2 ballista, 3 catapults).
    void ButtonPressUpgrade(int index);
    void ButtonPressUpgradeWall();
    void ButtonPressUpgradeArcher();
    void ButtonPressUpgradeBallista();
    void ButtonPressUpgradeCatapult();
    void ButtonPressUpgradeBank();
    void ButtonPressUpgradeBallistaAmmo(int towerIndex);
    void ButtonPressUpgradeCatapultAmmo(int catapultIndex);
    void ButtonPressUpgradeHeroe(int heroIndex);
    void ButtonPressUpgradeGeneral();
    void ButtonPressUpgradeUnits();
    void ButtonPressStore(int menuIndexOpen);
    void OpenStore();
    void ButtonPressInventory();
    void ButtonPressCardsActivation(int selectedSlot);
    void BackFromUpgradeWindow();
    // The ammunition button of a tower or catapult slot takes the sprite of the type it fires.
    void SetTowerAmmoSprite(int slot, TowerAmmoType type);
    void SetCatapultAmmoSprite(int slot, CatapultAmmoType type);
    void CloseAllLayers();
    void UpdateUIXPPotions(bool) {}

    // --- rules (pure; tests read them as tables) ---------------------------------------
    // The spawn meter's label: "II", "I" or "-".
    static std::string SpawnLabel(float meter, float requiredPerUnit);
    // A purchase's next price, or none at the last level (index as ButtonPressUpgrade).
    static bool NextUpgradePrice(int index, int& price);
    // Whether upgrade button `index` may be pressed with this gold.
    bool UpgradeAllowed(int index, float gold) const;
    // The spawn button's card picture index in its line: the first entry below 3, or the last index.
    template <size_t N>
    static int CardIndex(const std::array<int, N>& line) {
        for (size_t i = 0; i < N; ++i)
            if (line[i] < 3) return static_cast<int>(i);
        return static_cast<int>(N) - 1;
    }
    // The height a tower canvas takes over a wall of that model (0 for others).
    static float WallHeightFor(int levelWall);
    static bool TutorialStepPausable(int step);
    // Sets a button's state only on a change: interactable and white, or not and red.
    static void SetButtonReady(engine::Button* button, bool ready);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    void TakeCompanions();
    void LayOutForScreen();
    void UpdateTopBar();
    void UpdateWarcryBar(float dt);
    void UpdateTowerButtons();
    void UpdatePowerButtons();
    void UpdateCatapultButtons();
    void UpdateSoldierSpawns();
    void UpdateUIDefence();
    void UpdateUIAttack();
    void UpdateCatapultsImage();
    void UpdateSlotIcons();
    void ApplyColonyLayout();
    void SpawnPressed(int button, UnitType unitType);
    void ActivateShowCardResume();
    void Buy(int index);
    void ShowBanner(const char* path);
    void PlaySfx(int sfx);
    void HideOffer();
    bool IdleLocked() const;
    void SetActive(const engine::Ref<engine::GameObject>& go, bool active);
    bool appliedPauseEnabled_ = true;
};
