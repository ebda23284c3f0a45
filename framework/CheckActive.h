#pragma once
// A marker that templates carry; it has no behaviour.
#include "engine/Component.h"

class CheckActive : public engine::Component {};
