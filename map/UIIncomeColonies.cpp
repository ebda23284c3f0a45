/*
 * Counts unscaled seconds towards a shared payment and, when the time is up, adds the colonies'
 * income to the player's gold. Awake decides whether this ticker belongs to the current screen,
 * Start reads the income, and Update passes frame times to Tick. Tick pays, reports the earning,
 * and refreshes whichever window shows prices. The seconds live in PlayerSaveController rather
 * than here, so a ticker in the next scene continues the same count.
 */
#include "map/UIIncomeColonies.h"

#include "battle/MainController.h"
#include "battle/TimeController.h"
#include "battle/UIController.h"
#include "engine/Engine.h"
#include "framework/TarvelFormatter.h"
#include "framework/TarvelInjector.h"
#include "map/UIMapController.h"
#include "map/UIWindowAttack.h"
#include "map/UIWindowUpgradeColony.h"
#include "progression/UIBallistaMenu.h"
#include "progression/UICatapultMenu.h"
#include "progression/UIUnitsUpgrade.h"
#include "services/AnalyticEvents.h"
#include "state/ConfigPrefsController.h"
#include "state/PlayerSaveController.h"

using PSC = PlayerSaveController;
using C = ConfigPrefsController;

void UIIncomeColonies::Awake() {
    uiController = TarvelInjector::the().TryGet<UIController>();
    timeController = TarvelInjector::the().TryGet<TimeController>();
    uiMapController = TarvelInjector::the().TryGet<UIMapController>();
    if (!isMapScene) {
        const int screen = static_cast<int>(MainController::worldScreen);
        // Screens 0 and 1 count as home. There the isDefence ticker stays and the other destroys
        // itself; from screen 2 up it is the reverse.
        const bool home = screen <= 1;
        // One ticker serves the home screens, the other the map battles.
        if (isDefence != home) {
            // Set before Destroy so that OnDestroy leaves the registration alone; this copy never
            // registered.
            removed_ = true;
            engine::Destroy(gameObject());
            return;
        }
    }
    TarvelInjector::the().SetObject<UIIncomeColonies>(this);
}

void UIIncomeColonies::Start() { CalculateIncome(); }

void UIIncomeColonies::OnDestroy() {
    if (removed_) return;
    // Another ticker may have registered since, and its entry must survive this one's end.
    if (TarvelInjector::the().TryGet<UIIncomeColonies>() == this) TarvelInjector::the().RemoveObject<UIIncomeColonies>(false);
}

void UIIncomeColonies::CalculateIncome() {
    incomeColonies = C::GetColoniesIncome();
    if (auto* t = textIncome.get()) t->text = "+" + TarvelFormatter::FormatNumber(static_cast<float>(incomeColonies));
}

void UIIncomeColonies::Update() { Tick(engine::Time::unscaledDeltaTime(), engine::Time::timeScale()); }

void UIIncomeColonies::Tick(float realDelta, float timeScale) {
    // With no income the count stands still. Tick cannot leave this state itself, because its own
    // CalculateIncome call comes after the return.
    if (incomeColonies < 1) {
        if (auto* bar = imageIncome.get()) bar->fillAmount = 0.0f;
        return;
    }
    if (timeHackLimit < timeHackLimitFlag) {
        PSC::timeIncomeCounter += realDelta;
        if (PSC::timeIncomeCounter >= C::colonyIncomeTime) {
            // The excess is dropped: with a 60 s period, 59.9 plus a 0.3 s frame pays once and
            // restarts at 0, not 0.2. One call pays at most once.
            PSC::timeIncomeCounter = 0.0f;
            // Read again before paying, so the payment uses the present income.
            CalculateIncome();
            PSC::playerMoney(PSC::playerMoney() + static_cast<float>(incomeColonies));
            EarnedGoldAnalyticEvent::Instance()->Send(EarnedGoldAnalyticEvent::EarnSources::COLONY, PSC::playerWave(),
                                                      static_cast<float>(incomeColonies));
            if (isMapScene)
                if (auto* display = uiMapController.get()) display->UpdateTopStats();
            UpdateUINewIncome();
        }
    }
    // A zero time scale adds nothing, which also avoids a division by zero.
    if (timeScale != 0.0f) timeHackLimit += realDelta / timeScale;
    if (auto* bar = imageIncome.get()) bar->fillAmount = PSC::timeIncomeCounter / C::colonyIncomeTime;
}

void UIIncomeColonies::UpdateUINewIncome() {
    if (isMapScene) {
        if (auto* window = uiWindowUpgradeColony.get(); window && window->windowOpen()) window->UpdateWindow(false);
        if (auto* window = uiWindowAttack.get(); window && window->windowOpen()) window->UpdateAttackButton();
        return;
    }
    if (MainController::worldScreen != WorldScreen::Upgrade) return;
    // The upgrade menu comes first; the other menus are tried in turn and just the first one found
    // is refreshed.
    if (engine::GameObject* menu = objectUpgradeMenu.get(); menu && menu->activeInHierarchy()) {
        if (auto* display = uiController.get()) display->UpdateUIUpgrade();
    } else if (auto* ballista = TarvelInjector::the().TryGet<UIBallistaMenu>()) {
        ballista->UpdateUIUpgradeTowerAmmo(ballista->lastTowerIndexSelected());
    } else if (auto* catapult = TarvelInjector::the().TryGet<UICatapultMenu>()) {
        catapult->UpdateUIUpgradeCatapultAmmo(catapult->LastCatapultIndexSelected());
    } else if (auto* units = TarvelInjector::the().TryGet<UIUnitsUpgrade>()) {
        units->UpdateWindowStatus();
    }
}
