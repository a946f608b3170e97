#pragma once

#include "engine/Types.h"

namespace engine {
class Node;
class ParticleSystemQuad;
class Sprite;
}  // namespace engine

// The pieces every close-up is built from: pictures centred on the screen, the hit test of
// a touchable picture and the swap of a picture's image. The room map uses the last two
// for its own pictures as well.
class closeUpParts {
public:
    // The middle of the design screen, where a close-up's background lies.
    static engine::Vec2 screenCentre();
    // The middle of a node in its own space, where a sparkle or a child picture sits.
    static engine::Vec2 centreOf(const engine::Node& node);

    // A picture from `file` centred on the screen; null (and nothing added) when missing.
    static engine::Sprite* addCentred(engine::Node* parent, const char* file, int z, int tag);
    // A particle system from `file` at `position` in `parent`; null when missing.
    static engine::ParticleSystemQuad* addParticle(engine::Node* parent, const char* file, const engine::Vec2& position,
                                                   int z, int tag);

    // The hit test of a touchable picture (the room's `itemSprite` rule); a missing node is
    // never hit.
    static bool isTouched(const engine::Node* node, const engine::Vec2& point);
    // Shows `file` on a sprite; anything else (or nothing) is left alone.
    static void setImage(engine::Node* node, const char* file);
};
