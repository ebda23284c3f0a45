/*
 * Maps each interface sound to a clip or a pool and plays it on one audio source. Awake secures
 * the source and registers the controller, so others can reach it through the injector; PlaySound
 * then checks the sound setting and picks the clip and its factor. Single clips go through
 * PlayClip, while win and lose sounds draw from a pool.
 */
#include "framework/SfxUIController.h"

#include "framework/LogHelper.h"
#include "framework/TarvelInjector.h"
#include "state/AudioPrefsController.h"
#include "state/PlayerSaveController.h"

void SfxUIController::Awake() {
    // An assigned source comes first, then one already on the object, then a new one.
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
    if (!audioSource) audioSource = gameObject()->AddComponent<engine::AudioSource>();
    audioSource->playOnAwake = false;
    TarvelInjector::the().SetObject<SfxUIController>(this);
}

// Uses audioSource unchecked, so callers must test it first, as PlaySound does. The factor scales
// the user's volumes: master 0.8, interface 0.5 and factor 0.7 give 0.28.
void SfxUIController::PlayClip(const engine::AudioClip* clip, float factor) {
    if (!clip) {
        LogHelper::LogWarning("an interface sound has no clip");
        return;
    }
    audioSource->PlayOneShot(clip, AudioPrefsController::UIVolume(factor));
}

void SfxUIController::PlaySound(SfxUI sfxIndex) {
    if (!PlayerSaveController::isSfx || !audioSource) return;
    // Factor 1, because the pool applies its own volumeModifier on top.
    const float poolVolume = AudioPrefsController::UIVolume(1.0f);
    switch (sfxIndex) {
    case SfxUI::ClickDefault: PlayClip(sfxClickDefault, 1.0f); break;
    case SfxUI::ClickBuy: PlayClip(sfxClickBuy, 1.0f); break;
    case SfxUI::ClickClose: PlayClip(sfxClickClose, 1.0f); break;
    case SfxUI::WinWave:
    case SfxUI::WinInvasion: sfxWin.PlayRandomSound(audioSource.get(), poolVolume); break;
    case SfxUI::LoseWave:
    case SfxUI::LoseInvasion: sfxLose.PlayRandomSound(audioSource.get(), poolVolume); break;
    case SfxUI::StartInvasion: PlayClip(sfxStartInvasion, 0.7f); break;
    case SfxUI::LevelUp: PlayClip(sfxLevelUp, 1.0f); break;
    case SfxUI::CharacterUnlock: PlayClip(sfxCharacterUnlock, 1.0f); break;
    case SfxUI::WindowOpen: PlayClip(sfxWindowOpen, 0.75f); break;
    case SfxUI::CrystalsWon: PlayClip(sfxCrystalsWon, 0.75f); break;
    case SfxUI::Congratulations: PlayClip(sfxCongratulations, 0.5f); break;
    // Silent on purpose of the switch: this value plays nothing and logs no warning.
    case SfxUI::CollectEgg: break;
    case SfxUI::OpenChest: PlayClip(sfxOpenChest, 0.5f); break;
    case SfxUI::Crystals: PlayClip(sfxCrystals, 0.5f); break;
    case SfxUI::ClaimOfferPack: PlayClip(sfxClaimOfferPack, 0.5f); break;
    case SfxUI::DailyStamp: PlayClip(DailyStampFX, 0.5f); break;
    case SfxUI::DailyGiftChest: PlayClip(DailyGiftChestFX, 0.5f); break;
    case SfxUI::WeeklyChallengeChest: PlayClip(WeeklyChallengeChestFX, 0.5f); break;
    }
}

void SfxUIController::CheckScenarioSfx() {
    IScenarioSfx* scenario = TarvelInjector::the().InjectInstance<IScenarioSfx>();
    if (scenario) scenario->SetSoundsEnabled(PlayerSaveController::isSfx);
}
