/*
 * Keeps a row of captions, one screen width apart, inside a horizontal scroll view. The position
 * comes from outside through setScrollPosition, and the scroll callback brings any offset beyond
 * the ends back into range. Captions carry tags from 1 while pages count from 0, and getPageNumber
 * converts between them.
 */
#include "menus/stageScrollLayer.h"

#include "items/stageGeometry.h"

#include "engine/actions/ActionsInterval.h"
#include "engine/render/Sprite.h"
#include "engine/ui/ScrollView.h"

namespace {

constexpr float kStripWidth = stageScrollLayer::kCaptionCount * stageGeometry::kScreenWidth;
// Offsets run from 0 at the first caption down to minus two screen widths at the last; a screen
// 640 wide would give -1280.
constexpr float kMinOffsetX = -(kStripWidth - stageGeometry::kScreenWidth);
constexpr float kCaptionY = 134.0f;
const char* const kCaptions[stageScrollLayer::kCaptionCount] = {"stage_stage_text_01.png", "stage_stage_text_02.png",
                                                                "stage_stage_text_comingsoon.png"};

}  // namespace

stageScrollLayer* stageScrollLayer::create() { return engine::createAutoreleased<stageScrollLayer>(); }

bool stageScrollLayer::init() {
    if (!Layer::init()) return false;
    auto* strip = engine::Node::create();
    strip->setContentSize(engine::Size(kStripWidth, kViewHeight));
    for (int index = 0; index < kCaptionCount; ++index) {
        auto* caption = engine::Sprite::create(kCaptions[index]);
        // A missing picture leaves a gap, and the other captions keep their places and tags.
        if (!caption) continue;
        caption->setPosition(
            engine::Vec2(stageGeometry::kScreenWidth * index + stageGeometry::kScreenWidth / 2.0f, kCaptionY));
        strip->addChild(caption, 0, index + 1);
    }
    scrollView_ = engine::ui::ScrollView::create(engine::Size(stageGeometry::kScreenWidth, kViewHeight), strip);
    scrollView_->setDirection(engine::ui::ScrollView::Direction::HORIZONTAL);
    scrollView_->setContentSize(strip->getContentSize());
    scrollView_->setPosition(engine::Vec2(0.0f, kViewY));
    scrollView_->setDelegate(this);
    addChild(scrollView_);
    return true;
}

// Null when that caption's picture was missing; both uses in getPageNumber allow for it.
engine::Sprite* stageScrollLayer::caption(int tag) const {
    return static_cast<engine::Sprite*>(scrollView_->getContainer()->getChildByTag(tag));
}

void stageScrollLayer::setExpansionAnimation(engine::Sprite* sprite) {
    if (!sprite) return;
    // One pulse takes 0.5 + 0.2 + 0.2 + 1.5 = 2.4 seconds and ends at normal scale, so the rounds
    // join without a jump.
    auto* pulse = engine::Sequence::create(engine::DelayTime::create(0.5f), engine::ScaleTo::create(0.2f, 1.1f),
                                           engine::ScaleTo::create(0.2f, 1.0f), engine::DelayTime::create(1.5f));
    sprite->runAction(engine::RepeatForever::create(pulse));
}

void stageScrollLayer::setScrollPosition(float x) {
    scrollView_->setContentOffset(engine::Vec2(x, scrollView_->getContentOffset().y), false);
}

// Returns nothing despite its name. Stopping the captions first also keeps a repeated call for the
// same page from running two pulses on one caption.
void stageScrollLayer::getPageNumber(int page) {
    for (int tag = 1; tag <= kCaptionCount; ++tag) {
        if (auto* sprite = caption(tag)) sprite->stopAllActions();
    }
    setExpansionAnimation(caption(page + 1));
}

void stageScrollLayer::setTouchEnabled(bool enabled) { scrollView_->setTouchEnabled(enabled); }

void stageScrollLayer::scrollViewDidScroll(engine::ui::ScrollView* view) {
    const float x = view->getContentOffset().x;
    // Setting the offset notifies again; the nested call finds it in range.
    if (x > 0.0f)
        view->setContentOffset(engine::Vec2(0.0f, 0.0f), false);
    else if (x < kMinOffsetX)
        view->setContentOffset(engine::Vec2(kMinOffsetX, 0.0f), false);
}

void stageScrollLayer::scrollViewDidZoom(engine::ui::ScrollView*) {}
