#include "progression/OpenCardPack.h"

#include "engine/Engine.h"
#include "progression/StoreServices.h"

namespace {
const char* const kEffectNames[] = {"None",        "HeroesDamage", "MeleeDamage",    "JavalineDamage",
                                    "SpearDamage", "CavalryDamage", "ArcherDamage",  "TowerDamage",
                                    "CatapultDamage", "SkillCooldown", "ExtraWallLife"};
const char* const kGradeNames[] = {"Bronze", "Silver", "Gold"};
} // namespace

std::string OpenCardPack::CardName(const CardBase& card) {
    const int e = static_cast<int>(card.effect), g = static_cast<int>(card.grade);
    return std::string(e >= 0 && e <= 10 ? kEffectNames[e] : "None") + "_" + (g >= 0 && g <= 2 ? kGradeNames[g] : "");
}

void OpenCardPack::Initialize(ChestGrade grade, const std::vector<CardBase>& cardsDrawn) {
    chestGrade = grade;
    drawn = cardsDrawn;
    if (auto* layers = store::Find<UILayersController>()) layer = layers->AddLayer(gameObject(), false);
    const bool gold = grade == ChestGrade::Gold;
    if (lit) lit->sprite = gold ? goldPackLit : woodPackLit;
    if (back) back->sprite = gold ? goldPackBack : woodPackBack;
    for (int i = 0; i < kCards; ++i) {
        if (auto* t = cardTexts[static_cast<size_t>(i)].get())
            t->text = i < static_cast<int>(drawn.size()) ? CardName(drawn[static_cast<size_t>(i)]) : "";
        if (auto* c = cards[static_cast<size_t>(i)].get()) c->SetActive(false);
        if (auto* p = particles[static_cast<size_t>(i)].get()) p->SetActive(false);
    }
    if (closeButton) closeButton->SetActive(false);
    stop = false;
    opened = false;
}

void OpenCardPack::AnimationInit() {
    engine::Time::SetTimeScale(1.0f);
    shakeClock_ = 0;
}

void OpenCardPack::Update() {
    if (opened) return;
    shakeClock_ += engine::Time::deltaTime();
    if (shakeClock_ < kShakeEvery) return;
    shakeClock_ = 0;
    if (!stop) return;
    // The shake that was running ends: the box opens and the cards turn over.
    opened = true;
    if (box) box->SetActive(false);
    for (int i = 0; i < kCards; ++i) {
        if (auto* c = cards[static_cast<size_t>(i)].get()) c->SetActive(true);
        const bool gold = i < static_cast<int>(drawn.size()) && drawn[static_cast<size_t>(i)].grade == CardGrade::Gold;
        if (auto* p = particles[static_cast<size_t>(i)].get()) p->SetActive(gold);
    }
    store::Sound(SfxUI::OpenChest);
    if (closeButton) closeButton->SetActive(true);
}

void OpenCardPack::StopAnimationInit() { stop = true; }

void OpenCardPack::Close() {
    if (auto* layers = store::Find<UILayersController>()) layers->CloseOwnLayer(layer);
    engine::Destroy(gameObject());
}
