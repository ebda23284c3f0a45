#pragma once
// The world map's driver. The main scene hands results over through these
// flags; the map's own issue fills in the rest.
class MapController {
public:
    // Set by a won invasion; the map opens its victories window and clears it.
    static inline bool ComingFromInvasionVictory = false;
    // Set by a won colony defence; the map pays the colony's gems and clears it.
    static inline bool ComingFromDefenceVictory = false;

    static void ResetStaticState() {
        ComingFromInvasionVictory = false;
        ComingFromDefenceVictory = false;
    }
};
