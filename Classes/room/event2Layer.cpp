/*
 * Runs a grid puzzle that is judged when ON is pressed. The toggles keep selection_ in step with
 * the lit squares; pressOnButton sorts it and compares it with answer_, and event2Clear opens the
 * case on a match. The same press starts countTimer, which fades in the map until the finger
 * leaves ON or lifts. chooseAnswer has to run before addPictures, which needs answerIndex_ for the
 * map's file name.
 */
#include "room/event2Layer.h"

#include "app/SEManager.h"
#include "app/buildingKit.h"
#include "items/itemManager.h"
#include "items/itemPickup.h"
#include "items/stageGeometry.h"
#include "room/answerList.h"
#include "room/closeUpDelegate.h"
#include "room/closeUpParts.h"
#include "room/itemSprite.h"

#include "engine/actions/ActionsInstant.h"
#include "engine/actions/ActionsInterval.h"
#include "engine/core/Log.h"
#include "engine/events/Touch.h"
#include "engine/events/TouchListenerBinding.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/MenuItemToggle.h"

#include <algorithm>

namespace {

constexpr int kHighestSquare = event2Layer::kSquareCount - 1;
constexpr float kSquarePitch = 68.0f;
const engine::Vec2 kTopLeftSquare(140.0f, 460.0f);
const engine::Vec2 kBasePosition(320.0f, 478.0f);
const engine::Vec2 kAircraftPosition(320.0f, 578.0f);
const engine::Vec2 kCasePosition(65.0f, 494.0f);
const engine::Vec2 kMapPosition(520.0f, 488.0f);
const engine::Vec2 kOnButtonPosition(380.0f, 388.0f);
constexpr int kReturnButtonZ = 8;
constexpr float kMapInterval = 0.01f;
constexpr float kCaseOpenSeconds = 0.4f;
constexpr float kCaseSlide = 100.0f;
constexpr float kCaseDegrees = -90.0f;

const char* const kOnButton = "closeup1_on_button@2x.png";
const char* const kOnButtonPushed = "closeup1_on_button_push@2x.png";

}  // namespace

event2Layer* event2Layer::create() { return engine::createAutoreleased<event2Layer>(); }

bool event2Layer::init() {
    if (!Layer::init()) return false;
    chooseAnswer();
    addPictures();
    frame_.build(this, kReturnButtonZ, [this] {
        if (delegate_) delegate_->closeUpClosed(kArea, false);
    });
    touchListener_ = engine::bindTouchListener(this, true);
    itemSprite::declareChildArea(*this, kOnButtonTag, "on button", engine::TouchAreaKind::Button);
    createSelectButton();
    return true;
}

void event2Layer::chooseAnswer() {
    const answerList::Choice choice = answerList::choose("Mystery2", kHighestSquare);
    answer_ = choice.values;
    answerIndex_ = choice.index;
    // ON needs this flag as well as a match: by the match alone, an empty answer_ would open the
    // case with no square on.
    solvable_ = choice.usable;
}

void event2Layer::addPictures() {
    buildingKit::addPicture(this, {"BG_closeup1@2x.png", buildingKit::screenCentre(), 0, kBackgroundTag});
    buildingKit::addPicture(this, {"closeup1_model_aircraft_base@2x.png", kBasePosition, 1, kBaseTag});
    if (!itemManager::shareItemManager()->checkGetItem(2)) {
        buildingKit::addPicture(this, {"closeup1_model_aircraft_caseless@2x.png", kAircraftPosition, 2, kAircraftTag});
    }
    buildingKit::addPicture(this, {"closeup1_model_aircraft_empty@2x.png", kCasePosition, 3, kCaseTag,
                                   buildingKit::Source::kFile, engine::Vec2(0.0f, 0.0f)});
    auto* map = buildingKit::addPicture(
        this, {engine::format("closeup1_map_%d@2x.png", answerIndex_), kMapPosition, 6, kMapTag});
    map->setOpacity(0);
    buildingKit::addPicture(this, {kOnButton, kOnButtonPosition, 7, kOnButtonTag});
}

// Each square is a toggle in a menu of its own, numbered row by row from the top left.
void event2Layer::createSelectButton() {
    for (int i = 0; i < kSquareCount; ++i) {
        auto* off = engine::MenuItemImage::create("closeup1_aircraft_button_off@2x.png", "");
        auto* on = engine::MenuItemImage::create("closeup1_aircraft_button_on@2x.png", "");
        // A square with a missing image is left out; the others keep their tags and places, which
        // come from i alone.
        if (!off || !on) continue;
        auto* toggle =
            engine::MenuItemToggle::createWithCallback([this](engine::Ref* sender) { selectToggle(sender); }, off, on);
        // The tag carries the square's number to selectToggle: square 5 is tagged 55 and read back
        // as 55 - 50.
        toggle->setTag(kFirstSquareTag + i);
        toggle->setPosition(engine::Vec2(0.0f, 0.0f));
        auto* menu = engine::Menu::create(toggle);
        const float column = static_cast<float>(i % 3);
        const float row = static_cast<float>(i / 3);
        // Rows go down the screen, hence the minus: i = 5 is column 2, row 1, at (140 + 136, 460 -
        // 68) = (276, 392).
        menu->setPosition(kTopLeftSquare + engine::Vec2(column * kSquarePitch, -row * kSquarePitch));
        addChild(menu, 4, kFirstSquareMenuTag + i);
    }
}

void event2Layer::selectToggle(engine::Ref* sender) {
    SEManager::shareSEManager()->playButton();
    auto* toggle = dynamic_cast<engine::MenuItemToggle*>(sender);
    if (!toggle) return;
    const int square = toggle->getTag() - kFirstSquareTag;
    // The toggle has already switched when its callback runs, so index 1 means the square has just
    // come on.
    if (toggle->getSelectedIndex() == 1) {
        selection_.push_back(square);
    } else {
        std::erase(selection_, square);
    }
}

bool event2Layer::isOnChild(int tag, const engine::Vec2& point) const {
    return closeUpParts::isTouched(getChildByTag(tag), point);
}

bool event2Layer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 point = convertTouchToNodeSpace(touch);
    touchOnButton_ = isOnChild(kOnButtonTag, point);
    if (touchOnButton_) {
        pressOnButton();
        return true;
    }
    frame_.touchBegan(touch);
    // Reached only by touches that began off ON, so the touch that opens the case can't also take
    // the aircraft.
    if (state_ == kCaseOpened && isOnChild(kAircraftTag, point)) takeAircraft();
    return true;
}

void event2Layer::pressOnButton() {
    // The latch allows one check per press; onTouchEnded clears it.
    if (!onLatch_) {
        onLatch_ = true;
        // answer_ must be in ascending order to match: squares tapped as 7, 0, 4 are compared as
        // 0, 4, 7. Switching a square off erases it by value, so sorting in place does not disturb
        // selectToggle.
        std::sort(selection_.begin(), selection_.end());
        if (solvable_ && selection_ == answer_) event2Clear();
    }
    SEManager::shareSEManager()->playButton();
    closeUpParts::setImage(getChildByTag(kOnButtonTag), kOnButtonPushed);
    if (!isScheduled(&event2Layer::countTimer)) schedule(&event2Layer::countTimer, kMapInterval);
}

void event2Layer::onTouchMoved(engine::Touch* touch, engine::Event*) {
    // Sliding off ON hides the map, and sliding back doesn't bring it up again, as only a new
    // press schedules the timer.
    if (!isOnChild(kOnButtonTag, convertTouchToNodeSpace(touch))) resetHideItem();
}

void event2Layer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    resetHideItem();
    onLatch_ = false;
    // A press of ON keeps no start point of its own, so it is never read as a swipe.
    if (touchOnButton_) return;
    if (frame_.isSwipeDown(touch)) frame_.close();
}

void event2Layer::onTouchCancelled(engine::Touch*, engine::Event*) {}

void event2Layer::countTimer(float) {
    // Climbs by 1 from 0 to 255, then drops to 225 and climbs again, a pulse of 31 steps.
    mapOpacity_ = mapOpacity_ < kMapFullOpacity ? mapOpacity_ + 1 : kMapPulseOpacity;
    if (auto* map = getChildByTag(kMapTag)) {
        map->setVisible(true);
        map->setOpacity(static_cast<uint8_t>(mapOpacity_));
    }
}

void event2Layer::resetHideItem() {
    unschedule(&event2Layer::countTimer);
    mapOpacity_ = 0;
    if (auto* map = getChildByTag(kMapTag)) {
        map->setOpacity(0);
        map->setVisible(false);
    }
    closeUpParts::setImage(getChildByTag(kOnButtonTag), kOnButton);
}

void event2Layer::event2Clear() {
    state_ = kCaseOpened;
    // With item 2 already held there is no aircraft and no sparkle, but the case still opens.
    if (auto* aircraft = getChildByTag(kAircraftTag)) {
        buildingKit::addLastingParticles(this, "item_big_particle.plist", aircraft->getPosition(), 5,
                                         kAircraftSparkleTag);
    }
    if (auto* displayCase = getChildByTag(kCaseTag)) {
        // The move ends 100 to the left and at half the screen's height: from x 65 the case goes
        // to x -35.
        const engine::Vec2 away(displayCase->getPositionX() - kCaseSlide, stageGeometry::kScreenHeight / 2.0f);
        displayCase->runAction(
            engine::Sequence::create(engine::Spawn::create(engine::RotateTo::create(kCaseOpenSeconds, kCaseDegrees),
                                                           engine::MoveTo::create(kCaseOpenSeconds, away)),
                                     engine::RemoveSelf::create()));
    }
}

void event2Layer::takeAircraft() {
    auto* aircraft = getChildByTag(kAircraftTag);
    if (!aircraft) return;
    state_ = kAircraftTaken;
    itemPickup::take(2, *aircraft);
    aircraft->removeFromParentAndCleanup(true);
    // The sparkle is a child of the layer, not of the aircraft, so it has to be removed by its
    // tag.
    removeChildByTag(kAircraftSparkleTag, true);
}
