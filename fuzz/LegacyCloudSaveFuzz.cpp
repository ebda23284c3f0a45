// The old-format reader on arbitrary text: never a crash, and an accepted text
// writes out to one that reads back the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "state/LegacyCloudSave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    LegacyCloudSaveData read;
    if (!LegacyCloudSave::Read(text, read)) return 0;
    const std::string written = LegacyCloudSave::Write(read);
    LegacyCloudSaveData again;
    if (!LegacyCloudSave::Read(written, again)) std::abort();
    if (LegacyCloudSave::Write(again) != written) std::abort();
    return 0;
}
