/*
 * Owns the SDL window, its renderer and the painter that draws with it, and translates events
 * between SDL's form and WindowEvent in both directions. Open builds the parts in turn and undoes
 * them through Close when a step fails; the drawing and event methods check that they exist.
 * Pushed events are queued in SDL and come out of PollEvents beside real ones, under the same
 * rules. Pace spaces the frames by a time stamp that Open sets first.
 */
#include "engine/sdl/SdlWindow.h"

#include <SDL2/SDL.h>

#include "engine/Clipboard.h"
#include "engine/Log.h"
#include "engine/Numbers.h"
#include "engine/sdl/ForeignAllocations.h"
#include "engine/sdl/FramePainter.h"
#include "engine/sdl/PngFile.h"
#include "engine/sdl/SoftwareRenderer.h"
#include "engine/sdl/SpriteImages.h"

#include <filesystem>

namespace engine {

namespace {
// A GPU shows up as a render node; without one, SDL's OpenGL path runs on a
// software rasteriser that costs far more time and memory than SDL's own
// software renderer.
bool HasGpu() {
    // With an error code, a missing /dev/dri gives an empty walk and so the answer false. The test
    // is for a prefix: "renderD128" counts, "card0" does not.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
}

// The renderer is a plain pointer that this struct does not free. Shutdown drops the painter
// first, then destroys the renderer.
struct WindowPainter {
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<FramePainter> painter;
};
} // namespace

struct SdlWindow::Impl {
    SDL_Window* window = nullptr;
    WindowPainter draw;
    // True while this window holds a reference on SDL's video subsystem, which Shutdown must give
    // back once.
    bool videoStarted = false;
    // Set by a left press in PollEvents and cleared by its release; while it is false, motion and
    // releases yield no events.
    bool buttonHeld = false;
    // The performance counter at the last Pace call, or at Open before the first one.
    Uint64 lastFrame = 0;

    ~Impl() { Shutdown(); }

    // Copes with a half-done Open and with repeated calls, as each step tests what exists and then
    // resets it. The order matters: the painter's textures belong to the renderer, the renderer
    // draws into the window, and the window needs the video subsystem.
    void Shutdown() {
        ForeignAllocations foreign;
        draw.painter.reset();
        if (draw.renderer) SDL_DestroyRenderer(draw.renderer);
        draw.renderer = nullptr;
        if (window) {
            SDL_StopTextInput();
            // The callbacks set in Open use SDL's clipboard, which needs the video subsystem, so
            // they are taken out before it goes.
            Clipboard::SetBackend({}, {});
            SDL_DestroyWindow(window);
        }
        window = nullptr;
        if (videoStarted) {
            // SDL counts the users of a subsystem, so video stays up if other code has started it
            // too.
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            // The last user of SDL lets go of what it holds (its bus connection).
            if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
        }
        videoStarted = false;
        buttonHeld = false;
    }
};

namespace {

// The keys the game reads besides Escape, and back.
KeyCode KeyFromSdl(SDL_Keycode sym) {
    // Letters have consecutive codes in SDL, so the offset carries over: SDLK_c is SDLK_a + 2 and
    // becomes KeyCode::A + 2. This needs KeyCode to list A to Z in order without gaps; the digits
    // and F1 to F12 below work the same way.
    if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sym - SDLK_a));
    if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (sym - SDLK_0));
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sym - SDLK_F1));
    switch (sym) {
    case SDLK_RETURN: case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_BACKQUOTE: return KeyCode::BackQuote;
    default: return KeyCode::None;
    }
}

// The reverse of KeyFromSdl. Keys without a regular range are found by trying each one in the
// forward mapping, so a key added to that switch must be added to this list as well. Return and
// keypad Enter share one KeyCode, and the main Return key is what comes back. A code found in
// neither the list nor the ranges gives SDLK_UNKNOWN.
SDL_Keycode SdlFromKey(KeyCode key) {
    for (SDL_Keycode sym : {SDLK_RETURN, SDLK_SPACE, SDLK_TAB, SDLK_BACKSPACE, SDLK_DELETE, SDLK_LSHIFT, SDLK_RSHIFT,
                            SDLK_LCTRL, SDLK_RCTRL, SDLK_LALT, SDLK_RALT, SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT,
                            SDLK_BACKQUOTE})
        if (KeyFromSdl(sym) == key) return sym;
    int k = static_cast<int>(key);
    if (key >= KeyCode::A && key <= KeyCode::Z) return SDLK_a + (k - static_cast<int>(KeyCode::A));
    if (key >= KeyCode::Alpha0 && key <= KeyCode::Alpha9) return SDLK_0 + (k - static_cast<int>(KeyCode::Alpha0));
    if (key >= KeyCode::F1 && key <= KeyCode::F12) return SDLK_F1 + (k - static_cast<int>(KeyCode::F1));
    return SDLK_UNKNOWN;
}

} // namespace

SdlWindow::SdlWindow() : impl_(std::make_unique<Impl>()) {}

SdlWindow::~SdlWindow() = default;

bool SdlWindow::Open(const std::string& title, int width, int height) {
    // Opening again replaces the earlier window, so the steps below start from an empty state.
    Close();
    ForeignAllocations foreign;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = std::string("no display for a window: ") + SDL_GetError();
        return false;
    }
    // Noted at once, so that Close gives the subsystem back if a later step fails.
    impl_->videoStarted = true;
    // SDL falls back to drivers that show nothing when there is no display; a
    // window nobody can see is no window (unless one was asked for by name).
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string name = driver ? driver : "";
    if ((name == "offscreen" || name == "dummy" || name == "evdev") && !SDL_getenv("SDL_VIDEODRIVER")) {
        error_ = "no display for a window (only SDL's '" + name + "' video driver started)";
        Close();
        return false;
    }
    impl_->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                     SDL_WINDOW_SHOWN);
    if (!impl_->window) {
        // The message is copied before Close, because SDL calls made while tearing down can
        // overwrite it.
        error_ = std::string("cannot open a window: ") + SDL_GetError();
        Close();
        return false;
    }
    // The window's own surface, not a texture behind it, unless a GPU draws.
    const bool gpu = HasGpu();
    // Set before the renderer is made, since SDL looks at this hint when the window's surface is
    // created.
    if (!gpu) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    impl_->draw.renderer = SDL_CreateRenderer(impl_->window, -1, gpu ? SDL_RENDERER_ACCELERATED : SDL_RENDERER_SOFTWARE);
    // A render node does not promise a working driver, so a failed accelerated renderer is
    // followed by a software one. Without a GPU the first try was already that, and it is not
    // repeated.
    if (!impl_->draw.renderer && gpu) impl_->draw.renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl_->draw.renderer) {
        error_ = std::string("cannot draw into the window: ") + SDL_GetError();
        Close();
        return false;
    }
    // From here on drawing is in width x height units, which SDL scales if the output has another
    // size; it maps mouse positions in events to the same units.
    SDL_RenderSetLogicalSize(impl_->draw.renderer, width, height);
    impl_->draw.painter = std::make_unique<FramePainter>(impl_->draw.renderer, SoftwareRenderer::kDefaultFont);
    // Makes the first Pace call measure from the opening of the window and not from zero.
    impl_->lastFrame = SDL_GetPerformanceCounter();
    // SDL sends SDL_TEXTINPUT only while text input is on; PollEvents makes its Text events from
    // those.
    SDL_StartTextInput();
    Clipboard::SetBackend(
        [](const std::string& text) {
            if (SDL_SetClipboardText(text.c_str()) != 0) Log::Warning(std::string("clipboard: ") + SDL_GetError());
        },
        [] {
            // SDL gives a buffer that the caller must free, so the text is copied out first. A
            // null reads as empty text.
            char* text = SDL_GetClipboardText();
            std::string out = text ? text : "";
            SDL_free(text);
            return out;
        });
    return true;
}

void SdlWindow::Close() { impl_->Shutdown(); }

bool SdlWindow::IsOpen() const { return impl_->window != nullptr; }

std::vector<WindowEvent> SdlWindow::PollEvents() {
    std::vector<WindowEvent> out;
    if (!impl_->window) return out;
    using T = WindowEvent::Type;
    SDL_Event e;
    for (;;) {
        {
            // The inner block ends this object right after the poll, so filling the vector happens
            // outside its lifetime.
            ForeignAllocations foreign;
            if (!SDL_PollEvent(&e)) break;
        }
        switch (e.type) {
        case SDL_QUIT: out.push_back({T::Close, {}}); break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) {
                impl_->buttonHeld = true;
                out.push_back({T::PointerDown, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}});
            }
            break;
        case SDL_MOUSEBUTTONUP:
            // A release whose press was not reported here is dropped, so the caller does not get
            // an end without a beginning.
            if (e.button.button == SDL_BUTTON_LEFT && impl_->buttonHeld) {
                impl_->buttonHeld = false;
                out.push_back({T::PointerUp, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}});
            }
            break;
        case SDL_MOUSEMOTION:
            // Hovering is not a touch: only a held button moves the pointer.
            if (impl_->buttonHeld)
                out.push_back({T::PointerMove, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}});
            break;
        case SDL_KEYDOWN:
            // A held key arrives as further SDL_KEYDOWN events with the repeat flag set, and these
            // are dropped. A repeated Escape fails this test and goes on to the next one, where
            // KeyFromSdl gives None for it.
            if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
                out.push_back({T::BackDown, {}});
            else if (KeyCode k = KeyFromSdl(e.key.keysym.sym); k != KeyCode::None && !e.key.repeat)
                out.push_back({T::KeyDown, {}, k});
            break;
        case SDL_KEYUP:
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) out.push_back({T::BackUp, {}});
            else if (KeyCode k = KeyFromSdl(e.key.keysym.sym); k != KeyCode::None) out.push_back({T::KeyUp, {}, k});
            break;
        // Text comes apart from key presses, so typing one letter can yield both a KeyDown and a
        // Text.
        case SDL_TEXTINPUT: out.push_back({T::Text, {}, KeyCode::None, e.text.text}); break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            // SDL also sends SDL_QUIT once its last window is asked to close, so one click can
            // yield two Close events. InputBridge::Apply takes a second one like the first.
            case SDL_WINDOWEVENT_CLOSE: out.push_back({T::Close, {}}); break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: out.push_back({T::FocusGained, {}}); break;
            case SDL_WINDOWEVENT_FOCUS_LOST: out.push_back({T::FocusLost, {}}); break;
            case SDL_WINDOWEVENT_MINIMIZED: out.push_back({T::Suspended, {}}); break;
            case SDL_WINDOWEVENT_RESTORED: out.push_back({T::Resumed, {}}); break;
            default: break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND: out.push_back({T::Suspended, {}}); break;
        case SDL_APP_DIDENTERFOREGROUND: out.push_back({T::Resumed, {}}); break;
        default: break;
        }
    }
    return out;
}

// Only queues the event; it shows at a later PollEvents, which holds it to the same rules as real
// input. A pushed move, for instance, comes out only if a left press came before it.
void SdlWindow::Push(const WindowEvent& event) {
    if (!impl_->window) return;
    using T = WindowEvent::Type;
    // Zeroed, so that fields not set below are neutral: the repeat flag stays 0 and a pushed key
    // press is not taken for a repeat.
    SDL_Event e{};
    Uint32 id = SDL_GetWindowID(impl_->window);
    // SDL's mouse events hold whole pixels, so a fraction does not survive the trip through the
    // queue.
    int x = FloatToInt(event.point.x), y = FloatToInt(event.point.y);
    switch (event.type) {
    case T::PointerDown:
    case T::PointerUp:
        e.type = event.type == T::PointerDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = id;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = event.type == T::PointerDown ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        break;
    case T::PointerMove:
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = id;
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.x = x;
        e.motion.y = y;
        break;
    case T::BackDown:
    case T::BackUp:
        e.type = event.type == T::BackDown ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = id;
        e.key.state = event.type == T::BackDown ? SDL_PRESSED : SDL_RELEASED;
        // PollEvents turns Escape back into a back event, so it stands for the back key here.
        e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
        e.key.keysym.sym = SDLK_ESCAPE;
        break;
    case T::KeyDown:
    case T::KeyUp:
        e.type = event.type == T::KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = id;
        e.key.state = event.type == T::KeyDown ? SDL_PRESSED : SDL_RELEASED;
        // A key with no SDL counterpart becomes SDLK_UNKNOWN, which PollEvents maps to None and
        // drops.
        e.key.keysym.sym = SdlFromKey(event.key);
        e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
        break;
    case T::Text:
        e.type = SDL_TEXTINPUT;
        e.text.windowID = id;
        // The event holds a buffer of fixed size; longer text is cut to fit and still ends with a
        // zero byte.
        SDL_strlcpy(e.text.text, event.text.c_str(), sizeof(e.text.text));
        break;
    case T::Close:
        e.type = SDL_QUIT;
        break;
    case T::FocusGained:
    case T::FocusLost:
    case T::Suspended:
    case T::Resumed:
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = id;
        e.window.event = event.type == T::FocusGained  ? SDL_WINDOWEVENT_FOCUS_GAINED
                         : event.type == T::FocusLost ? SDL_WINDOWEVENT_FOCUS_LOST
                         : event.type == T::Suspended ? SDL_WINDOWEVENT_MINIMIZED
                                                      : SDL_WINDOWEVENT_RESTORED;
        break;
    }
    // A result of zero means an event filter took the event out, which is not logged; only a
    // negative one is a failure.
    if (SDL_PushEvent(&e) < 0) Log::Error(std::string("cannot queue a window event: ") + SDL_GetError());
}

void SdlWindow::Present(const DrawList& list, int width, int height) {
    if (!impl_->window || !impl_->draw.painter) return;
    ForeignAllocations foreign;
    impl_->draw.painter->Paint(list, width, height);
    SDL_RenderPresent(impl_->draw.renderer);
}

void SdlWindow::ForgetArt() {
    if (impl_->draw.painter) impl_->draw.painter->ClearCaches();
    // Runs even when there is no painter, as these images are not held by the window.
    SpriteImages::FreeImages();
}

bool SdlWindow::Prepare(const DrawList& list, int width, int height, double budgetMs) {
    // Without a window there is nothing to make, so the answer is "done" and a caller that repeats
    // until true does not wait forever.
    if (!impl_->window || !impl_->draw.painter) return true;
    ForeignAllocations foreign;
    return impl_->draw.painter->Prepare(list, width, height, budgetMs);
}

bool SdlWindow::SaveFrame(const DrawList& list, int width, int height, const std::string& path) {
    if (!impl_->window || !impl_->draw.painter) {
        Log::Error("no window to take the screenshot '" + path + "' from");
        return false;
    }
    ForeignAllocations foreign;
    // Painted but not presented: SDL leaves the back buffer's content undefined after
    // SDL_RenderPresent, so the pixels have to be read before one.
    impl_->draw.painter->Paint(list, width, height);
    SDL_Renderer* r = impl_->draw.renderer;
    // Read back a band at a time into the writer's own rows: no copy of the whole frame.
    return WriteOpaquePng(path, width, height, [r, width](int top, int rows, uint8_t* rgba) {
        const SDL_Rect band{0, top, width, rows};
        // RGBA32 means the bytes lie in the order R, G, B, A on any machine, and width * 4 packs
        // the rows without padding, as WriteRows expects. A false from here ends the writing, and
        // the unfinished file is removed.
        if (SDL_RenderReadPixels(r, &band, SDL_PIXELFORMAT_RGBA32, rgba, width * 4) == 0) return true;
        Log::Error(std::string("cannot read the window's frame: ") + SDL_GetError());
        return false;
    });
}

float SdlWindow::Pace(float frameSeconds) {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 now = SDL_GetPerformanceCounter();
    double elapsed = static_cast<double>(now - impl_->lastFrame) / freq;
    if (elapsed < frameSeconds) {
        // The cast drops the fraction: with 16.7 ms wanted and 10 ms gone, 6.7 ms are left and
        // SDL_Delay gets 6. If the delay runs over, the loop below ends at once.
        SDL_Delay(static_cast<Uint32>((frameSeconds - elapsed) * 1000.0));
        // Spin off the last part of a millisecond for an even pace.
        while (static_cast<double>(SDL_GetPerformanceCounter() - impl_->lastFrame) / freq < frameSeconds) {
        }
        now = SDL_GetPerformanceCounter();
        elapsed = static_cast<double>(now - impl_->lastFrame) / freq;
    }
    // Set to the real time and not to the planned one, so a late frame is not made up for by
    // shorter ones: after a frame of 20 ms against 16.7, the next still gets its full time.
    impl_->lastFrame = now;
    return static_cast<float>(elapsed);
}

} // namespace engine
