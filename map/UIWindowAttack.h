#pragma once
// The invasion army window: up to 18 units in three legions of six (slots
// 0..5, 6..11, 12..17) picked from three lists (heroes, soldiers,
// mercenaries), priced by the target city's cost index. A legion holds units
// only while the one before it does. Attack pays, hands the army to the
// battle through WaveDravikan, saves the formation and opens the loading screen.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/RectTransform.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "framework/UILayersController.h"
#include "state/GameEnums.h"

class UISlotArmy;
class UIUnitCard;
class WaveDravikan;
class UIMapController;
class SfxUIController;
class TutorialController;
struct ConfigHeroesData;

class UIWindowAttack : public engine::Component {
public:
    static constexpr int kSlots = 18;
    static constexpr const char* kCardTemplate = "UI/Unit_item";
    static constexpr const char* kCardMoveTemplate = "UI/Unit_Item_Move";
    static constexpr const char* kLoadingTemplate = "Canvas/CanvasLoadingInvasion";

    // The army, by slot.
    std::array<Faction, kSlots> unitsFactionSelected{};
    std::array<ArmyType, kSlots> unitTypeSelected{};
    std::array<int, kSlots> unitIndexSelected{};
    std::array<int, kSlots> unitsCostSelected{};
    std::array<int, kSlots> unitsLevelSelected{};
    std::array<int, kSlots> unitsIndexFormation{};

    int totalUnitsCost = 0;
    bool isAnyFirstLegion = false;
    bool isAnySecondLegion = false;
    ArmyType scrollViewSelected = ArmyType::None;
    bool isDragging = false;
    engine::Ref<engine::GameObject> cardMovingObject;
    float heightContent = 5.0f;
    std::vector<engine::Ref<UIUnitCard>> unitCardsArray;
    std::vector<engine::Ref<engine::GameObject>> unitsObjectList;
    UILayer layer;

    // Set in the scene.
    std::shared_ptr<ConfigHeroesData> configHeroesData;
    engine::Ref<WaveDravikan> waveDravikan;
    engine::Ref<engine::GameObject> windowObject;
    engine::Ref<engine::RectTransform> contentUnitsTransform;
    engine::Ref<engine::Text> textTotalCost;
    engine::Ref<engine::Button> buttonAttack;
    engine::Ref<engine::ScrollRect> soldierScroll;
    std::array<engine::Ref<UISlotArmy>, kSlots> slotArmyArray{};
    std::array<engine::Ref<engine::GameObject>, kSlots> slotArmyObjectArray{};
    std::array<engine::Ref<engine::Button>, 3> buttonUnitType{};   // heroes, soldiers, mercenaries
    std::array<std::string, 3> buttonUnitTypeSpriteOn{};
    std::array<std::string, 3> buttonUnitTypeSpriteOff{};
    std::vector<std::string> spriteUnitsHeroArray, spriteUnitsSoldierMeleeArray, spriteUnitsSoldierSpearArray,
        spriteUnitsSoldierRangedArray, spriteUnitsSoldierMountedArray, spriteUnitsSoldierSiegeArray,
        spriteUnitsMercenaryArray;

    // Services.
    engine::Ref<UILayersController> uiLayersController;
    engine::Ref<UIMapController> uiMapController;
    engine::Ref<SfxUIController> sfxUIController;
    engine::Ref<TutorialController> tutorialController;

    bool windowOpen() const { return windowObject && windowObject->activeSelf(); }

    void OpenWindow();
    void StartWindow();
    void UpdateScrollView();
    void LoadFormation();
    void AddCardToArmy(engine::GameObject* armySlotObject, const std::string& imageSprite, Faction selectedFaction,
                       ArmyType selectedType, int priceUnit, int selectedIndex, int selectedLevel, int formationIndex);
    void ReleaseCard(const std::string& imageSprite, Faction selectedFaction, ArmyType selectedType, int selectedIndex,
                     int priceUnit, int levelUnit, int formationIndex, int autoAddIndex);
    void StartDragCard(const std::string& imageSprite, ArmyType selectedType, int selectedIndex);
    void ResetDrag();
    void CancelDrag();
    void RemoveUnitFromFormation(int slotIndex, bool delay);
    void ClickSlotRemove(int slotIndex);
    void ButtonUnitsHeroes();
    void ButtonUnitsSoldiers();
    void ButtonUnitsMercenaries();
    void ScrollingList();
    void UpdateAttackButton();
    void ButtonStartAttack();
    void CloseWindow();
    void ResetWindow();

    // --- prices and the lists -------------------------------------------------------
    // Price field x cost index in single precision, truncated.
    static int BasePrice(float priceField, int costIndex);
    static int SoldierPrice(int code, int costIndex);
    static int HeroPrice(int costIndex);
    // With the general's mercenary discount.
    static int MercenaryPrice(int mercenary, int costIndex);
    static Faction MercenaryFaction(int mercenary);
    static int MercenaryCode(int mercenary);
    static int HeroCode(int heroIndex);
    // Soldier kind code is offered (its line is open).
    static bool SoldierOffered(int code);
    // The tier of a level tree: one past the highest node at level 3, capped.
    static int TreeLevel(const int* tree, int length);
    static int SoldierLevel(int code);

    // The card objects currently listed.
    std::vector<UIUnitCard*> Cards() const;
    // The list class actually shown after the switching rules.
    ArmyType ShownList() const { return scrollViewSelected; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ClearArrays();
    void EmptySlot(int slot);
    void CreateCards();
    void Click(int sfx);
    int SlotOfObject(engine::GameObject* slotObject) const;
    std::string SoldierSprite(int code, int level) const;
    std::string HeroName(int heroIndex) const;
    bool drawnAnyCard_ = false;
};
