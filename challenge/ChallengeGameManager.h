#pragma once
// The archery challenge's manager. For now only the stored setting that the
// cloud save carries; the rest of the challenge grows here.
#include <string>

class ChallengeGameManager {
public:
    static constexpr const char* kInvertInputKey = "ChallengeInvertInput";

    // True when the store key holds 1 (absent: false); setting stores 1 or 0.
    static bool invertInput();
    static void invertInput(bool value);
};
