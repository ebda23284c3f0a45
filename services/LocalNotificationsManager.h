#pragma once
// Start-up manager behind the scheduled reminders: once the loader has started
// it, it asks for the permission to post notifications, registers the one
// channel and becomes available (also when the permission was denied: the
// platform then drops what is sent). Notifications are scheduled and cancelled
// by a numeric id; a later schedule under an id replaces the earlier one.
#include <memory>
#include <string>

#include "engine/Routine.h"
#include "framework/LoadableSingleton.h"
#include "platform/Notifications.h"

class LocalNotificationsManager : public LoadableSingleton<LocalNotificationsManager> {
public:
    static constexpr const char* DEFAULT_ID = "default_channel_id";
    static constexpr const char* kSmallIcon = "icon_small";
    static constexpr const char* kLargeIcon = "icon_large";

    bool _isLoading = false;

    void Start() override;
    void StartLoading(bool allDependenciesReady) override;

    // Nothing happens while the manager is not available.
    void ScheduleNotification(int timeInSeconds, const std::string& title, const std::string& body, int id,
                              int timeRepeatInSeconds);
    void CancelNotification(int notificationID);
    void CancelAllNotifications();

    static platform::NotificationChannel DefaultChannel();

private:
    engine::Routine WaitForLoaderAndPermission();
    std::shared_ptr<platform::PermissionRequest> permission_;
};
