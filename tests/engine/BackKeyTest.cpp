// The back key as screens answer it: the front-most listening node presses its way back as
// a finger would, hands the press on while that widget takes no touch, or blocks it; the
// first screen leaves the app; an open dialog answers before every screen.
#include "UiTestFixture.h"

#include "engine/core/Layer.h"
#include "engine/events/EventKeyboard.h"
#include "engine/ui/BackKey.h"
#include "engine/ui/Button.h"
#include "engine/ui/MessageBoxDialog.h"

#include <string>
#include <vector>

namespace {

using engine::ui::BackKey;
using engine::ui::Button;
using engine::ui::Widget;

// Gives each test a log of what the buttons hear, so the order of events and the screen that
// answered can be compared in one step.
class BackKeyTest : public UiTestFixture {
protected:
    void TearDown() override {
        // The handler is static state, and a test's lambda may hold a reference to a local
        // variable, so it must be dropped before the next test runs.
        BackKey::setLeaveHandler(nullptr);
        UiTestFixture::TearDown();
    }

    // A full-screen layer at `z` whose way back is a button that records what it hears.
    Button* addScreen(const std::string& name, int z, bool blocks = false) {
        auto* layer = engine::Layer::create();
        scene->addChild(layer, z);
        auto* button = Button::create("button_normal.png");
        // Needed for the way back to work: a button with touch off is passed over, as the table
        // below checks.
        button->setTouchEnabled(true);
        // The height depends on z, so stacked screens have their buttons at different places: 150
        // for z 1 and 200 for z 2.
        button->setPosition(320, 100.0f + 50.0f * static_cast<float>(z));
        // The name is captured by value because the listener outlives this call. Moved and
        // canceled events are not logged.
        button->addTouchEventListener([this, name](engine::Ref*, Widget::TouchEventType type) {
            if (type == Widget::TouchEventType::BEGAN) heard.push_back(name + " began");
            if (type == Widget::TouchEventType::ENDED) heard.push_back(name + " ended");
        });
        button->addClickEventListener([this, name](engine::Ref*) { heard.push_back(name + " click"); });
        layer->addChild(button);
        BackKey::listen(layer, button, blocks);
        return button;
    }

    // Queues the key going down and up before a single frame, so one call is one complete press.
    void back() {
        input()->pushKey(engine::KeyCode::KEY_BACK, true);
        input()->pushKey(engine::KeyCode::KEY_BACK, false);
        frame();
    }

    std::vector<std::string> heard;
};

TEST_F(BackKeyTest, TheFrontMostScreenPressesItsWayBackAsAFingerWould) {
    addScreen("below", 1);
    addScreen("above", 2);
    back();
    EXPECT_EQ(heard, (std::vector<std::string>{"above began", "above ended", "above click"}));
}

TEST_F(BackKeyTest, AWayBackThatTakesNoTouchNowHandsThePressOnUnlessItsScreenBlocks) {
    // Each change leaves the front button unable to take a touch. The first four rows expect the
    // screen below to answer; the last has the same disabled button as the first, but its screen
    // blocks, so nobody hears the press.
    const struct {
        const char* what;
        void (*make)(Button*);
        bool blocks;
        std::vector<std::string> heard;
    } cases[] = {
        {"disabled", [](Button* b) { b->setEnabled(false); }, false, {"below began", "below ended", "below click"}},
        {"hidden", [](Button* b) { b->setVisible(false); }, false, {"below began", "below ended", "below click"}},
        {"scaled away",
         [](Button* b) { b->getParent()->setScale(0.0f); },
         false,
         {"below began", "below ended", "below click"}},
        {"touch off",
         [](Button* b) { b->setTouchEnabled(false); },
         false,
         {"below began", "below ended", "below click"}},
        {"disabled, blocking", [](Button* b) { b->setEnabled(false); }, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Screens from the previous row would still be listening, so the scene and the log are
        // emptied first.
        scene->removeAllChildren();
        heard.clear();
        addScreen("below", 1);
        c.make(addScreen("above", 2, c.blocks));
        back();
        EXPECT_EQ(heard, c.heard);
    }
}

TEST_F(BackKeyTest, TheFirstScreenLeavesThroughThePlatformsWayAndSaysSoWhileItRuns) {
    int left = 0;
    BackKey::setLeaveHandler([&left] { ++left; });
    auto* title = engine::Layer::create();
    scene->addChild(title);
    EXPECT_FALSE(BackKey::leavesApp());
    // Registering is what turns the answer of leavesApp from false to true, with no key pressed
    // yet.
    BackKey::listenToLeave(title);
    EXPECT_TRUE(BackKey::leavesApp());
    back();
    EXPECT_EQ(left, 1);

    // This screen has z 3 and the title the default z, so it takes the second press and the count
    // stays at 1.
    addScreen("over", 3);
    back();
    EXPECT_EQ(left, 1) << "a screen in front answers first";
    director()->pushScene(engine::Scene::create());
    // The pushed scene needs a frame to take over before the answer is read.
    frame();
    EXPECT_FALSE(BackKey::leavesApp()) << "the first screen is covered";
}

TEST_F(BackKeyTest, AnOpenDialogAnswersBeforeEveryScreen) {
    addScreen("screen", 1);
    // Starts at -1 because 0 is a valid button index; the back key then yields 1, the index of
    // "no".
    int chosen = -1;
    engine::MessageBoxDialog::show("m", "t", {"yes", "no"}, [&chosen](int button) { chosen = button; });
    back();
    EXPECT_EQ(chosen, 1) << "the last button";
    EXPECT_TRUE(heard.empty());
    back();
    // Three entries are one full press: began, ended and click.
    EXPECT_EQ(heard.size(), 3u) << "with the dialog gone the screen answers";
}

}  // namespace
