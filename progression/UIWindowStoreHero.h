#pragma once
// The details of one hero before it is bought: its price, level-1 statistics
// and power; OK buys it (an owned hero is not sold again).
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "progression/StoreConfirmWindow.h"
#include "state/HeroUnitData.h"

class UIWindowStoreHero : public StoreConfirmWindow {
public:
    engine::Ref<engine::Text> textHeroTitle, textHeroPrice, textHeroDescription;
    engine::Ref<engine::Text> textStatsHp, textStatsAttack, textStatsDefence;
    engine::Ref<engine::Image> imageHero;
    std::vector<std::string> spriteHero;   // by hero index
    HeroUnitData heroData;

    void Initialize(const HeroUnitData& data);
    int GetHeroPrice() const;
    void ButtonOk();
};
