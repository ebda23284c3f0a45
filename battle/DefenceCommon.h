#pragma once
// Small helpers the defences share: the world screen as a number and the
// battle's sound rule (only with sound effects on, at master x battle x own).
#include <vector>

#include "battle/MainController.h"
#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Random.h"
#include "state/AudioPrefsController.h"
#include "state/PlayerSaveController.h"

namespace defences {

inline int Screen() { return static_cast<int>(MainController::worldScreen); }
// The player's own defences act (home and colony screens).
inline bool PlayerScreen(int s) { return s == 0 || s == 1 || s == 4 || s == 5; }
inline bool InvasionScreen(int s) { return s == 2 || s == 3; }

inline void PlayBattleSound(engine::AudioSource* source, const engine::AudioClip* clip, float ownVolume) {
    if (!source || !clip || !PlayerSaveController::isSfx) return;
    source->PlayOneShot(clip, AudioPrefsController::BattleVolume(ownVolume));
}

// One clip drawn from the cosmetic stream (null for none).
inline const engine::AudioClip* AnyClip(const std::vector<const engine::AudioClip*>& clips) {
    if (clips.empty()) return nullptr;
    return clips[static_cast<size_t>(engine::Random::Cosmetic().Range(0, static_cast<int>(clips.size())))];
}

} // namespace defences
