#pragma once
// Stand-ins for the two attribution SDKs. Their keys come from the settings and
// are never logged:
//
//   { "attribution": { "devKey": "...", "appId": "..." },
//     "secondaryAttribution": { "appToken": "...", "environment": "sandbox" } }
#include <functional>
#include <string>

namespace platform {

// Receives the install-attribution SDK's callbacks.
class IAttributionListener {
public:
    virtual ~IAttributionListener() = default;
    virtual void onConversionDataSuccess(const std::string& conversionData) {}
    virtual void onConversionDataFail(const std::string& error) {}
    virtual void onAppOpenAttribution(const std::string& attributionData) {}
    virtual void onAppOpenAttributionFailure(const std::string& error) {}
};

class Attribution {
public:
    static void SetIsDebug(bool debug);
    // `listener` may be null: no conversion data is delivered then.
    static void InitSDK(const std::string& devKey, const std::string& appId, IAttributionListener* listener);
    static void StartSDK();
    // Drops the listener if it is this one (its owner is going away).
    static void ClearListener(IAttributionListener* listener);

    // --- read back and scripting (tests) ---
    static bool Started();
    static bool DebugOn();
    static bool HasConversionListener();
    static bool KeyWellFormed();   // the developer key had the SDK's shape (22 letters and digits)
    static void DeliverConversionData(const std::string& data);
    static void Reset();
};

class SecondaryAttribution {
public:
    static void Initialize(const std::string& appToken, const std::string& environment);
    static bool Initialized();
    static void Reset();
};

} // namespace platform
