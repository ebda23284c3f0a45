/*
 * Draws cards, tracks which are owned and slotted, and turns the slotted ones into battle
 * multipliers. Owned cards are two parallel lists in the player save, with effect and grade at the
 * same index, and the three slots live there too. Two things are derived from them and don't
 * follow by themselves: UpdateCards rebuilds cardsArray_, the owned cards not in a slot, and
 * SetActivatedPowers rebuilds the multipliers. DeleteActiveCards uses up the owned copies but
 * leaves the slots filled; ClearSelectedCards empties them.
 */
#include "progression/CardsController.h"

#include <algorithm>

#include "engine/Json.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "framework/LogHelper.h"
#include "framework/TarvelInjector.h"
#include "services/AnalyticEvents.h"
#include "state/ConfigPrefsController.h"
#include "state/PlayerSaveController.h"

using PSC = PlayerSaveController;

namespace {

// Returns the address of an effect's multiplier, so reading, resetting and raising share one
// mapping. None and unlisted values give null.
float* MultiplierSlot(CardEffect effect) {
    using C = CardsController;
    switch (effect) {
    case CardEffect::HeroesDamage: return &C::Power_Attack_DamageHero;
    case CardEffect::MeleeDamage: return &C::Power_Attack_DamageMelee;
    case CardEffect::JavalineDamage: return &C::Power_Attack_DamageJavaline;
    case CardEffect::SpearDamage: return &C::Power_Attack_DamageSpear;
    case CardEffect::CavalryDamage: return &C::Power_Attack_DamageCavalry;
    case CardEffect::ArcherDamage: return &C::Power_Defence_DamageArcher;
    case CardEffect::TowerDamage: return &C::Power_Defence_DamageTower;
    case CardEffect::CatapultDamage: return &C::Power_Defence_DamageCatapult;
    case CardEffect::SkillCooldown: return &C::Power_Defence_SkillCooldown;
    case CardEffect::ExtraWallLife: return &C::Power_Defence_WallLife;
    case CardEffect::None: break;
    }
    return nullptr;
}

// The upper bound has to be exclusive, as the indexing in PickFrom also requires, so rolls run
// from 0 to 99.
int Roll100() { return engine::Random::Gameplay().Range(0, 100); }

CardEffect PickFrom(const std::vector<CardEffect>& pool) {
    // The pools always hold at least one effect (melee, or the four defences).
    const int index = engine::Random::Gameplay().Range(0, static_cast<int>(pool.size()));
    return pool[static_cast<size_t>(index)];
}

void MarkDrawn() {
    if (!PSC::cardWasDrawed()) PSC::cardWasDrawed(true);
}

// Level 21 is the first that counts.
bool HasCatapult() { return PSC::WallLvl > 20; }
bool HasHeroCard() { return PSC::heroeLvl[2] > 0; }   // the hero the hero tutorial gives

} // namespace

float CardsController::Multiplier(CardEffect effect) {
    const float* slot = MultiplierSlot(effect);
    // An effect without a multiplier reads as 1, which changes nothing when multiplied.
    return slot ? *slot : 1.0f;
}

bool CardsController::helpOpened() { return engine::PlayerPrefs::GetInt(HELP_OPENED_KEY, 0) == 1; }

void CardsController::helpOpened(bool value) { engine::PlayerPrefs::SetInt(HELP_OPENED_KEY, value ? 1 : 0); }

CardChance CardsController::ParseChance(const std::string& text) {
    // Dropping the backslashes lets a text with escaped quotes, such as {\"goldChance\":5}, parse
    // as plain JSON.
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (c != '\\') clean.push_back(c);
    CardChance chance;
    engine::JsonParseOptions options;
    options.logErrors = false;
    options.allowDuplicateKeys = true;
    engine::JsonParseResult parsed = engine::Json::ParseObject(clean, options);
    if (!parsed) {
        // Broken configuration must not hand out the best grade: it reads as all Bronze.
        LogHelper::LogError("card-pack chances are not a JSON object (" + parsed.error + "); every roll gives Bronze");
        // 100 is above every roll from 0 to 99, so GradeForRoll stops at Bronze.
        chance.bronzeChance = 100.0f;
        return chance;
    }
    // Read member by member: a repeated key takes its last value.
    for (const engine::JsonMember& m : parsed.value.Members()) {
        const std::optional<float> v = m.value.AsFloat();
        // A member that isn't a number is skipped and the field keeps its default.
        if (!v) continue;
        if (m.key == "goldChance") chance.goldChance = *v;
        else if (m.key == "silverChance") chance.silverChance = *v;
        else if (m.key == "bronzeChance") chance.bronzeChance = *v;
    }
    return chance;
}

// The chances are stacked and compared with the roll. With bronze 70 and silver 25, rolls 0 to 69
// give Bronze, 70 to 94 Silver and 95 to 99 Gold. Gold takes whatever is left, so goldChance
// itself has no influence.
CardGrade CardsController::GradeForRoll(const CardChance& chance, int r) {
    const float roll = static_cast<float>(r);
    if (chance.bronzeChance > roll) return CardGrade::Bronze;
    if (chance.bronzeChance + chance.silverChance > roll) return CardGrade::Silver;
    return CardGrade::Gold;
}

CardGrade CardsController::GetCardGrade(ChestGrade chestGrade) {
    // Every chest grade other than Gold uses the basic chances. The text is parsed again on each
    // draw, so a changed configuration applies to the next card.
    const std::string& text = chestGrade == ChestGrade::Gold ? ConfigPrefsController::cardAdvancedChanceString
                                                             : ConfigPrefsController::cardBasicChanceString;
    return GradeForRoll(ParseChance(text), Roll100());
}

std::vector<CardEffect> CardsController::DefensivePool() {
    std::vector<CardEffect> pool{CardEffect::SkillCooldown, CardEffect::ArcherDamage, CardEffect::ExtraWallLife,
                                 CardEffect::TowerDamage};
    if (HasCatapult()) pool.push_back(CardEffect::CatapultDamage);
    return pool;
}

std::vector<CardEffect> CardsController::OffensivePool() {
    std::vector<CardEffect> pool;
    if (HasHeroCard()) pool.push_back(CardEffect::HeroesDamage);
    if (PSC::UnitsTechSpear[0] > 0) pool.push_back(CardEffect::SpearDamage);
    if (PSC::UnitsTechMounted[0] > 0) pool.push_back(CardEffect::CavalryDamage);
    if (PSC::UnitsTechRanged[0] > 0) pool.push_back(CardEffect::JavalineDamage);
    // Added without a condition, so the pool is never empty and PickFrom has something to index.
    pool.push_back(CardEffect::MeleeDamage);
    return pool;
}

std::vector<CardEffect> CardsController::SinglePool() {
    // One pool for both types makes every available effect equally likely. With nothing unlocked,
    // melee is one of five here, while in the chest draw it is the whole offensive half.
    std::vector<CardEffect> pool{CardEffect::MeleeDamage, CardEffect::SkillCooldown, CardEffect::ArcherDamage,
                                 CardEffect::ExtraWallLife, CardEffect::TowerDamage};
    if (HasCatapult()) pool.push_back(CardEffect::CatapultDamage);
    if (HasHeroCard()) pool.push_back(CardEffect::HeroesDamage);
    if (PSC::UnitsTechSpear[0] > 0) pool.push_back(CardEffect::SpearDamage);
    if (PSC::UnitsTechMounted[0] > 0) pool.push_back(CardEffect::CavalryDamage);
    if (PSC::UnitsTechRanged[0] > 0) pool.push_back(CardEffect::JavalineDamage);
    return pool;
}

CardBase CardsController::DrawCard(ChestGrade chestGrade) {
    // Grade, side and effect use the same random stream in this order; swapping them would change
    // the cards a given seed produces. The card is only returned, and it becomes owned through
    // AddOwnedCard.
    const CardGrade grade = GetCardGrade(chestGrade);
    const bool defensive = Roll100() >= 50;
    const CardEffect effect = PickFrom(defensive ? DefensivePool() : OffensivePool());
    MarkDrawn();
    return CardBase(effect, grade);
}

CardBase CardsController::DrawCard(CardGrade cardGrade) {
    const CardEffect effect = PickFrom(SinglePool());
    MarkDrawn();
    return CardBase(effect, cardGrade);
}

void CardsController::EnsureSlots() {
    auto& slots = PSC::cardsActivated;
    // A filled first slot means the set exists and only its gaps are filled. If the first is null,
    // all three are made new, replacing anything the other two held.
    if (slots[0]) {
        for (auto& slot : slots)
            if (!slot) slot = std::make_shared<CardBase>();
        return;
    }
    for (auto& slot : slots) slot = std::make_shared<CardBase>();
}

CardBase& CardsController::Slot(int index) {
    EnsureSlots();
    // An index out of range is clamped, so 5 gives slot 2, whereas SetSlot ignores it. The
    // reference is good only until that slot's object is replaced.
    return *PSC::cardsActivated[static_cast<size_t>(std::clamp(index, 0, 2))];
}

void CardsController::SetSlot(int index, const CardBase& card) {
    if (index < 0 || index > 2) return;
    EnsureSlots();
    // The slot gets its own copy in a new object, so later changes to the caller's card don't
    // reach it.
    PSC::cardsActivated[static_cast<size_t>(index)] = std::make_shared<CardBase>(card);
}

void CardsController::UpdateCards() {
    EnsureSlots();
    cardsArray_.clear();
    // Each slot may hide one owned copy only. With three equal cards owned and one of them
    // slotted, the first copy is hidden and two are listed.
    std::array<bool, 3> matched{};
    const size_t count = std::min(PSC::cardEffectArray.size(), PSC::cardGradeArray.size());
    for (size_t k = 0; k < count; ++k) {
        const CardEffect effect = PSC::cardEffectArray[k];
        const CardGrade grade = PSC::cardGradeArray[k];
        bool hidden = false;
        for (size_t s = 0; s < 3 && !hidden; ++s) {
            const CardBase& slot = *PSC::cardsActivated[s];
            if (!matched[s] && slot.effect != CardEffect::None && slot.effect == effect && slot.grade == grade) {
                matched[s] = true;
                hidden = true;
            }
        }
        if (!hidden) cardsArray_.emplace_back(effect, grade);
    }
}

std::array<CardCount, CardsController::CARD_EFFECTS_PER_TYPE> CardsController::GetFilteredCardData(CardType filter,
                                                                                                   bool filterSelected) {
    std::array<CardCount, CARD_EFFECTS_PER_TYPE> records{};
    for (const CardBase& card : cardsArray_) {
        // Cards of the other type have to be dropped here, because both types share the indices 0
        // to 4.
        if (card.type != filter || card.effect == CardEffect::None) continue;
        const int i = CardBase::GetCardTypeEffectIndex(card.effect);
        const int g = EnumValue(card.grade);
        if (i < 0 || g < 0 || g >= CARD_GRADES) continue;
        CardCount& record = records[static_cast<size_t>(i)];
        if (record.effect == CardEffect::None) {
            record.effect = card.effect;
            record.type = filter;
        }
        record.totalAmmount += 1;
        record.gradeAmmount[static_cast<size_t>(g)] += 1;
    }
    // Removes the whole count of a slotted card's effect and grade, not just one copy. With four
    // more Bronze copies unslotted, one slotted Bronze brings that grade to 0 and lowers the total
    // by 4; other grades of the effect stay.
    if (filterSelected) {
        EnsureSlots();
        for (const auto& slot : PSC::cardsActivated) {
            if (slot->effect == CardEffect::None) continue;
            const int i = CardBase::GetCardTypeEffectIndex(slot->effect);
            const int g = EnumValue(slot->grade);
            if (i < 0 || g < 0 || g >= CARD_GRADES) continue;
            CardCount& record = records[static_cast<size_t>(i)];
            // Only the records of the filtered type hold counts for this effect.
            if (record.effect != slot->effect) continue;
            record.totalAmmount -= record.gradeAmmount[static_cast<size_t>(g)];
            record.gradeAmmount[static_cast<size_t>(g)] = 0;
        }
    }
    return records;
}

CardCount CardsController::GetCardCount(CardEffect effect, CardType type) {
    // Counts come from cardsArray_, so slotted copies are left out as of the last UpdateCards. The
    // type is only copied into the result and filters nothing.
    CardCount count(CARD_GRADES);
    count.effect = effect;
    count.type = type;
    for (const CardBase& card : cardsArray_) {
        const int g = EnumValue(card.grade);
        if (card.effect != effect || g < 0 || g >= CARD_GRADES) continue;
        count.gradeAmmount[static_cast<size_t>(g)] += 1;
        count.totalAmmount += 1;
    }
    return count;
}

void CardsController::ResetActivatedPowers() {
    // The pointer is used untested, so every effect from 1 to 10 needs its case in MultiplierSlot.
    for (int e = 1; e <= 10; ++e) *MultiplierSlot(static_cast<CardEffect>(e)) = 1.0f;
}

void CardsController::SetActivatedPowers() {
    // The amounts below are added on top, so without this reset each call would stack the same
    // cards again.
    ResetActivatedPowers();
    EnsureSlots();
    for (const auto& slot : PSC::cardsActivated) {
        float* target = MultiplierSlot(slot->effect);
        const int g = EnumValue(slot->grade);
        // Percentages of equal effects add up and don't compound: 10 and 20 in two slots give 1 +
        // 0.1 + 0.2 = 1.3. Empty slots have no target and are skipped.
        if (!target || g < 0 || g >= CARD_GRADES) continue;
        *target += ConfigPrefsController::GetCardEffectAmount(slot->effect, slot->grade) * 0.01f;
    }
}

void CardsController::ClearSelectedCards() {
    ResetActivatedPowers();
    EnsureSlots();
    // The slot objects are emptied in place, so references from Slot stay valid. The owned cards
    // aren't touched.
    for (auto& slot : PSC::cardsActivated) {
        slot->grade = CardGrade::Bronze;
        slot->effect = CardEffect::None;
    }
}

void CardsController::DeleteActiveCards() {
    EnsureSlots();
    for (const auto& slot : PSC::cardsActivated) {
        if (slot->effect == CardEffect::None) continue;
        // The event is sent only when an owned copy was really found and removed.
        if (RemoveOwnedCard(slot->effect, slot->grade))
            CardConsumedAnalyticEvent::Instance()->Send(PSC::playerWave(), CardName(slot->grade, slot->effect));
    }
    // One save after the loop covers all removals.
    PSC::SaveCards();
}

void CardsController::AddOwnedCard(const CardBase& card) { AddOwnedCard(card.effect, card.grade); }

void CardsController::AddOwnedCard(CardEffect effect, CardGrade grade) {
    // An empty card never enters the owned lists. The change stays in memory here, and saving is
    // up to the caller.
    if (effect == CardEffect::None) return;
    // Keep the two lists in step even if an earlier fault left them uneven.
    const size_t n = std::min(PSC::cardEffectArray.size(), PSC::cardGradeArray.size());
    PSC::cardEffectArray.resize(n);
    PSC::cardGradeArray.resize(n);
    PSC::cardEffectArray.push_back(effect);
    PSC::cardGradeArray.push_back(grade);
}

bool CardsController::RemoveOwnedCard(CardEffect effect, CardGrade grade) {
    const size_t n = std::min(PSC::cardEffectArray.size(), PSC::cardGradeArray.size());
    // Only the first match goes, and it is erased from both lists at the same index to keep the
    // pairs aligned. False means no such card was owned.
    for (size_t k = 0; k < n; ++k) {
        if (PSC::cardEffectArray[k] != effect || PSC::cardGradeArray[k] != grade) continue;
        PSC::cardEffectArray.erase(PSC::cardEffectArray.begin() + static_cast<std::ptrdiff_t>(k));
        PSC::cardGradeArray.erase(PSC::cardGradeArray.begin() + static_cast<std::ptrdiff_t>(k));
        return true;
    }
    return false;
}

std::string CardsController::CardName(CardGrade grade, CardEffect effect) {
    return std::string(EnumName(grade)) + std::string(EnumName(effect));
}

void CardsController::Awake() {
    EnsureSlots();
    ResetActivatedPowers();
    UpdateCards();
    // Registered last, so whoever finds the controller through the injector meets filled slots and
    // a current card list.
    TarvelInjector::the().SetObject<CardsController>(this);
}

void CardsController::OnDestroy() {
    // Leaves the entry alone if another controller has taken it over.
    if (TarvelInjector::the().InjectInstance<CardsController>() == this)
        TarvelInjector::the().RemoveObject<CardsController>(false);
}

void CardsController::ResetStaticState() {
    // Covers the derived values only; slots and owned cards belong to the player save and keep
    // their contents.
    ResetActivatedPowers();
    cardsArray_.clear();
}
