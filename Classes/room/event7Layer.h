#pragma once

#include "room/closeUpDelegate.h"

#include "engine/core/Layer.h"

#include <vector>

namespace engine {
class Sprite;
}
class customButton;

// The roof, reached by the room's up arrow. Touching the cage lets the pigeon fly off;
// touching the open cage shows its inside, where the belt lies (item 7). Taking the belt
// springs a trap: the roof panel slides shut, a pigeon lands, and only when a 20-second
// counter has run out does the roof open again. Two fingers dragged to the right reveal a
// shortcut out, which the room map answers with its own animation. The layer takes
// multi-touch and cannot swallow: while it is open the room map sets the close-up lock.
class event7Layer : public engine::Layer, public closeUpDelegate {
public:
    enum Tag {
        kContainerTag = 1,
        kShortcutAreaTag = 2,
        kCageCloseUpTag = 12,
    };
    // Children of the container.
    enum ContainerTag {
        kRoofBackgroundTag = 0,
        kDownArrowTag = 3,
        kRoofPanelTag = 4,
        kCageTag = 5,
        kCageShadowTag = 6,
        kCageSparkleTag = 7,
        kCagedPigeonTag = 8,
        kReturningPigeonTag = 9,
        kCounterPlateTag = 10,
        kCounterLabelTag = 11,
    };
    static constexpr int kShortcutArrowZ = 3;
    static constexpr float kTrapSeconds = 20.0f;

    static event7Layer* create();
    bool init() override;

    // The hot spot that opens this close-up; the close-up names itself by it in its reports.
    static constexpr int kArea = 7;
    void setDelegate(closeUpDelegate* delegate) { delegate_ = delegate; }

    void releaseBird();
    void setGageParticle();
    void closeRoofDoor(float dt);
    void showShortCutLoad();
    // The trap's counter, one step a frame.
    void update(float dt) override;

    // closeUpDelegate, for the cage's inside: closing it, and the belt taken (the trap).
    void closeUpClosed(int area, bool solved) override;
    void closeUpChanged(int area, int change) override;

    void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void onTouchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event* event) override;

    float getCounter() const { return counter_; }
    bool isTrapRunning() const { return trapRunning_; }
    bool isShortcutShown() const { return shortcutShown_; }

private:
    void addContainer();
    void addRoof(engine::Node* container);
    void addCage(engine::Node* container);
    void addDownArrow(engine::Node* container);
    void touchBegan(const engine::Vec2& point);
    void trackFinger(const engine::Touch& touch);
    void releaseFingers(const std::vector<engine::Touch*>& touches);
    void openCageCloseUp();
    void startTrap();
    void endTrap();
    void flyOff(engine::Sprite* pigeon);
    void showDownArrow(bool enabled);
    engine::Node* container() const;
    engine::Sprite* containerSprite(int tag) const;

    float counter_ = kTrapSeconds;
    bool shortcutShown_ = false;
    bool sparkleAdded_ = false;
    bool trapRunning_ = false;
    engine::Rect cageArea_;
    engine::Rect roofArea_;
    // The shortcut's two fingers, by touch id (-1: none yet). Each finger lands in its own
    // touches-began event, so the fingers are told apart by id, not by place in an event.
    int firstTouchId_ = -1;
    int secondTouchId_ = -1;
    engine::Vec2 firstTouchStart_;
    engine::Vec2 secondTouchStart_;
    engine::Vec2 firstTouchCurrent_;
    engine::Vec2 secondTouchCurrent_;
    closeUpDelegate* delegate_ = nullptr;
};
