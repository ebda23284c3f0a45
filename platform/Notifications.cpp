#include "platform/Notifications.h"

#include <filesystem>
#include <map>
#include <mutex>

#include "engine/DurableFile.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "platform/Settings.h"

namespace platform {
namespace {

struct State {
    std::recursive_mutex mutex;
    std::map<std::string, NotificationChannel> channels;
    std::map<int, LocalNotification> scheduled;
    std::vector<std::function<void(const LocalNotification&)>> received;
    std::vector<std::shared_ptr<PermissionRequest>> pending;
    bool hold = false;
    std::vector<std::function<void(const std::string&)>> tokenListeners;
    std::vector<std::function<void(const PushMessage&)>> messageListeners;
};

State& S() {
    static State state;
    return state;
}

void Persist() {
    const std::string dir = Settings::DataDir();
    if (dir.empty()) return;
    engine::JsonArrayWriter items;
    for (const auto& [id, n] : S().scheduled) {
        engine::JsonWriter w;
        w.Int("id", n.id).String("channelId", n.channelId).String("title", n.title).String("text", n.text)
            .String("smallIcon", n.smallIcon).String("largeIcon", n.largeIcon).Double("fireTime", n.fireTime)
            .Int("repeatIntervalSeconds", n.repeatIntervalSeconds);
        items.Object(w);
    }
    engine::JsonWriter root;
    root.Array("scheduled", items);
    const std::string why =
        engine::DurableFile::Write((std::filesystem::path(dir) / "notifications.json").string(), root.Text() + "\n");
    if (!why.empty()) engine::Log::Warning("LocalNotifications :: notifications.json could not be written: " + why);
}

} // namespace

std::shared_ptr<PermissionRequest> LocalNotifications::RequestPermission() {
    auto request = std::make_shared<PermissionRequest>();
    std::lock_guard lock(S().mutex);
    if (S().hold) {
        S().pending.push_back(request);
    } else {
        request->pending_ = false;
        request->granted_ = Settings::GetString("notifications.permission", "granted") != "denied";
    }
    return request;
}

void LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
    std::lock_guard lock(S().mutex);
    S().channels[channel.id] = channel;
}

std::optional<NotificationChannel> LocalNotifications::GetChannel(const std::string& id) {
    std::lock_guard lock(S().mutex);
    auto it = S().channels.find(id);
    if (it == S().channels.end()) return std::nullopt;
    return it->second;
}

void LocalNotifications::SendNotification(const LocalNotification& notification) {
    std::lock_guard lock(S().mutex);
    if (!S().channels.count(notification.channelId)) {
        engine::Log::Warning("LocalNotifications :: no channel \"" + notification.channelId + "\"; notification dropped");
        return;
    }
    S().scheduled[notification.id] = notification;
    Persist();
}

void LocalNotifications::CancelDisplayedNotification(int) {}

void LocalNotifications::CancelScheduledNotification(int id) {
    std::lock_guard lock(S().mutex);
    if (S().scheduled.erase(id)) Persist();
}

void LocalNotifications::CancelAllDisplayedNotifications() {}

void LocalNotifications::CancelAllNotifications() { CancelAllScheduledNotifications(); }

void LocalNotifications::CancelAllScheduledNotifications() {
    std::lock_guard lock(S().mutex);
    S().scheduled.clear();
    Persist();
}

std::vector<LocalNotification> LocalNotifications::Scheduled() {
    std::lock_guard lock(S().mutex);
    std::vector<LocalNotification> out;
    for (const auto& [id, n] : S().scheduled) out.push_back(n);
    return out;
}

void LocalNotifications::AddReceivedListener(std::function<void(const LocalNotification&)> listener) {
    std::lock_guard lock(S().mutex);
    S().received.push_back(std::move(listener));
}

void LocalNotifications::DeliverForTests(const LocalNotification& notification) {
    std::vector<std::function<void(const LocalNotification&)>> listeners;
    {
        std::lock_guard lock(S().mutex);
        listeners = S().received;
    }
    for (auto& l : listeners) l(notification);
}

void LocalNotifications::HoldPermission(bool hold) {
    std::lock_guard lock(S().mutex);
    S().hold = hold;
}

void LocalNotifications::AnswerPermission(bool granted) {
    std::lock_guard lock(S().mutex);
    for (auto& r : S().pending) {
        r->pending_ = false;
        r->granted_ = granted;
    }
    S().pending.clear();
}

void LocalNotifications::Reset() {
    std::lock_guard lock(S().mutex);
    S().channels.clear();
    S().scheduled.clear();
    S().received.clear();
    S().pending.clear();
    S().hold = false;
}

void PushMessaging::AddTokenListener(std::function<void(const std::string&)> listener) {
    std::lock_guard lock(S().mutex);
    S().tokenListeners.push_back(std::move(listener));
}

void PushMessaging::AddMessageListener(std::function<void(const PushMessage&)> listener) {
    std::lock_guard lock(S().mutex);
    S().messageListeners.push_back(std::move(listener));
}

int PushMessaging::ListenerCount() {
    std::lock_guard lock(S().mutex);
    return static_cast<int>(S().tokenListeners.size() + S().messageListeners.size());
}

void PushMessaging::InjectToken(const std::string& token) {
    std::vector<std::function<void(const std::string&)>> listeners;
    {
        std::lock_guard lock(S().mutex);
        listeners = S().tokenListeners;
    }
    for (auto& l : listeners) l(token);
}

void PushMessaging::InjectMessage(const PushMessage& message) {
    std::vector<std::function<void(const PushMessage&)>> listeners;
    {
        std::lock_guard lock(S().mutex);
        listeners = S().messageListeners;
    }
    for (auto& l : listeners) l(message);
}

void PushMessaging::Reset() {
    std::lock_guard lock(S().mutex);
    S().tokenListeners.clear();
    S().messageListeners.clear();
}

} // namespace platform
