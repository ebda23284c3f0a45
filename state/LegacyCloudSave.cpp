/*
 * Converts the old positional save text to LegacyCloudSaveData and back. One Fields walk defines
 * the layout for both directions: Read gives it a Parser that takes a piece for each field, Write
 * gives it a Printer that appends one. The order of the calls in Fields is therefore the format,
 * and the number of fields visited must stay equal to kPieces.
 */
#include "state/LegacyCloudSave.h"

#include <cmath>
#include <optional>
#include <vector>

#include "engine/Numbers.h"

namespace {

// Visits every position in order, handing the reader or writer each field.
template <class Data, class Visitor>
void Fields(Data& d, Visitor&& v) {
    v.Float(d.gold);
    v.Int(d.wave);
    v.Int(d.expPoints);
    v.Int(d.level);
    v.Float(d.exp);
    v.Int(d.wallLvl);
    v.Int(d.archersLvl);
    for (auto& x : d.heroSelected) v.Int(x);
    for (auto& x : d.heroLvl) v.Int(x);
    for (auto& x : d.towerAmmo) v.Int(x);
    v.Int(d.towerLvl);
    v.Int(d.towerAmmoSmallLvl);
    v.Int(d.towerAmmoBigLvl);
    for (auto& x : d.catapultAmmo) v.Int(x);
    v.Int(d.catapultLvl);
    v.Int(d.catapultAmmoSmallLvl);
    v.Int(d.catapultAmmoBigLvl);
    for (auto& x : d.techSpear) v.Int(x);
    for (auto& x : d.techMelee) v.Int(x);
    for (auto& x : d.techRanged) v.Int(x);
    for (auto& x : d.techMounted) v.Int(x);
    for (auto& x : d.techSiege) v.Int(x);
    for (auto& x : d.mercenary) v.Flag(x);
    for (auto& x : d.generalBase) v.Int(x);
    for (auto& x : d.generalArmy) v.Int(x);
    for (auto& x : d.generalPowers) v.Int(x);
    // City i has its conquered flag at position 85 + i and its level at 185 + i, counting from 0.
    for (auto& x : d.citiesConquered) v.Flag(x);
    for (auto& x : d.citiesLevel) v.Int(x);
    // Still visited, since the two flags after it would otherwise move from positions 287 and 288.
    for (auto& x : d.unused) v.Int(x);
    v.Flag(d.tutorialSpecialArmy);
    v.Flag(d.tutorialSpecialElephants);
}

struct Parser {
    std::vector<std::string_view> pieces;
    size_t next = 0;
    std::string error;

    // After the first error nothing more is taken, so the remaining calls in Fields do nothing and
    // that error is the one reported.
    std::optional<std::string_view> Take() {
        if (!error.empty()) return std::nullopt;
        if (next >= pieces.size()) {
            error = "The legacy cloud save ends at position " + engine::Numbers::Int(static_cast<int64_t>(next)) +
                    " of " + engine::Numbers::Int(LegacyCloudSaveData::kPieces);
            return std::nullopt;
        }
        return pieces[next++];
    }
    void Bad(const char* kind, std::string_view text) {
        // Take has already moved on, so the bad piece is at next - 1.
        error = std::string("Trying to parse ") + kind + " from position " +
                engine::Numbers::Int(static_cast<int64_t>(next - 1)) + " with value " + std::string(text);
    }
    void Int(int32_t& out) {
        auto text = Take();
        if (!text) return;
        auto v = engine::Numbers::ParseInt(*text);
        if (!v) return Bad("integer", *text);
        out = *v;
    }
    void Float(float& out) {
        auto text = Take();
        if (!text) return;
        auto v = engine::Numbers::ParseFloat(*text);
        if (!v || !std::isfinite(*v)) return Bad("float", *text);
        out = *v;
    }
    // Any non-zero integer counts as true, while Printer writes only 1 or 0.
    void Flag(bool& out) {
        int32_t v = 0;
        Int(v);
        out = v != 0;
    }
};

struct Printer {
    std::string text;
    void Put(const std::string& piece) {
        if (!text.empty()) text += ';';
        text += piece;
    }
    void Int(const int32_t& v) { Put(engine::Numbers::Int(v)); }
    void Float(const float& v) { Put(engine::Numbers::Float(v)); }
    void Flag(const bool& v) { Put(v ? "1" : "0"); }
};

} // namespace

bool LegacyCloudSave::Read(std::string_view text, LegacyCloudSaveData& out, std::string* error) {
    Parser parser;
    while (!text.empty()) {
        size_t cut = text.find(';');
        std::string_view piece = text.substr(0, cut);
        // Skipped pieces do not use up a position: "5;;3" gives 5 at position 0 and 3 at position
        // 1.
        if (!piece.empty()) parser.pieces.push_back(piece);
        if (cut == std::string_view::npos) break;
        text.remove_prefix(cut + 1);
    }
    // Filled apart from `out`, so a failure halfway through leaves the caller's data untouched.
    LegacyCloudSaveData staged;
    Fields(staged, parser);
    if (!parser.error.empty()) {
        if (error) *error = parser.error;
        return false;
    }
    out = staged;
    return true;
}

std::string LegacyCloudSave::Write(const LegacyCloudSaveData& data) {
    Printer printer;
    Fields(data, printer);
    return printer.text;
}
