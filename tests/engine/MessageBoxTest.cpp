/*
 * Opens message boxes over a running scene and checks that they hold back touches, close through
 * OK or the Enter key, and stack with the newest on top. A listener on a plain scene layer counts
 * the touches that get past the dialogs. Each test drives input through the fixture and then asks
 * the dialog class which box is current.
 */
#include "UiTestFixture.h"

#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouch.h"
#include "engine/Layer.h"
#include "engine/MessageBox.h"
#include "engine/MessageBoxDialog.h"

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
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            // Claims each touch it is offered, so the count rises by one per press that reaches
            // the scene.
            ++sceneTouches;
            return true;
        };
        director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
    }

    // Looks up the current dialog on each call, so it follows the stack as boxes close. A dialog
    // must be open, since the pointer is used without a check.
    static Vec2 okButton() {
        const engine::Rect r = MessageBoxDialog::getCurrent()->getOkButtonRect();
        return Vec2(r.getMidX(), r.getMidY());
    }

    int sceneTouches = 0;
};

TEST_F(MessageBoxTest, OpensOnTheNotificationNodeAndKeepsTouchesFromTheScene) {
    engine::MessageBox("現在CMが視聴できません。", "エラー");
    ASSERT_NE(MessageBoxDialog::getCurrent(), nullptr);
    EXPECT_EQ(MessageBoxDialog::getCurrent()->getTitle(), "エラー");
    EXPECT_EQ(MessageBoxDialog::getCurrent()->getMessage(), "現在CMが視聴できません。");
    EXPECT_EQ(MessageBoxDialog::getCurrent()->getParent(), director()->getNotificationNode());

    tap(Vec2(50, 50));
    EXPECT_EQ(sceneTouches, 0) << "the dialog is modal";
    EXPECT_NE(MessageBoxDialog::getCurrent(), nullptr) << "only OK closes it";

    tap(okButton());
    EXPECT_EQ(MessageBoxDialog::getCurrent(), nullptr);
    // The same point as before now reaches the layer. A total of exactly 1 also shows that the tap
    // on OK did not leak through as the dialog closed.
    tap(Vec2(50, 50));
    EXPECT_EQ(sceneTouches, 1);
}

TEST_F(MessageBoxTest, NewestDialogAnswersFirst) {
    engine::MessageBox("first", "one");
    engine::MessageBox("second", "two");
    EXPECT_EQ(MessageBoxDialog::getOpenCount(), 2u);
    // Closes "two", which was opened last, leaving "one" as the current dialog.
    tap(okButton());
    ASSERT_EQ(MessageBoxDialog::getOpenCount(), 1u);
    EXPECT_EQ(MessageBoxDialog::getCurrent()->getTitle(), "one");

    input()->pushKey(engine::KeyCode::KEY_ENTER, true);
    // The key is only queued until a frame runs, so the count is read after it.
    frame();
    EXPECT_EQ(MessageBoxDialog::getOpenCount(), 0u);
}

}  // namespace
