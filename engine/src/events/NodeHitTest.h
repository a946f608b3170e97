#pragma once
// Hit-test helpers shared by the touchable nodes.

#include "engine/core/Node.h"

namespace engine {

// Touchable nodes take no touches while they or any ancestor is hidden.
inline bool isVisibleUpTheTree(const Node& node) {
    for (const Node* n = &node; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

// Whether a design point lies on a rectangle of a node's content space.
// A node collapsed by a zero scale (a close-up hidden by scaling it to 0) covers nothing;
// without this check its inverse transform would map every point onto its origin.
inline bool nodeContainsWorldPoint(const Node& node, const Rect& localRect, const Vec2& worldPoint) {
    const AffineTransform toWorld = node.getNodeToWorldTransform();
    if (toWorld.a * toWorld.d - toWorld.b * toWorld.c == 0.0f) return false;
    return localRect.containsPoint(toWorld.invert().apply(worldPoint));
}

}  // namespace engine
