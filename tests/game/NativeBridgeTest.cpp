/*
 * Checks both directions of the bridge between the game and Java. Outgoing calls from
 * NativeCodeLauncher and AlertViewManager land in a recording TestBridge, where their class,
 * method, signature and arguments are compared. Incoming calls are made by running the exported
 * Java_ functions directly and watching events and alert callbacks. The fixture installs a fresh
 * bridge before each test and afterwards removes it and resets the director, while the alert
 * manager is a singleton that the fixture does not reset.
 */
#include "app/AlertViewManager.h"
#include "app/NativeCodeLauncher.h"

#include "DesktopJavaBridge.h"
#include "JavaBridge.h"
#include "NativeEntryPoints.h"
#include "engine/core/Director.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/ui/MessageBoxDialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using java::Args;
using java::JavaCall;

constexpr const char* kActivity = "com/velko/qid/AppActivity";
constexpr const char* kDialog = "com/velko/qid/AlertViewAndroid";

// The desktop Java side, with a video ad that can be made available.
class TestBridge : public java::DesktopJavaBridge {
public:
    bool adAvailable = false;

protected:
    // The base class handles the call first, the ad call included, so its own handling still takes
    // place. Only the answer to showUnityAdsMovie is then replaced by the flag, which must
    // therefore be set before the ad is started.
    std::optional<java::JavaResult> invoke(const java::JavaObject* target, const JavaCall& call) override {
        auto result = DesktopJavaBridge::invoke(target, call);
        if (call.method == "showUnityAdsMovie") return java::JavaResult{adAvailable};
        return result;
    }
};

class NativeBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        bridge_ = std::make_shared<TestBridge>();
        java::JavaBridge::install(bridge_);
    }
    void TearDown() override {
        java::JavaBridge::install(nullptr);
        // Listeners added by listenTo hold a pointer to this fixture, so the director they were
        // registered with must not carry them into the next test.
        engine::Director::reset();
    }
    const std::vector<JavaCall>& calls() const { return bridge_->calls(); }
    std::vector<std::string> dispatchedEvents() const { return events_; }
    // The listener keeps the name as a bare pointer, so pass a string literal or something else
    // that outlives it.
    void listenTo(const char* name) {
        engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            name, [this, name](engine::EventCustom*) { events_.emplace_back(name); });
    }

    std::shared_ptr<TestBridge> bridge_;
    std::vector<std::string> events_;
};

// The whole list is compared, so order and number of calls count too. One gaiScreenTracker makes
// two Java calls, and the tracker without a label uses the same sendTracker method with an empty
// third string.
TEST_F(NativeBridgeTest, AnalyticsCallsUseTheJavaContract) {
    NativeCodeLauncher::gaiScreenTracker("アプリ起動");
    NativeCodeLauncher::gaiEventTracker("playcount", "normal", "3");
    NativeCodeLauncher::gaiEventTrackerNotLabel("tutorial", "end");
    const std::string tracker = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
    EXPECT_EQ(
        calls(),
        (std::vector<JavaCall>{
            {kActivity, "sendScreenName", "(Ljava/lang/String;)V", Args{std::string("アプリ起動")}},
            {kActivity, "metapsSendScreenName", "()V", Args{}},
            {kActivity, "sendTracker", tracker,
             Args{std::string("playcount"), std::string("normal"), std::string("3")}},
            {kActivity, "sendTracker", tracker, Args{std::string("tutorial"), std::string("end"), std::string("")}},
        }));
}

// The leading true appears in none of the Java arguments. Each reminder becomes a call of its own,
// with its text, its time and a number, 1 or 2, that tells them apart.
TEST_F(NativeBridgeTest, LocalNotificationSchedulesBothRemindersWithoutTheFlag) {
    NativeCodeLauncher::setLocalNotification(true, "one", 86400, "two", 172800);
    const char* signature = "(Ljava/lang/String;II)V";
    EXPECT_EQ(calls(), (std::vector<JavaCall>{
                           {kActivity, "showLocalNotification", signature, Args{std::string("one"), 86400, 1}},
                           {kActivity, "showLocalNotification", signature, Args{std::string("two"), 172800, 2}},
                       }));
}

TEST_F(NativeBridgeTest, NullTextsAreSentAsEmptyStrings) {
    NativeCodeLauncher::gaiEventTracker("fail", nullptr, nullptr);
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].args, (Args{std::string("fail"), std::string(""), std::string("")}));
}

TEST_F(NativeBridgeTest, VideoAdStopsTheMusicThenUnlocksTheHint) {
    bridge_->adAvailable = true;
    listenTo("call_UnityAds");
    listenTo("share_end");
    NativeCodeLauncher::startAdMovie();
    // No frame is run before this check, so both events have to be dispatched inside startAdMovie
    // itself, in this order.
    EXPECT_EQ(dispatchedEvents(), (std::vector<std::string>{"call_UnityAds", "share_end"}));
    EXPECT_EQ(engine::MessageBoxDialog::getCurrent(), nullptr);
}

// The flag stays at its default of false: Java answers, but has no ad. The player then gets an
// error box and neither event goes out.
TEST_F(NativeBridgeTest, UnavailableVideoAdDispatchesNothing) {
    listenTo("call_UnityAds");
    listenTo("share_end");
    NativeCodeLauncher::startAdMovie();
    EXPECT_TRUE(dispatchedEvents().empty());
    auto* box = engine::MessageBoxDialog::getCurrent();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getTitle(), "エラー");
    EXPECT_EQ(box->getMessage(), "現在CMが視聴できません。");
}

TEST_F(NativeBridgeTest, AJavaSideWithoutTheVideoMethodLeavesTheButtonSilent) {
    // Unlike an answer of false, a call that finds no Java method gives no result at all, and then
    // even the error box stays away.
    java::JavaBridge::install(nullptr);  // resolves nothing
    listenTo("call_UnityAds");
    listenTo("share_end");
    NativeCodeLauncher::startAdMovie();
    EXPECT_TRUE(dispatchedEvents().empty());
    EXPECT_EQ(engine::MessageBoxDialog::getCurrent(), nullptr);
}

TEST_F(NativeBridgeTest, AlertCallbacksFireOnceByTheirId) {
    auto* alerts = AlertViewManager::getInstance();
    // Ids go on counting across tests, so the expected ones are built from this value instead of
    // from zero. Asking does not use the id up: the next alert with a callback gets exactly this
    // one.
    const int first = alerts->nextId();
    std::vector<std::string> clicks;
    alerts->showAlertView(
        "A", "a", [&](AlertViewManager::ButtonType t) { clicks.push_back("A" + std::to_string(t)); },
        AlertViewManager::Two, "ok", "cancel");
    alerts->showAlertView(
        "B", "b", [&](AlertViewManager::ButtonType t) { clicks.push_back("B" + std::to_string(t)); },
        AlertViewManager::Two, "ok", "cancel");
    alerts->showAlertView("C", "c", nullptr, AlertViewManager::Two, "ok", "cancel");

    // Each alert makes two calls, createInstance and then showAlertView, so the three alerts' ids
    // sit in calls 1, 3 and 5. The alert without a callback is sent with -1 and takes no id from
    // the counter.
    ASSERT_EQ(calls().size(), 6u);
    const std::string signature = "(Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;Ljava/lang/String;I)V";
    EXPECT_EQ(calls()[0], (JavaCall{kDialog, "createInstance", "()Ljava/lang/Object;", Args{}}));
    EXPECT_EQ(calls()[1],
              (JavaCall{kDialog, "showAlertView", signature,
                        Args{std::string("A"), std::string("a"), 2, std::string("ok"), std::string("cancel"), first}}));
    EXPECT_EQ(std::get<int>(calls()[3].args[5]), first + 1);
    EXPECT_EQ(std::get<int>(calls()[5].args[5]), -1);

    alerts->onClickCallback(AlertViewManager::First, first);
    // The first click has already removed the callback, so the repeated one adds nothing, and -1
    // matches no alert. What remains is "A0" and "B1", the digit being the button's value.
    alerts->onClickCallback(AlertViewManager::First, first);
    alerts->onClickCallback(AlertViewManager::First, -1);
    alerts->onClickCallback(AlertViewManager::Second, first + 1);
    EXPECT_EQ(clicks, (std::vector<std::string>{"A0", "B1"}));
    EXPECT_EQ(alerts->pendingCount(), 0u);
}

TEST_F(NativeBridgeTest, JavaCallbacksReachTheGameOnTheEngineThread) {
    NativeCodeLauncher::installNativeEntryPoints();
    std::vector<int> shareKinds;
    // The event carries either a pointer to a kind or null. The listener copies the number during
    // the dispatch and records null as -1, which keeps it apart from the kinds 0 and 1.
    engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        "share_end", [&shareKinds](engine::EventCustom* event) {
            auto* kind = static_cast<int*>(event->getUserData());
            shareKinds.push_back(kind ? *kind : -1);
        });
    int clicked = -1;
    auto* alerts = AlertViewManager::getInstance();
    const int id = alerts->nextId();
    alerts->showAlertView(
        "t", "m", [&clicked](AlertViewManager::ButtonType t) { clicked = t; }, AlertViewManager::Two, "a", "b");

    // The null arguments stand where Java would pass its environment and class; these calls run
    // without them.
    Java_com_velko_qid_AppActivity_displaHintText(nullptr, nullptr);  // at once, on the caller's thread
    EXPECT_EQ(shareKinds, (std::vector<int>{-1}));
    Java_com_velko_qid_ShareUtils_shareEndTwitter(nullptr, nullptr);
    Java_com_velko_qid_ShareUtils_shareEndFaceBook(nullptr, nullptr);
    Java_com_velko_qid_AlertViewAndroid_onClickCallback(nullptr, nullptr, 1, id);
    EXPECT_EQ(shareKinds.size(), 1u);  // posted: nothing runs before the next frame
    EXPECT_EQ(clicked, -1);
    // One frame runs everything posted, in the order it came in: kind 0, kind 1, then the click on
    // the second button.
    engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
    EXPECT_EQ(shareKinds, (std::vector<int>{-1, 0, 1}));
    EXPECT_EQ(clicked, 1);
}

// The largest id is 2147483646, one below the int maximum, so adding one never overflows. Wrapping
// to zero also keeps ids from going negative, where -1 already means an alert without a callback.
TEST(AlertViewIds, WrapToZeroAfterTheLargestId) {
    EXPECT_EQ(AlertViewManager::idAfter(0), 1);
    EXPECT_EQ(AlertViewManager::idAfter(2147483645), 2147483646);
    EXPECT_EQ(AlertViewManager::idAfter(2147483646), 0);
}

}  // namespace
