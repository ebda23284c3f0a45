/*
 * Works out the folder afresh on each call, settings before store, so the answer can change once
 * either is opened.
 */
#include "platform/DataFolder.h"

#include <filesystem>

#include "engine/PlayerPrefs.h"
#include "platform/Settings.h"

namespace platform {

std::string DataFolder() {
    std::string dir = Settings::DataDir();
    if (!dir.empty()) return dir;
    const std::string& store = engine::PlayerPrefs::Store().Path();
    if (store.empty()) return {};
    return std::filesystem::path(store).parent_path().string();
}

} // namespace platform
