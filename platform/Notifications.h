#pragma once
// Stand-in for the phone's local notifications and push messaging.
//
// Local notifications: a permission request, channels, and notifications
// scheduled by id (a later one under the same id replaces the earlier one). The
// scheduled ones are kept in DATA_DIR/notifications.json so that what a run
// left behind can be looked at; like the phone's, they outlive the run (the
// next run reads them back and can cancel them). "notifications.permission"
// in the settings is "granted" (default) or "denied"; tests may hold the
// request open.
//
// Push messaging: token and message events, raised when a test injects them.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class NotificationImportance { None, Low, Default, High };
enum class LockScreenVisibility { Secret, Private, Public };

struct NotificationChannel {
    std::string id, name, description;
    NotificationImportance importance = NotificationImportance::Default;
    bool canBypassDnd = false;
    bool canShowBadge = false;
    bool enableLights = false;
    bool enableVibration = false;
    std::vector<long long> vibrationPattern;
    LockScreenVisibility lockScreenVisibility = LockScreenVisibility::Private;
};

struct LocalNotification {
    int id = 0;
    std::string channelId, title, text, smallIcon, largeIcon;
    double fireTime = 0;               // device clock, unix seconds
    int repeatIntervalSeconds = 0;     // 0: once
};

class PermissionRequest {
public:
    bool IsPending() const { return pending_; }
    bool Granted() const { return granted_; }

private:
    friend class LocalNotifications;
    bool pending_ = true;
    bool granted_ = false;
};

class LocalNotifications {
public:
    static std::shared_ptr<PermissionRequest> RequestPermission();
    static void RegisterChannel(const NotificationChannel& channel);
    static std::optional<NotificationChannel> GetChannel(const std::string& id);
    // Schedules on an existing channel; an unknown channel is logged and dropped.
    static void SendNotification(const LocalNotification& notification);
    static void CancelDisplayedNotification(int id);
    static void CancelScheduledNotification(int id);
    static void CancelAllDisplayedNotifications();
    static void CancelAllNotifications();
    static void CancelAllScheduledNotifications();
    static std::vector<LocalNotification> Scheduled();   // by id
    // Raised when a notification is shown while the game runs (tests raise it).
    static void AddReceivedListener(std::function<void(const LocalNotification&)> listener);
    static void DeliverForTests(const LocalNotification& notification);

    // --- scripting (tests) ---
    // While held, permission requests stay pending until AnswerPermission.
    static void HoldPermission(bool hold);
    static void AnswerPermission(bool granted);
    static void Reset();
};

struct PushMessage {
    std::string from, title, body;
};

class PushMessaging {
public:
    static void AddTokenListener(std::function<void(const std::string&)> listener);
    static void AddMessageListener(std::function<void(const PushMessage&)> listener);
    static int ListenerCount();
    static void InjectToken(const std::string& token);
    static void InjectMessage(const PushMessage& message);
    static void Reset();
};

} // namespace platform
