#pragma once
// One music track at a time. A track change fades the playing track out, swaps
// the clip and fades the new one in; the volume otherwise follows the main
// scene's world screen. Fades run in game time, so they follow the battle speed
// and stall while the game is frozen.
#include "engine/AudioSource.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "framework/SoundPool.h"

class MusicController : public engine::Component {
public:
    static constexpr int UPGRADE_INDEX = 0;
    static constexpr int MAP_INDEX = 1;
    static constexpr int INVASION_INDEX = 2;
    static constexpr int CHALLENGE_INDEX = 3;
    static constexpr int WAVE_INDEX = 4;
    static constexpr int PRE_INVASION_INDEX = 5;

    SoundPool soundPool;   // the tracks, by index
    engine::Ref<engine::AudioSource> audioSource;
    int currentTrackIndex = 0;
    int nextTrackIndex = 0;
    float nextTrackDefaultVolume = -1.0f;
    float fadeSpeed = 0.0f;
    float volumeTarget = 0.0f;

    bool isChangingTrack() const { return currentTrackIndex != nextTrackIndex; }

    void Awake() override;
    void Update() override;

    void ChangeTrack(int trackIndex, float defaultVolumeModifier = -1.0f);
    void SetStatus(bool forceVolume, bool fadeOffChangingScreen, float defaultVolumeModifier);

private:
    void LoadTrack(int index);
};
