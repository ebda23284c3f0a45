#pragma once
// The details of one hero before it is bought: its price, level-1 statistics
// and power; OK buys it (an owned hero is not sold again).
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "progression/StoreConfirmWindow.h"
#include "state/HeroUnitData.h"

class UIWindowStoreHero : public StoreConfirmWindow {
public:
    engine::Ref<engine::Text> textHeroTitle, textHeroPrice, textHeroDescription;
    engine::Ref<engine::Text> textStatsHp, textStatsAttack, textStatsDefence;
    HeroUnitData heroData;

    void Initialize(const HeroUnitData& data);
    int GetHeroPrice() const;
    void ButtonOk();
};
