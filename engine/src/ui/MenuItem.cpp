#include "engine/ui/MenuItem.h"

#include "events/NodeHitTest.h"

namespace engine {

MenuItem* MenuItem::create() { return create(nullptr); }

MenuItem* MenuItem::create(const ccMenuCallback& callback) {
    auto* item = new MenuItem();
    return autoreleaseOrDelete(item, item->initWithCallback(callback));
}

bool MenuItem::init() { return initWithCallback(nullptr); }

bool MenuItem::initWithCallback(const ccMenuCallback& callback) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
    _callback = callback;
    addTouchArea({"", TouchAreaKind::Button, TouchAreaSpace::Own, [this]() -> std::optional<Rect> {
                      if (!_enabled || !isVisibleUpTheTree(*this)) return std::nullopt;
                      return getHitArea();
                  }});
    return true;
}

void MenuItem::activate() {
    if (!_enabled) return;
    // A copy: the callback may replace itself or drop the item's last owner.
    if (auto callback = _callback) {
        retain();
        callback(this);
        release();
    }
}

bool MenuItem::containsWorldPoint(const Vec2& worldPoint) const {
    return nodeContainsWorldPoint(*this, getHitArea(), worldPoint);
}

}  // namespace engine
