/*
 * Plays one looping track and moves its volume towards a target a little each frame. ChangeTrack
 * only records the wanted index; Update fades out, swaps the clip at silence and asks SetStatus
 * for the new target. SetStatus picks speed and target from the audio settings, the world screen
 * and an optional modifier.
 */
#include "framework/MusicController.h"

#include <algorithm>

#include "engine/Engine.h"
#include "framework/LogHelper.h"
#include "framework/TarvelInjector.h"
#include "framework/WorldScreenSource.h"
#include "state/AudioPrefsController.h"
#include "state/PlayerSaveController.h"

void MusicController::Awake() {
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
    if (!audioSource) audioSource = gameObject()->AddComponent<engine::AudioSource>();
    audioSource->playOnAwake = false;
    audioSource->loop = true;
    // Starts silent, so that Update fades the first track in.
    audioSource->volume = 0.0f;
    LoadTrack(UPGRADE_INDEX);
    if (audioSource->clip) audioSource->Play();
    currentTrackIndex = nextTrackIndex = UPGRADE_INDEX;
    SetStatus(false, false, -1.0f);
    TarvelInjector::the().SetObject<MusicController>(this);
}

void MusicController::LoadTrack(int index) {
    if (index < 0 || index >= static_cast<int>(soundPool.audios.size())) {
        LogHelper::LogError("no music track " + std::to_string(index));
        // With no clip, callers skip Play. A track change still takes over the bad index as
        // current, so the error is not logged again every frame.
        audioSource->clip = nullptr;
        return;
    }
    audioSource->clip = soundPool.audios[static_cast<size_t>(index)];
}

void MusicController::ChangeTrack(int trackIndex, float defaultVolumeModifier) {
    // Set before SetStatus, which reads it to choose the fade-out speed. Asking for the current
    // track cancels a pending change, and the volume climbs back to its target.
    nextTrackIndex = trackIndex;
    nextTrackDefaultVolume = defaultVolumeModifier;
    SetStatus(false, true, -1.0f);
}

void MusicController::SetStatus(bool forceVolume, bool fadeOffChangingScreen, float defaultVolumeModifier) {
    using A = AudioPrefsController;
    if (fadeOffChangingScreen) {
        // Only the speed changes here; volumeTarget keeps its value until the swap.
        fadeSpeed = nextTrackIndex == PRE_INVASION_INDEX ? A::volumeMusicFadeOffInvasionSpeed
                                                         : A::volumeMusicFadeOffScreenSpeed;
    } else if (defaultVolumeModifier != -1.0f) {
        // The modifier -1 means "none given" and leads to the choice by world screen below.
        fadeSpeed = A::volumeMusicDefaultFadeOnSpeed;
        volumeTarget = A::volumeMusicDefault * defaultVolumeModifier * A::volumeMusic * A::volumeMaster;
    } else {
        float speed = 0.0f, base = 0.0f;
        bool known = true;
        switch (WorldScreenSource::Current()) {
        case 0: speed = A::volumeMusicFadeOnSpeed; base = A::volumeMusicUpgrade; break;
        case 1: speed = A::volumeMusicFadeOnBattleSpeed; base = A::volumeMusicDefence; break;
        case 2: speed = A::volumeMusicFadeOnInvasionSpeed; base = A::volumeMusicAttack; break;
        case 3: speed = A::volumeMusicFadeOnSpeed; base = A::volumeMusicAttackStarted; break;
        case 4: speed = A::volumeMusicFadeOnSpeed; base = A::volumeMusicAttack; break;
        case 5: speed = A::volumeMusicFadeOnBattleSpeed; base = A::volumeMusicAttackStarted; break;
        // An unknown screen leaves the previous speed and target in force.
        default: known = false; break;
        }
        if (known) {
            fadeSpeed = speed;
            volumeTarget = base * A::volumeMusic * A::volumeMaster;
        }
    }
    // A target zeroed here stays so until the next SetStatus, so that has to be called after music
    // is switched back on.
    if (!PlayerSaveController::isMusic) volumeTarget = 0.0f;
    else if (forceVolume && audioSource) audioSource->volume = volumeTarget;
}

void MusicController::Update() {
    if (!audioSource) return;
    engine::AudioSource& source = *audioSource;
    if (!PlayerSaveController::isMusic) {
        source.volume = 0.0f;
        // A pending track change waits while music is off, and is carried out at once when it
        // returns, the volume being 0 already.
        return;
    }
    const float step = engine::Time::deltaTime() * fadeSpeed;
    if (isChangingTrack()) {
        if (source.volume > 0.0f) {
            source.volume = std::max(0.0f, source.volume - step);
        } else {
            if (source.isPlaying()) source.Stop();
            LoadTrack(nextTrackIndex);
            currentTrackIndex = nextTrackIndex;
            if (source.clip) source.Play();
            SetStatus(false, false, nextTrackDefaultVolume);
        }
        return;
    }
    // Clamping stops the volume at the target instead of swinging around it: with a step of 0.02,
    // 0.49 goes to a target of 0.5, not 0.51.
    if (source.volume < volumeTarget) source.volume = std::min(volumeTarget, source.volume + step);
    else if (source.volume > volumeTarget) source.volume = std::max(volumeTarget, source.volume - step);
}
