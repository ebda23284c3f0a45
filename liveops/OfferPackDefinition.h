#pragma once
// One offer pack as the game uses it, built from its remote JSON text. A pack's
// name is also its store product id and the stem of its localisation key.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct OfferPackDefinitionJson;

enum class PackItemTypes : int { GEMS = 0, GOLD = 1, CARD = 2, SKILLPOINT = 3 };
enum class PackSubItemTypes : int { NONE = 0, GOLD = 1, SILVER = 2, BRONZE = 3 };

class OfferPackItemDefinition {
public:
    OfferPackItemDefinition(PackItemTypes type, PackSubItemTypes subType, int amount)
        : _itemType(type), _subItemType(subType), _amount(amount) {}
    // From the names as written remotely: case and accents are ignored, an empty
    // type reads GEMS and an empty sub-type NONE. Throws on a name that matches nothing.
    OfferPackItemDefinition(std::string_view type, std::string_view subType, int amount);

    PackItemTypes ItemType() const { return _itemType; }
    PackSubItemTypes SubItemType() const { return _subItemType; }
    int Amount() const { return _amount; }
    // "gems", "gold", "skillpoint", "cardgold", "cardsilver", "cardbronze".
    std::string ItemKey() const;
    // The amount shown for the item: gold packs hold a multiplier of the current wave's gold.
    int ShownAmount() const;
    // The translation key of the item's name, "STORE/item_" and the item key.
    std::string NameKey() const { return "STORE/item_" + ItemKey(); }

private:
    PackItemTypes _itemType = PackItemTypes::GEMS;
    PackSubItemTypes _subItemType = PackSubItemTypes::NONE;
    int _amount = 0;
};

class OfferPackDefinition {
public:
    OfferPackDefinition(bool enable, std::string name, std::string iapName, std::string iosIapName, float discount,
                        std::vector<OfferPackItemDefinition> items);

    bool OfferEnabled() const { return _offerEnabled; }
    const std::string& Name() const { return _name; }
    const std::string& IapName() const { return _iapName; }
    float Discount() const { return _discount; }
    const std::vector<OfferPackItemDefinition>& Items() const { return _items; }

    // The receiver of the remote configuration's packs.
    static std::shared_ptr<OfferPackDefinition> FromJson(const OfferPackDefinitionJson& json);
    // Upper-case ASCII with accents of Latin letters dropped ("GÉMS" -> "GEMS").
    static std::string FoldName(std::string_view name);
    // The loaded pack of that name (case ignored), or null.
    static std::shared_ptr<OfferPackDefinition> Find(std::string_view name);

private:
    bool _offerEnabled = false;
    std::string _name;
    std::string _iapName;
    float _discount = 0;
    std::vector<OfferPackItemDefinition> _items;
};
