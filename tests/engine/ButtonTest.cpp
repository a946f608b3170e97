/*
 * Puts touches through the scene to a button and compares the events it reports and the image it
 * shows. Listeners added by the fixture append to one list, so a test checks the order of touch
 * events and click together. Other tests cover which touches the button claims, what happens when
 * a handler removes it, and how images follow its state. The drawing test swaps in a real batch
 * renderer on top of the recording backend and reads the resulting draw call.
 */
#include "UiTestFixture.h"

#include "engine/core/Layer.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/render/BatchRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"

#include <string>
#include <vector>

namespace {

using engine::Vec2;
using engine::ui::Button;
using engine::ui::Widget;
using Type = Widget::TouchEventType;

class ButtonTest : public UiTestFixture {
protected:
    // A 100 x 40 button centred at (320, 568) that records its events.
    Button* addButton(engine::Node* parent = nullptr) {
        Button* button = Button::create("button_normal.png", "button_pressed.png");
        button->setPosition(320, 568);
        (parent ? parent : scene)->addChild(button);
        button->addTouchEventListener([this](engine::Ref*, Type type) { events.push_back(name(type)); });
        button->addClickEventListener([this](engine::Ref*) { events.push_back("click"); });
        return button;
    }

    static std::string name(Type type) {
        switch (type) {
        case Type::BEGAN: return "began";
        case Type::MOVED: return "moved";
        case Type::ENDED: return "ended";
        case Type::CANCELED: return "canceled";
        }
        // Reached for a value outside the four enumerators. The switch has no default, so a
        // compiler can warn when an enumerator is added.
        return "?";
    }

    std::vector<std::string> events;
};

TEST_F(ButtonTest, TapInsideReportsBeganEndedThenOneClick) {
    addButton();
    tap(Vec2(320, 568));
    EXPECT_EQ(events, (std::vector<std::string>{"began", "ended", "click"}));
}

TEST_F(ButtonTest, ReleaseOutsideCancelsWithoutClick) {
    Button* button = addButton();
    press(Vec2(320, 568));
    EXPECT_TRUE(button->isHighlighted());
    // The right edge is at 370, so 500 is well outside while the finger is still down.
    move(Vec2(500, 568));
    EXPECT_FALSE(button->isHighlighted()) << "the pressed look follows the finger";
    lift(Vec2(500, 568));
    EXPECT_EQ(events, (std::vector<std::string>{"began", "moved", "canceled"}));
}

TEST_F(ButtonTest, SystemCancelReportsCanceled) {
    addButton();
    press(Vec2(320, 568));
    // Takes the finger away without a lift, so the press ends as canceled although it was inside
    // the button.
    input()->pushTouchCancelled(0, Vec2(320, 568));
    frame();
    EXPECT_EQ(events, (std::vector<std::string>{"began", "canceled"}));
}

// The hit test follows the button's transforms and ancestors' visibility, never opacity.
TEST_F(ButtonTest, HitTestFollowsTransformsAndVisibility) {
    // The lambdas capture nothing and so fit a plain function pointer; the button and its parent
    // arrive as arguments.
    struct Case {
        const char* what;
        void (*setUp)(Button*, engine::Node* parent);
        Vec2 touch;
        bool claims;
    };
    // Unchanged, the button covers x 270 to 370 and y 548 to 588. At scale 0.8 it covers x 280 to
    // 360, so 365 misses and 355 hits. Turned by 90 degrees it covers y 518 to 618, so 610 hits.
    // An ancestor at scale 0 flattens it to a point and its transform has no inverse, so even a
    // touch at the origin must not be claimed.
    const Case cases[] = {
        {"plain, inside", [](Button*, engine::Node*) {}, Vec2(365, 585), true},
        {"plain, just outside", [](Button*, engine::Node*) {}, Vec2(375, 568), false},
        {"scaled 0.8 shrinks the area", [](Button* b, engine::Node*) { b->setScale(0.8f); }, Vec2(365, 568), false},
        {"scaled 0.8, inside", [](Button* b, engine::Node*) { b->setScale(0.8f); }, Vec2(355, 568), true},
        {"rotated 180 keeps its area", [](Button* b, engine::Node*) { b->setRotation(180); }, Vec2(280, 550), true},
        {"rotated 90 turns it upright", [](Button* b, engine::Node*) { b->setRotation(90); }, Vec2(320, 610), true},
        {"mirrored by scale", [](Button* b, engine::Node*) { b->setScaleX(-1); }, Vec2(365, 568), true},
        {"mirrored images", [](Button* b, engine::Node*) { b->setFlippedX(true); }, Vec2(275, 568), true},
        {"opacity 0 still touchable", [](Button* b, engine::Node*) { b->setOpacity(0); }, Vec2(320, 568), true},
        {"hidden", [](Button* b, engine::Node*) { b->setVisible(false); }, Vec2(320, 568), false},
        {"hidden ancestor", [](Button*, engine::Node* p) { p->setVisible(false); }, Vec2(320, 568), false},
        {"ancestor scaled to 0", [](Button*, engine::Node* p) { p->setScale(0); }, Vec2(0, 0), false},
        {"disabled", [](Button* b, engine::Node*) { b->setEnabled(false); }, Vec2(320, 568), false},
        {"touch off", [](Button* b, engine::Node*) { b->setTouchEnabled(false); }, Vec2(320, 568), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A parent of its own for each row lets a row hide or scale an ancestor without changing
        // the scene for the next one.
        auto* parent = engine::Node::create();
        scene->addChild(parent);
        Button* button = addButton(parent);
        c.setUp(button, parent);
        // Leaves only what the tap causes, in case the row's change reported something.
        events.clear();
        tap(c.touch);
        EXPECT_EQ(!events.empty(), c.claims);
        parent->removeFromParent();
    }
}

TEST_F(ButtonTest, ClaimedTouchesAreSwallowed) {
    auto* below = engine::Layer::create();
    scene->addChild(below);
    int belowTouches = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        ++belowTouches;
        // Claiming the touch shows that this listener would take it if it got it; the counter
        // tells whether it did.
        return true;
    };
    // The listener's priority follows the layer's place in the scene. The button is added later,
    // so it is in front and is asked first.
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, below);
    addButton();

    tap(Vec2(320, 568));
    EXPECT_EQ(belowTouches, 0);
    // Far from the button, this tap reaches the layer, which proves that the zero above was not a
    // dead listener.
    tap(Vec2(100, 100));
    EXPECT_EQ(belowTouches, 1);
}

// A popup removed by the button's own "ended" handler must still let the click run.
TEST_F(ButtonTest, EndedHandlerMayDestroyTheButtonsPopup) {
    auto* popup = engine::Layer::create();
    scene->addChild(popup, 0, 7);
    Button* button = addButton(popup);
    // Takes the place of the listener set by addButton, which is why "began" and "ended" each
    // appear once below.
    button->addTouchEventListener([this](engine::Ref*, Type type) {
        events.push_back(name(type));
        // Removes the popup, and the button with it, while the button is still reporting the
        // touch. The click has to follow without relying on the scene to keep the button alive.
        if (type == Type::ENDED) scene->removeChildByTag(7);
    });
    tap(Vec2(320, 568));
    EXPECT_EQ(events, (std::vector<std::string>{"began", "ended", "click"}));
    EXPECT_EQ(scene->getChildByTag(7), nullptr);
    // Further frames would bring out any leftover reference to the removed button.
    frames(2);
}

TEST_F(ButtonTest, ImagesFollowStatesAndNeverVanish) {
    Button* button = addButton();
    EXPECT_EQ(button->getContentSize(), engine::Size(100, 40));
    EXPECT_EQ(button->getResourceName(), "button_normal.png");

    press(Vec2(320, 568));
    EXPECT_EQ(button->getDisplayedImage()->getResourceName(), "button_pressed.png");
    lift(Vec2(320, 568));

    // Disabled without a disabled image keeps the normal one; highlighted shows pressed.
    button->setEnabled(false);
    EXPECT_EQ(button->getDisplayedImage()->getResourceName(), "button_normal.png");
    // Highlight wins over disabled: the button is still disabled here and yet shows the pressed
    // image.
    button->setHighlighted(true);
    EXPECT_EQ(button->getDisplayedImage()->getResourceName(), "button_pressed.png");
    // Loaded while the highlight hides it; the image comes into view once the highlight is off.
    button->loadTextureDisabled("button_disabled.png");
    button->setHighlighted(false);
    EXPECT_EQ(button->getDisplayedImage()->getResourceName(), "button_disabled.png");

    // A new normal image resizes the live button.
    button->loadTextureNormal("button_other.png");
    // The size comes from the normal image, even though the button is disabled and displays
    // another one.
    EXPECT_EQ(button->getContentSize(), engine::Size(120, 60));
    EXPECT_EQ(button->getResourceName(), "button_other.png");
}

TEST_F(ButtonTest, NormalImageFromAtlasFrameWithoutPressedImage) {
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage("page.png");
    ASSERT_NE(texture, nullptr);
    // Registers an 80 x 30 part of the page under a name. The PLIST type makes the button look
    // that name up among frames instead of files, and the space in it must match exactly.
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(
        engine::SpriteFrame::createWithTexture(texture, engine::Rect(0, 0, 80, 30)), "escape_return_ arrow.png");
    Button* button = Button::create("escape_return_ arrow.png", "", "", Widget::TextureResType::PLIST);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getContentSize(), engine::Size(80, 30));
    button->setHighlighted(true);
    // The frame stays on show while highlighted, so the button does not go blank.
    EXPECT_EQ(button->getDisplayedImage()->getResourceName(), "escape_return_ arrow.png");
}

// The button draws its own image (not a child) at its place, with its cascaded opacity.
TEST_F(ButtonTest, DrawsTheCurrentImageWithItsOpacity) {
    engine::BatchRenderer renderer(&backend);
    director()->setRenderer(&renderer);
    Button* button = addButton();
    button->setOpacity(128);
    auto* pressed = engine::TextureCache::getInstance()->addImage("button_pressed.png");
    // Drops everything recorded so far, so the single draw expected below belongs to the press.
    backend.calls.clear();
    press(Vec2(320, 568));

    const auto draws = backend.draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].texture, pressed->getBackendHandle());
    EXPECT_EQ(draws[0].copy.modulate.a, 128);
    // The pressed image is 110 wide and stays centred on 320, so it starts at 265; the normal
    // image, 100 wide, would start at 270.
    EXPECT_FLOAT_EQ(draws[0].copy.destination.x, 320 - 55);
    // The renderer is a local object, so the director must let go of it before it is destroyed at
    // the end of this test.
    director()->setRenderer(nullptr);
}

TEST_F(ButtonTest, ChildrenOfTheButtonAreTheGamesOnly) {
    Button* button = addButton();
    auto* effect = engine::Sprite::create("button_other.png");
    button->addChild(effect, 1, 3);
    // The normal and pressed images are not counted, so code that walks the children or looks up a
    // tag meets just what was added.
    EXPECT_EQ(button->getChildrenCount(), 1u);
    EXPECT_EQ(button->getChildByTag(3), effect);
}

}  // namespace
