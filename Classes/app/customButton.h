#pragma once

#include "engine/ui/Button.h"

#include <cstdint>
#include <functional>
#include <string>

// A plain int-valued tag for what a button stands for; only the honey-pot dials give it a
// meaning (the digit they show).
enum customButtonType : int32_t {
};

// The image button of nearly every screen: every click plays the button sound. Owners add
// their own touch-event listener for the button's action, most often through onTouchEnd.
class customButton : public engine::ui::Button {
public:
    // Both images are plain files; an empty pressed image shows the normal one while pressed.
    static customButton* create(customButtonType type, const std::string& normalImage, const std::string& pressedImage);

    void clickEvent(engine::Ref* sender);
    // The button's action, run when a touch that began on it ends on it. Replaces any
    // touch-event listener set before.
    void onTouchEnd(std::function<void()> action);

    customButtonType buttonType = customButtonType{0};
};
