/*
 * Lets the player turn a book's pages until an item appears. A button over the book drives
 * turnPage, which plays the flip, counts it in pageCount_ and sets the text's opacity from the
 * count. The last page switches the button off and adds the goggles if item 3 is not yet held; the
 * layer's own touch handler then takes them.
 */
#include "room/event3Layer.h"

#include "app/buildingKit.h"
#include "app/customButton.h"
#include "items/itemManager.h"
#include "items/itemPickup.h"
#include "room/closeUpDelegate.h"
#include "room/closeUpParts.h"
#include "room/itemSprite.h"

#include "engine/actions/ActionsInstant.h"
#include "engine/actions/ActionsInterval.h"
#include "engine/events/Touch.h"
#include "engine/events/TouchListenerBinding.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kReturnButtonZ = 8;
constexpr float kPageFrameSeconds = 0.03f;
constexpr float kTextExponent = 2.1f;
constexpr float kSparkleLeft = 100.0f;
const char* const kPageSkip = "closeup3_book_page_skip@2x.png";
const char* const kPageRoll = "closeup3_book_page_roll@2x.png";

}  // namespace

event3Layer* event3Layer::create() { return engine::createAutoreleased<event3Layer>(); }

bool event3Layer::init() {
    if (!Layer::init()) return false;
    postDefaultSprite();
    touchListener_ = engine::bindTouchListener(this, true);
    itemSprite::declareChildArea(*this, kGogglesTag, "goggles");
    return true;
}

void event3Layer::postDefaultSprite() {
    buildingKit::addPicture(this, {"BG_closeup3@2x.png", buildingKit::screenCentre(), 0, kBackgroundTag});
    buildingKit::addPicture(this, {"closeup3_book@2x.png", buildingKit::screenCentre(), 1, kBookTag});
    // Opacity 1 is also what page 1 gives, so the text first darkens on the second turn.
    if (auto* text = buildingKit::addPicture(
            this, {"closeup3_book_goggles_txt@2x.png", buildingKit::screenCentre(), 2, kTextTag}))
        text->setOpacity(1);
    if (auto* page = buildingKit::addPicture(this, {kPageSkip, buildingKit::screenCentre(), 3, kPageTag}))
        page->setVisible(false);

    // An invisible button the size of the book takes the page turns.
    if (auto* pageButton = customButton::create(customButtonType{0}, "closeup3_book@2x.png", "")) {
        // Opacity 0 hides the button but leaves it touchable, which setVisible(false) would not.
        pageButton->setOpacity(0);
        pageButton->setTouchEnabled(true);
        pageButton->setPosition(buildingKit::screenCentre());
        pageButton->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            if (type == engine::ui::Widget::TouchEventType::ENDED) turnPage();
        });
        addChild(pageButton, 5, kPageButtonTag);
    }
    frame_.build(this, kReturnButtonZ, [this] {
        if (delegate_) delegate_->closeUpClosed(kArea, false);
    });
}

int event3Layer::textOpacityForPage(int page) {
    // The cast drops the fraction: page 2 gives 4, page 10 gives 125 and page 14 gives 255. The
    // clamp keeps larger counts, which would pass 255, inside a byte.
    const double opacity = std::pow(static_cast<double>(page), static_cast<double>(kTextExponent));
    return std::clamp(static_cast<int>(opacity), 0, 255);
}

void event3Layer::turnPage() {
    if (pageCount_ >= kLastPage) return;
    flipPageAniamtion();
    ++pageCount_;
    if (pageCount_ == kLastPage) {
        if (auto* pageButton = getChildByTag<engine::ui::Button*>(kPageButtonTag)) pageButton->setEnabled(false);
        if (!itemManager::shareItemManager()->checkGetItem(3)) addGoggles();
        return;
    }
    // The last page returns before this, so the text keeps the 255 of page 14.
    if (auto* text = getChildByTag(kTextTag)) text->setOpacity(static_cast<uint8_t>(textOpacityForPage(pageCount_)));
}

void event3Layer::addGoggles() {
    auto* goggles =
        buildingKit::addPicture(this, {"closeup3_book_goggles@2x.png", buildingKit::screenCentre(), 6, kGogglesTag});
    if (!goggles) return;
    // The sparkle sits in the goggles' own space, 100 to the right of their middle, and goes when
    // they are removed.
    buildingKit::addLastingParticles(goggles, "item_big_particle.plist",
                                     closeUpParts::centreOf(*goggles) + engine::Vec2(kSparkleLeft, 0.0f), 7,
                                     engine::Node::INVALID_TAG);
}

void event3Layer::flipPageAniamtion() {
    auto* page = getChildByTag<engine::Sprite*>(kPageTag);
    if (!page) return;
    // A quick second turn must stop the first flip, or the older Hide would blank the page in the
    // middle of the new one.
    page->stopAllActions();
    page->setTexture(kPageSkip);
    page->setVisible(true);
    page->runAction(engine::Sequence::create(
        buildingKit::frameAnimation({kPageSkip, kPageRoll}, kPageFrameSeconds, buildingKit::Source::kFile),
        engine::Hide::create()));
}

bool event3Layer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    frame_.touchBegan(touch);
    auto* goggles = getChildByTag(kGogglesTag);
    // A missing node is never hit, so goggles is only dereferenced when they are there. They go at
    // touch down, and removal keeps them from being taken twice.
    if (closeUpParts::isTouched(goggles, convertTouchToNodeSpace(touch))) {
        itemPickup::take(3, *goggles);
        goggles->removeFromParentAndCleanup(true);
    }
    return true;
}

void event3Layer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (frame_.isSwipeDown(touch)) frame_.close();
}
