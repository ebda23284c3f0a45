#pragma once
// Touches, the mouse and keys, as game code polls them each frame.
//
// Front ends and tests feed events (FeedTouch, PressKey...); what was fed
// before frame N is seen in frame N: the queue is applied when the frame begins
// (or at the first query of the frame). Each pointer and key changes at most one
// phase a frame: a touch fed as began and ended shows Began in one frame and
// Ended in the next; moves ready in the same frame are merged into one.
//
// The mouse is pointer 0 and also the first touch; the back key is Escape.
//
//   if (engine::Input::GetBackKeyDown() && !engine::Input::BackKeyUsed()) {
//       engine::Input::UseBackKey();   // later hooks of this frame leave it alone
//       Close();
//   }
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
const char* TouchPhaseName(TouchPhase phase);

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{};        // screen pixels, bottom-left origin
    Vec2 deltaPosition{};   // since the previous frame
    Vec2 rawPosition{};     // where it began
    int tapCount = 1;
};

enum class KeyCode {
    None,
    Escape,
    Return,
    Space,
    Tab,
    Backspace,
    Delete,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    BackQuote,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

class Input {
public:
    static constexpr KeyCode kBackKey = KeyCode::Escape;

    // --- Feeding (front ends, tests, the script runner) ---------------------
    // `delayFrames` holds the event back that many extra frames (scripted drags).
    static void FeedTouch(int pointerId, TouchPhase phase, Vec2 position, int delayFrames = 0);
    // A touch begun and ended at one point: Began next frame, Ended the frame after.
    static void FeedTap(int pointerId, Vec2 position);
    // Began at `from`, one move a frame for `frames` frames ending at `to`, then Ended.
    static void FeedDrag(int pointerId, Vec2 from, Vec2 to, int frames);
    static void FeedKeyDown(KeyCode key, int delayFrames = 0);
    static void FeedKeyUp(KeyCode key, int delayFrames = 0);
    // Down next frame, up the frame after.
    static void PressKey(KeyCode key);
    static void PressBack() { PressKey(kBackKey); }
    // Typed text (UTF-8), as the window's text entry reports it; it shows in
    // inputString() of the frame it is applied in.
    static void FeedText(const std::string& utf8, int delayFrames = 0);
    // Events not yet applied (a driver waits for them).
    static bool HasPendingInput();

    // --- Touches -------------------------------------------------------------
    static int touchCount();
    static Touch GetTouch(int index);   // index into touches(); out of range gives a default touch
    static const std::vector<Touch>& touches();
    // The touch with that pointer id this frame, or null.
    static const Touch* FindTouch(int pointerId);

    // --- Mouse: pointer 0 ----------------------------------------------------
    static Vec2 mousePosition();
    static bool GetMouseButtonDown(int button);   // only button 0 exists
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);

    // --- Keys ----------------------------------------------------------------
    static bool GetKeyDown(KeyCode key);   // went down this frame
    static bool GetKey(KeyCode key);       // held
    static bool GetKeyUp(KeyCode key);     // went up this frame
    static bool anyKeyDown();
    // The text typed this frame (empty when none).
    static const std::string& inputString();
    // Either key of a pair held (LeftControl or RightControl...).
    static bool ControlHeld();
    static bool ShiftHeld();

    // "back", "escape", "return", "space", "tab", "backspace", "delete", "ctrl",
    // "shift", "alt", "up", "down", "left", "right", "`", "0".."9", "a".."z",
    // "f1".."f12" (any case); None for anything else.
    static KeyCode KeyFromName(std::string_view name);

    // --- The back key ----------------------------------------------------------
    // Every hook of the frame the back key went down in sees it here.
    static bool GetBackKeyDown();
    // Marks this frame's back key as acted on.
    static void UseBackKey();
    static bool BackKeyUsed();
    // GetBackKeyDown() && !BackKeyUsed(), marking it used when true.
    static bool TakeBackKey();

    // Applies what was fed before this frame; runs once a frame (the event system
    // calls it as the frame begins, queries call it too).
    static void Poll();
    // Drops every touch, key and pending event (tests; a fresh engine).
    static void Reset();
};

} // namespace engine
