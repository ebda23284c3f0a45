/*
 * Fills the reward screen and hands the rewards to the player. PopulateRewards merges the cards in
 * gold, silver, bronze order, builds a widget for each, sets the counters and schedules the
 * staggered pop-ins. It then calls Grant in the same call, so the player owns the rewards before
 * the animations have played out, and closing the screen early loses nothing.
 */
#include "progression/ChestRewardUI.h"

#include <algorithm>

#include "battle/UIController.h"
#include "engine/Numbers.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Tween.h"
#include "framework/TarvelInjector.h"
#include "map/UIMapController.h"
#include "progression/CardUI.h"
#include "progression/CardsController.h"
#include "progression/ClaimChestBehaviour.h"
#include "progression/UpgradeWindowHooks.h"
#include "state/PlayerSaveController.h"

using PSC = PlayerSaveController;

// Up to two cards all go to the second lane. From three on, the first lane takes half rounded down
// plus one: 3 cards split 2 and 1, 4 split 3 and 1, 5 split 3 and 2.
int ChestRewardUI::FirstLaneCount(int count) { return count > 2 ? count / 2 + 1 : 0; }

void ChestRewardUI::PopulateRewards(const std::vector<CardBase>& goldCards, const std::vector<CardBase>& silverCards,
                                    const std::vector<CardBase>& bronzeCards, int gold, int gems, int potions) {
    std::vector<CardBase> all = goldCards;
    all.insert(all.end(), silverCards.begin(), silverCards.end());
    all.insert(all.end(), bronzeCards.begin(), bronzeCards.end());

    // The pop-ins play one after another, in real time: the game may still be frozen.
    float at = 0.0f;
    // Each object starts at scale zero and waits for those before it. The shared delay grows per
    // call, so with a step of 0.15 the first three start at 0, 0.15 and 0.3 seconds.
    auto popIn = [this, &at](engine::GameObject* go) {
        go->transform()->localScale = engine::Vec3{0, 0, 0};
        engine::Tween::Scale(go->transform(), 1.0f, timeBetweenTweens)
            .SetDelay(at)
            .SetEase(engine::Ease::OutBack)
            .SetUpdate(true)
            .SetTarget(go);
        at += timeBetweenTweens;
    };

    const int count = static_cast<int>(all.size());
    const int first = FirstLaneCount(count);
    for (int i = 0; i < count; ++i) {
        engine::GameObject* lane = (i < first ? CardsFirstLaneParent : CardsSecondLaneParent).get();
        // A card with no lane or widget is just not drawn; it stays in the list that Grant
        // receives.
        if (!lane) continue;
        lane->SetActive(true);
        engine::GameObject* widget = engine::Resources::Instantiate(CardsController::DEFAULT_CARD_PATH, lane->transform());
        if (!widget) continue;
        const CardBase& card = all[static_cast<size_t>(i)];
        if (auto* ui = widget->GetComponent<CardUI>()) ui->SetData(card.effect, card.grade, card.type, 1, true, true);
        cardWidgets.emplace_back(widget);
        popIn(widget);
    }
    if (count == 0)
        if (engine::GameObject* area = CardsGeneralParent.get()) area->SetActive(false);

    auto counter = [&popIn](engine::Ref<engine::GameObject>& object, engine::Ref<engine::Text>& label, int amount) {
        if (engine::Text* t = label.get()) t->text = std::to_string(amount);
        engine::GameObject* go = object.get();
        if (!go) return;
        go->SetActive(amount > 0);
        if (amount > 0) popIn(go);
    };
    counter(GemsCounter, GemsCounterLabel, gems);
    counter(GoldCounter, GoldCounterLabel, gold);
    counter(PotionsCounter, PotionsCounterLabel, potions);

    Grant(all, gold, gems, potions);
}

void ChestRewardUI::Grant(const std::vector<CardBase>& all, int gold, int gems, int potions) {
    if (granted_) return;
    // Set before anything is given, so populating the screen again cannot add the rewards twice.
    granted_ = true;
    if (claimId != 0) {
        // A pending claim grants exactly once, whoever reaches it first.
        ClaimChestBehaviour::GrantClaim(claimId);
    } else {
        // Without a claim the passed rewards are given directly. AddOwnedCard does not save, so
        // SaveCards follows once all of them are in.
        for (const CardBase& card : all) CardsController::AddOwnedCard(card);
        PSC::AddGems(gems);
        PSC::playerXpPotions(PSC::playerXpPotions() + potions);
        PSC::AddMoney(gold);
        PSC::SaveCards();
    }
    if (UIController* display = UpgradeWindowHooks::Display()) display->UpdateUIGems(false);
    if (auto* map = TarvelInjector::the().InjectInstance<UIMapController>()) {
        map->UpdateUIGems(false);
        map->UpdateTopStats();
    }
}

void ChestRewardUI::Close() { engine::Destroy(gameObject()); }
