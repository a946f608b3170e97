/*
 * Provides the base of a menu entry: a centred node with an optional callback, an enabled state
 * and a hit test. A menu asks containsWorldPoint which item is touched and calls activate when the
 * touch ends on it.
 */
#include "engine/MenuItem.h"

#include "NodeHitTest.h"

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
    return true;
}

void MenuItem::activate() {
    // A disabled item ignores activation, including a direct call from code.
    if (!_enabled) return;
    // A copy: the callback may replace itself or drop the item's last owner.
    if (auto callback = _callback) {
        // Keeps the item alive until the callback returns, as the callback receives it as its
        // argument.
        retain();
        callback(this);
        release();
    }
}

bool MenuItem::containsWorldPoint(const Vec2& worldPoint) const {
    return nodeContainsWorldPoint(*this, Rect(Vec2::ZERO, getContentSize()), worldPoint);
}

}  // namespace engine
