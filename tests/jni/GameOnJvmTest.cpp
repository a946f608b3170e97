// The game's own Java calls and callbacks against a real JVM running small stand-ins of
// the app's classes, which record every call with its signature and arguments and call the
// native entry points back from Java threads.
#include "app/AdUtils.h"
#include "app/AlertViewManager.h"
#include "app/AppCommon.h"
#include "app/NativeCodeLauncher.h"
#include "shell/AppDelegate.h"

#include "JniJavaBridge.h"
#include "NativeEntryPoints.h"
#include "TestJvm.h"

#include "engine/core/Director.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/ui/MessageBoxDialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Class names in the slash form that FindClass expects.
const char* kActivity = "com/velko/qid/AppActivity";
const char* kAdUtils = "com/velko/qid/AdUtils";
const char* kAlert = "com/velko/qid/AlertViewAndroid";
const char* kShare = "com/velko/qid/ShareUtils";

// Binds the game's exported entry points to the stand-ins' native methods, as a JVM binds
// them when it loads the game's library.
void bindNatives(JNIEnv* env) {
    // The functions in this table share the signature ()V, so one loop binds them; onClickCallback
    // takes two ints and is bound separately below.
    const struct {
        const char* className;
        const char* name;
        void* function;
    } natives[] = {
        {kActivity, "displaHintText", reinterpret_cast<void*>(&Java_com_velko_qid_AppActivity_displaHintText)},
        {kActivity, "nativeKill", reinterpret_cast<void*>(&Java_com_velko_qid_AppActivity_nativeKill)},
        {kActivity, "nativeBackPressed", reinterpret_cast<void*>(&Java_com_velko_qid_AppActivity_nativeBackPressed)},
        {kShare, "shareEndTwitter", reinterpret_cast<void*>(&Java_com_velko_qid_ShareUtils_shareEndTwitter)},
        {kShare, "shareEndFaceBook", reinterpret_cast<void*>(&Java_com_velko_qid_ShareUtils_shareEndFaceBook)},
    };
    for (const auto& native : natives) {
        // The casts are needed because the JNI header may declare these fields as plain char
        // pointers. RegisterNatives does not write through them.
        JNINativeMethod method{const_cast<char*>(native.name), const_cast<char*>("()V"), native.function};
        ASSERT_EQ(env->RegisterNatives(env->FindClass(native.className), &method, 1), JNI_OK) << native.name;
    }
    JNINativeMethod click{const_cast<char*>("onClickCallback"), const_cast<char*>("(II)V"),
                          reinterpret_cast<void*>(&Java_com_velko_qid_AlertViewAndroid_onClickCallback)};
    ASSERT_EQ(env->RegisterNatives(env->FindClass(kAlert), &click, 1), JNI_OK);
}

// Sets up the real bridge to a JVM for each test, with the test's own thread acting as the engine
// thread. What Java was asked to do is read with javaHeard, and what Java sends back arrives
// during frame.
class GameOnJvmTest : public testing::Test {
protected:
    void SetUp() override {
        vm_ = testjvm::start();
        ASSERT_NE(vm_, nullptr);
        // Succeeds only on a thread attached to the JVM, and the pointer it gives is valid on this
        // thread alone.
        ASSERT_EQ(vm_->GetEnv(reinterpret_cast<void**>(&env_), JNI_VERSION_1_6), JNI_OK);
        bridge_ = std::make_shared<java::JniJavaBridge>(vm_);
        // The bridge is in place before the entry points are installed and bound, so nothing can
        // call through a missing one.
        java::JavaBridge::install(bridge_);
        NativeCodeLauncher::installNativeEntryPoints();
        bindNatives(env_);
        // A static field of a Java class outlives a test, so it is set again here; one of the
        // tests turns it off.
        setVideoAvailable(true);
        // Throws away what was recorded up to now, so a test sees its own calls only.
        testjvm::takeCalls(env_);
    }
    void TearDown() override {
        // An empty set of entry points comes first, so that callbacks from Java no longer reach
        // the game while the bridge and the Director go away.
        java::installNativeEntryPoints({});
        java::JavaBridge::install(nullptr);
        engine::Director::reset();
    }

    void setVideoAvailable(bool available) {
        jclass ads = env_->FindClass(kAdUtils);
        // Z is the JNI signature of a boolean field.
        env_->SetStaticBooleanField(ads, env_->GetStaticFieldID(ads, "videoAvailable", "Z"), available);
    }
    // What Java heard since the last look.
    std::vector<std::u16string> javaHeard() { return testjvm::takeCalls(env_); }
    // Work that Java threads have posted is carried out within a frame, so tests step one before
    // they look at the results.
    static void frame() { engine::Director::getInstance()->mainLoop(1.0f / 60.0f); }

    JavaVM* vm_ = nullptr;
    JNIEnv* env_ = nullptr;
    std::shared_ptr<java::JniJavaBridge> bridge_;
};

// Makes each call once and compares the whole record, so a missing, extra or reordered call fails
// too. An entry holds class, method and signature, then the arguments, each after a bar.
TEST_F(GameOnJvmTest, EveryJavaCallReachesItsMethodWithItsArguments) {
    NativeCodeLauncher::gaiScreenTracker("アプリ起動");
    // The four escaped bytes are one character outside the 16-bit range. It has to reach Java as a
    // surrogate pair, which plain UTF-8 handed to JNI's string functions would not give.
    NativeCodeLauncher::gaiEventTracker("fail", "hard", "落下\xF0\x9F\x98\x80");
    // Java has just one method for both trackers, so the missing label is sent as an empty third
    // argument and the expected entry ends in a bar.
    NativeCodeLauncher::gaiEventTrackerNotLabel("tutorial", "end");
    // One call makes two Java calls, one for each text with its own time, numbered 1 and 2 as the
    // last argument.
    NativeCodeLauncher::setLocalNotification(true, "vod「とっとと支度しな！」", 86400, "two\nlines", 172800);
    NativeCodeLauncher::showShareList("「説明」#tavrel", "https://example.org", "failure_share_3.png", 1);
    AlertViewManager::getInstance()->showAlertView(
        "", "失敗", [](AlertViewManager::ButtonType) {}, AlertViewManager::Two, "再試行", "キャンセル");
    // nextId is one ahead of the alert just shown. That id is also the last argument Java
    // receives, by which a later click finds its callback.
    const int alertId = AlertViewManager::getInstance()->nextId() - 1;
    AdUtils::initPlatform();
    AdUtils::showWall(AdUtils::kWallAmoad);
    AdUtils::showWall(AdUtils::kWallAdcrops);
    AdUtils::showWall(AdUtils::kWallMTBurn);
    NativeCodeLauncher::startAdMovie();

    // The fixture does not reset the id count, so this has to be the first test in the process
    // that shows an alert; running another such test before it makes this fail.
    ASSERT_EQ(alertId, 0) << "the first alert of the process";
    EXPECT_EQ(javaHeard(),
              (std::vector<std::u16string>{
                  u"AppActivity.sendScreenName (Ljava/lang/String;)V|アプリ起動",
                  u"AppActivity.metapsSendScreenName ()V",
                  u"AppActivity.sendTracker (Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"
                  u"|fail|hard|落下\U0001F600",
                  u"AppActivity.sendTracker (Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"
                  u"|tutorial|end|",
                  u"AppActivity.showLocalNotification (Ljava/lang/String;II)V|vod「とっとと支度しな！」|86400|1",
                  u"AppActivity.showLocalNotification (Ljava/lang/String;II)V|two\nlines|172800|2",
                  u"AppActivity.showShareAppList (Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V"
                  u"|「説明」#tavrel|https://example.org|failure_share_3.png|1",
                  u"AlertViewAndroid.createInstance ()Ljava/lang/Object;",
                  u"AlertViewAndroid.showAlertView (Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;"
                  u"Ljava/lang/String;I)V||失敗|2|再試行|キャンセル|0",
                  u"AdUtils.initAd ()V",
                  u"AdUtils.getBannerWidth ()I",
                  u"AdUtils.showWallAmoad ()V",
                  u"AppActivity.showWallAdcrops ()V",
                  u"AdUtils.showWallMTBurn ()V",
                  u"AdUtils.showUnityAdsMovie ()Z",
              }));
    // The width comes from getBannerWidth, which initPlatform calls right after initAd.
    EXPECT_EQ(AppCommon::shareAppCommon()->getResolutionWidth(), 720.0f) << "the banner width Java reported";
}

TEST_F(GameOnJvmTest, CallbacksFromJavaThreadsArriveOnTheEngineThread) {
    // The test's thread plays the engine thread. Each callback notes the thread it ran on, so the
    // comparisons below check where it arrived as well as what arrived.
    const std::thread::id engineThread = std::this_thread::get_id();
    std::vector<std::pair<int, std::thread::id>> shareEnds;  // kind (-1 without one), thread
    engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        "share_end", [&shareEnds](engine::EventCustom* event) {
            const auto* kind = static_cast<int*>(event->getUserData());
            // The event may come without data, which is noted as -1 so that it stays apart from
            // the kinds 0 and 1.
            shareEnds.emplace_back(kind ? *kind : -1, std::this_thread::get_id());
        });
    std::vector<std::pair<int, std::thread::id>> clicks;
    auto* alerts = AlertViewManager::getInstance();
    alerts->showAlertView(
        "", "m",
        [&clicks](AlertViewManager::ButtonType type) { clicks.emplace_back(type, std::this_thread::get_id()); },
        AlertViewManager::Two, "a", "b");
    // The manager keeps its own dialog object, so the test makes another and gives it the same
    // alert id; a press on it then counts as a click on the alert above.
    const auto dialog = bridge_->callStaticObject(kAlert, "createInstance", "()Ljava/lang/Object;");
    bridge_->callVoid(dialog, "showAlertView",
                      "(Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;Ljava/lang/String;I)V",
                      {std::string(""), std::string("m"), 2, std::string("a"), std::string("b"), alerts->nextId() - 1});

    bridge_->callVoid(dialog, "press", "(I)V", {1});  // from a Java thread
    // By the time these calls return, Java must have handed over its callbacks, because a single
    // frame is stepped for them below.
    bridge_->callStaticVoid(kShare, "finishTwitter", "()V");
    bridge_->callStaticVoid(kShare, "finishFaceBook", "()V");
    EXPECT_TRUE(shareEnds.empty()) << "posted to the engine thread, not run on Java's";
    EXPECT_TRUE(clicks.empty());
    // Called last but heard first: it runs on the calling thread and dispatches at once, while the
    // other two wait for the frame. That is why -1 leads the expected list.
    bridge_->callStaticVoid(kActivity, "finishHintShare", "()V");  // on the GL thread: at once
    ASSERT_EQ(shareEnds.size(), 1u);

    frame();
    EXPECT_EQ(shareEnds,
              (std::vector<std::pair<int, std::thread::id>>{{-1, engineThread}, {0, engineThread}, {1, engineThread}}));
    EXPECT_EQ(clicks, (std::vector<std::pair<int, std::thread::id>>{{1, engineThread}}));

    // The alert's callback is gone after the first click, so a second press with the same id finds
    // nothing to call.
    bridge_->callVoid(dialog, "press", "(I)V", {0});
    frame();
    EXPECT_EQ(clicks.size(), 1u) << "a click is reported once";
}

TEST_F(GameOnJvmTest, TheActivitysBackKeyReachesTheScreensAsTheEnginesBackKey) {
    std::vector<std::pair<bool, std::thread::id>> heard;  // pressed, thread
    auto* keys = engine::EventListenerKeyboard::create();
    // Makes one handler for each direction. The flag is captured by value because the outer call
    // has returned by the time a key arrives; the list is captured by reference and lives until
    // the test ends.
    const auto note = [&heard](bool pressed) {
        return [&heard, pressed](engine::KeyCode key, engine::Event*) {
            if (key == engine::KeyCode::KEY_BACK) heard.emplace_back(pressed, std::this_thread::get_id());
        };
    };
    keys->onKeyPressed = note(true);
    keys->onKeyReleased = note(false);
    // A fixed priority ties the listener to no node, which suits a test that runs no scene.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(keys, 1);

    std::thread activity([this] {
        JNIEnv* env = nullptr;
        // A thread started by the program has no JNI environment until it attaches, and env_
        // belongs to the test's thread and may not be used here.
        vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr);
        env->CallStaticVoidMethod(env->FindClass(kActivity),
                                  env->GetStaticMethodID(env->FindClass(kActivity), "pressBack", "()V"));
        // An attached thread has to detach before it ends.
        vm_->DetachCurrentThread();
    });
    // After the join the key has surely been sent, so the empty list means that it is waiting for
    // a frame and not that it is late.
    activity.join();
    EXPECT_TRUE(heard.empty()) << "queued for the engine thread";
    frame();
    const std::thread::id engineThread = std::this_thread::get_id();
    // One frame delivers both halves of the key, the press before the release.
    EXPECT_EQ(heard, (std::vector<std::pair<bool, std::thread::id>>{{true, engineThread}, {false, engineThread}}));
}

TEST_F(GameOnJvmTest, AnUnavailableVideoDispatchesNothingAndSaysSo) {
    setVideoAvailable(false);
    int events = 0;
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // Both events belong to a film that was shown; listening to the two makes sure that neither
    // goes out when Java reports none.
    for (const char* name : {"call_UnityAds", "share_end"}) {
        dispatcher->addCustomEventListener(name, [&events](engine::EventCustom*) { ++events; });
    }
    NativeCodeLauncher::startAdMovie();
    // Java is still asked: it is its answer, not a check made beforehand, that leads to the
    // message box.
    EXPECT_EQ(javaHeard(), std::vector<std::u16string>{u"AdUtils.showUnityAdsMovie ()Z"});
    EXPECT_EQ(events, 0);
    ASSERT_NE(engine::MessageBoxDialog::getCurrent(), nullptr);
    EXPECT_EQ(engine::MessageBoxDialog::getCurrent()->getTitle(), "エラー");
}

TEST_F(GameOnJvmTest, TheKillMethodSchedulesTheRemindersAndEndsTheLoop) {
    AppDelegate app;
    bridge_->callStaticVoid(kActivity, "kill", "()V");
    // Reading the record empties it, so it is kept in a variable for the checks that follow.
    const auto heard = javaHeard();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0], u"AppActivity.showLocalNotification (Ljava/lang/String;II)V|vod「とっとと支度しな！」|86400|1");
    EXPECT_EQ(
        heard[1],
        u"AppActivity.showLocalNotification (Ljava/lang/String;II)V|vod「グズグズしてると置いてくよ！」|172800|2");
    // No frame is stepped in this test, so the Director must already be marked as ended when the
    // kill call returns.
    EXPECT_TRUE(engine::Director::getInstance()->isEnded());
}

}  // namespace
