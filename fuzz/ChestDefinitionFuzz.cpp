// A remote chest definition (masterChest, goldChest, ...): decoded into the
// chest table whatever its members hold.
#include <cstdint>
#include <string>

#include "engine/Json.h"
#include "engine/Log.h"
#include "progression/ChestRewardsManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::Log::SetEcho(false), true);
    (void)quiet;
    engine::JsonParseOptions options;
    options.logErrors = false;
    options.allowDuplicateKeys = true;
    engine::JsonParseResult parsed =
        engine::Json::ParseObject(std::string(reinterpret_cast<const char*>(data), size), options);
    if (!parsed) return 0;
    ChestRewardsManager::ClearChests();
    try {
        ChestRewardsManager::DecodeChests(parsed.value);
    } catch (const std::exception&) {
        // A chest that does not decode is reported by the loader and skipped.
    }
    // Opening it: the points thrown and turned into gems, potions, gold and cards.
    for (const auto& chest : ChestRewardsManager::Chests()) (void)ChestRewardsManager::CalculateChestReward(chest.ChestGrade);
    return 0;
}
