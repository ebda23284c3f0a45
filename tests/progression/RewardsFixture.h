#pragma once
// The upgrade windows' home screen with the bank, the victory tracks and the
// gold offers registered as the running game has them, a server clock the test
// sets, and a notification service that is available.
#include <optional>

#include "battle/hooks/BankHooks.h"
#include "battle/hooks/HomeRewardHooks.h"
#include "content/GameHooks.h"
#include "content/RewardTemplates.h"
#include "engine/Numbers.h"
#include "engine/PlayerPrefs.h"
#include "platform/DeviceInfo.h"
#include "platform/Notifications.h"
#include "progression/BankController.h"
#include "progression/VictoriesUI.h"
#include "services/AdsManager.h"
#include "services/LocalNotificationsManager.h"
#include "tests/progression/UpgradeWindowsFixture.h"

namespace test {

inline void ResetRewardStatics() {
    BankController::ResetForTests();
    VictoriesUI::ResetForTests();
    BankHooks::Reset();
    HomeRewardHooks::Reset();
    AdsManager::ResetForTests();
    LocalNotificationsManager::ResetForTests();
    platform::LocalNotifications::Reset();
}

class RewardsTest : public UpgradeWindowsTest {
protected:
    void SetUp() override {
        ResetRewardStatics();
        UpgradeWindowsTest::SetUp();
        content::RegisterRewardTemplates();
        content::InstallHomeRewardsHooks();
        BankController::clock.available = [this] { return now.has_value(); };
        BankController::clock.paused = [] { return false; };
        BankController::clock.now = [this] { return now.value_or(0.0); };
        notifications = engine::GameObject::Create("LocalNotificationsManager")->AddComponent<LocalNotificationsManager>();
        notifications->IsAvailable = true;
        platform::LocalNotifications::RegisterChannel(LocalNotificationsManager::DefaultChannel());
    }
    void TearDown() override {
        UpgradeWindowsTest::TearDown();
        ResetRewardStatics();
    }

    // A level-`level` bank stamped `minutesAgo` before the clock at `income` gold a minute.
    void StampBank(double minutesAgo, float income, int level = 0) {
        now = kNow;
        PlayerSaveController::BankLvl = level;
        engine::PlayerPrefs::SetString(BankController::KeyTimeStamp, engine::Numbers::Double(kNow - minutesAgo * 60.0));
        engine::PlayerPrefs::SetInt(BankController::KeyBankCheckLevel, level);
        engine::PlayerPrefs::SetFloat(BankController::KeyMoneyPerMinute, income);
    }
    // Colonies 1 to count conquered at the top level (the current income sets the cap).
    void ConquerColonies(int count) {
        for (int i = 1; i <= count; ++i) {
            PlayerSaveController::CitiesConquered[static_cast<size_t>(i)] = true;
            PlayerSaveController::CitiesLevel[static_cast<size_t>(i)] = 4;
        }
    }
    BankController* MakeBank() {
        bank = engine::GameObject::Create("BankController")->AddComponent<BankController>();
        bank->Initialize();
        return bank;
    }

    static constexpr double kNow = 1700000000.0;
    std::optional<double> now;
    BankController* bank = nullptr;
    LocalNotificationsManager* notifications = nullptr;
};

} // namespace test
