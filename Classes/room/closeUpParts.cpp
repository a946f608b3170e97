/*
 * Small helpers for the nodes of a close-up: finding the middle, testing a touch and swapping a
 * picture.
 */
#include "room/closeUpParts.h"

#include "room/itemSprite.h"

#include "engine/render/Sprite.h"

// In the node's own coordinates, as its children use: 100 by 60 gives (50, 30).
engine::Vec2 closeUpParts::centreOf(const engine::Node& node) {
    const engine::Size& size = node.getContentSize();
    return engine::Vec2(size.width / 2.0f, size.height / 2.0f);
}

bool closeUpParts::isTouched(const engine::Node* node, const engine::Vec2& point) {
    return node && itemSprite(*node).isTouchPoint(point);
}

// A null node or one that is not a sprite is left alone.
void closeUpParts::setImage(engine::Node* node, const char* file) {
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) sprite->setTexture(file);
}
