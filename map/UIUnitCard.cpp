/*
 * Turns pointer events and frame time into two requests to the window: start dragging a card, or
 * place its unit. The pointer handlers set isPointerDown, and Tick polls that flag each frame to
 * run the timers and to start or finish a drag. Both ways of placing end in ReleaseCard, told
 * apart by the last argument: -1 for a drop under the pointer, -2 for a tap.
 */
#include "map/UIUnitCard.h"

#include "engine/Engine.h"
#include "framework/TarvelFormatter.h"
#include "map/UIWindowAttack.h"

int UIUnitCard::SelectedIndex() const {
    switch (selectedType) {
        case ArmyType::Heroe: return selectedHero;
        case ArmyType::Soldier: return selectedSoldier;
        case ArmyType::Mercenary: return selectedMercenary;
        default: return -1;
    }
}

void UIUnitCard::SetData(const std::string& imageCard_, const std::string& textTitle, int costCard_, Faction faction,
                         ArmyType type, int selectedIndex, int levelCard_, int indexFormation_) {
    spriteCard = imageCard_;
    if (auto* image = imageCard.get()) image->sprite = imageCard_;
    if (auto* title = textTitleCard.get()) title->text = textTitle;
    if (auto* cost = textCostCard.get()) cost->text = TarvelFormatter::FormatNumber(static_cast<float>(costCard_));
    costCard = costCard_;
    selectedFaction = faction;
    selectedType = type;
    // Only the field of the given type is written; SelectedIndex reads that same one back, so old
    // values in the other two do not matter.
    if (type == ArmyType::Heroe) selectedHero = selectedIndex;
    if (type == ArmyType::Soldier) selectedSoldier = selectedIndex;
    if (type == ArmyType::Mercenary) selectedMercenary = selectedIndex;
    levelCard = levelCard_;
    indexFormation = indexFormation_;
}

void UIUnitCard::Update() { Tick(engine::Time::deltaTime()); }

void UIUnitCard::Tick(float dt) {
    if (isPointerDown) {
        timeToMakeClickCounter += dt;
        if (!isDragging) {
            timeToStartCardDragCounter += dt;
            if (timeToStartCardDragCounter >= timeToStartCardDrag) StartDrag();
        }
    } else {
        // Cleared here and not in OnPointerUp, so a click event that arrives before the next Tick
        // can still read how long the press lasted.
        timeToMakeClickCounter = 0.0f;
        timeToStartCardDragCounter = 0.0f;
        if (isDragging) FinishDrag();
    }
}

void UIUnitCard::StartDrag() {
    isDragging = true;
    if (auto* w = window.get()) w->StartDragCard(spriteCard, selectedType, SelectedIndex());
    if (auto* image = clickImage.get()) image->color = clickColor;
}

void UIUnitCard::FinishDrag() {
    isDragging = false;
    if (auto* image = clickImage.get()) image->color = releaseColor;
    if (auto* w = window.get())
        w->ReleaseCard(spriteCard, selectedFaction, selectedType, SelectedIndex(), costCard, levelCard, indexFormation,
                       -1);
}

void UIUnitCard::PointerClickAdd() {
    if (isDragging || isPointerDown) return;
    if (auto* w = window.get())
        w->ReleaseCard(spriteCard, selectedFaction, selectedType, SelectedIndex(), costCard, levelCard, indexFormation,
                       -2);
}

void UIUnitCard::OnPointerDown(engine::PointerEventData&) { isPointerDown = true; }

void UIUnitCard::OnPointerUp(engine::PointerEventData&) { isPointerDown = false; }

void UIUnitCard::OnPointerClick(engine::PointerEventData&) {
    // At least one Tick must have counted the press: 0.15 s places the unit, while 0 s or 0.3 s
    // does not.
    if (timeToMakeClickCounter > 0.0f && timeToMakeClickCounter <= timeToMakeClick) PointerClickAdd();
}

void UIUnitCard::OnPointerExit(engine::PointerEventData&) {
    // Once dragging, the finger has to leave the card to reach a slot, so leaving ends only a
    // press that is not yet a drag.
    if (!isDragging) isPointerDown = false;
}

void UIUnitCard::OnBeginDrag(engine::PointerEventData& e) {
    if (!isDragging)
        if (auto* scroll = mainScroll.get()) scroll->OnBeginDrag(e);
}

void UIUnitCard::OnDrag(engine::PointerEventData& e) {
    if (!isDragging)
        if (auto* scroll = mainScroll.get()) scroll->OnDrag(e);
}

void UIUnitCard::OnEndDrag(engine::PointerEventData& e) {
    if (!isDragging)
        if (auto* scroll = mainScroll.get()) scroll->OnEndDrag(e);
}
