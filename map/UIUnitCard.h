#pragma once
// One card of the invasion army window's list. A short tap (at most 0.2 s)
// adds its unit to the first free slot; a hold of 0.4 s starts a drag onto a
// slot; a hold in between does nothing. While not dragging it hands the drag
// and scroll gestures to the list, so the list scrolls under the finger.
#include <string>

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "engine/UIEvents.h"
#include "state/GameEnums.h"

class UIWindowAttack;

class UIUnitCard : public engine::Component,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::IPointerClickHandler,
                   public engine::IPointerExitHandler,
                   public engine::IBeginDragHandler,
                   public engine::IDragHandler,
                   public engine::IEndDragHandler {
public:
    // Set in the template.
    engine::Ref<engine::Image> imageCard;
    engine::Ref<engine::Text> textTitleCard;
    engine::Ref<engine::Text> textCostCard;
    engine::Ref<engine::Image> clickImage;
    engine::Color clickColor{0.8f, 0.8f, 0.8f, 1.0f};
    engine::Color releaseColor{1.0f, 1.0f, 1.0f, 1.0f};

    Faction selectedFaction = Faction::Dravikan;
    ArmyType selectedType = ArmyType::None;
    int selectedHero = -1;
    int selectedSoldier = -1;
    int selectedMercenary = -1;
    int indexFormation = -1;
    int costCard = 0;
    int levelCard = 0;
    std::string spriteCard;
    engine::Ref<engine::ScrollRect> mainScroll;
    engine::Ref<UIWindowAttack> window;

    float timeToStartCardDrag = 0.4f;
    float timeToMakeClick = 0.2f;
    float timeToStartCardDragCounter = 0.0f;
    float timeToMakeClickCounter = 0.0f;
    bool isDragging = false;
    bool isPointerDown = false;

    Faction SelectedFaction() const { return selectedFaction; }
    ArmyType SelectedType() const { return selectedType; }
    int SelectedHero() const { return selectedHero; }
    int SelectedSoldier() const { return selectedSoldier; }
    int SelectedMercenary() const { return selectedMercenary; }
    int IndexFormation() const { return indexFormation; }
    int CostCard() const { return costCard; }
    int LevelCard() const { return levelCard; }
    // The code of its class.
    int SelectedIndex() const;

    void SetData(const std::string& imageCard_, const std::string& textTitle, int costCard_, Faction faction,
                 ArmyType type, int selectedIndex, int levelCard_, int indexFormation_);
    void StartDrag();
    void FinishDrag();
    void PointerClickAdd();
    // The per-frame timing, with the frame time handed in (tests step it).
    void Tick(float dt);

    void Update() override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnPointerClick(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;
};
