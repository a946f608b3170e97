/*
 * Modal message boxes are opened over a live scene and answered by taps and keys. A touch counter
 * on a layer in the scene shows whether a dialog let anything through, and the button helpers look
 * up the current dialog at each call, so they follow the stack as dialogs open and close. The
 * choice tests build on the same fixture and collect the button indices handed to the callback.
 */
#include "UiTestFixture.h"

#include "engine/core/Layer.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/MessageBoxDialog.h"

namespace {

using engine::MessageBoxDialog;
using engine::Vec2;

class MessageBoxTest : public UiTestFixture {
protected:
    void SetUp() override {
        UiTestFixture::SetUp();
        auto* layer = engine::Layer::create();
        scene->addChild(layer);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        // Claims each touch that arrives, so the counter goes up once per tap that no dialog has
        // kept.
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++sceneTouches;
            return true;
        };
        director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
    }

    // Needs an open dialog, since the current one is dereferenced. The centre is worked out anew
    // per call and must not be kept across a close.
    static Vec2 okButton() {
        const engine::Rect r = MessageBoxDialog::getCurrent()->getOkButtonRect();
        return Vec2(r.getMidX(), r.getMidY());
    }

    int sceneTouches = 0;
};

TEST_F(MessageBoxTest, OpensOnTheNotificationNodeAndKeepsTouchesFromTheScene) {
    engine::MessageBox("現在CMが視聴できません。", "エラー");
    // Asserted rather than expected, because the lines below dereference the dialog.
    ASSERT_NE(MessageBoxDialog::getCurrent(), nullptr);
    EXPECT_EQ(MessageBoxDialog::getCurrent()->getTitle(), "エラー");
    EXPECT_EQ(MessageBoxDialog::getCurrent()->getMessage(), "現在CMが視聴できません。");
    EXPECT_EQ(MessageBoxDialog::getCurrent()->getParent(), director()->getNotificationNode());

    tap(Vec2(50, 50));
    EXPECT_EQ(sceneTouches, 0) << "the dialog is modal";
    EXPECT_NE(MessageBoxDialog::getCurrent(), nullptr) << "only OK closes it";

    tap(okButton());
    EXPECT_EQ(MessageBoxDialog::getCurrent(), nullptr);
    // The same point as before now reaches the layer, which proves that the dialog had blocked it
    // and not the position.
    tap(Vec2(50, 50));
    EXPECT_EQ(sceneTouches, 1);
}

TEST_F(MessageBoxTest, NewestDialogAnswersFirst) {
    engine::MessageBox("first", "one");
    engine::MessageBox("second", "two");
    EXPECT_EQ(MessageBoxDialog::getOpenCount(), 2u);
    // With two open, this finds the button of "two", so the older "one" becomes current again.
    tap(okButton());
    ASSERT_EQ(MessageBoxDialog::getOpenCount(), 1u);
    EXPECT_EQ(MessageBoxDialog::getCurrent()->getTitle(), "one");

    input()->pushKey(engine::KeyCode::KEY_ENTER, true);
    // The pushed key is handled while the frame runs, so the count is read after it.
    frame();
    EXPECT_EQ(MessageBoxDialog::getOpenCount(), 0u);
}

}  // namespace

namespace {

class ChoiceDialogTest : public MessageBoxTest {
protected:
    void open(std::vector<std::string> buttons) {
        // The callback appends and does not overwrite, so a second report for one tap would show
        // up as an extra element.
        MessageBoxDialog::show("データのダウンロードに失敗しました", "", std::move(buttons),
                               [this](int button) { chosen.push_back(button); });
    }
    static Vec2 middleOf(int button) {
        const engine::Rect r = MessageBoxDialog::getCurrent()->getButtonRect(button);
        return Vec2(r.getMidX(), r.getMidY());
    }
    std::vector<int> chosen;
};

TEST_F(ChoiceDialogTest, EachButtonReportsItsIndexOnceAndCloses) {
    for (int button : {0, 1}) {
        SCOPED_TRACE(button);
        chosen.clear();
        open({"再試行", "キャンセル"});
        ASSERT_EQ(MessageBoxDialog::getCurrent()->getButtonCount(), 2);
        tap(middleOf(button));
        // Comparing the whole vector checks the index and the number of calls together. The braces
        // make one element with the value of button, not that many elements.
        EXPECT_EQ(chosen, std::vector<int>{button});
        EXPECT_EQ(MessageBoxDialog::getCurrent(), nullptr);
    }
    EXPECT_EQ(sceneTouches, 0);
}

TEST_F(ChoiceDialogTest, TheButtonsSitSideBySideInsideThePanel) {
    open({"再試行", "キャンセル"});
    const engine::Rect first = MessageBoxDialog::getCurrent()->getButtonRect(0);
    const engine::Rect second = MessageBoxDialog::getCurrent()->getButtonRect(1);
    EXPECT_LT(first.getMaxX(), second.getMinX());
    EXPECT_EQ(first.getMinY(), second.getMinY());
    // Two centres mirrored about x 320 add up to 640, for instance 200 and 440.
    EXPECT_FLOAT_EQ(first.getMidX() + second.getMidX(), 640.0f) << "centred as a row";
}

TEST_F(ChoiceDialogTest, APressMovedOffItsButtonChoosesNothing) {
    open({"再試行", "キャンセル"});
    press(middleOf(0));
    // The release is over the other button, so neither the pressed one nor the one under the
    // finger may report, and the dialog stays open.
    lift(middleOf(1));
    EXPECT_TRUE(chosen.empty());
    ASSERT_NE(MessageBoxDialog::getCurrent(), nullptr);
}

TEST_F(ChoiceDialogTest, EnterChoosesTheFirstButtonAndEscapeOrBackTheLast) {
    struct Case {
        engine::KeyCode key;
        int button;
    };
    // With two buttons the last has index 1, so Escape and Back share an expected value while
    // Enter expects 0.
    const Case cases[] = {
        {engine::KeyCode::KEY_ENTER, 0}, {engine::KeyCode::KEY_ESCAPE, 1}, {engine::KeyCode::KEY_BACK, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        chosen.clear();
        open({"再試行", "キャンセル"});
        input()->pushKey(c.key, true);
        frame();
        EXPECT_EQ(chosen, std::vector<int>{c.button});
    }
}

TEST_F(ChoiceDialogTest, TheCallbackMayOpenTheNextDialog) {
    MessageBoxDialog::show("a", "", {"OK"}, [this](int button) {
        chosen.push_back(button);
        // Opens a dialog while the first is still handling its tap. Closing the first must not
        // take the new one along, and the same tap must not choose in it, so chosen stays at one
        // entry.
        open({"再試行", "キャンセル"});
    });
    tap(middleOf(0));
    EXPECT_EQ(chosen, std::vector<int>{0});
    ASSERT_NE(MessageBoxDialog::getCurrent(), nullptr);
    EXPECT_EQ(MessageBoxDialog::getCurrent()->getButtonCount(), 2);
}

}  // namespace
