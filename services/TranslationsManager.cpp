/*
 * Builds two lookup tables from the language list, by key and by system language, and picks the
 * current language from them. Start and StartLoading both go through Choose, so whichever comes
 * first makes the choice and the other finds it made. ChangeLanguageByKey applies and stores each
 * choice, including the first.
 */
#include "services/TranslationsManager.h"

#include "engine/Localization.h"
#include "engine/PlayerPrefs.h"
#include "framework/LogHelper.h"
#include "platform/DeviceInfo.h"

void TranslationsManager::Start() { Choose(); }

void TranslationsManager::Choose() {
    if (chosen_) return;
    chosen_ = true;
    // A list set beforehand is kept; the data file is read only for an empty one.
    if (languagesAndroid.empty()) languagesAndroid = GameLanguageList::Load(GameLanguageList::kAndroidPath);
    languages = languagesAndroid;
    languageKeyTable.clear();
    systemLanguageTable.clear();
    for (const auto& language : languages) {
        // When two entries share a key or a system language, the later one replaces the earlier.
        languageKeyTable[language.languageKey] = language;
        systemLanguageTable[language.systemLanguage] = language;
    }
    auto stored = engine::PlayerPrefs::HasKey(SELECTED_LANGUAGE)
                      ? engine::PlayerPrefs::Store().TryGetString(SELECTED_LANGUAGE)
                      : std::nullopt;
    // A stored key that the list no longer offers gives English, not the device's language.
    currentLanguage = stored ? GetLanguageFromKey(*stored) : GetLanguageFromSystem(platform::DeviceInfo::SystemLanguage());
    // Also stores the automatic choice, so later starts use the stored key and no longer ask the
    // device.
    ChangeLanguageByKey(currentLanguage.languageKey);
}

void TranslationsManager::StartLoading(bool) {
    // The choice is made on the first frame; a start that comes earlier makes it now.
    Choose();
    engine::Localization::SetLanguage(currentLanguage.languageKey);
    FinishedLoading(true);
}

GameLanguage TranslationsManager::English() const {
    auto it = systemLanguageTable.find("English");
    if (it != systemLanguageTable.end()) return it->second;
    LogHelper::LogError("the language list has no English entry; using the built-in one");
    return GameLanguage{"English", "en", "English", ""};
}

GameLanguage TranslationsManager::GetLanguageFromKey(const std::string& key) const {
    auto it = languageKeyTable.find(key);
    return it != languageKeyTable.end() ? it->second : English();
}

GameLanguage TranslationsManager::GetLanguageFromSystem(const std::string& systemLanguage) {
    // "Unknown" is never looked up, even if the list has an entry with that name.
    auto it = systemLanguage == "Unknown" ? systemLanguageTable.end() : systemLanguageTable.find(systemLanguage);
    if (it != systemLanguageTable.end()) return it->second;
    systemLanguageNotFound = true;
    return English();
}

void TranslationsManager::ChangeLanguageByKey(const std::string& languageKey) {
    // An unknown key gives English, and the key stored below is then the English one, not the one
    // asked for.
    currentLanguage = GetLanguageFromKey(languageKey);
    engine::Localization::SetLanguage(currentLanguage.languageKey);
    engine::PlayerPrefs::SetString(SELECTED_LANGUAGE, currentLanguage.languageKey);
    engine::PlayerPrefs::Save();
}
