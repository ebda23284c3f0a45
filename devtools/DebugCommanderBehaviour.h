#pragma once
// The developer command panel: one tab per command holder, one button per
// "CMD_" operation with a text input per parameter beside it. A press parses
// the inputs (en-US numbers) and runs the operation. Which tabs show is the
// commander configuration's business (TarvelReporter). Commands that clear or
// overwrite saved progress ask for a confirmation first.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devtools/AbstractCommanderHolder.h"
#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/InputField.h"
#include "engine/RectTransform.h"
#include "engine/Scrollbar.h"
#include "engine/Text.h"

struct MethodInput {
    MethodInputType type = MethodInputType::STRING;
    engine::Ref<engine::InputField> reference;
};

struct MethodCallback {
    const CommandMethod* method = nullptr;
    std::shared_ptr<AbstractCommanderHolder> holder;
    std::vector<MethodInput> methodInputs;
};

struct DebugTab {
    std::string tabName;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::GameObject> panel;
    engine::Vec2 offset{};
    std::shared_ptr<AbstractCommanderHolder> holder;
};

class DebugCommanderBehaviour : public engine::Component {
public:
    std::vector<DebugTab> tabs;
    bool lastTabsTransformActive = false;
    engine::Ref<engine::RectTransform> tabsTransform;
    engine::Ref<engine::RectTransform> commandsTransform;
    std::string buttonTemplate;      // a button with a child text "Text"
    std::string inputTemplate;       // an InputField with its text
    std::string inputBoolTemplate;   // not used: bool parameters get a text input
    engine::Ref<engine::GameObject> debugTextGO;
    engine::Ref<engine::Button> showHideDebugButtonGO;
    std::vector<std::shared_ptr<AbstractCommanderHolder>> commandHolders;
    engine::Vec2 elementOffsets{200, -40};
    float lastOffsetX = 0;
    int commandIndex = 0;
    int tabIndex = 0;
    std::vector<DebugTab> debugTabs;
    std::vector<MethodCallback> methodCallbacks;

    // Scrolls a tab taller than the commands area (0 shows its top).
    engine::Ref<engine::Scrollbar> commandsScrollbar;

    // The confirmation asked before a destructive command.
    engine::Ref<engine::GameObject> confirmWindow;
    engine::Ref<engine::Text> confirmText;
    int pendingConfirmation = -1;

    static DebugCommanderBehaviour* the();

    void InvokeCommand(int methodIndex);
    void ConfirmCommand();
    void CancelCommand();
    void ChangeTab(int i);
    void RefreshTabs();
    // Where tab button k (counting the shown ones) goes on the tab strip.
    engine::Vec2 TabPosition(int k, engine::Vec2 size) const;
    void CloseWindow();

    // One input's text as its kind, en-US; empty when it does not parse.
    static std::optional<CommandValue> ParseInput(MethodInputType type, const std::string& text);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void ApplyCommanderConfiguration();
    DebugTab MakeTab(const std::shared_ptr<AbstractCommanderHolder>& holder);
    void MakeCommand(DebugTab& tab, const CommandMethod& method);
    void RelabelShowHide();
    void ScrollCommands(float value);
    int shownTab_ = -1;
    void Run(int methodIndex);
};
