#pragma once
// The confirmation of a card pack: its price and the three grade chances; OK
// buys it (or opens the Crystals panel when the gems are short), Cancel and the
// back key close it.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "progression/StoreConfirmWindow.h"

class UIStoreMenu;

class UIWindowStoreChest : public StoreConfirmWindow {
public:
    engine::Ref<engine::GameObject> ButtonPrice;
    engine::Ref<engine::Text> textProbabilityBronze, textProbabilitySilver, textProbabilityGold, textChestPrice;
    engine::Ref<UIStoreMenu> uiStoreMenu;
    int chestIndex = 0;

    void Initialize(UIStoreMenu* menu, int chestIndex, bool isInfo);
    void ButtonOk();
};
