#pragma once
// The named interface sounds. Each plays one-shot on the controller's own audio
// source at volumeMaster x volumeUI x its own factor, only while sound effects
// are on.
#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "framework/SoundPool.h"

enum class SfxUI {
    ClickDefault = 0,
    ClickBuy = 1,
    ClickClose = 2,
    WinWave = 3,
    LoseWave = 4,
    WinInvasion = 5,
    LoseInvasion = 6,
    StartInvasion = 7,
    LevelUp = 8,
    CharacterUnlock = 9,
    WindowOpen = 10,
    CrystalsWon = 11,
    Congratulations = 12,
    CollectEgg = 13,
    OpenChest = 14,
    Crystals = 15,
    ClaimOfferPack = 16,
    DailyStamp = 17,
    DailyGiftChest = 18,
    WeeklyChallengeChest = 19,
};
constexpr int kSfxUICount = 20;

// The battle scenery's ambient sounds, as the interface sounds switch them.
// The scenery registers itself under this interface:
//   TarvelInjector::the().SetObject(TarvelInjector::Type<IScenarioSfx>(), InjectedObject(this));
class IScenarioSfx {
public:
    virtual ~IScenarioSfx() = default;
    virtual void SetSoundsEnabled(bool enabled) = 0;
};

class SfxUIController : public engine::Component {
public:
    engine::Ref<engine::AudioSource> audioSource;

    const engine::AudioClip* sfxClickDefault = nullptr;
    const engine::AudioClip* sfxClickBuy = nullptr;
    const engine::AudioClip* sfxClickClose = nullptr;
    SoundPool sfxWin;
    SoundPool sfxLose;
    const engine::AudioClip* sfxStartInvasion = nullptr;
    const engine::AudioClip* sfxLevelUp = nullptr;
    const engine::AudioClip* sfxCharacterUnlock = nullptr;
    const engine::AudioClip* sfxWindowOpen = nullptr;
    const engine::AudioClip* sfxCrystalsWon = nullptr;
    const engine::AudioClip* sfxCongratulations = nullptr;
    const engine::AudioClip* sfxCollectEgg = nullptr;   // kept, never played
    const engine::AudioClip* sfxOpenChest = nullptr;
    const engine::AudioClip* sfxCrystals = nullptr;
    const engine::AudioClip* sfxClaimOfferPack = nullptr;
    const engine::AudioClip* DailyStampFX = nullptr;
    const engine::AudioClip* DailyGiftChestFX = nullptr;
    const engine::AudioClip* WeeklyChallengeChestFX = nullptr;

    void Awake() override;

    void PlaySound(SfxUI sfxIndex);
    void CheckScenarioSfx();

private:
    void PlayClip(const engine::AudioClip* clip, float factor);
};
