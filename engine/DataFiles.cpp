/*
 * Turns resource paths into files under one content folder and reads or lists them. Each lookup
 * passes IsSafeAssetPath before the folder is joined on, because Locate and the directory walk do
 * no checking of their own. The folder is one static string shared by all calls, so changing it
 * redirects later lookups; nothing read is cached.
 */
#include "engine/DataFiles.h"

#include "engine/Log.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#ifndef ORVANTHE_CONTENT_DIR
#define ORVANTHE_CONTENT_DIR "content/data"
#endif

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string& ContentDirStorage() {
    static std::string dir = ORVANTHE_CONTENT_DIR;
    return dir;
}

// The error_code overload turns a failed status query into false instead of an exception.
bool IsRegularFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

std::optional<fs::path> Locate(std::string_view path) {
    fs::path base = fs::path(ContentDirStorage()) / fs::path(std::string(path));
    for (const char* ext : {".json", ".txt"}) {
        fs::path candidate = base;
        // Appends rather than replaces an extension, so "a.b" is tried as "a.b.json", then
        // "a.b.txt", then "a.b".
        candidate += ext;
        if (IsRegularFile(candidate)) return candidate;
    }
    if (IsRegularFile(base)) return base;
    return std::nullopt;
}

} // namespace

bool DataFiles::IsSafeAssetPath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) return false;
    if (path.size() >= 2 && path[1] == ':') return false;   // drive letters
    size_t start = 0;
    while (true) {
        size_t end = path.find('/', start);
        std::string_view segment = path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // An empty segment covers doubled and trailing slashes: "a//b" and "a/" are both refused.
        if (segment.empty() || segment == "." || segment == "..") return false;
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

std::optional<std::string> DataFiles::ReadDataAsset(std::string_view path) {
    if (!IsSafeAssetPath(path)) {
        Log::Error("Data asset path refused: \"" + std::string(path) + "\"");
        return std::nullopt;
    }
    auto file = Locate(path);
    if (!file) {
        Log::Error("Data asset not found: \"" + std::string(path) + "\"");
        return std::nullopt;
    }
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        Log::Error("Data asset could not be opened: " + file->string());
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Only the input stream is tested: copying an empty file sets the fail bit on text, yet the
    // result is a valid empty string.
    if (in.bad()) {
        Log::Error("Data asset could not be read: " + file->string());
        return std::nullopt;
    }
    return text.str();
}

bool DataFiles::Exists(std::string_view path) {
    return IsSafeAssetPath(path) && Locate(path).has_value();
}

std::vector<std::string> DataFiles::ListDataAssets(std::string_view folder) {
    std::vector<std::string> names;
    if (!IsSafeAssetPath(folder)) {
        Log::Error("Data folder path refused: \"" + std::string(folder) + "\"");
        return names;
    }
    std::error_code ec;
    fs::directory_iterator it(fs::path(ContentDirStorage()) / fs::path(std::string(folder)), ec);
    // A missing folder gives an empty list without a log entry.
    if (ec) return names;
    for (const auto& entry : it) {
        std::error_code fileEc;
        if (!entry.is_regular_file(fileEc)) continue;
        auto ext = entry.path().extension().string();
        if (ext == ".json" || ext == ".txt") names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    // unique drops only neighbours, hence the sort before it; A.json and A.txt leave one "A",
    // which ReadDataAsset resolves to the .json.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

const std::string& DataFiles::ContentDir() { return ContentDirStorage(); }
void DataFiles::SetContentDir(const std::string& dir) { ContentDirStorage() = dir; }
void DataFiles::ResetContentDir() { ContentDirStorage() = ORVANTHE_CONTENT_DIR; }

} // namespace engine
