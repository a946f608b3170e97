/*
 * Treats a node as a rectangle centred on its position, for hit tests and for the touch areas it
 * registers on nodes.
 */
#include "room/itemSprite.h"

#include "engine/core/Node.h"

engine::Rect itemSprite::getRect() const {
    const engine::Vec2& position = sprite_.getPosition();
    const engine::Size& size = sprite_.getContentSize();
    // A node at (100, 50) sized 40 by 20 gives the corner (80, 40). Scale and anchor point are not
    // taken into account.
    return engine::Rect(position.x - size.width / 2.0f, position.y - size.height / 2.0f, size.width, size.height);
}

bool itemSprite::isTouchPoint(const engine::Vec2& point) const { return getRect().containsPoint(point); }

void itemSprite::declareArea(engine::Node& picture, std::string name, engine::TouchAreaKind kind,
                             engine::TouchAreaSpace space) {
    // The callback keeps a bare pointer, but it is registered on that same node.
    const engine::Node* node = &picture;
    picture.addTouchArea({std::move(name), kind, space,
                          [node]() -> std::optional<engine::Rect> { return itemSprite(*node).getRect(); }});
}

void itemSprite::declareChildArea(engine::Node& parent, int tag, std::string name, engine::TouchAreaKind kind,
                                  engine::TouchAreaSpace space) {
    const engine::Node* owner = &parent;
    // The child is looked up at each query, so it may be added, replaced or removed later.
    parent.addTouchArea({std::move(name), kind, space, [owner, tag]() -> std::optional<engine::Rect> {
                             const engine::Node* child = owner->getChildByTag(tag);
                             if (!child) return std::nullopt;
                             return itemSprite(*child).getRect();
                         }});
}
