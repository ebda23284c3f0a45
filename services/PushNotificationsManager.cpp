/*
 * Registers empty listeners with the messaging SDK and reports network reachability as the loading
 * result; no token is waited for. The manager owns the service and finishes loading from its
 * callback.
 */
#include "services/PushNotificationsManager.h"

#include "platform/DeviceInfo.h"
#include "platform/Notifications.h"

void CloudPushNotificationsService::Initialize(std::function<void(bool)> OnComplete) {
    // The SDK may call these on its own threads; they touch nothing.
    platform::PushMessaging::AddTokenListener([](const std::string&) {});
    platform::PushMessaging::AddMessageListener([](const platform::PushMessage&) {});
    const bool online =
        platform::DeviceInfo::InternetReachability() != platform::NetworkReachability::NotReachable;
    if (OnComplete) OnComplete(online);
}

void PushNotificationsManager::StartLoading(bool) {
    _service = std::make_unique<CloudPushNotificationsService>();
    // The callback tests this reference, so a service that answers late does not call a destroyed
    // manager.
    engine::Ref<PushNotificationsManager> self(this);
    _service->Initialize([self](bool ok) {
        if (self) self->FinishedLoading(ok);
    });
}
