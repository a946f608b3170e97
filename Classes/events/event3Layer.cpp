/*
 * Shows a book whose pages turn with taps until goggles appear at the last one and can be picked
 * up. An invisible button over the book calls turnPage(), which counts the turns in pageCount_,
 * makes the faint text clearer and adds the goggles at the end. The layer's own touch handlers
 * pick them up and also watch for the closing swipe. The swipe and the return button both end in
 * close(), which leaves the removal to the delegate.
 */
#include "event3Layer.h"

#include "AppCommon.h"
#include "SEManager.h"
#include "customButton.h"
#include "event3LayerDelegate.h"
#include "itemManager.h"
#include "itemPickup.h"
#include "itemSprite.h"
#include "stageGeometry.h"

#include "engine/ActionsInstant.h"
#include "engine/ActionsInterval.h"
#include "engine/Animation.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouch.h"
#include "engine/ParticleSystemQuad.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "engine/ui/Button.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kReturnButtonLift = 70.0f;
constexpr float kPageFrameSeconds = 0.03f;
constexpr float kTextExponent = 2.1f;
constexpr float kSparkleLeft = 100.0f;
const char* const kPageSkip = "closeup3_book_page_skip@2x.png";
const char* const kPageRoll = "closeup3_book_page_roll@2x.png";

engine::Vec2 screenCentre() { return engine::Vec2(stageGeometry::kScreenWidth / 2.0f, stageGeometry::kScreenHeight / 2.0f); }

engine::Sprite* addCentred(engine::Node* parent, const char* file, int z, int tag) {
    auto* sprite = engine::Sprite::create(file);
    if (!sprite) return nullptr;
    sprite->setPosition(screenCentre());
    parent->addChild(sprite, z, tag);
    return sprite;
}

}  // namespace

event3Layer* event3Layer::create() { return engine::createAutoreleased<event3Layer>(); }

bool event3Layer::init() {
    if (!Layer::init()) return false;
    postDefaultSprite();
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    touchListener_ = listener;
    return true;
}

void event3Layer::postDefaultSprite() {
    addCentred(this, "BG_closeup3@2x.png", 0, kBackgroundTag);
    addCentred(this, "closeup3_book@2x.png", 1, kBookTag);
    if (auto* text = addCentred(this, "closeup3_book_goggles_txt@2x.png", 2, kTextTag)) text->setOpacity(1);
    if (auto* page = addCentred(this, kPageSkip, 3, kPageTag)) page->setVisible(false);

    // An invisible button the size of the book takes the page turns.
    if (auto* pageButton = customButton::create(customButtonType{0}, "closeup3_book@2x.png", "")) {
        pageButton->setOpacity(0);
        pageButton->setTouchEnabled(true);
        pageButton->setPosition(screenCentre());
        pageButton->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            if (type == engine::ui::Widget::TouchEventType::ENDED) turnPage();
        });
        addChild(pageButton, 5, kPageButtonTag);
    }
    addReturnButton();
}

void event3Layer::addReturnButton() {
    auto* back = engine::ui::Button::create("escape_return_ arrow.png", "", "", engine::ui::Widget::TextureResType::PLIST);
    if (!back) return;
    back->setTouchEnabled(true);
    back->setPosition(engine::Vec2(screenCentre().x, back->getContentSize().height + kReturnButtonLift));
    back->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (type != engine::ui::Widget::TouchEventType::ENDED) return;
        SEManager::shareSEManager()->playButton();
        // Last, because the owner may take the layer away during this call.
        close();
    });
    addChild(back, 8);
}

// The text comes up slowly at first and faster later: page 5 gives 29, page 10 gives 125 and page
// 14 gives 255. Clamping holds later pages at 255, so the cast to uint8_t in turnPage() cannot
// wrap.
int event3Layer::textOpacityForPage(int page) {
    const double opacity = std::pow(static_cast<double>(page), static_cast<double>(kTextExponent));
    return std::clamp(static_cast<int>(opacity), 0, 255);
}

void event3Layer::turnPage() {
    if (pageCount_ >= kLastPage) return;
    flipPageAniamtion();
    ++pageCount_;
    // The last turn returns before the opacity is set, so the text keeps the value of the page
    // before. The button is switched off, and the goggles are added only while checkGetItem(3) is
    // false.
    if (pageCount_ == kLastPage) {
        if (auto* pageButton = getChildByTag<engine::ui::Button*>(kPageButtonTag)) pageButton->setEnabled(false);
        if (!itemManager::shareItemManager()->checkGetItem(3)) addGoggles();
        return;
    }
    if (auto* text = getChildByTag(kTextTag)) text->setOpacity(static_cast<uint8_t>(textOpacityForPage(pageCount_)));
}

void event3Layer::addGoggles() {
    auto* goggles = addCentred(this, "closeup3_book_goggles@2x.png", 6, kGogglesTag);
    if (!goggles) return;
    if (auto* sparkle = engine::ParticleSystemQuad::create("item_big_particle.plist")) {
        const engine::Size size = goggles->getContentSize();
        sparkle->setPosition(engine::Vec2(size.width / 2.0f + kSparkleLeft, size.height / 2.0f));
        goggles->addChild(sparkle, 7);
    }
}

void event3Layer::flipPageAniamtion() {
    auto* page = getChildByTag<engine::Sprite*>(kPageTag);
    if (!page) return;
    // A quick second tap can come within the 0.06 s flip. Without this the older sequence would go
    // on and its Hide would end the new flip early; the texture is set again because the stopped
    // one may have left the other picture.
    page->stopAllActions();
    page->setTexture(kPageSkip);
    page->setVisible(true);
    auto* animation = engine::Animation::create();
    animation->addSpriteFrameWithFile(kPageSkip);
    animation->addSpriteFrameWithFile(kPageRoll);
    animation->setDelayPerUnit(kPageFrameSeconds);
    animation->setRestoreOriginalFrame(true);
    page->runAction(engine::Sequence::create(engine::Animate::create(animation), engine::Hide::create()));
}

bool event3Layer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    touchStart_ = touch->getLocation();
    auto* goggles = getChildByTag(kGogglesTag);
    // The hit test uses the layer's own space, in which the goggles are placed, while the swipe
    // points stay in screen coordinates.
    if (goggles && itemSprite(*goggles).isTouchPoint(convertTouchToNodeSpace(touch))) {
        // Taken before the removal, which may free the node. Once it is gone the tag lookup finds
        // nothing, so it cannot be taken twice.
        itemPickup::take(3, *goggles);
        goggles->removeFromParentAndCleanup(true);
    }
    // Claims every touch, which onTouchEnded() needs to be called at all; with swallowing on,
    // nothing below gets it.
    return true;
}

void event3Layer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    touchEnd_ = touch->getLocation();
    if (AppCommon::checkUnderSwipe(touchStart_, touchEnd_)) close();
}

void event3Layer::close() {
    if (delegate_) delegate_->removeEvent3Layer();
}
