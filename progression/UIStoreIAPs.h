#pragma once
// The store's Crystals panel: the gem packs for real money, one price and one
// gem amount per product, in the products' order index. A buy button hands the
// product to the purchase flow; its grant comes when the store reports it.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Text.h"

class UIStoreIAPs : public engine::Component {
public:
    std::vector<std::string> iapNames;
    std::vector<engine::Ref<engine::Text>> textPriceIAP;
    std::vector<engine::Ref<engine::Text>> textRewardIAP;

    virtual void Initialize();
    virtual void ButtonBuyIAP(int index);
    virtual void UpdatePanel();
};
