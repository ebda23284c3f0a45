/*
 * Builds the command panel's tabs and buttons from the holders and runs the command behind a
 * pressed button. Start does the layout: for each holder it calls Init, MakeTab, then MakeCommand
 * for the CMD_ entries. The buttons keep plain indices into debugTabs and methodCallbacks, so
 * neither vector may be reordered afterwards. A press reaches InvokeCommand, which calls Run or
 * parks the index in pendingConfirmation until ConfirmCommand or CancelCommand. Update watches
 * whether the tab strip is visible and lets RefreshTabs reapply the configuration.
 */
#include "devtools/DebugCommanderBehaviour.h"

#include <algorithm>
#include <stdexcept>

#include "devtools/TarvelReporter.h"
#include "engine/Log.h"
#include "engine/Numbers.h"
#include "engine/Resources.h"
#include "framework/TarvelInjector.h"

namespace {
// Returns a reference so that Start can assign the Ref; it stays empty until the first panel's
// Start.
engine::Ref<DebugCommanderBehaviour>& The() {
    static engine::Ref<DebugCommanderBehaviour> the;
    return the;
}

// The fallback search runs only when no child is called "Text". Callers check the result for null.
engine::Text* ChildText(engine::GameObject* go) {
    if (engine::Transform* t = go->transform()->Find("Text")) return t->gameObject()->GetComponent<engine::Text>();
    return go->GetComponentInChildren<engine::Text>(true);
}

const char* KindName(MethodInputType type) {
    switch (type) {
    case MethodInputType::INT: return "an integer";
    case MethodInputType::FLOAT: return "a number";
    case MethodInputType::BOOL: return "true or false";
    case MethodInputType::STRING: return "a text";
    }
    // Reached only by a value outside the enum.
    return "?";
}
} // namespace

DebugCommanderBehaviour* DebugCommanderBehaviour::the() { return The().get(); }

// Registers before Start sets The(), so the injector can know the panel while the() has none to
// give yet.
void DebugCommanderBehaviour::Awake() { TarvelInjector::the().SetObject<DebugCommanderBehaviour>(this); }

void DebugCommanderBehaviour::ApplyCommanderConfiguration() {
    // The reference matters: a loaded configuration is stored in TarvelReporter, where a copy
    // would be lost and loaded again on the next call.
    auto& config = TarvelReporter::commanderConfiguration;
    if (!config.loaded) config = TarvelReporter::CommanderConfiguration::LoadCommanderConfiguration();
    for (const auto& holder : commandHolders) {
        if (!holder) throw std::logic_error("the command panel has an empty holder entry");
        const auto& list = config.enabledDebugCommands;
        // Exact, case-sensitive match; a holder that is not listed is disabled, so an empty list
        // disables them all.
        holder->enabled = std::find(list.begin(), list.end(), holder->ClassName()) != list.end();
    }
}

void DebugCommanderBehaviour::Start() {
    // A second panel destroys its own object and returns before it builds anything.
    if (The()) {
        engine::Destroy(gameObject());
        return;
    }
    The() = engine::Ref<DebugCommanderBehaviour>(this);
    debugTabs.clear();
    methodCallbacks.clear();
    ApplyCommanderConfiguration();
    // Sized up front so that tabs[i] belongs to commandHolders[i], which RefreshTabs relies on.
    tabs.assign(commandHolders.size(), DebugTab{});
    if (showHideDebugButtonGO) {
        showHideDebugButtonGO->onClick.Add([this] {
            if (debugTextGO) debugTextGO->SetActive(!debugTextGO->activeSelf());
            RelabelShowHide();
        });
        RelabelShowHide();
    }
    for (size_t i = 0; i < commandHolders.size(); ++i) {
        const auto& holder = commandHolders[i];
        holder->Init();
        tabs[i] = MakeTab(holder);
        // MakeCommand moves the cursor of this debugTabs entry, while tabs[i] is a copy, hence the
        // offset copied back after the loop. The reference is taken anew for each holder because
        // the next MakeTab may reallocate the vector.
        DebugTab& tab = debugTabs.back();
        for (const CommandMethod& method : holder->Methods())
            if (AbstractCommanderHolder::IsCommand(method.name)) MakeCommand(tab, method);
        tabs[i].offset = tab.offset;
    }
    // No tab has index -1, so this hides every panel.
    ChangeTab(-1);
    if (confirmWindow) confirmWindow->SetActive(false);
    if (commandsScrollbar) commandsScrollbar->onValueChanged.Add([this](float v) { ScrollCommands(v); });
}

// Uses showHideDebugButtonGO unchecked, so call it only when that button is set, as Start does.
void DebugCommanderBehaviour::RelabelShowHide() {
    if (engine::Text* label = ChildText(showHideDebugButtonGO->gameObject()))
        label->text = std::string(debugTextGO && debugTextGO->activeInHierarchy() ? "HIDE " : "SHOW ") +
                      "<color=red>DEBUG</color> TXT";
}

DebugTab DebugCommanderBehaviour::MakeTab(const std::shared_ptr<AbstractCommanderHolder>& holder) {
    engine::RectTransform* panel = engine::RectTransform::Create("Panel_" + holder->ClassName(), commandsTransform->transform());
    // Anchors at opposite corners with a zero sizeDelta stretch the panel over the whole commands
    // area.
    panel->anchorMin = {0, 0};
    panel->anchorMax = {1, 1};
    panel->sizeDelta = {0, 0};
    panel->SetAnchoredPosition({0, 0});
    panel->transform()->localScale = {1, 1, 0};

    engine::GameObject* go = engine::Resources::Instantiate(buttonTemplate, tabsTransform->transform());
    go->name = holder->ClassName();
    auto* rect = engine::RectTransform::Of(go);
    rect->SetAnchoredPosition(TabPosition(tabIndex, rect->size()));
    go->transform()->localScale = {1, 1, 0};
    if (engine::Text* caption = ChildText(go)) caption->text = holder->tabName;
    auto* button = go->GetComponent<engine::Button>();
    // A local copy, since a handler reading tabIndex itself would see its value at the time of the
    // press.
    int index = tabIndex;
    if (button) button->onClick.Add([this, index] { ChangeTab(index); });
    tabIndex += 1;

    DebugTab tab{holder->tabName, engine::Ref<engine::Button>(button), engine::Ref<engine::GameObject>(panel->gameObject()),
                 {0, 0}, holder};
    debugTabs.push_back(tab);
    return tab;
}

// tab.offset is a cursor and rows go down by 40. From y = 0, a command with two parameters puts
// its button at (10, -10) and its inputs at (200, -10) and (200, -50), leaving the cursor at y =
// -80 and lastOffsetX at 400. An appendRight command then steps back up one row to y = -40 and has
// its button at (610, -50).
void DebugCommanderBehaviour::MakeCommand(DebugTab& tab, const CommandMethod& method) {
    float x = 0;
    if (method.appendRight) {
        x = lastOffsetX + elementOffsets.x;
        tab.offset.y -= elementOffsets.y;
    }
    tab.offset.x = x;
    engine::Transform* panel = tab.panel->transform();
    engine::GameObject* go = engine::Resources::Instantiate(buttonTemplate, panel);
    go->name = method.name;
    engine::RectTransform::Of(go)->SetAnchoredPosition({tab.offset.x + 10, tab.offset.y - 10});
    go->transform()->localScale = {1, 1, 1};
    if (engine::Text* caption = ChildText(go)) caption->text = method.name.substr(4);

    // Stores the address of the table entry, so Methods() must return a table that stays in place;
    // the shared_ptr keeps the holder alive.
    MethodCallback callback{&method, tab.holder, {}};
    for (size_t p = 0; p < method.parameters.size(); ++p) {
        engine::GameObject* in = engine::Resources::Instantiate(inputTemplate, panel);
        in->name = method.name + "_" + std::to_string(p);
        tab.offset.x += elementOffsets.x;
        engine::RectTransform::Of(in)->SetAnchoredPosition({elementOffsets.x, tab.offset.y - 10});
        in->transform()->localScale = {1, 1, 1};
        auto* field = in->GetComponent<engine::InputField>();
        MethodInputType type = method.parameters[p];
        if (field) {
            // Starting texts of the parameter's kind, so a command can be pressed without typing
            // first.
            switch (type) {
            case MethodInputType::INT: field->SetTextWithoutNotify("0"); break;
            case MethodInputType::FLOAT: field->SetTextWithoutNotify("0.0"); break;
            case MethodInputType::BOOL: field->SetTextWithoutNotify("true"); break;
            case MethodInputType::STRING: field->SetTextWithoutNotify("foo"); break;
            }
        }
        // Added even when the field is missing, because the entry's call throws if the number of
        // values differs from the number of parameters.
        callback.methodInputs.push_back({type, engine::Ref<engine::InputField>(field)});
        if (p + 1 < method.parameters.size()) tab.offset.y += elementOffsets.y;
    }
    methodCallbacks.push_back(std::move(callback));
    // commandIndex and methodCallbacks grow together, so this is the position of the callback just
    // added.
    int index = commandIndex;
    if (auto* button = go->GetComponent<engine::Button>()) button->onClick.Add([this, index] { InvokeCommand(index); });
    lastOffsetX = tab.offset.x;
    tab.offset.y += elementOffsets.y;
    commandIndex += 1;
}

// The variant alternative must be the one KindOf chose for the parameter; otherwise std::get in
// the call throws std::bad_variant_access.
std::optional<CommandValue> DebugCommanderBehaviour::ParseInput(MethodInputType type, const std::string& text) {
    switch (type) {
    case MethodInputType::INT:
        if (auto v = engine::Numbers::ParseInt(text)) return CommandValue(*v);
        return std::nullopt;
    case MethodInputType::FLOAT:
        if (auto v = engine::Numbers::ParseFloat(text)) return CommandValue(*v);
        return std::nullopt;
    case MethodInputType::BOOL:
        if (auto v = engine::Numbers::ParseBool(text)) return CommandValue(*v);
        return std::nullopt;
    case MethodInputType::STRING: return CommandValue(text);
    }
    return std::nullopt;
}

void DebugCommanderBehaviour::InvokeCommand(int methodIndex) {
    if (methodIndex < 0 || methodIndex >= static_cast<int>(methodCallbacks.size()))
        throw std::out_of_range("command " + std::to_string(methodIndex) + " out of range");
    const MethodCallback& cb = methodCallbacks[static_cast<size_t>(methodIndex)];
    if (cb.method->destructive) {
        // Clearing or overwriting saved progress waits for a second, explicit yes.
        pendingConfirmation = methodIndex;
        // A second destructive press replaces the command that was waiting. The inputs are not
        // read yet, so edits made before the confirmation still count.
        if (confirmText) confirmText->text = "Run " + cb.method->name.substr(4) + "? It clears or overwrites saved progress.";
        if (confirmWindow) confirmWindow->SetActive(true);
        engine::Log::Info("Command " + cb.method->name + " waits for a confirmation");
        return;
    }
    Run(methodIndex);
}

void DebugCommanderBehaviour::ConfirmCommand() {
    int index = pendingConfirmation;
    // Cleared before the run, so confirming again finds -1 and does nothing.
    pendingConfirmation = -1;
    if (confirmWindow) confirmWindow->SetActive(false);
    if (index >= 0) Run(index);
}

void DebugCommanderBehaviour::CancelCommand() {
    pendingConfirmation = -1;
    if (confirmWindow) confirmWindow->SetActive(false);
}

// Trusts its index: InvokeCommand has checked the range, and ConfirmCommand passes on an index
// stored after that check.
void DebugCommanderBehaviour::Run(int methodIndex) {
    const MethodCallback& cb = methodCallbacks[static_cast<size_t>(methodIndex)];
    std::vector<CommandValue> values;
    for (const MethodInput& input : cb.methodInputs) {
        std::string text = input.reference ? input.reference->text() : "";
        // All inputs are parsed before the call, so one bad text means the command does not run at
        // all.
        auto value = ParseInput(input.type, text);
        if (!value) {
            engine::Log::Error("FormatException: '" + text + "' is not " + KindName(input.type) + " (" + cb.method->name + ")");
            return;
        }
        values.push_back(std::move(*value));
    }
    // Exceptions derived from std::exception, including the one for a wrong input count, end as a
    // log line and not in the button's click handler.
    try {
        cb.method->call(*cb.holder, values);
    } catch (const std::exception& e) {
        engine::Log::Error(cb.method->name + " failed: " + e.what());
    }
}

void DebugCommanderBehaviour::ChangeTab(int i) {
    for (size_t k = 0; k < debugTabs.size(); ++k)
        if (debugTabs[k].panel) debugTabs[k].panel->SetActive(static_cast<int>(k) == i);
    shownTab_ = i;
    if (commandsScrollbar) commandsScrollbar->SetValue(0);
    // Called directly as well, so the panel returns to its top even without a scrollbar.
    ScrollCommands(0);
}

void DebugCommanderBehaviour::ScrollCommands(float value) {
    if (shownTab_ < 0 || shownTab_ >= static_cast<int>(debugTabs.size()) || !commandsTransform) return;
    const DebugTab& tab = debugTabs[static_cast<size_t>(shownTab_)];
    if (!tab.panel) return;
    // The tab's cursor ends one row below its last command.
    float height = -tab.offset.y + 10;
    // Ten commands without parameters leave the cursor at -400, so height is 410. In an area 300
    // high the overflow is 110: value 0.5 moves the panel by 55, and the handle gets 300 / 410,
    // about 0.73. A tab that fits has overflow 0 and stays put.
    float overflow = std::max(0.0f, height - commandsTransform->size().y);
    engine::RectTransform::Of(tab.panel.get())->SetAnchoredPosition({0, value * overflow});
    if (commandsScrollbar)
        commandsScrollbar->SetSize(height > 0 ? std::min(1.0f, commandsTransform->size().y / height) : 1.0f);
}

void DebugCommanderBehaviour::RefreshTabs() {
    ApplyCommanderConfiguration();
    // Empty until Start has sized it, so an earlier call only updates the enabled flags.
    if (tabs.empty()) return;
    // Counts shown tabs only, so a hidden one leaves no gap: with the second of three disabled,
    // the third moves to place 1.
    int k = 0;
    for (size_t i = 0; i < commandHolders.size() && i < tabs.size(); ++i) {
        engine::Button* button = tabs[i].button.get();
        if (!button) continue;
        bool on = commandHolders[i]->enabled;
        button->gameObject()->SetActive(on);
        if (!on) continue;
        auto* rect = engine::RectTransform::Of(button->gameObject());
        rect->SetAnchoredPosition(TabPosition(k, rect->size()));
        ++k;
    }
}

engine::Vec2 DebugCommanderBehaviour::TabPosition(int k, engine::Vec2 size) const {
    // Left to right, 1.1 widths apart; a tab that would pass the strip's right
    // edge starts the next row, 1.1 heights lower.
    const float stepX = size.x * 1.1f, stepY = size.y * 1.1f;
    const float width = tabsTransform ? tabsTransform->size().x : 0.0f;
    // With k + 1 per row everything lands in row 0, the fallback when the strip is missing or
    // narrower than one tab. Otherwise, a strip 450 wide with tabs of 100 x 30 gives (450 - 10 -
    // 100) / 110 = 3, plus 1, so 4 per row, and tab 5 goes to column 1 of row 1, at (120, -43).
    int perRow = k + 1;
    if (stepX > 0 && width >= size.x + 10) perRow = static_cast<int>((width - 10 - size.x) / stepX) + 1;
    return {stepX * static_cast<float>(k % perRow) + 10, -10 - stepY * static_cast<float>(k / perRow)};
}

void DebugCommanderBehaviour::CloseWindow() { gameObject()->SetActive(false); }

void DebugCommanderBehaviour::Update() {
    bool active = tabsTransform && tabsTransform->gameObject()->activeInHierarchy();
    // Acts only on a change, in either direction. The flag starts false, so the first frame with a
    // visible strip hides the disabled tabs that Start built.
    if (active != lastTabsTransformActive) {
        RefreshTabs();
        lastTabsTransformActive = active;
    }
}
