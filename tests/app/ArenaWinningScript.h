#pragma once
// Script lines that win wave 1 of the archery scene (three basic Italian
// soldiers released at 0, 9 and 18 s): one full draw per enemy, started once
// it is in reach and aimed where it will be when the arrow lands. They start
// as the scene does (the tap that opens it).
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "challenge/ChallengeArcherBehaviour.h"
#include "content/ChallengeScene.h"
#include "engine/Math.h"

namespace test {

struct ArenaAim {
    float fromTop;   // touch height, pixels from the top
    float flight;    // seconds the arrow takes to get there
};

inline constexpr float kArenaFrame = 1.0f / 30.0f;
inline constexpr float kArenaDraw = 1.0f;   // a drag this long draws the bow fully

// The touch height whose full-power arc meets height 1 (the body) at x.
inline ArenaAim ArenaAimAt(float x) {
    constexpr float kScreenH = 720.0f;
    const ChallengeArcherBehaviour archer;   // the defaults the scene keeps
    const float lx = content::challenge_layout::kArcherX + 0.4f, ly = content::challenge_layout::kLaunchY;
    ArenaAim best{0, 0};
    float bestMiss = 1e9f;
    for (float h = 0; h <= kScreenH; h += 1) {
        const float a = (archer.angleOffset - archer.AimFor(h, kScreenH, false)) * engine::kDeg2Rad;
        const float vx = 10 * std::sin(a), vy = 10 * std::cos(a);
        const float t = (x - lx) / vx;
        const float miss = std::fabs(ly + vy * t - 0.5f * 9.81f * t * t - 1.0f);
        if (miss < bestMiss) {
            bestMiss = miss;
            best = {kScreenH - h, t};
        }
    }
    return best;
}

// The drags, as (start, line) pairs in seconds from the scene's start.
struct ArenaShot {
    float start;
    std::string line;
};

inline std::vector<ArenaShot> ArenaWaveOneShots() {
    constexpr float kSpeed = 0.6f;   // the basic Italian soldier's record
    std::vector<ArenaShot> shots;
    for (float spawned : {2 * kArenaFrame, 9 + 2 * kArenaFrame, 18 + 2 * kArenaFrame}) {
        const float start = spawned + 3.5f, release = start + kArenaDraw;
        ArenaAim aim{0, 1};
        for (int i = 0; i < 5; ++i)
            aim = ArenaAimAt(content::challenge_layout::kSpawnX - kSpeed * (release - spawned + aim.flight));
        std::ostringstream line;
        line << "drag 400 " << aim.fromTop << " 400 " << aim.fromTop << " " << kArenaDraw;
        shots.push_back({start, line.str()});
    }
    return shots;
}

// The wave won, then a moment for the win to show; no quit.
inline std::string ArenaWaveOneWinningLines() {
    std::ostringstream s;
    float now = 0;
    for (const ArenaShot& shot : ArenaWaveOneShots()) {
        s << "wait " << (shot.start - now) << "\n" << shot.line << "\n";
        now = shot.start + kArenaDraw;
    }
    s << "wait 1.5\n";
    return s.str();
}

} // namespace test
