#pragma once

#include "engine/core/Layer.h"

namespace engine {
class Sprite;
}

// A gag in the room: a mouse hole with a counter plate above it. Every touch on the hole
// sends out a mouse that walks off sideways and fades, and the plate counts the mice (up
// to 99). Nothing else reads the count. Positions are room coordinates.
class mouseMoveLayer : public engine::Layer {
public:
    enum Tag {
        kHoleTag = 0,
        kMouseTag = 1,
        kPlateTag = 2,
        kCountLabelTag = 3,
    };
    // The walking-in-place animation of a mouse, stopped when it turns to walk left.
    static constexpr int kWalkActionTag = 10;
    static constexpr int kMaxCount = 99;

    static mouseMoveLayer* create();
    bool init() override;

    // Counts one more mouse and sends it out of the hole.
    void makeMouse();
    int getMouseCount() const { return mouseCount_; }

private:
    void addHole();
    void addPlate();
    void addCountLabel();
    void walkOff(engine::Sprite* mouse, float targetX);

    int mouseCount_ = 0;
};
