#pragma once
// The card widget every card window shows (template
// CardsController::DEFAULT_CARD_PATH): effect picture, grade border, type
// icon, the percentage and the effect's description; an empty place of a
// grade shows that grade's stars.
#include <array>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "state/GameEnums.h"

class CardUI : public engine::Component {
public:
    // Art, set by the template.
    std::vector<std::string> spriteCardEffect;   // by effect - 1
    std::vector<std::string> spriteCardGrade;    // by grade
    std::vector<std::string> spriteCardType;     // by type
    std::string emptyCardSprite;

    // Parts, set by the template.
    std::array<engine::Ref<engine::Image>, 3> gradeStars{};
    engine::Ref<engine::Image> cardContainerImage;
    engine::Ref<engine::Image> imageShadow;
    engine::Ref<engine::Image> imageEffect;
    engine::Ref<engine::Image> imageType;
    engine::Ref<engine::Image> imageGrade;
    engine::Ref<engine::GameObject> flagUpgrade;
    engine::Ref<engine::GameObject> selectedHighlight;
    engine::Ref<engine::Text> textCounter;
    engine::Ref<engine::Text> textEffect;
    engine::Ref<engine::Text> textEffectDescription;
    engine::Ref<engine::GameObject> clickEffect;

    CardEffect effect() const { return effect_; }
    CardGrade grade() const { return grade_; }
    CardType type() const { return type_; }
    int amount() const { return amount_; }
    bool canBeUpgraded() const { return canBeUpgraded_; }
    bool showUpgradeable() const { return showUpgradeable_; }
    bool showEmpty() const { return showEmpty_; }

    void Awake() override;

    void SetData(CardEffect effect, CardGrade grade, CardType type, int amountCards, bool showUpgradeable, bool showEmpty);
    void SelectCard(bool highlightOn);
    void DeselectCard();
    void SetRaycasteable(bool value);
    void FadeAndDestroy();
    void HideShadow();

private:
    void Redraw();
    CardEffect effect_ = CardEffect::None;
    CardGrade grade_ = CardGrade::Bronze;
    CardType type_ = CardType::Defensive;
    int amount_ = 0;
    bool canBeUpgraded_ = false;
    bool showUpgradeable_ = false;
    bool showEmpty_ = false;
};
