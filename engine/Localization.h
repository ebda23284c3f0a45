#pragma once
// Player-visible text by key ("MAP/banner_attack"), one table per language.
//
// A table is the content data file Localization/<Language>.json, a flat object
// {"GROUP/key": "text", ...}; <Language> is the language's English name
// ("English", "Spanish"). The language is chosen by its code as the game stores it
// ("en", "es", "pt") or by the table's name; a code resolves to a table of the same
// name first, then through the ISO 639-1 code's English name.
//
//   engine::Localization::SetLanguage("es");
//   std::string banner = engine::Localization::Get("MAP/banner_attack");
//
// Lookups fall back to English and then to the key itself; a key missing from a
// language is logged as a warning once. Tables load on first use; a table file
// that is missing or cannot be read is logged once, naming the file.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Localization {
public:
    // The text for the key: the current language's, else English's, else the key.
    static std::string Get(std::string_view key);
    // The text in the current language or English; empty when neither has the key
    // (no warning: for callers with their own fallback).
    static std::optional<std::string> TryGet(std::string_view key);
    static bool Has(std::string_view key);

    // The code (or name) last set; "en" at start.
    static const std::string& CurrentLanguage();
    // The table the current language resolved to ("English"); empty if none exists.
    static std::string CurrentTable();
    // Selects a language. Returns false (and warns) when no table exists for it:
    // the code is kept and lookups fall back to English.
    static bool SetLanguage(const std::string& languageCode);
    // Counts language changes (and resets), so a text can tell it is stale.
    static unsigned Revision();
    // The table names found under Localization/, sorted.
    static std::vector<std::string> AvailableLanguages();
    // The table name a code resolves to ("es" -> "Spanish"), empty when none exists.
    static std::string TableFor(const std::string& languageCode);

    // Back to "en", tables reloaded on next use, warnings forgotten (tests; also after
    // the content folder changes).
    static void Reset();
};

} // namespace engine
