/*
 * Keeps notification channels, scheduled notifications, permission requests and push listeners in
 * one mutex-guarded state. Operations on the schedule first merge in what the data folder holds,
 * then change the map, then rewrite the file, so memory and disk stay in step across runs. Nothing
 * here fires a notification by its time: listeners hear only what DeliverForTests or the Inject
 * methods hand them. Those methods copy the listener list under the lock and call it after
 * releasing it.
 */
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
    // Keyed by id, which gives both replacement of an earlier entry and the id order that
    // Scheduled returns.
    std::map<int, LocalNotification> scheduled;
    std::string loadedFrom;   // the data folder whose notifications.json was read
    std::vector<std::function<void(const LocalNotification&)>> received;
    std::vector<std::shared_ptr<PermissionRequest>> pending;
    // While true, new permission requests go into pending instead of being settled on the spot.
    bool hold = false;
    std::vector<std::function<void(const std::string&)>> tokenListeners;
    std::vector<std::function<void(const PushMessage&)>> messageListeners;
};

State& S() {
    static State state;
    return state;
}

// Rewrites the whole file from the map; the caller must hold the mutex. Without a data folder the
// schedule lives in memory only, and a failed write is logged while the map keeps the change.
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

// The phone keeps what is scheduled across runs: a run starts from what the
// last one left in notifications.json, so that it can also cancel it.
void LoadScheduled() {
    const std::string dir = Settings::DataDir();
    if (dir.empty() || S().loadedFrom == dir) return;
    // Marked before reading, so a missing or unreadable file is tried once per folder and not on
    // every call.
    S().loadedFrom = dir;
    const auto read = engine::DurableFile::Read((std::filesystem::path(dir) / "notifications.json").string(), 1u << 20);
    if (!read.text) {
        // A missing text without an error message passes quietly, as on a first run.
        if (!read.error.empty()) engine::Log::Warning("LocalNotifications :: notifications.json not read: " + read.error);
        return;
    }
    engine::JsonParseOptions options;
    options.logErrors = false;
    const auto parsed = engine::Json::Parse(*read.text, options);
    const engine::JsonValue* list = parsed.value.Find("scheduled");
    if (!list) return;
    for (const engine::JsonValue& item : list->Items()) {
        LocalNotification n;
        const auto id = item.Get("id").AsInt();
        // An entry without an integer id is skipped. An id already in the map wins over the file,
        // so a newer schedule is not undone, and of two file entries with one id the first is
        // kept.
        if (!id || S().scheduled.count(*id)) continue;
        n.id = *id;
        n.channelId = item.Get("channelId").AsString().value_or("");
        n.title = item.Get("title").AsString().value_or("");
        n.text = item.Get("text").AsString().value_or("");
        n.smallIcon = item.Get("smallIcon").AsString().value_or("");
        n.largeIcon = item.Get("largeIcon").AsString().value_or("");
        n.fireTime = item.Get("fireTime").AsDouble().value_or(0);
        n.repeatIntervalSeconds = item.Get("repeatIntervalSeconds").AsInt().value_or(0);
        S().scheduled[n.id] = n;
    }
}

} // namespace

// The caller polls the returned object. Unless requests are held it is already settled on return,
// and any setting other than "denied" grants it.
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
    // Channels are not written to disk, so each run has to register them before it sends.
    if (!S().channels.count(notification.channelId)) {
        engine::Log::Warning("LocalNotifications :: no channel \"" + notification.channelId + "\"; notification dropped");
        return;
    }
    // Loading must come before the write: with ids 1 and 2 left on disk, persisting a new id 3
    // alone would erase both.
    LoadScheduled();
    S().scheduled[notification.id] = notification;
    Persist();
}

void LocalNotifications::CancelDisplayedNotification(int) {}

void LocalNotifications::CancelScheduledNotification(int id) {
    std::lock_guard lock(S().mutex);
    LoadScheduled();
    // The file is touched only if the id was really scheduled.
    if (S().scheduled.erase(id)) Persist();
}

void LocalNotifications::CancelAllDisplayedNotifications() {}

void LocalNotifications::CancelAllNotifications() { CancelAllScheduledNotifications(); }

void LocalNotifications::CancelAllScheduledNotifications() {
    std::lock_guard lock(S().mutex);
    // Loading first marks the folder as read, so the old entries cannot come back later even if
    // the write below fails.
    LoadScheduled();
    S().scheduled.clear();
    Persist();
}

std::vector<LocalNotification> LocalNotifications::Scheduled() {
    std::lock_guard lock(S().mutex);
    LoadScheduled();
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
        // Called from a copy because a listener may add another one; on the live vector that would
        // invalidate the loop, and a recursive mutex would not prevent it. The added listener
        // hears the next delivery.
        listeners = S().received;
    }
    for (auto& l : listeners) l(notification);
}

void LocalNotifications::HoldPermission(bool hold) {
    std::lock_guard lock(S().mutex);
    S().hold = hold;
}

// Settles the requests waiting now, through the objects their callers share. The hold itself
// stays, so later requests wait again until HoldPermission(false).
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
    // Counting the folder as read keeps the file's entries out of the emptied map. The file itself
    // is not rewritten here; the next Persist replaces it. Push listeners are left to
    // PushMessaging::Reset.
    S().loadedFrom = Settings::DataDir();   // cleared stays cleared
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

// The token is not stored, so a listener added after this call never hears it.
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
