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
#include "progression/CardUI.h"

// One card of the pack: its back until it has turned past a quarter, then its
// front (the card widget). The gold sparkle object waits for Gold cards.
class flipCard : public engine::Component {
public:
    engine::Ref<engine::GameObject> front, back, particles;
    engine::Ref<engine::Text> caption;   // on the front, in full size: what the card does
    bool gold = false;
    float turn = 0;   // degrees turned about the vertical axis

    void Update() override;
};

class OpenCardPack : public engine::Component {
public:
    static constexpr int kCards = 3;
    // The box lands with a small overshoot.
    static constexpr float kBoxOvershoot = 0.8f;

    std::array<engine::Ref<engine::GameObject>, kCards> cards{};   // each with a flipCard and a CardUI below it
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
    UILayer layer;

    void Initialize(ChestGrade grade, const std::vector<CardBase>& cardsDrawn);
    void AnimationInit();
    void StopAnimationInit();
    void Close();

private:
    void ResetPositions();
    void Idle();
    void Open();
    void Flip();
};
