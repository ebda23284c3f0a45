// The arrow rain: what its arrows stick on by screen, their damage, and a
// rain dropped over an attacker.
#include "tests/battle/DefenceFixture.h"

#include "battle/ArrowsShower.h"
#include "battle/PowerArrowBehaviour.h"

namespace defences_test {
namespace {

TEST(PowerArrowSticks, ByScreenAndTag) {
    struct Case { const char* tag; int screen; bool sticks; };
    // The same tag can give opposite answers: the attack receiver holds arrows on screens 1 and 5
    // but not on 3, the defence receiver on 3 but not on 1.
    const Case cases[] = {
        {"ArrowReceiverAttack", 1, true},   {"ArrowReceiverAttack", 5, true},  {"ArrowReceiverAttack", 3, false},
        {"ArrowReceiverDefence", 3, true},  {"ArrowReceiverDefence", 1, false}, {"Floor", 0, true},
        {"Floor", 3, true},                 {"ArrowDefence", 1, false},        {"JavalineGate", 1, false},
        {"Gate", 1, false},
    };
    for (const auto& c : cases) EXPECT_EQ(PowerArrowBehaviour::SticksOn(c.tag, c.screen), c.sticks) << c.tag << " " << c.screen;
}

class ArrowRainTest : public DefenceField {};

TEST_F(ArrowRainTest, DamageUsesTheBoughtLevelOnly) {
    // Level 3 gives 8 + 6 * 3 = 26. The cards installed next carry a 4, which must not show in the
    // result.
    PlayerSaveController::GeneralTechPowers_ArchersShower = 3;
    CardsHooks::Install(std::make_shared<FixedCards>(4.0f));
    EXPECT_FLOAT_EQ(PowerArrowBehaviour::RainDamage(), 8.0f + 6.0f * 3);
}

TEST_F(ArrowRainTest, RainOverAnAttackerHurtsItAndTheRainGoes) {
    SetScreen(1);
    CohortSoldier* s = Attacker({20, 0, 0}, 10000);
    Hold(s, {20, 0, 0});
    // Held as a Ref so that it tests false once the rain is destroyed, which the last check relies
    // on; a plain pointer would dangle.
    engine::Ref<ArrowsShower> rain =
        engine::Resources::Instantiate("Powers/ArrowsShower", {20, 0.05f, 0}, engine::Quaternion::identity())
            ->GetComponent<ArrowsShower>();
    const float lifetime = rain->timeToDestroy;
    game->StepSeconds(1.5f);
    const float lost = 10000 - s->statsHP;
    EXPECT_GT(lost, 0.0f);
    // Each hit takes the full RainDamage, so the loss has to be a whole multiple of it, however
    // many arrows struck.
    EXPECT_NEAR(std::fmod(lost, PowerArrowBehaviour::RainDamage()), 0.0f, 1e-2f);
    int stuck = 0;
    for (auto& a : rain->arrowsArray) stuck += (a && a->isStucked()) ? 1 : 0;
    EXPECT_EQ(stuck, static_cast<int>(rain->arrowsArray.size())) << "every arrow met a hit box or the floor";
    // The whole lifetime is waited on top of the 1.5 s already run, so this ends well past the
    // rain's destruction.
    game->StepSeconds(lifetime);
    EXPECT_FALSE(rain);
}

} // namespace
} // namespace defences_test
