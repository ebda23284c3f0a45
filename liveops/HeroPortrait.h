#pragma once
// A hero's portrait sprite by the hero's name, as the arena's pop-ups list them.
#include <string>

struct HeroPortrait {
    std::string HeroPortraitSprite;
    std::string HeroName;
};
