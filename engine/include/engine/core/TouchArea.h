#pragma once
// A rectangle a node's hit test checks touches against, declared where the area is defined
// so that the touch-area overlay draws exactly what the hit test uses. The rectangle comes
// from a function, read at draw time, that the hit test itself calls (or that calls what
// the hit test calls); no area is ever written down a second time for the overlay.

#include "engine/core/Types.h"

#include <functional>
#include <optional>
#include <string>

namespace engine {

// What kind of thing the area is; the overlay gives each kind its own colour.
enum class TouchAreaKind {
    HotSpot,     // opens something (a close-up from the room)
    HitArea,     // a picture that is taken, dragged, shaken or tapped
    DropTarget,  // where a dragged picture has to be let go
    Button,      // a button, menu item or other widget that takes a press
};

// Which node's content space the rectangle is measured in.
enum class TouchAreaSpace {
    Own,     // the declaring node's content space
    Parent,  // its parent's (a picture tested by its position and size)
    World,   // design space (a hit test fed the touch's screen point unconverted)
};

struct TouchArea {
    // Shown beside the outline; empty shows the node's name, or else its tag.
    std::string name;
    TouchAreaKind kind = TouchAreaKind::HitArea;
    TouchAreaSpace space = TouchAreaSpace::Own;
    // The rectangle now, or nothing while the hit test would not consider the area.
    std::function<std::optional<Rect>()> rect;
};

}  // namespace engine
