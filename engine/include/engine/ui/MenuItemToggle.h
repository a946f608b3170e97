#pragma once
// A menu item that cycles through sub items (two images for an off/on square). A tap
// switches to the next sub item first and then runs the callback, which can read the new
// getSelectedIndex() from the sender.

#include "engine/ui/MenuItem.h"

#include <cstddef>

namespace engine {

class MenuItemToggle : public MenuItem {
public:
    // The sub items in order, optionally ended by a nullptr (which is skipped).
    template <typename... Items>
    static MenuItemToggle* createWithCallback(const ccMenuCallback& callback, Items... items) {
        Vector<MenuItem*> list;
        (appendItem(list, items), ...);
        return createWithCallback(callback, list);
    }
    static MenuItemToggle* createWithCallback(const ccMenuCallback& callback, const Vector<MenuItem*>& items);
    static MenuItemToggle* create(MenuItem* item);
    bool initWithCallback(const ccMenuCallback& callback, const Vector<MenuItem*>& items);
    std::string getDescription() const override { return "MenuItemToggle"; }

    void addSubItem(MenuItem* item);
    const Vector<MenuItem*>& getSubItems() const { return _subItems; }
    unsigned int getSelectedIndex() const { return _selectedIndex; }
    // Shows the sub item; an index past the end is ignored.
    void setSelectedIndex(unsigned int index);
    MenuItem* getSelectedItem() const;

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

private:
    static void appendItem(Vector<MenuItem*>& list, MenuItem* item) { list.pushBack(item); }
    static void appendItem(Vector<MenuItem*>&, std::nullptr_t) {}
    void showSelectedItem();

    Vector<MenuItem*> _subItems;
    unsigned int _selectedIndex = 0;
    MenuItem* _shownItem = nullptr;
};

}  // namespace engine
