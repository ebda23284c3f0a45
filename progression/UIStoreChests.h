#pragma once
// The store's Chests panel: two card packs and the remote list of experience
// potion packs, all for gems. Potion slots without an entry in the list (or
// with a list that does not read) are hidden, so no tap reaches past its end.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Ref.h"
#include "engine/Text.h"

class UIStoreMenu;

struct PotionDefinition {
    int32_t price = 0;
    int32_t amount = 0;
    static constexpr auto Fields() {
        return engine::Json::Fields(engine::Json::Field("price", &PotionDefinition::price),
                                    engine::Json::Field("amount", &PotionDefinition::amount));
    }
};

struct PotionDataModel {
    std::vector<PotionDefinition> potionsList;
    const std::vector<PotionDefinition>& PotionsList() const { return potionsList; }
    static constexpr auto Fields() {
        return engine::Json::Fields(engine::Json::Field("potionsList", &PotionDataModel::potionsList));
    }
    // The list of the "store_potions" text; empty (logged) when it does not read.
    static PotionDataModel Read(const std::string& text);
};

class UIStoreChests : public engine::Component {
public:
    static constexpr const char* kPotionDropTemplate = "Canvas/CanvasPotasIAP";
    static constexpr const char* kBasicInfoTemplate = "UI/WindowStore/CanvasStoreBuyPackBasic";
    static constexpr const char* kAdvancedInfoTemplate = "UI/WindowStore/CanvasStoreBuyPackAdvanced";

    std::vector<engine::Ref<engine::Text>> textPriceChest;
    std::vector<engine::Ref<engine::Text>> potasAmount;
    std::vector<engine::Ref<engine::Text>> potasPrices;
    // One object per potion slot, hidden when the list has no entry for it.
    std::vector<engine::Ref<engine::GameObject>> potasSlots;
    std::vector<engine::Ref<engine::GameObject>> firstButtons;
    engine::Ref<UIStoreMenu> uiStoreMenu;
    PotionDataModel potionDataModel;

    void Initialize(UIStoreMenu* menu);
    void ButtonOk(int chestIndex);
    void ButtonInfoCarPack(int chestIndex);
    void BuyPotas(int indexPotas);
    void ResetButtons();
};
