#pragma once
// A loading-screen tip and the list the loading screen draws from ("Tips/GameTips").
#include <memory>
#include <string>
#include <vector>

#include "engine/Json.h"

struct GameTips {
    std::string tip;                   // the last translated body
    std::string tipBodyTranslation;    // localisation keys
    std::string tipTitleTranslation;

    // The localised body in upper case; also kept in `tip`.
    std::string TranslateTip();
    // The localised title in upper case.
    std::string TranslateTitle() const;

    static constexpr auto Fields() {
        using engine::Json::Field;
        return engine::Json::Fields(Field("tip", &GameTips::tip),
                                    Field("tipBodyTranslation", &GameTips::tipBodyTranslation),
                                    Field("tipTitleTranslation", &GameTips::tipTitleTranslation));
    }
};

struct GameTipsList {
    static constexpr const char* kResourcePath = "Tips/GameTips";
    std::vector<GameTips> tips;

    static constexpr auto Fields() { return engine::Json::Fields(engine::Json::Field("tips", &GameTipsList::tips)); }
    // Empty (and logged) when the list is missing or does not read.
    static std::vector<GameTips> Load(const std::string& path = kResourcePath);
};
