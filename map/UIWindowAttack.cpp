/*
 * Lets the player put together an invasion army, held as parallel arrays with one entry per slot,
 * and pays for it and launches it. Placing or removing a unit writes the arrays and then calls
 * UpdateScrollView, which derives the rest from them: the legions in use, the cards still on
 * offer, the total cost and the attack button. OpenWindow refills the slots from the saved
 * formation by matching it against the cards. ButtonStartAttack takes the money, hands the arrays
 * to WaveDravikan and saves the formation, while CloseWindow empties everything again.
 */
#include "map/UIWindowAttack.h"

#include <algorithm>

#include "battle/MainController.h"
#include "battle/TutorialController.h"
#include "engine/EventSystem.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Numbers.h"
#include "engine/Resources.h"
#include "framework/MusicController.h"
#include "framework/SfxUIController.h"
#include "framework/TarvelFormatter.h"
#include "framework/TarvelInjector.h"
#include "map/UIMapController.h"
#include "map/UISlotArmy.h"
#include "map/UIUnitCard.h"
#include "map/UIUnitCardMove.h"
#include "map/WaveDravikan.h"
#include "services/AnalyticEvents.h"
#include "state/ConfigPrefsController.h"
#include "state/EnemyPrefsController.h"
#include "state/HeroUnitData.h"
#include "state/PlayerSaveController.h"

using PSC = PlayerSaveController;
using C = ConfigPrefsController;

namespace {
// The step is used as an index without a range check, so callers must pass a valid one. The force
// flag is tested first and makes every step count as done.
bool StepDone(int step) {
    return TutorialController::forceTutorialDone || PSC::tutorialSteps[static_cast<size_t>(step)];
}

constexpr int kHeroes = 7;
// The mercenary tables for price, faction and code are all indexed by the same list position, 0 to
// 8, so a new mercenary needs an entry at the same place in each.
constexpr int kMercenaries = 9;
constexpr int kSoldierKinds = 5;
} // namespace

// --- prices and lists -----------------------------------------------------------------------

int UIWindowAttack::BasePrice(float priceField, int costIndex) {
    // Multiplied as float and converted once, so a fraction in the price counts: 2.5 times index 3
    // is converted from 7.5, not worked out as 2 times 3.
    const float product = priceField * static_cast<float>(costIndex);
    return engine::FloatToInt(product);
}

int UIWindowAttack::SoldierPrice(int code, int costIndex) {
    // The table is built once but holds pointers, so each call reads the current config value and
    // a config loaded later still takes effect. The order is that of the soldier codes.
    static const float* const kFields[kSoldierKinds] = {&C::unitStats_Dravikan_Ranged_Cost, &C::unitStats_Dravikan_Spear_Cost,
                                                        &C::unitStats_Dravikan_Melee_Cost, &C::unitStats_Dravikan_Mounted_Cost,
                                                        &C::unitStats_Dravikan_Siege_Cost};
    if (code < 0 || code >= kSoldierKinds) return 0;
    return BasePrice(*kFields[code], costIndex);
}

int UIWindowAttack::HeroPrice(int costIndex) { return BasePrice(C::unitStats_Hero_Cost, costIndex); }

int UIWindowAttack::MercenaryPrice(int mercenary, int costIndex) {
    static const float* const kFields[kMercenaries] = {
        &C::unitStats_Italian_Melee_Cost,      &C::unitStats_Italian_Ranged_Cost,    &C::unitStats_Italian_Mounted_Cost,
        &C::unitStats_Gaul_Spear_Cost,         &C::unitStats_Gaul_Melee_Cost,        &C::unitStats_Iberian_Ranged_Cost,
        &C::unitStats_Iberian_Mounted_Cost,    &C::unitStats_Carthaginian_Spear_Cost, &C::unitStats_Carthaginian_Melee_Cost};
    if (mercenary < 0 || mercenary >= kMercenaries) return 0;
    const int base = BasePrice(*kFields[mercenary], costIndex);
    // The discount is converted to a whole number by itself and then taken off the base. With 0.25
    // per level, a base of 200 and tech level 2 it is 100, which leaves a price of 100.
    const float discount = C::generalArmyMercenaryCostPerLevel * static_cast<float>(base) *
                           static_cast<float>(PSC::GeneralTechArmy_MercenaryCost);
    return base - engine::FloatToInt(discount);
}

Faction UIWindowAttack::MercenaryFaction(int mercenary) {
    static constexpr Faction kFactions[kMercenaries] = {Faction::Italian, Faction::Italian, Faction::Italian,
                                                        Faction::Gallic,  Faction::Gallic,  Faction::Iberian,
                                                        Faction::Iberian, Faction::Carthaginian, Faction::Carthaginian};
    return mercenary >= 0 && mercenary < kMercenaries ? kFactions[mercenary] : Faction::Dravikan;
}

// Codes repeat among mercenaries: positions 0, 4 and 8 are all Sword. Only code and faction
// together identify one, which is why CreateCards also compares factions for this kind.
int UIWindowAttack::MercenaryCode(int mercenary) {
    static constexpr UnitType kCodes[kMercenaries] = {UnitType::Sword, UnitType::Archer, UnitType::Mounted,
                                                      UnitType::Spear, UnitType::Sword,  UnitType::Archer,
                                                      UnitType::Mounted, UnitType::Spear, UnitType::Sword};
    return mercenary >= 0 && mercenary < kMercenaries ? static_cast<int>(kCodes[mercenary]) : -1;
}

int UIWindowAttack::HeroCode(int heroIndex) {
    // Maps the first four list positions to hero codes, so position 0 is code 3 and position 1 is
    // code 0; later positions are their own code. The four entries are a permutation of 0 to 3, so
    // no two heroes share a code.
    static constexpr int kCodes[4] = {3, 0, 2, 1};
    return heroIndex >= 0 && heroIndex < 4 ? kCodes[heroIndex] : heroIndex;
}

// A soldier kind is unlocked by a node of another kind's tech tree reaching 3, except Sword, which
// is available from the start. UpdateScrollView counts the same four nodes, so a changed condition
// must be changed there too.
bool UIWindowAttack::SoldierOffered(int code) {
    switch (static_cast<UnitType>(code)) {
        case UnitType::Archer: return PSC::UnitsTechSpear[1] >= 3;
        case UnitType::Spear: return PSC::UnitsTechMelee[0] >= 3;
        case UnitType::Sword: return true;
        case UnitType::Mounted: return PSC::UnitsTechSpear[2] >= 3;
        case UnitType::Siege: return PSC::UnitsTechRanged[1] >= 3;
    }
    return false;
}

// Finds the last node that has reached 3, whatever the nodes before it hold, and returns the index
// after it, capped at the last index. For {3, 3, 0, 0} the highest is 1 and the result 2; for {3,
// 3, 3, 3} it is capped at 3; with no such node it is 0.
int UIWindowAttack::TreeLevel(const int* tree, int length) {
    int highest = -1;
    for (int i = 0; i < length; ++i)
        if (tree[i] >= 3) highest = i;
    if (highest < 0) return 0;
    return std::min(highest + 1, length - 1);
}

// Reads the kind's own tree, unlike SoldierOffered, so a kind that has just been unlocked can
// still be at level 0.
int UIWindowAttack::SoldierLevel(int code) {
    switch (static_cast<UnitType>(code)) {
        case UnitType::Archer: return TreeLevel(PSC::UnitsTechRanged.data(), static_cast<int>(PSC::UnitsTechRanged.size()));
        case UnitType::Spear: return TreeLevel(PSC::UnitsTechSpear.data(), static_cast<int>(PSC::UnitsTechSpear.size()));
        case UnitType::Sword: return TreeLevel(PSC::UnitsTechMelee.data(), static_cast<int>(PSC::UnitsTechMelee.size()));
        case UnitType::Mounted: return TreeLevel(PSC::UnitsTechMounted.data(), static_cast<int>(PSC::UnitsTechMounted.size()));
        case UnitType::Siege: return TreeLevel(PSC::UnitsTechSiege.data(), static_cast<int>(PSC::UnitsTechSiege.size()));
    }
    return 0;
}

std::string UIWindowAttack::SoldierSprite(int code, int level) const {
    const std::vector<std::string>* sprites = nullptr;
    switch (static_cast<UnitType>(code)) {
        case UnitType::Archer: sprites = &spriteUnitsSoldierRangedArray; break;
        case UnitType::Spear: sprites = &spriteUnitsSoldierSpearArray; break;
        case UnitType::Sword: sprites = &spriteUnitsSoldierMeleeArray; break;
        case UnitType::Mounted: sprites = &spriteUnitsSoldierMountedArray; break;
        case UnitType::Siege: sprites = &spriteUnitsSoldierSiegeArray; break;
    }
    // An empty list has to leave here, because the clamp below would otherwise get an upper bound
    // of -1.
    if (!sprites || sprites->empty()) return "";
    // A level beyond the last picture shows the last one: level 5 with three sprites uses index 2.
    return (*sprites)[static_cast<size_t>(std::clamp(level, 0, static_cast<int>(sprites->size()) - 1))];
}

std::string UIWindowAttack::HeroName(int heroIndex) const {
    if (configHeroesData && heroIndex >= 0 && heroIndex < static_cast<int>(configHeroesData->heroes.size()))
        return configHeroesData->heroes[static_cast<size_t>(heroIndex)].unitName();
    return "";
}

// --- lifecycle ---------------------------------------------------------------------------------

void UIWindowAttack::Awake() {
    // Slots must read as empty before the first UpdateScrollView, which treats any type other than
    // None as a placed unit.
    ClearArrays();
    for (int i = 0; i < kSlots; ++i)
        if (auto* slot = slotArmyArray[static_cast<size_t>(i)].get()) slotArmyObjectArray[static_cast<size_t>(i)] = slot->gameObject();
    // A reference already set is kept; if the lookup finds nothing, ButtonStartAttack tries again.
    if (!waveDravikan) waveDravikan = TarvelInjector::the().TryGet<WaveDravikan>();
    TarvelInjector::the().SetObject<UIWindowAttack>(this);
}

void UIWindowAttack::Start() {
    // Any of these lookups may come back empty, so the code tests each controller before using it.
    uiLayersController = TarvelInjector::the().TryGet<UILayersController>();
    uiMapController = TarvelInjector::the().TryGet<UIMapController>();
    sfxUIController = TarvelInjector::the().TryGet<SfxUIController>();
    tutorialController = TarvelInjector::the().TryGet<TutorialController>();
}

void UIWindowAttack::OnDestroy() {
    // Another window may have registered itself in the meantime; its entry must survive the end of
    // this one.
    if (TarvelInjector::the().TryGet<UIWindowAttack>() == this) TarvelInjector::the().RemoveObject<UIWindowAttack>(false);
}

void UIWindowAttack::Update() {
    // Runs before the check for an open window, so the dragged picture keeps to the pointer either
    // way.
    if (engine::GameObject* moving = cardMovingObject.get()) {
        const engine::Vec2 p = engine::Input::mousePosition();
        moving->transform()->SetPosition({p.x, p.y, 0.0f});
    }
    if (!windowOpen()) return;
    // TakeBackKey stands last in the condition, so the key is not asked for until tutorial step 26
    // is done.
    if (auto* layers = uiLayersController.get(); layers && StepDone(26) && layers->TakeBackKey(layer)) CloseWindow();
}

void UIWindowAttack::Click(int sfx) {
    if (auto* s = sfxUIController.get()) s->PlaySound(static_cast<SfxUI>(sfx));
}

// Type None is what marks a slot as empty; the other values are neutral fillers, with cost 0 so
// that the total can be summed over all slots.
void UIWindowAttack::ClearArrays() {
    unitsFactionSelected.fill(Faction::Dravikan);
    unitTypeSelected.fill(ArmyType::None);
    unitIndexSelected.fill(-1);
    unitsCostSelected.fill(0);
    unitsLevelSelected.fill(0);
    unitsIndexFormation.fill(-1);
}

// --- opening and the list --------------------------------------------------------------------

void UIWindowAttack::OpenWindow() {
    // Covers an opening that happens before Start has found the controller.
    if (!uiLayersController) uiLayersController = TarvelInjector::the().TryGet<UILayersController>();
    if (engine::GameObject* w = windowObject.get()) {
        w->SetActive(true);
        // The returned layer is kept because Update needs it to ask for the back key.
        if (auto* layers = uiLayersController.get()) layer = layers->AddLayer(w, false);
    }
    StartWindow();
}

void UIWindowAttack::StartWindow() {
    // The list shows one kind at a time and LoadFormation can only place units that have a card in
    // it, so each kind is listed in turn. Soldiers come last and are therefore the tab left open,
    // unless none remain to be placed.
    for (ArmyType kind : {ArmyType::Mercenary, ArmyType::Heroe, ArmyType::Soldier}) {
        scrollViewSelected = kind;
        UpdateScrollView();
        LoadFormation();
    }
}

// Returns a separate vector, so a caller's loop does not break when unitCardsArray is rebuilt. The
// pointers in it belong to the list of that moment and should not be kept past the next rebuild.
std::vector<UIUnitCard*> UIWindowAttack::Cards() const {
    std::vector<UIUnitCard*> out;
    for (auto& card : unitCardsArray)
        if (card && !card->IsDestroying()) out.push_back(card.get());
    return out;
}

void UIWindowAttack::UpdateScrollView() {
    // The list is always rebuilt from nothing, so a card never has to be updated when a unit is
    // placed or comes back.
    for (auto& go : unitsObjectList)
        if (engine::GameObject* g = go.get()) engine::Destroy(g);
    unitsObjectList.clear();
    unitCardsArray.clear();

    auto any = [this](int from, int to) {
        for (int s = from; s < to; ++s)
            if (unitTypeSelected[static_cast<size_t>(s)] != ArmyType::None) return true;
        return false;
    };
    isAnyFirstLegion = any(0, 6);
    // Slots 0 to 5 are the first legion, 6 to 11 the second and the rest the third. The second
    // counts only while the first has a unit, so emptying the first also closes the third.
    isAnySecondLegion = isAnyFirstLegion && any(6, 12);

    // Removes units whose supporting legion is empty, one per call. With units left in slots 7 and
    // 13 only, this call removes 7, and the nested rebuild finds the second legion empty and
    // removes 13. Each nested call empties one slot, so the recursion ends, and the innermost one
    // finishes the view for all of them.
    for (int s = 6; s < kSlots; ++s) {
        if (unitTypeSelected[static_cast<size_t>(s)] == ArmyType::None) continue;
        if ((s < 12 && !isAnyFirstLegion) || (s >= 12 && !isAnySecondLegion)) {
            // The removal rebuilds the view, and with it the rest of the cascade.
            RemoveUnitFromFormation(s, false);
            return;
        }
    }

    int heroes = 0;
    for (int level : PSC::heroeLvl)
        if (level >= 1) ++heroes;
    // Starts at 1 for Sword, which SoldierOffered grants without any tech.
    int soldiers = 1;
    for (int level : {PSC::UnitsTechMelee[0], PSC::UnitsTechSpear[1], PSC::UnitsTechSpear[2], PSC::UnitsTechRanged[1]})
        if (level >= 3) ++soldiers;
    int mercenaries = 0;
    for (bool owned : PSC::UnitsTechMercenary)
        if (owned) ++mercenaries;
    // Turns the owned counts into units still to be placed: three heroes owned and one in a slot
    // leave 2, and the heroes button stays enabled.
    for (ArmyType kind : unitTypeSelected) {
        if (kind == ArmyType::Heroe) --heroes;
        if (kind == ArmyType::Soldier) --soldiers;
        if (kind == ArmyType::Mercenary) --mercenaries;
    }
    if (auto* b = buttonUnitType[0].get()) b->interactable = heroes > 0;
    if (auto* b = buttonUnitType[1].get()) b->interactable = soldiers > 0;
    if (auto* b = buttonUnitType[2].get()) b->interactable = mercenaries > 0;

    // None is left over from a rebuild that had nothing to offer; starting again from heroes lets
    // the list return once a unit is removed. A tab that has run out passes on in the circle
    // heroes, soldiers, mercenaries, and becomes None only when the other two are empty as well.
    if (scrollViewSelected == ArmyType::None) scrollViewSelected = ArmyType::Heroe;
    if (heroes <= 0 && scrollViewSelected == ArmyType::Heroe)
        scrollViewSelected = soldiers > 0 ? ArmyType::Soldier : mercenaries > 0 ? ArmyType::Mercenary : ArmyType::None;
    else if (soldiers <= 0 && scrollViewSelected == ArmyType::Soldier)
        scrollViewSelected = mercenaries > 0 ? ArmyType::Mercenary : heroes > 0 ? ArmyType::Heroe : ArmyType::None;
    else if (mercenaries <= 0 && scrollViewSelected == ArmyType::Mercenary)
        scrollViewSelected = heroes > 0 ? ArmyType::Heroe : soldiers > 0 ? ArmyType::Soldier : ArmyType::None;

    // The gap above the first card. It must be set before CreateCards, which adds height plus 5
    // for each card: three cards of 100 give 5 + 3 * 105 = 320.
    heightContent = 5.0f;
    static constexpr ArmyType kTabs[3] = {ArmyType::Heroe, ArmyType::Soldier, ArmyType::Mercenary};
    for (size_t t = 0; t < 3; ++t)
        if (auto* b = buttonUnitType[t].get())
            if (auto* image = b->GetComponent<engine::Image>())
                image->sprite = scrollViewSelected == kTabs[t] ? buttonUnitTypeSpriteOn[t] : buttonUnitTypeSpriteOff[t];

    CreateCards();

    if (auto* content = contentUnitsTransform.get())
        content->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, heightContent);
    // Summed afresh instead of adjusted, so replaced and removed units cannot leave a remainder.
    // It has to come before UpdateAttackButton, which compares it with the player's money.
    totalUnitsCost = 0;
    for (int cost : unitsCostSelected) totalUnitsCost += cost;
    if (auto* t = textTotalCost.get()) t->text = TarvelFormatter::FormatNumber(static_cast<float>(totalUnitsCost));
    UpdateAttackButton();
    // The second legion's slots appear once the first has a unit, and the third's once the second
    // has one. The first legion's slots are not touched here.
    for (int s = 6; s < kSlots; ++s)
        if (engine::GameObject* slot = slotArmyObjectArray[static_cast<size_t>(s)].get())
            slot->SetActive(s < 12 ? isAnyFirstLegion : isAnySecondLegion);
}

void UIWindowAttack::CreateCards() {
    const int costIndex = EnemyPrefsController::CityCostIndex;
    // Tells whether a unit already stands in some slot, so that it gets no second card. The
    // faction is compared only on request, since for heroes and soldiers the code alone is enough.
    auto placed = [this](ArmyType kind, int code, Faction faction, bool checkFaction) {
        for (int s = 0; s < kSlots; ++s) {
            const auto i = static_cast<size_t>(s);
            if (unitTypeSelected[i] == kind && unitIndexSelected[i] == code &&
                (!checkFaction || unitsFactionSelected[i] == faction))
                return true;
        }
        return false;
    };
    // Creates one card, stacks it below those already made and enters it in both lists. The code
    // identifies the unit in the army, while the position is its place in the full list of its
    // kind and is what the saved formation refers to.
    auto make = [&](const std::string& sprite, const std::string& title, int cost, Faction faction, ArmyType kind,
                    int code, int level, int position) {
        engine::Transform* parent = contentUnitsTransform ? contentUnitsTransform->transform() : transform();
        engine::GameObject* go = engine::Resources::Instantiate(kCardTemplate, parent);
        if (!go) return;
        UIUnitCard* card = go->GetComponent<UIUnitCard>();
        if (!card) {
            engine::Log::Error("UIWindowAttack: the card template has no UIUnitCard");
            engine::Destroy(go);
            return;
        }
        // Named by kind and list position, so scripts can pick a card.
        go->name = "UnitCard_" + std::string(EnumName(kind)) + "_" + std::to_string(position);
        go->transform()->localScale = {1, 1, 1};
        // Used when the template has no RectTransform; the card then still adds to the content
        // height but is not positioned.
        float h = 100.0f;
        if (auto* rect = go->GetComponent<engine::RectTransform>()) {
            h = rect->size().y;
            // Read before this card is added, so the first has n = 0 and sits at -5; with a height
            // of 100 the second sits at -110.
            const float n = static_cast<float>(unitCardsArray.size());
            rect->SetAnchoredPosition({0.0f, -(5.0f + n * (h + 5.0f))});
        }
        heightContent += h + 5.0f;
        card->mainScroll = soldierScroll;
        card->window = this;
        card->SetData(sprite, title, cost, faction, kind, code, level, position);
        unitsObjectList.push_back(go);
        unitCardsArray.push_back(card);
    };

    switch (scrollViewSelected) {
        case ArmyType::Heroe:
            for (int k = 0; k < kHeroes; ++k) {
                if (PSC::heroeLvl[static_cast<size_t>(k)] < 1) continue;
                // Level, name and sprite go by list position k, but the army stores the code, so
                // both are passed on.
                const int code = HeroCode(k);
                if (placed(ArmyType::Heroe, code, Faction::Dravikan, false)) continue;
                const std::string sprite =
                    k < static_cast<int>(spriteUnitsHeroArray.size()) ? spriteUnitsHeroArray[static_cast<size_t>(k)] : "";
                make(sprite, HeroName(k), HeroPrice(costIndex), Faction::Dravikan, ArmyType::Heroe, code, 0, k);
            }
            break;
        case ArmyType::Soldier:
            for (int code = 0; code < kSoldierKinds; ++code) {
                if (!SoldierOffered(code) || placed(ArmyType::Soldier, code, Faction::Dravikan, false)) continue;
                const int level = SoldierLevel(code);
                // For soldiers the code also serves as the list position, hence it is passed
                // twice.
                make(SoldierSprite(code, level), C::unitsStats_Soldier_Name[static_cast<size_t>(code)],
                     SoldierPrice(code, costIndex), Faction::Dravikan, ArmyType::Soldier, code, level, code);
            }
            break;
        case ArmyType::Mercenary:
            for (int k = 0; k < kMercenaries; ++k) {
                if (!PSC::UnitsTechMercenary[static_cast<size_t>(k)]) continue;
                const Faction faction = MercenaryFaction(k);
                const int code = MercenaryCode(k);
                if (placed(ArmyType::Mercenary, code, faction, true)) continue;
                const std::string sprite = k < static_cast<int>(spriteUnitsMercenaryArray.size())
                                               ? spriteUnitsMercenaryArray[static_cast<size_t>(k)]
                                               : "";
                // Mercenaries are passed a fixed level of 1 and heroes 0; only soldiers have
                // theirs worked out from the tech trees.
                make(sprite, C::unitsStats_Mercenary_Name[static_cast<size_t>(k)], MercenaryPrice(k, costIndex),
                     faction, ArmyType::Mercenary, code, 1, k);
            }
            break;
        case ArmyType::None:
            break;
    }
}

void UIWindowAttack::LoadFormation() {
    // A negative kind in the first slot stops the load, and the slots stay as they are.
    if (PSC::LoadAttackFormation(0, 0) < 0) return;
    for (int s = 0; s < kSlots; ++s) {
        const int kind = PSC::LoadAttackFormation(0, s);
        if (kind == static_cast<int>(ArmyType::None)) continue;
        const int position = PSC::LoadAttackFormation(1, s);
        // Matches by kind and list position. An entry without a card is skipped, whether the unit
        // is not owned, belongs to another tab or was placed in an earlier pass. The cost comes
        // from the card, so a reloaded unit is charged at the current price.
        for (UIUnitCard* card : Cards()) {
            if (static_cast<int>(card->SelectedType()) != kind || card->IndexFormation() != position) continue;
            // The addition rebuilds the list: take the values first.
            const std::string sprite = card->spriteCard;
            const Faction faction = card->SelectedFaction();
            const ArmyType type = card->SelectedType();
            const int price = card->CostCard();
            const int code = card->SelectedIndex();
            const int level = card->LevelCard();
            const int formation = card->IndexFormation();
            AddCardToArmy(slotArmyObjectArray[static_cast<size_t>(s)].get(), sprite, faction, type, price, code, level,
                          formation);
            // Needed because the addition has destroyed the cards of this snapshot; the next slot
            // calls Cards again for the new list.
            break;
        }
    }
}

// --- placing and removing ------------------------------------------------------------------------

int UIWindowAttack::SlotOfObject(engine::GameObject* slotObject) const {
    if (!slotObject) return -1;
    // The component's own index wins; the search through the array serves objects without one. The
    // index is not checked here, so AddCardToArmy tests the range.
    if (auto* slot = slotObject->GetComponent<UISlotArmy>()) return slot->slotIndex;
    for (int s = 0; s < kSlots; ++s)
        if (slotArmyObjectArray[static_cast<size_t>(s)].get() == slotObject) return s;
    return -1;
}

void UIWindowAttack::AddCardToArmy(engine::GameObject* armySlotObject, const std::string& imageSprite,
                                   Faction selectedFaction, ArmyType selectedType, int priceUnit, int selectedIndex,
                                   int selectedLevel, int formationIndex) {
    const int slot = SlotOfObject(armySlotObject);
    if (slot < 0 || slot >= kSlots) {
        engine::Log::Warning("UIWindowAttack: a card was given to no army slot");
        return;
    }
    // StartDragCard makes the same tutorial step, but a tap never goes through it, so it is needed
    // here as well.
    if (TutorialController::CurrentStep() == 21)
        if (auto* tutorial = tutorialController.get()) tutorial->ActivateStep(22);
    const auto i = static_cast<size_t>(slot);
    // An occupied slot is simply overwritten. The unit that stood there is no longer found by the
    // placed check, so its card returns in the rebuild below.
    unitsFactionSelected[i] = selectedFaction;
    unitTypeSelected[i] = selectedType;
    unitIndexSelected[i] = selectedIndex;
    unitsCostSelected[i] = priceUnit;
    unitsLevelSelected[i] = selectedLevel;
    unitsIndexFormation[i] = formationIndex;
    if (auto* s = slotArmyArray[i].get()) s->AddUnit(imageSprite, TarvelFormatter::FormatNumber(static_cast<float>(priceUnit)));
    UpdateScrollView();
}

void UIWindowAttack::ReleaseCard(const std::string& imageSprite, Faction selectedFaction, ArmyType selectedType,
                                 int selectedIndex, int priceUnit, int levelUnit, int formationIndex, int autoAddIndex) {
    ResetDrag();
    // The value -2 asks for the first free slot and -1 for the slot under the pointer; 0 and above
    // is taken as the slot number itself.
    int slot = autoAddIndex;
    if (autoAddIndex == -2) {
        Click(static_cast<int>(SfxUI::ClickDefault));
        slot = -1;
        for (int s = 0; s < kSlots; ++s)
            if (unitTypeSelected[static_cast<size_t>(s)] == ArmyType::None) {
                slot = s;
                break;
            }
        // With all slots taken, a tap changes nothing.
        if (slot < 0) return;
    } else if (autoAddIndex == -1) {
        Click(static_cast<int>(SfxUI::ClickDefault));
        slot = -1;
        // The first hit with the slot tag decides, and whatever lies in front of it without the
        // tag is passed over.
        for (const engine::RaycastResult& hit : engine::EventSystem::RaycastAll(engine::Input::mousePosition())) {
            if (!hit.gameObject || !hit.gameObject->CompareTag(UISlotArmy::kTag)) continue;
            slot = SlotOfObject(hit.gameObject);
            break;
        }
        // A drop outside the slots leaves the arrays alone. The card never left the list, so
        // nothing has to be put back.
        if (slot < 0) return;
    }
    if (slot >= kSlots) return;
    AddCardToArmy(slotArmyObjectArray[static_cast<size_t>(slot)].get(), imageSprite, selectedFaction, selectedType,
                  priceUnit, selectedIndex, levelUnit, formationIndex);
}

void UIWindowAttack::StartDragCard(const std::string& imageSprite, ArmyType, int) {
    // A drag that is still open is ended first, so that its picture is not left behind when
    // cardMovingObject is overwritten.
    if (isDragging) {
        ResetDrag();
        UpdateScrollView();
    }
    if (TutorialController::CurrentStep() == 21)
        if (auto* tutorial = tutorialController.get()) tutorial->ActivateStep(22);
    engine::GameObject* moving = engine::Resources::Instantiate(kCardMoveTemplate, transform());
    if (moving) {
        moving->transform()->localScale = {1, 1, 1};
        const engine::Vec2 p = engine::Input::mousePosition();
        // Placed at once, because Update moves it only from its next run on.
        moving->transform()->SetPosition({p.x, p.y, 0.0f});
        if (auto* image = moving->GetComponent<UIUnitCardMove>()) image->SetData(imageSprite);
    }
    cardMovingObject = moving;
    // Set even when no picture could be created; the drag then goes on without one.
    isDragging = true;
}

void UIWindowAttack::ResetDrag() {
    if (engine::GameObject* moving = cardMovingObject.get()) engine::Destroy(moving);
    cardMovingObject.reset();
    isDragging = false;
}

// Unlike ResetDrag, this also rebuilds the list, which replaces the card that began the drag, and
// its own drag flag, with a fresh one.
void UIWindowAttack::CancelDrag() {
    ResetDrag();
    UpdateScrollView();
}

void UIWindowAttack::EmptySlot(int slot) {
    // An index outside the slots is ignored, since the arrays below are accessed without a check.
    if (slot < 0 || slot >= kSlots) return;
    const auto i = static_cast<size_t>(slot);
    if (auto* s = slotArmyArray[i].get()) s->RemoveUnit();
    unitTypeSelected[i] = ArmyType::None;
    unitIndexSelected[i] = -1;
    unitsCostSelected[i] = 0;
    unitsLevelSelected[i] = 0;
    unitsIndexFormation[i] = -1;
}

void UIWindowAttack::RemoveUnitFromFormation(int slotIndex, bool delay) {
    // The cascade in UpdateScrollView needs this immediate path, as it returns straight afterwards
    // and relies on the nested rebuild being complete. A click on a slot takes the delayed path of
    // 0.1 s.
    if (!delay) {
        EmptySlot(slotIndex);
        UpdateScrollView();
        return;
    }
    // The slot number in the name keeps waiting removals of different slots apart. It is captured
    // by value because the parameter is gone by the time the function runs.
    Invoke("RemoveUnit_" + std::to_string(slotIndex), [this, slotIndex] {
        EmptySlot(slotIndex);
        UpdateScrollView();
    }, 0.1f);
}

void UIWindowAttack::ClickSlotRemove(int slotIndex) {
    Click(static_cast<int>(SfxUI::ClickDefault));
    if (isDragging) CancelDrag();
    RemoveUnitFromFormation(slotIndex, true);
}

// The three tab buttons differ only in the kind they select. An open drag is cancelled first, and
// the final rebuild may still move on to another tab if this kind has no units left.
void UIWindowAttack::ButtonUnitsHeroes() {
    if (isDragging) CancelDrag();
    Click(static_cast<int>(SfxUI::ClickDefault));
    scrollViewSelected = ArmyType::Heroe;
    UpdateScrollView();
}

void UIWindowAttack::ButtonUnitsSoldiers() {
    if (isDragging) CancelDrag();
    Click(static_cast<int>(SfxUI::ClickDefault));
    scrollViewSelected = ArmyType::Soldier;
    UpdateScrollView();
}

void UIWindowAttack::ButtonUnitsMercenaries() {
    if (isDragging) CancelDrag();
    Click(static_cast<int>(SfxUI::ClickDefault));
    scrollViewSelected = ArmyType::Mercenary;
    UpdateScrollView();
}

void UIWindowAttack::ScrollingList() {
    if (isDragging) CancelDrag();
    // The cards are fetched after CancelDrag, which may have replaced them. Clearing isPointerDown
    // makes the next Tick reset the timers, so holding a finger while scrolling does not grow into
    // a drag; clearing isDragging keeps that Tick from releasing the card into a slot.
    for (UIUnitCard* card : Cards()) {
        card->isDragging = false;
        card->isPointerDown = false;
    }
}

// --- attack and close ------------------------------------------------------------------------------

void UIWindowAttack::UpdateAttackButton() {
    // Money equal to the cost is enough: 500 pays for an army of 500. The first legion must have a
    // unit, so an empty army cannot start even though it costs nothing.
    if (auto* b = buttonAttack.get())
        b->interactable = PSC::playerMoney() >= static_cast<float>(totalUnitsCost) && isAnyFirstLegion;
}

void UIWindowAttack::ButtonStartAttack() {
    Click(static_cast<int>(SfxUI::ClickDefault));
    if (TutorialController::CurrentStep() == 22) {
        TutorialAnalyticEvent::Instance()->Send(26);
        if (auto* tutorial = tutorialController.get()) tutorial->ActivateStep(23);
    }
    // This is the total from the last rebuild, the same figure the attack button was enabled with.
    PSC::playerMoney(PSC::playerMoney() - static_cast<float>(totalUnitsCost));
    SpentGoldAnalyticEvent::Instance()->Send(SpentGoldAnalyticEvent::SpentSources::INVADE, PSC::playerWave(),
                                             static_cast<float>(totalUnitsCost));
    if (!waveDravikan) waveDravikan = TarvelInjector::the().TryGet<WaveDravikan>();
    // The four arrays go over whole, empty slots included, so an index still means the slot number
    // on the other side.
    if (auto* army = waveDravikan.get())
        army->SetData({unitsFactionSelected.begin(), unitsFactionSelected.end()},
                      {unitTypeSelected.begin(), unitTypeSelected.end()},
                      {unitIndexSelected.begin(), unitIndexSelected.end()},
                      {unitsLevelSelected.begin(), unitsLevelSelected.end()});
    else
        engine::Log::Error("UIWindowAttack: no WaveDravikan to take the army");
    // Stores kinds and list positions, not unit codes, because LoadFormation looks for cards by
    // exactly these two values.
    PSC::SaveStartInvasion({unitTypeSelected.begin(), unitTypeSelected.end()},
                           {unitsIndexFormation.begin(), unitsIndexFormation.end()});
    // Set before the loading template is created, so the screen choice is already in place when
    // loading begins.
    MainController::worldScreen = WorldScreen::Attack;
    if (auto* music = TarvelInjector::the().TryGet<MusicController>()) music->ChangeTrack(MusicController::PRE_INVASION_INDEX);
    engine::Resources::Instantiate(kLoadingTemplate);
}

void UIWindowAttack::CloseWindow() {
    // Has to come before ResetWindow, as cancelling rebuilds the card list that the reset then
    // destroys.
    if (isDragging) CancelDrag();
    Click(static_cast<int>(SfxUI::ClickClose));
    if (auto* layers = uiLayersController.get()) layers->CloseLastLayer(false);
    if (engine::GameObject* w = windowObject.get()) w->SetActive(false);
    // Units placed since opening are dropped here; this class saves a formation only in
    // ButtonStartAttack, and the next opening starts from that save.
    ResetWindow();
    if (auto* display = uiMapController.get()) display->ShowOffer();
}

// Empties slots, cards and arrays without calling UpdateScrollView, which would fill the list
// again. The visible total and the buttons are brought up to date at the next opening.
void UIWindowAttack::ResetWindow() {
    if (engine::GameObject* moving = cardMovingObject.get()) engine::Destroy(moving);
    cardMovingObject.reset();
    isDragging = false;
    for (auto& slot : slotArmyArray)
        if (auto* s = slot.get()) s->RemoveUnit();
    for (auto& go : unitsObjectList)
        if (engine::GameObject* g = go.get()) engine::Destroy(g);
    unitsObjectList.clear();
    unitCardsArray.clear();
    totalUnitsCost = 0;
    ClearArrays();
}
