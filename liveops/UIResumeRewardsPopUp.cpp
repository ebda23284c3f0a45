/*
 * Pays out a fixed round of rewards as the pop-up opens. Start leads to Initialize, which asks
 * ValueOf for each row's amount, grants it through ReceiveRewardInfo and writes the row's text.
 * Opening is what pays; ClosePopUp only removes the window.
 */
#include "liveops/UIResumeRewardsPopUp.h"

#include "battle/UIController.h"
#include "framework/LogHelper.h"
#include "framework/SfxUIController.h"
#include "progression/CardsController.h"
#include "progression/UpgradeWindowHooks.h"
#include "state/ConfigPrefsController.h"
#include "state/PlayerSaveController.h"

void UIResumeRewardsPopUp::Start() { Initialize(); }

// Gold is worked out from the player's wave, so entry 0 of valuesItems is not read. The other
// types use their own number as the index, and a list too short for one gives -1.
int UIResumeRewardsPopUp::ValueOf(RewardType type) const {
    const auto i = static_cast<size_t>(type);
    if (type == RewardType::Coin) return ConfigPrefsController::GetVideosIncome(PlayerSaveController::playerWave());
    return i < valuesItems.size() ? valuesItems[i] : -1;
}

void UIResumeRewardsPopUp::Initialize() {
    // Start also calls this, so without the guard a caller that had initialised the pop-up itself
    // would pay the rewards twice.
    if (_initialized) return;
    _initialized = true;
    if (UILayersController* layers = UpgradeWindowHooks::Layers()) layer = layers->AddLayer(gameObject(), false);
    if (SfxUIController* sfx = UpgradeWindowHooks::Sfx()) sfx->PlaySound(SfxUI::WinWave);
    for (int k = 0; k < totalRewards; ++k) {
        // Types repeat every four rows: with totalRewards at 4 each is paid once, and a fifth row
        // would pay gold again.
        const auto type = static_cast<RewardType>(k % 4);
        const int value = ValueOf(type);
        if (value < 0 || !ReceiveRewardInfo(type, value)) {
            LogHelper::LogError("El índice está fuera de los límites del array.");
            continue;
        }
        // The reward is granted by now, so a missing text hides the amount but does not withhold
        // the reward.
        if (static_cast<size_t>(k) < rowTexts.size() && rowTexts[static_cast<size_t>(k)])
            rowTexts[static_cast<size_t>(k)]->text = "+" + std::to_string(value);
    }
    // The calendar's claim is stored already: the grants follow it to the disk at once.
    PlayerSaveController::CheckpointSave();
}

bool UIResumeRewardsPopUp::ReceiveRewardInfo(RewardType type, int value) {
    switch (type) {
    case RewardType::Coin: PlayerSaveController::AddMoney(value); break;
    case RewardType::GemStone: PlayerSaveController::AddGems(value); break;
    case RewardType::Potion: PlayerSaveController::playerXpPotions(PlayerSaveController::playerXpPotions() + value); break;
    case RewardType::Card:
        for (int i = 0; i < value; ++i) {
            const CardBase card = CardsController::DrawCard(CardGrade::Bronze);
            // Grade and effect go into two parallel arrays, where one index describes one card;
            // always push both together.
            PlayerSaveController::cardGradeArray.push_back(card.grade);
            PlayerSaveController::cardEffectArray.push_back(card.effect);
        }
        PlayerSaveController::SaveCards();
        break;
    // Leaving here skips the display refresh, and the caller logs the row instead of writing its
    // text.
    default: return false;
    }
    if (UIController* ui = UpgradeWindowHooks::Display()) {
        ui->UpdateUIUpgrade();
        ui->UpdateExclamationUnits();
        ui->UpdateUIGems(true);
    }
    return true;
}

void UIResumeRewardsPopUp::ClosePopUp() {
    if (UILayersController* layers = UpgradeWindowHooks::Layers()) layers->CloseLastLayer();
    if (SfxUIController* sfx = UpgradeWindowHooks::Sfx()) sfx->PlaySound(SfxUI::ClickClose);
    engine::Destroy(gameObject());
}
