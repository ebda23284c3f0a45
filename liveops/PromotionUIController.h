#pragma once
// The gems promotion on the main scene: while a promotion is active, its button
// with the time left and, once per promotion, its pop-up; both open the store's
// Crystals panel. A promotion without templates of its own uses the default ones.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "framework/UILayersController.h"
#include "progression/UIStoreIAPs.h"

class PromotionUIController : public engine::Component {
public:
    static constexpr const char* kDefaultId = "Default";
    engine::Ref<engine::GameObject> buttonOfferPosition, popUpOfferPosition;

    void Start() override;
    // "GemsPromotions/" + id + "/" + id + suffix, or the default promotion's when the id has none.
    static std::string TemplatePath(const std::string& suffix);
};

// The promotion's button on the home screen: a time-left text refreshed each minute.
class PromoButtonController : public engine::Component {
public:
    engine::Ref<engine::Text> text;
    float counter = 60;

    void Start() override;
    void Update() override;
    void OpenStore();
};

// The promotion's pop-up: a window of its own on the layer stack, closed by its
// close button or the back key, or left for the store's Crystals panel.
class PromoPopUpController : public PromoButtonController {
public:
    UILayer layer;

    void Start() override;
    void Update() override;
    void OpenStore();
    void Close();

private:
    void Leave();
};

// The store's Crystals panel during a promotion: the normal and the promotion amounts.
class PromoUIStoreIAPs : public UIStoreIAPs {
public:
    std::vector<engine::Ref<engine::Text>> textPromoRewardIAP;
    engine::Ref<engine::Text> textPromoTimeLeft;
    float counter = 60;

    void Initialize() override;
    void UpdatePanel() override;
    void Update() override;
    void UpdateTimer();
};
