/*
 * Makes a button from an atlas frame, sets its place from its own height and hands it to the
 * layer, which then owns it.
 */
#include "room/closeUpReturnButton.h"

#include "app/SEManager.h"
#include "items/stageGeometry.h"

namespace {
constexpr const char* kFrame = "escape_return_ arrow.png";
constexpr float kLift = 70.0f;
}  // namespace

engine::ui::Button* closeUpReturnButton::addTo(engine::Node* layer, int z, const std::function<void()>& onClose) {
    auto* button = engine::ui::Button::create(kFrame, "", "", engine::ui::Widget::TextureResType::PLIST);
    if (!button) return nullptr;
    button->setTouchEnabled(true);
    button->setPosition(engine::Vec2(stageGeometry::kScreenWidth / 2.0f, button->getContentSize().height + kLift));
    // The handler keeps its own copy of onClose, so the caller's function may be gone by the time
    // the arrow is touched.
    button->addTouchEventListener([onClose](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (type != engine::ui::Widget::TouchEventType::ENDED) return;
        SEManager::shareSEManager()->playButton();
        onClose();
    });
    layer->addChild(button, z);
    return button;
}
