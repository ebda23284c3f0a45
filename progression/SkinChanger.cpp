/*
 * Applies a hero's look: ChangeSkin hands a set name to the resolver, and RepairSkin writes single
 * sprites chosen by the skin key's ending. The key is stored separately from ChangeSkin and must
 * be set before RepairSkin starts, because an empty key changes nothing.
 */
#include "progression/SkinChanger.h"

#include "engine/GameObject.h"
#include "framework/LogHelper.h"

namespace {

bool EndsWith(const std::string& text, const std::string& end) {
    // The length test comes first because the unsigned subtraction would wrap for a shorter text.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

void SkinChanger::ChangeSkin(const std::string& skin) {
    if (!spriteResolver || skin.empty()) return;
    spriteResolver->sprite = skin;
}

void RepairSkin::Start() {
    if (auto* changer = GetComponent<SkinChanger>()) SetNewSprite(changer->SkinKey());
}

void RepairSkin::SetNewSprite(const std::string& skinName) {
    if (skinName.empty() || spritesChange.empty()) return;
    // One column is picked for all rows: a key ending in "_Awaken" gives every renderer its
    // SpriteInAwaken.
    std::string SpritesChange::*column = nullptr;
    if (EndsWith(skinName, "_Base"))
        column = &SpritesChange::SpriteInBase;
    else if (EndsWith(skinName, "_Origin"))
        column = &SpritesChange::SpriteInOrigin;
    else if (EndsWith(skinName, "_Awaken"))
        column = &SpritesChange::SpriteInAwaken;
    if (!column) {
        LogHelper::LogWarning("El nombre de la skin no coincide con ningun sufijo esperado.");
        return;
    }
    for (auto& change : spritesChange)
        if (change.RendererToChange) change.RendererToChange->sprite = change.*column;
}
