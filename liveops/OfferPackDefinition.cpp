/*
 * Turns the remote description of an offer pack into typed items and finds loaded packs by name.
 * FromJson builds each item through the constructor that takes strings, which folds the type names
 * before matching them, and Find folds pack names the same way. A type name that matches nothing
 * throws out of FromJson, so the caller gets either a whole pack or none.
 */
#include "liveops/OfferPackDefinition.h"

#include <stdexcept>

#include "state/ConfigPrefsController.h"
#include "state/RemoteConfigLoadData.h"

namespace {

// The base letter of a Latin-1 accented letter (U+00C0..U+00FF), 0 for others.
char BaseLetter(unsigned code) {
    static const char* const table =
        "AAAAAAACEEEEIIII"   // C0..CF
        "DNOOOOO*OUUUUYTs"   // D0..DF
        "aaaaaaaceeeeiiii"   // E0..EF
        "dnooooo/ouuuuyty";  // F0..FF
    if (code < 0xC0 || code > 0xFF) return 0;
    // The table is indexed by distance from 0xC0: code 0xC9 gives index 9, an 'E'. The '*' and '/'
    // hold the places of two signs that are not letters, so the entries after them keep their
    // index.
    char c = table[code - 0xC0];
    return (c == '*' || c == '/') ? 0 : c;
}

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

template <class E>
E Match(std::string_view name, std::initializer_list<std::pair<const char*, E>> values, const char* what) {
    // Only the incoming name is folded. The texts in the list are compared as they stand, so a new
    // one must be upper-case ASCII or it can never match.
    const std::string folded = OfferPackDefinition::FoldName(name);
    for (const auto& [text, value] : values)
        if (folded == text) return value;
    throw std::invalid_argument(std::string("\"") + std::string(name) + "\" is no " + what);
}

} // namespace

std::string OfferPackDefinition::FoldName(std::string_view name) {
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c < 0x80) {
            out += Upper(static_cast<char>(c));
            continue;
        }
        // Two-byte UTF-8 letters of Latin-1; anything else is dropped as a mark.
        if ((c & 0xE0) == 0xC0 && i + 1 < name.size()) {
            // Five bits of the first byte and six of the second make the code: C3 89 gives (3 <<
            // 6) | 9 = 0xC9, which folds to 'E'.
            const unsigned code = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(name[i + 1]) & 0x3Fu);
            ++i;
            if (char base = BaseLetter(code)) out += Upper(base);
            else out += '?';
            continue;
        }
        // Skips the rest of a three- or four-byte character, so the whole character becomes a
        // single '?'. If the text ends early, the index passes the end and the loop stops.
        if ((c & 0xF0) == 0xE0) i += 2;
        else if ((c & 0xF8) == 0xF0) i += 3;
        if (c >= 0xC0) out += '?';
    }
    return out;
}

OfferPackItemDefinition::OfferPackItemDefinition(std::string_view type, std::string_view subType, int amount)
    : _amount(amount) {
    if (!type.empty())
        _itemType = Match<PackItemTypes>(type,
                                         {{"GEMS", PackItemTypes::GEMS}, {"GOLD", PackItemTypes::GOLD},
                                          {"CARD", PackItemTypes::CARD}, {"SKILLPOINT", PackItemTypes::SKILLPOINT}},
                                         "item type");
    if (!subType.empty())
        _subItemType = Match<PackSubItemTypes>(subType,
                                               {{"NONE", PackSubItemTypes::NONE}, {"GOLD", PackSubItemTypes::GOLD},
                                                {"SILVER", PackSubItemTypes::SILVER},
                                                {"BRONZE", PackSubItemTypes::BRONZE}},
                                               "item sub-type");
}

std::string OfferPackItemDefinition::ItemKey() const {
    // Both arrays are indexed by the enum values, so their order must follow the enums. CARD (2)
    // with SILVER (2) gives "cardsilver"; NONE adds nothing.
    static const char* const types[] = {"gems", "gold", "card", "skillpoint"};
    static const char* const subTypes[] = {"", "gold", "silver", "bronze"};
    return std::string(types[static_cast<int>(_itemType)]) + subTypes[static_cast<int>(_subItemType)];
}

int OfferPackItemDefinition::ShownAmount() const {
    // The gold amount is worked out at each call and not stored, so Amount() still returns the raw
    // multiplier.
    return _itemType == PackItemTypes::GOLD ? ConfigPrefsController::GetGoldAmountInOfferPack(_amount) : _amount;
}

OfferPackDefinition::OfferPackDefinition(bool enable, std::string name, std::string iapName, std::string iosIapName,
                                         float discount, std::vector<OfferPackItemDefinition> items)
    : _offerEnabled(enable), _name(std::move(name)), _iapName(std::move(iapName)), _discount(discount),
      _items(std::move(items)) {
    (void)iosIapName;   // the second platform's name is not kept
}

std::shared_ptr<OfferPackDefinition> OfferPackDefinition::FromJson(const OfferPackDefinitionJson& json) {
    std::vector<OfferPackItemDefinition> items;
    for (const auto& item : json.items) items.emplace_back(item.itemType, item.subItemType, item.amount);
    return std::make_shared<OfferPackDefinition>(json.enable, json.name, json.iapName, json.iosIapName, json.discount,
                                                 std::move(items));
}

std::shared_ptr<OfferPackDefinition> OfferPackDefinition::Find(std::string_view name) {
    const std::string wanted = FoldName(name);
    // Null entries are skipped, and if two names fold to the same text the earlier pack in the
    // list wins.
    for (const auto& pack : ConfigPrefsController::offerPacks)
        if (pack && FoldName(pack->Name()) == wanted) return pack;
    return nullptr;
}
