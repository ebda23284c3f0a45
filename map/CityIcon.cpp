/*
 * Draws a city on the map from its saved level and stars, and turns taps on it into battle set-ups
 * or window calls. Initialize gives the icon its index and hides it; SetStatus stores visibility
 * and mode and redraws, and UpdateIcon replays those two values when the look must be refreshed.
 * OnTap routes by the stored mode, and a battle is written to EnemyPrefsController before the
 * map's UI is called. isConquered is only read here, so it must be set before SetStatus for the
 * right look.
 */
#include "map/CityIcon.h"

#include <algorithm>

#include "battle/TutorialController.h"
#include "engine/EventSystem.h"
#include "engine/Input.h"
#include "engine/Tween.h"
#include "framework/TarvelInjector.h"
#include "framework/UILayersController.h"
#include "map/Touch_Map.h"
#include "map/UIMapController.h"
#include "state/ConfigPrefsController.h"
#include "state/EnemyPrefsController.h"
#include "state/PlayerSaveController.h"

using PSC = PlayerSaveController;

void CityIcon::Initialize(int index) {
    cityIndex = index;
    if (!renderer) renderer = GetComponent<engine::SpriteRenderer>();
    if (!collider) collider = GetComponent<engine::BoxCollider>();
    SetStatus(false, MapMode::DefendColony);
}

void CityIcon::Start() { LookUpServices(); }

void CityIcon::LookUpServices() {
    // Each reference is looked up only while empty. OnTap calls this again, so a service that
    // wasn't there at Start can still be found.
    if (!uiMapController) uiMapController = TarvelInjector::the().TryGet<UIMapController>();
    if (!tutorialController) tutorialController = TarvelInjector::the().TryGet<TutorialController>();
    if (!touchMap) touchMap = TarvelInjector::the().TryGet<Touch_Map>();
    if (!uiLayersController) uiLayersController = TarvelInjector::the().TryGet<UILayersController>();
}

std::string CityIcon::LabelText() const { return labelText ? labelText->text : std::string(); }

void CityIcon::SetStatus(bool visible, MapMode mapMode) {
    // Both values are stored even for a hidden icon, since UpdateIcon and OnTap work from them.
    isVisible = visible;
    settedMapMode = mapMode;
    gameObject()->SetActive(visible);
    if (!visible) return;
    if (auto* r = renderer.get()) r->SetEnabled(true);

    auto setLabel = [this](const std::string& text, bool background) {
        if (auto* t = labelText.get()) t->text = text;
        if (auto* bg = labelRenderer.get()) bg->gameObject()->SetActive(background);
    };
    auto setStars = [this](bool on) {
        if (auto* s = rendererStars.get()) s->SetEnabled(on);
    };

    // City 0 has no strength, level or star look, and TapInvasion ignores it too.
    if (cityIndex == 0) {
        if (labelText) setLabel("", false);
        return;
    }
    const size_t i = static_cast<size_t>(cityIndex);
    if (!isConquered) {
        if (mapMode == MapMode::Invasion) {
            if (auto* box = collider.get()) {
                // The box is in local units: at the enemy resting scale of 0.2, its 2 by 3 face
                // comes to 0.4 by 0.6, close to a colony's 1.2 box at scale 0.5, which is 0.6 each
                // way.
                box->center = {-0.25f, 0.0f, 0.0f};
                box->size = {2.0f, 3.0f, 3.0f};
            }
            if (auto* t = labelText.get()) t->text = std::to_string(cityStrength);
            if (auto* plus = objectPlus.get()) plus->SetActive(false);
            setStars(false);
        }
        return;
    }

    // The level indexes the five sprites of cityIcon, so a saved 7 is drawn as 4 instead of
    // reading past the array.
    const int level = std::clamp(PSC::CitiesLevel[i], 0, 4);
    // Stars past 3 would index past the badges; a colony holds at most 3.
    const int stars = std::clamp(PSC::CitiesStars[i], 0, 3);
    if (mapMode == MapMode::Invasion) {
        if (auto* r = renderer.get()) r->sprite = cityIcon[static_cast<size_t>(level)];
        setStars(false);
        setLabel("", false);
    } else {
        setStars(true);
        if (auto* s = rendererStars.get()) s->sprite = cityIconStars[static_cast<size_t>(stars)];
        if (auto* r = renderer.get()) r->sprite = cityIconDefenceColony;
        if (stars < 3) {
            // The badge sits lower with more stars: one star puts it at -0.03 and two at -0.07.
            // Below three stars the strength label shows as well; at three it is hidden, as there
            // is no further defence force to choose.
            static constexpr float kBadgeY[3] = {0.0f, -0.03f, -0.07f};
            if (auto* s = rendererStars.get()) s->transform()->localPosition = {0.0f, kBadgeY[stars], 0.0f};
            if (auto* holder = transformPowerContainer.get()) {
                holder->transform()->localScale = {0.2f, 0.2f, 0.2f};
                holder->transform()->localPosition = {0.02f, 0.05f, 0.0f};
            }
            setLabel(std::to_string(cityStrength), true);
        } else {
            if (auto* s = rendererStars.get()) s->transform()->localPosition = {0.0f, -0.07f, 0.0f};
            setLabel("", false);
        }
    }
    // Sets the same value as RestingScale for a colony, so a redraw also undoes a press that was
    // still enlarged.
    transform()->localScale = {kConqueredScale, kConqueredScale, kConqueredScale};
    if (auto* box = collider.get()) {
        box->size = {1.2f, 1.2f, 1.2f};
        box->center = {0.0f, 0.0f, 0.0f};
    }
    // The plus marks a colony that can still grow: level 4 is the last sprite, so it gets none.
    if (auto* plus = objectPlus.get()) plus->SetActive(mapMode == MapMode::Invasion && level < 4);
}

void CityIcon::UpdateIcon() { SetStatus(isVisible, settedMapMode); }

// The data depend on strength alone, so two cities of equal strength ask for the same set. Callers
// must handle a null result.
std::shared_ptr<const CityData> CityIcon::GetCityData() const { return CityData::LoadForStrength(cityStrength); }

bool CityIcon::IsPointerOverUIObject() const {
    return engine::EventSystem::RaycastTop(engine::Input::mousePosition()) != nullptr;
}

void CityIcon::TweenScale(float to) {
    engine::Tween::Scale(transform(), to, 0.01f).SetUpdate(true);
}

void CityIcon::OnPointerPressed() { TweenScale(isConquered ? 0.55f : 0.25f); }

void CityIcon::OnPointerLeft() { TweenScale(RestingScale()); }

void CityIcon::OnTap() {
    LookUpServices();
    auto* layers = uiLayersController.get();
    // A tap counts only on the base layer and with no UI element under the pointer. Without a
    // layers controller, the raycast alone decides.
    if ((layers && !layers->onBaseLayer()) || IsPointerOverUIObject()) return;
    if (auto* cam = touchMap.get()) cam->SaveCameraPosition();
    // Back to resting size before a window opens, so the icon doesn't stay enlarged behind it.
    OnPointerLeft();
    if (settedMapMode == MapMode::DefendColony)
        TapDefendColony();
    else
        TapInvasion();
}

void CityIcon::TapDefendColony() {
    if (!isConquered) return;
    auto data = GetCityData();
    if (!data) return;
    const int stars = std::clamp(PSC::CitiesStars[static_cast<size_t>(cityIndex)], 0, 3);
    // The lists are static because the pointers below need something to point at when no case
    // fills them: a colony with three stars passes strength index 0 and empty lists.
    static const std::vector<bool> kNoFlags;
    static const std::vector<int> kNoCounts;
    static const std::vector<UnitType> kNoUnits;
    int strengthIndex = 0;
    const std::vector<bool>* second = &kNoFlags;
    const std::vector<int>* perCohort = &kNoCounts;
    const std::vector<UnitType>* units = &kNoUnits;
    // The stars choose the attacking force: a colony with one star meets the _1 set. A new star
    // level needs its own case here, or it falls to the empty lists.
    switch (stars) {
        case 0:
            strengthIndex = data->armySoldiersStrengthIndex_0;
            second = &data->areArmySoldiersSecondLevel_0;
            perCohort = &data->armySoldiersPerCohort_0;
            units = &data->armySoldiers_0;
            break;
        case 1:
            strengthIndex = data->armySoldiersStrengthIndex_1;
            second = &data->areArmySoldiersSecondLevel_1;
            perCohort = &data->armySoldiersPerCohort_1;
            units = &data->armySoldiers_1;
            break;
        case 2:
            strengthIndex = data->armySoldiersStrengthIndex_2;
            second = &data->areArmySoldiersSecondLevel_2;
            perCohort = &data->armySoldiersPerCohort_2;
            units = &data->armySoldiers_2;
            break;
        default:
            break;
    }
    EnemyPrefsController::SetConfigurationDefendColony(
        cityIndex, cityStrength, data->cityTerrain, cityFaction, data->wallsLvl, data->wallSkinIndex, stars,
        data->towerLvl, data->towerAmmoBigLvl, data->towerAmmoSmallLvl, data->towerAmmo, data->catapultLvl,
        data->catapultAmmoBigLvl, data->catapultAmmoSmallLvl, data->catapultAmmo, data->areArchersSecondLevel,
        data->archersAmount, data->archersLvl, strengthIndex, *second, *perCohort, *units);
    if (auto* display = uiMapController.get()) display->ButtonCityDefend(this);
}

void CityIcon::TapInvasion() {
    // Read once, before the window calls, so the check at the end uses the step at the time of the
    // tap even if those calls change it.
    const int step = TutorialController::CurrentStep();
    // During step 25 only city 1 reacts, which keeps the player on the tutorial's path.
    if (step == 25 && cityIndex != 1) return;
    // This also keeps the cost lookup below from reading index -1.
    if (cityIndex == 0) return;
    if (isConquered) {
        if (auto* display = uiMapController.get()) display->ButtonCityUpgrade(this);
    } else {
        auto data = GetCityData();
        if (!data) return;
        // The cost table starts at city 1, so city 5 reads entry 4.
        const int costIndex = ConfigPrefsController::colonyCostIndex_hardcoded[static_cast<size_t>(cityIndex - 1)];
        EnemyPrefsController::SetConfigurationInvasion(
            cityIndex, cityStrength, costIndex, data->cityTerrain, cityFaction, data->wallsLvl, data->wallSkinIndex,
            data->towerLvl, data->towerAmmoBigLvl, data->towerAmmoSmallLvl, data->towerAmmo, data->catapultLvl,
            data->catapultAmmoBigLvl, data->catapultAmmoSmallLvl, data->catapultAmmo, data->areArchersSecondLevel,
            data->archersAmount, data->archersLvl, data->allSoldiersStrengthIndex, data->arePreSoldiersSecondLevel,
            data->preSoldiersPerCohort, data->preSoldiersPreSpawn, data->areSoldiersSecondLevel,
            data->soldiersPerCohort, data->soldiersSpawnTime);
        // Unlike the other two window calls, this one passes no icon, so the configuration must be
        // stored before it.
        if (auto* display = uiMapController.get()) display->ButtonCityAttack();
    }
    // Reached only after a window call; when the city data are null, the early return leaves the
    // tutorial at step 25.
    if (step == 25 && cityIndex == 1)
        if (auto* tutorial = tutorialController.get()) tutorial->ActivateStep(26);
}
