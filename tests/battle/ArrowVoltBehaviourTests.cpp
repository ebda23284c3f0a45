// Bolts: the ammunition bonus by target, hits only on attackers' hit boxes,
// sticking in the floor or in the first soldier, and the flying lifetime.
#include "tests/battle/DefenceFixture.h"

#include "battle/ArrowVoltBehaviour.h"
#include "battle/CohortSoldierArrowReceiver.h"

namespace defences_test {
namespace {

// The defaults are restored before the bonuses are read, so values left by another test cannot
// leak in. Each ammunition gains against one kind of target only: with a bonus of 0.5, small bolts
// deal 10 x 1.5 = 15 to soldiers and a plain 10 to siege.
TEST(ArrowVoltHitDamage, AmmunitionBonusByTarget) {
    ConfigPrefsController::ResetToDefaults();
    const float big = ConfigPrefsController::bonusBigAmmoVsSiege;
    const float small = ConfigPrefsController::bonusSmallAmmoVsSoldier;
    struct Case { TowerAmmoType ammo; bool siege; float expected; };
    const Case cases[] = {
        {TowerAmmoType::Big, true, 10 * (1 + big)},
        {TowerAmmoType::Big, false, 10},
        {TowerAmmoType::Small, true, 10},
        {TowerAmmoType::Small, false, 10 * (1 + small)},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(ArrowVoltBehaviour::HitDamage(10, c.ammo, c.siege), c.expected);
}

class VoltTest : public DefenceField {
protected:
    // Gives a bolt that has not been shot, so that a test can feed it contacts by hand. The base
    // damage is 10; stuckInSoldiers chooses between passing through soldiers and stopping in the
    // first one.
    ArrowVoltBehaviour* Bolt(bool stuckInSoldiers, TowerAmmoType ammo = TowerAmmoType::Small) {
        auto* go = engine::Resources::Instantiate(ammo == TowerAmmoType::Big ? "Towers/Volts/VoltBig" : "Towers/Volts/VoltSmall");
        auto* volt = go->GetComponent<ArrowVoltBehaviour>();
        volt->stuckInSoldiers = stuckInSoldiers;
        volt->ArrowATK(10);
        volt->ammoType = ammo;
        return volt;
    }
    // The hit box is a separate object from the soldier, and it is the one a bolt reacts to, so
    // contacts have to be made with its collider.
    static engine::Collider* ReceiverOf(CohortSoldier* s) {
        return s->arrowReceiverColider->gameObject()->GetComponent<engine::Collider>();
    }
};

// The defender is touched between the two attackers, which shows that an ignored hit box neither
// stops the bolt nor uses it up for the next target. Attacker a is touched again at the end, since
// only a soldier already known to be hurt by this bolt proves that sticking ended its damage.
TEST_F(VoltTest, PassesThroughAttackersUntilTheFloor) {
    SetScreen(1);
    CohortSoldier* a = Attacker({5, 0, 0});
    CohortSoldier* b = Attacker({6, 0, 0});
    CohortSoldier* d = Defender({7, 0, 0});
    ArrowVoltBehaviour* bolt = Bolt(false);
    const float hpA = a->statsHP, hpB = b->statsHP, hpD = d->statsHP;
    bolt->OnTriggerEnter(ReceiverOf(a));
    bolt->OnTriggerEnter(ReceiverOf(d));
    bolt->OnTriggerEnter(ReceiverOf(b));
    EXPECT_FLOAT_EQ(a->statsHP, hpA - 15);   // small ammunition against soldiers: +50 %
    EXPECT_FLOAT_EQ(b->statsHP, hpB - 15);
    EXPECT_FLOAT_EQ(d->statsHP, hpD) << "defenders' hit boxes are ignored";
    EXPECT_FALSE(bolt->isStucked);
    bolt->OnTriggerEnter(floor->GetComponent<engine::Collider>());
    EXPECT_TRUE(bolt->isStucked);
    bolt->OnTriggerEnter(ReceiverOf(a));
    EXPECT_FLOAT_EQ(a->statsHP, hpA - 15) << "a stuck bolt hurts nobody";
}

TEST_F(VoltTest, StopsInTheFirstSoldierWhenMadeTo) {
    SetScreen(1);
    CohortSoldier* a = Attacker({5, 0, 0});
    CohortSoldier* b = Attacker({6, 0, 0});
    ArrowVoltBehaviour* bolt = Bolt(true, TowerAmmoType::Big);
    // Starts the bolt 0.3 off in x and 0.2 off in z from the soldier, so that the zero local
    // offsets checked below show it was pulled onto the hit box's axis. The height is left
    // unchecked.
    bolt->transform()->SetPosition({5.3f, 0.8f, 0.2f});
    bolt->OnTriggerEnter(ReceiverOf(a));
    bolt->OnTriggerEnter(ReceiverOf(b));
    EXPECT_TRUE(bolt->isStucked);
    EXPECT_FLOAT_EQ(b->statsHP, 100);
    EXPECT_EQ(bolt->transform()->parent(), a->arrowReceiverColider->transform());
    EXPECT_FLOAT_EQ(bolt->transform()->localPosition.x, 0.0f);
    EXPECT_FLOAT_EQ(bolt->transform()->localPosition.z, 0.0f);
    // The collider and the rigid body are looked for only after a step, when their removal has
    // taken effect. Without them the stuck bolt can no longer cause contacts or be moved by
    // physics.
    game->Step();
    EXPECT_EQ(bolt->GetComponent<engine::Collider>(), nullptr);
    EXPECT_EQ(bolt->GetComponent<engine::Rigidbody>(), nullptr);
}

// The two waits bracket the lifetime of 1.0 s: the bolt is there after 0.9 s and gone after 1.1 s.
// The lifetime is shortened before StartShoot, so it is in place when the flight begins.
TEST_F(VoltTest, FlyingBoltGoesWhenItsLifetimeRunsOut) {
    SetScreen(1);
    engine::Ref<ArrowVoltBehaviour> bolt = Bolt(false);
    bolt->timeToDestroyNotStucked = 1.0f;
    bolt->transform()->SetPosition({0, 5, 0});   // clear of the floor, flying along x
    bolt->StartShoot(TowerAmmoType::Small);
    game->StepSeconds(0.9f);
    EXPECT_TRUE(bolt);
    game->StepSeconds(0.2f);
    EXPECT_FALSE(bolt);
}

} // namespace
} // namespace defences_test
