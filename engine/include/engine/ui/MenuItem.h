#pragma once
// A tappable entry of a Menu. The menu does the touch handling: it selects the item under
// the finger and activates it when the finger lifts on it. Activating runs the callback
// with the item as sender (disabled items do nothing).

#include "engine/core/Node.h"

#include <functional>

namespace engine {

using ccMenuCallback = std::function<void(Ref*)>;

class MenuItem : public Node {
public:
    static MenuItem* create();
    static MenuItem* create(const ccMenuCallback& callback);
    bool init() override;
    bool initWithCallback(const ccMenuCallback& callback);
    std::string getDescription() const override { return "MenuItem"; }

    virtual void activate();
    virtual void selected() { _selected = true; }
    virtual void unselected() { _selected = false; }
    bool isSelected() const { return _selected; }
    virtual void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    void setCallback(const ccMenuCallback& callback) { _callback = callback; }

    // Whether a design point lies on the item (its content rectangle, transforms included).
    bool containsWorldPoint(const Vec2& worldPoint) const;
    // The rectangle of content space containsWorldPoint checks.
    Rect getHitArea() const { return Rect(Vec2::ZERO, getContentSize()); }

protected:
    ccMenuCallback _callback;
    bool _selected = false;
    bool _enabled = true;
};

}  // namespace engine
