#pragma once
// The game-time freeze that windows and dialogs use while they are open.
//
// The battle's time controller owns the time scale; when it is created it hands
// its freeze and unfreeze here (SetHandler) and takes them back when it goes
// (ClearHandler). Without one (the loader scene, tests of the framework alone)
// the freeze works the engine's time scale directly with the same rules: a
// freeze remembers the scale it stopped and does not nest, an unfreeze puts the
// remembered scale back.
#include "engine/Delegate.h"

class GameTimeFreeze {
public:
    using Action = engine::Delegate<void()>;

    static void SetHandler(Action freeze, Action unfreeze);
    // Only the handler that is installed is cleared (a later controller may have replaced it).
    static void ClearHandler(const Action& freeze);
    static bool HasHandler();

    static void FreezeGame();
    static void UnfreezeGame();

    // The scale the last effective fallback freeze stopped (1 before any).
    static float freezedTimescale();
    static void ResetForTests();
};
