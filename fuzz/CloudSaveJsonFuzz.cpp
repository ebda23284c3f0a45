// The cloud-save reader on arbitrary text: it must never crash, and whatever it
// accepts must write out to a text that reads back to the same object.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/Log.h"
#include "state/CloudSaveJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::Log::SetEcho(false), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    CloudSaveData read;
    if (!CloudSaveJson::Read(text, read)) return 0;
    const std::string written = CloudSaveJson::Write(read);
    CloudSaveData again;
    std::string error;
    if (!CloudSaveJson::Read(written, again, &error)) std::abort();
    if (CloudSaveJson::Write(again) != written) std::abort();
    return 0;
}
