/*
 * Simulated touches drive a real menu holding one two-state toggle, and the tests read back what
 * the touches caused. SetUp puts the menu into the base fixture's scene, so that part has to run
 * first. The item callback appends to two vectors, which the tests compare with the taps they
 * sent.
 */
#include "UiTestFixture.h"

#include "engine/core/Layer.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/MenuItemToggle.h"

#include <vector>

namespace {

using engine::MenuItemImage;
using engine::MenuItemToggle;
using engine::Vec2;

// A 60 x 60 off/on square at (200, 400), in a menu of its own as the grid puzzle builds it.
class MenuTest : public UiTestFixture {
protected:
    void SetUp() override {
        UiTestFixture::SetUp();
        toggle = MenuItemToggle::createWithCallback(
            [this](engine::Ref* sender) {
                senders.push_back(sender);
                // Reads the index during the callback, so the vector shows whether the switch had
                // already happened by then.
                indices.push_back(static_cast<MenuItemToggle*>(sender)->getSelectedIndex());
            },
            MenuItemImage::create("toggle_off.png", "toggle_off.png"),
            MenuItemImage::create("toggle_on.png", "toggle_on.png"), nullptr);
        toggle->setTag(50);
        menu = engine::Menu::create(toggle, nullptr);
        menu->setPosition(Vec2(200, 400));
        menu->setTag(6);
        scene->addChild(menu, 4, 6);
    }

    MenuItemToggle* toggle = nullptr;
    engine::Menu* menu = nullptr;
    std::vector<engine::Ref*> senders;
    std::vector<unsigned int> indices;
};

TEST_F(MenuTest, TapSwitchesTheToggleBeforeItsCallback) {
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    EXPECT_EQ(toggle->getContentSize(), engine::Size(60, 60));
    // Both taps lie within 30 of the centre, 20 across and 10 up or down, so they hit and the
    // index goes 0, 1, 0.
    tap(Vec2(220, 390));
    tap(Vec2(180, 410));
    EXPECT_EQ(indices, (std::vector<unsigned int>{1, 0}));
    EXPECT_EQ(senders, (std::vector<engine::Ref*>{toggle, toggle}));
    EXPECT_EQ(menu->getChildByTag(50), toggle);
}

TEST_F(MenuTest, OnlyTapsOnEnabledItemsAreClaimedAndSwallowed) {
    auto* below = engine::Layer::create();
    // At z 0 this layer lies under the menu at z 4, so it is offered a touch after the menu.
    scene->addChild(below, 0);
    int belowTouches = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        ++belowTouches;
        return true;
    };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, below);

    tap(Vec2(200, 400));
    EXPECT_EQ(belowTouches, 0) << "the menu swallows touches on its items";
    tap(Vec2(300, 400));
    EXPECT_EQ(belowTouches, 1) << "touches beside the items pass on";

    toggle->setEnabled(false);
    // The disabled item lets this tap through, making two below, while indices keeps the single
    // entry from the first tap.
    tap(Vec2(200, 400));
    EXPECT_EQ(belowTouches, 2);
    EXPECT_EQ(indices.size(), 1u);
}

TEST_F(MenuTest, LiftingOffTheItemDoesNothing) {
    press(Vec2(200, 400));
    // The press lands on the item, but x 400 is far past its right edge at 230, so the release
    // neither switches nor calls back.
    move(Vec2(400, 400));
    lift(Vec2(400, 400));
    EXPECT_TRUE(indices.empty());
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
}

}  // namespace
