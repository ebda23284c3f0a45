#pragma once
// The card service: draws new cards (by chest or pack grade, or at a card
// grade), rolls a card grade from the card-pack chances, keeps the inventory
// view the windows show, tallies it per effect and grade, and turns the battle
// slots into the ten multipliers the battle reads.
//
// Everything is static, so a card can be drawn from any scene (the loader, the
// archery scene, a store grant) without a scene object. The component form only
// registers the service where the scene windows look for it.
//
//   CardBase card = CardsController::DrawCard(CardGrade::Silver);   // returned, not stored
//   CardsController::AddOwnedCard(card);                             // the caller stores it
//   PlayerSaveController::SaveCards();
#include <array>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "progression/CardBase.h"
#include "state/GameEnums.h"

// One effect's tally in a window.
struct CardCount {
    CardEffect effect = CardEffect::None;
    CardType type = CardType::Defensive;
    int totalAmmount = 0;
    std::vector<int> gradeAmmount;

    CardCount() : gradeAmmount(3, 0) {}
    explicit CardCount(int gradeCount) : gradeAmmount(static_cast<size_t>(gradeCount > 0 ? gradeCount : 0), 0) {}
};

// The card-pack chances, in percent.
struct CardChance {
    float goldChance = 0.0f;
    float silverChance = 0.0f;
    float bronzeChance = 0.0f;
};

class CardsController : public engine::Component {
public:
    static constexpr int CARD_EFFECTS_PER_TYPE = 5;
    static constexpr int CARD_GRADES = 3;
    static constexpr int TOTAL_CARDS_PER_TYPE = 15;
    static constexpr int UPGRADE_CARDS_NEEDED = 3;
    static constexpr const char* DEFAULT_CARD_PATH = "Canvas/Cards/BigCards/Card_Default";
    static constexpr const char* HELP_OPENED_KEY = "cardsHelpOpened";

    // The ten multipliers the battle reads; 1.0 without a card.
    static inline float Power_Attack_DamageHero = 1.0f;
    static inline float Power_Attack_DamageMelee = 1.0f;
    static inline float Power_Attack_DamageJavaline = 1.0f;
    static inline float Power_Attack_DamageSpear = 1.0f;
    static inline float Power_Attack_DamageCavalry = 1.0f;
    static inline float Power_Defence_DamageArcher = 1.0f;
    static inline float Power_Defence_DamageTower = 1.0f;
    static inline float Power_Defence_DamageCatapult = 1.0f;
    static inline float Power_Defence_SkillCooldown = 1.0f;
    static inline float Power_Defence_WallLife = 1.0f;

    // The multiplier an effect feeds (1 for None).
    static float Multiplier(CardEffect effect);

    // The inventory view: the owned cards minus one for each filled slot (UpdateCards).
    static const std::vector<CardBase>& cardsArray() { return cardsArray_; }

    static bool helpOpened();
    static void helpOpened(bool value);

    // A card of a rolled grade from a chest or pack of that grade (even split of
    // the defensive and offensive pools).
    static CardBase DrawCard(ChestGrade chestGrade);
    // A card of the given grade from the single pool.
    static CardBase DrawCard(CardGrade cardGrade);
    static CardGrade GetCardGrade(ChestGrade chestGrade);

    // The grade a roll r (0..99) gives for the chances: bronze below the bronze
    // chance, silver below bronze + silver, gold otherwise.
    static CardGrade GradeForRoll(const CardChance& chance, int r);
    // The chance text with its backslashes removed, read as JSON; a missing key
    // reads 0. Text that is missing or not an object is logged and reads as all Bronze.
    static CardChance ParseChance(const std::string& text);
    // The pools, in draw order, for the player's current levels and technology.
    static std::vector<CardEffect> DefensivePool();
    static std::vector<CardEffect> OffensivePool();
    static std::vector<CardEffect> SinglePool();

    static void UpdateCards();
    static std::array<CardCount, CARD_EFFECTS_PER_TYPE> GetFilteredCardData(CardType filter, bool filterSelected);
    static CardCount GetCardCount(CardEffect effect, CardType type);

    static void SetActivatedPowers();
    static void ResetActivatedPowers();
    static void ClearSelectedCards();
    static void DeleteActiveCards();

    // The battle slots, each holding a record (an empty slot has effect None).
    static void EnsureSlots();
    static CardBase& Slot(int index);
    static void SetSlot(int index, const CardBase& card);

    // Appends a card to the owned lists (no save: the caller saves once it is done).
    static void AddOwnedCard(const CardBase& card);
    static void AddOwnedCard(CardEffect effect, CardGrade grade);
    // Removes the first owned card of this effect and grade; false when there is none.
    static bool RemoveOwnedCard(CardEffect effect, CardGrade grade);
    // The card's name in analytics: grade name then effect name ("GoldMeleeDamage").
    static std::string CardName(CardGrade grade, CardEffect effect);

    // Component form: sets the slots up, resets the multipliers, builds the view
    // and registers in the injector.
    void Awake() override;
    void OnDestroy() override;

    // Multipliers back to 1, view emptied (tests).
    static void ResetStaticState();

private:
    static inline std::vector<CardBase> cardsArray_;
};
