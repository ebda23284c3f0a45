/*
 * Brings the crash-report SDK up and feeds it breadcrumbs and device facts. The manager creates
 * the service, which sets its initialized flag once the dependency check succeeds; the answer then
 * crosses to the main thread and ends loading. The custom keys wait for the loader's finished
 * event, as one of them is the connectivity manager's result. Callbacks that can outlive their
 * target hold weak pointers or a checked reference.
 */
#include "services/CrashReporterManager.h"

#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/Numbers.h"
#include "framework/DependencyLoader.h"
#include "framework/LogHelper.h"
#include "platform/ConsentForm.h"
#include "platform/CrashReports.h"
#include "platform/DeviceInfo.h"
#include "services/ConectivityManager.h"

void CrashReporterService::Initialize(std::function<void(bool)> OnComplete) {
    platform::CrashReports::SetDebugLogLevel();
    std::weak_ptr<CrashReporterService> weak = weak_from_this();
    platform::CrashReports::CheckDependencies([weak, OnComplete](bool available, const std::string& status) {
        // If the service is gone, only the flag is skipped: OnComplete still gets its answer.
        auto self = weak.lock();
        if (!available) {
            engine::Log::Error("<color=red>CrashReporterService</color> :: Could not resolve all crash-report dependencies: " +
                               status);
            if (OnComplete) OnComplete(false);
            return;
        }
        // Set before OnComplete, so a caller told true can send breadcrumbs at once.
        if (self) self->_initialized = true;
        if (OnComplete) OnComplete(true);
    });
}

void CrashReporterService::SetupCustomKeys() {
    // The keys and the low-memory listener are set once per service; a repeated loader event would
    // otherwise add a second listener.
    if (customKeysSet_) return;
    customKeysSet_ = true;
    std::weak_ptr<CrashReporterService> weak = weak_from_this();
    platform::CrashReports::AddLowMemoryListener([weak] {
        if (auto self = weak.lock()) self->OnLowMemory();
    });
    using platform::DeviceInfo;
    platform::CrashReports::SetUserId(DeviceInfo::DeviceUniqueIdentifier());
    auto key = [](const std::string& k, const std::string& v) { platform::CrashReports::SetCustomKey(k, v); };
    key("DeviceModel", DeviceInfo::DeviceModel());
    key("DeviceUniqueIdentifier", DeviceInfo::DeviceUniqueIdentifier());
    key("InternetReachability", platform::NetworkReachabilityName(DeviceInfo::InternetReachability()));
    ConectivityManager* connectivity = ConectivityManager::Instance();
    // Reads false when no connectivity manager exists as well as when its check failed.
    key("ConectivityAvailable", engine::Numbers::Bool(connectivity && connectivity->IsAvailable));
    key("SystemLanguage", DeviceInfo::SystemLanguage());
    key("Platform", DeviceInfo::Platform());
    key("AppVersion", DeviceInfo::ApplicationVersion());
    key("InstallerName", DeviceInfo::InstallerName());
    key("InstallMode", DeviceInfo::InstallMode());
    key("CanRequestAds", engine::Numbers::Bool(platform::ConsentForm::CanRequestAds()));
}

void CrashReporterService::SendLog(const std::string& message) {
    if (Initialized()) platform::CrashReports::Log(message);
}

// Logs the memory in use before and after the release, so the trail shows how much was freed.
void CrashReporterService::OnLowMemory() {
    platform::CrashReports::Log(
        engine::Numbers::Format("UsedMemory: {0}, trying to release memory now.",
                                {engine::Numbers::Int(platform::CrashReports::UsedMemoryBytes())}));
    platform::CrashReports::ReleaseMemory();
    platform::CrashReports::Log(engine::Numbers::Format(
        "UsedMemory After CleanUp: {0}", {engine::Numbers::Int(platform::CrashReports::UsedMemoryBytes())}));
}

void CrashReporterManager::StartLoading(bool) {
    auto service = std::make_shared<CrashReporterService>();
    _service = service;
    auto handler = engine::Bind(this, &CrashReporterManager::OnLoaderFinished);
    // Guards a repeated start: a handler added twice would run twice for one event.
    if (!DependencyLoader::OnLoaderFinished.Contains(handler)) DependencyLoader::OnLoaderFinished.Add(handler);
    if (logListener_ < 0) {
        // Warnings and errors become breadcrumbs (dropped until the SDK is up).
        std::weak_ptr<ICrashReporterService> weak = _service;
        // The service is captured weakly, so the listener does not keep it alive.
        logListener_ = engine::Log::AddListener([weak](const engine::LogEntry& entry) {
            if (entry.level == engine::LogLevel::Info) return;
            if (auto s = weak.lock()) s->SendLog(entry.text);
        });
    }
    // A checked reference instead of a raw this: the manager may be destroyed before the posted
    // step runs, and then no result is reported.
    engine::Ref<CrashReporterManager> self(this);
    service->Initialize([self](bool ok) {
        // The SDK answers on its worker thread; the loader's next step belongs to the main thread.
        engine::MainThreadQueue::Post([self, ok] {
            if (self) self->FinishedLoading(ok);
        });
    });
}

void CrashReporterManager::OnLoaderFinished() {
    if (_service) _service->SetupCustomKeys();
}

void CrashReporterManager::SendLog(const std::string& message) {
    if (_service && _service->Initialized()) _service->SendLog(message);
}

void CrashReporterManager::OnApplicationFocus(bool hasFocus) {
    SendLog("OnApplicationFocus: " + engine::Numbers::Bool(hasFocus));
}

void CrashReporterManager::OnDestroy() {
    // -1 marks that no listener is registered, so a second call removes nothing from the log.
    if (logListener_ >= 0) engine::Log::RemoveListener(logListener_);
    logListener_ = -1;
    DependencyLoader::OnLoaderFinished.Remove(engine::Bind(this, &CrashReporterManager::OnLoaderFinished));
}
