#pragma once
// A layer of menu items that handles their touches: the front-most enabled, visible item
// under a finger is selected, and activated when the finger lifts on it. The menu claims
// and swallows only touches that start on one of its items. Like other layers it places
// its lower-left corner at its position, which defaults to the screen centre.

#include "engine/core/Layer.h"
#include "engine/ui/MenuItem.h"

namespace engine {

class EventListenerTouchOneByOne;

class Menu : public Layer {
public:
    // The items in order, optionally ended by a nullptr (which is skipped).
    template <typename... Items>
    static Menu* create(Items... items) {
        Vector<MenuItem*> list;
        (appendItem(list, items), ...);
        return createWithArray(list);
    }
    static Menu* createWithArray(const Vector<MenuItem*>& items);
    static Menu* createWithItem(MenuItem* item);
    bool init() override;
    bool initWithArray(const Vector<MenuItem*>& items);
    Menu();
    ~Menu() override;
    std::string getDescription() const override { return "Menu"; }

    // Taps are ignored while the menu is disabled.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    MenuItem* getSelectedItem() const { return _selectedItem; }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

private:
    static void appendItem(Vector<MenuItem*>& list, MenuItem* item) { list.pushBack(item); }
    static void appendItem(Vector<MenuItem*>&, std::nullptr_t) {}
    MenuItem* itemAt(const Vec2& worldPoint) const;
    void selectItem(MenuItem* item);

    EventListenerTouchOneByOne* _touchListener = nullptr;
    MenuItem* _selectedItem = nullptr;  // one of the children while a touch is held
    int _touchId = -1;
    bool _enabled = true;
};

}  // namespace engine
