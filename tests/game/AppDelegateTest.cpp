/*
 * Drives the launch, background and foreground callbacks of the application directly and checks
 * what each leaves in the app state, the director and the calls sent to Java. The fixture installs
 * a desktop bridge that records those calls, so a test can pick them out by method name and
 * compare their arguments. A test that needs the title launches the game first, while the
 * countdown test builds a stage instead.
 */
#include "StageFixture.h"

#include "menus/initScene.h"

#include "DesktopJavaBridge.h"
#include "JavaBridge.h"
#include "engine/core/GLView.h"
#include "engine/services/HttpClient.h"

#include <memory>
#include <vector>

namespace {

class AppDelegateTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        bridge_ = std::make_shared<java::DesktopJavaBridge>();
        java::JavaBridge::install(bridge_);
    }
    void TearDown() override {
        // The title's download may still be under way.
        engine::HttpClient::destroyInstance();
        // The HTTP client goes before the bridge and the bridge before the base fixture, the
        // reverse of the order in which the test came to need them.
        java::JavaBridge::install(nullptr);
        StageFixture::TearDown();
    }
    void launch() {
        // A fatal assertion leaves only this helper: after a failed launch the step is skipped,
        // but the calling test carries on.
        ASSERT_TRUE(app_.applicationDidFinishLaunching());
        step();
    }
    std::vector<java::JavaCall> callsOf(const std::string& method) const {
        std::vector<java::JavaCall> found;
        for (const auto& call : bridge_->calls()) {
            // Matches keep the order in which they were made, so the tests can index them, and a
            // method that was never called gives an empty list.
            if (call.method == method) found.push_back(call);
        }
        return found;
    }

    AppDelegate app_;
    std::shared_ptr<java::DesktopJavaBridge> bridge_;
};

TEST_F(AppDelegateTest, LaunchPreparesTheGameAndStartsOnTheTitle) {
    launch();
    EXPECT_EQ(app()->failurePattern(), "000000000000");
    EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths().size(), 47u);
    EXPECT_EQ(director()->getOpenGLView()->getDesignResolutionSize().width, 640.0f);
    EXPECT_EQ(director()->getOpenGLView()->getDesignResolutionSize().height, 1136.0f);
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 60.0);
    const float width = director()->getOpenGLView()->getFrameSize().width;
    EXPECT_EQ(app()->getResolutionWidth(), width);
    EXPECT_EQ(app()->getResolutionHEWidth(), width);
    auto* scene = director()->getRunningScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_NE(dynamic_cast<initScene*>(scene->getChildren().at(0)), nullptr);
    const auto screens = callsOf("sendScreenName");
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0].args, (java::Args{std::string("アプリ起動")}));
}

// The same non-zero record goes through two launches. Without the first-failure flag it falls back
// to twelve zeros, and with the flag set it survives.
TEST_F(AppDelegateTest, FailureRecordIsOnlyResetUntilTheFirstFailure) {
    app()->setFailurePattern("210000000000");
    launch();
    EXPECT_EQ(app()->failurePattern(), "000000000000");

    engine::Director::reset();
    // Record and flag are set after the reset and before the launch, because the launch is the
    // step that decides whether the record stays.
    app()->setFailurePattern("210000000000");
    app()->setFirstfailure(true);
    launch();
    EXPECT_EQ(app()->failurePattern(), "210000000000");
}

TEST_F(AppDelegateTest, EveryMoveToTheBackgroundSchedulesBothReminders) {
    launch();
    app_.applicationDidEnterBackground();
    app_.applicationWillEnterForeground();
    app_.applicationDidEnterBackground();
    // Two moves to the background give two pairs, hence four calls. The return in between adds
    // none, and the second pair repeats the first unchanged.
    const auto reminders = callsOf("showLocalNotification");
    ASSERT_EQ(reminders.size(), 4u);
    const java::Args first{std::string("vod「とっとと支度しな！」"), 86400, 1};
    const java::Args second{std::string("vod「グズグズしてると置いてくよ！」"), 172800, 2};
    EXPECT_EQ(reminders[0].args, first);
    EXPECT_EQ(reminders[1].args, second);
    EXPECT_EQ(reminders[2].args, first);
    EXPECT_EQ(reminders[3].args, second);
}

TEST_F(AppDelegateTest, TimeInTheBackgroundDoesNotReachTheCountdown) {
    countingStage();
    step(10);
    // Read after ten steps, so the comparison starts from a countdown that is already running.
    const float before = app()->remainingTime;
    app_.applicationDidEnterBackground();
    EXPECT_FALSE(director()->isAnimating());
    step(1, 30.0f);  // frames the platform might still send while stopped
    EXPECT_EQ(app()->remainingTime, before);
    app_.applicationWillEnterForeground();
    step(1, 30.0f);  // the first frame after the return carries the whole absence
    EXPECT_EQ(app()->remainingTime, before);
    step();
    // Only this second frame after the return is charged, at one ordinary frame length. The
    // tolerance absorbs the rounding of the float subtraction.
    EXPECT_NEAR(app()->remainingTime, before - kFrame, 1e-5f);
}

}  // namespace
