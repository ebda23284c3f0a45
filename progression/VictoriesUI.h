#pragma once
// The victory track: a row of slots that fills with the player's wins and pays
// when full. The home track counts home waves (10 slots, gems); the map's track
// counts invasions (6 slots, a Bronze chest). While a full track's reward waits,
// IsRequiredIdleScreen holds most buttons still.
//
// One track per scene: showing a new one replaces the one before. The payment
// re-reads the stored count, so two tracks made from the same count never pay
// twice, and the counter is cleared in the same save as the grant.
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/RectTransform.h"

class ClaimChestBehaviour;

class VictoriesUI : public engine::Component {
public:
    static constexpr int victoriesMain = 10;
    static constexpr int victoriesMap = 6;
    static constexpr float showTimeLimit = 3.0f;
    static constexpr const char* kMainKey = "playerVictories";
    static constexpr const char* kMapKey = "playerVictoriesMap";
    static constexpr const char* kCrystalRewardPath = "Canvas/CanvasCrystalReward";

    static inline bool IsRequiredIdleScreen = false;

    std::vector<engine::Ref<engine::RectTransform>> transformSlot;
    std::vector<engine::Ref<engine::Image>> imageSlot;
    std::string spriteSlotOff = "VictorySlotOff", spriteSlotOn = "VictorySlotOn";
    engine::Ref<engine::RectTransform> transformWindow, transformVictory, transformButtonShow;
    engine::Ref<engine::Image> imageVictory;
    engine::Ref<engine::Button> buttonShow;
    // The map track's chest (on the track's own object).
    engine::Ref<ClaimChestBehaviour> claimChestBehaviour;

    engine::Vec2 positionHiddenMain{0, 11.5f}, positionShownMain{0, -26}, positionHiddenMap{-28, 44},
        positionShownMap{-28, 0}, positionShowButtonMain{0, 35}, positionHiddenButtonMain{0, 90},
        positionShowButtonMap{0, 5}, positionHiddenButtonMap{0, 47};
    engine::Vec2 positionShownSelected, positionHiddenSelected, positionHideButton, positionShowButton;

    int actualVictories = 0;
    int victoriesRequired = 0;
    bool isShowing = false;
    bool isAddingVictory = false;
    bool isChestCleared = false;
    float showTimeCounter = 0.0f;
    int slotCounterHide = 0;

    void Initialize(bool addVictory);
    void Show();
    void Hide();
    void ButtonShowAgain();
    // Pays when the stored count fills the track; true when it paid.
    bool CheckReward();
    // Stops the track where it is (no payment from here on) and destroys it;
    // the scene's next track counts from the stored value.
    void Retire();

    bool IsMapTrack() const { return isMap_; }
    const char* CounterKey() const { return isMap_ ? kMapKey : kMainKey; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // The registered track of the scene, if any.
    static VictoriesUI* Current();
    static void ResetForTests();

private:
    void OnShown();
    void FlyMarker();
    void OnMarkerArrived();
    void EmptySlots();
    void OnHidden();
    bool isMap_ = false;
    bool paid_ = false;
    bool retired_ = false;
};
