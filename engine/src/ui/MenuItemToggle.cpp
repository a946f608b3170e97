#include "engine/ui/MenuItemToggle.h"

namespace engine {

MenuItemToggle* MenuItemToggle::createWithCallback(const ccMenuCallback& callback, const Vector<MenuItem*>& items) {
    auto* toggle = new MenuItemToggle();
    return autoreleaseOrDelete(toggle, toggle->initWithCallback(callback, items));
}

MenuItemToggle* MenuItemToggle::create(MenuItem* item) { return createWithCallback(nullptr, item); }

bool MenuItemToggle::initWithCallback(const ccMenuCallback& callback, const Vector<MenuItem*>& items) {
    if (!MenuItem::initWithCallback(callback)) return false;
    _subItems = items;
    _selectedIndex = 0;
    showSelectedItem();
    return true;
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    _subItems.pushBack(item);
    if (!_shownItem) showSelectedItem();
}

MenuItem* MenuItemToggle::getSelectedItem() const {
    return _selectedIndex < _subItems.size() ? _subItems.at(_selectedIndex) : nullptr;
}

void MenuItemToggle::setSelectedIndex(unsigned int index) {
    if (index >= _subItems.size() || index == _selectedIndex) return;
    _selectedIndex = index;
    showSelectedItem();
}

void MenuItemToggle::showSelectedItem() {
    MenuItem* item = getSelectedItem();
    if (item == _shownItem) return;
    if (_shownItem) removeChild(_shownItem, false);
    _shownItem = item;
    if (!item) return;
    const Size& size = item->getContentSize();
    setContentSize(size);
    item->setPosition(size.width * 0.5f, size.height * 0.5f);
    item->setEnabled(_enabled);
    addChild(item);
}

void MenuItemToggle::activate() {
    if (!_enabled) return;
    if (!_subItems.empty()) setSelectedIndex((_selectedIndex + 1) % static_cast<unsigned int>(_subItems.size()));
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* item = getSelectedItem()) item->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* item = getSelectedItem()) item->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    for (MenuItem* item : _subItems) item->setEnabled(enabled);
}

}  // namespace engine
