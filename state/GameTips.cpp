/*
 * Translates a tip's keys through the localisation on each call and upper-cases the result, and
 * loads the tip list by moving the entries out of the record read.
 */
#include "state/GameTips.h"

#include "engine/Localization.h"
#include "engine/Numbers.h"
#include "state/DataRecordLoader.h"

std::string GameTips::TranslateTip() {
    tip = engine::Numbers::ToUpper(engine::Localization::Get(tipBodyTranslation));
    return tip;
}

std::string GameTips::TranslateTitle() const {
    return engine::Numbers::ToUpper(engine::Localization::Get(tipTitleTranslation));
}

std::vector<GameTips> GameTipsList::Load(const std::string& path) {
    auto list = data_records::Read<GameTipsList>(path);
    return list ? std::move(list->tips) : std::vector<GameTips>{};
}
