/*
 * Animates a glyph by starting two independent actions on it, one for its path and size and one
 * for its spin, so both run at the same time and neither waits for the other.
 */
#include "app/moziAnimation.h"

#include "engine/actions/ActionsCamera.h"
#include "engine/actions/ActionsInterval.h"
#include "engine/core/Node.h"

namespace {

constexpr float kDropSeconds = 0.2f;
constexpr float kDropSpinSeconds = 0.25f;
constexpr float kHopSeconds = 0.05f;

void spin(engine::Node* glyph, float seconds) { glyph->runAction(engine::OrbitCamera::create(seconds, 0.0f, 360.0f)); }

}  // namespace

void moziAnimation::dropIn(engine::Node* glyph, float landY, float restY, engine::FiniteTimeAction* then) {
    const float x = glyph->getPositionX();
    auto* drop = engine::Spawn::create(engine::MoveTo::create(kDropSeconds, engine::Vec2(x, landY)),
                                       engine::ScaleTo::create(kDropSeconds, 1.0f));
    glyph->runAction(engine::Sequence::create(drop, engine::MoveTo::create(kHopSeconds, engine::Vec2(x, restY)), then));
    // Runs beside the sequence: 0.25 s is the 0.2 s drop plus the 0.05 s hop, so the turn ends as
    // the glyph comes to rest.
    spin(glyph, kDropSpinSeconds);
}

void moziAnimation::flyOut(engine::Node* glyph, float y, float seconds, float spinSeconds) {
    glyph->runAction(engine::MoveTo::create(seconds, engine::Vec2(glyph->getPositionX(), y)));
    spin(glyph, spinSeconds);
}
