/*
 * Applies a set of remote configuration values to the game's balance settings, key by key in a
 * fixed order. Load walks the table: plain rows go through ApplyField, which converts the value
 * and writes it to the matching setting, while three group rows go to loaders for offer packs,
 * chests and the gems promotion. Those loaders pass their data on through the callbacks in
 * receivers(), so the callbacks have to be registered before Load runs, or the data is read
 * without being applied. A key that fails is collected in the Result and the walk goes on with the
 * next one.
 */
#include "state/RemoteConfigLoadData.h"

#include <cctype>
#include <exception>
#include <variant>

#include "engine/Log.h"
#include "engine/Numbers.h"
#include "state/ConfigPrefsController.h"

namespace {

void LogError(const std::string& text) { engine::Log::Error("<color=cyan>RemoteConfigLoadData</color> :: " + text); }
void LogWarning(const std::string& text) { engine::Log::Warning("<color=yellow>RemoteConfigLoadData</color> :: " + text); }

// A Field row names one key and one setting. The other three rows stand for a whole group of keys,
// so they carry an empty key and are dispatched by kind in Load.
enum class Row { Field, OfferPacks, Chests, GemsPromotion };
struct Entry {
    Row row;
    std::string key;   // Field rows
};

// The keys in the order they are applied.
const std::vector<Entry>& Table() {
    // Built once, on the first call, and shared by later loads.
    static const std::vector<Entry> table = [] {
        std::vector<Entry> t;
        auto field = [&](std::string key) { t.push_back({Row::Field, std::move(key)}); };
        field("time_retriever_https");
        field("store_confirm_timeout");
        field("unlock_hero");
        for (const char* k : {"store_herobarbarian_price", "store_herogladiator_price", "store_herodravikan_price",
                              "store_herovesta_price", "store_herogladiatrix_price", "store_heroripper_price"})
            field(k);
        // Gives hero_upgradecost_0 to hero_upgradecost_9; the mercenary prices below run from
        // store_merc0_price to store_merc8_price.
        for (int i = 0; i < 10; ++i) field("hero_upgradecost_" + engine::Numbers::Int(i));
        for (int i = 0; i < 9; ++i) field("store_merc" + engine::Numbers::Int(i) + "_price");
        field("currency_not_float");
        field("offerspacks_enabled");
        field("offer_pack_popup_min_wave");
        field("offer_pack_popup_interval");
        field("variable_offer_pack_time");
        field("offer_packs_amount");
        // Has to stay after offer_packs_amount: the pack loader takes its count from
        // ConfigPrefsController, so placed earlier it would read the packs by the previous amount.
        t.push_back({Row::OfferPacks, {}});
        field("ads_wave_flag");
        field("ads_video_min_wave");
        field("ads_video_money_per_wave");
        field("ads_video_counter_flag");
        field("wave_show_ad_health_wall");
        field("intervals_waves_lost_show_ad_health_wall");
        field("chestRewardType");
        for (const char* k : {"goldCardCost", "silverCardCost", "bronzeCardCost", "goldCoinCost", "expPotionCost", "gemsCost"})
            field(k);
        t.push_back({Row::Chests, {}});
        field("cardpack_basic");
        field("cardpack_advanced");
        field("store_cardpack_basic_price");
        field("store_cardpack_advanced_price");
        t.push_back({Row::GemsPromotion, {}});
        field("calendar");
        field("dailyMissions");
        field("store_potions");
        field("potions_reward");
        field("colliseum_events_max_tickets");
        return t;
    }();
    return table;
}

// Keeps the decoded packs of the last completed pack load, which LastOfferPacks hands out. An
// empty optional marks a pack that was absent or unreadable.
std::vector<std::optional<OfferPackDefinitionJson>>& OfferPacksRead() {
    static std::vector<std::optional<OfferPackDefinitionJson>> packs;
    return packs;
}

// Reads the key with the conversion its field needs and stores it; false leaves the field alone.
bool ApplyField(const IRemoteConfigDataStorage& storage, const std::string& key) {
    const ConfigPrefsController::RemoteField* field = ConfigPrefsController::FindRemoteField(key);
    if (!field) {
        LogError("No balance value takes the key " + key);
        return false;
    }
    // The setting is a variant of typed pointers, and the pointed-to type picks the conversion at
    // compile time. A type without a branch of its own lands in the last one, so it must be
    // assignable from a string.
    return std::visit(
        [&](auto* target) -> bool {
            using T = std::remove_pointer_t<decltype(target)>;
            if constexpr (std::is_same_v<T, int>) {
                auto v = storage.TryGetInteger(key);
                if (!v) return false;
                // Both ends belong to the range: with min 0 and max 5, a 5 is stored, while a 6 is
                // logged and the old value stays. Integers are the one kind checked against min
                // and max here.
                if (*v < field->min || *v > field->max) {
                    LogError("Ignoring " + key + " " + engine::Numbers::Int(*v) + ": outside " +
                             engine::Numbers::Int(field->min) + " .. " + engine::Numbers::Int(field->max));
                    return false;
                }
                *target = *v;
            } else if constexpr (std::is_same_v<T, float>) {
                auto v = storage.TryGetFloat(key);
                if (!v) return false;
                *target = *v;
            } else if constexpr (std::is_same_v<T, double>) {
                // Read as a float and then widened, so a double setting gets float precision: 0.1
                // arrives as about 0.1000000015.
                auto v = storage.TryGetFloat(key);
                if (!v) return false;
                *target = static_cast<double>(*v);
            } else if constexpr (std::is_same_v<T, bool>) {
                auto v = storage.TryGetBool(key);
                if (!v) return false;
                *target = *v;
            } else {
                auto v = storage.TryGetString(key);
                if (!v) return false;
                // The server clock's address must stay an https address.
                if (key == "time_retriever_https" && !RemoteConfigLoadData::IsSafeHttpsUrl(*v)) {
                    LogError("Ignoring time_retriever_https \"" + *v + "\": only an https address is accepted");
                    return false;
                }
                *target = *v;
            }
            return true;
        },
        field->field);
}

// Takes an unsigned char so that bytes from 0x80 up, as in UTF-8 text, don't turn negative and
// count as control characters.
bool IsControlOrBlank(unsigned char c) { return c <= 0x20 || c == 0x7f; }

} // namespace

// Returns a reference to the one shared set of callbacks, so code that registers a callback
// changes what later loads use.
RemoteConfigLoadData::Receivers& RemoteConfigLoadData::receivers() {
    static Receivers r;
    return r;
}

const std::vector<std::string>& RemoteConfigLoadData::ChestKeys() {
    static const std::vector<std::string> keys = {"masterChest",  "goldChest",    "silverChest",
                                                  "bronzeChest",  "italianChest", "gaulChest",
                                                  "iberianChest", "carthaginianChest", "egiptianChest"};
    return keys;
}

// The applied count goes up by one for each stored field, built pack, decoded chest and loaded
// promotion. Data read without a registered callback counts neither as applied nor as failed.
RemoteConfigLoadData::Result RemoteConfigLoadData::Load(const IRemoteConfigDataStorage& dataStorage) {
    Result result;
    for (const Entry& entry : Table()) {
        switch (entry.row) {
        case Row::Field:
            if (ApplyField(dataStorage, entry.key))
                ++result.applied;
            else
                result.failedKeys.push_back(entry.key);
            break;
        case Row::OfferPacks: LoadOfferPacksDefinitions(dataStorage, result); break;
        case Row::Chests: LoadChestsData(dataStorage, result); break;
        case Row::GemsPromotion: LoadGemsPromotionData(dataStorage, result); break;
        }
    }
    if (!result.ok())
        LogWarning(engine::Numbers::Int(static_cast<int64_t>(result.failedKeys.size())) +
                   " remote configuration keys kept their previous values");
    return result;
}

void RemoteConfigLoadData::LoadOfferPacksDefinitions(const IRemoteConfigDataStorage& dataStorage, Result& result) {
    const int count = ConfigPrefsController::amountOfOfferPacks;
    // Far past any pack list the store shows: reading that many keys would take the memory.
    constexpr int kMostPacks = 100;
    // Tested before the lists are sized, because a negative count cast to size_t would ask for a
    // huge allocation. 0 and 100 both pass; 0 leaves both lists empty.
    if (count < 0 || count > kMostPacks) {
        LogError("offer_packs_amount is " + engine::Numbers::Int(count) + "; the offer packs are left as they were");
        result.failedKeys.push_back("offer_packs_amount");
        return;
    }
    // Both lists are filled aside and replace the current ones only after the loop. A pack that
    // fails leaves its slot empty, so the packs after it keep their positions.
    ConfigPrefsController::OfferPackList packs(static_cast<size_t>(count));
    std::vector<std::optional<OfferPackDefinitionJson>> read(static_cast<size_t>(count));
    // Keys count from 1 and slots from 0: with a count of 3, keys 1 to 3 fill slots 0 to 2.
    for (int i = 1; i <= count; ++i) {
        const std::string key = ConfigPrefsController::OfferPackKey(i);
        std::optional<std::string> text = dataStorage.TryGetString(key);
        std::string error;
        std::optional<OfferPackDefinitionJson> pack;
        if (text) {
            pack = DecodeOfferPack(*text, &error);
            if (!pack) LogError(key + " is not an offer pack: " + error);
        }
        if (!pack) {
            result.failedKeys.push_back(key);
            continue;
        }
        // Stored before the builder runs, so LastOfferPacks still shows a pack that decoded well
        // but could not be built.
        read[static_cast<size_t>(i - 1)] = pack;
        if (!receivers().makeOfferPack) continue;
        try {
            packs[static_cast<size_t>(i - 1)] = receivers().makeOfferPack(*pack);
        } catch (const std::exception& e) {
            LogError(key + " could not be built: " + e.what());
        }
        // Covers two cases at once: the builder threw, leaving the slot untouched, or it returned
        // an empty pack. Only the first has been logged.
        if (!packs[static_cast<size_t>(i - 1)]) {
            result.failedKeys.push_back(key);
            continue;
        }
        ++result.applied;
    }
    if (!receivers().makeOfferPack && count > 0) LogWarning("No offer-pack builder is registered; packs were read only");
    ConfigPrefsController::offerPacks = std::move(packs);
    OfferPacksRead() = std::move(read);
}

void RemoteConfigLoadData::LoadChestsData(const IRemoteConfigDataStorage& dataStorage, Result& result) {
    // All nine are checked first: the chests are kept in this order, so one bad
    // object must not shift the others.
    std::vector<engine::JsonValue> chests;
    bool ok = true;
    // The loop goes on after a bad chest so that one load reports every bad key, though a single
    // one is enough to drop the whole group.
    for (const std::string& key : ChestKeys()) {
        std::optional<std::string> text = dataStorage.TryGetString(key);
        if (!text) {
            result.failedKeys.push_back(key);
            ok = false;
            continue;
        }
        engine::JsonParseOptions options;
        options.logErrors = false;
        options.allowDuplicateKeys = true;   // a repeated chest key takes its last value
        engine::JsonParseResult parsed = engine::Json::ParseObject(*text, options);
        if (!parsed) {
            LogError(key + " is not a JSON object: " + parsed.error);
            result.failedKeys.push_back(key);
            ok = false;
            continue;
        }
        chests.push_back(parsed.value);
    }
    if (!ok) {
        LogError("The chests were left as they were");
        return;
    }
    if (!receivers().decodeChest) {
        LogWarning("No chest decoder is registered; the chests were read only");
        return;
    }
    // Runs once, after all the chests have parsed and before the first is decoded, so a rejected
    // set never reaches the receiver. This callback is optional, unlike decodeChest.
    if (receivers().beginChests) receivers().beginChests();
    for (size_t i = 0; i < chests.size(); ++i) {
        try {
            receivers().decodeChest(chests[i]);
            ++result.applied;
        } catch (const std::exception& e) {
            LogError(ChestKeys()[i] + " could not be decoded: " + e.what());
            result.failedKeys.push_back(ChestKeys()[i]);
        }
    }
}

// The text is handed to the receiver unparsed, so judging its content is up to the receiver, which
// reports a failure by throwing a std::exception.
void RemoteConfigLoadData::LoadGemsPromotionData(const IRemoteConfigDataStorage& dataStorage, Result& result) {
    std::optional<std::string> text = dataStorage.TryGetString("gemsPromotion");
    if (!text) {
        result.failedKeys.push_back("gemsPromotion");
        return;
    }
    if (!receivers().loadGemsPromotion) {
        LogWarning("No gems promotion receiver is registered; the promotion was read only");
        return;
    }
    try {
        receivers().loadGemsPromotion(*text);
        ++result.applied;
    } catch (const std::exception& e) {
        LogError(std::string("gemsPromotion could not be loaded: ") + e.what());
        result.failedKeys.push_back("gemsPromotion");
    }
}

// Returns nothing when the text is not a JSON object or doesn't fit the pack structure. The
// parser's own logging is off because the reason goes back through error, which may be null, and
// the pack loader logs it with the key.
std::optional<OfferPackDefinitionJson> RemoteConfigLoadData::DecodeOfferPack(std::string_view json, std::string* error) {
    engine::JsonParseOptions options;
    options.logErrors = false;
    engine::JsonParseResult parsed = engine::Json::ParseObject(json, options);
    if (!parsed) {
        if (error) *error = parsed.error;
        return std::nullopt;
    }
    OfferPackDefinitionJson pack;
    if (!engine::Json::FromJson(parsed.value, pack, error)) return std::nullopt;
    // Values up to and including 100 are kept as they are; larger ones are scaled down, so 50000
    // becomes 0.5.
    if (pack.discount > 100.0f) pack.discount /= 100000.0f;
    return pack;
}

const std::vector<std::optional<OfferPackDefinitionJson>>& RemoteConfigLoadData::LastOfferPacks() {
    return OfferPacksRead();
}

bool RemoteConfigLoadData::IsSafeHttpsUrl(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    // An address made of the scheme alone is refused here, which also guarantees that the loop
    // below can index the first eight characters.
    if (url.size() <= scheme.size() || url.size() > 2048) return false;
    for (size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    for (char c : url)
        if (IsControlOrBlank(static_cast<unsigned char>(c)) || c == '\\') return false;
    std::string_view rest = url.substr(scheme.size());
    // The host ends at the first slash, question mark or hash, or runs to the end when there is
    // none. A port stays part of it, and an @ further along, in the path or query, is not refused.
    std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    // A user part ("https://trusted@other") would hide the real host.
    return !host.empty() && host.find('@') == std::string_view::npos && host.front() != ':' && host.front() != '.';
}

// Accepts a bare name of 1 to 256 bytes with no path separators or colon. Two dots in a row are
// refused anywhere, so a..b fails while a.b passes; spaces are allowed, unlike in the address
// check.
bool RemoteConfigLoadData::IsSafeResourceName(std::string_view name) {
    if (name.empty() || name.size() > 256) return false;
    if (name.find("..") != std::string_view::npos) return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return true;
}
