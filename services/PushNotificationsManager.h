#pragma once
// Start-up manager that starts the push-messaging service. The service only
// listens to the messaging SDK; it reports success when the device has a network.
#include <functional>
#include <memory>

#include "framework/LoadableSingleton.h"

class IPushNotificationsService {
public:
    virtual ~IPushNotificationsService() = default;
    virtual void Initialize(std::function<void(bool)> OnComplete) = 0;
};

class CloudPushNotificationsService : public IPushNotificationsService {
public:
    void Initialize(std::function<void(bool)> OnComplete) override;
};

class PushNotificationsManager : public LoadableSingleton<PushNotificationsManager> {
public:
    void StartLoading(bool allDependenciesReady) override;

private:
    std::unique_ptr<IPushNotificationsService> _service;
};
