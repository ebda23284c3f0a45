/*
 * Builds in code the screens of the daily gifts and weekly missions, and registers them as
 * templates under fixed paths. Each builder creates a tree of objects, hands the parts to the
 * live-ops component that drives them, and wires the buttons back to that component's methods.
 * Views that replace one another are stacked on the same spot, with the first left on and the
 * others switched off. The services template carries the two managers and a listener that
 * instantiates the home-screen button by path after a main scene loads, so both templates must be
 * registered before that.
 */
#include "content/DailyRewardsTemplates.h"

#include <string>

#include "battle/MainController.h"
#include "battle/TutorialController.h"
#include "battle/UIWindowCloud.h"
#include "framework/TranslationTextUI.h"
#include "content/ParticleLooks.h"
#include "content/UiKit.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Slider.h"
#include "engine/Toggle.h"
#include "liveops/CalendarManager.h"
#include "liveops/DailiesRewardUIWindow.h"
#include "liveops/DailyMissionUIElement.h"
#include "liveops/MissionsManager.h"
#include "liveops/StampAnimation.h"
#include "liveops/UIResumeRewardsPopUp.h"
#include "liveops/WeeklyRewardsController.h"
#include "state/PlayerSaveController.h"
#include "state/RemoteConfigManager.h"

namespace content {
namespace {

using namespace kit;

// Both orders are passed to Canvas: the home button gets 20, the rewards window 60, and the gift
// popup 60 + 10 = 70, which keeps the three layers apart.
constexpr int kWindowOrder = 60;
constexpr int kButtonOrder = 20;
// Used both to register the button and to instantiate it after a scene load, so the two paths
// cannot drift apart.
constexpr const char* kButtonTemplate = "Canvas/CanvasRewardsButton";
constexpr const char* kServicesTemplate = "Services/DailyMissions";
// Copied in this order into the weekly controller's chest list, so moving an entry changes which
// chest an index yields.
const char* const kFactionChests[] = {"ChestIberian", "ChestCarthaginian", "ChestEgyptian", "ChestItalian", "ChestGallic"};

// A container with no picture of its own, returned as its GameObject because the callers mostly
// need to switch it on and off or hang a component on it.
GameObject* Group(const std::string& name, Transform* parent, Vec2 size, Vec2 at) {
    return Box(name, parent, size, at)->gameObject();
}

// A seal that can be pressed down in front of the player, with its press and settle bursts (each
// bursts when switched on).
void Pressable(engine::Image* seal) {
    // The component sits on the seal's own object and the bursts are its children, so switching
    // the seal off hides them as well.
    auto* stamp = seal->gameObject()->AddComponent<StampAnimation>();
    stamp->sprite = seal;
    for (int p = 0; p < 2; ++p) {
        // The name also selects the particle look below, so renaming a burst changes or loses its
        // effect.
        const std::string name = "ParticlesStamp_" + std::to_string(p);
        GameObject* burst = Group(name, seal->transform(), seal->rectTransform()->sizeDelta, {0, 0});
        AddParticleLook(burst, name);
        // Must start off: switching it on is what fires the burst, so a burst left on would go off
        // as soon as the seal appears.
        burst->SetActive(false);
        stamp->particle.emplace_back(burst);
    }
}

// Makes one mission row with four views on the same spot: available, social, claimable and
// claimed. Only the available one is left on. Rows are 120 high and 140 apart, so row 0 sits at y
// 170, row 1 at 30 and row 2 at -110, with gaps of 20. Centred on x -200 and 900 wide, a row ends
// at x 250, where the weekly challenge block begins.
void BuildMissionRow(int row, Transform* parent, WeeklyMissionsUIManager* manager) {
    GameObject* rowObject = Frame("MissionRow_" + std::to_string(row), parent, {900, 120}, {-200, 170.0f - 140.0f * row},
                                  Color{0.22f, 0.18f, 0.13f, 1})->gameObject();
    auto* element = rowObject->AddComponent<DailyMissionUIElement>();
    // Rows are appended in build order, so a position in this list is also the row number.
    manager->_missionElements.emplace_back(rowObject);

    GameObject* available = Group("AvailableState", rowObject->transform(), {900, 120}, {0, 0});
    element->AvailableState = available;
    element->MissionTitle = Words("MissionTitle", available->transform(), {520, 50}, {-150, 25}, 26);
    element->MissionCountProgress = Words("MissionCountProgress", available->transform(), {200, 40}, {-150, -30}, 22);
    RectTransform* bar = Box("MissionProgressSlider", available->transform(), {400, 20}, {-150, -30});
    element->MissionProgressSlider = bar->gameObject()->AddComponent<engine::Slider>();
    element->MissionRewardAmount = Words("MissionRewardAmount", available->transform(), {160, 50}, {340, 0}, 26);
    Picture("MissionRewardCoin", available->transform(), {44, 44}, {250, 0}, "Coin");

    GameObject* social = Group("AvailableStateSocial", rowObject->transform(), {900, 120}, {0, 0});
    element->AvailableStateSocial = social;
    auto* body = social->AddComponent<DailyMissionSocialBodyUI>();
    element->SocialMissionTitle = Words("SocialMissionTitle", social->transform(), {520, 50}, {-150, 25}, 26);
    element->SocialMissionRewardAmount = Words("SocialMissionRewardAmount", social->transform(), {160, 50}, {340, 0}, 26);
    Picture("SocialMissionRewardCoin", social->transform(), {44, 44}, {250, 0}, "Coin");
    // The four social buttons share one position, and their objects are handed to the body
    // component so that one can be shown alone. None of them is switched off here.
    body->instagramButton = Press("ButtonPressInstagram", social->transform(), {160, 60}, {120, -25}, "Instagram",
                                  On(body, [](DailyMissionSocialBodyUI* b) { b->ButtonPressInstagram(); }), true)->gameObject();
    body->facebookButton = Press("ButtonPressFacebook", social->transform(), {160, 60}, {120, -25}, "Facebook",
                                 On(body, [](DailyMissionSocialBodyUI* b) { b->ButtonPressFacebook(); }), true)->gameObject();
    body->discordButton = Press("ButtonPresDiscord", social->transform(), {160, 60}, {120, -25}, "Discord",
                                On(body, [](DailyMissionSocialBodyUI* b) { b->ButtonPresDiscord(); }), true)->gameObject();
    body->youtubeButton = Press("ButtonPressYouTB", social->transform(), {160, 60}, {120, -25}, "YouTube",
                                On(body, [](DailyMissionSocialBodyUI* b) { b->ButtonPressYouTB(); }), true)->gameObject();
    social->SetActive(false);

    GameObject* claimable = Group("ClaimableState", rowObject->transform(), {900, 120}, {0, 0});
    element->ClaimableState = claimable;
    element->ClaimeableGlow = Picture("ClaimeableGlow", claimable->transform(), {900, 120}, {0, 0}, "", Color{0, 146 / 255.0f, 1, 0.1f});
    // The glow spans the whole row but is only decoration, so it stays out of hit testing.
    element->ClaimeableGlow->raycastTarget = false;
    element->ClaimableMissionTitle = Words("ClaimableMissionTitle", claimable->transform(), {440, 50}, {-200, 0}, 26);
    element->ClaimRewardCoinLabel = Words("ClaimRewardCoinLabel", claimable->transform(), {160, 50}, {130, 0}, 26);
    Picture("ClaimRewardCoin", claimable->transform(), {44, 44}, {40, 0}, "Coin");
    // The click is bound to this row's own element, so the handler needs no row index; the number
    // in the name only tells the buttons apart.
    Press("ClaimMission_" + std::to_string(row), claimable->transform(), {200, 80}, {320, 0}, "MISSIONS/claim",
          On(element, [](DailyMissionUIElement* e) { e->ClaimMission(); }));
    claimable->SetActive(false);

    GameObject* claimed = Group("ClaimedState", rowObject->transform(), {900, 120}, {0, 0});
    element->ClaimedState = claimed;
    element->ClaimedMissionTitle = Words("ClaimedMissionTitle", claimed->transform(), {520, 50}, {-150, 0}, 26);
    Translated("ClaimedLabel", claimed->transform(), {300, 50}, {320, 0}, 26, "MISSIONS/claimed");
    claimed->SetActive(false);
}

// Builds the block to the right of the mission rows. The seals, the chest to claim and the
// completed view fill the same 480 by 300 area, and only the seals start visible.
void BuildWeeklyChallenge(Transform* parent) {
    GameObject* root = Group("WeeklyRewardsController", parent, {500, 480}, {500, 0});
    auto* weekly = root->AddComponent<WeeklyRewardsController>();
    for (const char* chest : kFactionChests) weekly->_factionsChests.emplace_back(chest);
    weekly->_timerLabel = Words("MissionsTimerLabel", root->transform(), {480, 40}, {0, 220}, 22);
    weekly->_globalTimerLabel = Words("CycleTimerLabel", root->transform(), {480, 40}, {0, 180}, 22);
    GameObject* stamps = Group("StampsContainer", root->transform(), {480, 300}, {0, 0});
    weekly->StampsContainer = stamps;
    for (int i = 0; i < WeeklyRewardsController::kSeals; ++i) {
        const Vec2 at{-150.0f + 150.0f * (i % 3), 70.0f - 150.0f * (i / 3)};
        // The starting picture is read from the controller's own field, so the component has to be
        // added before this loop runs.
        engine::Image* stampImage = Picture("Stamp_" + std::to_string(i), stamps->transform(), {110, 110}, at, weekly->_offStamp);
        Pressable(stampImage);
        // Seals and labels are appended in the same pass, so index i means the same seal in both
        // lists.
        weekly->_dailyStamps.emplace_back(stampImage);
        weekly->_stampsLabel.emplace_back(Words("StampLabel_" + std::to_string(i), stamps->transform(), {140, 22}, {at.x, at.y - 66}, 16));
    }
    weekly->TimelineChestImage = Picture("TimelineChestImage", stamps->transform(), {120, 120}, {0, -235}, "");
    GameObject* claim = Group("ClaimChestObject", root->transform(), {480, 300}, {0, 0});
    weekly->ClaimChestObject = claim;
    weekly->ClaimChestImage = Picture("ClaimChestImage", claim->transform(), {200, 200}, {0, 40}, "");
    Press("ClaimChestReward", claim->transform(), {240, 80}, {0, -120}, "MISSIONS/claim",
          On(weekly, [](WeeklyRewardsController* w) { w->ClaimChestReward(); }));
    claim->SetActive(false);
    GameObject* done = Group("ChallengeCompletedContainer", root->transform(), {480, 300}, {0, 0});
    weekly->ChallengeCompletedContainer = done;
    weekly->CompletedChallengeChestImage = Picture("CompletedChallengeChestImage", done->transform(), {200, 200}, {0, 0}, "");
    done->SetActive(false);
}

// Where a card gift's cards are shown, over the whole window, with its close button.
void BuildRewardsParent(DailiesRewardUIWindow* window, Transform* root) {
    // The shade is the container's own picture: closing removes every child but the button.
    engine::Image* shade = Picture("RewardsParent", root, {1920, 1080}, {0, 0}, "", Color{0, 0, 0, 0.75f});
    // Takes the taps over the full 1920 by 1080 area, so they do not reach the window underneath
    // while the cards are shown.
    shade->raycastTarget = true;
    GameObject* cards = shade->gameObject();
    // The button is named with the window class's own constant, which lets that class tell it from
    // the cards when it clears the container. A literal here could fall out of step with it.
    Press(DailiesRewardUIWindow::kRewardsCloseName, cards->transform(), {260, 80}, {0, -330}, "DAILYGIFT/cards_collect",
          On(window, [](DailiesRewardUIWindow* w) { w->DisableRewardsParent(); }));
    cards->SetActive(false);
    window->RewardsParent = cards;
}

// Builds the canvas, shade and frame, then two panels of the same size and place: gifts, left on,
// and weekly missions, switched off. The tabs and the close button only call the window's methods;
// the switching itself is done there.
GameObject* BuildDailyRewardsWindow(Transform* parent) {
    GameObject* root = Canvas("DailyRewards", parent, kWindowOrder);
    auto* window = root->AddComponent<DailiesRewardUIWindow>();
    Shade(root->transform());
    Transform* f = Frame("DailyRewardsFrame", root->transform(), {1600, 900}, {0, 0})->transform();
    window->windowTitle = Words("WindowTitle", f, {800, 70}, {0, 400}, 36);
    SignButton("ButtonPressClose", f, {76, 76}, {760, 410}, "X",
               On(window, [](DailiesRewardUIWindow* w) { w->ButtonPressClose(); }), kDialogSign);
    Press("OpenDailyGiftsPanel", f, {300, 70}, {-400, 320}, "DAILYGIFT/headertitle",
          On(window, [](DailiesRewardUIWindow* w) { w->OpenDailyGiftsPanel(); }));
    engine::Button* missionsTab = Press("OpenWeeklyMissionsPanel", f, {300, 70}, {0, 320}, "MISSIONS/title",
                                        On(window, [](DailiesRewardUIWindow* w) { w->OpenWeeklyMissionsPanel(); }));
    window->missionsNotification = Picture("MissionsNotification", missionsTab->transform(), {40, 40}, {140, 30}, "Exclamation",
                                           Color{1, 0.8f, 0.1f, 1})->gameObject();
    window->missionsNotification->SetActive(false);
    // The tab's component and the window both refer to the same exclamation object, so a change
    // made through one is seen by the other.
    window->missionsTabNotification = missionsTab->gameObject()->AddComponent<RewardsTabNotification>();
    window->missionsTabNotification->RewardsClaimeableExclamation = window->missionsNotification;

    // Parented to the root and made after the frame, so the shade and its cards lie over the frame
    // and not inside it.
    BuildRewardsParent(window, root->transform());
    GameObject* gifts = Group("DailyGiftsPanel", f, {1500, 600}, {0, -60});
    window->DailyGiftsPanel = gifts;
    // Day slots come first, then milestones, in one run of indexes.
    for (int i = 0; i < DailiesRewardUIWindow::kDailySlots + DailiesRewardUIWindow::kMilestones; ++i) {
        const bool milestone = i >= DailiesRewardUIWindow::kDailySlots;
        // Days stand 210 apart from x -630. Milestones stand 300 apart on a lower line from x
        // -450: i = 7 gives -450 and i = 8 gives -150. The literal 7 has to match kDailySlots, or
        // the chests shift sideways.
        const Vec2 at = milestone ? Vec2{-450.0f + 300.0f * (i - 7), -200} : Vec2{-630.0f + 210.0f * i, 120};
        // Created with an empty click handler because the slot component lives on the button's own
        // object and cannot exist before it. The handler is added further down.
        engine::Button* b = Press("ClaimReward_" + std::to_string(i), gifts->transform(), {180, 180}, at, "", {}, true);
        auto* slot = b->gameObject()->AddComponent<DailyRewardUI>();
        slot->milestone = milestone;
        // Zero-based, and it keeps counting through the milestones, so it is an index and not the
        // day number written on the slot.
        slot->day = i;
        slot->colorPedestal = Picture("colorPedestal", b->transform(), {156, 40}, {0, -30}, "Pedestal");
        slot->colorPedestal->raycastTarget = false;
        // A day's slot: its day on top, the picture, the amount at the foot.
        slot->rewardImage = Picture("RewardImage", b->transform(), milestone ? Vec2{120, 120} : Vec2{100, 100},
                                    milestone ? Vec2{0, -6} : Vec2{0, 2}, "");
        slot->rewardImage->raycastTarget = false;
        // A milestone's chest opens on the month's 8th, 16th, 24th and 32nd gift: its day is written on it too.
        const int dayShown = milestone ? 8 * (i - DailiesRewardUIWindow::kDailySlots + 1) : i + 1;
        // The number is set as text after the translated word, so it stays out of the
        // translations. The third milestone has i - kDailySlots = 2 and shows 8 * 3 = 24, while
        // day slot 0 shows 1.
        Translated("DayText", b->transform(), {160, 30}, {0, milestone ? 72.0f : 70.0f}, 20, "DAILYGIFT/day")
            ->GetComponent<TranslationTextUI>()
            ->textPost = " " + std::to_string(dayShown);
        if (milestone) {
            // Only milestones get a seal; a day slot's stamp field is left as it was.
            slot->stamp = Picture("MilestoneStamp", b->transform(), {130, 130}, {0, -6}, "MilestoneStamp");
            slot->stamp->raycastTarget = false;
            Pressable(slot->stamp.get());
            slot->stamp->gameObject()->SetActive(false);
        }
        slot->amountText = Words("AmountText", b->transform(), {160, 40}, {0, -70}, 24);
        // Made last and larger than the button, 190 against 180, so it lies over the slot's other
        // parts and shows a rim around it.
        slot->glow = Picture("Glow", b->transform(), {190, 190}, {0, 0}, "", Color{1, 0.9f, 0.3f, 0.3f});
        slot->glow->raycastTarget = false;
        b->onClick.Add(On(slot, [](DailyRewardUI* s) { s->ClaimReward(); }));
        (milestone ? window->milestoneSlots : window->dailySlots).emplace_back(slot);
    }
    // The month's track, so that a bar of a few days still reads as a part of it.
    Picture("ProgressBarTrack", gifts->transform(), {1208, 38}, {0, -50}, "", Color{0.10f, 0.08f, 0.06f, 1})->raycastTarget = false;
    // Same centre as the track and 8 smaller each way, which leaves a border of 4 visible. Being
    // Filled and Horizontal, the image shows progress through its fill and keeps its full width.
    RectTransform* bar = Box("ProgressBar", gifts->transform(), {1200, 30}, {0, -50});
    window->progressBar = bar->gameObject()->AddComponent<engine::Image>();
    window->progressBar->type = engine::Image::Type::Filled;
    window->progressBar->fillMethod = engine::Image::FillMethod::Horizontal;
    window->progressBar->color = Color{0.85f, 0.65f, 0.2f, 1};
    window->timerText = Words("CalendarTimer", gifts->transform(), {500, 40}, {0, 260}, 24);

    // The daily reminders switch: the box takes the taps, the mark shows it on.
    engine::Image* box = Picture("AllowNotificationsToggle", gifts->transform(), {48, 48}, {470, 262}, "",
                                 Color{0.30f, 0.25f, 0.18f, 1});
    box->raycastTarget = true;
    auto* toggle = box->gameObject()->AddComponent<engine::Toggle>();
    toggle->graphic = Picture("Checkmark", box->transform(), {32, 32}, {0, 0}, "", Color{0.95f, 0.8f, 0.25f, 1});
    toggle->graphic->raycastTarget = false;
    // The lambda captures the raw window pointer, and Owned ties the delegate to that same window.
    toggle->onValueChanged.Add(engine::Delegate<void(bool)>::Owned(window, [window](bool on) { window->ToggleNotifications(on); }));
    Translated("AllowNotificationsLabel", gifts->transform(), {220, 48}, {620, 262}, 24, "CALENDAR/reminders");
    window->notificationsToggle = toggle;

    GameObject* missions = Group("WeeklyMissionsPanel", f, {1500, 600}, {0, -60});
    window->WeeklyMissionsPanel = missions;
    auto* manager = missions->AddComponent<WeeklyMissionsUIManager>();
    for (int row = 0; row < MissionsManager::MaxAmountOfMissions; ++row) BuildMissionRow(row, missions->transform(), manager);
    BuildWeeklyChallenge(missions->transform());
    // Switched off only after the rows and the weekly block have been built inside it.
    missions->SetActive(false);
    return root;
}

// Its rows follow the popup's totalRewards: k = 0 to 3 gives x -300, -100, 100 and 300, which
// fills the 900 wide frame. More rewards would need a new spacing, since k = 4 lands at 500, past
// the frame's edge at 450.
GameObject* BuildSeventhRewardPopup(Transform* parent) {
    GameObject* root = Canvas("UIResumeSeventhReward", parent, kWindowOrder + 10);
    auto* popup = root->AddComponent<UIResumeRewardsPopUp>();
    Shade(root->transform());
    Transform* f = Frame("SeventhRewardFrame", root->transform(), {900, 520}, {0, 0})->transform();
    Translated("SeventhRewardTitle", f, {800, 60}, {0, 210}, 32, "DAILYGIFT/headertitle");
    const char* icons[] = {"Coin", "GemStone", "Potion", "Card"};
    for (int k = 0; k < popup->totalRewards; ++k) {
        const Vec2 at{-300.0f + 200.0f * k, 20};
        // The remainder keeps the index inside the four icons, so a fifth reward would show the
        // coin again.
        Picture(std::string("RewardIcon_") + std::to_string(k), f, {120, 120}, at, icons[k % 4]);
        // Appended in icon order, so text k belongs to the icon above it.
        popup->rowTexts.emplace_back(Words("RewardValue_" + std::to_string(k), f, {180, 40}, {at.x, -70}, 26));
    }
    Press("ClosePopUp", f, {240, 80}, {0, -190}, "MISSIONS/claim", On(popup, [](UIResumeRewardsPopUp* p) { p->ClosePopUp(); }));
    return root;
}

GameObject* BuildRewardsButton(Transform* parent) {
    GameObject* root = Canvas("CanvasRewardsButton", parent, kButtonOrder);
    auto* open = root->AddComponent<OpenRewardsPanel>();
    RectTransform* anchor = RectTransform::Create("RewardsButtonAnchor", root->transform(), {140, 140});
    // Equal anchors pin the button to the middle of the right edge at a fixed size. The offset of
    // -90 with a width of 140 leaves 20 between it and the edge on any screen width.
    anchor->anchorMin = anchor->anchorMax = {1.0f, 0.5f};
    anchor->SetAnchoredPosition({-90, -40});
    engine::Button* button = Press("Open", anchor->transform(), {130, 130}, {0, 0}, "DAILYGIFT/button",
                                   On(open, [](OpenRewardsPanel* o) { o->Open(); }));
    MedallionButton(button, "ButtonHomeGifts");
    open->exclamation = Picture("RewardsExclamation", button->transform(), {44, 44}, {50, 50}, "Exclamation",
                                Color{1, 0.8f, 0.1f, 1})->gameObject();
    open->exclamation->SetActive(false);
    return root;
}

// The services' persistent object: it also places the rewards button in
// every main scene once the tutorial is over.
class DailyRewardsShell : public engine::Component {
public:
    // Subscribing here and removing the same object and method in OnDestroy must stay paired, or
    // the scene event would go on calling a destroyed component.
    void Awake() override { engine::SceneManager::sceneLoaded().Add(engine::Bind(this, &DailyRewardsShell::OnSceneLoaded)); }
    void OnDestroy() override { engine::SceneManager::sceneLoaded().Remove(engine::Bind(this, &DailyRewardsShell::OnSceneLoaded)); }

private:
    // Runs after each scene load, so a main scene gets a new button every time it loads. If the
    // tutorial ends inside a loaded main scene, this handler adds the button only at the next
    // load. It reads the last tutorial step, so that list must not be empty.
    void OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode) {
        // The missions and gifts begin after the tutorial; until then the home
        // screen stays as the tutorial shows it.
        if (scene.name == "MainScene" && PlayerSaveController::tutorialSteps.back())
            engine::Resources::Instantiate(kButtonTemplate);
    }
};

// The managers and the scene listener share one object, so they are created and destroyed
// together.
GameObject* BuildServices(Transform* parent) {
    GameObject* root = GameObject::Create("DailyMissions", parent);
    root->AddComponent<MissionsManager>();
    root->AddComponent<CalendarManager>();
    root->AddComponent<DailyRewardsShell>();
    return root;
}

} // namespace

// Hands over the builder functions without calling them; a tree is built when its path is
// instantiated. The popup's path comes from its own class, which keeps the registration and that
// class in agreement.
void RegisterDailyRewardsTemplates() {
    using engine::Resources;
    Resources::RegisterTemplate("UI/DailyRewards", BuildDailyRewardsWindow);
    Resources::RegisterTemplate(kButtonTemplate, BuildRewardsButton);
    Resources::RegisterTemplate(UIResumeRewardsPopUp::kTemplatePath, BuildSeventhRewardPopup);
    Resources::RegisterTemplate(kServicesTemplate, BuildServices);
}

} // namespace content
