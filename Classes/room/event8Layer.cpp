/*
 * Shows the drum either closed with the bread inside or already open, depending on the item state,
 * and listens to the accelerometer only in the first case. The first reading becomes the baseline,
 * and a later one far enough from it springs the drum open and starts the bread's fall. The end of
 * the fall and the frame's closing both run report(), where breadReleased_ decides whether the
 * visit counts as a success.
 */
#include "room/event8Layer.h"

#include "app/buildingKit.h"
#include "items/itemManager.h"
#include "items/itemPickup.h"
#include "items/stageGeometry.h"
#include "room/closeUpParts.h"
#include "room/eventDrumLayer.h"

#include "engine/actions/ActionsInstant.h"
#include "engine/actions/ActionsInterval.h"
#include "engine/core/Director.h"
#include "engine/events/EventAcceleration.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerAcceleration.h"
#include "engine/events/InputQueue.h"
#include "engine/events/Touch.h"
#include "engine/events/TouchListenerBinding.h"
#include "engine/render/Sprite.h"

#include <cmath>

namespace {

constexpr int kBreadItem = 8;
const engine::Vec2 kClosedDrumPosition(290.0f, 558.0f);
const engine::Vec2 kOpenDrumPosition(350.0f, 568.0f);
const engine::Vec2 kFallBy(-50.0f, -200.0f);

engine::InputQueue* input() { return engine::Director::getInstance()->getInputQueue(); }

}  // namespace

event8Layer* event8Layer::create() { return engine::createAutoreleased<event8Layer>(); }

bool event8Layer::init() {
    if (!Layer::init()) return false;
    buildingKit::addPicture(this, {"BG_closeup8@2x.png", buildingKit::screenCentre(), 0, kBackgroundTag});
    addDrumAndBread();
    frame_.build(this, kReturnButtonZ, [this] { report(); });
    // Must come after addDrumAndBread(), which sets listening_.
    if (listening_) listenToAccelerometer();
    engine::bindTouchListener(this, true);
    return true;
}

void event8Layer::addDrumAndBread() {
    // Either test alone makes the bread count as out. The item flag is the one report() sets, so a
    // visit after the bread has fallen finds the drum open and does not ask for readings.
    const bool breadOut = itemManager::shareItemManager()->checkGetItem(kBreadItem) ||
                          itemManager::shareItemManager()->getItemFlag(kBreadItem);
    listening_ = !breadOut;
    if (!breadOut) {
        auto* bread = buildingKit::sprite("closeup8_Bread@2x.png", buildingKit::Source::kFile);
        bread->setPosition(engine::Vec2(stageGeometry::kScreenWidth - bread->getContentSize().width - 100.0f, 548.0f));
        addChild(bread, 1, kBreadTag);
    }
    buildingKit::addPicture(this, {breadOut ? "closeup8_drum_open@2x.png" : "closeup8_drum_close@2x.png",
                                   breadOut ? kOpenDrumPosition : kClosedDrumPosition, 2, kDrumTag});
}

void event8Layer::listenToAccelerometer() {
    input()->setAccelerometerEnabled(true);
    auto* listener = engine::EventListenerAcceleration::create(
        [this](engine::Acceleration* acceleration, engine::Event* event) { onAcceleration(acceleration, event); });
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void event8Layer::onEnter() {
    Layer::onEnter();
    // onExit() turns the sensor off, so a layer that comes back on the screen has to turn it on
    // again; init() does so only once.
    if (listening_) input()->setAccelerometerEnabled(true);
}

// Off the screen the drum no longer needs the sensor, which would only drain the battery.
void event8Layer::onExit() {
    if (listening_) input()->setAccelerometerEnabled(false);
    Layer::onExit();
}

void event8Layer::onAcceleration(engine::Acceleration* acceleration, engine::Event*) {
    const float y = static_cast<float>(acceleration->y);
    if (!baselineTaken_) {
        baselineTaken_ = true;
        baseline_ = y;
        return;
    }
    if (std::fabs(baseline_ - y) >= kShakeThreshold - kReadingTolerance && !shaken_) springOpen();
}

void event8Layer::springOpen() {
    shaken_ = true;
    auto* bread = getChildByTag(kBreadTag);
    // Set before the fall starts, so closing the layer during that second still reports the bread
    // as released.
    if (bread) breadReleased_ = true;
    if (auto* drum = getChildByTag<engine::Sprite*>(kDrumTag)) {
        drum->setPosition(kOpenDrumPosition);
        drum->setTexture("closeup8_drum_open@2x.png");
    }
    if (!bread) return;
    // Both actions share the same second: the bread drops from y 548 to 348 while it turns to -90
    // degrees. Only then does the sequence go on to the report.
    auto* fall = engine::Spawn::create(engine::MoveBy::create(kFallSeconds, kFallBy),
                                       engine::RotateTo::create(kFallSeconds, -90.0f));
    bread->runAction(engine::Sequence::create(fall, engine::CallFunc::create([this] { report(); })));
}

// The item flag and the event go out before the delegate hears of the closing, so the room's drum
// is already open by then. A report without released bread only passes on false. Clearing
// breadReleased_ at the end makes a second call report false and send no second event.
void event8Layer::report() {
    if (breadReleased_) {
        itemManager::shareItemManager()->setItemFlag(kBreadItem);
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(eventDrumLayer::kDrumEventName);
    }
    const bool released = breadReleased_;
    if (delegate_) delegate_->closeUpClosed(kArea, released);
    breadReleased_ = false;
}

bool event8Layer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    frame_.touchBegan(touch);
    return true;
}

void event8Layer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (frame_.isSwipeDown(touch)) frame_.close();
}
