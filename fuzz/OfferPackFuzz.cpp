// A remote offer pack (offer_pack_N): read, then built into the pack the store shows.
#include <cstdint>
#include <string>

#include "engine/Log.h"
#include "liveops/OfferPackDefinition.h"
#include "state/RemoteConfigLoadData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::Log::SetEcho(false), true);
    (void)quiet;
    auto read = RemoteConfigLoadData::DecodeOfferPack(std::string(reinterpret_cast<const char*>(data), size));
    if (!read) return 0;
    try {
        if (auto pack = OfferPackDefinition::FromJson(*read))
            for (const auto& item : pack->Items()) (void)item.Amount();
    } catch (const std::exception&) {
        // The loader reports a pack that cannot be built and keeps the others.
    }
    return 0;
}
