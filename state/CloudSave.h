#pragma once
// The cloud save against the player's state: the writer gathers the object from
// the save model and the key-value store, the readers replace the local progress
// with a cloud text. A text is checked whole before anything changes, so a save
// that fails to read leaves the local progress as it was and is reported (false,
// with the reason logged and in `error`).
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/HookSlot.h"
#include "state/CloudSaveData.h"
#include "state/LegacyCloudSave.h"

// What the cloud save asks of code built after the save model (installed by
// content/GameHooks.cpp). Without it nothing of theirs is carried.
class CloudSaveHooks : public HookSlot<CloudSaveHooks> {
public:
    virtual ~CloudSaveHooks() = default;
    // HeroesSkinsManager.GetUnlockedSkins(heroName): the skin keys of a hero's unlocked skins.
    virtual std::vector<std::string> UnlockedSkinKeys(const std::string&) { return {}; }
    // The ids of the arena manager's event definitions, in its order.
    virtual std::vector<std::string> ArenaEventIds() { return {}; }
    // The archery's inverted-input setting, read for a capture (empty: not carried) and written by a restore.
    virtual std::optional<bool> InvertInput() { return std::nullopt; }
    virtual void SetInvertInput(bool) {}
};

class CloudSave {
public:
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
