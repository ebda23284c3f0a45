/*
 * Builds the objects the game starts with: the logo scene, the loader scene, the two privacy
 * windows and the connectivity retry object. RegisterStartupScenes hands their builders to the
 * scene manager and the resource templates. It also registers the logo clip and the startup
 * managers the builders rely on, so it has to run before either scene is opened. The builders
 * create objects and fill in references; the behaviours they attach, such as LogoSceneBehaviour,
 * MainSceneLoader and PrivacyUI, take over from there.
 */
#include "content/StartupScenes.h"

#include <string>

#include "content/FrameworkTemplates.h"
#include "content/UiKit.h"
#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Text.h"
#include "framework/ConnectivityRetryManager.h"
#include "framework/DependencyLoader.h"
#include "framework/GlobalController.h"
#include "framework/LogoSceneBehaviour.h"
#include "framework/MainSceneLoader.h"
#include "framework/ManagerMessagesCheck.h"
#include "framework/ManagersRetryController.h"
#include "framework/StartupManagerCatalog.h"
#include "framework/TarvelEngine.h"
#include "framework/TarvelEventHandler.h"
#include "framework/TarvelTimeManager.h"
#include "framework/TranslationTextUI.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "services/AttributionManager.h"
#include "services/LoginManager.h"
#include "services/ConectivityManager.h"
#include "services/CrashReporterManager.h"
#include "services/LocalNotificationsManager.h"
#include "services/PlatformServicesManager.h"
#include "services/PrivacyManager.h"
#include "services/PrivacyUI.h"
#include "services/PushNotificationsManager.h"
#include "services/ServerTimeManager.h"
#include "services/TranslationsManager.h"
#include "state/RemoteConfigManager.h"

namespace content {
namespace {

using namespace kit;

constexpr const char* kLogoSound = "Sounds/Logo";
constexpr float kLogoSoundLength = 1.5f;
// The periodic checkpoint save of the timer manager.
constexpr float kSaveTimerSeconds = 60.0f;
// Lies between the loading canvas at 10 and the logo canvas at 200, so a privacy window covers the
// loading bar.
constexpr int kPrivacySortingOrder = 90;
const Color kLight = Color::white();
// Has to stay below kLight, which it copies: constants in one file are set up from top to bottom.
const kit::ButtonLook kStartupButton{"ButtonDialog", Color::white(), 22, kLight};

// The game's name fades in and out with the logo: the logo's material drives both.
class LogoNameFade : public engine::Component {
public:
    engine::Ref<LogoSceneBehaviour> logo;
    engine::Ref<engine::Text> name;
    void LateUpdate() override {
        const LogoSceneBehaviour* l = logo.get();
        engine::Text* t = name.get();
        // A raised _Intensity hides the name and _Alpha scales what is left: 0.25 and 0.8 give
        // 0.75 * 0.8 = 0.6. With either reference empty the colour stays as it was.
        if (l && t) t->color.a = (1.0f - l->logoMaterial._Intensity) * l->logoMaterial._Alpha;
    }
};

GameObject* MakeCamera() {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = engine::Camera::kMainCameraTag;
    cam->transform()->localPosition = {0, 0, -10};
    cam->AddComponent<engine::Camera>()->backgroundColor = Color{0.05f, 0.05f, 0.08f, 1};
    return cam;
}

// --- the logo scene ------------------------------------------------------------------

void BuildLogoScene() {
    MakeCamera();
    GameObject* root = Canvas("Logo", nullptr, 200);
    auto* logo = root->AddComponent<LogoSceneBehaviour>();
    RectTransform* background = RectTransform::Create("Background", root->transform(), {0, 0});
    background->Stretch();
    background->gameObject()->AddComponent<engine::Image>()->color = Color{0, 0, 0, 1};
    RectTransform* logoRect = RectTransform::Create("logoImage", root->transform(), {512, 512});
    logoRect->SetAnchoredPosition({0, 60});
    logo->logoImage = logoRect->gameObject()->AddComponent<engine::Image>();
    logo->logoImage->sprite = "Logo";
    RectTransform* textRect = RectTransform::Create("textImage", root->transform(), {640, 120});
    textRect->SetAnchoredPosition({0, -260});
    logo->textImage = textRect->gameObject()->AddComponent<engine::Image>();
    logo->textImage->sprite = "LogoText";
    RectTransform* nameRect = RectTransform::Create("GameName", root->transform(), {900, 130});
    nameRect->SetAnchoredPosition({0, 400});
    auto* name = nameRect->gameObject()->AddComponent<engine::Text>();
    name->fontSize = 96;
    name->alignment = engine::TextAnchor::MiddleCenter;
    name->color = Color{0.96f, 0.84f, 0.5f, 1};
    name->raycastTarget = false;
    nameRect->gameObject()->AddComponent<TranslationTextUI>()->textLabel = "COMMON/game_name";
    // Overrides the full alpha of the colour set above, so it has to come after it. The name stays
    // hidden until LogoNameFade writes its first value.
    name->color.a = 0.0f;
    auto* fade = nameRect->gameObject()->AddComponent<LogoNameFade>();
    fade->logo = logo;
    fade->name = name;
    GameObject* sound = GameObject::Create("logoSoundSource", root->transform());
    auto* source = sound->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    // Only looks the clip up; RegisterStartupScenes makes sure it is registered before it
    // registers this scene.
    source->clip = engine::AudioClip::Find(kLogoSound);
    logo->logoSoundSource = source;
}

// --- the loader scene ------------------------------------------------------------------

void AddServiceTemplate(const char* path, Transform* parent) {
    // A template that nobody registered is skipped without an error, and a holder the caller made
    // for it stays empty. A null parent puts the object at the scene root.
    if (!engine::Resources::HasTemplate(path)) return;
    engine::Resources::Instantiate(path, parent);
}

void BuildLoaderScene() {
    MakeCamera();

    // Persistent services and checks, woken when loading ends.
    GameObject* global = GameObject::Create("GlobalController");
    global->AddComponent<GlobalController>();
    // The game-wide event bus object: it arms the game-started report for the first main-scene start.
    global->AddComponent<TarvelEventHandler>();
    // Switched off before any component goes on, so the components do not wake as they are added.
    // Templates placed under a child are held back by it in the same way.
    auto addChild = [global](const std::string& name) {
        GameObject* child = GameObject::Create(name, global->transform());
        child->SetActive(false);
        return child;
    };
    auto* timeManager = addChild("TarvelTimeManager")->AddComponent<TarvelTimeManager>();
    TarvelTimerConfiguration saveConfig;
    saveConfig.time = kSaveTimerSeconds;
    saveConfig.loop = true;
    timeManager->saveTimer = std::make_shared<TarvelTimer>(saveConfig);
    addChild("ConnectivityRetryManager")->AddComponent<ConnectivityRetryManager>();
    addChild("ManagerMessagesCheck")->AddComponent<ManagerMessagesCheck>();
    for (const char* path : {kLayersControllerTemplate, kUIManagerTemplate, kSfxUIControllerTemplate,
                             kMusicControllerTemplate, kGlobalSFXTemplate}) {
        // The holder is named by what follows the first slash: "Group/Item" would give "Item".
        // Without a slash, find returns npos, adding 1 wraps to 0, and the whole path is kept.
        GameObject* holder = addChild(std::string(path).substr(std::string(path).find('/') + 1));
        AddServiceTemplate(path, holder->transform());
    }
    AddServiceTemplate("Services/ColliseumEventsManager", addChild("ColliseumEventsManager")->transform());
    AddServiceTemplate("Services/DailyMissions", addChild("DailyMissions")->transform());

    GameObject::Create("TarvelEngine")->AddComponent<TarvelEngine>();
    // The developer tools, in developer builds (only they register the template).
    AddServiceTemplate("Debug/DeveloperTools", nullptr);

    auto* loader = GameObject::Create("DependencyLoader")->AddComponent<DependencyLoader>();
    // Fills the loader from the catalog in the order LoadOrder gives. RegisterManagers must have
    // run by now, as it is what puts these managers into the catalog.
    StartupManagerCatalog::Build(*loader, StartupManagerCatalog::LoadOrder());

    GameObject* canvas = Canvas("CanvasLoading", nullptr, 10);
    auto* screen = canvas->AddComponent<MainSceneLoader>();
    RectTransform* barBack = RectTransform::Create("LoadingBarBack", canvas->transform(), {900, 40});
    barBack->SetAnchoredPosition({0, -380});
    barBack->gameObject()->AddComponent<engine::Image>()->color = Color{0.2f, 0.2f, 0.2f, 1};
    RectTransform* bar = RectTransform::Create("LoadingBar", barBack->transform(), {900, 40});
    auto* fill = bar->gameObject()->AddComponent<engine::Image>();
    // A filled image shows only a share of its area, so progress can be drawn without resizing:
    // the rect keeps the 900 by 40 of the bar behind it.
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Horizontal;
    fill->color = Color{0.85f, 0.65f, 0.2f, 1};
    fill->raycastTarget = false;
    screen->LoadingBar = fill;
    engine::Text* label = Txt(Box("PercentLabel", canvas->transform(), {300, 50}, {0, 0}), 28, "", kLight);
    // Stands 60 units above the bar's -380. With heights of 50 and 40, that leaves 60 - 25 - 20 =
    // 15 units between label and bar.
    label->gameObject()->GetComponent<RectTransform>()->SetAnchoredPosition({0, -320});
    label->text = MainSceneLoader::LabelText(0.0f);
    screen->PercentLabel = label;
}

// --- the privacy windows ---------------------------------------------------------------

GameObject* BuildPrivacyWindow(Transform* parent, const char* name, bool post) {
    // One builder serves both windows. With `post` false the lower row offers decline and accept;
    // with `post` true it offers revoke and close, and the info window gains a second button that
    // confirms the revoke. The policy and options buttons are common to both.
    GameObject* root = Canvas(name, parent, kPrivacySortingOrder);
    auto* ui = root->AddComponent<PrivacyUI>();
    RectTransform* backdrop = RectTransform::Create("Backdrop", root->transform(), {0, 0});
    backdrop->Stretch();
    // Black at 0.7 lets 30 percent of what lies behind show through. It is created before the
    // window, so it is drawn under it.
    backdrop->gameObject()->AddComponent<engine::Image>()->color = Color{0, 0, 0, 0.7f};
    RectTransform* frame = RectTransform::Create("Window", root->transform(), {900, 600});
    frame->gameObject()->AddComponent<engine::Image>()->sprite = "DialogFrame";
    Transform* f = frame->transform();
    Txt(Box("Title", f, {800, 60}, {0, 240}), 34, "PRIVACY/title", kLight);
    Txt(Box("Body", f, {800, 300}, {0, 0}), 24, post ? "PRIVACY/body_post" : "PRIVACY/body", kLight);
    // The row stands at x -250, 0 and 250; with buttons 220 wide, 30 units stay free between
    // neighbours. What fills the middle and right places depends on `post`.
    Press("ShowPrivacy", f, {220, 60}, {-250, -230}, "PRIVACY/policy", engine::Bind(ui, &PrivacyUI::ShowPrivacy), false,
          kStartupButton);
    if (post) {
        Press("ButtonRevoke", f, {220, 60}, {0, -230}, "PRIVACY/revoke", engine::Bind(ui, &PrivacyUI::ButtonRevoke), false,
              kStartupButton);
        Press("ButtonClose", f, {220, 60}, {250, -230}, "COMMON/close", engine::Bind(ui, &PrivacyUI::ButtonClose), false,
              kStartupButton);
    } else {
        Press("ButtonDoNotAccept", f, {220, 60}, {0, -230}, "PRIVACY/decline", engine::Bind(ui, &PrivacyUI::ButtonDoNotAccept),
              false, kStartupButton);
        Press("ButtonAccept", f, {220, 60}, {250, -230}, "PRIVACY/accept", engine::Bind(ui, &PrivacyUI::ButtonAccept), false,
              kStartupButton);
    }
    engine::Button* options = Press("ButtonPressUEEPolicy", f, {220, 60}, {0, -150}, "PRIVACY/options",
                                    engine::Bind(ui, &PrivacyUI::ButtonPressUEEPolicy), false, kStartupButton);
    ui->UEEConsentFormButton = options->gameObject();

    // A child of the canvas, not of the window, and created after it, so it is drawn over the
    // window and can be switched on and off separately.
    RectTransform* info = RectTransform::Create("windowInfo", root->transform(), {800, 420});
    info->gameObject()->AddComponent<engine::Image>()->sprite = "DialogFrame";
    Txt(Box("InfoText", info->transform(), {700, 250}, {0, 0}), 24, post ? "PRIVACY/info_revoke" : "PRIVACY/info_decline",
        kLight);
    // Centred when it stands alone. With `post` it moves to -150 to make room for the confirm
    // button at 150, which leaves 80 units between them.
    Press("ButtonCloseInfo", info->transform(), {220, 60}, {post ? -150.0f : 0.0f, -150}, "COMMON/back",
          engine::Bind(ui, &PrivacyUI::ButtonCloseInfo), false, kStartupButton);
    if (post)
        Press("ButtonRevokeDefinitive", info->transform(), {220, 60}, {150, -150}, "PRIVACY/revoke_confirm",
              engine::Bind(ui, &PrivacyUI::ButtonRevokeDefinitive), false, kStartupButton);
    // Starts hidden; PrivacyUI is given the reference it needs to bring it up.
    info->gameObject()->SetActive(false);
    ui->windowInfo = info->gameObject();
    return root;
}

// The string is the manager's key in the catalog and is separate from the type, so renaming a
// class leaves its key as it was.
void RegisterManagers() {
    StartupManagerCatalog::Register<TranslationsManager>("TranslationsManager");
    StartupManagerCatalog::Register<PrivacyManager>("PrivacyManager");
    StartupManagerCatalog::Register<ConectivityManager>("ConectivityManager");
    StartupManagerCatalog::Register<PlatformServicesManager>("PlatformServicesManager");
    StartupManagerCatalog::Register<RemoteConfigManager>("RemoteConfigManager");
    StartupManagerCatalog::Register<ServerTimeManager>("ServerTimeManager");
    StartupManagerCatalog::Register<CrashReporterManager>("CrashReporterManager");
    StartupManagerCatalog::Register<AttributionManager>("AttributionManager");
    StartupManagerCatalog::Register<SecondaryAttributionManager>("SecondaryAttributionManager");
    StartupManagerCatalog::Register<LocalNotificationsManager>("LocalNotificationsManager");
    StartupManagerCatalog::Register<PushNotificationsManager>("PushNotificationsManager");
    StartupManagerCatalog::Register<AnalyticsManager>("AnalyticsManager");
    StartupManagerCatalog::Register<LoginManager>("LoginManager");
    StartupManagerCatalog::Register<AdsManager>("AdsManager");
}

} // namespace

void RegisterStartupScenes() {
    RegisterManagers();
    // A clip already registered under this path is kept, with the length it was given.
    if (!engine::AudioClip::Find(kLogoSound)) engine::AudioClip::Register(kLogoSound, kLogoSoundLength);
    engine::SceneManager::Register(kLogoScene, BuildLogoScene);
    engine::SceneManager::Register(kLoaderScene, BuildLoaderScene);
    // The template call supplies just the parent, so the lambda fixes the name and the `post`
    // choice for this window.
    engine::Resources::RegisterTemplate(PrivacyManager::kAgreementTemplate,
                                        [](Transform* parent) { return BuildPrivacyWindow(parent, "CanvasPrivacy", false); });
    engine::Resources::RegisterTemplate(PrivacyManager::kPostTemplate, [](Transform* parent) {
        return BuildPrivacyWindow(parent, "CanvasPrivacyPost", true);
    });
    engine::Resources::RegisterTemplate(ConnectivityRetryManager::kDefaultTemplate, [](Transform* parent) {
        GameObject* go = GameObject::Create("ManagersRetryController", parent);
        go->AddComponent<ManagersRetryController>();
        return go;
    });
}

} // namespace content
