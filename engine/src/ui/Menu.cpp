#include "engine/ui/Menu.h"

#include "engine/events/Touch.h"
#include "events/NodeHitTest.h"
#include "events/RetainedTouchListener.h"

namespace engine {

Menu* Menu::createWithArray(const Vector<MenuItem*>& items) {
    auto* menu = new Menu();
    return autoreleaseOrDelete(menu, menu->initWithArray(items));
}

Menu* Menu::createWithItem(MenuItem* item) { return create(item); }

Menu::Menu() = default;

Menu::~Menu() {
    unbindListener(_touchListener);
    if (_selectedItem) _selectedItem->release();
}

bool Menu::init() { return initWithArray({}); }

bool Menu::initWithArray(const Vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    const Size win = Director::getInstance()->getWinSize();
    setContentSize(win);
    setPosition(win.width * 0.5f, win.height * 0.5f);
    setCascadeOpacityEnabled(true);
    for (MenuItem* item : items) addChild(item);
    _touchListener = bindRetainedTouchListener(this, true);
    return true;
}

MenuItem* Menu::itemAt(const Vec2& worldPoint) const {
    const auto& children = getChildren();
    // Front-most first: children draw in order, so the last drawn is on top.
    for (auto it = children.data().rbegin(); it != children.data().rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->containsWorldPoint(worldPoint)) return item;
    }
    return nullptr;
}

// The selected item is held: the game may remove it from the menu mid-touch.
void Menu::selectItem(MenuItem* item) {
    if (item == _selectedItem) return;
    MenuItem* previous = _selectedItem;
    _selectedItem = item;
    if (item) item->retain();
    if (previous) {
        previous->unselected();
        previous->release();
    }
    if (item) item->selected();
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    if (!_enabled || _touchId != -1 || !isVisibleUpTheTree(*this)) return false;
    MenuItem* item = itemAt(touch->getLocation());
    if (!item) return false;
    _touchId = touch->getId();
    selectItem(item);
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    if (touch->getId() != _touchId) return;
    selectItem(itemAt(touch->getLocation()));
}

void Menu::onTouchEnded(Touch* touch, Event*) {
    if (touch->getId() != _touchId) return;
    _touchId = -1;
    MenuItem* item = _selectedItem;
    if (!item) return;
    // The callback may remove the menu or the item.
    retain();
    item->retain();
    selectItem(nullptr);
    if (item->getParent() == this) item->activate();
    item->release();
    release();
}

void Menu::onTouchCancelled(Touch* touch, Event*) {
    if (touch->getId() != _touchId) return;
    _touchId = -1;
    selectItem(nullptr);
}

}  // namespace engine
