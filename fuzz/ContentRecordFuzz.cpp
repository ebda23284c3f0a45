// The game's data records a player can edit on disk: the archery challenge's
// waves and enemies (Challenge/), the news list and the product catalogue.
// The input is written as the record file and read through the game's loaders;
// its length picks the loader, so each input pays for one read.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "challenge/ChallengeData.h"
#include "engine/DataFiles.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "liveops/NewsPopupDatabase.h"
#include "progression/InAppsManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string dir = [] {
        engine::Log::SetEcho(false);
        std::string d = (std::filesystem::temp_directory_path() / ("orvanthe-fuzz-" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(d + "/Challenge");
        std::filesystem::create_directories(d + "/Data");
        engine::DataFiles::SetContentDir(d);
        return d;
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto write = [&](const std::string& path) {
        if (FILE* f = std::fopen((dir + "/" + path + ".json").c_str(), "wb")) {
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
    };
    switch (size % 4) {
    case 0:
        write("Challenge/Wave");
        (void)ChallengeWaveConfig::Load("Challenge/Wave");
        break;
    case 1:
        write("Challenge/Enemy");
        (void)ChallengeEnemyData::Load("Challenge/Enemy");
        break;
    case 2:
        write("Data/News");
        if (auto news = NewsPopupDatabase::Load("Data/News")) (void)news->News.size();
        break;
    default: {
        IapCatalogue catalogue;
        (void)engine::Json::FromJson(text, catalogue, nullptr, InAppsManager::kCataloguePath);
        break;
    }
    }
    return 0;
}
