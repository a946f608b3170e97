/*
 * Raises the tint's opacity from a timer that init starts and setOpacity stops, either at the full
 * tint or when there is no tint sprite.
 */
#include "rescue/ReliefEffectLayer.h"

#include "engine/render/Sprite.h"

namespace {

constexpr float kStepSeconds = 0.1f;
constexpr int kStep = 20;
// A step that would reach this jumps straight to the full tint.
constexpr int kLastStepLimit = 180;

}  // namespace

ReliefEffectLayer* ReliefEffectLayer::create() { return engine::createAutoreleased<ReliefEffectLayer>(); }

bool ReliefEffectLayer::init() {
    if (!Layer::init()) return false;
    if (auto* tint = engine::Sprite::create("orange_base.png")) {
        tint->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
        tint->setPosition(engine::Vec2(0.0f, 0.0f));
        tint->setOpacity(0);
        tint->setBlendFunc(engine::BlendFunc::ADDITIVE);
        addChild(tint, 0, kTintTag);
    }
    schedule(&ReliefEffectLayer::setOpacity, kStepSeconds);
    return true;
}

void ReliefEffectLayer::setOpacity(float) {
    auto* tint = getChildByTag(kTintTag);
    if (!tint) {
        unschedule(&ReliefEffectLayer::setOpacity);
        return;
    }
    const int next = nextOpacity(tint->getOpacity());
    if (next == kFullOpacity) unschedule(&ReliefEffectLayer::setOpacity);
    tint->setOpacity(static_cast<uint8_t>(next));
}

int ReliefEffectLayer::nextOpacity(int opacity) {
    // From 0 the steps give 20, 40 and so on up to 160; then 160 + 20 meets the limit of 180, so
    // the ninth step jumps to 200. A value above 200 is brought back to 200.
    if (opacity >= kFullOpacity || opacity + kStep >= kLastStepLimit) return kFullOpacity;
    return opacity + kStep;
}
