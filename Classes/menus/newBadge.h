#pragma once

namespace engine {
class Sprite;
}

// The blinking "new!" badge of the stage select and the failure log: the pink burst with
// the "new!" text on it, flashing pink and green forever.
namespace newBadge {

// The text sits at the burst's centre, raised by `textRaise` points. Null when the
// picture is missing.
engine::Sprite* create(float textRaise);

}  // namespace newBadge
