#pragma once
// The wave bar at the top of the battle screen: the wave number between home
// waves, the unit icons of the coming wave, the three mini-wave markers of an
// army wave that slide along as the mini-waves arrive, and in invasions and
// colony defences the three legion banners under a reinforcements title.
#include <array>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "state/GameEnums.h"

class WaveController;

enum class BarType : int32_t { Horde = 0, Army = 1, Elephants = 2, Invasion = 3 };

class UIWaveController : public engine::Component {
public:
    static constexpr const char* kIconsPath = "Canvas/WaveIcons/WaveIcon_";

    // Display pieces (the display template fills them; any may be missing).
    std::vector<engine::Ref<engine::Image>> objectsSpawn;   // the three mini-wave markers
    std::array<std::string, 2> spriteSpawn{"MiniWaveCurrent", "MiniWaveComing"};
    std::vector<engine::Ref<engine::Image>> objectsBanner;   // the three legion banners
    std::array<std::string, 5> spriteBanner{"BannerItalian", "BannerGallic", "BannerIberian", "BannerCarthaginian",
                                            "BannerEgyptian"};
    engine::Ref<engine::Text> textBar;
    engine::Ref<engine::GameObject> transformParent;   // holds the icons and slides
    engine::Ref<engine::Image> imageParent;
    std::vector<engine::Ref<engine::GameObject>> iconsArray;

    int miniWaveIndex = 0;
    BarType barType = BarType::Horde;
    Faction barFaction = Faction::Dravikan;
    std::vector<UnitType> unitTypeA, unitTypeB, unitTypeC;
    bool isSecondLegionPresent = false, isThirdLegionPresent = false;
    std::array<float, 3> timeDravikanInvasion{61.0f, 35.0f, 10.0f};
    std::string waveString, reinforcementsString, rebelReinforcementsString;
    engine::Ref<WaveController> waveController;

    // Between home waves: the bar reset and the wave number shown.
    void UpdateTopBar();
    // A coming wave.
    void UpdateTopBar(BarType type, Faction faction, const std::vector<UnitType>& a, const std::vector<UnitType>& b,
                      const std::vector<UnitType>& c);
    void ResetBar();
    void SetTextWave();
    void ShowMiniWave(bool changeMiniWave);
    void CleanOldIcons();

    // The icon template of a unit kind of a faction.
    static std::string IconPath(Faction faction, UnitType type);
    // Icon i's x among `count` icons.
    static float IconX(int i, int count);
    // The holder's x for a mini-wave index (0, 1, 2).
    static float HolderX(int index);
    // The holder's current x (0 without a holder).
    float HolderPosition() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetHolderX(float x);
    void SlideHolder(float x);
};
