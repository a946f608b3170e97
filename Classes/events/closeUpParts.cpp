/*
 * Stateless helpers that build and test a close-up's pictures: the add functions return the new
 * child for the caller to adjust, or null when its file gives nothing, so the result needs a null
 * check.
 */
#include "closeUpParts.h"

#include "itemSprite.h"
#include "stageGeometry.h"

#include "engine/ParticleSystemQuad.h"
#include "engine/Sprite.h"

engine::Vec2 closeUpParts::screenCentre() {
    return engine::Vec2(stageGeometry::kScreenWidth / 2.0f, stageGeometry::kScreenHeight / 2.0f);
}

engine::Vec2 closeUpParts::centreOf(const engine::Node& node) {
    const engine::Size& size = node.getContentSize();
    return engine::Vec2(size.width / 2.0f, size.height / 2.0f);
}

engine::Sprite* closeUpParts::addCentred(engine::Node* parent, const char* file, int z, int tag) {
    auto* sprite = engine::Sprite::create(file);
    if (!sprite) return nullptr;
    // Measured in the parent's space, so it is the screen's middle only for an unscaled parent
    // whose origin lies at the screen's corner.
    sprite->setPosition(screenCentre());
    parent->addChild(sprite, z, tag);
    return sprite;
}

engine::ParticleSystemQuad* closeUpParts::addParticle(engine::Node* parent, const char* file,
                                                      const engine::Vec2& position, int z, int tag) {
    auto* particle = engine::ParticleSystemQuad::create(file);
    if (!particle) return nullptr;
    particle->setPosition(position);
    parent->addChild(particle, z, tag);
    return particle;
}

bool closeUpParts::isTouched(const engine::Node* node, const engine::Vec2& point) {
    // The null test comes first because the node is dereferenced to build the itemSprite.
    return node && itemSprite(*node).isTouchPoint(point);
}

void closeUpParts::setImage(engine::Node* node, const char* file) {
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) sprite->setTexture(file);
}
