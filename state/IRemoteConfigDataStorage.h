#pragma once
// Where the remote configuration's values come from: the local defaults asset or
// the fetched values. Reads are strict: a missing key, or a value that does not
// convert to the type asked for, is an error; it is logged and the read is empty,
// so the caller keeps what it had. The plain getters turn a failed read into 0,
// 0, "" or false for callers that must have a value.
#include <cstdint>
#include <optional>
#include <string>

class IRemoteConfigDataStorage {
public:
    virtual ~IRemoteConfigDataStorage() = default;

    virtual std::optional<int32_t> TryGetInteger(const std::string& key) const = 0;
    virtual std::optional<float> TryGetFloat(const std::string& key) const = 0;
    virtual std::optional<std::string> TryGetString(const std::string& key) const = 0;
    virtual std::optional<bool> TryGetBool(const std::string& key) const = 0;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual bool IsLocal() const = 0;

    int32_t GetInteger(const std::string& key) const { return TryGetInteger(key).value_or(0); }
    float GetFloat(const std::string& key) const { return TryGetFloat(key).value_or(0.0f); }
    std::string GetString(const std::string& key) const { return TryGetString(key).value_or(std::string()); }
    bool GetBool(const std::string& key) const { return TryGetBool(key).value_or(false); }
};
