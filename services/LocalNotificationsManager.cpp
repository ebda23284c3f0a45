/*
 * Runs the start-up of reminders as a coroutine and turns schedule and cancel calls into platform
 * requests. Start launches the coroutine at once, but it waits until StartLoading raises
 * _isLoading; the permission answer, the channel registration and FinishedLoading then follow in
 * that order. The public calls test IsAvailable first, so a request made too early is dropped, not
 * queued.
 */
#include "services/LocalNotificationsManager.h"

#include "framework/LogHelper.h"
#include "platform/DeviceInfo.h"

platform::NotificationChannel LocalNotificationsManager::DefaultChannel() {
    platform::NotificationChannel c;
    c.id = DEFAULT_ID;
    c.name = "Default Channel";
    c.description = "All notifications";
    c.importance = platform::NotificationImportance::High;
    c.canBypassDnd = true;
    c.canShowBadge = true;
    c.enableLights = false;
    c.enableVibration = true;
    c.vibrationPattern = {0, 100, 50, 800};
    c.lockScreenVisibility = platform::LockScreenVisibility::Public;
    return c;
}

void LocalNotificationsManager::Start() { StartCoroutine(WaitForLoaderAndPermission()); }

void LocalNotificationsManager::StartLoading(bool) { _isLoading = true; }

engine::Routine LocalNotificationsManager::WaitForLoaderAndPermission() {
    co_await engine::WaitUntil([this] { return _isLoading; });
    permission_ = platform::LocalNotifications::RequestPermission();
    // Waits for an answer of either kind; a denial ends the wait as well, so the loader is not
    // held up by it.
    co_await engine::WaitWhile([this] { return permission_->IsPending(); });
    // The channel has to exist before FinishedLoading, because ScheduleNotification names it in
    // what it sends.
    platform::LocalNotifications::RegisterChannel(DefaultChannel());
    platform::LocalNotifications::AddReceivedListener([](const platform::LocalNotification& n) {
        LogHelper::DebugLog("notification received: " + std::to_string(n.id), BriselSDK::Helpers::LogLevel::LOG);
    });
    FinishedLoading(true);
}

void LocalNotificationsManager::ScheduleNotification(int timeInSeconds, const std::string& title,
                                                     const std::string& body, int id, int timeRepeatInSeconds) {
    if (!IsAvailable) return;
    platform::LocalNotification n;
    n.id = id;
    n.channelId = DEFAULT_ID;
    n.title = title;
    n.text = body;
    n.smallIcon = kSmallIcon;
    n.largeIcon = kLargeIcon;
    // The platform gets an absolute time: with the clock at 1000, a delay of 60 gives 1060.
    n.fireTime = platform::DeviceInfo::ClockSeconds() + timeInSeconds;
    // Zero and negative repeats both become 0.
    n.repeatIntervalSeconds = timeRepeatInSeconds > 0 ? timeRepeatInSeconds : 0;
    platform::LocalNotifications::SendNotification(n);
}

void LocalNotificationsManager::CancelNotification(int notificationID) {
    if (!IsAvailable) return;
    // A repeating reminder can be on display and still scheduled, so both sides are cancelled.
    platform::LocalNotifications::CancelDisplayedNotification(notificationID);
    platform::LocalNotifications::CancelScheduledNotification(notificationID);
}

void LocalNotificationsManager::CancelAllNotifications() {
    if (!IsAvailable) return;
    platform::LocalNotifications::CancelAllDisplayedNotifications();
    platform::LocalNotifications::CancelAllNotifications();
    platform::LocalNotifications::CancelAllScheduledNotifications();
}
