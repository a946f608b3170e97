/*
 * Stateless helpers of two kinds: some attach a sprite to the parent and return it for further
 * setup, others build an action that the caller has to run. popInFromZero builds on popIn, and
 * rock on rockBetween.
 */
#include "rescue/cutInParts.h"

#include "app/buildingKit.h"

#include "items/stageGeometry.h"

#include "engine/actions/ActionsInterval.h"
#include "engine/actions/Animation.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/render/Sprite.h"

namespace {

constexpr const char* kMaskFile = "orange_base.png";
constexpr float kPopStep = 0.1f;
constexpr float kRockSeconds = 0.3f;

}  // namespace

engine::Sprite* cutInParts::addContainer(engine::Node* parent, const engine::Vec2& position, int z, int tag) {
    auto* container = engine::Sprite::create();
    // Gives the empty sprite an area, so children count from its lower left corner; without a size
    // they would count from `position` itself.
    container->setContentSize(stageGeometry::kScreenSize);
    container->setPosition(position);
    parent->addChild(container, z, tag);
    return container;
}

engine::FiniteTimeAction* cutInParts::popIn() {
    return engine::Sequence::create(engine::ScaleTo::create(kPopStep, 2.0f), engine::ScaleTo::create(kPopStep, 1.4f),
                                    engine::ScaleTo::create(kPopStep, 1.6f), engine::ScaleTo::create(kPopStep, 1.0f));
}

void cutInParts::popInFromZero(engine::Node* node, engine::FiniteTimeAction* then) {
    // The pop-in ends at scale 1.0, so a node meant to rest at another size would lose it.
    node->setScale(0.0f);
    node->runAction(engine::Sequence::create(popIn(), then));
}

engine::Sprite* cutInParts::addMask(engine::Node* parent, int z, int tag) {
    engine::Sprite* mask = buildingKit::sprite(kMaskFile, buildingKit::Source::kFile);
    mask->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    mask->setPosition(engine::Vec2(0.0f, 0.0f));
    mask->setBlendFunc(engine::BlendFunc::ADDITIVE);
    parent->addChild(mask, z, tag);
    return mask;
}

void cutInParts::flicker(engine::Node* mask, uint8_t high, uint8_t low) {
    if (!mask) return;
    // The mask's own opacity is the only memory: with 200 and 180, a mask at 255 goes to 200, then
    // 180, then 200 again.
    mask->setOpacity(mask->getOpacity() == high ? low : high);
}

engine::Action* cutInParts::rock(float angle) { return rockBetween(angle, -angle, kRockSeconds); }

engine::Action* cutInParts::rockBetween(float first, float second, float seconds) {
    return engine::RepeatForever::create(
        engine::Sequence::create(engine::RotateTo::create(seconds, first), engine::RotateTo::create(seconds, second)));
}
