/*
 * These tests drive the consent flow in a headless game and judge it by what it leaves behind: the
 * stored acceptance, the recorded hook events and the windows in the scene. The fixture loads the
 * policy addresses, installs the recorder and creates the manager, in that order. A test then
 * writes the store or a platform flag, starts loading or instantiates a window template directly,
 * and steps frames so that timers and window changes take effect. Buttons are tapped by object
 * name through the UI driver.
 */
#include "services/PrivacyManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "services/PrivacyUI.h"
#include "tests/support/StartupTestSupport.h"
#include "tests/support/UiDriver.h"

namespace {

// The consent steps, in the order the manager reports them.
class RecordedConsent : public PrivacyHooks {
public:
    // Keeps a reference, so the vector must outlive the installed hooks object.
    explicit RecordedConsent(std::vector<std::string>& events) : events_(events) {}
    void GdprRequest() override { events_.push_back("gdprRequest"); }
    void FirstLoading() override { events_.push_back("firstLoadingComplete"); }
    void GdprAccepted() override { events_.push_back("gdprAccepted"); }

private:
    std::vector<std::string>& events_;
};

class PrivacyManagerTest : public startup_test::StartupTest {
protected:
    void SetUp() override {
        // Set before the base SetUp, which loads this text; assigned later, it would have no
        // effect.
        settingsJson_ = R"({"privacy": {"policyUrl": "https://policy.example.test/en",
                            "policyUrlEs": "https://policy.example.test/es",
                            "policyUrlJp": "https://policy.example.test/jp"}})";
        StartupTest::SetUp();
        // Installed after the base SetUp because that call empties PrivacyManager::hooks().
        PrivacyHooks::Install(std::make_shared<RecordedConsent>(events));
        manager = engine::GameObject::Create("PrivacyManager")->AddComponent<PrivacyManager>();
        Step();
    }
    PrivacyManager* manager = nullptr;
    std::vector<std::string> events;
};

TEST_F(PrivacyManagerTest, AStoredAcceptanceFinishesAtOnceWithoutAWindow) {
    // Written after the manager exists but before StartLoading, so the test also shows that the
    // key is not read once at creation.
    game().store().SetInt(PrivacyManager::KEY_ACCEPTANCE, 1);
    manager->StartLoading(false);
    EXPECT_TRUE(manager->IsAvailable);
    // Three seconds is past the two-second delay of a first run, so a window that was merely late
    // would be caught.
    StepSeconds(3.0f);
    EXPECT_EQ(game().Find("CanvasPrivacy"), nullptr);
    EXPECT_TRUE(events.empty());
}

TEST_F(PrivacyManagerTest, AFirstRunShowsTheAgreementAfterTwoSecondsAndWaitsForAccept) {
    test::UiDriver ui(game());
    manager->StartLoading(false);
    // At 30 frames a second this is 57 frames, and the next 0.2 s adds 6. The window must
    // therefore appear between frames 57 and 63, around the two-second mark at frame 60.
    StepSeconds(1.9f);
    EXPECT_EQ(game().Find("CanvasPrivacy"), nullptr);
    StepSeconds(0.2f);
    ASSERT_NE(game().Find("CanvasPrivacy"), nullptr);
    EXPECT_EQ(events, std::vector<std::string>{"gdprRequest"});
    // Declining only explains; the window stays and nothing is stored.
    ASSERT_TRUE(ui.Tap("ButtonDoNotAccept"));
    EXPECT_TRUE(game().Find("windowInfo") != nullptr);
    ASSERT_TRUE(ui.Tap("ButtonCloseInfo"));
    EXPECT_FALSE(manager->IsLoaded);
    EXPECT_FALSE(game().store().HasKey(PrivacyManager::KEY_ACCEPTANCE));

    ASSERT_TRUE(ui.Tap("ButtonAccept"));
    Step();
    EXPECT_TRUE(manager->IsAvailable);
    EXPECT_EQ(game().store().GetInt(PrivacyManager::KEY_ACCEPTANCE), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"gdprRequest", "firstLoadingComplete", "gdprAccepted"}));
    EXPECT_EQ(game().Find("CanvasPrivacy"), nullptr);

    manager->ChangeAcceptance(true);   // again, from the options window
    EXPECT_EQ(events.back(), "gdprAccepted");
    // Accepting again must not report the end of the first loading a second time.
    EXPECT_EQ(std::count(events.begin(), events.end(), "firstLoadingComplete"), 1);
}

TEST_F(PrivacyManagerTest, RevokingStoresZeroAndQuits) {
    test::UiDriver ui(game());
    game().store().SetInt(PrivacyManager::KEY_ACCEPTANCE, 1);
    engine::Resources::Instantiate(PrivacyManager::kPostTemplate);
    Step(2);
    // Revoking takes two taps; the stored value is checked only after the definitive one.
    ASSERT_TRUE(ui.Tap("ButtonRevoke"));
    ASSERT_TRUE(ui.Tap("ButtonRevokeDefinitive"));
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(game().store().GetInt(PrivacyManager::KEY_ACCEPTANCE, -1), 0);
    EXPECT_TRUE(game().engine().QuitRequested());
}

TEST_F(PrivacyManagerTest, ThePolicyPageFollowsTheLanguage) {
    // French has no address of its own and falls back to policyUrl. It comes after Japanese so
    // that the expected English address cannot be left over from the previous call.
    const std::pair<const char*, const char*> cases[] = {
        {"en", "https://policy.example.test/en"}, {"es", "https://policy.example.test/es"},
        {"ja", "https://policy.example.test/jp"}, {"fr", "https://policy.example.test/en"}};
    for (auto& [code, url] : cases) {
        engine::Localization::SetLanguage(code);
        manager->ShowPrivacyPolicy();
        EXPECT_EQ(platform::DeviceInfo::OpenedUrls().back(), url) << code;
    }
}

TEST_F(PrivacyManagerTest, ThePrivacyOptionsButtonShowsOnlyWhenRequired) {
    test::UiDriver ui(game());
    platform::ConsentForm::SetPrivacyOptionsRequired(true);
    engine::Resources::Instantiate(PrivacyManager::kAgreementTemplate);
    Step(2);
    ASSERT_NE(game().Find("ButtonPressUEEPolicy"), nullptr);
    ASSERT_TRUE(ui.Tap("ButtonPressUEEPolicy"));
    EXPECT_EQ(platform::ConsentForm::FormsShown(), 1);
    // The flag changes between the two windows, so each is built under a different value.
    platform::ConsentForm::SetPrivacyOptionsRequired(false);
    engine::Resources::Instantiate(PrivacyManager::kAgreementTemplate);
    Step(2);
    EXPECT_EQ(engine::FindObjectsOfType<PrivacyUI>().size(), 2u);
    // Index 1 is taken to be the window created second, so the check relies on the search
    // returning windows in creation order.
    auto windows = engine::FindObjectsOfType<PrivacyUI>();
    EXPECT_FALSE(windows[1]->UEEConsentFormButton->activeSelf());
}

} // namespace
