#pragma once
// The store's Heroes panel: each purchasable hero with its price or, once
// owned, its owned mark. Buying an owned hero does nothing.
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Text.h"

class UIStoreMenu;

class UIStoreHeroes : public engine::Component {
public:
    // Per hero index (HeroeType - 1).
    std::vector<engine::Ref<engine::Text>> textPriceHero;
    std::vector<engine::Ref<engine::GameObject>> heroTitle, heroUnlockedShow, heroUnlockedHide;
    engine::Ref<UIStoreMenu> uiStoreMenu;
    engine::Ref<engine::Image> imageGlowHero;

    void Initialize(UIStoreMenu* menu);
    void UpdatePanel();
    void ButtonBuyHero(int heroIndex);
    void ButtonHeroInfo(int heroIndex);
    static constexpr const char* kInfoTemplate = "UI/WindowStore/CanvasStoreBuyHero";
};
