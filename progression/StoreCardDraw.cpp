#include "progression/StoreCardDraw.h"

#include <algorithm>

#include "engine/Json.h"
#include "engine/Random.h"
#include "state/ConfigPrefsController.h"

namespace {
struct ChancesJson {
    float goldChance = 0, silverChance = 0, bronzeChance = 0;
    static constexpr auto Fields() {
        return engine::Json::Fields(engine::Json::Field("goldChance", &ChancesJson::goldChance),
                                    engine::Json::Field("silverChance", &ChancesJson::silverChance),
                                    engine::Json::Field("bronzeChance", &ChancesJson::bronzeChance));
    }
};
} // namespace

std::optional<CardPackChances> CardPackChances::Read(const std::string& chancesJson) {
    std::string text = chancesJson;
    text.erase(std::remove(text.begin(), text.end(), '\\'), text.end());
    ChancesJson c;
    if (text.empty() || !engine::Json::FromJson(text, c, nullptr, "card pack chances")) return std::nullopt;
    return CardPackChances{c.goldChance, c.silverChance, c.bronzeChance};
}

CardGrade StoreCardDraw::GradeFromChances(const std::string& chancesJson, float roll) {
    const std::optional<CardPackChances> read = CardPackChances::Read(chancesJson);
    if (!read) return CardGrade::Bronze;
    const CardPackChances& c = *read;
    if (roll < c.goldChance) return CardGrade::Gold;
    if (roll < c.goldChance + c.silverChance) return CardGrade::Silver;
    return CardGrade::Bronze;
}

CardBase StoreCardDraw::Draw(ChestGrade chestGrade) {
    if (draw) return draw(chestGrade);
    const std::string& chances = chestGrade == ChestGrade::Bronze ? ConfigPrefsController::cardBasicChanceString
                                                                  : ConfigPrefsController::cardAdvancedChanceString;
    const float roll = engine::Random::Gameplay().Range(0.0f, 99.999f);
    const CardGrade grade = chestGrade == ChestGrade::Silver ? CardGrade::Silver : GradeFromChances(chances, roll);
    const auto effect = static_cast<CardEffect>(engine::Random::Gameplay().Range(1, 11));
    return CardBase(effect, grade);
}
