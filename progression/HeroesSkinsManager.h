#pragma once
// The hero-skin service: the list of every skin (a data asset), which skins
// the player owns and which one each hero wears, both kept in the key-value
// store ("<skin key>_unlocked" = 1, "<hero name>_SelectedSkin" = skin key).
//
// Heroes are named by their HeroeType text ("Arcani"); skin keys are the hero
// name, "_" and "Base", "Awaken" or "Origin".
//
// A look reaches a figure through its SkinChanger and RepairSkin
// (progression/SkinChanger.h): SetSkin applies the hero's pick to one figure,
// SelectSkin changes the pick and re-skins every figure of the hero.
#include <memory>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "framework/Singleton.h"

namespace engine {
class GameObject;
} // namespace engine

struct HeroSkinData {
    std::string Skin;      // name of the sprite set of this look
    std::string SkinKey;
    std::string Hero;
    bool isUnlocked = false;

    static constexpr auto Fields() {
        using engine::Json::Field;
        return engine::Json::Fields(Field("Skin", &HeroSkinData::Skin), Field("SkinKey", &HeroSkinData::SkinKey),
                                    Field("Hero", &HeroSkinData::Hero),
                                    Field("isUnlocked", &HeroSkinData::isUnlocked));
    }
};

// The ordered list of every skin (the order the skin browser offers them in).
struct HeroesSkinData {
    static constexpr const char* kResourcePath = "Colliseum/SkinsDataList";

    std::vector<std::shared_ptr<HeroSkinData>> Skins;

    // Null (and logged) when the asset is missing or malformed.
    static std::shared_ptr<HeroesSkinData> Load(const std::string& path = kResourcePath);
};

struct HeroSelectedSkin {
    std::string HeroName;
    std::string SelectedSkinKey;
};

class HeroesSkinsManager : public Singleton<HeroesSkinsManager> {
public:
    static constexpr const char* kUnlockedSuffix = "_unlocked";
    static constexpr const char* kSelectedSkinSuffix = "_SelectedSkin";

    // The skin list; when none is set before the component wakes, it is loaded
    // from "Colliseum/SkinsDataList".
    std::shared_ptr<HeroesSkinData> _heroesSkinData;
    std::vector<HeroSelectedSkin> HeroSkin;

    void Awake() override;

    void UnlockSkin(const std::string& skinKey);
    // The hero's owned skins, in list order (a new list).
    std::vector<std::shared_ptr<HeroSkinData>> GetUnlockedSkins(const std::string& heroName) const;
    // The stored selection of the hero, or hero name + "_Base".
    std::string GetSkinForHero(const std::string& heroName) const;
    std::shared_ptr<HeroSkinData> GetSelectedSkinForHero(const std::string& heroName) const;
    std::shared_ptr<HeroSkinData> GetSkin(const std::string& skinKey) const;
    bool IsSkinUnlocked(const std::string& skinKey) const;
    bool HasSkin(const std::string& skinKey) const;
    // Makes an owned skin the hero's pick, re-skins every figure of the hero
    // and stores the pick; a locked or unknown skin changes nothing.
    void SelectSkin(const std::string& heroType, const std::string& skinKey);
    // Applies the hero's pick to one figure (the first changer on it or below).
    void SetSkin(engine::GameObject* heroGo, const std::string& heroName);
    // The skin's display name; empty for keys outside the table.
    std::string GetSkinNameMockUp(const std::string& skinKey) const;
    // Stores the base skin as the hero's selection; the in-memory selection
    // changes at the next start.
    void ResetSelectedSkinForHero(const std::string& heroName);
    // The same store write, for callers that run without a skin service.
    static void StoreBaseSkinSelection(const std::string& heroName);
};
