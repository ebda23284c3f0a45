#pragma once
// Shown instead of an arena wave when the event's hero is not owned
// ("Canvas/Character/CanvasHeroRequired"): the hero's portrait and a way to the
// store's heroes panel. The main scene's pause waits while it is open.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "liveops/HeroPortrait.h"

class ColliseumHeroRequired : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "Canvas/Character/CanvasHeroRequired";

    std::vector<HeroPortrait> heroesPortraits;
    engine::Ref<engine::Image> heroPortrait;
    engine::Ref<engine::Text> heroTitle, description;

    void Update() override;
    void OnDestroy() override;

    void Initialize(const std::string& heroName);
    void ButtonPressStore();
    // Leaves without going to the store; the pause works again.
    void ButtonPressClose();

private:
    void ReleasePause();
    bool released_ = false;
};
