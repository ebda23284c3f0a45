#pragma once
// A language the player can choose, and the per-platform lists of them
// ("Languages/LanguagesAndroid", "Languages/LanguagesIOS").
#include <string>
#include <vector>

#include "engine/Json.h"

struct GameLanguage {
    std::string flagLabel;           // the language's name as the lists show it
    std::string languageKey;         // the localisation code, also the stored choice
    std::string systemLanguage;      // the device language it stands for ("English")
    std::string languageWindowFont;  // font of its row in the language window

    static constexpr auto Fields() {
        using engine::Json::Field;
        return engine::Json::Fields(Field("flagLabel", &GameLanguage::flagLabel),
                                    Field("languageKey", &GameLanguage::languageKey),
                                    Field("systemLanguage", &GameLanguage::systemLanguage),
                                    Field("languageWindowFont", &GameLanguage::languageWindowFont));
    }
};

struct GameLanguageList {
    static constexpr const char* kAndroidPath = "Languages/LanguagesAndroid";
    static constexpr const char* kIOSPath = "Languages/LanguagesIOS";
    std::vector<GameLanguage> languages;

    static constexpr auto Fields() {
        return engine::Json::Fields(engine::Json::Field("languages", &GameLanguageList::languages));
    }
    // Empty (and logged) when the list is missing or does not read.
    static std::vector<GameLanguage> Load(const std::string& path);
};
