/*
 * Builds the sprites, emitters and repeating actions that the cut-in scenes put together. It keeps
 * no state: nodes go to the parent passed in, which owns them, and the returned pointer is for
 * further setup. Pictures are loaded through picture, so a missing one becomes an empty sprite,
 * whereas the emitter methods return null when loading fails.
 */
#include "cutInParts.h"

#include "stageGeometry.h"

#include "engine/ActionsInterval.h"
#include "engine/Animation.h"
#include "engine/ParticleSystemQuad.h"
#include "engine/Sprite.h"

namespace {

constexpr const char* kMaskFile = "orange_base.png";
// Four steps make the whole pop-in 0.4 s long.
constexpr float kPopStep = 0.1f;
constexpr float kRockSeconds = 0.3f;

// On failure nothing is added to the parent and the result is null, so callers that go on to use
// the emitter must test for it.
engine::ParticleSystemQuad* addEmitter(engine::Node* parent, const std::string& file, const engine::Vec2& position,
                                       int z, int tag, bool removeWhenFinished) {
    auto* particles = engine::ParticleSystemQuad::create(file);
    if (!particles) return nullptr;
    particles->setAutoRemoveOnFinish(removeWhenFinished);
    particles->setPosition(position);
    parent->addChild(particles, z, tag);
    return particles;
}

}  // namespace

engine::Vec2 cutInParts::centre() {
    return engine::Vec2(stageGeometry::kScreenWidth / 2.0f, stageGeometry::kScreenHeight / 2.0f);
}

// The sprite has no parent yet, so a caller can read its size before placing it. It must then be
// added to a node, or it is released.
engine::Sprite* cutInParts::picture(const std::string& name, Source source) {
    engine::Sprite* sprite =
        source == Source::kFile ? engine::Sprite::create(name) : engine::Sprite::createWithSpriteFrameName(name);
    return sprite ? sprite : engine::Sprite::create();
}

engine::Sprite* cutInParts::add(engine::Node* parent, const std::string& name, Source source,
                                const engine::Vec2& position, int z, int tag) {
    engine::Sprite* sprite = picture(name, source);
    sprite->setPosition(position);
    parent->addChild(sprite, z, tag);
    return sprite;
}

// An empty sprite has no size, so it is set here. With the anchor in the middle, a 600 by 1000
// container at (300, 500) has its corner at (0, 0), and children can use screen coordinates.
engine::Sprite* cutInParts::addContainer(engine::Node* parent, const engine::Vec2& position, int z, int tag) {
    auto* container = engine::Sprite::create();
    container->setContentSize(stageGeometry::kScreenSize);
    container->setPosition(position);
    parent->addChild(container, z, tag);
    return container;
}

// The delay applies to each picture: four names at 0.1 give a 0.4 s round.
engine::Animate* cutInParts::frames(const std::vector<std::string>& names, float delay, Source source) {
    auto* animation = engine::Animation::create();
    for (const std::string& name : names) {
        if (source == Source::kFile) {
            animation->addSpriteFrameWithFile(name);
        } else {
            animation->addSpriteFrameWithName(name);
        }
    }
    animation->setDelayPerUnit(delay);
    animation->setRestoreOriginalFrame(true);
    return engine::Animate::create(animation);
}

// The parameter is a plain node, but it has to be a sprite, since the animation swaps its picture.
void cutInParts::repeatFrames(engine::Node* sprite, const std::vector<std::string>& names, float delay, Source source) {
    sprite->runAction(engine::RepeatForever::create(frames(names, delay, source)));
}

engine::FiniteTimeAction* cutInParts::popIn() {
    return engine::Sequence::create(engine::ScaleTo::create(kPopStep, 2.0f), engine::ScaleTo::create(kPopStep, 1.4f),
                                    engine::ScaleTo::create(kPopStep, 1.6f), engine::ScaleTo::create(kPopStep, 1.0f));
}

// The scale is set at once, so the node does not show at full size before the action starts. It
// ends at 1.0, whatever scale it had before.
void cutInParts::popInFromZero(engine::Node* node, engine::FiniteTimeAction* then) {
    node->setScale(0.0f);
    node->runAction(engine::Sequence::create(popIn(), then));
}

// The tint's lower left corner lies on the parent's origin, so the parent's origin should be the
// corner of the screen.
engine::Sprite* cutInParts::addMask(engine::Node* parent, int z, int tag) {
    engine::Sprite* mask = picture(kMaskFile, Source::kFile);
    mask->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    mask->setPosition(engine::Vec2(0.0f, 0.0f));
    mask->setBlendFunc(engine::BlendFunc::ADDITIVE);
    parent->addChild(mask, z, tag);
    return mask;
}

// Any opacity other than high leads to high: with 200 and 180, a fresh mask goes 255, 200, 180,
// 200. A null mask is ignored, so the result of a tag lookup can be passed directly.
void cutInParts::flicker(engine::Node* mask, uint8_t high, uint8_t low) {
    if (!mask) return;
    mask->setOpacity(mask->getOpacity() == high ? low : high);
}

engine::ParticleSystemQuad* cutInParts::addParticles(engine::Node* parent, const std::string& file,
                                                     const engine::Vec2& position, int z, int tag) {
    return addEmitter(parent, file, position, z, tag, true);
}

engine::ParticleSystemQuad* cutInParts::addLastingParticles(engine::Node* parent, const std::string& file,
                                                            const engine::Vec2& position, int z, int tag) {
    return addEmitter(parent, file, position, z, tag, false);
}

engine::Action* cutInParts::rock(float angle) { return rockBetween(angle, -angle, kRockSeconds); }

// Both angles are absolute, so the rocking does not drift however long it repeats.
engine::Action* cutInParts::rockBetween(float first, float second, float seconds) {
    return engine::RepeatForever::create(
        engine::Sequence::create(engine::RotateTo::create(seconds, first), engine::RotateTo::create(seconds, second)));
}
