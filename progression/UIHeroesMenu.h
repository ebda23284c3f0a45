#pragma once
// The heroes window (Window::Heroes): the owned heroes in a list, the shown
// hero's stats, level and next-level gains, its upgrade for experience
// potions, the two battle slots, the skin browser and a live preview of the
// hero with its escort drawn by a camera into a 512 x 512 render target.
#include <memory>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/RenderTexture.h"
#include "engine/Routine.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "framework/UILayersController.h"
#include "state/HeroUnitData.h"

class UIHeroesMenu;
class UpgradesController;

// One row of the hero list.
class UIHeroSelectButton : public engine::Component {
public:
    // Raised when a row is pressed (and by the skin reward's hand-over).
    static inline engine::Event<const HeroUnitData*> OnHeroSelected;

    engine::Ref<engine::Image> heroPortrait;
    engine::Ref<engine::Text> heroName, heroLevel;
    engine::Ref<engine::Image> portraitFrame;
    std::string selectedFrame = "FrameSelected", normalFrame = "FrameNormal";
    const HeroUnitData* heroData = nullptr;
    engine::Ref<UIHeroesMenu> heroesMenu;

    void CreateButton(const HeroUnitData* data, UIHeroesMenu* menu);
    void UpdateButton();
    void Select();
};

// The skin browser inside the window: the shown hero's owned skins, one at a
// time; browsing selects (and stores) at once.
class HeroesUISkinSelection : public engine::Component {
public:
    engine::Ref<engine::GameObject> _storyButton, _skinSelectionHeader, _nextSkinButton, _prevSkinButton;
    engine::Ref<engine::Text> _skinNameLabel;
    int _currentSelectedSkinIndex = 0;
    std::vector<std::string> _heroSkins;   // skin keys, list order
    const HeroUnitData* _currentSelectedHero = nullptr;

    void Awake() override;
    void OnDestroy() override;

    void Configure(const HeroUnitData* selectedHero);
    void NextSkinButton();
    void PrevSkinButton();
    void ShowSkinStory();
    std::string CurrentSkin() const;

private:
    void OnHeroSelected(const HeroUnitData* hero) { Configure(hero); }
    void UpdateVisuals();
};

// The preview stage: the hero and its escort, away from the battlefield, seen
// only by the window's preview camera.
class HeroPreviewManager : public engine::Component {
public:
    static constexpr int kEscortSlots = 8;

    std::vector<std::string> meleeTemplates, rangedTemplates, spearTemplates, mountedTemplates;
    std::vector<engine::Ref<engine::GameObject>> soldiers;   // escort slots
    engine::Ref<engine::GameObject> heroPosition;
    engine::Ref<engine::GameObject> currentHero;
    const HeroUnitData* heroData = nullptr;

    void Awake() override;
    void OnDestroy() override;

    void RefreshPreview(const HeroUnitData* hero);
    void RefreshUnlockedUnits();
    // The escort soldier standing in a slot (none when empty).
    engine::GameObject* EscortIn(int slot) const;

private:
    void PlaceHero();
    void PlaceEscorts();
};

class UIHeroesMenu : public engine::Component {
public:
    static constexpr int kRowSpacing = 70;
    static constexpr int kRowTop = 10;
    static constexpr int kEscortLevelStep = 12;
    static constexpr int kPreviewSize = 512;
    static constexpr int kStoreChestsPanel = 1;
    static constexpr int kStoreHeroesPanel = 2;

    std::string heroItemTemplate;   // row template path
    // The preview stage, made once (kept across scenes) when none is registered.
    std::string previewStageTemplate;
    std::shared_ptr<ConfigHeroesData> configHeroesData;
    engine::Ref<engine::RectTransform> contentTransform;
    engine::Ref<engine::GameObject> viewportContent;
    engine::Ref<engine::ScrollRect> scrollRect;
    std::vector<engine::Ref<UIHeroSelectButton>> heroSelectors;   // by record index
    std::vector<const HeroUnitData*> heroesUnlocked;

    engine::Ref<engine::RawImage> heroPreview;
    engine::Ref<engine::Camera> cameraPreview;
    std::shared_ptr<engine::RenderTexture> targetTexture;

    engine::Ref<engine::Image> heroRibbon;
    std::vector<std::string> heroFactionRibbons;
    engine::Ref<engine::Text> heroTitle, heroLevel, heroAbility;
    engine::Ref<engine::Text> hpStatText, attackStatText, defenseStatText;
    engine::Ref<engine::Text> hPStatUpgrade, attackStatUpgrade, defenseStatUpgrade, heroUpgradePrice;
    engine::Color upgradeColor{0.35f, 0.85f, 0.35f, 1.0f};
    engine::Ref<engine::Button> upgradeButton;
    std::vector<engine::Ref<engine::GameObject>> soldierLocks;
    std::vector<engine::Ref<engine::Text>> soldierLvlReq;
    engine::Ref<engine::Button> heroSlotButton, secondHeroSlotButton;
    engine::Ref<engine::Image> secondHeroSlotImage;
    std::vector<engine::Ref<engine::Image>> heroPortrait;   // one per battle slot
    std::string assignArrow = "AssignArrow", assignLock = "AssignLock", emptyPortait = "EmptyPortrait";
    engine::Ref<engine::Button> heroShortcutButton;
    engine::Ref<engine::Text> gemsCounter;

    const HeroUnitData* unitSelected = nullptr;
    int _selectedHeroIndex = 0;
    UILayer layer;
    bool _isUpdatingHero = false;
    bool _hasMadeAnUpgrade = false;
    engine::Ref<HeroesUISkinSelection> _heroesUISkinSelection;
    engine::Ref<HeroPreviewManager> heroPreviewManager;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void Initialize(int heroSlotIndex);
    void SelectHero(const HeroUnitData* hero);
    void UpdateWindow();
    void UpgradeCurrentHero();
    void ButtonAssignHero(int slot);
    void ButtonOpenStore();
    void ButtonClose();

    // The hero record of a type (none for None or an unknown type).
    const HeroUnitData* RecordOf(HeroeType type) const;
    int OwnedCount() const;

private:
    void BuildList();
    void OnLayerClosed(UILayer closed);
    void AttachPreview();
    engine::Routine FinishClose();
    UpgradesController* Upgrades() const;
    bool subscribed_ = false;
    bool closing_ = false;
};
