/*
 * Reads the news list asset into a shared database; a missing asset and text that does not parse
 * both give null, never a partly filled list.
 */
#include "liveops/NewsPopupDatabase.h"

#include "engine/DataFiles.h"
#include "framework/LogHelper.h"

std::shared_ptr<NewsPopupDatabase> NewsPopupDatabase::Load(const std::string& path) {
    auto text = engine::DataFiles::ReadDataAsset(path);
    if (!text) {
        LogHelper::LogWarning("no news list at \"" + path + "\"");
        return nullptr;
    }
    auto database = std::make_shared<NewsPopupDatabase>();
    if (!engine::Json::FromJson(*text, *database, nullptr, path)) return nullptr;
    return database;
}
