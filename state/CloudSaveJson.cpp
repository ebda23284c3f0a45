/*
 * Turns the cloud save's values into one flat JSON object and back, driven by a table that ties
 * each member name to an encoding and a field. Writing walks that table from top to bottom and
 * prints the fields that hold a value, so the table's order is the text's order. Reading goes the
 * other way: each JSON key is matched by suffix, by its first piece or by the table, and its value
 * is parsed into a staged object. The first member that fails ends the read, and the caller's
 * object is replaced only after the whole text has passed.
 */
#include "state/CloudSaveJson.h"

#include <cmath>
#include <variant>
#include <vector>

#include "engine/Json.h"
#include "engine/Numbers.h"

namespace {

using D = CloudSaveData;
template <class T> using Opt = std::optional<T>;
template <class T> using Elements = D::Elements<T>;

// How a value is printed. On reading, the field's type picks the parser and the encoding matters
// only for bools, which come either as a number (Flag) or as text (BoolText). A Truncated member
// is therefore read as a float, fraction included if the text has one.
enum class Enc { Int, Truncated, BoolText, Flag, Float, Text };
// What an index outside an array does: end the read, or pass unnoticed.
enum class Outside { Error, Ignore };
// Members that are not one value or one array.
enum class Special { TutorialSteps, Cards, TutorialMercenary, Skins, Wins };

using Target = std::variant<Opt<int32_t> D::*, Opt<float> D::*, Opt<bool> D::*, Opt<std::string> D::*,
                            Elements<int32_t> D::*, Elements<bool> D::*, Special>;

// One row of the table. A name that is to be read back through Find must hold no "_", because the
// reader looks up only the piece before the first one; "new_offers_to_see" would be searched as
// "new", which does no harm as that row is write-only.
struct Member {
    std::string_view name;
    Enc enc;
    Target target;
    // False for members that are written but skipped on reading; Find passes over them, so their
    // values are not even parsed.
    bool read = true;
    // Matters only for array members. Ignore covers indexes past the end; a negative index is an
    // error in either case.
    Outside outside = Outside::Error;
};

// The members in the order written.
const std::vector<Member>& Members() {
    // Built once, on the first call, and shared by the writer and the reader. Moving a row moves
    // its member in the written text. For the Special rows the encoding is not used, since
    // WriteSpecial prints those its own way.
    static const std::vector<Member> members = {
        {"secondOfferId", Enc::Int, &D::secondOfferId, false},
        {"nextTimeSecondOfferChanges", Enc::Text, &D::nextTimeSecondOfferChanges, false},
        {"new_offers_to_see", Enc::Int, &D::new_offers_to_see, false},
        {"greatestOfferPackPurchased", Enc::Int, &D::greatestOfferPackPurchased, false},
        {"catapultSupportBonus", Enc::Int, &D::catapultSupportBonus, false},
        {"catapultDamageBonus", Enc::Int, &D::catapultDamageBonus, false},
        {"towerDamageBonus", Enc::Int, &D::towerDamageBonus, false},
        {"wallHealthBonus", Enc::Int, &D::wallHealthBonus, false},
        {"heroHealthBonus", Enc::Int, &D::heroHealthBonus, false},
        {"siegeHealthBonus", Enc::Int, &D::siegeHealthBonus, false},
        {"ChallengeInvertInput", Enc::BoolText, &D::ChallengeInvertInput},
        {"ChallengeTutorialDone", Enc::Int, &D::ChallengeTutorialDone},
        {"openedOffer", Enc::Int, &D::openedOffer},
        {CloudSaveJson::kFirstTimeSignInKey, Enc::BoolText, &D::firstTimeSignIn},
        {"currentOfferWave", Enc::Int, &D::currentOfferWave},
        {"currentOfferRatio", Enc::Int, &D::currentOfferRatio},
        {"offerTimeLeft", Enc::Truncated, &D::offerTimeLeft},
        {"lastOffer", Enc::Int, &D::lastOffer},
        {"offerIndex", Enc::Int, &D::offerIndex},
        {"iapIndex", Enc::Int, &D::iapIndex},
        {"offerWave", Enc::Int, &D::offerWave},
        {"rateReminder", Enc::Int, &D::rateReminder},
        {"videosSeen", Enc::Int, &D::videosSeen},
        {"selectedLanguage", Enc::Text, &D::selectedLanguage},
        {"tutorialStep", Enc::Int, Special::TutorialSteps},
        {"playTime", Enc::Truncated, &D::playTime},
        {"lastVersionMajor", Enc::Int, &D::lastVersionMajor},
        {"lastVersionMinor", Enc::Int, &D::lastVersionMinor},
        {"lastVersionMicro", Enc::Int, &D::lastVersionMicro},
        {"playerMoney", Enc::Truncated, &D::playerMoney},
        {"playerGems", Enc::Int, &D::playerGems},
        {"playerXpPotions", Enc::Int, &D::playerXpPotions},
        {"playerWave", Enc::Int, &D::playerWave},
        {"playerExpPoints", Enc::Int, &D::playerExpPoints},
        {"playerLevel", Enc::Int, &D::playerLevel},
        {"playerExp", Enc::Truncated, &D::playerExp},
        {"playerVictories", Enc::Int, &D::playerVictories},
        {"playerVictoriesMap", Enc::Int, &D::playerVictoriesMap},
        {"wallLvl", Enc::Int, &D::wallLvl},
        {"bankLvl", Enc::Int, &D::bankLvl},
        {"archersLvl", Enc::Int, &D::archersLvl},
        {"ratedGame", Enc::Int, &D::ratedGame},
        {"vipUser", Enc::Int, &D::vipUser},
        {"heroSelected", Enc::Int, &D::heroSelected},
        // The old game had fewer heroes; a level past the known ones is dropped.
        {"heroLvl", Enc::Int, &D::heroLvl, true, Outside::Ignore},
        {"towerAmmo", Enc::Int, &D::towerAmmo},
        {"towerLvl", Enc::Int, &D::towerLvl},
        {"towerSmallLvl", Enc::Int, &D::towerSmallLvl},
        {"towerBigLvl", Enc::Int, &D::towerBigLvl},
        {"catapultAmmo", Enc::Int, &D::catapultAmmo},
        {"catapultLvl", Enc::Int, &D::catapultLvl},
        {"catapultSmallLvl", Enc::Int, &D::catapultSmallLvl},
        {"catapultBigLvl", Enc::Int, &D::catapultBigLvl},
        {"techSpear", Enc::Int, &D::techSpear},
        {"techMelee", Enc::Int, &D::techMelee},
        {"techRanged", Enc::Int, &D::techRanged},
        {"techMounted", Enc::Int, &D::techMounted},
        {"techSiege", Enc::Int, &D::techSiege},
        {"techMerc", Enc::Flag, &D::techMerc},
        {"genBase", Enc::Int, &D::genBase, true, Outside::Ignore},
        {"genArmy", Enc::Int, &D::genArmy, true, Outside::Ignore},
        {"genPower", Enc::Int, &D::genPower, true, Outside::Ignore},
        {"cityConquered", Enc::Flag, &D::cityConquered},
        {"cityLvl", Enc::Int, &D::cityLvl},
        {"cityStars", Enc::Int, &D::cityStars},
        {"playerCards", Enc::Int, &D::playerCards},
        {"cards", Enc::Int, Special::Cards},
        {"tutorialArmy", Enc::Flag, &D::tutorialArmy},
        {"tutorialElephant", Enc::Flag, &D::tutorialElephant},
        {"tutorialMercenary", Enc::Int, Special::TutorialMercenary},
        {"tutorialDefendMode", Enc::Int, &D::tutorialDefendMode},
        {"tutorialBank", Enc::Int, &D::tutorialBank},
        {"xpPotionRewardGranted", Enc::BoolText, &D::xpPotionRewardGranted},
        {"DailyRewardTimer", Enc::Float, &D::DailyRewardTimer},
        {"DailyRewardTimerTimeout", Enc::Float, &D::DailyRewardTimerTimeout},
        {"MissionsTimer", Enc::Float, &D::MissionsTimer},
        {"ConceededSeals", Enc::Int, &D::ConceededSeals},
        {"SealConceded", Enc::Int, &D::SealConceded},
        {"CycleTotalDays", Enc::Int, &D::CycleTotalDays},
        {"ChestClaimeable", Enc::Int, &D::ChestClaimeable},
        {"ChestEventsCurrentCycle", Enc::Int, &D::ChestEventsCurrentCycle},
        {"CurrentChestClaimed", Enc::Int, &D::CurrentChestClaimed},
        {"PendingClaimChestFaction", Enc::Int, &D::PendingClaimChestFaction},
        {"HasSeenNewUnitsAndCivlizationPopup", Enc::Int, &D::HasSeenNewUnitsAndCivlizationPopup},
        {"tutorialGoToEgypt", Enc::Int, &D::tutorialGoToEgypt},
        {"HasSeenEgyptArrivalPopup", Enc::Int, &D::HasSeenEgyptArrivalPopup},
        {"hasSeenUnlockEgyptPopup", Enc::Int, &D::hasSeenUnlockEgyptPopup},
        {"hasBoughtStarterPack", Enc::Int, &D::hasBoughtStarterPack},
        {"skins", Enc::Int, Special::Skins},
        {"ColliseumTimer", Enc::Float, &D::ColliseumTimer},
        {"colliseumTickets", Enc::Int, &D::colliseumTickets},
        {"wins", Enc::Int, Special::Wins},
    };
    return members;
}

// --- writing ------------------------------------------------------------------

std::string Encode(Enc enc, int32_t v) {
    // Flag reduces the number to its truth, so 5 is written as "1".
    if (enc == Enc::Flag) return v != 0 ? "1" : "0";
    return engine::Numbers::Int(v);
}
std::string Encode(Enc enc, float v) {
    // A float past the int range is written at its end, not as INT32_MIN: a rich
    // player restored from the cloud must not come back in debt.
    if (enc == Enc::Truncated) return engine::Numbers::Int(engine::SaturateToInt(v));
    return engine::Numbers::Float(v);
}
std::string Encode(Enc enc, bool v) {
    if (enc == Enc::Flag) return v ? "1" : "0";
    return engine::Numbers::Bool(v);
}
std::string Encode(Enc, const std::string& v) { return v; }

// Joins name and index the way SplitName later takes them apart: "heroLvl" and 3 give "heroLvl_3".
std::string Indexed(std::string_view base, size_t i) {
    return std::string(base) + "_" + engine::Numbers::Int(static_cast<int64_t>(i));
}

// Prints the members whose key or value does not fit the one-name-one-field pattern. Tutorial
// steps and skin markers go out as JSON numbers through w.Int, the others as strings. The
// tutorialHero map has no case here, as it is only read.
void WriteSpecial(engine::JsonWriter& w, const D& d, Special special) {
    switch (special) {
    case Special::TutorialSteps:
        for (size_t i = 0; i < d.tutorialStep.size(); ++i)
            if (d.tutorialStep[i]) w.Int(Indexed("tutorialStep", i), *d.tutorialStep[i]);
        break;
    case Special::Cards:
        // Effect and grade of one card are written next to each other, effect first. Running to
        // the longer list with a bound check on each side means lists of unequal length are still
        // written in full, though Read would refuse such a text.
        for (size_t i = 0; i < std::max(d.cardsEffect.size(), d.cardsGrade.size()); ++i) {
            if (i < d.cardsEffect.size()) w.String(Indexed("cardsEffect", i), engine::Numbers::Int(d.cardsEffect[i]));
            if (i < d.cardsGrade.size()) w.String(Indexed("cardsGrade", i), engine::Numbers::Int(d.cardsGrade[i]));
        }
        break;
    case Special::TutorialMercenary:
        for (const auto& [i, v] : d.tutorialMercenary)
            w.String("tutorialMercenary_" + engine::Numbers::Int(i), engine::Numbers::Int(v));
        break;
    case Special::Skins:
        for (const std::string& name : d.unlockedSkins) w.Int(name, 1);
        break;
    case Special::Wins:
        for (const auto& [name, wins] : d.winsAmount) w.String(name, engine::Numbers::Int(wins));
        break;
    }
}

// --- reading ------------------------------------------------------------------

std::string Quote(const engine::JsonValue& v) { return v.IsString() ? *v.AsString() : std::string(); }

// "a_b__c" -> {"a", "b", "c"}
std::vector<std::string_view> SplitName(std::string_view name) {
    // Empty pieces are dropped, so a doubled or leading "_" does not shift the index out of second
    // place, and a name made only of "_" gives an empty list. The pieces are views into the
    // caller's text and must not outlive it.
    std::vector<std::string_view> parts;
    while (!name.empty()) {
        size_t cut = name.find('_');
        std::string_view piece = name.substr(0, cut);
        if (!piece.empty()) parts.push_back(piece);
        if (cut == std::string_view::npos) break;
        name.remove_prefix(cut + 1);
    }
    return parts;
}

// Sorts members one at a time into the object it was given, which it changes as it goes. After a
// false return that object is half filled and `error` holds the reason, so the caller has to hand
// in one it can throw away.
class Reader {
public:
    explicit Reader(D& d) : d_(d) {}
    std::string error;

    bool Apply(const std::string& key, const engine::JsonValue& value) {
        // The two suffix tests come before the split because event ids and skin keys may hold "_"
        // themselves: "a_b_winsAmount" would otherwise be looked up as "a" and lost. The whole key
        // is kept, as it is also the store key.
        if (key.find(CloudSaveJson::kWinsSuffix) != std::string::npos) {
            auto wins = CloudSaveJson::GetIntegerValue(key, Quote(value), &error);
            if (!wins) return false;
            d_.winsAmount.emplace_back(key, *wins);
            return true;
        }
        // The key's presence is the whole message; the value is not looked at.
        if (key.find(CloudSaveJson::kUnlockedSuffix) != std::string::npos) {
            d_.unlockedSkins.push_back(key);
            return true;
        }
        // Only the first two pieces count from here on. "heroLvl_3_x" is read as "heroLvl_3", and
        // an index on a single-value member is passed over.
        std::vector<std::string_view> parts = SplitName(key);
        if (parts.empty()) return true;
        std::string_view base = parts[0];
        std::optional<std::string_view> indexText;
        if (parts.size() > 1) indexText = parts[1];

        if (base == "tutorialStep") return TutorialStep(key, value);
        // The number in the key is not used: cards are appended in the order the text gives them,
        // so the n-th effect belongs with the n-th grade whatever their keys say. Read compares
        // the two counts at the end.
        if (base == "cardsEffect" || base == "cardsGrade") {
            auto v = CloudSaveJson::GetIntegerValue(base, Quote(value), &error);
            if (!v) return false;
            (base == "cardsEffect" ? d_.cardsEffect : d_.cardsGrade).push_back(*v);
            return true;
        }
        // These go into maps, so the index may be any integer that parses, with no range check,
        // and a repeated index keeps the later value.
        if (base == "tutorialMercenary" || base == "tutorialHero") {
            auto index = Index(base, indexText);
            if (!index) return false;
            auto v = CloudSaveJson::GetIntegerValue(base, Quote(value), &error);
            if (!v) return false;
            (base == "tutorialMercenary" ? d_.tutorialMercenary : d_.tutorialHero)[*index] = *v;
            return true;
        }
        const Member* member = Find(base);
        if (!member) return true;   // not a member the reader knows
        // The pointer type stored in the row selects the Assign overload: one value, one array
        // element, or Special.
        return std::visit([&](auto target) { return Assign(*member, target, indexText, value); }, member->target);
    }

private:
    D& d_;

    // Special rows are left out because their keys are handled before this lookup. A bare
    // "cards_0" therefore counts as unknown and is passed over instead of failing the read.
    static const Member* Find(std::string_view base) {
        for (const Member& m : Members())
            if (m.read && m.name == base && !std::holds_alternative<Special>(m.target)) return &m;
        return nullptr;
    }

    // Only the exact names "tutorialStep_0" .. "tutorialStep_27" are steps.
    bool TutorialStep(const std::string& key, const engine::JsonValue& value) {
        // The whole key is compared, so "tutorialStep_07" or "tutorialStep_28" matches no step and
        // is passed over without an error. A matching step may hold a JSON number, as the writer
        // prints it, or a string with the digits.
        for (int i = 0; i < D::kTutorialSteps; ++i) {
            if (key != "tutorialStep_" + engine::Numbers::Int(i)) continue;
            std::optional<int32_t> step = value.AsInt();
            if (!step && value.IsString()) step = engine::Numbers::ParseInt(*value.AsString());
            if (!step) {
                error = "Trying to parse integer from tutorialStep with value " + value.ToText();
                return false;
            }
            d_.tutorialStep[static_cast<size_t>(i)] = *step;
            return true;
        }
        return true;
    }

    // Parses the index but does not check its range; that is left to the caller, since arrays have
    // bounds and the tutorial maps have none.
    std::optional<int32_t> Index(std::string_view base, std::optional<std::string_view> text) {
        if (!text) {
            error = "Member " + std::string(base) + " has no index";
            return std::nullopt;
        }
        std::optional<int32_t> i = engine::Numbers::ParseInt(*text);
        if (!i) error = "Trying to parse index from " + std::string(base) + " with value " + std::string(*text);
        return i;
    }

    template <class T>
    bool Parse(const Member& m, const engine::JsonValue& value, T& out) {
        // A value that is not a JSON string arrives here as empty text, so the number or bool it
        // held does not reach the parsers.
        const std::string text = Quote(value);
        if constexpr (std::is_same_v<T, int32_t>) {
            auto v = CloudSaveJson::GetIntegerValue(m.name, text, &error);
            if (!v) return false;
            out = *v;
        } else if constexpr (std::is_same_v<T, float>) {
            auto v = CloudSaveJson::GetFloatValue(m.name, text, &error);
            if (!v) return false;
            out = *v;
        } else if constexpr (std::is_same_v<T, bool>) {
            // Any integer other than 0 counts as true, so "2" reads as true and would be written
            // back as "1".
            if (m.enc == Enc::Flag) {
                auto v = CloudSaveJson::GetIntegerValue(m.name, text, &error);
                if (!v) return false;
                out = *v != 0;
            } else {
                auto v = CloudSaveJson::GetBooleanValue(m.name, text, &error);
                if (!v) return false;
                out = *v;
            }
        } else {
            // Tested on the value itself, because the empty text from Quote cannot tell an empty
            // string from a value of another kind.
            if (!value.IsString()) {
                error = "Trying to read text from " + std::string(m.name) + " with value " + value.ToText();
                return false;
            }
            out = text;
        }
        return true;
    }

    template <class T>
    bool Assign(const Member& m, Opt<T> D::*target, std::optional<std::string_view>, const engine::JsonValue& value) {
        // Parsed into a local first, so the field is set only by a value that passed. If a key
        // occurs twice, the later one stands.
        T v{};
        if (!Parse(m, value, v)) return false;
        d_.*target = v;
        return true;
    }

    template <class T>
    bool Assign(const Member& m, Elements<T> D::*target, std::optional<std::string_view> indexText,
                const engine::JsonValue& value) {
        auto index = Index(m.name, indexText);
        if (!index) return false;
        Elements<T>& elements = d_.*target;
        // The negative test has to come first, because the cast would turn -1 into a huge index.
        // With 156 cities "cityLvl_155" is the last one accepted and "cityLvl_156" ends the read.
        // "heroLvl_7" is dropped under Ignore, and its value is then not checked either.
        if (*index < 0 || static_cast<size_t>(*index) >= elements.size()) {
            if (m.outside == Outside::Ignore && *index >= 0) return true;
            error = "Index " + engine::Numbers::Int(*index) + " of " + std::string(m.name) + " is outside 0.." +
                    engine::Numbers::Int(static_cast<int64_t>(elements.size()) - 1);
            return false;
        }
        T v{};
        if (!Parse(m, value, v)) return false;
        elements[static_cast<size_t>(*index)] = v;
        return true;
    }

    bool Assign(const Member&, Special, std::optional<std::string_view>, const engine::JsonValue&) { return true; }
};

} // namespace

std::string CloudSaveJson::Write(const CloudSaveData& d) {
    engine::JsonWriter w;
    for (const Member& m : Members()) {
        // The lambda takes the target by value, so decltype gives the plain pointer type that the
        // is_same tests compare against; with a reference parameter none of them would match.
        std::visit(
            [&](auto target) {
                using T = decltype(target);
                if constexpr (std::is_same_v<T, Special>) {
                    WriteSpecial(w, d, target);
                } else if constexpr (std::is_same_v<T, Elements<int32_t> D::*> || std::is_same_v<T, Elements<bool> D::*>) {
                    // Empty elements are left out but the others keep their own index, so an array
                    // with only element 2 set gives a single member ending in "_2".
                    const auto& elements = d.*target;
                    for (size_t i = 0; i < elements.size(); ++i)
                        if (elements[i]) w.String(Indexed(m.name, i), Encode(m.enc, *elements[i]));
                } else {
                    const auto& value = d.*target;
                    if (value) w.String(m.name, Encode(m.enc, *value));
                }
            },
            m.target);
    }
    return w.Text();
}

bool CloudSaveJson::Read(std::string_view text, CloudSaveData& out, std::string* error) {
    auto fail = [&](std::string message) {
        if (error) *error = std::move(message);
        return false;
    };
    // The checks run from coarse to fine, so `error` names the most basic problem: no text, no
    // JSON, no object, then the first bad member.
    if (engine::Json::detail::IsBlank(text)) return fail("The cloud save is empty");
    engine::JsonParseOptions options;
    options.logErrors = false;
    options.source = "cloud save";
    engine::JsonParseResult parsed = engine::Json::Parse(text, options);
    if (!parsed) return fail("The cloud save is not valid JSON: " + parsed.error);
    if (!parsed.value.IsObject()) return fail("The cloud save is not a JSON object");

    // Starts as a fresh object, not a copy of `out`. On success members the text lacked end up
    // empty in `out`, even if it held a value for them before the call.
    CloudSaveData staged;
    Reader reader(staged);
    for (const engine::JsonMember& member : parsed.value.Members())
        if (!reader.Apply(member.key, member.value)) return fail(reader.error);
    // The card lists are kept side by side; a save that breaks the pairing is not one the game wrote.
    if (staged.cardsEffect.size() != staged.cardsGrade.size())
        return fail("The cloud save holds " + engine::Numbers::Int(static_cast<int64_t>(staged.cardsEffect.size())) +
                    " card effects and " + engine::Numbers::Int(static_cast<int64_t>(staged.cardsGrade.size())) +
                    " card grades");
    out = std::move(staged);
    return true;
}

// `key` serves only the message. Array members pass their bare name, so a bad "cityLvl_12" is
// reported as cityLvl, while the wins members pass their full key.
std::optional<int32_t> CloudSaveJson::GetIntegerValue(std::string_view key, std::string_view text, std::string* error) {
    std::optional<int32_t> v = engine::Numbers::ParseInt(text);
    if (!v && error) *error = "Trying to parse integer from " + std::string(key) + " with value " + std::string(text);
    return v;
}

std::optional<float> CloudSaveJson::GetFloatValue(std::string_view key, std::string_view text, std::string* error) {
    std::optional<float> v = engine::Numbers::ParseFloat(text);
    // A value past the float range (or NaN) is no amount of gold or time.
    if (v && !std::isfinite(*v)) v.reset();
    if (!v && error) *error = "Trying to parse float from " + std::string(key) + " with value " + std::string(text);
    return v;
}

std::optional<bool> CloudSaveJson::GetBooleanValue(std::string_view key, std::string_view text, std::string* error) {
    std::optional<bool> v = engine::Numbers::ParseBool(text);
    if (!v && error) *error = "Trying to parse boolean from " + std::string(key) + " with value " + std::string(text);
    return v;
}
