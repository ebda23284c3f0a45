/*
 * Runs a loader over fake managers and checks in what order they start, what progress it shows and
 * when it says it has finished. MakeLoader builds the loader with its fakes as children, the first
 * game step starts the first one, and each report, sent at once or by a test through Report(),
 * moves the loader on to the next. SetUp clears the static start list and counts the finished
 * event. The last two tests work on the order data and the catalog that turns it into managers.
 */
#include "framework/DependencyLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "engine/Log.h"
#include "framework/StartupManagerCatalog.h"
#include "tests/support/StartupTestSupport.h"

namespace {

// A manager whose report the test controls.
class FakeLoadable : public ILoadable {
public:
    // OnDemand leaves StartLoading without a report, so the loader waits there until the test
    // calls Report().
    enum class Mode { Succeed, Fail, OnDemand };
    Mode mode = Mode::Succeed;
    int starts = 0;
    bool lastFlag = false;
    static inline std::vector<std::string> startOrder;

    void StartLoading(bool allDependenciesReady) override {
        ++starts;
        lastFlag = allDependenciesReady;
        // Recorded before the report, because FinishedLoading can start the next manager inside
        // this very call. Recorded afterwards, three managers that report at once would be listed
        // in reverse.
        startOrder.push_back(Id);
        if (mode == Mode::Succeed) FinishedLoading(true);
        if (mode == Mode::Fail) FinishedLoading(false);
    }
    void Report(bool ok) { FinishedLoading(ok); }
};

class DependencyLoaderTest : public startup_test::StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        FakeLoadable::startOrder.clear();
        DependencyLoader::OnLoaderFinished.Add([this] { ++finished; });
    }

    // A loader with one fake per mode, built under one scope so fields are set before the hooks.
    DependencyLoader* MakeLoader(const std::vector<FakeLoadable::Mode>& modes) {
        engine::Engine::BuildScope scope;
        auto* go = engine::GameObject::Create("DependencyLoader");
        auto* loader = go->AddComponent<DependencyLoader>();
        for (size_t i = 0; i < modes.size(); ++i) {
            auto* f = engine::GameObject::Create("Manager" + std::to_string(i), go->transform())->AddComponent<FakeLoadable>();
            f->mode = modes[i];
            fakes.push_back(f);
            loader->_loadables.emplace_back(f);
        }
        return loader;
    }

    std::vector<FakeLoadable*> fakes;
    int finished = 0;
};

TEST_F(DependencyLoaderTest, StartsOneAtATimeWithEqualPercentageSteps) {
    using M = FakeLoadable::Mode;
    auto* loader = MakeLoader({M::OnDemand, M::OnDemand, M::OnDemand});
    game().Step();
    EXPECT_EQ(loader->PercentageLoaded(), 0.0f);
    EXPECT_EQ(fakes[0]->starts, 1);
    EXPECT_EQ(fakes[1]->starts, 0) << "the second starts only after the first reports";

    const float expected[] = {33.333332f, 66.666664f, 100.0f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(finished, 0);
        fakes[static_cast<size_t>(i)]->Report(true);
        // Each report is worth 100 / 3, and the next manager starts within the Report() call, with
        // no frame in between.
        EXPECT_FLOAT_EQ(loader->PercentageLoaded(), expected[i]);
        EXPECT_EQ(loader->PercentageLoaded(), expected[i]) << "single-precision steps";
        if (i < 2) {
            EXPECT_EQ(fakes[static_cast<size_t>(i) + 1]->starts, 1);
        }
    }
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(loader->IsFinished());
    game().Step(5);
    EXPECT_EQ(finished, 1);
}

TEST_F(DependencyLoaderTest, ManagersThatReportAtOnceNestAndAllStartInOrder) {
    using M = FakeLoadable::Mode;
    // A single step is enough: each report starts the next manager from inside the one before,
    // through the failure too.
    MakeLoader({M::Succeed, M::Fail, M::Succeed});
    game().Step();
    EXPECT_EQ(FakeLoadable::startOrder, (std::vector<std::string>{"Manager0", "Manager1", "Manager2"}));
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(fakes[1]->IsAvailable) << "a failure only leaves the manager unavailable";
    EXPECT_TRUE(fakes[1]->IsLoaded);
}

TEST_F(DependencyLoaderTest, DependenciesReadyFlag) {
    using M = FakeLoadable::Mode;
    // 0 fails; 1 depends on 0 (failed); 2 has none; 3 depends on 2 (ok); 4 depends on 5 (later).
    MakeLoader({M::Fail, M::Succeed, M::Succeed, M::Succeed, M::Succeed, M::Succeed});
    // Dependencies can still be added here because no manager starts before the first step.
    fakes[1]->myDependencies.emplace_back(fakes[0]);
    fakes[3]->myDependencies.emplace_back(fakes[2]);
    fakes[4]->myDependencies.emplace_back(fakes[5]);
    game().Step();
    // A dependency has to have loaded with success, not just reported; one that has not started
    // yet, as for 4, counts as not ready.
    EXPECT_FALSE(fakes[1]->lastFlag);
    EXPECT_TRUE(fakes[2]->lastFlag);
    EXPECT_TRUE(fakes[3]->lastFlag);
    EXPECT_FALSE(fakes[4]->lastFlag) << "the loader does not reorder for a later dependency";
}

TEST_F(DependencyLoaderTest, ASecondReportDoesNotAdvanceAndOtherSubscribersAreDropped) {
    using M = FakeLoadable::Mode;
    auto* loader = MakeLoader({M::OnDemand, M::OnDemand, M::OnDemand});
    game().Step();
    int other = 0;
    fakes[0]->OnFinishedLoading.Add([&other](std::string) { ++other; });
    fakes[0]->Report(true);
    // The loader is waiting for Manager1 by now, so a repeat from Manager0 must not count towards
    // it.
    fakes[0]->Report(true);
    EXPECT_EQ(other, 1) << "called with the report, then dropped";
    EXPECT_FLOAT_EQ(loader->PercentageLoaded(), 33.333332f);
    EXPECT_EQ(fakes[1]->starts, 1);
    EXPECT_EQ(fakes[2]->starts, 0);
}

TEST_F(DependencyLoaderTest, AReportFromAWorkerThreadIsAppliedOnTheMainThread) {
    using M = FakeLoadable::Mode;
    auto* loader = MakeLoader({M::OnDemand, M::OnDemand});
    game().Step();
    std::thread worker([f = fakes[0]] { f->Report(true); });
    // Joining first means the report is already in when the checks run, so the unchanged values
    // show it is held for the next main-thread step.
    worker.join();
    EXPECT_EQ(fakes[1]->starts, 0) << "nothing moves off the main thread";
    EXPECT_EQ(loader->PercentageLoaded(), 0.0f);
    game().Step();
    EXPECT_EQ(fakes[1]->starts, 1);
    EXPECT_FLOAT_EQ(loader->PercentageLoaded(), 50.0f);
}

TEST_F(DependencyLoaderTest, ASilentManagerIsReportedAndPassedAfterTheBound) {
    using M = FakeLoadable::Mode;
    auto* loader = MakeLoader({M::OnDemand, M::Succeed});
    engine::LogCapture log;
    game().Step();
    // 14 seconds stay within the 15 second bound, and the further 1.5 go past it. Manager1 reports
    // at once, so loading finishes in the same stretch.
    game().StepSeconds(DependencyLoader::kDefaultManagerTimeout - 1.0f);
    EXPECT_EQ(fakes[1]->starts, 0);
    game().StepSeconds(1.5f);
    EXPECT_EQ(fakes[1]->starts, 1);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(loader->TimedOut(), std::vector<std::string>{"Manager0"});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Manager0 did not report within 15 s"));
    // Its late report changes nothing in the loader.
    fakes[0]->Report(true);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(fakes[0]->IsLoaded);
}

TEST_F(DependencyLoaderTest, AManagerThatWaitsForThePlayerHasNoBound) {
    using M = FakeLoadable::Mode;
    auto* loader = MakeLoader({M::OnDemand, M::Succeed});
    // Marked before the first step starts it. 120 seconds is eight times the default bound and the
    // loader still waits.
    loader->_waitsForPlayer.emplace_back(fakes[0]);
    game().Step();
    game().StepSeconds(120.0f);
    EXPECT_EQ(fakes[1]->starts, 0);
    EXPECT_EQ(finished, 0);
    fakes[0]->Report(true);
    EXPECT_EQ(finished, 1);
}

TEST_F(DependencyLoaderTest, AnEmptyListNeverFinishes) {
    MakeLoader({});
    // Ten frames pass with no finished event, so whoever waits for it needs at least one manager
    // in the list.
    game().Step(10);
    EXPECT_EQ(finished, 0);
}

TEST_F(DependencyLoaderTest, CatalogBuildsTheOrderFromDataSkippingWhatIsNotBuilt) {
    // Registrations are static, so the ones made elsewhere are dropped first and just A, B and C
    // can be built.
    StartupManagerCatalog::Clear();
    StartupManagerCatalog::Register<FakeLoadable>("A");
    StartupManagerCatalog::Register<FakeLoadable>("B");
    StartupManagerCatalog::Register<FakeLoadable>("C");
    StartupManagerOrder order;
    ASSERT_TRUE(engine::Json::FromJson(std::string(R"({"managerTimeout": 7, "managers": [
        {"name": "A"}, {"name": "Missing"}, {"name": "B", "dependencies": ["A", "Missing", "C"]},
        {"name": "C", "waitsForPlayer": true}]})"),
                                       order));
    auto* loader = engine::GameObject::Create("DependencyLoader")->AddComponent<DependencyLoader>();
    auto built = StartupManagerCatalog::Build(*loader, order);
    EXPECT_EQ(built, (std::vector<std::string>{"A", "B", "C"}));
    ASSERT_EQ(loader->_loadables.size(), 3u);
    EXPECT_EQ(loader->_managerTimeout, 7.0f);
    ASSERT_EQ(loader->_waitsForPlayer.size(), 1u);
    // The waiting list points at the same object as the loading list, not at a second C.
    EXPECT_EQ(loader->_waitsForPlayer[0].get(), loader->_loadables[2].get());
    const auto& deps = loader->_loadables[1]->myDependencies;
    ASSERT_EQ(deps.size(), 2u) << "a dependency not in the build is left out";
    EXPECT_EQ(deps[0].get(), loader->_loadables[0].get());
    // C comes after B in the order and is still linked, so dependencies may point forward.
    EXPECT_EQ(deps[1].get(), loader->_loadables[2].get());
    EXPECT_EQ(loader->_loadables[0]->gameObject()->name, "A");
}

TEST_F(DependencyLoaderTest, TheShippedOrderStartsEveryDependencyBeforeItsUser) {
    StartupManagerOrder order = StartupManagerCatalog::LoadOrder();
    // The loop below would pass on an empty list, so that case is stopped here.
    ASSERT_FALSE(order.managers.empty());
    std::vector<std::string> seen;
    for (const auto& entry : order.managers) {
        for (const auto& dependency : entry.dependencies)
            EXPECT_NE(std::find(seen.begin(), seen.end(), dependency), seen.end())
                << entry.name << " uses " << dependency << " before it has started";
        // Added after its own dependencies are checked, so an entry that names itself fails as
        // well.
        seen.push_back(entry.name);
    }
    for (const char* name : {"TranslationsManager", "PrivacyManager", "ConectivityManager", "PlatformServicesManager",
                             "RemoteConfigManager", "ServerTimeManager", "CrashReporterManager", "AttributionManager",
                             "SecondaryAttributionManager", "LocalNotificationsManager", "PushNotificationsManager"}) {
        EXPECT_TRUE(StartupManagerCatalog::Has(name)) << name;
        EXPECT_NE(std::find(seen.begin(), seen.end(), name), seen.end()) << name;
    }
}

} // namespace
