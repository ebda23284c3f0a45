// The boulder rain: its boulders fall on the aimed point, hurt the player's
// enemies (siege soldiers the more), sound once, and the rain goes after its
// lifetime once all have landed; in an invasion it comes from the other side.
#include "tests/battle/DefenceFixture.h"

#include "battle/BouldersShower.h"
#include "battle/PowerBoulderBehaviour.h"
#include "engine/AudioMixer.h"
#include "engine/Rigidbody.h"

namespace defences_test {
namespace {

class BoulderRainTest : public DefenceField {
protected:
    // The yaw turns the whole rain about the vertical axis, which is how a test chooses the side
    // it comes from: 0 for the player's, 180 for an invasion.
    BouldersShower* Rain(engine::Vec3 at, float yaw = 0) {
        auto* go = engine::Resources::Instantiate("Powers/BouldersShower", at, engine::Quaternion::Euler(0, yaw, 0));
        return go->GetComponent<BouldersShower>();
    }
};

// The card factor of 3 is there to be ignored: had RainDamage applied it, the result would be
// three times the expected base plus level share.
TEST_F(BoulderRainTest, DamageComesFromTheEventLevelAndNoCard) {
    PlayerSaveController::GeneralTechPowers_CatapultsShower = 2;
    CardsHooks::Install(std::make_shared<FixedCards>(3.0f));
    EXPECT_FLOAT_EQ(PowerBoulderBehaviour::RainDamage(),
                    ConfigPrefsController::generalPowerBouldersDamageBase +
                        ConfigPrefsController::generalPowerBouldersDamagePerLevel *
                            static_cast<float>(PlayerSaveController::UpgradeCatapultShowerLevel()));
}

// The health of 10000 keeps all three alive through the rain, so that the loss of each is the
// plain sum of the hits it took. How many boulders strike a soldier is not fixed, hence the checks
// on multiples rather than on one number.
TEST_F(BoulderRainTest, FallsOnTheTargetHurtingEnemiesAndSiegeTheMore) {
    SetScreen(1);
    PlayerSaveController::isSfx = true;
    CohortSoldier* soldier = Attacker({20, 0, 0}, 10000);
    CohortSoldier* ram = Attacker({20, 0, 1.0f}, 10000, soldiers_test::kRam);
    CohortSoldier* friendly = Defender({20, 0, -1.0f}, 10000);
    Hold(soldier, {20, 0, 0});
    Hold(ram, {20, 0, 1.0f});
    Hold(friendly, {20, 0, -1.0f});
    // Clears sounds already played, so the counts of 1 below belong to this rain alone.
    engine::Mixer::ClearHistory();
    engine::Ref<BouldersShower> rain = Rain({20, 0.05f, 0});
    const size_t boulders = rain->bouldersRigidbodyArray.size();
    ASSERT_GE(boulders, 2u);
    // The rain is tested before its flag is read, because the Ref turns false if the object goes
    // early.
    ASSERT_TRUE(game->StepUntil([&] { return rain && rain->allStucked; }, 90));
    const float d = PowerBoulderBehaviour::RainDamage();
    const float lostSoldier = 10000 - soldier->statsHP;
    const float lostRam = 10000 - ram->statsHP;
    EXPECT_GT(lostSoldier, 0.0f);
    // A loss made of whole boulders leaves no remainder: three hits of d lose 3d, and fmod gives
    // about 0. The ram is measured against its own larger unit, with the siege bonus included.
    EXPECT_NEAR(std::fmod(lostSoldier, d), 0.0f, 1e-2f) << "whole boulders of plain damage";
    EXPECT_NEAR(std::fmod(lostRam, d * (1 + ConfigPrefsController::bonusBigAmmoVsSiege)), 0.0f, 1e-1f);
    EXPECT_GT(lostRam, lostSoldier);
    EXPECT_FLOAT_EQ(friendly->statsHP, 10000) << "the player's own soldiers are spared";
    EXPECT_EQ(engine::Mixer::PlayCount("Sounds/Battle/PowerBoulderHit"), 1) << "one landing sound per rain";
    EXPECT_EQ(engine::Mixer::PlayCount("Sounds/Battle/PowerBoulderStart"), 1);

    // The lifetime counts from the moment all boulders have landed, which is where the wait above
    // stopped. The rain must still exist 0.1 s before the end and be gone 0.1 s after it.
    const float lifetime = rain->timeToDestroy;
    game->StepSeconds(lifetime - 0.1f);
    EXPECT_TRUE(rain);
    game->StepSeconds(0.2f);
    EXPECT_FALSE(rain);
}

// The same target is used with both yaws, so the sign of the sideways speed shows the turn alone.
// The downward speed must be over 15 either way, as turning about the vertical axis leaves it
// unchanged.
TEST_F(BoulderRainTest, InvasionRainIsTurnedAndPushedTheOtherWay) {
    for (int screen : {1, 3}) {
        SetScreen(screen);
        up->cohortsEnemyArray.clear();
        const float yaw = screen == 3 ? 180.0f : 0.0f;
        BouldersShower* rain = Rain({20, 0.05f, 0}, yaw);
        game->Step(2);
        for (auto& b : rain->bouldersRigidbodyArray) {
            ASSERT_TRUE(b);
            if (screen == 3) EXPECT_LT(b->velocity.x, 0.0f);
            else EXPECT_GT(b->velocity.x, 0.0f);
            EXPECT_LT(b->velocity.y, -15.0f);
        }
        // Destruction takes effect in a step, so the first rain is cleared away before the next
        // screen gets its own.
        engine::Destroy(rain->gameObject());
        game->Step();
    }
}

// The contact is made with an enemy's hit box, a thing arrows do react to. The boulder must stay
// free, and so must its entry in the rain's own list: the front boulder is index 0 there.
TEST_F(BoulderRainTest, BoulderTouchingAnythingButTheFloorIsIgnored) {
    SetScreen(1);
    CohortSoldier* s = Attacker({20, 0, 0}, 1000);
    BouldersShower* rain = Rain({20, 0.05f, 0});
    auto* boulder = rain->bouldersRigidbodyArray.front()->GetComponent<PowerBoulderBehaviour>();
    boulder->OnTriggerEnter(s->arrowReceiverColider->gameObject()->GetComponent<engine::Collider>());
    EXPECT_FALSE(boulder->isStucked);
    EXPECT_FALSE(rain->IsStucked()[0]);
}

} // namespace
} // namespace defences_test
