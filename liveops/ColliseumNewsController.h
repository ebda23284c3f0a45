#pragma once
// The arena's promotion: a "coming soon" pop-up while the arena is locked, then
// once more as "unlocked" when the player's wave passes the unlock wave. The
// stage reached is kept under "ColliseumPopupShown" (0 never closed, 1 the
// coming-soon one closed, 2 the unlocked one closed, 3 the hero event's).
#include <string>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Text.h"

class ColliseumNewsController : public engine::Component {
public:
    static constexpr const char* kShownKey = "ColliseumPopupShown";
    static constexpr const char* kTemplatePath = "UI/ColliseumUnlockedPopUp";

    std::string _colliseumNewsTemplate = kTemplatePath;
    engine::Ref<engine::GameObject> _instancedPopup;

    static int UnlockWave();
    // The player's wave is past the remote unlock wave.
    static bool isUnlocked();
    // Whether a promotion is due for this stage and lock state.
    static bool ShouldShow(bool unlocked, int shownStage);

    void OnEnable() override;
    // Shows the due promotion once no other window, news or battle is up and hides it while one is.
    void LateUpdate() override;

private:
    bool pending_ = false;
};

class ColliseumUnlockedPopUp : public engine::Component {
public:
    engine::Ref<engine::GameObject> ColiseumEventButton;
    engine::Ref<engine::Text> topDescription, bottomDescription, _titleLabel;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Image> _buttonGlow;
    std::string unlockedTitleText = "COLISEUM/unlocked_title";
    std::string unlockedDescriptionText = "COLISEUM/unlocked_desc";

    void Start() override;
    void Update() override;
    void ClosePopup();
    void GoPlayColiseumEvent();
    void SetGlow();
    // Puts the unlock wave into the bottom text when its label has just re-translated it.

private:
    bool unlocked_ = false;
    bool closed_ = false;
};
