#pragma once
// Data assets: text files under the content data folder, read by resource path
// ("Data/RemoteConfigDefaults" -> <content>/Data/RemoteConfigDefaults.json,
// then .txt, then the exact name). Paths come from content and remote data, so
// they are confined to the folder: absolute paths, "." or ".." segments, empty
// segments and backslashes are refused (logged, no result).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class DataFiles {
public:
    // The text of the asset, or empty when the path is refused or no file matches.
    static std::optional<std::string> ReadDataAsset(std::string_view path);
    // Whether a file exists for the path (same search and same confinement, no logging).
    static bool Exists(std::string_view path);

    // True for a relative path made of plain segments ("Localization/English").
    static bool IsSafeAssetPath(std::string_view path);

    // Names (without extension, sorted, unique) of the .json and .txt files directly
    // inside a folder of the content data folder; empty for a refused or missing folder.
    static std::vector<std::string> ListDataAssets(std::string_view folder);

    // The content data folder; ORVANTHE_CONTENT_DIR until set. Tests and the front end override it.
    static const std::string& ContentDir();
    static void SetContentDir(const std::string& dir);
    static void ResetContentDir();
};

} // namespace engine
