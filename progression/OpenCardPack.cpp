#include "progression/OpenCardPack.h"

#include "engine/Engine.h"
#include "progression/CardsController.h"
#include "progression/StoreServices.h"

void OpenCardPack::Initialize(ChestGrade grade, const std::vector<CardBase>& cardsDrawn) {
    chestGrade = grade;
    drawn = cardsDrawn;
    if (auto* layers = store::Find<UILayersController>()) layer = layers->AddLayer(gameObject(), false);
    const bool gold = grade == ChestGrade::Gold;
    if (lit) lit->sprite = gold ? goldPackLit : woodPackLit;
    if (back) back->sprite = gold ? goldPackBack : woodPackBack;
    for (int i = 0; i < kCards; ++i) {
        if (auto* t = cardTexts[static_cast<size_t>(i)].get())
            t->text = i < static_cast<int>(drawn.size()) ? CardsController::CardName(drawn[static_cast<size_t>(i)].grade, drawn[static_cast<size_t>(i)].effect) : "";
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
