/*
 * Builds sprites, frame animations and particle emitters and attaches them to the nodes the
 * screens pass in. Pictures go through one sprite factory that replaces a failed load with a blank
 * sprite, and both kinds of emitter go through one helper that differs only in the removal flag.
 * Nothing is kept between calls, so the parent node holds what was added.
 */
#include "app/buildingKit.h"

#include "engine/actions/ActionsInterval.h"
#include "engine/actions/Animation.h"
#include "engine/core/Director.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/render/Sprite.h"

namespace {

engine::ParticleSystemQuad* addEmitter(engine::Node* parent, const std::string& file, const engine::Vec2& position,
                                       int z, int tag, bool removeWhenFinished) {
    auto* particles = engine::ParticleSystemQuad::create(file);
    // Without an emitter nothing is added to the parent and the caller gets null, so a returned
    // emitter needs a check before use, unlike a returned sprite.
    if (!particles) return nullptr;
    particles->setAutoRemoveOnFinish(removeWhenFinished);
    particles->setPosition(position);
    parent->addChild(particles, z, tag);
    return particles;
}

}  // namespace

engine::Sprite* buildingKit::sprite(const std::string& name, Source source) {
    engine::Sprite* sprite =
        source == Source::kFile ? engine::Sprite::create(name) : engine::Sprite::createWithSpriteFrameName(name);
    // The blank sprite lets addPicture and other callers position and tag the result without a
    // null check.
    return sprite ? sprite : engine::Sprite::create();
}

engine::Sprite* buildingKit::addPicture(engine::Node* parent, const Picture& picture) {
    engine::Sprite* added = sprite(picture.name, picture.source);
    // Setters run only for fields that differ from a default Picture, so a scale of 1 leaves the
    // new sprite's own scale alone. Changing a default in Picture therefore does not change what
    // an unset field gives here.
    const Picture defaults;
    if (picture.anchor != defaults.anchor) added->setAnchorPoint(picture.anchor);
    if (picture.scale != defaults.scale) added->setScale(picture.scale);
    if (picture.rotation != defaults.rotation) added->setRotation(picture.rotation);
    added->setPosition(picture.position);
    parent->addChild(added, picture.z, picture.tag);
    return added;
}

engine::Vec2 buildingKit::screenCentre() {
    return engine::Vec2(engine::Director::DESIGN_WIDTH / 2.0f, engine::Director::DESIGN_HEIGHT / 2.0f);
}

engine::Animate* buildingKit::frameAnimation(const std::vector<std::string>& names, float delay, Source source,
                                             bool restoresPicture) {
    auto* animation = engine::Animation::create();
    for (const std::string& name : names) {
        if (source == Source::kFile) {
            animation->addSpriteFrameWithFile(name);
        } else {
            animation->addSpriteFrameWithName(name);
        }
    }
    // The delay is per picture, so four names at 0.1 make one pass of 0.4 seconds. The names'
    // order is the playing order.
    animation->setDelayPerUnit(delay);
    animation->setRestoreOriginalFrame(restoresPicture);
    return engine::Animate::create(animation);
}

void buildingKit::repeatFrames(engine::Node* sprite, const std::vector<std::string>& names, float delay, Source source,
                               bool restoresPicture) {
    // The endless action has no last pass, so it runs until the node or its owner stops it.
    sprite->runAction(engine::RepeatForever::create(frameAnimation(names, delay, source, restoresPicture)));
}

engine::ParticleSystemQuad* buildingKit::addBurst(engine::Node* parent, const std::string& file,
                                                  const engine::Vec2& position, int z, int tag) {
    return addEmitter(parent, file, position, z, tag, true);
}

engine::ParticleSystemQuad* buildingKit::addLastingParticles(engine::Node* parent, const std::string& file,
                                                             const engine::Vec2& position, int z, int tag) {
    return addEmitter(parent, file, position, z, tag, false);
}
