/*
 * Creates a smoke puff as a child of the node it rises from and starts the actions that grow,
 * move, fade and finally remove it. The caller therefore need not keep or delete the puff.
 */
#include "room/fogPuffSprite.h"

#include "app/buildingKit.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionsInstant.h"
#include "engine/actions/ActionsInterval.h"
#include "engine/services/Random.h"

#include <cmath>
#include <numbers>

namespace {

constexpr float kFrameSeconds = 0.15f;
constexpr int kMinDistance = 50;
// Whole degrees from 180 to 359: with y turned up, these all point above the source.
constexpr int kMinAngle = 180;
constexpr int kMaxAngle = 359;

engine::RepeatForever* billowing() {
    return engine::RepeatForever::create(buildingKit::frameAnimation({"fog1.png", "fog2.png", "fog3.png"},
                                                                     kFrameSeconds, buildingKit::Source::kFile, false));
}

}  // namespace

fogPuffSprite* fogPuffSprite::emitFrom(engine::Node* source, int z, int tag, int maxDistance) {
    if (!source) return nullptr;
    auto* puff = new fogPuffSprite();
    if (!engine::autoreleaseOrDelete(puff, puff->initWithFile("fog1.png"))) return nullptr;
    // The middle of the source's bottom edge, in the source's own space: a source 100 wide gives
    // (50, 0). It must be set before rise(), which measures the target from it.
    puff->setPosition(engine::Vec2(source->getContentSize().width * 0.5f, 0.0f));
    puff->setScale(0.0f);
    source->addChild(puff, z, tag);
    puff->rise(maxDistance);
    return puff;
}

// maxDistance is the upper end of the random range and so must not be below kMinDistance.
void fogPuffSprite::rise(int maxDistance) {
    runAction(billowing());
    auto& random = engine::Random::getInstance();
    const int angle = random.nextInt(kMinAngle, kMaxAngle);
    const float distance = static_cast<float>(random.nextInt(kMinDistance, maxDistance));
    setRotation(static_cast<float>(angle));
    const float radians = static_cast<float>(angle) * std::numbers::pi_v<float> / 180.0f;
    // Subtracting the sine turns these angles upwards: 270 degrees and a distance of 60 end 60
    // straight above the start, while 180 goes level to the left.
    const engine::Vec2 target(getPositionX() + std::cos(radians) * distance,
                              getPositionY() - std::sin(radians) * distance);
    // The move ends after 0.5 seconds and the fade after 0.7, so the puff hangs still for its last
    // 0.2. The frame loop never ends by itself; RemoveSelf stops it along with the puff.
    runAction(engine::Spawn::create(
        engine::ScaleTo::create(0.1f, 1.0f), engine::FadeIn::create(0.05f), engine::MoveTo::create(0.5f, target),
        engine::Sequence::create(engine::FadeOut::create(0.7f), engine::RemoveSelf::create())));
}
