/*
 * Keeps the flags and the listener of two attribution SDKs in one state behind one mutex. InitSDK
 * judges the developer key and stores the listener, StartSDK only sets a flag, and
 * DeliverConversionData passes a text on to the listener of that moment. A bad key or an empty id
 * leads to a warning, not to a refusal.
 */
#include "platform/Attribution.h"

#include <cctype>
#include <mutex>

#include "engine/Log.h"

namespace platform {
namespace {

struct State {
    std::mutex mutex;
    bool debug = false;
    bool started = false;
    bool wellFormed = false;
    // Not owned: the owner has to call ClearListener before the object is destroyed.
    IAttributionListener* listener = nullptr;
    bool secondary = false;
};

State& S() {
    static State state;
    return state;
}

bool LooksLikeDevKey(const std::string& key) {
    if (key.size() != 22) return false;
    // The unsigned type matters: isalnum is undefined for negative values, which a plain char can
    // hold for non-ASCII bytes.
    for (unsigned char c : key)
        if (!std::isalnum(c)) return false;
    return true;
}

} // namespace

void Attribution::SetIsDebug(bool debug) {
    std::lock_guard lock(S().mutex);
    S().debug = debug;
}

void Attribution::InitSDK(const std::string& devKey, const std::string& appId, IAttributionListener* listener) {
    std::lock_guard lock(S().mutex);
    S().wellFormed = LooksLikeDevKey(devKey);
    // Stored even when the key is malformed, and it replaces an earlier listener.
    S().listener = listener;
    if (!S().wellFormed) engine::Log::Warning("Attribution :: the developer key in the settings is missing or malformed");
    if (appId.empty()) engine::Log::Warning("Attribution :: no application id in the settings");
}

void Attribution::StartSDK() {
    std::lock_guard lock(S().mutex);
    S().started = true;
}

void Attribution::ClearListener(IAttributionListener* listener) {
    std::lock_guard lock(S().mutex);
    // If a second listener has been registered since, the first owner's call leaves it in place.
    if (S().listener == listener) S().listener = nullptr;
}

bool Attribution::Started() {
    std::lock_guard lock(S().mutex);
    return S().started;
}

bool Attribution::DebugOn() {
    std::lock_guard lock(S().mutex);
    return S().debug;
}

bool Attribution::HasConversionListener() {
    std::lock_guard lock(S().mutex);
    return S().listener != nullptr;
}

bool Attribution::KeyWellFormed() {
    std::lock_guard lock(S().mutex);
    return S().wellFormed;
}

void Attribution::DeliverConversionData(const std::string& data) {
    IAttributionListener* listener;
    {
        // The mutex is released before the callback, so a listener may call back into Attribution
        // without a deadlock.
        std::lock_guard lock(S().mutex);
        listener = S().listener;
    }
    if (listener) listener->onConversionDataSuccess(data);
}

void Attribution::Reset() {
    // The secondary flag is left as it is; SecondaryAttribution::Reset clears that one.
    std::lock_guard lock(S().mutex);
    S().debug = false;
    S().started = false;
    S().wellFormed = false;
    S().listener = nullptr;
}

void SecondaryAttribution::Initialize(const std::string& appToken, const std::string& environment) {
    std::lock_guard lock(S().mutex);
    if (appToken.empty()) engine::Log::Warning("SecondaryAttribution :: no app token in the settings");
    S().secondary = true;
}

bool SecondaryAttribution::Initialized() {
    std::lock_guard lock(S().mutex);
    return S().secondary;
}

void SecondaryAttribution::Reset() {
    std::lock_guard lock(S().mutex);
    S().secondary = false;
}

} // namespace platform
