#pragma once
// The card-pack scene: a box that shakes until tapped, then opens and turns its
// three cards over. The cards were drawn and saved when the pack was bought, so
// leaving early loses nothing.
#include <array>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "framework/UILayersController.h"
#include "progression/CardBase.h"

class OpenCardPack : public engine::Component {
public:
    static constexpr int kCards = 3;
    static constexpr float kShakeEvery = 0.7f;

    std::array<engine::Ref<engine::GameObject>, kCards> cards{};
    std::array<engine::Ref<engine::Text>, kCards> cardTexts{};
    std::array<engine::Ref<engine::GameObject>, kCards> particles{};
    engine::Ref<engine::GameObject> box, closeButton;
    engine::Ref<engine::Image> lit, back;
    std::string woodPackLit = "WoodPackLit", goldPackLit = "GoldPackLit";
    std::string woodPackBack = "WoodPackBack", goldPackBack = "GoldPackBack";
    bool stop = false;
    bool opened = false;
    ChestGrade chestGrade = ChestGrade::Bronze;
    std::vector<CardBase> drawn;
    UILayer layer;

    void Initialize(ChestGrade grade, const std::vector<CardBase>& cardsDrawn);
    void AnimationInit();
    void Update() override;
    void StopAnimationInit();
    void Close();

private:
    float shakeClock_ = 0;
};
