/*
 * Makes the return arrow and leaves adding it to a parent to the caller, who gets null when the
 * button cannot be created.
 */
#include "closeUpReturnButton.h"

namespace {
constexpr const char* kFrame = "escape_return_ arrow.png";
constexpr float kCentreX = 320.0f;
constexpr float kLift = 70.0f;
}  // namespace

engine::ui::Button* closeUpReturnButton::create(const std::function<void()>& onEnded) {
    auto* button = engine::ui::Button::create(kFrame, "", "", engine::ui::Widget::TextureResType::PLIST);
    if (!button) return nullptr;
    button->setTouchEnabled(true);
    button->setPosition(engine::Vec2(kCentreX, button->getContentSize().height + kLift));
    // The listener keeps its own copy of onEnded, which must hold a function: calling an empty one
    // throws.
    button->addTouchEventListener([onEnded](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (type == engine::ui::Widget::TouchEventType::ENDED) onEnded();
    });
    return button;
}
