/*
 * Puts fetched values behind the same interface as the local defaults, so the code that applies or
 * reads configuration need not know which of the two it has.
 */
#pragma once
// The remote configuration's fetched and activated values, each with its text
// and the service's boolean reading.
#include <string>

#include "platform/RemoteConfig.h"
#include "state/IRemoteConfigDataStorage.h"

class RemoteConfigRemoteData : public IRemoteConfigDataStorage {
public:
    explicit RemoteConfigRemoteData(platform::RemoteConfigValues values) : _remoteValues(std::move(values)) {}

    std::optional<int32_t> TryGetInteger(const std::string& key) const override;
    std::optional<float> TryGetFloat(const std::string& key) const override;
    std::optional<std::string> TryGetString(const std::string& key) const override;
    std::optional<bool> TryGetBool(const std::string& key) const override;
    // Logs nothing, unlike the getters, so it suits a test for a key that may be absent.
    bool HasKey(const std::string& key) const override { return _remoteValues.count(key) != 0; }
    bool IsLocal() const override { return false; }

private:
    const platform::RemoteConfigValue* Find(const std::string& key) const;
    platform::RemoteConfigValues _remoteValues;
};
