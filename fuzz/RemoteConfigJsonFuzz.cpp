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
        RemoteConfigLoadData::receivers().decodeChest = [](const engine::JsonValue& v) { (void)v.Dump(); };
        RemoteConfigLoadData::receivers().loadGemsPromotion = [](const std::string&) {};
        return true;
    }();
    (void)setup;
    const std::string text(reinterpret_cast<const char*>(data), size);

    ConfigPrefsController::ResetToDefaults();
    RemoteConfigLoadData::Load(RemoteConfigLocalData::FromText(text));

    ConfigPrefsController::ResetToDefaults();
    if (auto values = platform::RemoteConfig::ParseValues(text)) RemoteConfigLoadData::Load(RemoteConfigRemoteData(*values));

    (void)RemoteConfigLoadData::DecodeOfferPack(text);
    (void)RemoteConfigLoadData::IsSafeHttpsUrl(text);
    (void)RemoteConfigLoadData::IsSafeResourceName(text);
    return 0;
}
