#pragma once
// The cloud save against the player's state: the writer gathers the object from
// the save model and the key-value store, the readers replace the local progress
// with a cloud text. A text is checked whole before anything changes, so a save
// that fails to read leaves the local progress as it was and is reported (false,
// with the reason logged and in `error`).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "state/CloudSaveData.h"
#include "state/LegacyCloudSave.h"

class CloudSave {
public:
    // What the cloud save asks of code outside the save model; set by that code
    // when it starts (tests script them). Unset hooks give nothing.
    struct Hooks {
        // HeroesSkinsManager.GetUnlockedSkins(heroName): the skin keys of a hero's unlocked skins
        // (filled by the game's composition, content/GameHooks.cpp).
        std::function<std::vector<std::string>(const std::string& heroName)> unlockedSkinKeys;
        // The ids of the arena manager's event definitions, in its order (filled in content/GameHooks.cpp).
        std::function<std::vector<std::string>()> arenaEventIds;
        // The archery's inverted-input setting, read for a capture and written by a restore
        // (filled in content/GameHooks.cpp). Unset, the setting is neither carried nor restored.
        std::function<bool()> invertInput;
        std::function<void(bool)> setInvertInput;
    };
    static Hooks& hooks();

    // The heroes whose skins are carried, in this order.
    static const std::vector<std::string>& SkinHeroes();

    // The object for the current state, and its text.
    static CloudSaveData Capture();
    static std::string CloudSaveWrite();

    // Replaces the local progress with the object's content. `stopSystem` has no
    // effect; `callback` (may be empty) runs after a successful read.
    static bool CloudSaveRead(std::string_view cloudSave, bool stopSystem = false,
                              const std::function<void()>& callback = {}, std::string* error = nullptr);
    // The same from an older install's semicolon text.
    static bool CloudSaveRead_Legacy(std::string_view cloudSave, std::string* error = nullptr);

    // The apply steps alone, for content already checked.
    static void Apply(const CloudSaveData& data);
    static void ApplyLegacy(const LegacyCloudSaveData& data);
};
