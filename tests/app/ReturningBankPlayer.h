#pragma once
// A returning player the bank and store scripts start from: tutorial done, ten
// colonies at the top level (enough income that an hour is a small share of a
// full bank, so a tap pays at once), a level-0 bank stamped an hour before the
// server's time at 50 gold a minute, 1000 gold, 2 gems and a full home track.
#include <filesystem>
#include <string>

#include "engine/Numbers.h"
#include "engine/PlayerPrefs.h"
#include "state/PlayerSaveController.h"
#include "tests/support/GameRun.h"

namespace test {

inline bool SeedReturningBankPlayer(const std::string& dataDir, double serverNow) {
    std::filesystem::create_directories(dataDir);
    engine::KeyValueStore seed(dataDir + "/prefs.sqlite3");
    test::SeedReturningPlayer(seed, 30);
    seed.SetFloat("playerMoney", 1000.0f);
    for (int i = 1; i <= 10; ++i) {
        seed.SetInt("citiesConquered_" + std::to_string(i), 1);
        seed.SetInt("citiesLevel_" + std::to_string(i), 4);
    }
    seed.SetInt("bankLvl", 0);
    seed.SetInt("bankCheckLevel", 0);
    seed.SetFloat("bankCheckColoniesIncome", 50.0f);
    seed.SetString("bankCheckTimeStamp", engine::Numbers::Double(serverNow - 3600.0));
    seed.SetInt("tutorialBank", 1);
    seed.SetInt("playerVictories", 10);   // a full home track whose reward the last session did not pay
    seed.SetInt("playerGems", 2);
    return seed.Save();
}

} // namespace test
