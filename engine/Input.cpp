/*
 * Turns events fed by front ends and tests into a per-frame picture of touches, keys and typed
 * text. The Feed functions only queue, stamping each event with the first frame it may show in.
 * Poll moves due events from the three queues into one shared State. The queries call Poll before
 * reading that State, so the first one in a frame does the work and later ones see the same
 * answers. Edges such as a key going down last until the next frame's Poll.
 */
#include "engine/Input.h"

#include <algorithm>
#include <array>
#include <deque>

#include "engine/Engine.h"

namespace engine {

const char* TouchPhaseName(TouchPhase phase) {
    switch (phase) {
    case TouchPhase::Began: return "Began";
    case TouchPhase::Moved: return "Moved";
    case TouchPhase::Stationary: return "Stationary";
    case TouchPhase::Ended: return "Ended";
    case TouchPhase::Canceled: return "Canceled";
    }
    return "?";
}

namespace {

struct TouchEvent {
    int pointerId;
    TouchPhase phase;
    Vec2 position;
    long long readyFrame;   // first frame it may be applied in
};

struct TextEvent {
    std::string text;
    long long readyFrame;
};

struct KeyEvent {
    KeyCode key;
    bool down;
    long long readyFrame;
};

// Count is the last enumerator, so its value is the number of slots the key arrays need.
constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);

struct State {
    std::deque<TouchEvent> touchQueue;
    std::deque<KeyEvent> keyQueue;
    std::deque<TextEvent> textQueue;
    std::string inputString;
    std::vector<Touch> touches;
    std::array<bool, kKeys> held{};
    std::array<bool, kKeys> down{};
    std::array<bool, kKeys> up{};
    bool backUsed = false;
    Vec2 mouse{};
    // Frame the queues were last applied in; this is what limits Poll to one run a frame.
    long long polledFrame = -1;
};

State& S() {
    static State s;
    return s;
}

long long Frame() { return Time::frameCount(); }

// Count, or a value outside the enum, lands in slot 0 (None), so the key arrays are not indexed
// past their end.
size_t KeyIndex(KeyCode k) {
    auto i = static_cast<size_t>(k);
    return i < kKeys ? i : 0;
}

} // namespace

// The + 1 keeps an event out of the frame it is fed in, whose Poll may already have run. A
// negative delay counts as 0. Fed in frame 10 with a delay of 2, an event is ready from frame 13.
void Input::FeedTouch(int pointerId, TouchPhase phase, Vec2 position, int delayFrames) {
    S().touchQueue.push_back({pointerId, phase, position, Frame() + 1 + std::max(0, delayFrames)});
}

void Input::FeedTap(int pointerId, Vec2 position) {
    FeedTouch(pointerId, TouchPhase::Began, position);
    FeedTouch(pointerId, TouchPhase::Ended, position, 1);
}

// With 4 frames from x = 0 to x = 100, fed in frame 10 for an idle pointer: Began in 11, moves to
// 25, 50, 75 and 100 in 12 to 15, Ended in 16. Fewer than 1 frame counts as 1, which also keeps
// the division below valid.
void Input::FeedDrag(int pointerId, Vec2 from, Vec2 to, int frames) {
    frames = std::max(1, frames);
    FeedTouch(pointerId, TouchPhase::Began, from);
    for (int i = 1; i <= frames; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(frames);
        FeedTouch(pointerId, TouchPhase::Moved, from + (to - from) * t, i);
    }
    FeedTouch(pointerId, TouchPhase::Ended, to, frames + 1);
}

void Input::FeedKeyDown(KeyCode key, int delayFrames) {
    S().keyQueue.push_back({key, true, Frame() + 1 + std::max(0, delayFrames)});
}

void Input::FeedKeyUp(KeyCode key, int delayFrames) {
    S().keyQueue.push_back({key, false, Frame() + 1 + std::max(0, delayFrames)});
}

void Input::PressKey(KeyCode key) {
    FeedKeyDown(key);
    FeedKeyUp(key, 1);
}

void Input::FeedText(const std::string& utf8, int delayFrames) {
    // Empty text is not queued, so it cannot make HasPendingInput true.
    if (!utf8.empty()) S().textQueue.push_back({utf8, Frame() + 1 + std::max(0, delayFrames)});
}

bool Input::HasPendingInput() {
    return !S().touchQueue.empty() || !S().keyQueue.empty() || !S().textQueue.empty();
}

void Input::Poll() {
    State& s = S();
    long long frame = Frame();
    if (s.polledFrame == frame) return;
    // Set before the work starts: FindTouch further down calls Poll again, and that nested call
    // must return at once.
    s.polledFrame = frame;

    // Touches that ended last frame are gone; the rest are stationary until moved.
    std::erase_if(s.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        // Cleared here because the moves below add to it.
        t.deltaPosition = {};
    }

    // One phase change per pointer a frame; moves ready together merge.
    std::vector<int> changed;   // pointers that began, ended or moved this frame
    // Pointers whose change this frame was a move, so further moves may join it.
    std::vector<int> moved;
    std::vector<int> blocked;   // pointers whose next event must wait (keeps their order)
    auto contains = [](const std::vector<int>& v, int id) { return std::find(v.begin(), v.end(), id) != v.end(); };
    for (auto it = s.touchQueue.begin(); it != s.touchQueue.end();) {
        const TouchEvent& e = *it;
        bool isMove = e.phase == TouchPhase::Moved || e.phase == TouchPhase::Stationary;
        bool mergesWithMove = isMove && contains(moved, e.pointerId);
        // An event waits if it is early, if an older event of its pointer waits, or if its pointer
        // has already changed and this is not a further move. Began, Moved, Moved, Ended, all
        // ready together, take three frames: Began, both moves merged, then Ended. Other pointers'
        // events behind a waiting one still go ahead.
        if (e.readyFrame > frame || contains(blocked, e.pointerId) ||
            (contains(changed, e.pointerId) && !mergesWithMove)) {
            if (!contains(blocked, e.pointerId)) blocked.push_back(e.pointerId);
            ++it;
            continue;
        }
        auto found = std::find_if(s.touches.begin(), s.touches.end(),
                                  [&](const Touch& t) { return t.fingerId == e.pointerId; });
        if (e.phase == TouchPhase::Began) {
            Touch t;
            t.fingerId = e.pointerId;
            t.phase = TouchPhase::Began;
            t.position = t.rawPosition = e.position;
            // A second Began for a pointer still in the list restarts its touch in the same
            // position, so a pointer id stays unique.
            if (found != s.touches.end()) *found = t;
            else s.touches.push_back(t);
        } else if (found != s.touches.end()) {
            // Merged moves add up: from 10 to 14 and then to 20 gives a delta of 10.
            found->deltaPosition += e.position - found->position;
            found->position = e.position;
            // Moves that cancel out within the frame leave the touch Stationary; an end or cancel
            // keeps its own phase whatever the delta.
            found->phase = !isMove ? e.phase : (found->deltaPosition == Vec2{} ? TouchPhase::Stationary : TouchPhase::Moved);
            if (isMove) moved.push_back(e.pointerId);
        }
        // Events for a pointer that is not down are dropped.
        changed.push_back(e.pointerId);
        // e refers to this queue element, so its id is recorded before the erase.
        it = s.touchQueue.erase(it);
    }
    // Without a pointer 0 touch the mouse keeps its last position.
    if (const Touch* t = FindTouch(0)) s.mouse = t->position;

    // Keys: one change per key a frame.
    s.down.fill(false);
    s.up.fill(false);
    s.backUsed = false;
    std::array<bool, kKeys> touched{};
    for (auto it = s.keyQueue.begin(); it != s.keyQueue.end();) {
        size_t k = KeyIndex(it->key);
        if (it->readyFrame > frame || touched[k]) {
            touched[k] = true;   // keeps the order of a key's events
            ++it;
            continue;
        }
        touched[k] = true;
        // Only a real change makes an edge. A down for a held key, or an up for one not held, is
        // used up without effect.
        if (it->down && !s.held[k]) {
            s.held[k] = true;
            s.down[k] = true;
        } else if (!it->down && s.held[k]) {
            s.held[k] = false;
            s.up[k] = true;
        }
        it = s.keyQueue.erase(it);
    }

    s.inputString.clear();
    // Stops at the first text not yet ready, so a delayed piece also holds back those queued
    // behind it and the typing order is kept.
    while (!s.textQueue.empty() && s.textQueue.front().readyFrame <= frame) {
        s.inputString += s.textQueue.front().text;
        s.textQueue.pop_front();
    }
}

void Input::Reset() { S() = State{}; }

int Input::touchCount() { return static_cast<int>(touches().size()); }

Touch Input::GetTouch(int index) {
    const auto& t = touches();
    if (index < 0 || index >= static_cast<int>(t.size())) return Touch{};
    return t[static_cast<size_t>(index)];
}

// The reference stays the same from frame to frame, but the next frame's Poll changes what it
// holds.
const std::vector<Touch>& Input::touches() {
    Poll();
    return S().touches;
}

// The pointer leads into the touch list, so use it within the frame and do not store it. A touch
// that ended is still found during the frame it ended in.
const Touch* Input::FindTouch(int pointerId) {
    Poll();
    for (const Touch& t : S().touches)
        if (t.fingerId == pointerId) return &t;
    return nullptr;
}

Vec2 Input::mousePosition() {
    Poll();
    return S().mouse;
}

bool Input::GetMouseButtonDown(int button) {
    const Touch* t = button == 0 ? FindTouch(0) : nullptr;
    return t && t->phase == TouchPhase::Began;
}

// Already false in the frame the touch ends, when GetMouseButtonUp is true.
bool Input::GetMouseButton(int button) {
    const Touch* t = button == 0 ? FindTouch(0) : nullptr;
    return t && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled;
}

bool Input::GetMouseButtonUp(int button) {
    const Touch* t = button == 0 ? FindTouch(0) : nullptr;
    return t && (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled);
}

bool Input::GetKeyDown(KeyCode key) {
    Poll();
    return S().down[KeyIndex(key)];
}

bool Input::GetKey(KeyCode key) {
    Poll();
    return S().held[KeyIndex(key)];
}

bool Input::GetKeyUp(KeyCode key) {
    Poll();
    return S().up[KeyIndex(key)];
}

bool Input::anyKeyDown() {
    Poll();
    for (bool d : S().down)
        if (d) return true;
    return false;
}

const std::string& Input::inputString() {
    Poll();
    return S().inputString;
}

bool Input::ControlHeld() { return GetKey(KeyCode::LeftControl) || GetKey(KeyCode::RightControl); }
bool Input::ShiftHeld() { return GetKey(KeyCode::LeftShift) || GetKey(KeyCode::RightShift); }

KeyCode Input::KeyFromName(std::string_view name) {
    std::string n;
    // Lowers ASCII letters only, independent of the locale.
    for (char c : name) n += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    static const std::pair<const char*, KeyCode> kNamed[] = {
        {"back", KeyCode::Escape},       {"escape", KeyCode::Escape},     {"return", KeyCode::Return},
        {"enter", KeyCode::Return},      {"space", KeyCode::Space},       {"tab", KeyCode::Tab},
        {"backspace", KeyCode::Backspace}, {"delete", KeyCode::Delete},   {"ctrl", KeyCode::LeftControl},
        {"shift", KeyCode::LeftShift},   {"alt", KeyCode::LeftAlt},       {"up", KeyCode::UpArrow},
        {"down", KeyCode::DownArrow},    {"left", KeyCode::LeftArrow},    {"right", KeyCode::RightArrow},
        {"`", KeyCode::BackQuote},
    };
    for (const auto& [text, key] : kNamed)
        if (n == text) return key;
    // Digits, letters and function keys rely on their enumerators being consecutive: "7" gives
    // Alpha0 + 7.
    if (n.size() == 1 && n[0] >= '0' && n[0] <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (n[0] - '0'));
    if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (n[0] - 'a'));
    // A lone "f" was taken as a letter above. "f12" gives k = 12 and so F1 + 11, while "f0" and
    // "f13" fall through to None.
    if (n.size() >= 2 && n.size() <= 3 && n[0] == 'f') {
        int k = 0;
        for (size_t i = 1; i < n.size(); ++i) {
            if (n[i] < '0' || n[i] > '9') return KeyCode::None;
            k = k * 10 + (n[i] - '0');
        }
        if (k >= 1 && k <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + k - 1);
    }
    return KeyCode::None;
}

bool Input::GetBackKeyDown() { return GetKeyDown(kBackKey); }

void Input::UseBackKey() {
    Poll();
    // Without a press this frame nothing is marked; a mark lasts until the next frame's Poll
    // clears it.
    if (S().down[KeyIndex(kBackKey)]) S().backUsed = true;
}

bool Input::BackKeyUsed() {
    Poll();
    return S().backUsed;
}

// The first caller in the frame of a press gets true and later ones get false, so one press is
// acted on once.
bool Input::TakeBackKey() {
    if (!GetBackKeyDown() || BackKeyUsed()) return false;
    UseBackKey();
    return true;
}

} // namespace engine
