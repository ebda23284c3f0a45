#include "liveops/UICanvasClaimPurchase.h"

#include "engine/Localization.h"
#include "engine/Numbers.h"
#include "liveops/OfferPackDefinition.h"
#include "progression/StoreServices.h"
#include "state/ConfigPrefsController.h"

using C = ConfigPrefsController;

void UICanvasClaimPurchase::Initialize(const std::string& offerIAP) {
    if (auto* layers = store::Find<UILayersController>()) layer = layers->AddLayer(gameObject(), false);
    // A product that names no pack shows pack 0.
    std::shared_ptr<OfferPackDefinition> pack = OfferPackDefinition::Find(offerIAP);
    if (!pack && !C::offerPacks.empty()) pack = C::offerPacks[0];
    if (pack) {
        if (titleText)
            titleText->text =
                engine::Numbers::ToUpper(engine::Localization::Get("STORE/" + engine::Numbers::ToLower(pack->Name())));
        const auto& items = pack->Items();
        for (size_t i = 0; i < itemTexts.size(); ++i) {
            auto* row = itemTexts[i].get();
            if (!row) continue;
            row->gameObject()->SetActive(i < items.size());
            if (i >= items.size()) continue;
            const auto& item = items[i];
            const int amount = item.ItemType() == PackItemTypes::GOLD ? C::GetGoldAmountInOfferPack(item.Amount()) : item.Amount();
            row->text = engine::Numbers::Grouped(amount) + " " + item.ItemKey();
        }
    }
    store::Sound(SfxUI::WinWave);
}

void UICanvasClaimPurchase::Update() {
    auto* layers = store::Find<UILayersController>();
    if (layers && layers->TakeBackKey(layer)) ButtonClose();
}

void UICanvasClaimPurchase::ButtonClose() {
    if (auto* layers = store::Find<UILayersController>()) layers->CloseOwnLayer(layer);
    store::Sound(SfxUI::ClickClose);
    engine::Destroy(gameObject());
}
