/*
 * Builds a mouse hole with a counter plate and plays one mouse's whole life for each finished
 * touch on the hole. The still parts are set up once in init(); after that makeMouse() raises the
 * count, rewrites the label it finds by tag and starts the step-out, whose last action calls
 * walkOff(). Several mice can be out at once under the same tag, so the callbacks carry the
 * mouse's pointer instead of looking it up.
 */
#include "room/mouseMoveLayer.h"

#include "app/buildingKit.h"
#include "app/customButton.h"
#include "items/stageGeometry.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionsInstant.h"
#include "engine/actions/ActionsInterval.h"
#include "engine/render/Sprite.h"
#include "engine/services/Random.h"
#include "engine/text/Label.h"

#include <algorithm>
#include <string>

namespace {

const engine::Vec2 kHolePosition(2000.0f, 696.0f);
using stageGeometry::kRoomWidth;
// Mice walk off to somewhere in the last 800 points of the room.
constexpr int kTargetSpread = 799;
constexpr int kDropSpread = 9;
constexpr uint8_t kMouseStartOpacity = 100;
constexpr float kFrameSeconds = 0.1f;
constexpr float kStepOutSeconds = 0.5f;
constexpr float kWalkOffSeconds = 1.0f;
constexpr float kWalkOffDrop = 100.0f;

// The action repeats for ever and runs beside the mouse's movement; its tag lets walkOff() stop
// the walk alone.
engine::RepeatForever* walkingInPlace(const char* first, const char* second) {
    auto* walk = engine::RepeatForever::create(
        buildingKit::frameAnimation({first, second}, kFrameSeconds, buildingKit::Source::kFile, false));
    walk->setTag(mouseMoveLayer::kWalkActionTag);
    return walk;
}

}  // namespace

mouseMoveLayer* mouseMoveLayer::create() { return engine::createAutoreleased<mouseMoveLayer>(); }

bool mouseMoveLayer::init() {
    if (!Layer::init()) return false;
    addHole();
    addPlate();
    addCountLabel();
    return true;
}

void mouseMoveLayer::addHole() {
    auto* hole = customButton::create(customButtonType{0}, "mouse_hole@2x.png", "");
    if (!hole) return;
    hole->setTouchEnabled(true);
    hole->setPosition(kHolePosition);
    hole->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (type == engine::ui::Widget::TouchEventType::ENDED) makeMouse();
    });
    addChild(hole, 0, kHoleTag);
}

void mouseMoveLayer::addPlate() {
    auto* plate = buildingKit::addPicture(this, {"mouse_counter@2x.png",
                                                 kHolePosition + engine::Vec2(-4.0f, 75.0f),
                                                 2,
                                                 kPlateTag,
                                                 buildingKit::Source::kFile,
                                                 {0.5f, 0.5f},
                                                 1.0f,
                                                 -3.0f});
    auto* caption = buildingKit::sprite("escape_mouse_count.png", buildingKit::Source::kFrame);
    const engine::Size plateSize = plate->getContentSize();
    // As a child of the plate the caption adds its -10 degrees to the plate's -3. The count label
    // hangs on the layer itself, so addCountLabel() sets the full -13 there.
    caption->setRotation(-10.0f);
    caption->setPosition(
        engine::Vec2(plateSize.width - caption->getContentSize().width, plateSize.height / 2.0f + 8.0f));
    plate->addChild(caption);
}

void mouseMoveLayer::addCountLabel() {
    // Before the first mouse the plate shows the bare number; from then on it counts "匹".
    auto* label = engine::Label::createWithBMFont("escape_timeFont.fnt", std::to_string(mouseCount_),
                                                  engine::TextHAlignment::RIGHT);
    label->setRotation(-13.0f);
    label->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_RIGHT);
    label->setWidth(100.0f);
    // The anchor is the right edge: before rotation the 100-point box runs from x 1965 to 2065,
    // and a longer number grows to the left.
    label->setPosition(kHolePosition + engine::Vec2(65.0f, 98.0f));
    addChild(label, 3, kCountLabelTag);
}

void mouseMoveLayer::makeMouse() {
    // The count stays at 99 from then on, but further touches still send out mice.
    mouseCount_ = std::min(mouseCount_ + 1, kMaxCount);
    if (auto* label = getChildByTag<engine::Label*>(kCountLabelTag))
        label->setString(std::to_string(mouseCount_) + "匹");

    auto* mouse = buildingKit::sprite("mouse_walk1@2x.png", buildingKit::Source::kFile);
    mouse->setOpacity(kMouseStartOpacity);
    mouse->setPosition(kHolePosition + engine::Vec2(-10.0f, -10.0f));
    // Above the hole (0) and below the plate (2) and the label (3), so a mouse passes behind the
    // counter.
    addChild(mouse, 1, kMouseTag);
    mouse->runAction(walkingInPlace("mouse_walk1@2x.png", "mouse_walk2@2x.png"));

    auto& random = engine::Random::getInstance();
    const float targetX = kRoomWidth - static_cast<float>(random.nextInt(0, kTargetSpread));
    const float drop = static_cast<float>(random.nextInt(0, kDropSpread));
    auto* stepOut = engine::Spawn::create(
        engine::FadeTo::create(kStepOutSeconds, 255),
        engine::MoveTo::create(kStepOutSeconds, kHolePosition + engine::Vec2(20.0f, -10.0f - drop)));
    mouse->runAction(engine::Sequence::create(
        stepOut, engine::CallFunc::create([this, mouse, targetX] { walkOff(mouse, targetX); })));
}

void mouseMoveLayer::walkOff(engine::Sprite* mouse, float targetX) {
    // The step-out has left the mouse at x 2020, so a target of 1900 turns it left and 2100 lets
    // it walk on; an equal target counts as left. The first walk must stop before the second
    // starts, or two endless animations would both set the sprite's picture.
    if (targetX <= mouse->getPositionX()) {
        mouse->stopActionByTag(kWalkActionTag);
        mouse->runAction(walkingInPlace("mouse_Rewalk1@2x.png", "mouse_Rewalk2@2x.png"));
    }
    const engine::Vec2 end(targetX, mouse->getPositionY() - kWalkOffDrop);
    // Moving and fading take the same second, so the mouse has vanished when it arrives and is
    // removed only then. A farther target means a faster mouse, not a longer walk.
    mouse->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveTo::create(kWalkOffSeconds, end), engine::FadeOut::create(kWalkOffSeconds)),
        engine::RemoveSelf::create()));
}
