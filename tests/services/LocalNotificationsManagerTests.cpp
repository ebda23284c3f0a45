/*
 * Checks that local notifications wait for the permission answer, that an id holds one pending
 * notification, and that push messaging reports itself unavailable without a network. The local
 * manager finishes loading once the permission is answered, whichever way it goes, and a schedule
 * request made earlier is dropped. The cases read the pending list of the platform layer to see
 * the outcome.
 */
#include "services/LocalNotificationsManager.h"

#include <gtest/gtest.h>

#include "services/PushNotificationsManager.h"
#include "tests/support/StartupTestSupport.h"

namespace {

class LocalNotificationsManagerTest : public startup_test::StartupTest {};

TEST_F(LocalNotificationsManagerTest, NothingIsScheduledBeforeThePermissionIsAnswered) {
    // The hold must be in place before the manager is created, so the request cannot be answered
    // during the first frames.
    platform::LocalNotifications::HoldPermission(true);
    auto* m = engine::GameObject::Create("LocalNotificationsManager")->AddComponent<LocalNotificationsManager>();
    Step(3);
    m->StartLoading(true);
    Step(3);
    m->ScheduleNotification(60, "Bank", "Gold waits", 3, 0);
    EXPECT_TRUE(platform::LocalNotifications::Scheduled().empty());
    EXPECT_FALSE(m->IsLoaded);
    platform::LocalNotifications::AnswerPermission(false);
    Step(2);
    EXPECT_TRUE(m->IsAvailable) << "a denied permission still finishes available";
    auto channel = platform::LocalNotifications::GetChannel("default_channel_id");
    ASSERT_TRUE(channel.has_value());
    EXPECT_EQ(channel->name, "Default Channel");
    EXPECT_EQ(channel->vibrationPattern, (std::vector<long long>{0, 100, 50, 800}));
}

TEST_F(LocalNotificationsManagerTest, ALaterScheduleUnderAnIdReplacesTheEarlierOne) {
    // A fixed clock makes fire times exact: the delay of 120 s gives 1000 + 120 = 1120.
    platform::DeviceInfo::SetClock([] { return 1000.0; });
    auto* m = engine::GameObject::Create("LocalNotificationsManager")->AddComponent<LocalNotificationsManager>();
    m->StartLoading(true);
    Step(3);
    ASSERT_TRUE(m->IsAvailable);
    m->ScheduleNotification(60, "Bank", "first", 3, 0);
    m->ScheduleNotification(120, "Bank", "second", 3, 3600);
    m->ScheduleNotification(30, "Calendar", "claim", 7, 0);
    auto scheduled = platform::LocalNotifications::Scheduled();
    // Three calls under the ids 3, 3 and 7 leave two entries. The second call replaces text, time
    // and repeat interval together.
    ASSERT_EQ(scheduled.size(), 2u);
    EXPECT_EQ(scheduled[0].text, "second");
    EXPECT_EQ(scheduled[0].fireTime, 1120.0);
    EXPECT_EQ(scheduled[0].repeatIntervalSeconds, 3600);
    EXPECT_EQ(scheduled[1].repeatIntervalSeconds, 0);
    EXPECT_EQ(scheduled[1].smallIcon, "icon_small");
    // Cancelling id 3 leaves the entry under id 7 for the next call to remove.
    m->CancelNotification(3);
    EXPECT_EQ(platform::LocalNotifications::Scheduled().size(), 1u);
    m->CancelAllNotifications();
    EXPECT_TRUE(platform::LocalNotifications::Scheduled().empty());
}

TEST_F(LocalNotificationsManagerTest, PushMessagingNeedsANetwork) {
    platform::DeviceInfo::SetReachability(platform::NetworkReachability::NotReachable);
    auto* push = engine::GameObject::Create("PushNotificationsManager")->AddComponent<PushNotificationsManager>();
    push->StartLoading(true);
    EXPECT_TRUE(push->IsLoaded);
    EXPECT_FALSE(push->IsAvailable);
    // Both listeners are registered even though the manager ended unavailable, so a message can
    // still arrive and must do no harm.
    EXPECT_EQ(platform::PushMessaging::ListenerCount(), 2);
    platform::PushMessaging::InjectMessage({"server", "Hi", "there"});   // heard, nothing happens
}

} // namespace
