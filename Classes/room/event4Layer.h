#pragma once

#include "room/Event4_Status.h"
#include "room/closeUpDelegate.h"

#include "room/closeUpFrame.h"

#include "engine/core/Layer.h"

namespace engine {
class EventListenerTouchOneByOne;
class Sprite;
}  // namespace engine

// The stove close-up. The egg is dragged into the pan, where it fries on a timer shown
// with two decimals; it is done from 16 to 17 seconds (touching it then takes item 4) and
// burns after that. The room map keeps this layer for the whole stage, hidden between
// visits, so the egg goes on frying while the player is elsewhere. Every change of the
// egg is broadcast as "Event4" (payload: a pointer to the state) for the room's stove.
class event4Layer : public engine::Layer {
public:
    enum Tag {
        kBackgroundTag = 0,
        kEggTag = 1,
        kTimerLabelTag = 2,
        kSmokeTag = 3,
    };
    static constexpr int kReturnButtonZ = 5;
    static constexpr float kDoneSeconds = 16.0f;
    static constexpr float kBurntSeconds = 17.0f;
    static constexpr const char* kEventName = "Event4";

    static event4Layer* create();
    bool init() override;

    // The hot spot that opens this close-up; the close-up names itself by it in its reports.
    static constexpr int kArea = 4;
    void setDelegate(closeUpDelegate* delegate) { delegate_ = delegate; }

    // The egg has reached the pan.
    void startCooking();
    void update(float dt) override;
    void event4Success();
    void event4TimeOver();
    // The room map shows the kept layer again.
    void showEvent4Layer();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    Event4_Status getStatus() const { return status_; }
    float getElapsed() const { return elapsed_; }
    bool isShown() const { return shown_; }

    static engine::Rect panArea();
    static engine::Vec2 eggHome();

private:
    void addEgg();
    void leave();
    void notify();
    void touchEgg();
    engine::Sprite* egg() const;

    Event4_Status status_ = kEvent4Raw;
    float elapsed_ = 0.0f;
    closeUpFrame frame_;
    // Between visits the layer sits scaled to 0 in the room: only the leaving swipe acts
    // then, so the egg can neither be dragged nor taken unseen.
    bool shown_ = true;
    engine::EventListenerTouchOneByOne* touchListener_ = nullptr;
    closeUpDelegate* delegate_ = nullptr;
};
