#pragma once
// The news pop-ups a version of the game announces, in the order they show.
// The list is a data asset; each entry remembers under its own key that the
// player has seen it.
#include <memory>
#include <string>
#include <vector>

#include "engine/Json.h"

struct NewsDefinition {
    std::string NewsName;        // a label
    std::string Version;         // the application version it belongs to; "" or "0" for every version
    std::string PlayerSaveKey;   // set to 1 once seen
    std::string PopupTemplate;   // the pop-up's template path

    static constexpr auto Fields() {
        using engine::Json::Field;
        return engine::Json::Fields(Field("NewsName", &NewsDefinition::NewsName),
                                    Field("Version", &NewsDefinition::Version),
                                    Field("PlayerSaveKey", &NewsDefinition::PlayerSaveKey),
                                    Field("PopupTemplate", &NewsDefinition::PopupTemplate));
    }
};

struct NewsPopupDatabase {
    static constexpr const char* kResourcePath = "Data/NewsPopups";

    std::vector<NewsDefinition> News;

    static constexpr auto Fields() {
        return engine::Json::Fields(engine::Json::Field("News", &NewsPopupDatabase::News));
    }

    // Null (logged) when the asset is missing or malformed.
    static std::shared_ptr<NewsPopupDatabase> Load(const std::string& path = kResourcePath);
};
