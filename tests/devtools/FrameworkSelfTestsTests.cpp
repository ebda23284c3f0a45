// The framework self-test scene writes exactly the lines a sound framework gives.
#include <gtest/gtest.h>

#include "content/DevTools.h"
#include "devtools/FrameworkSelfTests.h"
#include "engine/Log.h"
#include "framework/TarvelPool.h"
#include "tests/support/HeadlessGame.h"

namespace {

// Keeps only Info lines, so a warning or an error does not shift the comparison with the expected
// sequence.
std::vector<std::string> Lines(const engine::LogCapture& log) {
    std::vector<std::string> out;
    for (const auto& e : log.Entries())
        if (e.level == engine::LogLevel::Info) out.push_back(e.text);
    return out;
}

} // namespace

TEST(FrameworkSelfTests, TheSceneLogsTheExpectedLines) {
    test::HeadlessGame game;
    content::RegisterDevTools();
    engine::LogCapture log;
    game.LoadScene(content::kDebugTestScene);
    game.Step(2);
    // Taken from the class itself, so its text can change without an edit to the list below.
    const std::string live = LiveReferenceTestValue().stringValue;
    // The order counts. The callback limited to two calls appears under the first two dispatches,
    // the single one under the first alone, and the last dispatch stays silent because the
    // unlimited callback was removed before it.
    std::vector<std::string> expected = {
        "3.14", "RGBA(1.000, 0.000, 0.000, 1.000)", "Testing asset injection", "Injected by type", "Injected by key",
        "Testing delegated injection", "3.14", "RGBA(1.000, 0.000, 0.000, 1.000)", "Testing live reference injection",
        "This is called only the first time: " + live, live, live, live,
        "Testing live reference injection all removal", "No logs should be done between this two lines",
        "-- Starting Test --", "-- Dispatch --", "This event is called every time the signal is dispatched",
        "This event is called twice and then removed",
        "This event is called only once and then remove on a signal dispatch", "-- Dispatch --",
        "This event is called every time the signal is dispatched", "This event is called twice and then removed",
        "-- Dispatch --", "This event is called every time the signal is dispatched",
        "-- Removing infinite callback --", "-- Dispatch --", "-- Test end --",
    };
    std::vector<std::string> lines = Lines(log);
    // Lines about the preferences do not come from the self-tests and would shift the comparison.
    std::erase_if(lines, [](const std::string& l) { return l.find("Preferences") != std::string::npos; });
    // Has to come before the resize, which would fill a short list with empty strings. On a longer
    // list the resize cuts off whatever was logged after the self-tests.
    ASSERT_GE(lines.size(), expected.size());
    lines.resize(expected.size());
    EXPECT_EQ(lines, expected);

    // A second after the start the timed value arrives, and both queued callbacks hear it.
    log.Clear();
    game.StepSeconds(1.2f);
    int timed = 0;
    // A match adds 1, so a total of 2 means both callbacks were called once the value arrived.
    for (const auto& l : Lines(log)) timed += l == TimedTestValue().stringValue;
    EXPECT_EQ(timed, 2);
}

TEST(FrameworkSelfTests, ThePoolSpawnsFourAndReusesOneThatLeftTheVolume) {
    test::HeadlessGame game;
    content::RegisterDevTools();
    game.LoadScene(content::kDebugTestScene);
    game.Step(1);
    auto* pool = engine::GameObject::Find("SpawnerBehaviour")->GetComponent<TarvelPool>();
    // Long enough for all four spawns; the later check finds the same count, so objects that left
    // were reused and not added to.
    game.StepSeconds(2.2f);
    EXPECT_EQ(pool->poolObjects().size(), 4u);
    game.StepSeconds(3.0f);   // they fly 1 unit a second out of a 4-unit volume and come back
    EXPECT_EQ(pool->poolObjects().size(), 4u);
    int active = 0;
    // An entry may be empty, hence the test of p before it is used.
    for (const auto& p : pool->poolObjects()) active += p && p->gameObject()->activeSelf();
    // How many are active depends on the moment, so only one is demanded; a pool that never reused
    // an object would have none left by now.
    EXPECT_GE(active, 1);
}
