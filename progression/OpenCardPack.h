#pragma once
// The card-pack scene: a box drops in and shakes every 0.7 s until tapped, then
// opens and turns its three cards over. The cards were drawn and saved when the
// pack was bought, so leaving early loses nothing.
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

    std::array<engine::Ref<engine::GameObject>, kCards> cards{};
    std::array<engine::Ref<engine::Text>, kCards> cardTexts{};   // the card's front
    std::array<engine::Ref<engine::GameObject>, kCards> particles{};
    engine::Ref<engine::GameObject> box, closeButton;
    engine::Ref<engine::Image> lit, back;
    float boxInitY = 700, boxEndY = -160;   // where the box falls from; where the back drops to
    float targetCard1X = -360, targetCard2X = 360;
    std::string woodPackLit = "WoodPackLit", goldPackLit = "GoldPackLit";
    std::string woodPackBack = "WoodPackBack", goldPackBack = "GoldPackBack";
    bool stop = false;
    bool opened = false;
    ChestGrade chestGrade = ChestGrade::Bronze;
    std::vector<CardBase> drawn;
    std::array<float, kCards> turn{};   // each card's turn about the vertical axis, degrees
    UILayer layer;

    void Initialize(ChestGrade grade, const std::vector<CardBase>& cardsDrawn);
    void AnimationInit();
    void Update() override;
    void StopAnimationInit();
    void Close();

private:
    void ResetPositions();
    void Idle();
    void Open();
    void Flip();
};
