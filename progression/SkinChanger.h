#pragma once
// The two components on a hero figure that carry its look. SkinChanger swaps
// the whole sprite set (the figure's sprite names the set it draws from);
// RepairSkin replaces the few single sprites the set does not cover, by the
// skin key's ending ("_Base", "_Awaken", "_Origin").
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/SpriteRenderer.h"

class SkinChanger : public engine::Component {
public:
    // The figure's sprite-set resolver.
    engine::Ref<engine::SpriteRenderer> spriteResolver;
    // The hero the figure shows (set when a skin is applied), so a later pick
    // re-skins it wherever it stands.
    std::string heroName;

    // Gives the resolver the sprite set; nothing without either.
    void ChangeSkin(const std::string& skin);
    const std::string& SkinKey() const { return _skinKey; }
    void SkinKey(const std::string& key) { _skinKey = key; }

private:
    std::string _skinKey;
};

struct SpritesChange {
    std::string spriteName;   // a label for the template's author
    engine::Ref<engine::SpriteRenderer> RendererToChange;
    std::string SpriteInBase;
    std::string SpriteInAwaken;
    std::string SpriteInOrigin;
};

class RepairSkin : public engine::Component {
public:
    std::vector<SpritesChange> spritesChange;
    bool changeSprite = false;

    // Before the first frame: the sprites of the skin the changer beside it applied.
    void Start() override;
    void SetNewSprite(const std::string& skinName);
};
