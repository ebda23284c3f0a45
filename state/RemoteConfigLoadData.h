#pragma once
// Applies the remote configuration's keys to the balance configuration, in a
// fixed order, and hands the JSON payloads to the chest, promotion and offer
// pack code. Each key stands alone: a key that is missing or whose value does
// not convert is logged, its field keeps the value it had, and the keys after it
// are still applied.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Json.h"
#include "state/IRemoteConfigDataStorage.h"

class OfferPackDefinition;

struct OfferPackcDefinitionItems {
    std::string itemType;
    std::string subItemType;
    int32_t amount = 0;
    static constexpr auto Fields() {
        return engine::Json::Fields(engine::Json::Field("itemType", &OfferPackcDefinitionItems::itemType),
                                    engine::Json::Field("subItemType", &OfferPackcDefinitionItems::subItemType),
                                    engine::Json::Field("amount", &OfferPackcDefinitionItems::amount));
    }
};

// The JSON form of one offer pack.
struct OfferPackDefinitionJson {
    std::string name;
    bool enable = false;
    std::string iapName;
    std::string iosIapName;
    float discount = 0;
    std::vector<OfferPackcDefinitionItems> items;
    static constexpr auto Fields() {
        return engine::Json::Fields(engine::Json::Field("name", &OfferPackDefinitionJson::name),
                                    engine::Json::Field("enable", &OfferPackDefinitionJson::enable),
                                    engine::Json::Field("iapName", &OfferPackDefinitionJson::iapName),
                                    engine::Json::Field("iosIapName", &OfferPackDefinitionJson::iosIapName),
                                    engine::Json::Field("discount", &OfferPackDefinitionJson::discount),
                                    engine::Json::Field("items", &OfferPackDefinitionJson::items));
    }
};

class RemoteConfigLoadData {
public:
    // The code that takes the payloads; content/GameHooks.cpp fills them.
    struct Receivers {
        // ChestRewardsManager.DecodeChests, once per chest object, in key order.
        std::function<void(const engine::JsonValue&)> decodeChest;
        // Called once before a new set of chest objects is handed over.
        std::function<void()> beginChests;
        // PromotionController.Initialize(), then LoadDefinition(text).
        std::function<void(const std::string&)> loadGemsPromotion;
        // OfferPackDefinition(enable, name, iapName, iosIapName, discount, items);
        // null (or a throw) when the pack cannot be built.
        std::function<std::shared_ptr<OfferPackDefinition>(const OfferPackDefinitionJson&)> makeOfferPack;
    };
    static Receivers& receivers();

    struct Result {
        int applied = 0;                      // keys whose value landed
        std::vector<std::string> failedKeys;  // keys logged and left as they were
        bool ok() const { return failedKeys.empty(); }
    };

    // Every key of the table, in order.
    static Result Load(const IRemoteConfigDataStorage& dataStorage);

    // The parts of Load, each usable alone.
    static void LoadOfferPacksDefinitions(const IRemoteConfigDataStorage& dataStorage, Result& result);
    static void LoadChestsData(const IRemoteConfigDataStorage& dataStorage, Result& result);
    static void LoadGemsPromotionData(const IRemoteConfigDataStorage& dataStorage, Result& result);

    // One pack's text with its discount rule applied (above 100 is read as
    // thousandths of a percent: divided by 100000). Empty when it is not a pack.
    static std::optional<OfferPackDefinitionJson> DecodeOfferPack(std::string_view json, std::string* error = nullptr);
    // The packs of the last load as read, index = pack number - 1; empty entries failed.
    static const std::vector<std::optional<OfferPackDefinitionJson>>& LastOfferPacks();

    // The safe forms of remote text that reaches an address or a resource path:
    // an https:// address with a host and no blanks or control characters, and a
    // plain resource name without separators, "..", ":" or control characters.
    static bool IsSafeHttpsUrl(std::string_view url);
    static bool IsSafeResourceName(std::string_view name);

    // The chest keys, in the order their objects are handed on.
    static const std::vector<std::string>& ChestKeys();
};
