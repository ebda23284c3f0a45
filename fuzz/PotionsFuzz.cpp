// The remote potion prices (store_potions).
#include <cstdint>
#include <string>

#include "engine/Log.h"
#include "progression/UIStoreChests.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A static initialiser runs once per process, so the log echo is switched off before the first
    // input and not again for later ones.
    static const bool quiet = (engine::Log::SetEcho(false), true);
    (void)quiet;
    const PotionDataModel model = PotionDataModel::Read(std::string(reinterpret_cast<const char*>(data), size));
    (void)model.PotionsList().size();
    return 0;
}
