/*
 * Runs the catapult ammunition window, where gold raises the level of the Big and Small ammunition
 * and one slot chooses which of them it fires. Initialize binds the window to a slot and may be
 * called again, since the window is reused. Choices and purchases write straight to
 * PlayerSaveController and then redraw through UpdateUIUpgradeCatapultAmmo, which reads everything
 * back from there. The levels are shared by the slots, while the ammunition type belongs to one
 * slot. On the Defend screen the same redraw narrows the window to a single panel, and it puts the
 * full layout back on other screens.
 */
#include "progression/UICatapultMenu.h"

#include <exception>

#include "battle/MainController.h"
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

// Reads the enemy's choice for a slot; an index outside the list gives Big instead of reading past
// its end.
CatapultAmmoType ColonyAmmo(int slot) {
    const auto& ammo = EnemyPrefsController::CatapultAmmo;
    return slot >= 0 && slot < static_cast<int>(ammo.size()) ? ammo[static_cast<size_t>(slot)] : CatapultAmmoType::Big;
}

} // namespace

// Damage grows in a straight line with the level and is then scaled by the general's skill. With a
// base of 10, 2 per level and level 5 the sum is 20; a skill adding 0.01 per level at level 10
// makes the factor 1.1 and the result 22.
float UICatapultMenu::AmmoDamage(CatapultAmmoType type, int level) {
    const float l = static_cast<float>(level);
    const float bonus =
        1.0f + C::generalBaseCatapultDamagePerLevel * static_cast<float>(PSC::UpgradeCatapultDamageLevel());
    if (type == CatapultAmmoType::Small)
        return (C::damageCatapultAmmoSmallBase + C::damageCatapultAmmoSmallPerLevel * l) * bonus;
    return (C::damageCatapultAmmoBigBase + C::damageCatapultAmmoBigPerLevel * l) * bonus;
}

// An empty result means there is no further level to buy. The redraw turns it into the maximum
// text and RaiseLevel stops on it.
std::optional<int> UICatapultMenu::NextPrice(CatapultAmmoType type, int level) {
    return type == CatapultAmmoType::Small ? BalancePrefsController::NextCatapultAmmoSmallPrice(level)
                                           : BalancePrefsController::NextCatapultAmmoBigPrice(level);
}

void UICatapultMenu::Awake() { TarvelInjector::the().SetObject<UICatapultMenu>(this); }

void UICatapultMenu::OnDestroy() {
    // Only the window that is still registered removes the entry, so one that replaced it stays
    // reachable.
    if (TarvelInjector::the().TryGet<UICatapultMenu>() == this) TarvelInjector::the().RemoveObject<UICatapultMenu>(false);
}

void UICatapultMenu::Initialize(int catapultSlotSelected_, UIController* uiController_,
                                SfxUIController* sfxUIController_, UpgradesController* upgradesController_) {
    // Stored before the redraw, because the buttons act on this slot later. Null controllers are
    // replaced by the shared ones from UpgradeWindowHooks.
    catapultSlotSelected = catapultSlotSelected_;
    uiController = uiController_ ? uiController_ : UpgradeWindowHooks::Display();
    sfxUIController = sfxUIController_ ? sfxUIController_ : UpgradeWindowHooks::Sfx();
    upgradesController = upgradesController_ ? upgradesController_ : UpgradeWindowHooks::Upgrades();
    uiLayersController = UpgradeWindowHooks::Layers();
    // The window is reused, so a drag left over from the last opening must not affect this one.
    wasTouchMoved = false;
    UpdateUIUpgradeCatapultAmmo(catapultSlotSelected);
    if (UIAdapter::instance && transformMainWindow)
        UIAdapter::instance->AdaptWindow(transformMainWindow.get(),
                                         MainController::worldScreen == WorldScreen::Defend ? -50.0f : -40.0f, 0.0f);
    // A new layer is taken only if the window does not already hold the current one, so a second
    // Initialize on an open window doesn't stack another.
    if (uiLayersController && !(layer.HasInstance() && uiLayersController->IsCurrentLayer(layer)))
        layer = uiLayersController->AddLayer(gameObject(), true);
}

void UICatapultMenu::RecordDefaultLayout() {
    // Only the first call records. A later one could read values changed since then and make them
    // the new default.
    if (_defaultLayoutRecorded) return;
    if (transformPanelBigAmmo) {
        _bigAmmoDefaultAnchorMin = transformPanelBigAmmo->anchorMin;
        _bigAmmoDefaultAnchorMax = transformPanelBigAmmo->anchorMax;
        _bigAmmoDefaultPosition = transformPanelBigAmmo->anchoredPosition();
    }
    if (transformPanelSmallAmmo) {
        _smallAmmoDefaultAnchorMin = transformPanelSmallAmmo->anchorMin;
        _smallAmmoDefaultAnchorMax = transformPanelSmallAmmo->anchorMax;
        _smallAmmoDefaultPosition = transformPanelSmallAmmo->anchoredPosition();
    }
    // The field keeps the window's sizeDelta, whatever its name suggests, and RestoreDefaultLayout
    // writes it back as such.
    if (transformMainWindow) _mainWindefaultOffsetMax = transformMainWindow->sizeDelta;
    _defaultLayoutRecorded = true;
}

// Puts back anchors, positions and size, and shows both panels and both select buttons again. It
// relies on RecordDefaultLayout having run, or it would write unrecorded values. The banners are
// left alone because the redraw has already set them for the slot.
void UICatapultMenu::RestoreDefaultLayout() {
    if (transformPanelBigAmmo) {
        transformPanelBigAmmo->anchorMin = _bigAmmoDefaultAnchorMin;
        transformPanelBigAmmo->anchorMax = _bigAmmoDefaultAnchorMax;
        transformPanelBigAmmo->SetAnchoredPosition(_bigAmmoDefaultPosition);
        transformPanelBigAmmo->gameObject()->SetActive(true);
    }
    if (transformPanelSmallAmmo) {
        transformPanelSmallAmmo->anchorMin = _smallAmmoDefaultAnchorMin;
        transformPanelSmallAmmo->anchorMax = _smallAmmoDefaultAnchorMax;
        transformPanelSmallAmmo->SetAnchoredPosition(_smallAmmoDefaultPosition);
        transformPanelSmallAmmo->gameObject()->SetActive(true);
    }
    if (transformMainWindow) transformMainWindow->sizeDelta = _mainWindefaultOffsetMax;
    for (auto* select : {upgradeCatapultButtonBigSelect.get(), upgradeCatapultButtonSmallSelect.get()})
        if (select) select->gameObject()->SetActive(true);
}

// Draws both panels for one slot and is called again after each change. A slot outside 0 to kSlots
// - 1 is logged and leaves the window as it was, which protects the array read further down.
void UICatapultMenu::UpdateUIUpgradeCatapultAmmo(int catapultIndex) {
    if (catapultIndex < 0 || catapultIndex >= kSlots) {
        LogHelper::LogError("no catapult slot " + std::to_string(catapultIndex));
        return;
    }
    lastCatapultIndexSelected = catapultIndex;
    const int small = PSC::CatapultAmmoSmallLvl;
    const int big = PSC::CatapultAmmoBigLvl;
    SetText(upgradeCatapultTextSmallLvl, engine::Numbers::Int(small));
    SetText(upgradeCatapultTextBigLvl, engine::Numbers::Int(big));

    const std::string maxText = engine::Localization::Get("NORMAL/max_big");
    // These two values steer the rest: with a price, the panel shows the damage at level + 1 and
    // the cost; without one, both places show the maximum text.
    const std::optional<int> smallPrice = NextPrice(CatapultAmmoType::Small, small);
    const std::optional<int> bigPrice = NextPrice(CatapultAmmoType::Big, big);
    constexpr const char* kDamage = "###,###,###.#";

    SetText(upgradeCatapultTextSmallDamageOld,
            NumberPattern::Format(AmmoDamage(CatapultAmmoType::Small, small), kDamage));
    SetText(upgradeCatapultTextSmallDamageNew,
            smallPrice ? NumberPattern::Format(AmmoDamage(CatapultAmmoType::Small, small + 1), kDamage) : maxText);
    SetText(upgradeCatapultTextSmallPrice,
            smallPrice ? NumberPattern::Format(static_cast<float>(*smallPrice), "###,###,###") : maxText);
    SetText(upgradeCatapultTextBigDamageOld, NumberPattern::Format(AmmoDamage(CatapultAmmoType::Big, big), kDamage));
    SetText(upgradeCatapultTextBigDamageNew,
            bigPrice ? NumberPattern::Format(AmmoDamage(CatapultAmmoType::Big, big + 1), kDamage) : maxText);
    SetText(upgradeCatapultTextBigPrice,
            bigPrice ? NumberPattern::Format(static_cast<float>(*bigPrice), "###,###,###") : maxText);

    // A button is enabled only when there is a next level and the gold covers it, so exactly 500
    // gold is enough for a price of 500. The price is tested for being present before it is read.
    const float money = PSC::playerMoney();
    if (upgradeCatapultButtonSmallLvl)
        upgradeCatapultButtonSmallLvl->interactable = smallPrice && money >= static_cast<float>(*smallPrice);
    if (upgradeCatapultButtonBigLvl)
        upgradeCatapultButtonBigLvl->interactable = bigPrice && money >= static_cast<float>(*bigPrice);

    // The button of the type already fired is disabled, so only a switch to the other type can be
    // pressed.
    const bool firesBig = PSC::CatapultAmmo[static_cast<size_t>(catapultIndex)] == CatapultAmmoType::Big;
    if (upgradeCatapultButtonBigSelect) upgradeCatapultButtonBigSelect->interactable = !firesBig;
    if (upgradeCatapultButtonSmallSelect) upgradeCatapultButtonSmallSelect->interactable = firesBig;
    // Index 0 is Big and 1 is Small. When the slot fires Small, index 0 compares true with false
    // and goes dark, while index 1 compares false with false and lights up.
    for (size_t i = 0; i < imageBannerSelected.size() && i < 2; ++i)
        if (imageBannerSelected[i]) imageBannerSelected[i]->SetActive((i == 0) == firesBig);

    // Comes after the general part because it overrides the banners set there. On this screen the
    // panel follows the enemy's ammunition for the slot, and the player can't choose a type.
    if (MainController::worldScreen == WorldScreen::Defend) {
        // The layout has to be recorded before anything below hides or changes it.
        RecordDefaultLayout();
        for (auto& banner : imageBannerSelected)
            if (banner) banner->SetActive(false);
        for (auto* select : {upgradeCatapultButtonBigSelect.get(), upgradeCatapultButtonSmallSelect.get()})
            if (select) select->gameObject()->SetActive(false);
        const bool colonyBig = ColonyAmmo(catapultIndex) == CatapultAmmoType::Big;
        // One panel stays visible: the Big one if the enemy slot fires Big, the Small one
        // otherwise.
        engine::RectTransform* shown = colonyBig ? transformPanelBigAmmo.get() : transformPanelSmallAmmo.get();
        engine::RectTransform* hidden = colonyBig ? transformPanelSmallAmmo.get() : transformPanelBigAmmo.get();
        if (hidden) hidden->gameObject()->SetActive(false);
        if (shown) shown->gameObject()->SetActive(true);
    } else if (_defaultLayoutRecorded) {
        // A recorded layout means the Defend view was used earlier on this same window, so its
        // hidden parts have to come back.
        RestoreDefaultLayout();
    }
}

void UICatapultMenu::ButtonPressUpgradeCatapultAmmoSelect(int _catapultAmmo) {
    // The number comes from outside as a plain int, so it is checked against the two known types
    // before the cast.
    if (_catapultAmmo != static_cast<int>(CatapultAmmoType::Big) &&
        _catapultAmmo != static_cast<int>(CatapultAmmoType::Small)) {
        LogHelper::LogError("no catapult ammunition type " + std::to_string(_catapultAmmo));
        return;
    }
    if (catapultSlotSelected < 0 || catapultSlotSelected >= kSlots) return;
    const auto type = static_cast<CatapultAmmoType>(_catapultAmmo);
    if (sfxUIController) sfxUIController->PlaySound(SfxUI::ClickDefault);
    // Written before the redraw, which reads the slot's type back to set the buttons and banners.
    PSC::CatapultAmmo[static_cast<size_t>(catapultSlotSelected)] = type;
    UpdateUIUpgradeCatapultAmmo(catapultSlotSelected);
    if (upgradesController) upgradesController->SetInitialStructure(false);
    // The display gets the new type directly, so the slot's picture matches the choice, and the
    // save follows at the end.
    if (UIController* display = UpgradeWindowHooks::Display()) display->SetCatapultAmmoSprite(catapultSlotSelected, type);
    PSC::SaveBoughtBuilding();
}

void UICatapultMenu::ButtonPressUpgradeCatapultAmmoBig() { RaiseLevel(CatapultAmmoType::Big); }
void UICatapultMenu::ButtonPressUpgradeCatapultAmmoSmall() { RaiseLevel(CatapultAmmoType::Small); }

void UICatapultMenu::RaiseLevel(CatapultAmmoType type) {
    // A reference to the saved level itself, so the increment below changes the stored value
    // without a further assignment.
    int& level = type == CatapultAmmoType::Small ? PSC::CatapultAmmoSmallLvl : PSC::CatapultAmmoBigLvl;
    // Taken before the level rises: at level 4 this is the price of reaching 5, and the payment
    // and the analytics event both use it. At the maximum it is empty and nothing is played, paid
    // or saved.
    const std::optional<int> price = NextPrice(type, level);
    if (!price) return;
    if (sfxUIController) sfxUIController->PlaySound(SfxUI::ClickBuy);
    PSC::playerMoney(PSC::playerMoney() - static_cast<float>(*price));
    level += 1;
    // Redrawn after both the payment and the new level, since the next price and the enabled
    // buttons depend on the two together.
    UpdateUIUpgradeCatapultAmmo(catapultSlotSelected);
    SpentGoldAnalyticEvent::Instance()->Send(
        type == CatapultAmmoType::Small ? Sources::BUY_CATAPULT_SMALL : Sources::BUY_CATAPULT_BIG, PSC::playerWave(),
        static_cast<float>(*price), AnalyticPlatforms::DEFAULT);
    // Saved last, so gold and level are stored as a matching pair.
    PSC::SaveBoughtBuilding();
}

// Also called by Update for the back key and outside taps, so each way of closing takes the same
// steps. The object is not destroyed and can be opened again through Initialize.
void UICatapultMenu::ButtonClose() {
    if (sfxUIController) sfxUIController->PlaySound(SfxUI::ClickClose);
    if (UIController* display = UpgradeWindowHooks::Display()) display->BackFromUpgradeWindow();
    // The window is reused: closing its layer hides it; without one it hides itself.
    if (!uiLayersController || !uiLayersController->CloseOwnLayer(layer)) gameObject()->SetActive(false);
}

void UICatapultMenu::Update() {
    // The back key is taken whichever layer is on top, and when it is, the touch test is skipped
    // for that frame.
    if (UILayersController::TakeBackKeyAnyLayer() || UpgradeWindowHooks::TouchEndedOutside(wasTouchMoved))
        ButtonClose();
}
