#pragma once
// The what's-new list of one application version: localisation keys of its
// news lines, at "Changelogs/Changelog" followed by the version text.
#include <memory>
#include <string>
#include <vector>

#include "engine/Json.h"

struct ChangelogData {
    std::vector<std::string> whatsNewKeys;

    static constexpr auto Fields() {
        return engine::Json::Fields(engine::Json::Field("whatsNewKeys", &ChangelogData::whatsNewKeys));
    }

    static std::string PathFor(const std::string& version) { return "Changelogs/Changelog" + version; }
    // Null when the version has no list (most versions have none; not logged)
    // or the list does not read (logged).
    static std::shared_ptr<const ChangelogData> Load(const std::string& path);
};
