#pragma once
// The card inventory ("UI/Inventory"): the owned cards of one type in a grid
// of effect columns and grade rows, a type toggle, and the upgrade button that
// opens the three-to-one merge of the selected card.
#include <array>

#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "engine/UIEvents.h"
#include "framework/UILayersController.h"
#include "progression/CardsController.h"

class CardUI;

class UIInventoryMenu : public engine::Component, public engine::IPointerClickHandler {
public:
    static constexpr const char* kMergeDialogPath = "UI/CardsMixConfirmDialog";
    static constexpr const char* kHelpPath = "Canvas/CanvasInfoCards";

    engine::Ref<engine::GameObject> cardContainerTransform;
    std::array<engine::Ref<CardUI>, CardsController::TOTAL_CARDS_PER_TYPE> cardsUIScript{};
    engine::Ref<CardUI> selectedCard;
    std::array<CardCount, CardsController::CARD_EFFECTS_PER_TYPE> filteredCardData{};
    CardType cardTypeFilter = CardType::Offensive;
    engine::Ref<engine::Button> upgradeButton;
    engine::Ref<engine::Text> upgradeText;
    engine::Ref<engine::RectTransform> toggleTransform;
    float togglePositionX = 0.0f;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> textNoCards;
    engine::Ref<engine::Image> helpGlowImage;
    UILayer layer;

    // Column spacing and first column for n effect columns; the row of a grade.
    static float ColumnSpacing(int n);
    static float FirstColumnX(int n);
    static float RowY(CardGrade grade) { return 85.0f - 85.0f * static_cast<float>(EnumValue(grade)); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnPointerClick(engine::PointerEventData& e) override;

    void UpdatePanel();
    void ToggleTypeFilter();
    void SetCardTypeFilter(CardType type);
    void ButtonUpgradeSelectedCard();
    void UpgradeCard(CardEffect effect, CardGrade grade, CardType type);
    void ButtonChest();
    void ButtonInfo();
    void ButtonClose();
    void OnLayerClosed(UILayer closedLayer);
    // Selects the widget as a tap on it does (the same toggle rules).
    void TapCard(CardUI* card);

private:
    void ClearSelection();
    void UpdateUpgradeButton(CardUI* card);
    bool listening_ = false;
    bool closed_ = false;
};

// The merge confirm ("UI/CardsMixConfirmDialog").
class CardMixConfirmDialog : public engine::Component {
public:
    std::array<engine::Ref<engine::GameObject>, 3> cardsToUpgradeTransform{};
    engine::Ref<engine::GameObject> newCardTransform;
    engine::Ref<engine::Button> buttonConfirm;
    engine::Ref<engine::Text> dialogText;
    CardEffect effect = CardEffect::None;
    CardGrade grade = CardGrade::Bronze;
    CardType type = CardType::Defensive;
    UILayer layer;

    void OnEnable() override;
    void Update() override;

    void SetData(CardEffect effectToUpgrade, CardGrade gradeToUpgrade, CardType typeToUpgrade);
    void ButtonConfirm();
    void ButtonCancel();
    // The merge rule: three owned cards of the pair become one of the next grade.
    static void ApplyCardUpgrade(CardEffect cardEffect, CardGrade cardGrade);

private:
    void CloseOwn();
    bool closed_ = false;
};

// The merge animation ("Canvas/Cards/CardMixAnimation"), played with game time
// frozen; its tweens and timed calls run in real time.
class CardsMixAnimation : public engine::Component {
public:
    engine::Ref<engine::Image> imageBackground;
    engine::Color colorBackground{};
    std::array<engine::Ref<engine::GameObject>, 3> transformCards{};
    engine::Ref<engine::Image> imageMixEffect;
    engine::Ref<engine::AudioSource> audioSource;   // the glow's sound
    // Switched on with the glow; the sparkle emitter goes on this object once the engine has particles.
    engine::Ref<engine::GameObject> particlesMergeSparkle;
    std::array<engine::Ref<CardUI>, 3> transformCardsMerge{};
    engine::Ref<CardUI> transformCardResultMerge;
    CardEffect newEffect = CardEffect::None;
    CardGrade newGrade = CardGrade::Bronze;
    CardType newType = CardType::Defensive;
    UILayer layer;

    // From Initialize to Finish.
    static constexpr float kSeconds = 0.5f + 0.7f + 0.8f + 0.8f + 0.8f + 1.0f;

    void Initialize(CardEffect effect, CardGrade grade, CardType type);
    bool finished() const { return finished_; }
    // Gone mid-animation (a scene change): the game does not stay frozen.
    void OnDestroy() override;

private:
    void Show();
    void Merge();
    void Glow();
    void NewCard();
    void Finish();
    CardUI* Spawn(engine::GameObject* parent, CardGrade grade, float scale);
    bool frozen_ = false;
    bool finished_ = false;
};
