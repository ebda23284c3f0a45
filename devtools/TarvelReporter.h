#pragma once
// The in-game log console: captures every log line written on the main thread
// from its creation on, counts them by kind, and while its window is open shows
// a page of 15 rows with three filters, a detail view with the stack trace and a
// copy button. It also keeps the two developer files in the data folder:
// "/DebugConfiguration.json" (eleven switches) and "/CommanderConfiguration.json"
// (the holders whose tabs the command panel shows), written on focus loss.
#include <array>
#include <string>
#include <thread>
#include <vector>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Scrollbar.h"
#include "engine/Text.h"
#include "engine/UIEvents.h"

#include "devtools/DebugEnableDisable.h"

class TarvelReporter : public engine::Component {
public:
    // Log kinds as the log callback reports them.
    enum LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };
    static constexpr int kRows = 15;

    struct LogData {
        std::string message;
        std::string stackTrace;
        int type = Log;
        int index = 0;
    };

    struct DebugConfiguration {
        bool debugEnabled = false;
        bool debugGeoLocation = false;
        bool debugLocalNotifications = false;
        bool debugTimeRetriever = false;
        bool debugAnalytics = false;
        bool debugRemoteConfig = false;
        bool debugGameServices = false;
        bool debugIosGameServices = false;
        bool debugInternalGameServices = false;
        bool debugAds = false;
        bool debugIAPs = false;

        // The members in declaration order, for the file and the toggles.
        static const std::vector<std::pair<const char*, bool DebugConfiguration::*>>& Members();
        static DebugConfiguration LoadDebugConfiguration();
        static void SaveDebugConfiguration();
    };

    struct CommanderConfiguration {
        bool loaded = false;
        std::vector<std::string> enabledDebugCommands;

        static CommanderConfiguration LoadCommanderConfiguration();
        static void SaveCommanderConfiguration();
    };

    static DebugConfiguration debugConfiguration;
    static CommanderConfiguration commanderConfiguration;
    // The data folder followed by "/DebugConfiguration.json" and "/CommanderConfiguration.json".
    static std::string DebugConfigurationPath();
    static std::string CommanderConfigurationPath();
    static void ResetStaticState();   // tests

    // --- fields (set by the scene) ---------------------------------------------
    engine::Ref<DebugEnableDisable> debugEnableDisable;
    std::vector<LogData> stashedLogs;
    std::vector<LogData> filteredLogs;
    std::array<int, 5> counters{};
    std::array<bool, 3> logFilter{true, true, true};
    bool dragging = false;
    engine::Ref<engine::GameObject> container;
    std::string textTemplate;   // a row: image on its root, a child text "Text" and a child button "Button"
    std::array<engine::Ref<engine::Text>, 3> textCounters;
    std::array<engine::Ref<engine::Button>, 3> buttonLogTypes;
    engine::Ref<engine::RectTransform> logsContainer;
    engine::Ref<engine::Scrollbar> scrollbar;
    std::vector<engine::Ref<engine::Image>> logContainerImages;
    std::vector<engine::Ref<engine::Text>> logTexts;
    int logTextCounts = kRows;
    int lastIndex = 0;
    engine::Ref<engine::Text> FPSText;
    float deltaTime = 0.0f;
    int selectedLogIndex = 0;
    engine::Ref<engine::GameObject> extraInfo;
    engine::Ref<engine::Text> extraInfoTitle;
    engine::Ref<engine::Text> extraInfoStack;
    std::string settingsToggleTemplate;        // a toggle with a child text "Text"
    engine::Ref<engine::RectTransform> settingsContainer;
    std::string debugCommanderToggleTemplate;
    engine::Ref<engine::RectTransform> debugCommanderContainer;

    // --- operations --------------------------------------------------------------
    void LogMessage(const std::string& message, const std::string& stackTrace, int type);
    void RefreshLogs();
    int PageOffset() const;
    void ToggleFilterLog(int logLevel);
    void Clear();
    void ShowExtraInfo(int i);
    void CopySelectedLogToClipboard();
    void OnContainerSwitch(bool value);
    void BeginDrag();
    void Drag(engine::Vec2 delta);
    void EndDrag();
    static engine::Color RowColor(int type);
    // The filter slot of a kind: 0 Log, 1 Warning, 2 the error kinds.
    static int FilterSlot(int type);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    void RefreshCounters();
    int listener_ = -1;
    std::thread::id mainThread_;
    bool capturing_ = false;   // a line logged while a line is taken in is not taken again
};

// The log area of the console: hands its drags to the console.
class TarvelReporterDragArea : public engine::Component,
                               public engine::IBeginDragHandler,
                               public engine::IDragHandler,
                               public engine::IEndDragHandler {
public:
    engine::Ref<TarvelReporter> reporter;
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;
};
