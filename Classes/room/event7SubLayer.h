#pragma once

#include "room/closeUpDelegate.h"
#include "room/closeUpFrame.h"

#include "engine/core/Layer.h"

// The inside of the opened pigeon cage, where the belt lies (item 7). It reports to the roof
// as the room's close-ups report to the room map: its closing, and the belt taken.
class event7SubLayer : public engine::Layer {
public:
    enum Tag {
        kBackgroundTag = 0,
        kBeltTag = 1,
        kBeltSparkleTag = 2,
    };
    static constexpr int kReturnButtonZ = 2;

    static event7SubLayer* create();
    bool init() override;

    // It lies inside the roof's close-up and names itself by the roof's hot spot.
    static constexpr int kArea = 7;
    static constexpr int kBeltTaken = 1;
    void setDelegate(closeUpDelegate* delegate) { delegate_ = delegate; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

private:
    void addBelt();
    void takeBelt();

    closeUpFrame frame_;
    closeUpDelegate* delegate_ = nullptr;
};
