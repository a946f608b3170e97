#pragma once

#include "room/closeUpDelegate.h"

#include "room/closeUpFrame.h"

#include "engine/core/Layer.h"

namespace engine {
struct Acceleration;
}

// The drum close-up (hard mode). A loaf is stuck in the closed drum; as soon as the
// accelerometer's y reading is 0.1 g away from the first reading of the visit, the drum
// springs open, the bread tumbles out over a second and the close-up reports success.
// Reporting a released bread tells the room's drum corner through "Event8".
class event8Layer : public engine::Layer {
public:
    enum Tag {
        kBackgroundTag = 0,
        kBreadTag = 1,
        kDrumTag = 2,
    };
    static constexpr int kReturnButtonZ = 4;
    static constexpr float kShakeThreshold = 0.1f;
    // Readings come in steps of a tenth that floats cannot hold exactly: a change of one
    // step may come out a few millionths short of the threshold.
    static constexpr float kReadingTolerance = 1e-4f;
    static constexpr float kFallSeconds = 1.0f;

    static event8Layer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // The hot spot that opens this close-up; the close-up names itself by it in its reports.
    static constexpr int kArea = 8;
    void setDelegate(closeUpDelegate* delegate) { delegate_ = delegate; }

    void onAcceleration(engine::Acceleration* acceleration, engine::Event* event) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    bool isShaken() const { return shaken_; }
    bool isBreadReleased() const { return breadReleased_; }
    // True while the layer wants the device's readings (the bread is still in the drum).
    bool isListening() const { return listening_; }

private:
    void addDrumAndBread();
    void listenToAccelerometer();
    void springOpen();
    void report();

    bool baselineTaken_ = false;
    float baseline_ = 0.0f;
    bool shaken_ = false;
    bool breadReleased_ = false;
    bool listening_ = false;
    closeUpFrame frame_;
    closeUpDelegate* delegate_ = nullptr;
};
