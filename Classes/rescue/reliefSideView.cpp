/*
 * Creates the scenery, scrolls it and swaps its pictures as the flight goes on. build() must come
 * first, since it sets the parent and fills the four strip vectors that the other methods loop
 * over. In each vector the left copy comes before the right one, and turnToCastle() relies on that
 * order to lay them out again. After removeStrips() the vectors are empty, so scrolling and
 * turning do nothing, while the sky stays.
 */
#include "rescue/reliefSideView.h"

#include "rescue/ReliefLayer.h"

#include "engine/render/Sprite.h"

#include <initializer_list>

reliefSideView::reliefSideView() = default;
reliefSideView::~reliefSideView() = default;

void reliefSideView::build(engine::Node* parent) {
    parent_ = parent;
    if (auto* sky = engine::Sprite::createWithSpriteFrameName("backimage_1_5.png")) {
        sky->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
        sky->setPosition(engine::Vec2(0.0f, 0.0f));
        parent->addChild(sky, 0, ReliefLayer::kSkyTag);
    }
    addStrip(farStrips_, "backimage_1_4.png", 680.0f, 1, ReliefLayer::kFarStripTag);
    addStrip(middleStrips_, "backimage_1_3.png", 470.0f, 2, ReliefLayer::kMiddleStripTag);
    addStrip(nearStrips_, "backimage_1_2.png", 420.0f, 4, ReliefLayer::kNearStripTag);
    addStrip(frontStrips_, "backimage_1_1.png", 0.0f, 8, ReliefLayer::kFrontStripTag);
}

// Two copies side by side, so that one always fills the gap the other leaves.
void reliefSideView::addStrip(engine::Vector<engine::Sprite*>& strip, const char* frame, float y, int z, int tag) {
    for (int copy = 0; copy < 2; ++copy) {
        auto* sprite = engine::Sprite::createWithSpriteFrameName(frame);
        // A missing picture leaves the strip empty, and the loops over it then do nothing.
        if (!sprite) return;
        sprite->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
        sprite->setPosition(engine::Vec2(static_cast<float>(copy) * sprite->getContentSize().width, y));
        // Both copies carry the same tag, so the vector is what tells them apart.
        parent_->addChild(sprite, z, tag);
        strip.pushBack(sprite);
    }
}

// The nearer a strip, the larger its step, which gives the impression of depth.
void reliefSideView::scroll() {
    scrollStrip(farStrips_, 1.0f, 0.0f);
    scrollStrip(middleStrips_, 5.0f, 0.0f);
    scrollStrip(nearStrips_, 25.0f, 25.0f);
    scrollStrip(frontStrips_, 50.0f, 0.0f);
}

void reliefSideView::scrollStrip(engine::Vector<engine::Sprite*>& strip, float shift, float wrapOffset) {
    for (engine::Sprite* sprite : strip) {
        const float width = sprite->getContentSize().width;
        // With `wrapOffset` 25 a sprite comes back 25 short of its full width, closer to the other
        // copy.
        sprite->setPositionX(scrolledStripX(sprite->getPositionX(), width, shift, width - wrapOffset));
    }
}

float reliefSideView::scrolledStripX(float x, float width, float shift, float wrapX) {
    const float moved = x - shift;
    // The jump goes to a fixed place, however far past the edge the sprite was. For width 640,
    // shift 25 and `wrapX` 615, x -600 moves to -625, but -620 would reach -645 and so becomes
    // 615.
    return moved <= -width ? wrapX : moved;
}

// Only the pictures change; the positions stay, so the scroll runs on without a jump.
void reliefSideView::turnToTown() {
    for (engine::Sprite* sprite : middleStrips_) sprite->setSpriteFrame("backimage_2_3.png");
    for (engine::Sprite* sprite : nearStrips_) sprite->setSpriteFrame("backimage_2_2.png");
}

void reliefSideView::turnToCastle() {
    for (size_t i = 0; i < middleStrips_.size(); ++i) {
        engine::Sprite* sprite = middleStrips_.at(i);
        // The picture is set before the position, so that the width read for the second copy is
        // taken with the castle picture in place.
        sprite->setSpriteFrame("backimage_3_2.png");
        // Raises the strip from 470 to 738 and starts its scroll afresh, with the copies at 0 and
        // one width.
        sprite->setPosition(engine::Vec2(static_cast<float>(i) * sprite->getContentSize().width, 738.0f));
    }
    for (engine::Sprite* sprite : nearStrips_) sprite->setSpriteFrame("backimage_3_1.png");
    for (size_t i = 0; i < farStrips_.size(); ++i) {
        engine::Sprite* sprite = farStrips_.at(i);
        // The far strips keep their picture and only rise from 680 to 780, also starting afresh.
        sprite->setPosition(engine::Vec2(static_cast<float>(i) * sprite->getContentSize().width, 780.0f));
    }
}

void reliefSideView::removeStrips() {
    for (auto* strip : {&farStrips_, &middleStrips_, &nearStrips_, &frontStrips_}) {
        for (engine::Sprite* sprite : *strip) sprite->removeFromParentAndCleanup(true);
        // Emptied after the removal, so that no later call reaches a sprite that has left the
        // layer.
        strip->clear();
    }
}
