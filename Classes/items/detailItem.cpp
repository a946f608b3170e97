/*
 * Builds one slot of the item list and plays the step that raises its level. init hangs the gear,
 * circle and number on the icon rather than on the slot, so scaling the icon scales the whole
 * badge with it. startLevelAnimation runs one sequence on the icon, whose callbacks turn the gear
 * and call raiseLevel; setLevel then clamps level_ and swaps the number picture. initializeBudge
 * stops the actions of that same icon, so a pending raiseLevel does not run.
 */
#include "items/detailItem.h"

#include "app/buildingKit.h"

#include "engine/actions/ActionsInstant.h"
#include "engine/actions/ActionsInterval.h"
#include "engine/particles/ParticleSystemQuad.h"

#include <algorithm>
#include <string>

namespace {

constexpr float kStepSeconds = 0.08f;
constexpr float kPulseScale = 1.2f;
constexpr float kGearTurn = -45.0f;
constexpr float kBadgeInset = 10.0f;
constexpr float kBurstScale = 0.8f;
const engine::Vec2 kIconPosition(61.0f, 65.0f);

std::string numberPicture(int level) { return "escape_badge_number_" + std::to_string(level) + ".png"; }

}  // namespace

detailItem* detailItem::create(int slotIndex, const std::string& iconFrameName) {
    return engine::createAutoreleased<detailItem>(slotIndex, iconFrameName);
}

bool detailItem::init(int slotIndex, const std::string& iconFrameName) {
    if (!Sprite::init()) return false;
    slotIndex_ = slotIndex;
    auto* icon = engine::Sprite::createWithSpriteFrameName(iconFrameName);
    // An empty sprite stands in for a missing frame, because the other methods use icon() without
    // a null check.
    if (!icon) icon = engine::Sprite::create();
    icon->setPosition(kIconPosition);
    addChild(icon, 0, kIconTag);
    addBadge(icon);
    return true;
}

void detailItem::addBadge(engine::Node* icon) {
    const engine::Size size = icon->getContentSize();
    const engine::Vec2 corner(size.width - kBadgeInset, size.height - kBadgeInset);
    if (auto* gear = engine::Sprite::createWithSpriteFrameName("escape_badge_gear.png")) {
        gear->setPosition(corner);
        icon->addChild(gear, 1, kGearTag);
    }
    if (auto* circle = engine::Sprite::createWithSpriteFrameName("escape_badge_circle.png")) {
        circle->setPosition(corner);
        icon->addChild(circle, 2, kCircleTag);
    }
    // For an icon of 120 by 110 the gear and circle sit at (110, 100) and the number at (110, 99).
    buildingKit::addPicture(icon, {numberPicture(0), engine::Vec2(corner.x, corner.y - 1.0f), 3, kNumberTag});
}

void detailItem::startLevelAnimation(int) {
    auto* slotIcon = icon();
    buildingKit::addBurst(this, "escape_light_ring.plist", slotIcon->getPosition());
    // Grow, pause and shrink take 0.08 seconds each. The gear turns during the pause, so the
    // number changes as the turn ends, 0.16 seconds after the start.
    slotIcon->runAction(engine::Sequence::create(
        engine::ScaleTo::create(kStepSeconds, kPulseScale), engine::CallFunc::create(this, &detailItem::turnGear),
        engine::DelayTime::create(kStepSeconds), engine::CallFunc::create(this, &detailItem::raiseLevel),
        engine::ScaleTo::create(kStepSeconds, 1.0f)));
}

void detailItem::turnGear() {
    if (auto* gear = iconChild(kGearTag)) gear->runAction(engine::RotateBy::create(kStepSeconds, kGearTurn));
}

void detailItem::raiseLevel() {
    setLevel(level_ + 1);
    auto* slotIcon = icon();
    const engine::Size size = slotIcon->getContentSize();
    const engine::Vec2 centre(size.width / 2.0f, size.height / 2.0f);
    if (auto* burst = buildingKit::addBurst(slotIcon, "itemList_particle.plist", centre, 4, kBurstTag)) {
        burst->setScale(kBurstScale);
    }
}

void detailItem::initializeBudge() {
    auto* slotIcon = icon();
    slotIcon->stopAllActions();
    slotIcon->setScale(1.0f);
    setLevel(0);
}

void detailItem::setLevel(int level) {
    // At level 3, raiseLevel asks for 4 and gets 3.
    level_ = std::clamp(level, 0, kMaxLevel);
    if (auto* number = dynamic_cast<engine::Sprite*>(iconChild(kNumberTag))) number->setTexture(numberPicture(level_));
}

engine::Node* detailItem::icon() const { return getChildByTag(kIconTag); }

engine::Node* detailItem::iconChild(int tag) const { return icon()->getChildByTag(tag); }
