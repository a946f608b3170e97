/*
 * Runs the touchable room: init lays out hot spots, loose items and fixed pictures, and afterwards
 * the room changes through touches, close-up reports and the per-frame update. A finished touch is
 * tried on the hot spots first and then on the loose items. A hot spot's tag is its area number,
 * and kCloseUps maps that number to the close-up to open and to the member functions run when it
 * reports back. closeUpShown_, touchEnabled_ and the app-wide closeUpLock decide what may react
 * meanwhile. Items enter the room through addLooseItem and leave it through takeLooseItem.
 */
#include "room/itemMapLayer.h"

#include "app/AppCommon.h"
#include "app/SEManager.h"
#include "app/buildingKit.h"
#include "app/customButton.h"
#include "items/itemManager.h"
#include "items/itemPickup.h"
#include "room/Event5_status.h"
#include "room/closeUpParts.h"
#include "room/event1Layer.h"
#include "room/event2Layer.h"
#include "room/event3Layer.h"
#include "room/event4Layer.h"
#include "room/event5Layer.h"
#include "room/event6Layer.h"
#include "room/event7Layer.h"
#include "room/event8Layer.h"
#include "room/eventDrumLayer.h"
#include "room/eventItemSprite.h"
#include "room/fogPuffSprite.h"
#include "room/itemMapLayerDelegate.h"
#include "room/itemSprite.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionsEase.h"
#include "engine/actions/ActionsInstant.h"
#include "engine/actions/ActionsInterval.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/events/Touch.h"
#include "engine/events/TouchListenerBinding.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"

#include <string>

namespace {

// Area numbers as the item registry gives them. They double as the tags of the hot spots, so
// getChildByTag(kAircraftArea) finds the hot spot of area 2.
constexpr int kAirshipArea = 10;
constexpr int kDoorArea = 9;
constexpr int kRoofArea = 7;
constexpr int kBanquetArea = 6;
constexpr int kSlotBoxArea = 5;
constexpr int kFryingArea = 4;
constexpr int kAircraftArea = 2;

// Drawing order among the map's children. The airship picture (8) must stay above the stone (7),
// or the stone would show before the picture turns; the witch's bread (5) lies just over the door
// (4).
constexpr int kAirshipZ = 8;
constexpr int kSwitchStoneZ = 7;
constexpr int kSwitchZ = 6;
constexpr int kWitchBreadZ = 5;
constexpr int kDoorZ = 4;
constexpr int kNormalHoneyPotZ = 2;
constexpr int kDrumBreadZ = 2;
constexpr int kWaterJarZ = 12;
constexpr int kFirewoodZ = 13;
constexpr int kRoofAircraftZ = 14;
// Counts among the children of the bread, not of the map, because a puff is added to its source.
constexpr int kSteamZ = 3;

const engine::Vec2 kSwitchPosition(1230.0f, 540.0f);
const engine::Vec2 kNormalHoneyPotPosition(1350.0f, 878.0f);
const engine::Vec2 kWaterJarPosition(910.0f, 240.0f);
const engine::Vec2 kDrumBreadPosition(1900.0f, 250.0f);
constexpr float kFirewoodGap = 150.0f;
const engine::Size kBanquetSize(200.0f, 200.0f);
const engine::Vec2 kBanquetPosition(600.0f, 0.0f);
const engine::Size kDrumCornerSize(364.0f, 1138.0f);
const engine::Vec2 kDrumCornerPosition(1620.0f, 0.0f);
constexpr int kDrumCornerZ = 0;

constexpr float kCloseUpSeconds = 0.2f;
constexpr float kArrowBlinkSeconds = 0.5f;
// The switch reveals the stone only when this much of the run has gone by.
constexpr float kSwitchRevealElapsed = 30.0f;
constexpr float kSwitchTurnSeconds = 1.0f;
constexpr float kSwitchRevealDegrees = 135.0f;
// Two degrees for each second gone by, so an early press turns the picture by less than 60
// degrees.
constexpr float kSwitchDegreesPerElapsed = 60.0f / 30.0f;
constexpr float kBreadRockDegrees = 5.0f;
constexpr float kBreadRockSeconds = 0.5f;
constexpr int kMaxSteamDistance = 69;
constexpr float kSparkleScale = 0.7f;

// Builds a close-up that reports back to the map.
template <class Layer>
engine::Layer* opened(itemMapLayer* map) {
    // A close-up that could not be built is passed on as null, and showEventLayer then opens
    // nothing.
    auto* closeUp = Layer::create();
    if (closeUp) closeUp->setDelegate(map);
    return closeUp;
}

// The room's close-ups: 49 + area for the tags up to the stove, then one further on, past
// the banquet table's 56.
using Map = itemMapLayer;
// Areas 6, 9 and 10 have no row, so closeUpOf gives null for them. The roof alone locks the room,
// and area 5 alone reports changes while it is open. A new close-up needs a row here and a tag of
// its own.
const itemMapLayer::CloseUp kCloseUps[] = {
    {1, Map::kEvent1Tag, opened<event1Layer>, true, false, &Map::shrinkAway, nullptr},
    {2, Map::kEvent2Tag, opened<event2Layer>, true, false, &Map::closeModelAircraft, nullptr},
    {3, Map::kEvent3Tag, opened<event3Layer>, true, false, &Map::shrinkAway, nullptr},
    {kFryingArea, Map::kEvent4Tag, opened<event4Layer>, true, false, &Map::hideFrying, nullptr},
    {kSlotBoxArea, Map::kEvent5Tag, opened<event5Layer>, true, false, &Map::shrinkAway, &Map::showSlotBoxChange},
    {kRoofArea, Map::kEvent7Tag, opened<event7Layer>, true, true, &Map::closeRoof, nullptr},
    {8, Map::kEvent8Tag, opened<event8Layer>, true, false, &Map::closeDrum, nullptr},
};

engine::ParticleSystemQuad* addSparkle(engine::Node* parent, const engine::Vec2& position) {
    return buildingKit::addLastingParticles(parent, "item_small_particle.plist", position, 0,
                                            engine::Node::INVALID_TAG);
}

}  // namespace

itemMapLayer* itemMapLayer::create() { return engine::createAutoreleased<itemMapLayer>(); }

bool itemMapLayer::init() {
    if (!Layer::init()) return false;
    // Area 9 also records doorPosition_ on the way, which showWitch needs much later.
    for (const areaItem& area : itemManager::shareItemManager()->areas()) addHotSpot(area);
    if (AppCommon::shareAppCommon()->hardMode != 1) addNormalModeHoneyPot();
    addWaterJarAndFirewood();
    createEventDrumLayer();
    listenToTouches();
    scheduleUpdate();
    return true;
}

// The hot spot itself is a sprite without a picture that carries the area's size and number. What
// the player sees is added either to the map, as for the airship and the door, or as children of
// the hot spot.
void itemMapLayer::addHotSpot(const areaItem& area) {
    auto* hotSpot = engine::Sprite::create();
    hotSpot->setContentSize(engine::Size(area.width, area.height));
    hotSpot->setPosition(area.centre());
    hotSpot->setTag(area.areaNumber);
    if (area.areaNumber == kAirshipArea) addAirshipCorner(area);
    if (area.areaNumber == kDoorArea) addDoor(area);
    addHotSpotPictures(hotSpot, area);
    addChild(hotSpot, kHotSpotZ, area.areaNumber);
    // The rectangle is worked out at each query, and there is none while a close-up is open or the
    // room is locked. The same conditions guard touchHotSpots, so keep the two in step.
    hotSpot->addTouchArea({"", engine::TouchAreaKind::HotSpot, engine::TouchAreaSpace::Parent,
                           [this, hotSpot]() -> std::optional<engine::Rect> {
                               if (!touchEnabled_ || closeUpShown_) return std::nullopt;
                               return itemSprite(*hotSpot).getRect();
                           }});
    hotSpots_.pushBack(hotSpot);
}

// The framed airship, the stone behind it and the switch that turns the frame.
void itemMapLayer::addAirshipCorner(const areaItem& area) {
    buildingKit::addPicture(this, {"picture_airship@2x.png", engine::Vec2(area.x, area.y), kAirshipZ,
                                   kAirshipPictureTag, buildingKit::Source::kFile, engine::Vec2(0.0f, 0.0f)});
    // The stone lies in the room from the start, but it is getEvent10Item that makes it takeable.
    addLooseItem(eventItemSprite::create("hikouseki@2x.png", kEventGetItemSlot3, 10), area.centre(), kSwitchStoneZ,
                 kSwitchStoneTag);
    auto* button = customButton::create(customButtonType{0}, "switch@2x.png", "switch_push@2x.png");
    if (!button) return;
    button->setTouchEnabled(true);
    button->setPosition(kSwitchPosition);
    button->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        // ENDED comes when the finger lifts on the button; sliding off it first gives CANCELED and
        // leaves the switch unpressed.
        if (type == engine::ui::Widget::TouchEventType::ENDED) pressSwitch();
    });
    addChild(button, kSwitchZ, kSwitchTag);
}

void itemMapLayer::addDoor(const areaItem& area) {
    doorPosition_ = area.centre();
    buildingKit::addPicture(this, {"door@2x.png", doorPosition_, kDoorZ, kDoorTag});
}

void itemMapLayer::addHotSpotPictures(engine::Sprite* hotSpot, const areaItem& area) {
    // An area with showPicture off gets none of what follows; for area 6 that means no banquet
    // table at all, not merely a missing picture.
    if (!area.showPicture) return;
    if (area.areaNumber == kBanquetArea) {
        createEvent6Layer();
        return;
    }
    if (area.areaNumber == kSlotBoxArea) {
        addSlotBoxAndHoneyPot(hotSpot);
        return;
    }
    auto* picture = buildingKit::addPicture(
        hotSpot, {area.picture, closeUpParts::centreOf(*hotSpot), area.areaNumber, kHotSpotPictureTag});
    if (area.areaNumber != kRoofArea) return;
    // The way up to the roof is closed during the first play, and its arrow with it.
    if (AppCommon::shareAppCommon()->checkedTutorial()) {
        // One blink takes a second: half a second to full opacity, half a second to nothing.
        picture->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::FadeTo::create(kArrowBlinkSeconds, 255), engine::FadeTo::create(kArrowBlinkSeconds, 0))));
    } else {
        picture->setVisible(false);
    }
}

void itemMapLayer::addSlotBoxAndHoneyPot(engine::Sprite* hotSpot) {
    const engine::Vec2 centre = closeUpParts::centreOf(*hotSpot);
    buildingKit::addPicture(hotSpot,
                            {"honeypot_close@2x.png", centre + engine::Vec2(70.0f, -10.0f), 2, kHotSpotPictureTag});
    buildingKit::addPicture(hotSpot, {"slotbox_close@2x.png", centre + engine::Vec2(-30.0f, 15.0f), 1, kSlotBoxTag});
}

// Without the slot-box corner the honey pot stands open and empty on its shelf.
void itemMapLayer::addNormalModeHoneyPot() {
    buildingKit::addPicture(this, {"honeypot_open@2x.png", kNormalHoneyPotPosition, kNormalHoneyPotZ});
}

void itemMapLayer::addWaterJarAndFirewood() {
    auto* jar = buildingKit::addPicture(this, {"water_jar@2x.png", kWaterJarPosition, kWaterJarZ, kWaterJarTag});
    // The firewood's place depends on the width of the jar's picture: a jar 200 points wide puts
    // it at x = 910 + 200 + 150 = 1260, level with the jar.
    const float jarWidth = jar->getContentSize().width;
    buildingKit::addPicture(this, {"firewood@2x.png", kWaterJarPosition + engine::Vec2(jarWidth + kFirewoodGap, 0.0f),
                                   kFirewoodZ, kFirewoodTag});
}

// Takes null, so callers may hand over the result of eventItemSprite::create unchecked. Being in
// looseItems_ is not enough for an item to be picked up: it must also be takeable, which the
// caller sets now or later.
void itemMapLayer::addLooseItem(eventItemSprite* item, const engine::Vec2& position, int z, int tag) {
    if (!item) return;
    item->setPosition(position);
    addChild(item, z, tag);
    item->addTouchArea({"item " + std::to_string(item->getItemNumber()), engine::TouchAreaKind::HitArea,
                        engine::TouchAreaSpace::Parent, [this, item]() -> std::optional<engine::Rect> {
                            if (!touchEnabled_ || !item->isTakeable()) return std::nullopt;
                            return item->getRect();
                        }});
    looseItems_.pushBack(item);
}

void itemMapLayer::listenToTouches() {
    // The room lies below everything else of the stage and lets the touch go on.
    touchListener_ = engine::bindTouchListener(this, false);
}

// The touch has to be claimed here, since a one-by-one listener that returns false gets no
// onTouchEnded.
bool itemMapLayer::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

// Only where a touch ends counts, so a drag of the room that ends on a hot spot opens it.
void itemMapLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 point = convertTouchToNodeSpace(touch);
    const engine::Size& size = getContentSize();
    if (!engine::Rect(0.0f, 0.0f, size.width, size.height).containsPoint(point)) return;
    if (!touchHotSpots(point)) return;
    // The hit test uses the point in the map's own space, while the pickup is given the touch's
    // location on the screen.
    touchLooseItems(point, touch->getLocation());
}

// False when the touch must not be handled any further.
bool itemMapLayer::touchHotSpots(const engine::Vec2& point) {
    if (closeUpShown_) return true;
    const bool tutorialDone = AppCommon::shareAppCommon()->checkedTutorial();
    // Walks a copy of the list, so nothing that an opening close-up sets off can upset the loop.
    // touchEnabled_ is read again on each round because opening the roof clears it.
    for (engine::Sprite* hotSpot : engine::Vector<engine::Sprite*>(hotSpots_)) {
        if (!touchEnabled_) break;
        if (!itemSprite(*hotSpot).isTouchPoint(point)) continue;
        const int area = hotSpot->getTag();
        // Before the tutorial is done, a touch on the roof's hot spot ends here: no sound, no
        // close-up, and no loose item taken at that point either.
        if (area == kRoofArea && !tutorialDone) return false;
        if (const CloseUp* closeUp = closeUpOf(area)) {
            SEManager::shareSEManager()->playButton();
            if (closeUp->stopsScrolling && owner_) owner_->stopScrollView();
        }
        // Areas without a close-up get this far too, but silently: showEventLayer finds no row for
        // them and returns.
        showEventLayer(area);
    }
    return true;
}

// One item per touch: the list changes as soon as an item is taken.
void itemMapLayer::touchLooseItems(const engine::Vec2& point, const engine::Vec2& screenPoint) {
    if (!touchEnabled_) return;
    for (eventItemSprite* item : looseItems_) {
        if (!item->isTakeable() || !item->isTouchPoint(point)) continue;
        // The lock ends the search as well, since it holds for the whole room and not just for
        // this item.
        if (AppCommon::shareAppCommon()->closeUpLock) return;
        takeLooseItem(item, screenPoint);
        return;
    }
}

void itemMapLayer::takeLooseItem(eventItemSprite* item, const engine::Vec2& screenPoint) {
    const int itemNumber = item->getItemNumber();
    // Leaving the list and leaving the parent can each drop a reference to the item. The extra one
    // keeps it alive until both are done, and release gives it back.
    item->retain();
    looseItems_.eraseObject(item);
    itemPickup::take(itemNumber, screenPoint);
    item->removeFromParentAndCleanup(true);
    item->release();
    // Item 9 is the bread showWitch puts at the door, so taking it brings back the door's plain
    // picture.
    if (itemNumber == 9) closeDoor();
}

// Returns a pointer into the constant table, so the row stays valid for as long as the program
// runs and may be kept. Null means that the area opens nothing.
const itemMapLayer::CloseUp* itemMapLayer::closeUpOf(int area) {
    for (const CloseUp& closeUp : kCloseUps) {
        if (closeUp.area == area) return &closeUp;
    }
    return nullptr;
}

int itemMapLayer::closeUpTag(int n) {
    const CloseUp* closeUp = closeUpOf(n);
    return closeUp ? closeUp->tag : engine::Node::INVALID_TAG;
}

bool itemMapLayer::isScrollPermit(int n) {
    const CloseUp* closeUp = closeUpOf(n);
    return closeUp && closeUp->stopsScrolling;
}

void itemMapLayer::showEventLayer(int n) {
    scrollX_ = -scrollX_;
    if (closeUpShown_) return;
    const CloseUp* entry = closeUpOf(n);
    if (!entry) return;
    // Once opened, the frying layer stays a child of the map, shrunk to nothing. Finding it by its
    // tag means this is a later visit; building another would put a second one over it and start
    // the egg afresh.
    if (n == kFryingArea) {
        if (auto* frying = getChildByTag(kEvent4Tag)) {
            closeUpShown_ = true;
            reshowEvent4Layer(frying);
            return;
        }
    }
    engine::Layer* closeUp = entry->open(this);
    if (!closeUp) return;
    // Set before the growing animation starts, so further touches are refused during those 0.2
    // seconds as well.
    closeUpShown_ = true;
    closeUp->setScale(0.0f);
    placeCloseUp(closeUp);
    addChild(closeUp, kCloseUpZ, entry->tag);
    closeUp->runAction(engine::ScaleTo::create(kCloseUpSeconds, 1.0f));
    if (entry->locksRoom) {
        // The room, the switch and the other corners keep still meanwhile.
        touchEnabled_ = false;
        AppCommon::shareAppCommon()->closeUpLock = true;
    }
}

// Over the part of the room the screen shows now.
void itemMapLayer::placeCloseUp(engine::Node* closeUp) {
    // showEventLayer has just flipped the sign of scrollX_, so only y is negated here. With the
    // content scrolled to (-640, -100), the close-up lands at room point (640, 100), the lower
    // left of what is visible.
    closeUp->setPosition(engine::Vec2(scrollX_, -scrollOffset_.y));
}

// The frying close-up is shown again where the screen is now; it then carries on from
// where it was.
void itemMapLayer::reshowEvent4Layer(engine::Node* frying) {
    // The room may have been scrolled since the last visit, so the old position no longer fits.
    placeCloseUp(frying);
    frying->runAction(engine::ScaleTo::create(kCloseUpSeconds, 1.0f));
    if (auto* stove = dynamic_cast<event4Layer*>(frying)) stove->showEvent4Layer();
}

// The banquet table handles its own touches.
void itemMapLayer::createEvent6Layer() {
    // The table is added once and stays, which is why it has a close-up tag but no row in
    // kCloseUps.
    auto* table = event6Layer::create();
    if (!table) return;
    table->setContentSize(kBanquetSize);
    table->setPosition(kBanquetPosition);
    addChild(table, kCloseUpZ, kEvent6Tag);
}

// The stove-and-drum corner follows the frying and the drum through the "Event4" and
// "Event8" notifications, to which it subscribes itself.
void itemMapLayer::createEventDrumLayer() {
    auto* corner = eventDrumLayer::create();
    if (!corner) return;
    corner->setContentSize(kDrumCornerSize);
    corner->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    corner->setPosition(kDrumCornerPosition);
    addChild(corner, kDrumCornerZ, kDrumCornerTag);
    drumCorner_ = corner;
}

// The room is given back at once, while the layer still takes 0.2 seconds to shrink before it
// removes itself. Until then getChildByTag goes on finding it.
void itemMapLayer::removeEventLayer(engine::Node* layer) {
    layer->runAction(
        engine::Sequence::create(engine::ScaleTo::create(kCloseUpSeconds, 0.0f), engine::RemoveSelf::create()));
    if (owner_) owner_->permitScroll();
    touchEnabled_ = true;
    closeUpShown_ = false;
}

void itemMapLayer::closeUpClosed(int area, bool solved) {
    // The row says which member function to run. The flag means what that function makes of it:
    // closeDrum reads it as solved, closeRoof as left by the shortcut, and the other closings
    // ignore it.
    if (const CloseUp* closeUp = closeUpOf(area)) (this->*closeUp->close)(*closeUp, solved);
}

void itemMapLayer::closeUpChanged(int area, int change) {
    const CloseUp* closeUp = closeUpOf(area);
    if (closeUp && closeUp->change) (this->*closeUp->change)(change);
}

void itemMapLayer::shrinkAway(const CloseUp& closeUp, bool) {
    if (auto* layer = getChildByTag(closeUp.tag)) removeEventLayer(layer);
}

void itemMapLayer::closeModelAircraft(const CloseUp& closeUp, bool) {
    auto* layer = getChildByTag(closeUp.tag);
    if (!layer) return;
    removeEventLayer(layer);
    // The shelf is brought up to date only on closing, and only if item 2 is in the player's hands
    // by then; otherwise its picture stays as it was.
    if (!itemManager::shareItemManager()->checkGetItem(2)) return;
    if (auto* hotSpot = getChildByTag(kAircraftArea)) {
        closeUpParts::setImage(hotSpot->getChildByTag(kHotSpotPictureTag), "model_aircraft_empty@2x.png");
    }
}

void itemMapLayer::hideFrying(const CloseUp& closeUp, bool) {
    auto* frying = getChildByTag(closeUp.tag);
    if (!frying) return;
    closeUpShown_ = false;
    // There is no RemoveSelf here, unlike in removeEventLayer: the layer must survive for
    // showEventLayer to find. Scrolling is allowed again only after the shrinking has ended.
    frying->runAction(
        engine::Sequence::create(engine::ScaleTo::create(kCloseUpSeconds, 0.0f), engine::CallFunc::create([this] {
                                     if (owner_) owner_->permitScroll();
                                     touchEnabled_ = true;
                                 })));
}

void itemMapLayer::showSlotBoxChange(int change) {
    auto* hotSpot = getChildByTag(kSlotBoxArea);
    if (!hotSpot) return;
    switch (static_cast<Event5_status>(change)) {
    case kEvent5AircraftTaken:
        if (auto* slotBox = hotSpot->getChildByTag(kSlotBoxTag)) {
            closeUpParts::setImage(slotBox, "slotbox_open@2x.png");
            // The open box sits two points further left than the closed one, at -32 instead of -30
            // from the centre.
            slotBox->setPosition(closeUpParts::centreOf(*hotSpot) + engine::Vec2(-32.0f, 15.0f));
        }
        break;
    case kEvent5HoneyLidOpen:
        closeUpParts::setImage(hotSpot->getChildByTag(kHotSpotPictureTag), "honeypot_lid_open@2x.png");
        break;
    case kEvent5HoneyTaken:
        closeUpParts::setImage(hotSpot->getChildByTag(kHotSpotPictureTag), "honeypot_open@2x.png");
        break;
    default: break;
    }
}

void itemMapLayer::closeRoof(const CloseUp& closeUp, bool byShortcut) {
    auto* roof = getChildByTag(closeUp.tag);
    if (!roof) return;
    closeUpShown_ = false;
    // Both locks are lifted only after the shrinking, so no touch reaches the room through a roof
    // that is still visible. The callback comes before RemoveSelf, while the layer that runs the
    // sequence is still in place.
    roof->runAction(engine::Sequence::create(engine::ScaleTo::create(kCloseUpSeconds, 0.0f),
                                             engine::CallFunc::create([this] {
                                                 touchEnabled_ = true;
                                                 AppCommon::shareAppCommon()->closeUpLock = false;
                                             }),
                                             engine::RemoveSelf::create()));
    if (byShortcut) {
        startEvent7Animation();
        // This call lets the room scroll again by itself, so permitScroll is needed only on the
        // other branch.
        if (owner_) owner_->setScrollContenOffset();
    } else if (owner_) {
        owner_->permitScroll();
    }
}

void itemMapLayer::closeDrum(const CloseUp& closeUp, bool solved) {
    auto* layer = getChildByTag(closeUp.tag);
    if (!layer) return;
    removeEventLayer(layer);
    if (solved) setEvent8Item();
}

void itemMapLayer::startEvent7Animation() {
    auto* jar = getChildByTag(kWaterJarTag);
    closeUpParts::setImage(jar, "water_jar_break@2x.png");
    closeUpParts::setImage(getChildByTag(kFirewoodTag), "firewood_break@2x.png");
    // The aircraft falls out once: nothing more is added when item 12 is already taken or still
    // lies in the room. The broken pictures are set beforehand, so they appear in either case.
    if (itemManager::shareItemManager()->checkGetItem(12) || getChildByTag(kRoofAircraftTag)) return;
    auto* aircraft = eventItemSprite::create("closeup5_aircraft@2x.png", kEventGetItemSlot1, 12);
    if (!aircraft) return;
    aircraft->setTakeable(true);
    addLooseItem(aircraft, jar ? jar->getPosition() : kWaterJarPosition, kRoofAircraftZ, kRoofAircraftTag);
    addSparkle(aircraft, closeUpParts::centreOf(*aircraft));
}

void itemMapLayer::setEvent8Item() {
    // While the bread lies in the room, another report of a solved drum changes nothing, and the
    // timer below keeps its first start.
    if (getChildByTag(kDrumBreadTag)) return;
    auto* bread = eventItemSprite::create("Bread@2x.png", kEventGetItemSlot2, 8);
    if (!bread) return;
    addLooseItem(bread, kDrumBreadPosition, kDrumBreadZ, kDrumBreadTag);
    bread->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::RotateTo::create(kBreadRockSeconds, kBreadRockDegrees),
                                 engine::RotateTo::create(kBreadRockSeconds, -kBreadRockDegrees))));
    // From now on update adds steam in each frame, until getEvent8Item clears the flag after 30
    // seconds. The same call makes the bread takeable, so steam is the sign that it is still too
    // hot.
    breadSteaming_ = true;
    scheduleOnce(&itemMapLayer::getEvent8Item, kBreadSteamingSeconds);
}

void itemMapLayer::getEvent8Item(float) {
    if (auto* bread = dynamic_cast<eventItemSprite*>(getChildByTag(kDrumBreadTag))) bread->setTakeable(true);
    breadSteaming_ = false;
}

void itemMapLayer::pressSwitch() {
    if (AppCommon::shareAppCommon()->closeUpLock || switchPressed_) return;
    // Not reset anywhere in this class, so the switch works once for each map. The press counts
    // even if it comes too early to reveal the stone.
    switchPressed_ = true;
    if (auto* button = getChildByTag<engine::ui::Button*>(kSwitchTag)) {
        button->setEnabled(false);
        // A disabled button would not keep its pushed look by itself, so the highlight is set as
        // well.
        button->setHighlighted(true);
    }
    getEvent10Item();
}

void itemMapLayer::getEvent10Item() {
    // Seconds since the run began. After 12 seconds the picture turns 24 degrees and hides the
    // stone still; at 30 seconds it jumps to 135 degrees instead of 60, and the stone becomes
    // takeable.
    const float elapsed = AppCommon::kStageSeconds - AppCommon::shareAppCommon()->remainingTime;
    const bool reveals = elapsed >= kSwitchRevealElapsed;
    const float degrees = reveals ? kSwitchRevealDegrees : elapsed * kSwitchDegreesPerElapsed;
    if (auto* picture = getChildByTag(kAirshipPictureTag)) {
        // The easing swings slightly past the angle and then settles on it.
        picture->runAction(engine::EaseBackOut::create(engine::RotateTo::create(kSwitchTurnSeconds, degrees)));
    }
    if (!reveals) return;
    if (auto* stone = dynamic_cast<eventItemSprite*>(getChildByTag(kSwitchStoneTag))) {
        stone->setTakeable(true);
        addSparkle(stone, closeUpParts::centreOf(*stone));
    }
}

void itemMapLayer::closeDoor() { closeUpParts::setImage(getChildByTag(kDoorTag), "door@2x.png"); }

void itemMapLayer::gameOver() {
    if (touchListener_) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener_);
        // Cleared so that a second call does not remove the same listener again.
        touchListener_ = nullptr;
    }
}

void itemMapLayer::update(float) {
    if (breadSteaming_) addSteamPuff();
    // Strictly less: nothing happens at exactly 7 seconds, and the witch appears in the first
    // frame below that.
    if (!witchShown_ && AppCommon::shareAppCommon()->remainingTime < kWitchSeconds) showWitch();
}

void itemMapLayer::showWitch() {
    // Set first, so that update does not try again in each frame when the bread cannot be made.
    witchShown_ = true;
    closeUpParts::setImage(getChildByTag(kDoorTag), "door_witch@2x.png");
    auto* bread = eventItemSprite::create("door_witch_bread@2x.png", kEventGetItemSlot2, 9);
    if (!bread) return;
    bread->setTakeable(true);
    // The bread goes to the spot addDoor noted while the hot spots were built.
    addLooseItem(bread, doorPosition_, kWitchBreadZ, kWitchBreadTag);
    if (auto* sparkle = addSparkle(bread, closeUpParts::centreOf(*bread) + engine::Vec2(20.0f, 50.0f)))
        sparkle->setScale(kSparkleScale);
}

// One puff a frame rises from the bread, each in a direction of its own.
void itemMapLayer::addSteamPuff() {
    // The source is the bread itself, so the steam is placed relative to it; each puff drifts
    // between 50 and 69 points.
    fogPuffSprite::emitFrom(getChildByTag(kDrumBreadTag), kSteamZ, engine::Node::INVALID_TAG, kMaxSteamDistance);
}
