/*
 * Shows what the bank yields now and at its next level, sells that level for gems and switches the
 * bank notification. Initialize must run first: it fills the references, draws the window, takes a
 * UI layer and sets open_, without which Update and ButtonClose do nothing. Both buttons change
 * the saved state first, then redraw through UpdateWindow and have the bank refresh its status.
 * PlayerSaveController::BankLvl is the shared state, counted from -1 for no bank yet.
 */
#include "progression/UIBankMenu.h"

#include <algorithm>

#include "battle/UIController.h"
#include "battle/UpgradesController.h"
#include "engine/Localization.h"
#include "engine/PlayerPrefs.h"
#include "engine/Tween.h"
#include "framework/SfxUIController.h"
#include "framework/TarvelFormatter.h"
#include "framework/TarvelInjector.h"
#include "framework/UIAdapter.h"
#include "progression/BankController.h"
#include "progression/UpgradeWindowHooks.h"
#include "services/AnalyticEvents.h"
#include "state/ConfigPrefsController.h"
#include "state/PlayerSaveController.h"

using C = ConfigPrefsController;
using PSC = PlayerSaveController;
using engine::PlayerPrefs;

namespace {

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

void SetActive(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

// bankPrice has one entry for each level from 0, so a table of five prices gives 4 as the highest
// level.
int MaxLevel() { return static_cast<int>(C::bankPrice.size()) - 1; }

} // namespace

void UIBankMenu::Initialize(BankController* bank, UIController* ui, SfxUIController* sfx, UpgradesController* upgrades) {
    bankController = bank;
    // A null argument falls back to the shared object from UpgradeWindowHooks; a null bank is
    // looked up later in UpdateWindow.
    uiController = ui ? ui : UpgradeWindowHooks::Display();
    sfxUIController = sfx ? sfx : UpgradeWindowHooks::Sfx();
    upgradesController = upgrades ? upgrades : UpgradeWindowHooks::Upgrades();
    uiLayersController = TarvelInjector::the().InjectInstance<UILayersController>();
    // The first opening turns the notification on and saves that. It has to precede UpdateWindow,
    // which reads a missing key as 0 and would show the tick as off.
    if (!PlayerPrefs::HasKey(keyBankNotification)) {
        PlayerPrefs::SetInt(keyBankNotification, 1);
        PSC::CheckpointSave();
    }
    UpdateWindow();
    if (UIAdapter::instance && mainTransform)
        UIAdapter::instance->AdaptWindow(mainTransform.get(), -40.0f, mainTransform->anchoredPosition().y);
    if (UILayersController* layers = uiLayersController.get()) layer = layers->AddLayer(gameObject(), true);
    open_ = true;
    TarvelInjector::the().SetObject<UIBankMenu>(this);
}

void UIBankMenu::OnDestroy() {
    // The registration is dropped only while it still points here, so a newer window that has
    // taken the place keeps it.
    if (TarvelInjector::the().InjectInstance<UIBankMenu>() == this) TarvelInjector::the().RemoveObject<UIBankMenu>(false);
}

// Redraws everything from the saved level and can be called again at will. Levels count from 0 in
// the tables but from 1 on screen: at BankLvl 2 the left column reads 3 and the right one 4. At -1
// the left column shows dashes, since the tables have no entry to read for it.
void UIBankMenu::UpdateWindow() {
    if (!bankController) bankController = TarvelInjector::the().InjectInstance<BankController>();
    const int level = PSC::BankLvl;
    auto percentage = [](int l) {
        // The factor is shown as a percentage, so a multiplier of 0.25 reads 25%.
        return TarvelFormatter::FormatNumber(C::bankMultiplier[static_cast<size_t>(l)] * 100.0f, "###") + "%";
    };
    auto income = [](int l) { return TarvelFormatter::FormatNumber(BankController::GetRewardPerMinute(l) * 60.0f, "##0"); };
    auto cap = [](int l) { return TarvelFormatter::FormatNumber(static_cast<float>(BankController::GetMaxReward(l)), "##0"); };

    if (level < 0) {
        for (auto* t : {&textLevelActual, &textPercentageActual, &textIncomeActual, &textIncomeMaxActual}) SetText(*t, "-");
    } else {
        SetText(textLevelActual, std::to_string(level + 1));
        SetText(textPercentageActual, percentage(level));
        SetText(textIncomeActual, income(level));
        SetText(textIncomeMaxActual, cap(level));
    }
    if (level < MaxLevel()) {
        const int next = level + 1;
        SetText(textLevelNext, std::to_string(next + 1));
        SetText(textPercentageNext, percentage(next));
        SetText(textIncomeNext, income(next));
        SetText(textIncomeMaxNext, cap(next));
        // Only the step from -1 to 0 is offered as free: the price and its icon give way to the
        // free label and a pulsing glow.
        const bool free = level == -1;
        if (textPrice) {
            textPrice->gameObject()->SetActive(!free);
            textPrice->text = free ? "" : TarvelFormatter::FormatNumber(static_cast<float>(C::bankPrice[static_cast<size_t>(next)]), "##0");
        }
        if (textFree) {
            textFree->gameObject()->SetActive(free);
            if (!free) textFree->text = "";
        }
        if (imagePrice) imagePrice->SetEnabled(!free);
        if (engine::Image* glow = imageGlowPrice.get()) {
            // This runs after every purchase or switch, so the earlier pulse is stopped before
            // another could be started on the same glow.
            engine::Tween::Kill(glow->gameObject());
            glow->gameObject()->SetActive(free);
            if (free)
                engine::Tween::Scale(glow->transform(), 1.2f, 0.5f).SetLoops(-1, engine::LoopType::Yoyo).SetUpdate(true);
        }
        if (buttonUpgrade) buttonUpgrade->interactable = true;
    } else {
        // At the top level there is no next entry in the tables, so the whole right column and the
        // price show the maximum text and the button is disabled.
        const std::string max = engine::Localization::Get("NORMAL/max_big");
        for (auto* t : {&textLevelNext, &textPercentageNext, &textIncomeNext, &textIncomeMaxNext, &textPrice}) SetText(*t, max);
        SetText(textFree, "");
        if (buttonUpgrade) buttonUpgrade->interactable = false;
    }
    // The switch appears once a bank is owned, since before that there is nothing to report as
    // full.
    const bool switchShown = level >= 0;
    SetActive(areaNotification.get(), switchShown);
    SetActive(objectTickNotification.get(), switchShown && PlayerPrefs::GetInt(keyBankNotification, 0) == 1);
}

void UIBankMenu::Play(int sound) {
    if (SfxUIController* sfx = sfxUIController.get()) sfx->PlaySound(static_cast<SfxUI>(sound));
}

void UIBankMenu::ButtonUpgrade() {
    const int next = PSC::BankLvl + 1;
    // Guards the table read below, as next would be one past the last price at the top level.
    if (next > MaxLevel()) return;
    // The charge comes from the table for the first level too, so the free label holds only while
    // entry 0 is zero.
    const int price = C::bankPrice[static_cast<size_t>(next)];
    // Too few gems opens the store and leaves gems and level untouched.
    if (PSC::playerGems() < price) {
        if (UIController* ui = uiController.get()) ui->ButtonPressStore(0);
        return;
    }
    Play(static_cast<int>(SfxUI::ClickBuy));
    // A negative price is treated as zero, so a purchase can't add gems.
    PSC::AddGems(-int64_t{std::max(0, price)});
    PSC::BankLvl += 1;
    // Saved after both the payment and the new level are in place, so the two are stored together.
    // The event below then reports the level just reached.
    PSC::SaveBoughtBuilding();
    SpentGemsAnalyticEvent::Instance()->Send(SpentGemsAnalyticEvent::SpentSources::UPGRADE_BANK, PSC::playerWave(),
                                             static_cast<float>(price));
    UpgradeBankAnalyticEvent::Instance()->Send(PSC::playerWave(), PSC::BankLvl);
    UpdateWindow();
    if (BankController* bank = bankController.get()) bank->ForceStatus();
    if (UpgradesController* up = upgradesController.get()) up->SetInitialStructure(false);
    if (UIController* ui = uiController.get()) ui->UpdateUIGems(false);
}

void UIBankMenu::ButtonNotification() {
    // Any value other than 0 switches to 0, and 0 or a missing key switches to 1.
    PlayerPrefs::SetInt(keyBankNotification, PlayerPrefs::GetInt(keyBankNotification, 0) == 0 ? 1 : 0);
    Play(static_cast<int>(SfxUI::ClickDefault));
    PSC::CheckpointSave();
    UpdateWindow();
    if (BankController* bank = bankController.get()) bank->ForceStatus();
}

void UIBankMenu::ButtonClose() {
    if (!open_) return;
    // Cleared before the calls below, so a close that comes back in through one of them ends at
    // the test above. The window is hidden rather than destroyed, and Initialize has to run again
    // to reopen it.
    open_ = false;
    if (UILayersController* layers = uiLayersController.get()) layers->CloseOwnLayer(layer);
    Play(static_cast<int>(SfxUI::ClickClose));
    if (UIController* ui = uiController.get()) ui->BackFromUpgradeWindow();
    gameObject()->SetActive(false);
}

void UIBankMenu::Update() {
    if (!open_) return;
    UILayersController* layers = uiLayersController.get();
    if ((layers && layers->TakeBackKey(layer)) || UpgradeWindowHooks::TouchEndedOutside(wasTouchMoved)) ButtonClose();
}
