#pragma once
// Gesture toggles of the developer tools. On a phone: two fingers held still
// for more than half a second switch the log console's window; three fingers
// swiping over more than 100 pixels switch the signal window. In the window a
// key chord stands in for each: Ctrl+Shift+`desktopKey` (D and S).
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "framework/TarvelSignal.h"
#include "framework/TarvelSignalDebugData.h"

// True in the frame Ctrl+Shift+key goes down.
bool DebugChordDown(engine::KeyCode key);

class DebugEnableDisable : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;
    engine::KeyCode desktopKey = engine::KeyCode::D;
    int gestureTouchCount = 2;
    bool gestureStarted = false;
    float gestureLength = 0.0f;
    float showPressTime = 0.5f;
    TarvelTypedSignal<bool> switchSignal;

    // Announces the target's coming state, then flips it.
    void Switch();
    void Awake() override;
    void Update() override;
};

class DebugWindowSignal : public engine::Component {
public:
    float offsetY = 0.0f;
    engine::Ref<engine::Text> mainText;
    std::string debugTextCallback;   // template of one callback line (a text)

    const TarvelSignalDebugData& signalData() const { return signalData_; }
    void SetSignalData(const TarvelSignalDebugData& data);   // writes the entry's texts

private:
    TarvelSignalDebugData signalData_;
};

class DebugTarvelSignal : public engine::Component {
public:
    static inline bool dirty = true;
    static inline int activeSignalsLength = 0;
    static inline std::vector<TarvelSignalDebugData> dataActiveSignals;

    engine::Ref<engine::GameObject> mainWindow;
    std::string signalWindowTemplate;   // a DebugWindowSignal with its text
    engine::Ref<engine::RectTransform> content;
    engine::KeyCode desktopKey = engine::KeyCode::S;
    float gestureDistance = 100.0f;
    int fingerCountTouch = 3;
    float gestureLength = 0.0f;
    bool gestureAlreadyDone = false;
    std::vector<engine::Ref<engine::GameObject>> signalWindows;

    void Awake() override;
    void Update() override;
    void Rebuild();
    static void ResetStaticState();   // tests
};

// Holds the templates of the command panel and the console; does nothing with them.
class DebugBuildChecker : public engine::Component {
public:
    std::string DebugCommanderTemplate;
    std::string DebugReporterTemplate;
};
