#pragma once

namespace engine {
class FiniteTimeAction;
class Node;
}  // namespace engine

// The moves the caption glyphs of the start and finish overlays share: a glyph drops in
// while it grows from nothing and spins once about its vertical axis, then hops up to
// rest; later it flies off above the screen with another spin.
class moziAnimation {
public:
    // Drops to landY in 0.2 s growing to full size (0.25 s spin), then hops to restY in
    // 0.05 s; `then` (may be null) runs when it rests.
    static void dropIn(engine::Node* glyph, float landY, float restY, engine::FiniteTimeAction* then = nullptr);
    // Moves straight up (or down) to y in `seconds` while spinning once in `spinSeconds`.
    static void flyOut(engine::Node* glyph, float y, float seconds, float spinSeconds);
};
