#pragma once

#include "room/Event5_status.h"
#include "room/closeUpDelegate.h"

#include "room/closeUpFrame.h"

#include "engine/core/Layer.h"

namespace engine {
class Sprite;
}
class customButton;

// The slot box and the honey pot (hard mode). The box's one-digit reel runs 0 to 9 every
// 0.2 s; stopping it on 9 opens the box, which holds the model aircraft (item 5). Once the
// aircraft is out, the box's two count-up dials work; 5 and 8 open the honey pot's lid,
// and touching the open pot takes the honey (item 11). Every opening is reported to the
// room map so that the room's own pictures follow.
class event5Layer : public engine::Layer {
public:
    enum Tag {
        kBackgroundTag = 0,
        kSlotBoxTag = 1,
        kStopButtonTag = 2,
        kAircraftTag = 3,
        kHoneyPotTag = 4,
        kLeftDialTag = 5,
        kRightDialTag = 6,
        kPotSparkleTag = 7,
    };
    // The digit label on each dial.
    static constexpr int kDigitLabelTag = 1;
    static constexpr int kReturnButtonZ = 8;
    static constexpr float kReelStepSeconds = 0.2f;

    static event5Layer* create();
    bool init() override;

    // The hot spot that opens this close-up; the close-up names itself by it in its reports.
    static constexpr int kArea = 5;
    void setDelegate(closeUpDelegate* delegate) { delegate_ = delegate; }

    // One step of the reel.
    void checkCount(float dt);
    void createSecondButton();
    void checkFirstCode();
    void checkSecondCode();
    void setSecondButtonTouchEnabled(bool enabled);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    Event5_status getStatus() const { return status_; }
    int getReelDigit() const { return reelDigit_; }
    bool isReelRunning() const { return reelRunning_; }

private:
    void addSlotBox();
    void addHoneyPot();
    void pressStop();
    void pressDial(customButton* dial);
    void openBox();
    void takeAircraft();
    void takeHoney();
    engine::Sprite* slotBox() const;
    customButton* dial(int tag) const;

    bool reelRunning_ = false;
    int reelDigit_ = 0;
    int firstCode_ = 9;
    int secondCode_ = 58;
    Event5_status status_ = kEvent5BoxClosed;
    closeUpFrame frame_;
    closeUpDelegate* delegate_ = nullptr;
};
