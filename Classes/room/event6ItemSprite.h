#pragma once

#include "engine/render/Sprite.h"

#include <string>

// One dish of the banquet table that a finger can hold: it knows its place in the table's
// order (0 chicken, 1 meat, 2 ham) and whether a finger holds it now.
class event6ItemSprite : public engine::Sprite {
public:
    // Null when the image cannot be loaded.
    static event6ItemSprite* create(const std::string& image, int index);
    bool init(const std::string& image, int index);

    // The content-size rectangle centred on the position, edges included.
    engine::Rect getRect() const;
    bool isTouchPoint(const engine::Vec2& point) const;

    bool held = false;
    int index = 0;
};
