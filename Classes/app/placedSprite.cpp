/*
 * Builds a sprite from an image file, positions it and attaches it to the parent, whose child list
 * then holds it.
 */
#include "placedSprite.h"

#include "engine/Sprite.h"

engine::Sprite* placedSprite::add(engine::Node* parent, const std::string& image, const engine::Vec2& position, int z,
                                  int tag) {
    auto* sprite = engine::Sprite::create(image);
    if (!sprite) return nullptr;
    sprite->setPosition(position);
    parent->addChild(sprite, z, tag);
    return sprite;
}
