#pragma once
// Turns price buttons into two-tap controls: the first tap hides the tapped
// price button (uncovering its confirm button beneath) and covers any other;
// after the store's confirm time-out, in game time, every price shows again.
// A price the gems do not reach opens the Crystals panel instead.
#include <vector>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Ref.h"

class DoubleConfirmBehaviour : public engine::Component {
public:
    bool NeedCloseLayer = false;
    std::vector<engine::Ref<engine::Button>> PriceButtons;

    void Update() override;
    void OnButtonClicked(engine::Button* clickedButton);
    // False only when the button's first text is a plain integer above the gems.
    static bool CheckCanPurchaseElement(engine::Button* button);
    bool Reactivating() const { return timeLeft_ > 0; }

private:
    void ShowAll();
    float timeLeft_ = 0;
};
