/*
 * Forwards the clip event named SpawnArrow to the linked archer and ignores other event names.
 */
#include "battle/WallArcherArrowSpawn.h"

#include "battle/WallArcher.h"

void WallArcherArrowSpawn::SpawnArrow() {
    if (WallArcher* archer = wallArcherScript.get()) archer->SpawnArrow();
}

void WallArcherArrowSpawn::OnAnimationEvent(const std::string& function) {
    if (function == "SpawnArrow") SpawnArrow();
}
