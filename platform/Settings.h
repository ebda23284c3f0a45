#pragma once
// The stand-ins' settings: one JSON object in DATA_DIR/settings.json, read once
// at start. Every stand-in keeps its block under its own name:
//
//   {
//     "remoteConfig": { "file": "remote.json", "url": "https://example.test/config.json" }
//   }
//
// Values are found by dotted key ("remoteConfig.file"); a missing key, a value of
// another type, a missing file or a file that is not a JSON object gives the
// default. A value of another type (or a step of the key that is no object) is
// logged once per setting, naming it and the file; a file that is not a JSON
// object is logged too. A null value counts as missing. Relative file names in settings are resolved
// against the data folder with ResolvePath. Thread-safe.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Settings {
public:
    static constexpr const char* kFileName = "settings.json";
    static constexpr size_t kMaxBytes = 4 * 1024 * 1024;

    // Reads DATA_DIR/settings.json; a missing file leaves every setting at its default.
    static void Load(const std::string& dataDir);
    // Replaces the settings with a JSON text (tests). False when it is not an object.
    static bool LoadFromText(std::string_view json, const std::string& dataDir = "");
    // No settings and no data folder.
    static void Reset();

    static std::string DataDir();

    static bool Has(std::string_view dottedKey);
    static std::string GetString(std::string_view dottedKey, const std::string& defaultValue = "");
    static bool GetBool(std::string_view dottedKey, bool defaultValue = false);
    static double GetNumber(std::string_view dottedKey, double defaultValue = 0.0);
    // The compact JSON text of any value (objects and arrays too), or empty when absent.
    static std::optional<std::string> GetJson(std::string_view dottedKey);

    // An absolute path as it is; a relative one under the data folder.
    static std::string ResolvePath(const std::string& path);
};

} // namespace platform
