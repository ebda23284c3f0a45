#pragma once
// The battle and the map reach ads, game services and analytics directly, and
// include a few headers of later folders directly as well: the map's waves and
// windows, the upgrade windows the home screen opens, the heroes' skins
// (docs/ARCHITECTURE.md lists each include with its reason). The rest of what
// they ask of later subsystems (cards, bank, offers, home rewards, heroes,
// store, arena) goes through one interface per subsystem under battle/hooks/,
// which content/GameHooks.cpp fills. ResetForTests empties every one of them.
struct BattleHooks {
    static void ResetForTests();
};
