/*
 * Hands the volley's object to the engine for destruction after timeToDestroy seconds.
 */
#include "battle/ArrowsShower.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

void ArrowsShower::Start() { engine::Destroy(gameObject(), timeToDestroy); }
