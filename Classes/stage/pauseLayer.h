#pragma once

#include "engine/core/Layer.h"

class pauseLayerDelegate;

// The popup behind the stage's cancel button: leave the stage or play on. It stops
// nothing (the countdown and the music go on) and takes every touch while it is open.
class pauseLayer : public engine::Layer {
public:
    enum Tag {
        kShadeTag = 0,
        kFrameTag = 1
    };

    static pauseLayer* create();
    bool init() override;

    void setDelegate(pauseLayerDelegate* delegate) { delegate_ = delegate; }

private:
    void addButtons(engine::Node* frame);
    void answer(bool resume);

    pauseLayerDelegate* delegate_ = nullptr;
};
