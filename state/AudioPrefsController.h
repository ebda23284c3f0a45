#pragma once
// Volume factors of music and sounds. Interface sounds play at
// volumeMaster x volumeUI x their own factor, battle sounds at
// volumeMaster x volumeBattle x their own factor; the music controller reads
// the music levels and fade speeds. Not changed by the remote configuration.

// clang-format off
#define ORVANTHE_AUDIO_FIELDS(F) \
    F(volumeMaster, 0.9f) \
    F(volumeMusic, 1.0f) \
    F(volumeMusicUpgrade, 0.85f) \
    F(volumeMusicDefence, 0.85f) \
    F(volumeMusicMap, 0.5f) \
    F(volumeMusicAttack, 0.85f) \
    F(volumeMusicAttackStarted, 0.65f) \
    F(volumeMusicChallenge, 1.1f) \
    F(volumeMusicFadeOnSpeed, 0.5f) \
    F(volumeMusicFadeOnBattleSpeed, 0.5f) \
    F(volumeMusicFadeOffScreenSpeed, 0.5f) \
    F(volumeMusicFadeOnInvasionSpeed, 0.2f) \
    F(volumeMusicFadeOffInvasionSpeed, 0.15f) \
    F(volumeMusicDefaultFadeOnSpeed, 0.5f) \
    F(volumeMusicDefault, 1.0f) \
    F(volumeUI, 1.0f) \
    F(volumeBattle, 1.0f) \
    F(volumeBattleCatapultReload, 0.3f) \
    F(volumeBattleCatapultShoot, 1.0f) \
    F(volumeBattleTowerShoot, 0.85f) \
    F(volumeBattleBoulderHitGround, 1.0f) \
    F(volumeBattleGateOpen, 1.0f) \
    F(volumeBattleGateDestroy, 1.0f) \
    F(volumeBattlePowerWarcry, 1.0f) \
    F(volumeBattlePowerArrowHit, 0.2f) \
    F(volumeBattlePowerBoulderStart, 1.0f) \
    F(volumeBattlePowerBoulderHit, 1.0f) \
    F(volumeBattleWallArrow, 0.8f) \
    F(volumeBattleMelee, 0.6f) \
    F(volumeBattleSiegeAttack, 1.0f) \
    F(volumeBattleRanged, 0.9f) \
    F(volumeBattleHittedRanged, 1.0f) \
    F(volumeBattleDie, 0.5f)
// clang-format on

class AudioPrefsController {
public:
#define ORVANTHE_DECLARE_AUDIO_FIELD(name, value) static inline float name = value;
    ORVANTHE_AUDIO_FIELDS(ORVANTHE_DECLARE_AUDIO_FIELD)
#undef ORVANTHE_DECLARE_AUDIO_FIELD

    static void ResetToDefaults() {
#define ORVANTHE_RESET_AUDIO_FIELD(name, value) name = value;
        ORVANTHE_AUDIO_FIELDS(ORVANTHE_RESET_AUDIO_FIELD)
#undef ORVANTHE_RESET_AUDIO_FIELD
    }

    // The volume of an interface sound and of a battle sound with its own factor.
    static float UIVolume(float ownFactor) { return volumeMaster * volumeUI * ownFactor; }
    static float BattleVolume(float ownFactor) { return volumeMaster * volumeBattle * ownFactor; }
};
