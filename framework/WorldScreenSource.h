#pragma once
// The main scene's world screen (0 home between waves ... 5 colony defence
// running) as framework code reads it. The main-scene driver owns the value;
// content/GameHooks.cpp installs the reader. Without one, readers see 0.
#include <functional>

class WorldScreenSource {
public:
    static inline std::function<int()> reader;

    static int Current() { return reader ? reader() : 0; }
    static void ResetForTests() { reader = nullptr; }
};
