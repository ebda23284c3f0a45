#pragma once
// The remote configuration's local defaults: a data asset holding one JSON
// object. Members are kept in document order: a whole number as an int, a
// boolean as a bool, anything else as text (objects and arrays as their JSON
// text). A missing asset leaves the storage empty; an asset that is not an
// object, or repeats a key, is an error and leaves it empty too.
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "state/IRemoteConfigDataStorage.h"

class RemoteConfigLocalData : public IRemoteConfigDataStorage {
public:
    using Value = std::variant<int32_t, bool, std::string>;

    // Loads the data asset `fileName` ("Data/RemoteConfigDefaults").
    explicit RemoteConfigLocalData(std::string_view fileName);
    // From a JSON text (tests, tools).
    static RemoteConfigLocalData FromText(std::string_view json);

    std::optional<int32_t> TryGetInteger(const std::string& key) const override;
    std::optional<float> TryGetFloat(const std::string& key) const override;
    std::optional<std::string> TryGetString(const std::string& key) const override;
    std::optional<bool> TryGetBool(const std::string& key) const override;
    bool HasKey(const std::string& key) const override { return _localValues.count(key) != 0; }
    bool IsLocal() const override { return true; }

    bool Loaded() const { return loaded_; }
    size_t Count() const { return _localValues.size(); }

private:
    RemoteConfigLocalData() = default;
    void Fill(std::string_view json, std::string_view source);
    const Value* Find(const std::string& key) const;

    std::map<std::string, Value> _localValues;
    bool loaded_ = false;
};
