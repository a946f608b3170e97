#pragma once

#include "engine/Node.h"

#include <string>

namespace engine {
class Sprite;
}

// The commonest step of building a screen: a picture from its own image file, centred on a
// point of its parent.
class placedSprite {
public:
    // The sprite added to `parent`; null, with nothing added, when the picture is missing.
    static engine::Sprite* add(engine::Node* parent, const std::string& image, const engine::Vec2& position, int z,
                               int tag = engine::Node::INVALID_TAG);
};
