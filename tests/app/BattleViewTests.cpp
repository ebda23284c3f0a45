// A home wave as the window draws it: the field seen through the battle's own
// camera, the two sides in two colours, fallen soldiers gone, and name tags
// only on the big structures, never over one another.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/HeadlessFrontEnd.h"
#include "battle/CohortSoldier.h"
#include "battle/MainController.h"
#include "battle/TutorialController.h"
#include "content/BattleDisplay.h"
#include "content/DefenceTemplates.h"
#include "content/FrameworkTemplates.h"
#include "content/MainScene.h"
#include "content/SoldierTemplates.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "engine/sdl/DrawList.h"
#include "framework/TarvelInjector.h"
#include "tests/support/HomeBattleContent.h"
#include "tests/support/TempDir.h"

namespace {

struct Seen {
    int framesWithBothSides = 0;
    int player = 0, playerBlue = 0, enemy = 0, enemyRed = 0;   // soldier frames, and those in their side's colour
    float widestSpread = 0;             // screen x between the leftmost and rightmost soldier drawn
    std::set<std::string> tags;
    std::vector<std::string> faults;
};
Seen seen;

// Looks at every frame: the soldiers in the scene and the draw list made of it.
class ViewProbe : public engine::Component {
public:
    void Update() override {
        engine::Camera* cam = engine::Camera::shown();
        if (!cam) return;
        std::vector<engine::Color> player, enemy;
        std::set<uint64_t> deadNow;
        float lo = 1e9f, hi = -1e9f;
        for (CohortSoldier* s : engine::FindObjectsOfType<CohortSoldier>()) {
            if (!s->cohortParent) continue;
            std::vector<engine::SpriteRenderer*> drawn, rings;
            for (auto* r : s->gameObject()->GetComponentsInChildren<engine::SpriteRenderer>()) {
                if (r->isVisible() && r->gameObject()->name == "Body") drawn.push_back(r);
                if (r->isVisible() && r->gameObject()->name == "Shadow") rings.push_back(r);
            }
            if (s->state == CohortSoldierState::Dead) {
                // Gone by the frame after its fall at the latest.
                const uint64_t id = s->gameObject()->GetInstanceID();
                if (!drawn.empty() && deadBefore_.count(id)) Fault("a fallen soldier is still drawn");
                deadNow.insert(id);
                continue;
            }
            if (drawn.empty() || rings.empty()) continue;
            // The figure wears its faction's colours; the ring under it shows the side.
            (s->IsPlayerSide() ? player : enemy).push_back(rings.front()->color);
            const engine::Vec3 at = cam->WorldToScreenPoint(drawn.front()->center());
            const float x = s->transform()->position().x;
            if (x > -5 && x < 40) {   // on the field between the wall and the enemy's arrival
                if (at.x < 0 || at.x > 1280 || at.y < 0 || at.y > 720) Fault("a soldier on the field is off screen");
                lo = std::min(lo, at.x);
                hi = std::max(hi, at.x);
            }
        }
        for (const auto& c : player) seen.playerBlue += c.b > c.r + 0.3f ? 1 : 0;
        for (const auto& c : enemy) seen.enemyRed += c.r > c.b + 0.3f ? 1 : 0;
        seen.player += static_cast<int>(player.size());
        seen.enemy += static_cast<int>(enemy.size());
        if (!player.empty() && !enemy.empty()) ++seen.framesWithBothSides;
        deadBefore_ = std::move(deadNow);
        if (hi > lo) seen.widestSpread = std::max(seen.widestSpread, hi - lo);

        std::vector<engine::Rect> tags;
        for (const auto& item : engine::BuildDrawList(1280, 720).items) {
            if (!item.label) continue;
            for (const auto& r : tags)
                if (r.x < item.rect.x + item.rect.width && item.rect.x < r.x + r.width && r.y < item.rect.y + item.rect.height &&
                    item.rect.y < r.y + r.height)
                    Fault("two name tags overlap");
            tags.push_back(item.rect);
            seen.tags.insert(item.text);
        }
    }

private:
    std::set<uint64_t> deadBefore_;
    static void Fault(const std::string& what) {
        if (seen.faults.size() < 5) seen.faults.push_back(what);
    }
};

class BattleView : public ::testing::Test {
protected:
    void SetUp() override {
        seen = {};
        testsupport::RegisterHomeBattleWithProbe<ViewProbe>();
    }
    void TearDown() override {
        engine::Resources::ClearTemplates();
        engine::SceneManager::ClearRegistry();
        TarvelInjector::ResetForTests();
        TutorialController::forceTutorialDone = false;
    }
    test::TempDir dir;
};

TEST_F(BattleView, AHomeWaveShowsBothSidesApartInTheirColoursWithoutNameTags) {
    app::HeadlessFrontEnd frontEnd(1280, 720);
    app::Options o;
    o.dataDir = dir.File("data");
    o.seed = 3;
    o.headless = true;
    std::string script = "frames 40\ntap ButtonPressNextWave\n";
    for (int i = 0; i < 6; ++i) script += "wait 4\ntap ButtonPressSpawnDefenceMeelee\n";
    o.script = dir.Write("script.txt", script + "wait 30\nquit\n");
    const app::RunResult r = app::RunGame(o, frontEnd, "MainScene");
    ASSERT_EQ(r.exitCode, 0) << r.message;

    for (const auto& f : seen.faults) ADD_FAILURE() << f;
    EXPECT_GT(seen.framesWithBothSides, 30) << "both sides were on the field together";
    EXPECT_GT(seen.playerBlue, seen.player * 9 / 10) << seen.playerBlue << " of " << seen.player;
    EXPECT_GT(seen.enemyRed, seen.enemy * 9 / 10) << seen.enemyRed << " of " << seen.enemy;
    EXPECT_GT(seen.widestSpread, 200) << "soldiers at different x are drawn apart";
    // The art shows what each structure is: no name tag is written over the field.
    for (const auto& t : seen.tags) ADD_FAILURE() << "a tag on " << t;
}

} // namespace
