/*
 * Builds the gauge once and then moves it frame by frame, with the cover's x-scale as the only
 * record of progress. step() reads that scale, lowers it and places the bird from the result;
 * fill() and stopBird() end the movement. Pieces are looked up by tag on each call, so before
 * build(), or when a picture is missing, the calls pass over what is not there. The parent is held
 * as a bare pointer and must outlive these calls.
 */
#include "rescue/reliefGauge.h"

#include "app/buildingKit.h"
#include "items/stageGeometry.h"
#include "rescue/ReliefLayer.h"

#include "engine/actions/ActionsInterval.h"
#include "engine/render/Sprite.h"

namespace {

// The cover empties by a fixed share per frame: in about 32 s at 60 frames per second, or a
// third of that when sped up.
constexpr float kCoverStep = 0.00052f;
// 2.8 times the normal step: about 687 frames, or 11.4 s at 60 frames per second.
constexpr float kFastCoverStep = 0.001456f;
// The bird's place at the end of the gauge.
constexpr float kBirdEndX = 297.0f;
constexpr float kBirdEndSeconds = 0.5f;
constexpr float kProgressLift = 12.0f;

}  // namespace

void reliefGauge::build(engine::Node* parent) {
    parent_ = parent;
    auto* bar = engine::Sprite::createWithSpriteFrameName("rescue_progress_bar.png");
    if (!bar) return;
    const engine::Size size = bar->getContentSize();
    // Half the bar's size off the screen's width and height seats its centre so that it fits flush
    // into the corner.
    bar->setPosition(engine::Vec2(stageGeometry::kScreenWidth - size.width / 2.0f,
                                  stageGeometry::kScreenHeight - size.height / 2.0f));
    parent->addChild(bar, 14, ReliefLayer::kProgressBarTag);
    const float y = size.height / 2.0f + kProgressLift;
    if (auto* gauge = engine::Sprite::createWithSpriteFrameName("rescue_progress_gauge.png")) {
        gauge->setPosition(engine::Vec2(size.width / 2.0f, y));
        bar->addChild(gauge, 14);
    }
    // The cover shrinks towards the gauge's right end as the flight goes on.
    if (auto* cover = engine::Sprite::createWithSpriteFrameName("rescue_progress_base.png")) {
        // Anchored at its right edge, the cover keeps that edge in place while its x-scale falls,
        // so it opens from the left.
        cover->setAnchorPoint(engine::Vec2(1.0f, 0.5f));
        // The added half width makes up for the right-hand anchor and centres the full cover on
        // the gauge.
        cover->setPosition(engine::Vec2(size.width / 2.0f + cover->getContentSize().width / 2.0f, y));
        bar->addChild(cover, 14, ReliefLayer::kProgressCoverTag);
    }
    if (auto* bird = engine::Sprite::createWithSpriteFrameName("rescue_bird_1.png")) {
        bird->setPosition(engine::Vec2(0.0f, y));
        bar->addChild(bird, 14, ReliefLayer::kProgressBirdTag);
        auto* flap = engine::RepeatForever::create(
            buildingKit::frameAnimation({"rescue_bird_1.png", "rescue_bird_2.png"}, 0.1f));
        // The tag lets fill() stop the flapping alone.
        flap->setTag(ReliefLayer::kBirdFlapActionTag);
        bird->runAction(flap);
    }
}

engine::Node* reliefGauge::child(int tag) const {
    auto* bar = parent_ ? parent_->getChildByTag(ReliefLayer::kProgressBarTag) : nullptr;
    return bar ? bar->getChildByTag(tag) : nullptr;
}

// Without a cover this gives 0, the same as on arrival.
float reliefGauge::progress() const {
    auto* cover = child(ReliefLayer::kProgressCoverTag);
    return cover ? cover->getScaleX() : 0.0f;
}

float reliefGauge::nextCoverScale(float scale, bool fastForward) {
    const float next = scale - (fastForward ? kFastCoverStep : kCoverStep);
    // A last step from 0.0003 would give -0.00022, and a negative scale would mirror the cover, so
    // it ends at 0.
    return next < 0.0f ? 0.0f : next;
}

void reliefGauge::step(bool fastForward) {
    auto* cover = child(ReliefLayer::kProgressCoverTag);
    if (!cover) return;
    const float scale = nextCoverScale(cover->getScaleX(), fastForward);
    cover->setScale(scale, 1.0f);
    if (auto* bird = child(ReliefLayer::kProgressBirdTag)) {
        // The bird stands where the cover now begins, counted from the bar's left edge: a cover
        // 200 wide at scale 0.75 puts it at 50.
        bird->setPositionX((1.0f - scale) * cover->getContentSize().width);
    }
}

void reliefGauge::fill() {
    if (auto* cover = child(ReliefLayer::kProgressCoverTag)) cover->setScale(0.0f, 1.0f);
    auto* bird = child(ReliefLayer::kProgressBirdTag);
    if (!bird) return;
    const engine::Vec2 end(kBirdEndX, bird->getPositionY());
    // Only a bird short of the end glides; one at or past it is set there at once.
    if (bird->getPositionX() < kBirdEndX)
        bird->runAction(engine::MoveTo::create(kBirdEndSeconds, end));
    else
        bird->setPosition(end);
    // Stopped by tag, because stopping all actions would also cancel the glide just started.
    bird->stopActionByTag(ReliefLayer::kBirdFlapActionTag);
}

void reliefGauge::stopBird() {
    if (auto* bird = child(ReliefLayer::kProgressBirdTag)) bird->stopAllActions();
}
