/*
 * Checks how the two attribution managers start their SDKs and which store links get opened. Each
 * case adds a manager to a fresh object, calls StartLoading or the link callback, and then reads
 * the static state of the platform layer, which is where the effects show up. The first manager
 * has its SDK running by the time StartLoading returns, while the second one needs a further
 * frame.
 */
#include "services/AttributionManager.h"

#include <gtest/gtest.h>

#include "tests/support/StartupTestSupport.h"

namespace {

class AttributionManagerTest : public startup_test::StartupTest {};

TEST_F(AttributionManagerTest, StartsTheSdkWithTheSettingsKeysAndNoReceiverByDefault) {
    UseSettings(R"({"attribution": {"devKey": "abcdefghij0123456789XY", "appId": "id123"}})");
    engine::LogCapture log;
    auto* m = engine::GameObject::Create("AttributionManager")->AddComponent<AttributionManager>();
    m->StartLoading(true);
    EXPECT_TRUE(m->IsAvailable);
    EXPECT_TRUE(platform::Attribution::Started());
    EXPECT_FALSE(platform::Attribution::DebugOn());
    EXPECT_TRUE(platform::Attribution::KeyWellFormed());
    EXPECT_FALSE(platform::Attribution::HasConversionListener());
    EXPECT_FALSE(log.Contains("abcdefghij0123456789XY")) << "the key never reaches the log";
    // The flag is read during StartLoading, so a second call on the same component is what
    // registers the listener.
    m->getConversionData = true;
    m->StartLoading(true);
    EXPECT_TRUE(platform::Attribution::HasConversionListener());
}

TEST_F(AttributionManagerTest, OnlyHttpsStoreLinksAreOpened) {
    auto* m = engine::GameObject::Create("AttributionManager")->AddComponent<AttributionManager>();
    m->onOpenStoreLinkGenerated("javascript:alert(1)");
    m->onOpenStoreLinkGenerated("http://store.example.test/app");
    EXPECT_TRUE(platform::DeviceInfo::OpenedUrls().empty());
    m->onOpenStoreLinkGenerated("https://store.example.test/app");
    EXPECT_EQ(platform::DeviceInfo::OpenedUrls(), std::vector<std::string>{"https://store.example.test/app"});
}

TEST_F(AttributionManagerTest, TheSecondSdkStartsOnTheMainThreadAfterTheReport) {
    auto* m = engine::GameObject::Create("SecondaryAttributionManager")->AddComponent<SecondaryAttributionManager>();
    m->StartLoading(true);
    EXPECT_TRUE(m->IsAvailable);
    // Availability is reported before the SDK is initialised, so code running in the same frame
    // must not count on it.
    EXPECT_FALSE(platform::SecondaryAttribution::Initialized());
    Step();
    EXPECT_TRUE(platform::SecondaryAttribution::Initialized());
}

} // namespace
