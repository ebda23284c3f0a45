#pragma once
// Start-up manager of crash reporting: starts the crash-report SDK (its
// dependency check ends on a worker thread; the report reaches the loader on
// the main thread), attaches device and game facts as custom keys once
// start-up loading has ended, reacts to low memory, and forwards breadcrumbs:
// the lines other code sends and the game's warnings and errors (the log
// trail). Breadcrumbs sent before the SDK is up are dropped.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "framework/LoadableSingleton.h"

class ICrashReporterService {
public:
    virtual ~ICrashReporterService() = default;
    virtual bool Initialized() = 0;
    virtual void Initialize(std::function<void(bool)> OnComplete) = 0;
    virtual void SetupCustomKeys() = 0;
    virtual void SendLog(const std::string& message) = 0;
};

class CrashReporterService : public ICrashReporterService, public std::enable_shared_from_this<CrashReporterService> {
public:
    bool Initialized() override { return _initialized.load(); }
    // OnComplete runs on the SDK's worker thread.
    void Initialize(std::function<void(bool)> OnComplete) override;
    void SetupCustomKeys() override;
    void SendLog(const std::string& message) override;

    void OnLowMemory();

private:
    std::atomic<bool> _initialized{false};
    bool customKeysSet_ = false;
};

class CrashReporterManager : public LoadableSingleton<CrashReporterManager> {
public:
    void StartLoading(bool allDependenciesReady) override;
    void SendLog(const std::string& message);
    void OnApplicationFocus(bool hasFocus) override;
    void OnDestroy() override;

    ICrashReporterService* Service() const { return _service.get(); }

private:
    void OnLoaderFinished();
    std::shared_ptr<ICrashReporterService> _service;
    int logListener_ = -1;
};
