#include "challenge/ChallengeGameManager.h"

#include "engine/PlayerPrefs.h"

bool ChallengeGameManager::invertInput() { return engine::PlayerPrefs::GetInt(kInvertInputKey, 0) == 1; }

void ChallengeGameManager::invertInput(bool value) { engine::PlayerPrefs::SetInt(kInvertInputKey, value ? 1 : 0); }
