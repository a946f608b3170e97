#pragma once

#include "engine/core/Types.h"

#include <functional>

namespace engine {
class Node;
class Touch;
}  // namespace engine

// The frame every close-up shares, held as a member: the return arrow at its foot, the
// downward swipe that closes it and the one report to the room map that it is closing.
// What the report tells the map (solved or not, an item taken) stays the close-up's own.
class closeUpFrame {
public:
    // Adds the return arrow to `closeUp` at `z`; the arrow and close() run `report`.
    void build(engine::Node* closeUp, int returnButtonZ, std::function<void()> report);
    // Where the touch began, where a swipe would start.
    void touchBegan(const engine::Touch* touch);
    // Whether the touch, ending now, was the downward swipe that closes a close-up.
    bool isSwipeDown(const engine::Touch* touch) const;
    // The report to the map.
    void close() const;

    const engine::Vec2& touchStart() const { return touchStart_; }

private:
    std::function<void()> report_;
    engine::Vec2 touchStart_;
};
