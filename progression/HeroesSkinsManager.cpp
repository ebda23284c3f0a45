/*
 * Loads the skin list, restores from PlayerPrefs which skins are owned and which one each hero
 * wears, and puts looks on figures. Awake has to run first: it fills HeroSkin, which SelectSkin
 * and GetSelectedSkinForHero search. Skin records are shared pointers, so a skin unlocked in one
 * place is unlocked for everyone holding that record. A changed pick goes into HeroSkin first,
 * then to the figures, then to the store.
 */
#include "progression/HeroesSkinsManager.h"

#include <algorithm>

#include "engine/DataFiles.h"
#include "engine/Numbers.h"
#include "engine/PlayerPrefs.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "framework/LogHelper.h"
#include "progression/SkinChanger.h"

namespace {

// The file form of the list: the records themselves, in order.
struct HeroesSkinDataFile {
    std::vector<HeroSkinData> Skins;
    static constexpr auto Fields() {
        return engine::Json::Fields(engine::Json::Field("Skins", &HeroesSkinDataFile::Skins));
    }
};

// Awake makes one HeroSkin entry for each name here; a hero left out has no entry, so SelectSkin
// ignores it and GetSelectedSkinForHero gives null.
constexpr const char* kHeroOrder[] = {"Arcani", "BarbarianCommander", "Gladiator", "Gladiatrix",
                                      "Ripper", "Vesta",  "DravikanCommander"};

} // namespace

std::shared_ptr<HeroesSkinData> HeroesSkinData::Load(const std::string& path) {
    auto text = engine::DataFiles::ReadDataAsset(path);
    if (!text) {
        LogHelper::LogWarning("no skin list at \"" + path + "\"");
        return nullptr;
    }
    HeroesSkinDataFile file;
    if (!engine::Json::FromJson(*text, file, nullptr, path)) return nullptr;
    auto list = std::make_shared<HeroesSkinData>();
    for (auto& skin : file.Skins) list->Skins.push_back(std::make_shared<HeroSkinData>(std::move(skin)));
    return list;
}

void HeroesSkinsManager::Awake() {
    if (!_heroesSkinData) _heroesSkinData = HeroesSkinData::Load();
    if (!_heroesSkinData) return;

    for (const auto& skin : _heroesSkinData->Skins) {
        // Base skins are left to the next loop, which unlocks them whatever the store says. For
        // the rest, a stored 1 only adds ownership; a skin the list already marks as unlocked
        // stays so.
        if (skin->SkinKey.find("Base") != std::string::npos) continue;
        if (engine::PlayerPrefs::GetInt(skin->SkinKey + kUnlockedSuffix, 0) == 1) skin->isUnlocked = true;
    }
    for (const auto& skin : _heroesSkinData->Skins) {
        if (engine::Numbers::ToLower(skin->SkinKey).find("_base") != std::string::npos) UnlockSkin(skin->SkinKey);
    }
    for (const char* hero : kHeroOrder) HeroSkin.push_back({hero, GetSkinForHero(hero)});
}

void HeroesSkinsManager::UnlockSkin(const std::string& skinKey) {
    auto skin = GetSkin(skinKey);
    // An unknown key stops here, so no ownership entry is stored for a skin outside the list.
    if (!skin) return;
    skin->isUnlocked = true;
    engine::PlayerPrefs::SetInt(skinKey + kUnlockedSuffix, 1);
    engine::PlayerPrefs::Save();
}

std::vector<std::shared_ptr<HeroSkinData>> HeroesSkinsManager::GetUnlockedSkins(const std::string& heroName) const {
    std::vector<std::shared_ptr<HeroSkinData>> result;
    if (!_heroesSkinData) return result;
    for (const auto& skin : _heroesSkinData->Skins)
        if (skin->Hero == heroName && skin->isUnlocked) result.push_back(skin);
    return result;
}

std::string HeroesSkinsManager::GetSkinForHero(const std::string& heroName) const {
    // The key is returned unchecked: if the list does not hold it, GetSelectedSkinForHero gives
    // null and SetSkin leaves the figure as it is.
    return engine::PlayerPrefs::GetString(heroName + kSelectedSkinSuffix, heroName + "_Base");
}

std::shared_ptr<HeroSkinData> HeroesSkinsManager::GetSelectedSkinForHero(const std::string& heroName) const {
    for (const auto& entry : HeroSkin)
        if (entry.HeroName == heroName) return GetSkin(entry.SelectedSkinKey);
    return nullptr;
}

std::shared_ptr<HeroSkinData> HeroesSkinsManager::GetSkin(const std::string& skinKey) const {
    if (!_heroesSkinData) return nullptr;
    for (const auto& skin : _heroesSkinData->Skins)
        if (skin->SkinKey == skinKey) return skin;
    return nullptr;
}

bool HeroesSkinsManager::IsSkinUnlocked(const std::string& skinKey) const {
    auto skin = GetSkin(skinKey);
    return skin && skin->isUnlocked;
}

bool HeroesSkinsManager::HasSkin(const std::string& skinKey) const { return GetSkin(skinKey) != nullptr; }

void HeroesSkinsManager::ResetSelectedSkinForHero(const std::string& heroName) { StoreBaseSkinSelection(heroName); }

void HeroesSkinsManager::StoreBaseSkinSelection(const std::string& heroName) {
    engine::PlayerPrefs::SetString(heroName + kSelectedSkinSuffix, heroName + "_Base");
    engine::PlayerPrefs::Save();
}

void HeroesSkinsManager::SelectSkin(const std::string& heroType, const std::string& skinKey) {
    auto entry = std::find_if(HeroSkin.begin(), HeroSkin.end(),
                              [&](const HeroSelectedSkin& e) { return e.HeroName == heroType; });
    if (entry == HeroSkin.end() || !IsSkinUnlocked(skinKey)) return;
    // Must come before the SetSkin calls, which take the look from this entry and not from an
    // argument.
    entry->SelectedSkinKey = skinKey;
    // Figures tagged with the hero's name (the preview) and battle figures,
    // whose tags belong to the fight, known by the hero their changer shows.
    std::vector<engine::GameObject*> figures = engine::GameObject::FindGameObjectsWithTag(heroType);
    for (SkinChanger* changer : engine::FindObjectsOfType<SkinChanger>())
        if (changer->heroName == heroType) figures.push_back(changer->gameObject());
    // A figure can be found both by its tag and by its changer. std::unique drops only
    // neighbouring equals, so the sort has to come first for each object to be listed once.
    std::sort(figures.begin(), figures.end());
    figures.erase(std::unique(figures.begin(), figures.end()), figures.end());
    for (engine::GameObject* figure : figures) SetSkin(figure, heroType);
    engine::PlayerPrefs::SetString(heroType + kSelectedSkinSuffix, skinKey);
    engine::PlayerPrefs::Save();
}

void HeroesSkinsManager::SetSkin(engine::GameObject* heroGo, const std::string& heroName) {
    if (!heroGo) return;
    auto skin = GetSelectedSkinForHero(heroName);
    auto* changer = heroGo->GetComponentInChildren<SkinChanger>(true);
    if (!changer || !skin) return;
    // Recording the hero here lets a later SelectSkin find this figure through its changer even
    // when its tag is not the hero's name.
    changer->heroName = heroName;
    changer->ChangeSkin(skin->Skin);
    changer->SkinKey(skin->SkinKey);
    if (auto* repair = heroGo->GetComponentInChildren<RepairSkin>(true)) repair->SetNewSprite(skin->SkinKey);
}

std::string HeroesSkinsManager::GetSkinNameMockUp(const std::string& skinKey) const {
    // A key absent from the loaded list has no name, even if the table below holds it.
    if (!GetSkin(skinKey)) return {};
    static const std::pair<const char*, const char*> kPlain[] = {
        {"Arcani_Base", "Arcani"}, {"BarbarianCommander_Base", "Barbarian"}, {"Ripper_Base", "Ripper"}, {"Vesta_Base", "Vesta"}};
    for (const auto& [key, name] : kPlain)
        if (skinKey == key) return name;
    for (const char* hero : {"Arcani", "BarbarianCommander", "Ripper", "Vesta"}) {
        const std::string h = hero;
        // The localization key starts with the hero in capitals: "Vesta_Origin" looks up
        // "VESTA/origins_title".
        const std::string upper = engine::Numbers::ToUpper(h);
        if (skinKey == h + "_Awaken") return engine::Localization::Get(upper + "/awaken_title");
        if (skinKey == h + "_Origin") return engine::Localization::Get(upper + "/origins_title");
    }
    return {};
}
