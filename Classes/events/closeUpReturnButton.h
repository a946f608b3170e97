#pragma once

#include "engine/ui/Button.h"

#include <functional>

// The return arrow at the foot of every close-up: an atlas-frame button centred at x 320,
// 70 points above its own height. It makes no sound of its own; `onEnded` runs when a
// touch is released on it, and the owner plays the button sound there.
class closeUpReturnButton {
public:
    static engine::ui::Button* create(const std::function<void()>& onEnded);
};
