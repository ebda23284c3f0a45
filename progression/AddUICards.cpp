/*
 * Awake pairs parents with card definitions by index and fills one card widget for each pair, so
 * entries of the longer list that have no partner are ignored.
 */
#include "progression/AddUICards.h"

#include "engine/Resources.h"
#include "progression/CardUI.h"
#include "progression/CardsController.h"

void AddUICards::Awake() {
    const std::string& path = cardTemplate.empty() ? std::string(CardsController::DEFAULT_CARD_PATH) : cardTemplate;
    for (size_t i = 0; i < transforms.size() && i < cardDefinitions.size(); ++i) {
        engine::GameObject* parent = transforms[i].get();
        // A parent that is unset puts its card under this component's own object.
        engine::GameObject* widget = engine::Resources::Instantiate(path, parent ? parent->transform() : transform());
        CardUI* ui = widget ? widget->GetComponent<CardUI>() : nullptr;
        if (!ui) continue;
        const CardDefinition& d = cardDefinitions[i];
        ui->SetData(d.effect, d.grade, d.type, d.count, false, false);
        if (d.disableShadow) ui->HideShadow();
    }
}
