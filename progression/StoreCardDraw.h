#pragma once
// The card draw behind card packs and offer-pack card items: a plain service,
// so a grant never depends on a scene object being there. The cards subsystem
// installs its own draw; until it does, the pack chances of the configuration
// pick the grade and the effect is even across the ten.
#include <functional>
#include <optional>
#include <string>

#include "progression/CardBase.h"
#include "state/GameEnums.h"

// A card pack's grade chances in percent, as the remote text gives them.
struct CardPackChances {
    float goldChance = 0, silverChance = 0, bronzeChance = 0;
    // Backslashes are dropped first; empty when the text does not read.
    static std::optional<CardPackChances> Read(const std::string& text);
};

class StoreCardDraw {
public:
    static inline std::function<CardBase(ChestGrade)> draw;
    static CardBase Draw(ChestGrade chestGrade);
    // The grade from a chances text {"goldChance", "silverChance", "bronzeChance"}
    // and a roll in [0, 100); Bronze when the text does not read.
    static CardGrade GradeFromChances(const std::string& chancesJson, float roll);
};
