/*
 * Finds the text for a key in the current language's table, then in the English one. A single
 * State holds the language, the table name it resolved to and the tables read so far. The name is
 * resolved on the first lookup or in SetLanguage, and a table is read when a lookup first needs
 * it. Get and TryGet search in the same order and differ in the outcome: Get warns and may return
 * the key, while TryGet stays silent about a missing key.
 */
#include "engine/Localization.h"

#include "engine/DataFiles.h"
#include "engine/Json.h"
#include "engine/Log.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

namespace engine {
namespace {

constexpr const char* kFolder = "Localization";
constexpr const char* kEnglish = "English";

using Table = std::unordered_map<std::string, std::string>;

struct State {
    std::string language = "en";
    std::string table;           // resolved table name, empty when none
    bool resolved = false;
    unsigned revision = 0;
    // LoadTable hands out pointers into this map; std::map keeps them valid when another table is
    // added.
    std::map<std::string, Table, std::less<>> tables;   // loaded tables by name
    std::set<std::string, std::less<>> warned;          // "<table>\n<key>"
};

State& S() {
    static State state;
    return state;
}

// Changes A to Z only, so the bytes of other UTF-8 letters pass through as they are and the locale
// plays no part.
std::string AsciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// ISO 639-1 codes of languages a table may exist for.
const char* NameForCode(const std::string& lowerCode) {
    static const std::map<std::string, const char*> names = {
        {"ar", "Arabic"},     {"bg", "Bulgarian"}, {"ca", "Catalan"},    {"cs", "Czech"},     {"da", "Danish"},
        {"de", "German"},     {"el", "Greek"},     {"en", "English"},    {"es", "Spanish"},   {"et", "Estonian"},
        {"fa", "Persian"},    {"fi", "Finnish"},   {"fr", "French"},     {"he", "Hebrew"},    {"hi", "Hindi"},
        {"hr", "Croatian"},   {"hu", "Hungarian"}, {"id", "Indonesian"}, {"it", "Italian"},   {"ja", "Japanese"},
        {"ko", "Korean"},     {"lt", "Lithuanian"}, {"lv", "Latvian"},   {"ms", "Malay"},     {"nb", "Norwegian"},
        {"nl", "Dutch"},      {"no", "Norwegian"}, {"pl", "Polish"},     {"pt", "Portuguese"}, {"ro", "Romanian"},
        {"ru", "Russian"},    {"sk", "Slovak"},    {"sl", "Slovenian"},  {"sr", "Serbian"},   {"sv", "Swedish"},
        {"th", "Thai"},       {"tr", "Turkish"},   {"uk", "Ukrainian"},  {"vi", "Vietnamese"}, {"zh", "Chinese"},
    };
    auto it = names.find(lowerCode);
    return it == names.end() ? nullptr : it->second;
}

const Table* LoadTable(const std::string& name) {
    State& s = S();
    auto it = s.tables.find(name);
    if (it != s.tables.end()) return &it->second;
    Table& table = s.tables[name];
    std::string path = std::string(kFolder) + "/" + name;
    // Logged once: the empty table stays cached until Reset.
    const std::string fallback = name == kEnglish ? "texts show their keys" : "English is used";
    if (!DataFiles::Exists(path)) {
        Log::Error("Localization: the table file " + path + ".json is missing from " + DataFiles::ContentDir() + "; " +
                   fallback);
        return &table;
    }
    auto text = DataFiles::ReadDataAsset(path);
    if (!text) {
        Log::Error("Localization: the table file " + path + ".json could not be read; " + fallback);
        return &table;
    }
    JsonParseOptions options;
    std::string source = "Localization table " + name;
    options.source = source;
    auto parsed = Json::ParseObject(*text, options);
    if (!parsed) return &table;
    for (const auto& member : parsed.value.Members()) {
        // A value that is not a string costs only its own key; the rest of the table still loads.
        if (auto v = member.value.AsString()) table[member.key] = std::move(*v);
        else Log::Error(source + ": \"" + member.key + "\" is not a string");
    }
    return &table;
}

const std::string& ResolvedTable() {
    State& s = S();
    // The flag is separate from the name, because an empty name is a valid outcome too and must
    // not cause a new folder listing on every lookup.
    if (!s.resolved) {
        s.table = Localization::TableFor(s.language);
        s.resolved = true;
    }
    return s.table;
}

const std::string* Lookup(const std::string& tableName, std::string_view key) {
    // A language without a table has an empty name, so there is no file to try.
    if (tableName.empty()) return nullptr;
    const Table* table = LoadTable(tableName);
    auto it = table->find(std::string(key));
    return it == table->end() ? nullptr : &it->second;
}

void WarnOnce(const std::string& tableName, std::string_view key, const std::string& what) {
    std::string id = tableName + "\n" + std::string(key);
    if (!S().warned.insert(id).second) return;
    Log::Warning("Localization: \"" + std::string(key) + "\" " + what);
}

} // namespace

// Names are compared without ASCII case, but the returned one is spelled as in the listing, since
// LoadTable builds the path from it.
std::string Localization::TableFor(const std::string& languageCode) {
    auto available = AvailableLanguages();
    std::string lower = AsciiLower(languageCode);
    for (const auto& name : available)
        if (AsciiLower(name) == lower) return name;
    // "pt-BR" and "pt_BR" resolve through "pt".
    std::string base = lower.substr(0, lower.find_first_of("-_"));
    // For "pt-BR" the base is "pt", which gives "Portuguese"; a code with no separator is used
    // whole. The name counts only if such a table exists.
    if (const char* name = NameForCode(base)) {
        if (std::find(available.begin(), available.end(), name) != available.end()) return name;
    }
    return {};
}

std::optional<std::string> Localization::TryGet(std::string_view key) {
    const std::string& table = ResolvedTable();
    if (const std::string* text = Lookup(table, key)) return *text;
    if (table != kEnglish)
        if (const std::string* text = Lookup(kEnglish, key)) return *text;
    return std::nullopt;
}

std::string Localization::Get(std::string_view key) {
    const std::string& table = ResolvedTable();
    if (const std::string* text = Lookup(table, key)) return *text;
    if (table != kEnglish) {
        if (const std::string* text = Lookup(kEnglish, key)) {
            // With no table of its own, the language is named in the warning by the code that was
            // set.
            const std::string& language = table.empty() ? S().language : table;
            WarnOnce(language, key, "is missing in " + language + "; English used");
            return *text;
        }
    }
    // The empty table name makes this one warning per key, whatever the language.
    WarnOnce(std::string(), key, "has no text in any table; the key is shown");
    return std::string(key);
}

// A key found only in English counts as present too.
bool Localization::Has(std::string_view key) { return TryGet(key).has_value(); }

const std::string& Localization::CurrentLanguage() { return S().language; }

std::string Localization::CurrentTable() { return ResolvedTable(); }

bool Localization::SetLanguage(const std::string& languageCode) {
    State& s = S();
    s.language = languageCode;
    // Resolved here rather than on the first lookup, because the result decides the return value.
    s.table = TableFor(languageCode);
    s.resolved = true;
    // Goes up even when the language is the same as before or has no table.
    ++s.revision;
    if (s.table.empty()) {
        Log::Warning("Localization: no table for language \"" + languageCode + "\"; English is used");
        return false;
    }
    return true;
}

std::vector<std::string> Localization::AvailableLanguages() { return DataFiles::ListDataAssets(kFolder); }

void Localization::Reset() {
    State& s = S();
    s.language = "en";
    s.table.clear();
    s.resolved = false;
    s.tables.clear();
    s.warned.clear();
    // Counts on instead of returning to 0, so that a number kept from before the reset no longer
    // matches.
    ++s.revision;
}

unsigned Localization::Revision() { return S().revision; }

} // namespace engine
