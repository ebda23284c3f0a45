#include "content/DevTools.h"

#include "devtools/DebugCommandSets.h"
#include "devtools/DebugCommanderBehaviour.h"
#include "devtools/DebugEnableDisable.h"
#include "devtools/FrameworkSelfTests.h"
#include "devtools/TarvelReporter.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/LayoutGroup.h"
#include "engine/RectMask2D.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Rigidbody.h"
#include "engine/Scrollbar.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "engine/Toggle.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Transform;
using engine::Vec2;

constexpr const char* kButton = "Debug/CommandButton";
constexpr const char* kInput = "Debug/CommandInput";
constexpr const char* kLogRow = "Debug/LogRow";
constexpr const char* kToggle = "Debug/SettingToggle";
constexpr const char* kSignalEntry = "Debug/SignalEntry";
constexpr const char* kSignalLine = "Debug/SignalLine";
constexpr int kSortingOrder = 500;   // above every game window

// A rectangle anchored and pivoted at its parent's top-left corner.
RectTransform* TopLeft(const std::string& name, Transform* parent, Vec2 size, Vec2 position) {
    RectTransform* rect = RectTransform::Create(name, parent, size);
    rect->anchorMin = rect->anchorMax = rect->pivot = {0, 1};
    rect->SetAnchoredPosition(position);
    return rect;
}

engine::Image* Panel(RectTransform* rect, Color color) {
    auto* image = rect->gameObject()->AddComponent<engine::Image>();
    image->color = color;
    return image;
}

engine::Text* Label(const std::string& name, Transform* parent, const std::string& text, int fontSize = 18) {
    RectTransform* rect = RectTransform::Create(name, parent);
    rect->Stretch();
    auto* label = rect->gameObject()->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = Color::white();
    label->alignment = engine::TextAnchor::MiddleLeft;
    label->raycastTarget = false;
    return label;
}

engine::Button* Button(const std::string& name, Transform* parent, Vec2 size, Vec2 position, const std::string& caption) {
    RectTransform* rect = TopLeft(name, parent, size, position);
    Panel(rect, Color{0.25f, 0.25f, 0.3f, 0.95f});
    auto* button = rect->gameObject()->AddComponent<engine::Button>();
    Label("Text", rect->transform(), caption)->alignment = engine::TextAnchor::MiddleCenter;
    return button;
}

// A vertical bar whose value 0 is at its top.
engine::Scrollbar* Scrollbar(const std::string& name, Transform* parent, Vec2 size, Vec2 position) {
    RectTransform* bar = TopLeft(name, parent, size, position);
    Panel(bar, Color{0.2f, 0.2f, 0.2f, 0.9f});
    auto* scrollbar = bar->gameObject()->AddComponent<engine::Scrollbar>();
    scrollbar->direction = engine::Scrollbar::Direction::TopToBottom;
    RectTransform* handle = RectTransform::Create("Handle", bar->transform());
    handle->sizeDelta = {0, 0};
    Panel(handle, Color{0.7f, 0.7f, 0.7f, 1})->raycastTarget = false;
    scrollbar->handleRect = handle;
    return scrollbar;
}

void RegisterItemTemplates() {
    engine::Resources::RegisterTemplate(kButton, [](Transform* parent) {
        RectTransform* rect = TopLeft("CommandButton", parent, {180, 34}, {0, 0});
        Panel(rect, Color{0.25f, 0.25f, 0.3f, 0.95f});
        rect->gameObject()->AddComponent<engine::Button>();
        Label("Text", rect->transform(), "")->alignment = engine::TextAnchor::MiddleCenter;
        return rect->gameObject();
    });
    engine::Resources::RegisterTemplate(kInput, [](Transform* parent) {
        RectTransform* rect = TopLeft("CommandInput", parent, {180, 34}, {0, 0});
        Panel(rect, Color{0.9f, 0.9f, 0.9f, 1});
        auto* field = rect->gameObject()->AddComponent<engine::InputField>();
        engine::Text* text = Label("Text", rect->transform(), "");
        text->color = Color{0.1f, 0.1f, 0.1f, 1};
        field->textComponent = text;
        return rect->gameObject();
    });
    engine::Resources::RegisterTemplate(kLogRow, [](Transform* parent) {
        RectTransform* rect = TopLeft("LogRow", parent, {900, 26}, {0, 0});
        Panel(rect, Color{0, 0, 0, 0.7f})->raycastTarget = false;
        Label("Text", rect->transform(), "", 16);
        RectTransform* button = TopLeft("Button", rect->transform(), {60, 26}, {840, 0});
        Panel(button, Color{0.3f, 0.3f, 0.4f, 0.9f});
        button->gameObject()->AddComponent<engine::Button>();
        Label("Caption", button->transform(), "...")->alignment = engine::TextAnchor::MiddleCenter;
        return rect->gameObject();
    });
    engine::Resources::RegisterTemplate(kToggle, [](Transform* parent) {
        RectTransform* rect = TopLeft("Toggle", parent, {300, 22}, {0, 0});
        engine::Image* box = Panel(rect, Color{0.2f, 0.2f, 0.2f, 0.9f});
        auto* toggle = rect->gameObject()->AddComponent<engine::Toggle>();
        RectTransform* mark = TopLeft("Checkmark", rect->transform(), {18, 18}, {2, -2});
        toggle->graphic = Panel(mark, Color{0.2f, 0.9f, 0.3f, 1});
        toggle->targetGraphic = box;
        Label("Text", rect->transform(), "", 16)->gameObject()->GetComponent<RectTransform>()->SetAnchoredPosition({30, 0});
        return rect->gameObject();
    });
    engine::Resources::RegisterTemplate(kSignalLine, [](Transform* parent) {
        RectTransform* rect = TopLeft("SignalLine", parent, {600, 24}, {0, 0});
        rect->gameObject()->AddComponent<engine::Text>()->color = Color::white();
        return rect->gameObject();
    });
    engine::Resources::RegisterTemplate(kSignalEntry, [](Transform* parent) {
        RectTransform* rect = TopLeft("SignalEntry", parent, {600, 26}, {0, 0});
        auto* entry = rect->gameObject()->AddComponent<DebugWindowSignal>();
        entry->mainText = Label("Text", rect->transform(), "");
        entry->debugTextCallback = kSignalLine;
        return rect->gameObject();
    });
}

GameObject* BuildDeveloperTools(Transform* parent) {
    GameObject* root = GameObject::Create("DeveloperTools", parent);
    RectTransform::Of(root);
    root->AddComponent<engine::Canvas>()->sortingOrder = kSortingOrder;
    auto* toggle = root->AddComponent<DebugEnableDisable>();
    auto* signals = root->AddComponent<DebugTarvelSignal>();
    auto* panel = root->AddComponent<DebugCommanderBehaviour>();
    auto* reporter = root->AddComponent<TarvelReporter>();
    Transform* r = root->transform();

    // The console's window: the command panel on the left, the log on the right.
    RectTransform* console = RectTransform::Create("DebugConsole", r);
    console->Stretch();
    Panel(console, Color{0.05f, 0.05f, 0.08f, 0.85f});
    toggle->target = console->gameObject();
    reporter->container = console->gameObject();
    reporter->debugEnableDisable = toggle;
    Transform* c = console->transform();

    RectTransform* tabs = TopLeft("tabsTransform", c, {1900, 60}, {10, -10});
    RectTransform* commands = TopLeft("commandsTransform", c, {900, 960}, {10, -80});
    panel->tabsTransform = tabs;
    panel->commandsTransform = commands;
    commands->gameObject()->AddComponent<engine::RectMask2D>();
    panel->commandsScrollbar = Scrollbar("commandsScrollbar", c, {24, 960}, {925, -80});
    panel->buttonTemplate = kButton;
    panel->inputTemplate = kInput;
    panel->inputBoolTemplate = kInput;
    panel->commandHolders = MakeAllCommandHolders();

    // The log: filters with their counters, 15 rows, the scroll bar and the detail view.
    const char* filters[] = {"Log", "Warning", "Error"};
    for (int i = 0; i < 3; ++i) {
        engine::Button* b = Button("ToggleFilterLog_" + std::to_string(i), c, {140, 40}, {960 + 150.0f * i, -80}, filters[i]);
        b->onClick.Add([reporter, i] { reporter->ToggleFilterLog(i); });
        reporter->buttonLogTypes[static_cast<size_t>(i)] = b;
        engine::Text* count = Label("Counter_" + std::to_string(i), b->transform(), "0", 14);
        count->alignment = engine::TextAnchor::LowerRight;
        reporter->textCounters[static_cast<size_t>(i)] = count;
    }
    Button("Clear", c, {120, 40}, {1410, -80}, "Clear")->onClick.Add([reporter] { reporter->Clear(); });
    Button("CopySelectedLogToClipboard", c, {160, 40}, {1540, -80}, "Copy")
        ->onClick.Add([reporter] { reporter->CopySelectedLogToClipboard(); });
    reporter->FPSText = Label("FPSText", TopLeft("FPS", c, {200, 40}, {1710, -80})->transform(), "", 16);

    RectTransform* logs = TopLeft("logsContainer", c, {900, 390}, {960, -130});
    Panel(logs, Color{0, 0, 0, 0.3f});
    logs->gameObject()->AddComponent<TarvelReporterDragArea>()->reporter = reporter;
    reporter->logsContainer = logs;
    reporter->textTemplate = kLogRow;

    reporter->scrollbar = Scrollbar("scrollbar", c, {30, 390}, {1870, -130});

    RectTransform* extra = TopLeft("extraInfo", c, {940, 180}, {960, -530});
    Panel(extra, Color{0.1f, 0.1f, 0.15f, 0.95f});
    reporter->extraInfo = extra->gameObject();
    reporter->extraInfoTitle = Label("extraInfoTitle", TopLeft("Title", extra->transform(), {920, 40}, {10, -5})->transform(), "");
    reporter->extraInfoStack = Label("extraInfoStack", TopLeft("Stack", extra->transform(), {920, 90}, {10, -45})->transform(), "", 14);
    Button("CloseExtraInfo", extra->transform(), {100, 34}, {830, -140}, "Close")
        ->onClick.Add([extra] { extra->gameObject()->SetActive(false); });

    RectTransform* settings = TopLeft("settingsContainer", c, {300, 250}, {960, -720});
    settings->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    reporter->settingsContainer = settings;
    reporter->settingsToggleTemplate = kToggle;
    RectTransform* holders = TopLeft("debugCommanderContainer", c, {300, 290}, {1280, -720});
    holders->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    reporter->debugCommanderContainer = holders;
    reporter->debugCommanderToggleTemplate = kToggle;

    // The show/hide button and the text it switches.
    RectTransform* debugText = TopLeft("debugTextGO", c, {300, 40}, {1600, -1030});
    Label("Text", debugText->transform(), "developer build", 16);
    panel->debugTextGO = debugText->gameObject();
    panel->showHideDebugButtonGO = Button("showHideDebugButtonGO", c, {200, 40}, {1600, -980}, "");

    // The confirmation of a destructive command.
    RectTransform* confirm = TopLeft("ConfirmWindow", c, {700, 200}, {610, -440});
    Panel(confirm, Color{0.3f, 0.05f, 0.05f, 0.98f});
    panel->confirmWindow = confirm->gameObject();
    panel->confirmText = Label("ConfirmText", TopLeft("Message", confirm->transform(), {680, 100}, {10, -10})->transform(), "");
    Button("ConfirmCommand", confirm->transform(), {200, 50}, {100, -130}, "Run it")
        ->onClick.Add([panel] { panel->ConfirmCommand(); });
    Button("CancelCommand", confirm->transform(), {200, 50}, {400, -130}, "Cancel")
        ->onClick.Add([panel] { panel->CancelCommand(); });

    // The signal window.
    RectTransform* signalWindow = TopLeft("SignalWindow", r, {700, 600}, {20, -20});
    Panel(signalWindow, Color{0.05f, 0.1f, 0.05f, 0.9f});
    RectTransform* content = TopLeft("content", signalWindow->transform(), {0, 0}, {10, -10});
    signals->mainWindow = signalWindow->gameObject();
    signals->content = content;
    signals->signalWindowTemplate = kSignalEntry;
    signalWindow->gameObject()->SetActive(false);
    console->gameObject()->SetActive(false);
    return root;
}

constexpr const char* kPoolTemplate = "Debug/PoolInstance";

// The framework self-tests: the registry, the signals, and a pool of at most
// four objects that fly out of a trigger volume and come back to the pool.
void BuildDebugTestScene() {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = engine::Camera::kMainCameraTag;
    cam->transform()->localPosition = {0, 0, -10};
    cam->AddComponent<engine::Camera>();

    auto* assets = GameObject::Create("InjectedTestAssets")->AddComponent<InjectedTestAssetRegistrar>();
    assets->byType->testString = "Injected by type";
    assets->byKey->testString = "Injected by key";
    assets->key = RunTests::kAssetKey;

    GameObject::Create("InjectorDependency1")->AddComponent<InjectorDependency1>();
    GameObject::Create("RunTests")->AddComponent<RunTests>();
    GameObject::Create("SignalsTest")->AddComponent<SignalsTest>();

    GameObject* volume = GameObject::Create("TriggerVolume");
    auto* box = volume->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = {4, 4, 4};
    GameObject* spawner = GameObject::Create("SpawnerBehaviour");
    auto* pool = spawner->AddComponent<TarvelPool>();
    pool->templatePath = kPoolTemplate;
    pool->maxPoolSize = 4;
    auto* spawn = spawner->AddComponent<SpawnerBehaviour>();
    spawn->pool = pool;
    spawn->velocity = {0, 0, 1};
    spawn->spawnTime = 0.5f;
}

} // namespace

void RegisterDevTools() {
    RegisterItemTemplates();
    engine::Resources::RegisterTemplate(kPoolTemplate, [](Transform* parent) {
        GameObject* go = GameObject::Create("PoolInstance", parent);
        go->AddComponent<engine::SpriteRenderer>()->sprite = "Square";
        go->AddComponent<engine::BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->useGravity = false;
        body->isKinematic = true;
        go->AddComponent<PoolInstanceBehaviour>();
        return go;
    });
    engine::SceneManager::Register(kDebugTestScene, BuildDebugTestScene);
    engine::Resources::RegisterTemplate(kDeveloperToolsTemplate, BuildDeveloperTools);
}

} // namespace content
