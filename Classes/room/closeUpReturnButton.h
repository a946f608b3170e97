#pragma once

#include "engine/ui/Button.h"

#include <functional>

// The return arrow at the foot of every close-up: an atlas-frame button centred on the
// screen's width, 70 points above its own height. A touch released on it plays the button
// sound and then runs `onClose`, which asks the owner to close the close-up.
class closeUpReturnButton {
public:
    // Adds the arrow to `layer` at `z`; null (and nothing added) when the frame is missing.
    static engine::ui::Button* addTo(engine::Node* layer, int z, const std::function<void()>& onClose);
};
