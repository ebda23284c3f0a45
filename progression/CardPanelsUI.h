#pragma once
// The battle card slots on the battle display: three selectors that slide in
// during a map battle's preparation, a badge for each slotted card, the
// remove buttons, and the summary strip of the cards in play once the battle
// starts. The slots themselves are PlayerSaveController::cardsActivated.
#include <array>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "framework/UILayersController.h"

class CardUI;

// The small badge of a slotted card.
class CardSelectedUI : public engine::Component {
public:
    engine::Ref<engine::Image> cardImage;
    engine::Ref<engine::Image> cardBackground;
    engine::Ref<engine::Image> gradeBorder;
    engine::Ref<engine::Text> textEffectAmount;

    void SetCardInfo(const std::string& cardSprite, const std::string& gradeSprite, float cardEffectAmount,
                     const std::string& backgroundSprite);
};

class CardPanelsUI : public engine::Component {
public:
    std::array<engine::Ref<engine::RectTransform>, 3> transformCardSelector{};
    std::array<engine::Ref<engine::RectTransform>, 3> transformCardSelectContainer{};
    std::array<engine::Ref<engine::Button>, 3> buttonCardSelector{};
    std::array<engine::Ref<engine::Image>, 3> selectorsEmptyImage{};
    float cardSelectorOriginalY = 0.0f;
    std::array<engine::Ref<engine::RectTransform>, 3> transformCardResume{};
    engine::Ref<engine::RectTransform> resumeContainer;
    std::array<engine::Ref<engine::Button>, 3> removeButtons{};
    std::string selectedTemplate;
    std::string resumeTemplate;
    std::vector<std::string> cardSprite;              // slot badge art by effect - 1
    std::vector<std::string> cardIcon;                // summary badge art by effect - 1
    std::vector<std::string> gradeSprites;            // grade border by grade
    std::vector<std::string> backgroundGradeSprites;  // summary background by grade
    bool cardAnimationInited = false;
    std::array<engine::Ref<CardSelectedUI>, 3> cardSelected{};
    std::array<engine::Ref<CardSelectedUI>, 3> cardResume{};

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void AnimateCardSelection();
    void AnimateCardResume();
    void ShowCardActivationPanel(int index);
    void RemoveCard(int index);
    void UpdateSelectedCards();
    void ApplyCardEffects();
    void AnimateSelectedCard(CardUI* cardUI, int cardIndex);
    void OnLayerClosed(UILayer closedLayer);

    // The summary strip's gap between badges for `count` cards.
    static float ResumeGap(float containerHeight, float badgeHeight, int count);

private:
    bool listening_ = false;
    engine::Ref<UILayersController> layers_;
};
