/*
 * Checks the start of crash reporting, the point from which log lines are kept, and the details
 * attached to reports. The dependency check runs on a worker, and its answer takes effect on the
 * main thread in a later frame, so the cases wait for the worker and then step. Lines sent before
 * a successful start are dropped. The custom keys and the low-memory handler do not depend on that
 * success.
 */
#include "services/CrashReporterManager.h"

#include <gtest/gtest.h>

#include "tests/support/StartupTestSupport.h"

namespace {

class CrashReporterManagerTest : public startup_test::StartupTest {
protected:
    CrashReporterManager* Make() {
        auto* m = engine::GameObject::Create("CrashReporterManager")->AddComponent<CrashReporterManager>();
        Step();
        return m;
    }
};

TEST_F(CrashReporterManagerTest, TheSdkAnswerReachesTheLoaderOnTheMainThread) {
    // Holding the check keeps the SDK from coming up, so the first SendLog surely falls into the
    // window where lines are dropped.
    platform::CrashReports::HoldChecks(true);
    auto* m = Make();
    m->StartLoading(true);
    m->SendLog("before the start");
    platform::CrashReports::HoldChecks(false);
    platform::CrashReports::WaitIdle();
    EXPECT_FALSE(m->IsLoaded) << "the worker only hands the answer over";
    game().Step();
    EXPECT_TRUE(m->IsLoaded);
    EXPECT_TRUE(m->IsAvailable);
    m->SendLog("breadcrumb");
    engine::Log::Warning("something odd");
    auto lines = platform::CrashReports::Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "before the start"), 0) << "dropped before the SDK is up";
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "breadcrumb"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "something odd"), 1) << "warnings join the log trail";
}

TEST_F(CrashReporterManagerTest, AFailedCheckStillSetsTheKeysWhenLoadingEnds) {
    settingsJson_ = R"({"device": {"model": "Tablet 7", "uniqueId": "device-42"}, "app": {"version": "1.2.3"}})";
    UseSettings(settingsJson_);
    platform::CrashReports::SetDependenciesAvailable(false);
    auto* m = Make();
    m->StartLoading(true);
    Step(2);
    EXPECT_TRUE(m->IsLoaded);
    EXPECT_FALSE(m->IsAvailable);
    EXPECT_TRUE(platform::CrashReports::CustomKeys().empty());
    // The keys are written on this event, not when the check ends, which is why they were still
    // empty one line earlier.
    DependencyLoader::OnLoaderFinished.Invoke();
    auto keys = platform::CrashReports::CustomKeys();
    EXPECT_EQ(keys["DeviceModel"], "Tablet 7");
    EXPECT_EQ(keys["AppVersion"], "1.2.3");
    EXPECT_EQ(keys["ConectivityAvailable"], "False");
    EXPECT_EQ(keys["CanRequestAds"], "True");
    EXPECT_EQ(platform::CrashReports::UserId(), "device-42");
    m->SendLog("dropped");
    EXPECT_TRUE(platform::CrashReports::Lines().empty());
    // The low-memory handler is there all the same.
    platform::CrashReports::RaiseLowMemory();
    auto lines = platform::CrashReports::Lines();
    // These two lines get through although SendLog has just dropped its text in the same state.
    // The checks on them compare only the prefix, because the memory figures vary.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("UsedMemory: ", 0), 0u);
    EXPECT_EQ(lines[1].rfind("UsedMemory After CleanUp: ", 0), 0u);
    EXPECT_EQ(platform::CrashReports::Collections(), 1);
}

TEST_F(CrashReporterManagerTest, FocusChangesAreBreadcrumbs) {
    auto* m = Make();
    m->StartLoading(true);
    Step(2);
    // The focus change is logged without a frame step in between.
    game().engine().SetFocus(false);
    auto lines = platform::CrashReports::Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "OnApplicationFocus: False");
}

} // namespace
