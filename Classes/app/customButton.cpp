/*
 * Creates image buttons whose click listener plays the button sound, and leaves the touch listener
 * free for the owner's action.
 */
#include "app/customButton.h"

#include "app/SEManager.h"

customButton* customButton::create(customButtonType type, const std::string& normalImage,
                                   const std::string& pressedImage) {
    auto* button = new customButton();
    const bool initialised = button->init(normalImage, pressedImage, "", TextureResType::LOCAL);
    if (initialised) {
        // The lambda holds a plain pointer, since a counted reference to the button inside its own
        // listener would keep it alive.
        button->addClickEventListener([button](engine::Ref* sender) { button->clickEvent(sender); });
        button->buttonType = type;
    }
    return engine::autoreleaseOrDelete(button, initialised);
}

void customButton::clickEvent(engine::Ref*) { SEManager::shareSEManager()->playButton(); }

void customButton::onTouchEnd(std::function<void()> action) {
    addTouchEventListener([action = std::move(action)](engine::Ref*, TouchEventType type) {
        // Began, moved and cancelled touches are ignored.
        if (type == TouchEventType::ENDED) action();
    });
}
