#pragma once
// Players the executable's scripts start from, far on in the game.
#include <filesystem>
#include <string>

#include "engine/Numbers.h"
#include "engine/PlayerPrefs.h"
#include "tests/support/PlayerSeeds.h"

namespace test {

// The bank and store scripts' returning player: tutorial done, ten
// colonies at the top level (enough income that an hour is a small share of a
// full bank, so a tap pays at once), a level-0 bank stamped an hour before the
// server's time at 50 gold a minute, 1000 gold, 2 gems and a full home track.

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

// At wave 30 with two heroes (Vesta among them, her skin unlocked) and two
// arena tickets whose next refill is still far.
inline void SeedArenaPlayer(engine::KeyValueStore& store) {
    SeedReturningPlayer(store, 30);
    store.SetString("lastSavedVersion", "1.0.0");
    store.SetInt("firstTimeSignIn", 0);
    store.SetFloat("playerMoney", 100);   // a store without gold is a new player
    store.SetInt("heroLevel_0", 3);
    store.SetInt("heroLevel_5", 23);   // Vesta
    store.SetInt("heroSelected_0", 1);
    store.SetInt("heroSelected_1", 6);
    store.SetInt("Vesta_Awaken_unlocked", 1);
    store.SetInt("colliseumTickets", 2);
    store.SetFloat("ColliseumTimer", 3000);
}

} // namespace test
