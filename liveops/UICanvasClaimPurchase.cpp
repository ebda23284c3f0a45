/*
 * Fills and runs the window shown after an offer pack is bought. Initialize takes a layer,
 * resolves the product to a pack and creates a row per item, and each row fills itself from its
 * item definition. The layer it keeps is what Update later matches the back key against and what
 * ButtonClose gives up before the window is destroyed.
 */
#include "liveops/UICanvasClaimPurchase.h"

#include "engine/Localization.h"
#include "engine/Numbers.h"
#include "engine/Resources.h"
#include "liveops/OfferPackController.h"
#include "liveops/OfferPackDefinition.h"
#include "progression/StoreServices.h"
#include "state/ConfigPrefsController.h"

using C = ConfigPrefsController;

void UIPurchaseItem::Initialize(const OfferPackItemDefinition& item) {
    if (amount) amount->text = engine::Numbers::Grouped(item.ShownAmount());
    if (itemName) itemName->text = engine::Localization::Get(item.NameKey());
    if (icon) icon->sprite = OfferItemSprite(iconNames, iconItems, item.ItemKey(), false);
}

void UICanvasClaimPurchase::Initialize(const std::string& offerIAP) {
    if (auto* layers = TarvelInjector::the().TryGet<UILayersController>()) layer = layers->AddLayer(gameObject(), false);
    // A product that names no pack shows pack 0.
    std::shared_ptr<OfferPackDefinition> pack = OfferPackDefinition::Find(offerIAP);
    if (!pack && !C::offerPacks.empty()) pack = C::offerPacks[0];
    // The position is found by comparing pointers with the configured list, and it stays 0 when
    // nothing matches. It serves only to choose the header colour.
    int index = 0;
    for (size_t k = 0; k < C::offerPacks.size(); ++k)
        if (C::offerPacks[k] == pack) index = static_cast<int>(k);
    if (pack) {
        if (titleText)
            titleText->text =
                engine::Numbers::ToUpper(engine::Localization::Get("STORE/" + engine::Numbers::ToLower(pack->Name())));
        // A pack beyond the end of the colour list keeps the colour the header already has.
        if (header && index < static_cast<int>(headers.size())) header->color = headers[static_cast<size_t>(index)];
        engine::Transform* parent = ItemsParent ? ItemsParent->transform() : transform();
        // Without the row template the window still opens, with its title and no rows.
        if (engine::Resources::HasTemplate(ClaimItemTemplate))
            for (const OfferPackItemDefinition& item : pack->Items())
                if (engine::GameObject* row = engine::Resources::Instantiate(ClaimItemTemplate, parent))
                    if (auto* ui = row->GetComponentInChildren<UIPurchaseItem>(true)) ui->Initialize(item);
    }
    store::Sound(SfxUI::WinWave);
}

void UICanvasClaimPurchase::Update() {
    auto* layers = TarvelInjector::the().TryGet<UILayersController>();
    // The key is asked for with this window's own layer, and taking it closes the window just as
    // the button does.
    if (layers && layers->TakeBackKey(layer)) ButtonClose();
}

void UICanvasClaimPurchase::ButtonClose() {
    if (auto* layers = TarvelInjector::the().TryGet<UILayersController>()) layers->CloseOwnLayer(layer);
    store::Sound(SfxUI::ClickClose);
    engine::Destroy(gameObject());
}
