#pragma once

#include "engine/core/TouchArea.h"
#include "engine/core/Types.h"

#include <string>

namespace engine {
class Node;
}

// The hit test of the room's hot spots and of nearly every touchable picture in the
// close-ups: a plain engine sprite seen as a rectangle of its content size centred on its
// position. Points are in the sprite's parent's space; the edges count as inside.
class itemSprite {
public:
    explicit itemSprite(const engine::Node& sprite) : sprite_(sprite) {}

    engine::Rect getRect() const;
    bool isTouchPoint(const engine::Vec2& point) const;

    // Shows this hit test's rectangle of `picture` in the touch-area view. `space` is where
    // the caller's points come from: the picture's parent, or the screen for callers that
    // test the touch's location as it is.
    static void declareArea(engine::Node& picture, std::string name,
                            engine::TouchAreaKind kind = engine::TouchAreaKind::HitArea,
                            engine::TouchAreaSpace space = engine::TouchAreaSpace::Parent);
    // The same for a child that the caller looks up by tag on every touch: the area follows
    // whichever child holds the tag, and vanishes while none does.
    static void declareChildArea(engine::Node& parent, int tag, std::string name,
                                 engine::TouchAreaKind kind = engine::TouchAreaKind::HitArea,
                                 engine::TouchAreaSpace space = engine::TouchAreaSpace::Own);

private:
    const engine::Node& sprite_;
};
