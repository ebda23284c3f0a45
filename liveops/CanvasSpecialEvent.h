#pragma once
// The hero event's promotion: a hero's portrait and, when the player already
// owns the hero, the way to the arena event; otherwise the way to the store's
// heroes. Closing it remembers that it was seen.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "liveops/HeroPortrait.h"

class UIController;

class CanvasSpecialEvent : public engine::Component {
public:
    static constexpr int kStoreHeroesPanel = 2;
    static constexpr int kSeenStage = 3;

    std::vector<HeroPortrait> _heroesPromo;
    engine::Ref<engine::Image> _heroPortrait;
    engine::Ref<engine::Text> _eventDescription;
    engine::Ref<engine::GameObject> _StoreSection, _ColiseumSection;
    std::string _heroName;

    void Initialize(const std::string& heroName);
    // The first hero record of that name decides: owned (level above 0) or not.
    static bool HasEventHero(const std::string& heroName);
    void SetupForColliseum();
    void SetupForStore();
    void OpenStore();
    void OpenColiseum();
    void OnDisable() override;

private:
    void Describe(const char* key);
    void ReleasePause();
    engine::Ref<UIController> uiController_;
};
