#pragma once
// A fixed display of cards in a scene or window: one card widget under each
// parent, filled from its definition.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "state/GameEnums.h"

class AddUICards : public engine::Component {
public:
    struct CardDefinition {
        CardEffect effect = CardEffect::None;
        CardGrade grade = CardGrade::Bronze;
        CardType type = CardType::Defensive;
        int count = 0;
        bool disableShadow = false;
    };

    std::string cardTemplate;
    std::vector<engine::Ref<engine::GameObject>> transforms;
    std::vector<CardDefinition> cardDefinitions;

    void Awake() override;
};
