// Remote-configuration text on both storages and through the whole key table:
// never a crash, whatever the values are.
#include <cstdint>
#include <string>

#include "engine/Log.h"
#include "platform/RemoteConfig.h"
#include "state/ConfigPrefsController.h"
#include "state/RemoteConfigLoadData.h"
#include "state/RemoteConfigLocalData.h"
#include "state/RemoteConfigRemoteData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool setup = [] {
        engine::Log::SetEcho(false);
        // Taking the chest is enough: writing it out again would cost more than reading it.
        RemoteConfigLoadData::receivers().decodeChest = [](const engine::JsonValue& v) { (void)v.Type(); };
        RemoteConfigLoadData::receivers().loadGemsPromotion = [](const std::string&) {};
        return true;
    }();
    (void)setup;
    const std::string text(reinterpret_cast<const char*>(data), size);

    // Each input goes to one reader, picked by its length, so it pays for one
    // parse and one pass over the key table (not three parses and two passes);
    // a byte more or less moves the same text to the next reader.
    switch (size % 3) {
    case 0:
        ConfigPrefsController::ResetToDefaults();
        RemoteConfigLoadData::Load(RemoteConfigLocalData::FromText(text));
        break;
    case 1:
        ConfigPrefsController::ResetToDefaults();
        if (auto values = platform::RemoteConfig::ParseValues(text)) RemoteConfigLoadData::Load(RemoteConfigRemoteData(*values));
        break;
    default:
        (void)RemoteConfigLoadData::DecodeOfferPack(text);
        break;
    }
    (void)RemoteConfigLoadData::IsSafeHttpsUrl(text);
    (void)RemoteConfigLoadData::IsSafeResourceName(text);
    return 0;
}
