#pragma once
// The store's Mercenaries panel: each mercenary owned, buyable once enough of
// the map is conquered, or locked with its requirement.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Text.h"

class UIStoreMenu;

class UIStoreMercenaries : public engine::Component {
public:
    std::vector<engine::Ref<engine::Text>> textPriceMercenary, textRequirementMercenary;
    std::vector<engine::Ref<engine::GameObject>> mercenaryTitle, mercenaryUnlockedShow, mercenaryUnlockedHide;
    std::vector<engine::Ref<engine::Image>> imageMercenaryCard;   // the portrait, until locked
    std::string spriteMercenaryLocked = "Lock";
    engine::Ref<UIStoreMenu> uiStoreMenu;

    void Initialize(UIStoreMenu* menu);
    void UpdatePanel();
    void ButtonBuyMercenary(int mercenaryIndex);
    void ButtonInfo(int mercenaryIndex);
    static constexpr const char* kInfoTemplate = "UI/WindowStore/CanvasStoreBuyMercenary";
    static bool Buyable(int mercenaryIndex);
};
