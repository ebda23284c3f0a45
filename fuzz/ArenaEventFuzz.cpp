// A remote arena event (ColliseumEvent_N): read as the events manager reads it,
// then checked for its dates.
#include <cstdint>
#include <string>

#include "engine/Json.h"
#include "engine/Log.h"
#include "liveops/ColliseumEventsManager.h"
#include "liveops/EventDefinition.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::Log::SetEcho(false), true);
    (void)quiet;
    EventDefinition event;
    if (!engine::Json::FromJson(std::string(reinterpret_cast<const char*>(data), size), event, nullptr, "ColliseumEvent_1"))
        return 0;
    for (uint64_t now : {uint64_t{0}, uint64_t{1700000000}, UINT64_MAX}) (void)ColliseumEventsManager::IsEventAvailableAt(event, now);
    return 0;
}
