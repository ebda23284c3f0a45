/*
 * Reads a language list record and moves its entries out to the caller.
 */
#include "state/GameLanguage.h"

#include "state/DataRecordLoader.h"

std::vector<GameLanguage> GameLanguageList::Load(const std::string& path) {
    auto list = data_records::Read<GameLanguageList>(path);
    return list ? std::move(list->languages) : std::vector<GameLanguage>{};
}
