#pragma once
// The battle and the map reach ads, game services and analytics directly; what
// they ask of the subsystems built above them goes through one interface per
// subsystem under battle/hooks/ (cards, bank, offers, home rewards, heroes,
// store, arena). ResetForTests empties every one of them.
struct BattleHooks {
    static void ResetForTests();
};
