#pragma once

#include "room/closeUpDelegate.h"

#include "engine/core/Layer.h"
#include "engine/core/Vector.h"

namespace engine {
class EventListenerTouchOneByOne;
class Sprite;
}  // namespace engine
class eventDrumLayer;
class eventItemSprite;
class itemMapLayerDelegate;
struct areaItem;

// The touchable content of the scrolling room, lying on the room picture inside the stage's
// scroll view: the hot spots of the item registry, the close-ups they open (children of the
// map, placed over the visible screen), the items lying loose in the room and the room's
// timed events (the one-press switch, the witch at the door, the steaming bread, the water
// jar the roof trap breaks). Positions are room coordinates, origin at the room's lower left.
class itemMapLayer : public engine::Layer, public closeUpDelegate {
public:
    // Children found again by tag. The hot spots carry their area number (1 to 10); the
    // close-ups are tagged 50 to 58 (see the close-up table, closeUpOf).
    enum Tag {
        kEvent1Tag = 50,
        kEvent2Tag = 51,
        kEvent3Tag = 52,
        kEvent4Tag = 53,
        kEvent5Tag = 55,
        kEvent6Tag = 56,
        kEvent7Tag = 57,
        kEvent8Tag = 58,
        kDrumCornerTag = 59,
        kWaterJarTag = 60,
        kFirewoodTag = 61,
        kRoofAircraftTag = 62,
        kDrumBreadTag = 63,
        kWitchBreadTag = 64,
        kDoorTag = 65,
        kSwitchTag = 66,
        kAirshipPictureTag = 67,
        kSwitchStoneTag = 70,
    };
    // Children of a hot spot: its picture; area 5's honey pot (1) and slot box (2).
    static constexpr int kHotSpotPictureTag = 1;
    static constexpr int kSlotBoxTag = 2;
    static constexpr int kHotSpotZ = 11;
    static constexpr int kCloseUpZ = 15;
    // The witch comes to the door once fewer seconds than this remain.
    static constexpr float kWitchSeconds = 7.0f;
    // The drum's bread may be taken this long after it fell out.
    static constexpr float kBreadSteamingSeconds = 30.0f;

    // One close-up of the room: the hot spot that opens it, its tag, how it is built (with
    // the map as its delegate; null where it cannot be built), whether the room stops
    // scrolling while it is open, and whether it holds the rest of the room still (the
    // roof takes several fingers at once, which cannot be swallowed).
    struct CloseUp {
        int area;
        int tag;
        engine::Layer* (*open)(itemMapLayer* map);
        bool stopsScrolling;
        bool locksRoom;
        // What the map does when the close-up reports it is done, and when it reports a
        // change in the room (null where it reports none).
        void (itemMapLayer::*close)(const CloseUp& closeUp, bool solved);
        void (itemMapLayer::*change)(int change);
    };
    // The close-up hot spot `area` opens, from the room's one close-up table; null for the
    // hot spots that open none (the banquet table, the door, the airship picture).
    static const CloseUp* closeUpOf(int area);

    static itemMapLayer* create();
    bool init() override;

    void setDelegate(itemMapLayerDelegate* owner) { owner_ = owner; }

    // closeUpDelegate: each report does what the close-up's row of the table says.
    void closeUpClosed(int area, bool solved) override;
    void closeUpChanged(int area, int change) override;

    // The closings of the close-up table. The standard one: the close-up shrinks away.
    void shrinkAway(const CloseUp& closeUp, bool solved);
    // The model aircraft's shelf shows it empty once the aircraft has been taken.
    void closeModelAircraft(const CloseUp& closeUp, bool solved);
    // The frying close-up only hides: its egg keeps frying while the player is elsewhere.
    void hideFrying(const CloseUp& closeUp, bool solved);
    // Left by its shortcut, the roof springs its trap and the room jumps to the roof's screen.
    void closeRoof(const CloseUp& closeUp, bool byShortcut);
    // A solved drum lets its bread fall into the room.
    void closeDrum(const CloseUp& closeUp, bool solved);
    // The slot box's openings, shown on its hot spot (an Event5_status).
    void showSlotBoxChange(int change);

    void update(float dt) override;

    // Opens the close-up of area n over the visible screen (areas without a close-up open
    // nothing).
    void showEventLayer(int n);
    // The standard closing: the close-up shrinks away and the room scrolls again.
    void removeEventLayer(engine::Node* layer);
    // The roof trap: the jar and the firewood break, and the second aircraft falls out.
    void startEvent7Animation();
    // The drum released its bread (hard mode): it lies steaming in the room for a while.
    void setEvent8Item();
    void getEvent8Item(float dt);
    // The one-press switch: the airship picture turns, revealing the stone only late in the run.
    void getEvent10Item();
    void closeDoor();
    // Time is up: nothing in the room reacts to touches any more.
    void gameOver();
    // The tag of area n's close-up; INVALID_TAG where it has none.
    static int closeUpTag(int n);
    // Whether area n's close-up stops the scrolling while open.
    static bool isScrollPermit(int n);

    // The scroll view's content offset, copied in by the stage on every change.
    void setScrollX(float x) { scrollX_ = x; }
    void setScrollOffset(const engine::Vec2& offset) { scrollOffset_ = offset; }
    float getScrollX() const { return scrollX_; }
    const engine::Vec2& getScrollOffset() const { return scrollOffset_; }

    bool isTouchEnabled() const { return touchEnabled_; }
    bool isBreadSteaming() const { return breadSteaming_; }
    bool isWitchShown() const { return witchShown_; }
    bool isSwitchPressed() const { return switchPressed_; }
    const engine::Vec2& getDoorPosition() const { return doorPosition_; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

private:
    void addHotSpot(const areaItem& area);
    void addAirshipCorner(const areaItem& area);
    void addDoor(const areaItem& area);
    void addHotSpotPictures(engine::Sprite* hotSpot, const areaItem& area);
    void addSlotBoxAndHoneyPot(engine::Sprite* hotSpot);
    void addNormalModeHoneyPot();
    void addWaterJarAndFirewood();
    void addLooseItem(eventItemSprite* item, const engine::Vec2& position, int z, int tag);
    void listenToTouches();
    void pressSwitch();

    bool touchHotSpots(const engine::Vec2& point);
    void touchLooseItems(const engine::Vec2& point, const engine::Vec2& screenPoint);
    void takeLooseItem(eventItemSprite* item, const engine::Vec2& screenPoint);
    void placeCloseUp(engine::Node* closeUp);
    void showWitch();
    void addSteamPuff();

    // The frying close-up stays in the room between visits and is shown again.
    void reshowEvent4Layer(engine::Node* frying);
    // The room's permanent corners: the banquet table (area 6) and the stove with the drum.
    void createEvent6Layer();
    void createEventDrumLayer();

    engine::Vector<engine::Sprite*> hotSpots_;
    engine::Vector<eventItemSprite*> looseItems_;
    bool touchEnabled_ = true;
    // A close-up is open (or opening): a second finger that lands on a hot spot with the
    // first must not open a second copy over it.
    bool closeUpShown_ = false;
    bool breadSteaming_ = false;
    bool witchShown_ = false;
    bool switchPressed_ = false;
    engine::Vec2 doorPosition_;
    // The stove-and-drum corner, a child of the map once it exists.
    eventDrumLayer* drumCorner_ = nullptr;
    engine::EventListenerTouchOneByOne* touchListener_ = nullptr;
    itemMapLayerDelegate* owner_ = nullptr;
    float scrollX_ = 320.0f;
    engine::Vec2 scrollOffset_;
};
