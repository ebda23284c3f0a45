#pragma once
// Start-up manager that chooses the language of the game's texts: the one the
// player chose before, else the device's language when the game offers it,
// else English. It pushes the code to the localisation tables and stores it
// under "selectedLanguage".
#include <map>
#include <string>
#include <vector>

#include "framework/LoadableSingleton.h"
#include "state/GameLanguage.h"

class TranslationsManager : public LoadableSingleton<TranslationsManager> {
public:
    static constexpr const char* SELECTED_LANGUAGE = "selectedLanguage";

    // Editor-set lists; loaded from the language data when left empty.
    std::vector<GameLanguage> languagesAndroid;
    std::vector<GameLanguage> languagesIOS;
    std::vector<GameLanguage> languages;
    std::map<std::string, GameLanguage> languageKeyTable;
    std::map<std::string, GameLanguage> systemLanguageTable;
    GameLanguage currentLanguage;
    bool systemLanguageNotFound = false;

    void Start() override;
    void StartLoading(bool allDependenciesReady) override;

    void ChangeLanguageByKey(const std::string& languageKey);
    GameLanguage GetLanguageFromKey(const std::string& key) const;
    GameLanguage GetLanguageFromSystem(const std::string& systemLanguage);

    bool HasChosen() const { return chosen_; }

private:
    void Choose();
    GameLanguage English() const;
    bool chosen_ = false;
};
