/*
 * Drives the attack by two clocks: update draws the beam once per frame, while a timed action
 * moves the fire ball. The ball starts in the first fading update, and update unschedules itself
 * once the beam is gone. The end of the ball's flight calls startNextShot, which resets the beam's
 * state and schedules update for the second shot, or reports the end.
 */
#include "rescue/ReliefBeamLayer.h"

#include "items/stageGeometry.h"
#include "rescue/ReliefBeamLayerDelegate.h"

#include "engine/actions/ActionsInstant.h"
#include "engine/actions/ActionsInterval.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/render/DrawNode.h"

namespace {

using stageGeometry::kScreenHeight;
using stageGeometry::kScreenWidth;

// The beam grows while its tip is at least this high on the screen.
constexpr float kLowestTipY = 400.0f;
constexpr float kTipStepX = -30.0f;
constexpr float kTipStepY = -60.0f;
constexpr float kFadeStep = 0.1f;
constexpr float kBeamRadius = 5.0f;
constexpr float kFireSeconds = 1.0f;
// Where the fire ball ends, half a screen beyond the left edge.
constexpr float kFireEndX = -0.5f * kScreenWidth;

const engine::Vec2 kCorner{kScreenWidth, kScreenHeight};

}  // namespace

ReliefBeamLayer* ReliefBeamLayer::create() { return engine::createAutoreleased<ReliefBeamLayer>(); }

bool ReliefBeamLayer::init() {
    if (!Layer::init()) return false;
    beamCanvas = engine::DrawNode::create();
    addChild(beamCanvas);
    scheduleUpdate();
    return true;
}

void ReliefBeamLayer::update(float) {
    // Segments add up on the canvas; without this the earlier, shorter beams would stay under the
    // new one.
    beamCanvas->clear();
    // The tip is tested before it moves, so the last step goes past the limit. On a screen 1000
    // high, the test passes from 1000 down to 400, and the tip stops at 340 after eleven steps.
    if (kScreenHeight + beamTipY >= kLowestTipY) {
        beamTipX += kTipStepX;
        beamTipY += kTipStepY;
        drawBeam(1.0f);
        return;
    }
    beamAlpha -= kFadeStep;
    if (beamAlpha <= 0.0f) {
        unscheduleUpdate();
        return;
    }
    drawBeam(beamAlpha);
    if (!isFireCreated) {
        isFireCreated = true;
        createFire();
    }
}

void ReliefBeamLayer::drawBeam(float opacity) {
    beamCanvas->drawSegment(kCorner, kCorner + engine::Vec2(beamTipX, beamTipY), kBeamRadius,
                            engine::Color4F(1.0f, 1.0f, 1.0f, opacity));
}

void ReliefBeamLayer::createFire() {
    const engine::Vec2 tip = kCorner + engine::Vec2(beamTipX, beamTipY);
    auto* fire = engine::ParticleSystemQuad::create("Fire.plist");
    // Without its picture the shot still takes its time, so the attack ends as it would.
    engine::Node* ball = fire ? static_cast<engine::Node*>(fire) : engine::Node::create();
    ball->setPosition(tip);
    addChild(ball);
    ball->runAction(engine::Sequence::create(engine::MoveTo::create(kFireSeconds, engine::Vec2(kFireEndX, tip.y)),
                                             engine::CallFunc::create([this] { startNextShot(); })));
}

void ReliefBeamLayer::startNextShot() {
    if (shotCount == 0) {
        shotCount = 1;
        beamTipX = 0.0f;
        beamTipY = 0.0f;
        beamAlpha = 1.0f;
        isFireCreated = false;
        scheduleUpdate();
        return;
    }
    ++shotCount;
    // The delegate may remove this layer during the call, so no code that uses a member may follow
    // it.
    if (delegate_) delegate_->finishFireAttackAnimation();
}
