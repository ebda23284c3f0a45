#pragma once
// Building blocks the window templates share. Positions are the centre's
// offset from the parent's centre in 1920 x 1080 units, unless an anchor is given.
#include <string>

#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"

namespace content::kit {

engine::RectTransform* Box(const std::string& name, engine::Transform* parent, engine::Vec2 size, engine::Vec2 at,
                           engine::Vec2 anchor = {0.5f, 0.5f});
engine::Image* Img(engine::RectTransform* r, const std::string& sprite, engine::Color color, bool touches);
// A centred text; with a key it shows that key's translation.
engine::Text* Txt(engine::RectTransform* r, int fontSize, const std::string& key = "");

} // namespace content::kit
