#pragma once

#include "engine/core/Vector.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

// The rescue's side view behind the craft: the sky and four parallax strips, each of two
// copies side by side, added to the rescue layer with its tags. It scrolls by fixed steps
// per frame and turns from the fields to the town and then to the castle as the flight
// goes on.
class reliefSideView {
public:
    reliefSideView();
    ~reliefSideView();

    void build(engine::Node* parent);
    // One frame's scroll, whatever the frame time or the speed-up: the strips scroll at the
    // same pace in every run.
    void scroll();
    void turnToTown();
    void turnToCastle();
    // The strips leave the rescue layer for good.
    void removeStrips();

    // What one frame does to a strip sprite's x: move left by `shift`, and at or beyond
    // its own width to the left, jump to `wrapX`.
    static float scrolledStripX(float x, float width, float shift, float wrapX);

private:
    void addStrip(engine::Vector<engine::Sprite*>& strip, const char* frame, float y, int z, int tag);
    static void scrollStrip(engine::Vector<engine::Sprite*>& strip, float shift, float wrapOffset);

    engine::Node* parent_ = nullptr;
    engine::Vector<engine::Sprite*> farStrips_;
    engine::Vector<engine::Sprite*> middleStrips_;
    engine::Vector<engine::Sprite*> nearStrips_;
    engine::Vector<engine::Sprite*> frontStrips_;
};
