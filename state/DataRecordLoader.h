#pragma once
// Reading the editor-set data records: a JSON file under the content data
// folder, filled into a record by member name. Enumerations are written in the
// files by their member names ("Gallic", "Sword"), so the files stay readable
// and a renumbering cannot silently change a record.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DataFiles.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "state/GameEnums.h"

namespace data_records {

// The record at `path`, or empty when the asset is missing (logged unless
// `quietWhenMissing`) or does not read as that record (logged).
template <engine::Json::Record R>
std::optional<R> Read(const std::string& path, bool quietWhenMissing = false) {
    if (quietWhenMissing && !engine::DataFiles::Exists(path)) return std::nullopt;
    auto text = engine::DataFiles::ReadDataAsset(path);
    if (!text) {
        engine::Log::Warning("data record \"" + path + "\" not found");
        return std::nullopt;
    }
    R record;
    std::string error;
    if (!engine::Json::FromJson(*text, record, &error, path)) {
        if (error == "empty text") engine::Log::Error("data record \"" + path + "\" is empty");
        return std::nullopt;
    }
    return record;
}

// Converts enumeration names; collects what it could not convert in `errors`.
class EnumReader {
public:
    explicit EnumReader(std::string path) : path_(std::move(path)) {}

    template <class E>
    E One(std::string_view field, const std::string& name, E fallback) {
        if (auto v = EnumFromName<E>(name)) return *v;
        errors_.push_back(std::string(field) + " \"" + name + "\"");
        return fallback;
    }
    template <class E>
    std::vector<E> List(std::string_view field, const std::vector<std::string>& names, E fallback) {
        std::vector<E> out;
        out.reserve(names.size());
        for (const auto& n : names) out.push_back(One<E>(field, n, fallback));
        return out;
    }

    // True when every name converted; otherwise logs one error naming them.
    bool Ok() const {
        if (errors_.empty()) return true;
        std::string text = "data record \"" + path_ + "\" has unknown names:";
        for (const auto& e : errors_) text += " " + e;
        engine::Log::Error(text);
        return false;
    }

private:
    std::string path_;
    std::vector<std::string> errors_;
};

} // namespace data_records
