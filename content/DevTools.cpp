/*
 * Builds the developer tools and the self-test scene in code and registers them by name.
 * Registration stores builder functions under template paths. When the tools template is made, its
 * builder adds the controlling components to a canvas root, builds the windows beneath it and
 * hands those components pointers to the parts they drive. Rows, buttons and inputs are not built
 * there: the components get template paths and make them later, so the item templates have to be
 * registered by then. Clicks travel back through handlers that hold the component pointers. The
 * self-test scene is independent of the canvas and shares only the registration step.
 */
#include "content/DevTools.h"

#include "content/UiKit.h"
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

using namespace kit;

// These paths are used twice: to register a builder below, and as the value given to the component
// that makes copies of it. A path changed on one side only would leave the component asking for a
// template nobody registered.
constexpr const char* kButton = "Debug/CommandButton";
constexpr const char* kInput = "Debug/CommandInput";
constexpr const char* kLogRow = "Debug/LogRow";
constexpr const char* kToggle = "Debug/SettingToggle";
constexpr const char* kSignalEntry = "Debug/SignalEntry";
constexpr const char* kSignalLine = "Debug/SignalLine";
constexpr int kSortingOrder = 500;   // above every game window

// Positions given with this anchor are measured from the parent's top left corner, so y is
// negative going down: {10, -80} is 10 to the right and 80 below.
constexpr Vec2 kTopLeft{0, 1};

// A white text filling its parent, from the left.
engine::Text* Label(const std::string& name, Transform* parent, const std::string& text, int fontSize = 18) {
    // The size and position passed here are provisional, because Stretch then fits the label to
    // its parent. A label that needs a place of its own is therefore put inside a Box that has
    // one.
    engine::Text* label = Words(name, parent, {100, 100}, {0, 0}, fontSize, text, engine::TextAnchor::MiddleLeft, Color::white());
    label->rectTransform()->Stretch();
    return label;
}

// The click action is left empty, and callers add theirs to onClick of the returned button. The
// function shares its name with the component, which is why the type is written with its namespace
// here.
engine::Button* Button(const std::string& name, Transform* parent, Vec2 size, Vec2 position, const std::string& caption) {
    engine::Button* button = Tap(Box(name, parent, size, position, kTopLeft), {}, {"", Color{0.25f, 0.25f, 0.3f, 0.95f}});
    Label("Text", button->transform(), caption)->alignment = engine::TextAnchor::MiddleCenter;
    return button;
}

// A vertical bar whose value 0 is at its top.
engine::Scrollbar* Scrollbar(const std::string& name, Transform* parent, Vec2 size, Vec2 position) {
    RectTransform* bar = Box(name, parent, size, position, kTopLeft);
    Img(bar, "", Color{0.2f, 0.2f, 0.2f, 0.9f}, true);
    auto* scrollbar = bar->gameObject()->AddComponent<engine::Scrollbar>();
    scrollbar->direction = engine::Scrollbar::Direction::TopToBottom;
    RectTransform* handle = RectTransform::Create("Handle", bar->transform());
    // With no size of its own, the handle is exactly as large as the span between its anchors.
    handle->sizeDelta = {0, 0};
    Img(handle, "", Color{0.7f, 0.7f, 0.7f, 1});
    scrollbar->handleRect = handle;
    return scrollbar;
}

// Registers the small pieces that the tools copy at run time. The builders leave texts empty and
// positions at zero, since content and place depend on the copy.
void RegisterItemTemplates() {
    engine::Resources::RegisterTemplate(kButton, [](Transform* parent) {
        RectTransform* rect = Box("CommandButton", parent, {180, 34}, {0, 0}, kTopLeft);
        Img(rect, "", Color{0.25f, 0.25f, 0.3f, 0.95f}, true);
        rect->gameObject()->AddComponent<engine::Button>();
        Label("Text", rect->transform(), "")->alignment = engine::TextAnchor::MiddleCenter;
        return rect->gameObject();
    });
    engine::Resources::RegisterTemplate(kInput, [](Transform* parent) {
        RectTransform* rect = Box("CommandInput", parent, {180, 34}, {0, 0}, kTopLeft);
        Img(rect, "", Color{0.9f, 0.9f, 0.9f, 1}, true);
        auto* field = rect->gameObject()->AddComponent<engine::InputField>();
        engine::Text* text = Label("Text", rect->transform(), "");
        // Label makes white text, which could hardly be read on this nearly white field.
        text->color = Color{0.1f, 0.1f, 0.1f, 1};
        field->textComponent = text;
        return rect->gameObject();
    });
    engine::Resources::RegisterTemplate(kLogRow, [](Transform* parent) {
        RectTransform* rect = Box("LogRow", parent, {900, 26}, {0, 0}, kTopLeft);
        Img(rect, "", Color{0, 0, 0, 0.7f});
        Label("Text", rect->transform(), "", 16);
        // The button is flush with the row's right end: 840 + 60 = 900.
        RectTransform* button = Box("Button", rect->transform(), {60, 26}, {840, 0}, kTopLeft);
        Img(button, "", Color{0.3f, 0.3f, 0.4f, 0.9f}, true);
        button->gameObject()->AddComponent<engine::Button>();
        Label("Caption", button->transform(), "...")->alignment = engine::TextAnchor::MiddleCenter;
        return rect->gameObject();
    });
    engine::Resources::RegisterTemplate(kToggle, [](Transform* parent) {
        RectTransform* rect = Box("Toggle", parent, {300, 22}, {0, 0}, kTopLeft);
        engine::Image* box = Img(rect, "", Color{0.2f, 0.2f, 0.2f, 0.9f}, true);
        auto* toggle = rect->gameObject()->AddComponent<engine::Toggle>();
        // An 18 unit mark placed 2 units in leaves an even margin in the 22 unit high row, since 2
        // + 18 + 2 = 22.
        RectTransform* mark = Box("Checkmark", rect->transform(), {18, 18}, {2, -2}, kTopLeft);
        toggle->graphic = Img(mark, "", Color{0.2f, 0.9f, 0.3f, 1}, true);
        toggle->targetGraphic = box;
        // Moves the stretched text clear of the check mark, which ends at 2 + 18 = 20.
        Label("Text", rect->transform(), "", 16)->gameObject()->GetComponent<RectTransform>()->SetAnchoredPosition({30, 0});
        return rect->gameObject();
    });
    engine::Resources::RegisterTemplate(kSignalLine, [](Transform* parent) {
        RectTransform* rect = Box("SignalLine", parent, {600, 24}, {0, 0}, kTopLeft);
        // The text sits on the row's own object and not on a child as in the other rows, so it is
        // found on the object the template returns.
        rect->gameObject()->AddComponent<engine::Text>()->color = Color::white();
        return rect->gameObject();
    });
    engine::Resources::RegisterTemplate(kSignalEntry, [](Transform* parent) {
        RectTransform* rect = Box("SignalEntry", parent, {600, 26}, {0, 0}, kTopLeft);
        auto* entry = rect->gameObject()->AddComponent<DebugWindowSignal>();
        entry->mainText = Label("Text", rect->transform(), "");
        // This is a template path, not an object: the entry's lines are made from the signal line
        // template.
        entry->debugTextCallback = kSignalLine;
        return rect->gameObject();
    });
}

// Builds the whole canvas and returns its root. The four controlling components live on the root
// and not in the windows they control, because both windows end up inactive while the root has to
// keep working to bring them back.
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
    Img(console, "", Color{0.05f, 0.05f, 0.08f, 0.85f}, true);
    toggle->target = console->gameObject();
    reporter->container = console->gameObject();
    reporter->debugEnableDisable = toggle;
    Transform* c = console->transform();

    // The columns must not overlap: commands span x 10 to 910, their scroll bar 925 to 949, and
    // the log side begins at 960. The tabs end 70 below the top, 10 above the commands.
    RectTransform* tabs = Box("tabsTransform", c, {1900, 60}, {10, -10}, kTopLeft);
    RectTransform* commands = Box("commandsTransform", c, {900, 960}, {10, -80}, kTopLeft);
    panel->tabsTransform = tabs;
    panel->commandsTransform = commands;
    // Clips the command buttons that are scrolled beyond the panel's edges.
    commands->gameObject()->AddComponent<engine::RectMask2D>();
    panel->commandsScrollbar = Scrollbar("commandsScrollbar", c, {24, 960}, {925, -80});
    panel->buttonTemplate = kButton;
    panel->inputTemplate = kInput;
    // Yes or no parameters use the same text field as the other inputs.
    panel->inputBoolTemplate = kInput;
    panel->commandHolders = MakeAllCommandHolders();

    // The log: filters with their counters, 15 rows, the scroll bar and the detail view.
    const char* filters[] = {"Log", "Warning", "Error"};
    // The index is the argument of ToggleFilterLog and also the slot in both reporter arrays, so
    // the order of the names has to match the reporter's numbering of log types. The buttons start
    // at 960, 1110 and 1260, and the last ends at 1400, just before Clear at 1410.
    for (int i = 0; i < 3; ++i) {
        engine::Button* b = Button("ToggleFilterLog_" + std::to_string(i), c, {140, 40}, {960 + 150.0f * i, -80}, filters[i]);
        // The index is captured by value, so each button keeps its own number after the loop has
        // moved on. The reporter sits on the root above the button, so the plain pointer serves as
        // long as the canvas stands.
        b->onClick.Add([reporter, i] { reporter->ToggleFilterLog(i); });
        reporter->buttonLogTypes[static_cast<size_t>(i)] = b;
        engine::Text* count = Label("Counter_" + std::to_string(i), b->transform(), "0", 14);
        // The counter fills the button just as the caption does, so it goes to the corner to stay
        // clear of the centred caption.
        count->alignment = engine::TextAnchor::LowerRight;
        reporter->textCounters[static_cast<size_t>(i)] = count;
    }
    Button("Clear", c, {120, 40}, {1410, -80}, "Clear")->onClick.Add([reporter] { reporter->Clear(); });
    Button("CopySelectedLogToClipboard", c, {160, 40}, {1540, -80}, "Copy")
        ->onClick.Add([reporter] { reporter->CopySelectedLogToClipboard(); });
    // The box supplies position and size, because the label only stretches to its parent.
    reporter->FPSText = Label("FPSText", Box("FPS", c, {200, 40}, {1710, -80}, kTopLeft)->transform(), "", 16);

    // The height is that of the rows it holds: 15 rows of 26 units make 390. Changing the row
    // template's height or the number of rows means changing this and the scroll bar beside it.
    RectTransform* logs = Box("logsContainer", c, {900, 390}, {960, -130}, kTopLeft);
    Img(logs, "", Color{0, 0, 0, 0.3f}, true);
    logs->gameObject()->AddComponent<TarvelReporterDragArea>()->reporter = reporter;
    reporter->logsContainer = logs;
    reporter->textTemplate = kLogRow;

    reporter->scrollbar = Scrollbar("scrollbar", c, {30, 390}, {1870, -130});

    // Starts 10 units below the log, which ends at 130 + 390 = 520, and ends at 710, 10 units
    // above the settings.
    RectTransform* extra = Box("extraInfo", c, {940, 180}, {960, -530}, kTopLeft);
    Img(extra, "", Color{0.1f, 0.1f, 0.15f, 0.95f}, true);
    reporter->extraInfo = extra->gameObject();
    reporter->extraInfoTitle = Label("extraInfoTitle",
                                     Box("Title", extra->transform(), {920, 40}, {10, -5}, kTopLeft)->transform(), "");
    reporter->extraInfoStack = Label("extraInfoStack",
                                     Box("Stack", extra->transform(), {920, 90}, {10, -45}, kTopLeft)->transform(), "", 14);
    // Closing only hides the view. The object stays, so the pointers the reporter holds to it and
    // its texts remain usable the next time it is shown.
    Button("CloseExtraInfo", extra->transform(), {100, 34}, {830, -140}, "Close")
        ->onClick.Add([extra] { extra->gameObject()->SetActive(false); });

    RectTransform* settings = Box("settingsContainer", c, {300, 250}, {960, -720}, kTopLeft);
    // The layout group stacks the toggles, which the template creates at position zero and which
    // would otherwise lie on top of one another.
    settings->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    reporter->settingsContainer = settings;
    reporter->settingsToggleTemplate = kToggle;
    RectTransform* holders = Box("debugCommanderContainer", c, {300, 290}, {1280, -720}, kTopLeft);
    holders->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    reporter->debugCommanderContainer = holders;
    reporter->debugCommanderToggleTemplate = kToggle;

    // The show/hide button and the text it switches.
    RectTransform* debugText = Box("debugTextGO", c, {300, 40}, {1600, -1030}, kTopLeft);
    Label("Text", debugText->transform(), "developer build", 16);
    panel->debugTextGO = debugText->gameObject();
    // Despite its suffix, this field is given the button component and not its object.
    panel->showHideDebugButtonGO = Button("showHideDebugButtonGO", c, {200, 40}, {1600, -980}, "");

    // The confirmation of a destructive command.
    RectTransform* confirm = Box("ConfirmWindow", c, {700, 200}, {610, -440}, kTopLeft);
    Img(confirm, "", Color{0.3f, 0.05f, 0.05f, 0.98f}, true);
    panel->confirmWindow = confirm->gameObject();
    panel->confirmText = Label("ConfirmText", Box("Message", confirm->transform(), {680, 100}, {10, -10}, kTopLeft)->transform(),
                               "");
    // Both buttons only forward to the panel, so which command is waiting for an answer is the
    // panel's state, not the window's.
    Button("ConfirmCommand", confirm->transform(), {200, 50}, {100, -130}, "Run it")
        ->onClick.Add([panel] { panel->ConfirmCommand(); });
    Button("CancelCommand", confirm->transform(), {200, 50}, {400, -130}, "Cancel")
        ->onClick.Add([panel] { panel->CancelCommand(); });

    // The signal window.
    RectTransform* signalWindow = Box("SignalWindow", r, {700, 600}, {20, -20}, kTopLeft);
    Img(signalWindow, "", Color{0.05f, 0.1f, 0.05f, 0.9f}, true);
    // The content has no size and serves as the origin of the entries. They bring their own width
    // of 600, which from x 10 ends at 610 inside the 700 wide window.
    RectTransform* content = Box("content", signalWindow->transform(), {0, 0}, {10, -10}, kTopLeft);
    signals->mainWindow = signalWindow->gameObject();
    signals->content = content;
    signals->signalWindowTemplate = kSignalEntry;
    // Both windows are hidden only after everything in them is built and wired. The root itself
    // stays active.
    signalWindow->gameObject()->SetActive(false);
    console->gameObject()->SetActive(false);
    return root;
}

// Used by the pool in the test scene, and registered along with the other templates so that it
// exists before the scene runs.
constexpr const char* kPoolTemplate = "Debug/PoolInstance";

// The framework self-tests: the registry, the signals, and a pool of at most
// four objects that fly out of a trigger volume and come back to the pool.
void BuildDebugTestScene() {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = engine::Camera::kMainCameraTag;
    // Ten units back along z, so that the volume around the origin lies in front of the camera.
    cam->transform()->localPosition = {0, 0, -10};
    cam->AddComponent<engine::Camera>();

    auto* assets = GameObject::Create("InjectedTestAssets")->AddComponent<InjectedTestAssetRegistrar>();
    // The two strings differ so that a test can tell which way an asset was found. The registrar
    // has to hold both assets as soon as it is added, since they are written to at once.
    assets->byType->testString = "Injected by type";
    assets->byKey->testString = "Injected by key";
    // The key must be the one the tests look up, so it is taken from them and not repeated here.
    assets->key = RunTests::kAssetKey;

    GameObject::Create("InjectorDependency1")->AddComponent<InjectorDependency1>();
    GameObject::Create("RunTests")->AddComponent<RunTests>();
    GameObject::Create("SignalsTest")->AddComponent<SignalsTest>();

    GameObject* volume = GameObject::Create("TriggerVolume");
    auto* box = volume->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    // The box reaches 2 units from the origin, where the spawner also stands. An instance is 0.5
    // deep, so it has left the volume once it has moved 2.25 units.
    box->size = {4, 4, 4};
    GameObject* spawner = GameObject::Create("SpawnerBehaviour");
    auto* pool = spawner->AddComponent<TarvelPool>();
    pool->templatePath = kPoolTemplate;
    // At speed 1 an instance needs about 2.25 seconds to leave, and one is due every 0.5 seconds,
    // so four can be out before the first returns and the limit is really reached.
    pool->maxPoolSize = 4;
    auto* spawn = spawner->AddComponent<SpawnerBehaviour>();
    spawn->pool = pool;
    spawn->velocity = {0, 0, 1};
    spawn->spawnTime = 0.5f;
}

} // namespace

// Only stores builders: no object is made until a template or the scene is asked for.
void RegisterDevTools() {
    RegisterItemTemplates();
    engine::Resources::RegisterTemplate(kPoolTemplate, [](Transform* parent) {
        GameObject* go = GameObject::Create("PoolInstance", parent);
        go->AddComponent<engine::SpriteRenderer>()->sprite = "Square";
        go->AddComponent<engine::BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->useGravity = false;
        // The trigger volume has no rigidbody, and a trigger reports contacts only if one of the
        // two objects has one, so the instance carries it. Being kinematic and without gravity, it
        // moves only as code moves it and does not fall off its path.
        body->isKinematic = true;
        go->AddComponent<PoolInstanceBehaviour>();
        return go;
    });
    engine::SceneManager::Register(kDebugTestScene, BuildDebugTestScene);
    engine::Resources::RegisterTemplate(kDeveloperToolsTemplate, BuildDeveloperTools);
}

} // namespace content
