/*
 * Drives the roof with its cage, its closing door and a shortcut opened by two fingers. The first
 * touch on the cage frees the pigeon, a later one opens the inside view, and that view's report
 * through closeUpChanged starts the trap: the door shuts, the update counts counter_ down, and
 * endTrap opens the way again. The pictures sit in one container node, and cageArea_ and roofArea_
 * are in that node's space, so points are converted before they are tested. Apart from this, two
 * tracked fingers swiped to the right slide the container off, after which touches go to the
 * shortcut alone.
 */
#include "room/event7Layer.h"

#include "app/AppCommon.h"
#include "app/SEManager.h"
#include "app/buildingKit.h"
#include "app/customButton.h"
#include "items/itemManager.h"
#include "items/itemPickup.h"
#include "items/stageGeometry.h"
#include "room/closeUpParts.h"
#include "room/event7SubLayer.h"
#include "room/itemSprite.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionsInstant.h"
#include "engine/actions/ActionsInterval.h"
#include "engine/events/Touch.h"
#include "engine/events/TouchListenerBinding.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/BackKey.h"

#include <cstdio>
#include <string>

namespace {

constexpr int kBeltItem = 7;
// The registry keeps whether the pigeon has been let out under the roof's number.
constexpr int kRoofArea = 7;
constexpr float kPigeonScale = 0.7f;
constexpr float kFlapSeconds = 0.1f;
constexpr float kFlightSeconds = 0.7f;
constexpr float kRoofCloseDelay = 0.5f;
constexpr float kScaleSeconds = 0.2f;
constexpr float kSlideSeconds = 0.5f;
constexpr float kOpenCageY = 420.0f;
constexpr float kLabelWidth = 140.0f;
const engine::Vec2 kCagePosition(195.0f, 568.0f);
const engine::Vec2 kSparklePosition(195.0f, 533.0f);
// Off the top left corner of the screen.
const engine::Vec2 kFlightTarget(-100.0f, stageGeometry::kScreenHeight);
// One screen further right than the container's rest at the screen's centre.
const engine::Vec2 kSlidContainer(buildingKit::screenCentre() + engine::Vec2(stageGeometry::kScreenWidth, 0.0f));

std::string formatted(float seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", seconds);
    return text;
}

bool isInside(const engine::Rect& area, const engine::Vec2& point) { return area.containsPoint(point); }

}  // namespace

event7Layer* event7Layer::create() { return engine::createAutoreleased<event7Layer>(); }

bool event7Layer::init() {
    if (!Layer::init()) return false;
    addContainer();
    engine::bindMultiTouchListener(this);
    itemSprite::declareChildArea(*this, kShortcutAreaTag, "shortcut", engine::TouchAreaKind::HotSpot);
    return true;
}

engine::Node* event7Layer::container() const { return getChildByTag(kContainerTag); }

engine::Sprite* event7Layer::containerSprite(int tag) const {
    auto* box = container();
    return box ? box->getChildByTag<engine::Sprite*>(tag) : nullptr;
}

void event7Layer::addContainer() {
    auto* box = engine::Sprite::create();
    box->setContentSize(stageGeometry::kScreenSize);
    box->setPosition(buildingKit::screenCentre());
    // The container must be attached before addCage runs: addCage may call setGageParticle, which
    // looks it up again by tag through container().
    addChild(box, 1, kContainerTag);
    addRoof(box);
    addCage(box);
    box->addTouchArea(
        {"cage", engine::TouchAreaKind::HitArea, engine::TouchAreaSpace::Own, [this]() -> std::optional<engine::Rect> {
             // Once the belt is held the cage reports no area, under the same condition by which
             // touchBegan stops reacting to it.
             if (itemManager::shareItemManager()->checkGetItem(kBeltItem)) return std::nullopt;
             return cageArea_;
         }});
    box->addTouchArea(
        {"roof", engine::TouchAreaKind::HotSpot, engine::TouchAreaSpace::Own, [this] { return roofArea_; }});
    addDownArrow(box);
}

void event7Layer::addRoof(engine::Node* box) {
    // Its right edge on the screen's; the rest of the roof lies off to the left.
    buildingKit::addPicture(box, {"BG_2F@2x.png", engine::Vec2(stageGeometry::kScreenWidth, 0.0f), 0,
                                  kRoofBackgroundTag, buildingKit::Source::kFile, engine::Vec2(1.0f, 0.0f)});
    auto* panel = buildingKit::sprite("roof_open@2x.png", buildingKit::Source::kFile);
    // The open panel rests one panel width to the left of x 210, and closeRoofDoor moves it there:
    // with a width of 200 it starts at 10 and closes at 210.
    panel->setPosition(engine::Vec2(320.0f - 110.0f - panel->getContentSize().width, 145.0f));
    box->addChild(panel, 5, kRoofPanelTag);
}

void event7Layer::addCage(engine::Node* box) {
    auto* items = itemManager::shareItemManager();
    // The cage is rebuilt from two saved facts. Pigeon in and no belt held: closed cage, pigeon
    // and shadow. Pigeon out and no belt held: open, lowered cage, shadow and sparkle. Pigeon out
    // and belt held: the open cage alone.
    const bool released = items->getItemFlag(kRoofArea);
    const bool beltHeld = items->checkGetItem(kBeltItem);
    auto* cage = buildingKit::addPicture(
        box, {released ? "cage_open@2x.png" : "cage_close@2x.png",
              released ? engine::Vec2(kCagePosition.x, kOpenCageY) : kCagePosition, 10, kCageTag});
    cageArea_ = cage->getBoundingBox();
    if (!released) {
        buildingKit::addPicture(box, {"Pigeon1@2x.png",
                                      cage->getPosition() - engine::Vec2(0.0f, 50.0f),
                                      8,
                                      kCagedPigeonTag,
                                      buildingKit::Source::kFile,
                                      {0.5f, 0.5f},
                                      kPigeonScale});
    }
    if (!beltHeld) buildingKit::addPicture(box, {"cage_dark@2x.png", engine::Vec2(195.0f, 563.0f), 6, kCageShadowTag});
    if (released && !beltHeld) setGageParticle();
}

void event7Layer::addDownArrow(engine::Node* box) {
    auto* arrow = customButton::create(customButtonType{0}, "up_arrow@2x.png", "");
    if (!arrow) return;
    arrow->setTouchEnabled(true);
    arrow->setRotation(180.0f);
    arrow->setScale(0.9f);
    arrow->setPosition(engine::Vec2(210.0f, arrow->getContentSize().height + 80.0f));
    arrow->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (type == engine::ui::Widget::TouchEventType::ENDED && delegate_) delegate_->closeUpClosed(kArea, false);
    });
    box->addChild(arrow, 4, kDownArrowTag);
    // While the arrow is disabled, hidden or slid away the roof keeps no way back of its own.
    engine::ui::BackKey::listen(this, arrow);
}

void event7Layer::onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event*) {
    for (engine::Touch* touch : touches) {
        trackFinger(*touch);
        touchBegan(touch->getLocation());
    }
}

void event7Layer::trackFinger(const engine::Touch& touch) {
    const engine::Vec2 point = touch.getLocation();
    // -1 marks a free slot. With touches 0 and 1 down, a third is not tracked; when 0 lifts, the
    // next finger to land takes the first slot while 1 keeps the second. Start and current point
    // are set alike, so a finger that has not moved shows no distance.
    if (firstTouchId_ == -1) {
        firstTouchId_ = touch.getId();
        firstTouchStart_ = firstTouchCurrent_ = point;
    } else if (secondTouchId_ == -1 && touch.getId() != firstTouchId_) {
        secondTouchId_ = touch.getId();
        secondTouchStart_ = secondTouchCurrent_ = point;
    }
}

void event7Layer::onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event*) {
    releaseFingers(touches);
}

void event7Layer::onTouchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event*) {
    releaseFingers(touches);
}

void event7Layer::releaseFingers(const std::vector<engine::Touch*>& touches) {
    for (const engine::Touch* touch : touches) {
        if (touch->getId() == firstTouchId_) firstTouchId_ = -1;
        if (touch->getId() == secondTouchId_) secondTouchId_ = -1;
    }
}

void event7Layer::touchBegan(const engine::Vec2& point) {
    const engine::Vec2 local = convertToNodeSpace(point);
    if (!engine::Rect(engine::Vec2(0.0f, 0.0f), getContentSize()).containsPoint(local)) return;
    // Once the shortcut is open it comes first, and the return keeps the cage and the roof from
    // reacting. The true given to the delegate sets this exit apart from the arrow and the roof,
    // which report false.
    if (shortcutShown_) {
        auto* area = getChildByTag(kShortcutAreaTag);
        if (closeUpParts::isTouched(area, local)) {
            SEManager::shareSEManager()->playButton();
            if (delegate_) delegate_->closeUpClosed(kArea, true);
        }
        return;
    }
    const engine::Vec2 inContainer = container()->convertToNodeSpace(point);
    // The cage wins where both areas contain the point. The roof answers only with the countdown
    // at or below zero, so the closed door offers no way out while the trap runs.
    if (!itemManager::shareItemManager()->checkGetItem(kBeltItem) && isInside(cageArea_, inContainer)) {
        SEManager::shareSEManager()->playButton();
        releaseBird();
    } else if (isInside(roofArea_, inContainer) && counter_ <= 0.0f) {
        if (delegate_) delegate_->closeUpClosed(kArea, false);
    }
}

void event7Layer::releaseBird() {
    auto* box = container();
    auto* pigeon = containerSprite(kCagedPigeonTag);
    // Without a caged pigeon the touch looks inside instead. The pigeon keeps its tag until
    // RemoveSelf at the end of its 0.7 s flight, so the inside view opens only after that.
    if (!pigeon) {
        openCageCloseUp();
        return;
    }
    flyOff(pigeon);
    // Stored as soon as the bird is out, so that a roof built later starts with the open cage in
    // addCage.
    itemManager::shareItemManager()->setItemFlag(kRoofArea);
    if (auto* cage = containerSprite(kCageTag)) {
        cage->setPositionY(kOpenCageY);
        cage->setTexture("cage_open@2x.png");
    }
    if (auto* arrow = box->getChildByTag<customButton*>(kDownArrowTag)) {
        // The arrow is taken away here; startTrap shows it again disabled, and endTrap enables it.
        arrow->setEnabled(false);
        arrow->setVisible(false);
    }
    setGageParticle();
}

void event7Layer::openCageCloseUp() {
    // Two fingers on the cage in one event must not stack a second inside view.
    if (getChildByTag(kCageCloseUpTag)) return;
    auto* inside = event7SubLayer::create();
    if (!inside) return;
    inside->setDelegate(this);
    inside->setScale(0.0f);
    addChild(inside, 13, kCageCloseUpTag);
    inside->runAction(engine::ScaleTo::create(kScaleSeconds, 1.0f));
}

void event7Layer::flyOff(engine::Sprite* pigeon) {
    pigeon->setTexture("Pigeon2@2x.png");
    buildingKit::repeatFrames(pigeon, {"Pigeon3_1@2x.png", "Pigeon3_2@2x.png"}, kFlapSeconds,
                              buildingKit::Source::kFile, false);
    pigeon->runAction(
        engine::Sequence::create(engine::MoveTo::create(kFlightSeconds, kFlightTarget), engine::RemoveSelf::create()));
}

void event7Layer::setGageParticle() {
    // The flag is not lowered again, so the layer adds this sparkle only once, even after
    // startTrap has removed it.
    if (sparkleAdded_) return;
    auto* sparkle = engine::ParticleSystemQuad::create("roof_Particle.plist");
    if (!sparkle) return;
    sparkle->setPosition(kSparklePosition);
    container()->addChild(sparkle, 7, kCageSparkleTag);
    sparkleAdded_ = true;
}

void event7Layer::closeUpClosed(int, bool) {
    auto* inside = getChildByTag(kCageCloseUpTag);
    if (!inside) return;
    // The view is removed only after shrinking, so it still exists when its own call into this
    // method returns, and its tag keeps openCageCloseUp from adding another during those 0.2 s.
    inside->runAction(
        engine::Sequence::create(engine::ScaleTo::create(kScaleSeconds, 0.0f), engine::RemoveSelf::create()));
}

// The arguments are ignored: any change the inside view reports starts the trap.
void event7Layer::closeUpChanged(int, int) { startTrap(); }

void event7Layer::startTrap() {
    auto* box = container();
    box->removeChildByTag(kCageSparkleTag, true);
    buildingKit::addPicture(box, {"2f_counter@2x.png", engine::Vec2(210.0f, 298.0f), 11, kCounterPlateTag});
    auto* label =
        engine::Label::createWithBMFont("escape_timeFont.fnt", formatted(counter_), engine::TextHAlignment::LEFT);
    label->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_LEFT);
    label->setWidth(kLabelWidth);
    label->setPosition(engine::Vec2(157.0f, 311.0f));
    box->addChild(label, 12, kCounterLabelTag);
    // The door shuts 0.5 s after the countdown is started, so the countdown has to last longer
    // than that: endTrap moves the panel back on the assumption that closeRoofDoor has moved it.
    scheduleOnce(&event7Layer::closeRoofDoor, kRoofCloseDelay);
    scheduleUpdate();
    trapRunning_ = true;
    showDownArrow(false);
    box->removeChildByTag(kCageShadowTag, true);
    // This pigeon has a tag of its own, so releaseBird does not take it for the caged one; endTrap
    // finds it by that tag and sends it off.
    buildingKit::addPicture(box, {"Pigeon1@2x.png",
                                  engine::Vec2(200.0f, 210.0f),
                                  9,
                                  kReturningPigeonTag,
                                  buildingKit::Source::kFile,
                                  {0.5f, 0.5f},
                                  kPigeonScale});
}

void event7Layer::showDownArrow(bool enabled) {
    auto* arrow = container()->getChildByTag<customButton*>(kDownArrowTag);
    if (!arrow) return;
    arrow->setVisible(true);
    arrow->setEnabled(enabled);
}

void event7Layer::closeRoofDoor(float) {
    auto* panel = containerSprite(kRoofPanelTag);
    if (!panel) return;
    panel->setTexture("roof_close@2x.png");
    panel->setPositionX(panel->getPositionX() + panel->getContentSize().width);
    // Taken after the move, so the area covers the closed door. It stays set when the door opens
    // again, and a touch there then leaves the roof.
    roofArea_ = panel->getBoundingBox();
}

void event7Layer::update(float dt) {
    if (counter_ < 0.0f) {
        counter_ = 0.0f;
    } else {
        counter_ -= dt;
    }
    auto* label = container()->getChildByTag<engine::Label*>(kCounterLabelTag);
    if (counter_ > 0.0f) {
        if (label) label->setString(formatted(counter_));
        return;
    }
    unscheduleUpdate();
    trapRunning_ = false;
    // The last step usually overshoots: 0.01 less a frame of 0.016 gives -0.006, which formatted
    // would print as -0.01. The fixed text avoids that.
    if (label) label->setString("0.00");
    endTrap();
}

void event7Layer::endTrap() {
    if (auto* pigeon = containerSprite(kReturningPigeonTag)) flyOff(pigeon);
    if (auto* panel = containerSprite(kRoofPanelTag)) {
        panel->setTexture("roof_open@2x.png");
        panel->setPositionX(panel->getPositionX() - panel->getContentSize().width);
    }
    showDownArrow(true);
}

// Both fingers must have been swiped to the right, each from where it landed; a finger
// that rests keeps the shortcut shut however far the other one goes.
void event7Layer::onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event*) {
    for (const engine::Touch* touch : touches) {
        if (touch->getId() == firstTouchId_) firstTouchCurrent_ = touch->getLocation();
        if (touch->getId() == secondTouchId_) secondTouchCurrent_ = touch->getLocation();
    }
    // Both slots must be filled, as a free slot still holds the points of its last finger.
    if (firstTouchId_ == -1 || secondTouchId_ == -1) return;
    const bool firstSwiped = AppCommon::checkWidthSwipe(firstTouchStart_, firstTouchCurrent_);
    const bool secondSwiped = AppCommon::checkWidthSwipe(secondTouchStart_, secondTouchCurrent_);
    if (firstSwiped && secondSwiped && !shortcutShown_) {
        // Raised before the slide begins, so that further moves do not start it twice and touches
        // go to the shortcut from this moment.
        shortcutShown_ = true;
        showShortCutLoad();
    }
}

void event7Layer::showShortCutLoad() {
    // The arrow appears when the container has finished sliding, 0.5 s later, while the touch area
    // below is there at once.
    auto* addArrow = engine::CallFunc::create([this] {
        auto* arrow = buildingKit::sprite("up_arrow@2x.png", buildingKit::Source::kFile);
        arrow->setRotation(180.0f);
        arrow->setPosition(buildingKit::screenCentre() + engine::Vec2(arrow->getContentSize().width / 2.0f, 0.0f));
        addChild(arrow, kShortcutArrowZ);
    });
    container()->runAction(engine::Sequence::create(engine::MoveTo::create(kSlideSeconds, kSlidContainer), addArrow));
    // A sprite without a picture, as large as the screen: it gives touchBegan a node to test the
    // finger against.
    auto* area = engine::Sprite::create();
    area->setContentSize(stageGeometry::kScreenSize);
    area->setPosition(buildingKit::screenCentre());
    addChild(area, 2, kShortcutAreaTag);
}
