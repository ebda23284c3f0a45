#pragma once
// The pop-ups that announce a new character:
// - UIUnlockCharacter ("Canvas/Character/CanvasNewCharacter"): a hero or a
//   mercenary can be recruited; its button leads to the store's panel.
// - AnimationUnlockCharacter ("Canvas/Character/CanvasUnlockHero" and
//   "...UnlockMercenary"): the short banner after a purchase; it closes its own
//   layer after a few real-time seconds, never a window opened above it.
// - UISkinAwarded ("UI/Colliseum/CanvasNewSkin"): an arena event was won; its
//   button opens the heroes window on the event's hero wearing the new skin.
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "framework/UILayersController.h"
#include "liveops/EventDefinition.h"
#include "state/GameEnums.h"
#include "state/HeroUnitData.h"

class UIUnlockCharacter : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "Canvas/Character/CanvasNewCharacter";
    // Store panels.
    static constexpr int kCrystalsPanel = 0, kHeroesPanel = 2, kMercenariesPanel = 3;

    engine::Ref<engine::Image> imageCharacter, imageButtonStore;
    engine::Ref<engine::Text> textTitle, textName, textDescription;
    std::vector<std::string> spriteHeroes, spriteMercenaries;
    std::string spriteButtonHeroes = "ButtonStoreHeroes", spriteButtonMercenaries = "ButtonStoreMercenaries";
    engine::Ref<engine::GameObject> buttonChest, buttonClose, tavernHeroObject;
    std::shared_ptr<ConfigHeroesData> heroesData;

    ArmyType characterType = ArmyType::None;
    int characterIndex = 0;
    bool isTavernHero = false;
    std::function<void()> onCloseAction;
    UILayer layer;

    void Update() override;

    void Initialize(ArmyType type, int index, std::function<void()> onClose);
    void ButtonPressStore();
    void ButtonPressClose();

private:
    bool closed_ = false;
};

class AnimationUnlockCharacter : public engine::Component {
public:
    static constexpr const char* kHeroTemplatePath = "Canvas/Character/CanvasUnlockHero";
    static constexpr const char* kMercenaryTemplatePath = "Canvas/Character/CanvasUnlockMercenary";
    enum class CardUnlock { Hero = 0, Mercenary = 1 };

    CardUnlock unlockType = CardUnlock::Hero;
    engine::Ref<engine::Text> textName;
    engine::Ref<engine::Image> imagePortrait;
    std::vector<std::string> spriteHeroes, spriteMercenaries;
    float timeToDestroy = 3.0f;
    int characterIndex = 0;
    UILayer layer;

    void OnDestroy() override;

    void Initialize(const HeroUnitData& heroData);
    void Initialize(int mercenaryIndex);

private:
    void Show();
    engine::Tweener closeCall_;
};

class UISkinAwarded : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UI/Colliseum/CanvasNewSkin";
    static constexpr const char* PORTRAITS_PATH = "Sprites/Colliseum/";

    engine::Ref<engine::Image> _buttonGlow, _heroSkinPortrait;
    engine::Ref<engine::Text> _skinNameLabel;
    EventDefinition _eventPlaying;

    void OnEnable() override;

    void Setup(const EventDefinition& eventInPlay);
    void OpenHeroesPanel();
};
