/*
 * Turns touch gestures and desktop key chords into toggles of two developer windows, and lists the
 * recorded signals in one of them. Both toggles collect gesture state frame by frame in Update and
 * then flip a game object between active and inactive. The signal list is rebuilt from static
 * records when they are flagged dirty or their number changes. A rebuild creates an entry per
 * record, lets the entry write its own texts and callback lines, and stacks the entries by the
 * heights they report.
 */
#include "devtools/DebugEnableDisable.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Resources.h"

bool DebugChordDown(engine::KeyCode key) {
    return engine::Input::GetKeyDown(key) && engine::Input::ControlHeld() && engine::Input::ShiftHeld();
}

// --- two-finger hold -------------------------------------------------------------

void DebugEnableDisable::Awake() { engine::DontDestroyOnLoad(gameObject()); }

void DebugEnableDisable::Switch() {
    engine::GameObject* t = target.get();
    if (!t) return;
    bool next = !t->activeSelf();
    // Listeners run while the target still has its old state, so they must take the coming one
    // from the argument.
    switchSignal.Dispatch(next);
    t->SetActive(next);
}

void DebugEnableDisable::Update() {
    using engine::Input;
    using engine::TouchPhase;
    if (DebugChordDown(desktopKey)) Switch();

    int count = Input::touchCount();
    if (count != gestureTouchCount) {
        gestureLength = 0;
        gestureStarted = false;
        return;
    }
    // A newly placed last finger arms the hold; the toggle disarms it, so fingers left resting do
    // not switch again.
    if (Input::GetTouch(count - 1).phase == TouchPhase::Began) gestureStarted = true;
    engine::Touch first = Input::GetTouch(0);
    if (first.phase == TouchPhase::Ended || first.phase == TouchPhase::Canceled) gestureLength = 0;
    else if (first.phase == TouchPhase::Stationary) gestureLength += engine::Time::unscaledDeltaTime();
    if (gestureStarted && gestureLength > showPressTime) {
        gestureStarted = false;
        Switch();
    }
}

// --- the signal window -------------------------------------------------------------

void DebugWindowSignal::SetSignalData(const TarvelSignalDebugData& data) {
    signalData_ = data;
    if (mainText) mainText->text = "Signal | From: " + data.className + ":" + std::to_string(data.classLine);
    offsetY = 0;
    if (!data.callbackDebug.empty()) offsetY = engine::RectTransform::Of(gameObject())->size().y;
    for (size_t i = 0; i < data.callbackDebug.size(); ++i) {
        const auto& cb = data.callbackDebug[i];
        if (!engine::Resources::HasTemplate(debugTextCallback)) break;
        engine::GameObject* line = engine::Resources::Instantiate(debugTextCallback, transform());
        auto* rect = engine::RectTransform::Of(line);
        rect->SetAnchoredPosition({0, -offsetY});
        // The last line's height is not added: with an entry 40 high and three lines of 20, the
        // lines sit at -40, -60 and -80 and offsetY ends at 80.
        if (i + 1 < data.callbackDebug.size()) offsetY += rect->size().y;
        if (auto* text = line->GetComponent<engine::Text>())
            text->text = "\tCallback | From: " + cb.className + ":" + std::to_string(cb.classLine);
    }
}

void DebugTarvelSignal::ResetStaticState() {
    dirty = true;
    activeSignalsLength = 0;
    dataActiveSignals.clear();
}

void DebugTarvelSignal::Awake() { engine::DontDestroyOnLoad(gameObject()); }

void DebugTarvelSignal::Update() {
    using engine::Input;
    using engine::TouchPhase;
    bool done = false;
    if (DebugChordDown(desktopKey)) done = true;
    int count = Input::touchCount();
    if (count != fingerCountTouch) {
        gestureLength = 0;
    } else {
        for (const engine::Touch& t : Input::touches()) {
            if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
                gestureLength = 0;
                gestureAlreadyDone = false;
            } else if (t.phase == TouchPhase::Moved) {
                // Vertical travel of the fingers is summed: three fingers moving 12 pixels each
                // add 36 a frame, so a limit of 100 is passed in the third frame.
                gestureLength += std::fabs(t.deltaPosition.y);
            }
        }
        if (!gestureAlreadyDone && gestureLength > gestureDistance) {
            gestureAlreadyDone = true;
            done = true;
        }
    }
    if (done && mainWindow) mainWindow->SetActive(!mainWindow->activeSelf());

    // The count alone misses a record swapped for another, so such a change has to set dirty.
    if (dirty || static_cast<int>(dataActiveSignals.size()) != activeSignalsLength) {
        Rebuild();
        dirty = false;
    }
}

void DebugTarvelSignal::Rebuild() {
    for (auto& w : signalWindows)
        if (w) engine::Destroy(w.get());
    signalWindows.clear();
    float y = 0, width = 0;
    if (content && engine::Resources::HasTemplate(signalWindowTemplate)) {
        for (const TarvelSignalDebugData& data : dataActiveSignals) {
            engine::GameObject* entry = engine::Resources::Instantiate(signalWindowTemplate, content->transform());
            auto* rect = engine::RectTransform::Of(entry);
            rect->SetAnchoredPosition({0, -y});
            // Kept before the component check, so that the next rebuild also destroys an entry
            // without a window.
            signalWindows.emplace_back(entry);
            auto* window = entry->GetComponent<DebugWindowSignal>();
            if (!window) continue;
            window->SetSignalData(data);
            float w = 0;
            // The width is an estimate of half the font size per byte: size 20 and 30 bytes give
            // 300.
            if (window->mainText) w = static_cast<float>(window->mainText->fontSize) * 0.5f *
                                      static_cast<float>(window->mainText->text.size());
            y += rect->size().y + window->offsetY;
            width = std::max(width, w);
        }
        content->sizeDelta = {width, y};
    }
    activeSignalsLength = static_cast<int>(dataActiveSignals.size());
}
