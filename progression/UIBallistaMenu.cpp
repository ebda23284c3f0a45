/*
 * Runs the window where a tower slot's ammunition type is chosen and ammunition levels are bought.
 * Both are kept in PlayerSaveController's static state, and a choice or purchase changes that
 * state, redraws through UpdateUIUpgradeTowerAmmo and then saves. Initialize has to come first,
 * since it sets the slot and the controllers that the buttons use. Closing by button, back key or
 * outside touch goes through ButtonClose, while being hidden by the layer stack ends in OnDisable.
 */
#include "progression/UIBallistaMenu.h"

#include <exception>

#include "battle/MainController.h"
#include "battle/TutorialController.h"
#include "battle/UIController.h"
#include "battle/UpgradesController.h"
#include "engine/Localization.h"
#include "engine/Numbers.h"
#include "framework/LogHelper.h"
#include "framework/SfxUIController.h"
#include "framework/TarvelInjector.h"
#include "framework/UIAdapter.h"
#include "framework/NumberPattern.h"
#include "progression/UpgradeWindowHooks.h"
#include "services/AnalyticEvents.h"
#include "state/BalancePrefsController.h"
#include "state/ConfigPrefsController.h"
#include "state/EnemyPrefsController.h"
#include "state/PlayerSaveController.h"

using C = ConfigPrefsController;
using PSC = PlayerSaveController;
using Sources = SpentGoldAnalyticEvent::SpentSources;

namespace {

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

// The ammunition type a colony's tower fires (Big when the record has no entry).
TowerAmmoType ColonyAmmo(int slot) {
    const auto& ammo = EnemyPrefsController::TowerAmmo;
    return slot >= 0 && slot < static_cast<int>(ammo.size()) ? ammo[static_cast<size_t>(slot)] : TowerAmmoType::Big;
}

} // namespace

// Damage grows in a straight line with the ammunition level and is then multiplied by the general
// tower bonus. For example, a base of 10 with 2 per level at level 3, and a bonus of 0.1 per level
// at level 5, gives (10 + 6) * 1.5 = 24.
float UIBallistaMenu::AmmoDamage(TowerAmmoType type, int level) {
    const float l = static_cast<float>(level);
    const float bonus = 1.0f + C::generalBaseTowerDamagePerLevel * static_cast<float>(PSC::UpgradeTowerDamageLevel());
    if (type == TowerAmmoType::Small)
        return (C::damageTowerAmmoSmallBase + C::damageTowerAmmoSmallPerLevel * l) * bonus;
    return (C::damageTowerAmmoBigBase + C::damageTowerAmmoBigPerLevel * l) * bonus;
}

// Takes the current level and returns the cost of the next one; the callers treat an empty result
// as the maximum level.
std::optional<int> UIBallistaMenu::NextPrice(TowerAmmoType type, int level) {
    return type == TowerAmmoType::Small ? BalancePrefsController::NextTowerAmmoSmallPrice(level)
                                        : BalancePrefsController::NextTowerAmmoBigPrice(level);
}

void UIBallistaMenu::Awake() { TarvelInjector::the().SetObject<UIBallistaMenu>(this); }

void UIBallistaMenu::OnDestroy() {
    // The entry is removed only while it still points here, so a newer window that has already
    // registered itself stays registered.
    if (TarvelInjector::the().TryGet<UIBallistaMenu>() == this) TarvelInjector::the().RemoveObject<UIBallistaMenu>(false);
}

void UIBallistaMenu::Initialize(int towerSlotSelected_, UIController* uiController_, SfxUIController* sfxUIController_,
                                UpgradesController* upgradesController_) {
    towerSlotSelected = towerSlotSelected_;
    // A null controller argument falls back to the hooks; layers and tutorial come from the hooks
    // in every case.
    uiController = uiController_ ? uiController_ : UpgradeWindowHooks::Display();
    sfxUIController = sfxUIController_ ? sfxUIController_ : UpgradeWindowHooks::Sfx();
    upgradesController = upgradesController_ ? upgradesController_ : UpgradeWindowHooks::Upgrades();
    uiLayersController = UpgradeWindowHooks::Layers();
    tutorialController = UpgradeWindowHooks::Tutorial();
    UpdateUIUpgradeTowerAmmo(towerSlotSelected);
    if (UIAdapter::instance && transformMainWindow)
        UIAdapter::instance->AdaptWindow(transformMainWindow.get(),
                                         MainController::worldScreen == WorldScreen::Defend ? -50.0f : -40.0f, 0.0f);
    if (uiLayersController) layer = uiLayersController->AddLayer(gameObject(), true);
}

void UIBallistaMenu::UpdateUIUpgradeTowerAmmo(int towerIndex) {
    // The index is used on the saved ammunition list below, so a slot outside 0 to kSlots - 1 is
    // logged and leaves the window as it was.
    if (towerIndex < 0 || towerIndex >= kSlots) {
        LogHelper::LogError("no tower slot " + std::to_string(towerIndex));
        return;
    }
    _lastTowerIndexSelected = towerIndex;
    // The levels belong to the ammunition type and not to the slot, so these numbers are the same
    // whichever tower is selected.
    const int small = PSC::TowerAmmoSmallLvl;
    const int big = PSC::TowerAmmoBigLvl;
    SetText(upgradeTowerTextSmallLvl, engine::Numbers::Int(small));
    SetText(upgradeTowerTextBigLvl, engine::Numbers::Int(big));

    const std::string maxText = engine::Localization::Get("NORMAL/max_big");
    const std::optional<int> smallPrice = NextPrice(TowerAmmoType::Small, small);
    const std::optional<int> bigPrice = NextPrice(TowerAmmoType::Big, big);

    SetText(upgradeTowerTextSmallDamageOld,
            NumberPattern::Format(AmmoDamage(TowerAmmoType::Small, small), "###,###,###.#"));
    // The new value is a preview for level + 1; without a next price both it and the price show
    // the maximum text.
    SetText(upgradeTowerTextSmallDamageNew,
            smallPrice ? NumberPattern::Format(AmmoDamage(TowerAmmoType::Small, small + 1), "###,###,###.#") : maxText);
    SetText(upgradeTowerTextSmallPrice,
            smallPrice ? NumberPattern::Format(static_cast<float>(*smallPrice), "###,###,###") : maxText);
    SetText(upgradeTowerTextBigDamageOld, NumberPattern::Format(AmmoDamage(TowerAmmoType::Big, big), "###,###,###.##"));
    SetText(upgradeTowerTextBigDamageNew,
            bigPrice ? NumberPattern::Format(AmmoDamage(TowerAmmoType::Big, big + 1), "###,###,###.##") : maxText);
    SetText(upgradeTowerTextBigPrice,
            bigPrice ? NumberPattern::Format(static_cast<float>(*bigPrice), "###,###,###") : maxText);

    const float money = PSC::playerMoney();
    // The price is tested before it is dereferenced, so an empty one simply disables the button.
    // Having exactly the price is enough: with a price of 500, 499 disables the button and 500
    // enables it.
    if (upgradeTowerButtonSmallLvl)
        upgradeTowerButtonSmallLvl->interactable = smallPrice && money >= static_cast<float>(*smallPrice);
    if (upgradeTowerButtonBigLvl)
        upgradeTowerButtonBigLvl->interactable = bigPrice && money >= static_cast<float>(*bigPrice);

    // The type in use has its select button disabled, leaving only the other one to press.
    const bool firesBig = PSC::TowerAmmo[static_cast<size_t>(towerIndex)] == TowerAmmoType::Big;
    if (upgradeTowerButtonBigSelect) upgradeTowerButtonBigSelect->interactable = !firesBig;
    if (upgradeTowerButtonSmallSelect) upgradeTowerButtonSmallSelect->interactable = firesBig;
    // Banner 0 stands for Big and banner 1 for Small. With Small in use, index 0 compares true
    // with false and is hidden, while index 1 compares false with false and is shown.
    for (size_t i = 0; i < imageBannerSelected.size() && i < 2; ++i)
        if (imageBannerSelected[i]) imageBannerSelected[i]->SetActive((i == 0) == firesBig);

    // On the colony-defence screen the colony's own choice holds: only its panel shows.
    const bool defend = MainController::worldScreen == WorldScreen::Defend;
    const bool colonyBig = ColonyAmmo(towerIndex) == TowerAmmoType::Big;
    // This has to follow the loop above, which has just switched one of the banners on.
    if (defend)
        for (auto& banner : imageBannerSelected)
            if (banner) banner->SetActive(false);
    for (auto* select : {upgradeTowerButtonBigSelect.get(), upgradeTowerButtonSmallSelect.get()})
        if (select) select->gameObject()->SetActive(!defend);
    // Outside the defence screen both panels show. On it exactly one does: for a colony firing
    // Small, the Big panel gets false and the Small panel true.
    if (transformPanelBigAmmo) transformPanelBigAmmo->gameObject()->SetActive(!defend || colonyBig);
    if (transformPanelSmallAmmo) transformPanelSmallAmmo->gameObject()->SetActive(!defend || !colonyBig);
}

void UIBallistaMenu::ButtonPressUpgradeTowerAmmoSelect(int _towerAmmo) {
    // The type arrives as a plain integer, so it is checked against the two known values before
    // the cast.
    if (_towerAmmo != static_cast<int>(TowerAmmoType::Big) && _towerAmmo != static_cast<int>(TowerAmmoType::Small)) {
        LogHelper::LogError("no tower ammunition type " + std::to_string(_towerAmmo));
        return;
    }
    if (towerSlotSelected < 0 || towerSlotSelected >= kSlots) return;
    const auto type = static_cast<TowerAmmoType>(_towerAmmo);
    if (sfxUIController) sfxUIController->PlaySound(SfxUI::ClickDefault);
    // The choice is stored before the redraw, which reads it back to set the buttons and banners.
    PSC::TowerAmmo[static_cast<size_t>(towerSlotSelected)] = type;
    UpdateUIUpgradeTowerAmmo(towerSlotSelected);
    if (upgradesController) upgradesController->SetInitialStructure(false);
    if (UIController* display = UpgradeWindowHooks::Display()) display->SetTowerAmmoSprite(towerSlotSelected, type);
    PSC::SaveBoughtBuilding();
}

void UIBallistaMenu::ButtonPressUpgradeBallistaAmmoBig() { RaiseLevel(TowerAmmoType::Big); }
void UIBallistaMenu::ButtonPressUpgradeBallistaAmmoSmall() { RaiseLevel(TowerAmmoType::Small); }

void UIBallistaMenu::RaiseLevel(TowerAmmoType type) {
    // The reference points straight at the saved level, so raising it below changes the player's
    // state and not a copy.
    int& level = type == TowerAmmoType::Small ? PSC::TowerAmmoSmallLvl : PSC::TowerAmmoBigLvl;
    // The price is fetched before the level rises and kept, so the payment and the analytics event
    // use the same amount. At the maximum level there is no price, and the press ends without
    // sound or change.
    const std::optional<int> price = NextPrice(type, level);
    if (!price) return;
    if (sfxUIController) sfxUIController->PlaySound(SfxUI::ClickBuy);
    PSC::playerMoney(PSC::playerMoney() - static_cast<float>(*price));
    level += 1;
    // Money and level have both changed by now, so the redraw shows the next price and decides
    // again which upgrades are affordable.
    UpdateUIUpgradeTowerAmmo(towerSlotSelected);
    SpentGoldAnalyticEvent::Instance()->Send(
        type == TowerAmmoType::Small ? Sources::BUY_TOWER_SMALL : Sources::BUY_TOWER_BIG, PSC::playerWave(),
        static_cast<float>(*price), AnalyticPlatforms::DEFAULT);
    PSC::SaveBoughtBuilding();
}

void UIBallistaMenu::ButtonClose() {
    if (closed_) return;
    // The flag is set before anything else happens, so a repeated close, or an Update before the
    // object is gone, does nothing more.
    closed_ = true;
    if (UpgradeWindowHooks::TutorialStep() == 17) TutorialAnalyticEvent::Instance()->Send(21);
    if (sfxUIController) sfxUIController->PlaySound(SfxUI::ClickClose);
    if (UIController* display = UpgradeWindowHooks::Display()) display->BackFromUpgradeWindow();
    if (uiLayersController) uiLayersController->CloseOwnLayer(layer);
    // A fresh window is made for every opening, so a closed one goes.
    engine::Destroy(gameObject());
}

// A hidden ballista window is never shown again (the display makes a new one),
// so one hidden by the layer stack (all layers closed) goes too.
void UIBallistaMenu::OnDisable() {
    // Destroying an active object also disables it, so the check keeps this from asking for
    // destruction a second time.
    if (!gameObject()->IsDestroying()) engine::Destroy(gameObject());
}

void UIBallistaMenu::Update() {
    if (closed_) return;
    // The back key is tried first, and when it is taken the touch test is skipped for that frame.
    if (UILayersController::TakeBackKeyAnyLayer() || UpgradeWindowHooks::TouchEndedOutside(wasTouchMoved))
        ButtonClose();
}
