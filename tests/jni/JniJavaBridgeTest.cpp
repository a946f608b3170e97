#include "JniJavaBridge.h"
#include "NativeEntryPoints.h"
#include "TestJvm.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char* kActivity = "com/velko/qid/AppActivity";
const char* kAdUtils = "com/velko/qid/AdUtils";
const char* kAlert = "com/velko/qid/AlertViewAndroid";

// The helpers read Java fields through env_ directly, not through the bridge, so a bridge error
// cannot hide itself in the check.
class JniJavaBridgeTest : public testing::Test {
protected:
    void SetUp() override {
        vm_ = testjvm::start();
        // A fatal failure here makes gtest skip the test body, so no test runs with a null vm_.
        ASSERT_NE(vm_, nullptr);
        // A JNIEnv belongs to one thread. GetEnv succeeds because this thread is already attached,
        // having created the JVM.
        ASSERT_EQ(vm_->GetEnv(reinterpret_cast<void**>(&env_), JNI_VERSION_1_6), JNI_OK);
    }

    // A static field of a stand-in, as UTF-16.
    std::u16string stringField(const char* className, const char* field) {
        jclass owner = env_->FindClass(className);
        jfieldID id = env_->GetStaticFieldID(owner, field, "Ljava/lang/String;");
        auto text = static_cast<jstring>(env_->GetStaticObjectField(owner, id));
        std::u16string result;
        // A null field comes back as an empty string, so the caller cannot tell the two apart.
        if (text) {
            const jchar* chars = env_->GetStringChars(text, nullptr);
            result.assign(chars, chars + env_->GetStringLength(text));
            env_->ReleaseStringChars(text, chars);
        }
        return result;
    }
    int intField(const char* className, const char* field) {
        jclass owner = env_->FindClass(className);
        return env_->GetStaticIntField(owner, env_->GetStaticFieldID(owner, field, "I"));
    }

    JavaVM* vm_ = nullptr;
    JNIEnv* env_ = nullptr;
};

}  // namespace

TEST_F(JniJavaBridgeTest, PassesStringsBeyondTheBasicPlaneAndIntegers) {
    java::JniJavaBridge bridge(vm_);
    // The four escaped bytes are standard UTF-8 for U+1F600. JNI's own modified UTF-8 spells it as
    // two surrogates, so the field must end up holding D83D DE00.
    bridge.callStaticVoid(kActivity, "sendScreenName", "(Ljava/lang/String;)V",
                          {std::string("ヒント\xF0\x9F\x98\x80!")});
    EXPECT_EQ(stringField(kActivity, "lastScreenName"), u"ヒント\U0001F600!");

    // Broken UTF-8 from a downloaded text becomes replacement characters, one a byte, not
    // a crash.
    testjvm::takeCalls(env_);
    // The literal is split because a hex escape would swallow the following b as another digit.
    // FF, and E3 81 cut short of its third byte, make three bad bytes and so three U+FFFD.
    bridge.callStaticVoid(kActivity, "showLocalNotification", "(Ljava/lang/String;II)V",
                          {std::string("a\xFF"
                                       "b\xE3\x81"),
                           86400, 2});
    EXPECT_EQ(testjvm::takeCalls(env_),
              std::vector<std::u16string>{
                  u"AppActivity.showLocalNotification (Ljava/lang/String;II)V|a\uFFFDb\uFFFD\uFFFD|86400|2"});
}

TEST_F(JniJavaBridgeTest, ReturnsResultsAndCallsInstanceMethodsOnReturnedObjects) {
    java::JniJavaBridge bridge(vm_);
    EXPECT_TRUE(bridge.callStaticBool(kAdUtils, "showUnityAdsMovie", "()Z"));
    EXPECT_EQ(bridge.callStaticInt(kAdUtils, "getBannerWidth", "()I"), 720);

    const auto dialog = bridge.callStaticObject(kAlert, "createInstance", "()Ljava/lang/Object;");
    ASSERT_NE(dialog, nullptr);
    // The dialog was returned as a plain Object, which has no showAlertView, so the method must be
    // looked up on the object's actual class.
    bridge.callVoid(dialog, "showAlertView",
                    "(Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;Ljava/lang/String;I)V",
                    {std::string(""), std::string("失敗"), 2, std::string("再試行"), std::string("キャンセル"), -1});
    EXPECT_EQ(stringField(kAlert, "lastMessage"), u"失敗|2|再試行|キャンセル");
    EXPECT_EQ(intField(kAlert, "lastId"), -1);
}

TEST_F(JniJavaBridgeTest, WhatCannotBeFoundOrThrowsIsASilentNoOp) {
    java::JniJavaBridge bridge(vm_);
    struct Case {
        const char* className;
        const char* method;
        const char* signature;
    };
    // The last row names a method that exists, but JNI matches the whole signature, return type
    // included, so ()Z does not find ()I.
    const Case missing[] = {
        {"com/velko/qid/NoSuchClass", "initAd", "()V"},
        {kAdUtils, "noSuchMethod", "()V"},
        {kAdUtils, "getBannerWidth", "()Z"},  // wrong signature
    };
    for (const Case& c : missing) {
        SCOPED_TRACE(std::string(c.className) + "." + c.method + c.signature);
        EXPECT_FALSE(bridge.hasStaticMethod(c.className, c.method, c.signature));
        EXPECT_FALSE(bridge.callStaticBool(c.className, c.method, c.signature));
        EXPECT_EQ(bridge.callStaticInt(c.className, c.method, c.signature), 0);
        // A failed JNI lookup leaves a Java exception pending, and most JNI calls are forbidden
        // until it is cleared.
        EXPECT_FALSE(env_->ExceptionCheck());
    }
    // Proves failNow is found, so the next call tests a throwing method and not another failed
    // lookup.
    EXPECT_TRUE(bridge.hasStaticMethod(kAdUtils, "failNow", "()V"));
    bridge.callStaticVoid(kAdUtils, "failNow", "()V");  // throws in Java
    EXPECT_FALSE(env_->ExceptionCheck());
    EXPECT_TRUE(bridge.callStaticBool(kAdUtils, "showUnityAdsMovie", "()Z")) << "still usable";
}

namespace {

// The exported entry points, bound to the Java classes' native methods as a JVM binds them
// when the game's library is loaded.
void bindNatives(JNIEnv* env) {
    const auto bind = [env](const char* className, const char* name, const char* signature, void* function) {
        // JNINativeMethod has non-const char pointers, hence the casts. Registration fails unless
        // the class declares a native method with exactly this name and signature.
        JNINativeMethod method{const_cast<char*>(name), const_cast<char*>(signature), function};
        ASSERT_EQ(env->RegisterNatives(env->FindClass(className), &method, 1), JNI_OK) << name;
    };
    bind(kActivity, "displaHintText", "()V", reinterpret_cast<void*>(&Java_com_velko_qid_AppActivity_displaHintText));
    bind(kAlert, "onClickCallback", "(II)V",
         reinterpret_cast<void*>(&Java_com_velko_qid_AlertViewAndroid_onClickCallback));
    bind("com/velko/qid/ShareUtils", "shareEndTwitter", "()V",
         reinterpret_cast<void*>(&Java_com_velko_qid_ShareUtils_shareEndTwitter));
    bind("com/velko/qid/ShareUtils", "shareEndFaceBook", "()V",
         reinterpret_cast<void*>(&Java_com_velko_qid_ShareUtils_shareEndFaceBook));
}

}  // namespace

TEST_F(JniJavaBridgeTest, JavaReachesTheEntryPointsTheGameInstalled) {
    std::vector<std::string> heard;
    java::NativeEntryPoints entries;
    entries.displayHintText = [&] { heard.push_back("hint"); };
    entries.alertClicked = [&](int button, int id) {
        heard.push_back("click " + std::to_string(button) + " " + std::to_string(id));
    };
    entries.shareEndTwitter = [&] { heard.push_back("twitter"); };
    entries.shareEndFaceBook = [&] { heard.push_back("facebook"); };
    java::installNativeEntryPoints(entries);
    bindNatives(env_);

    java::JniJavaBridge bridge(vm_);
    bridge.callStaticVoid(kActivity, "finishHintShare", "()V");
    const auto dialog = bridge.callStaticObject(kAlert, "createInstance", "()Ljava/lang/Object;");
    bridge.callVoid(dialog, "showAlertView",
                    "(Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;Ljava/lang/String;I)V",
                    {std::string(""), std::string("m"), 2, std::string("a"), std::string("b"), 7});
    // Button 1 is pressed on the dialog shown with id 7, so the handler hears "click 1 7".
    bridge.callVoid(dialog, "press", "(I)V", {1});
    bridge.callStaticVoid("com/velko/qid/ShareUtils", "finishTwitter", "()V");
    bridge.callStaticVoid("com/velko/qid/ShareUtils", "finishFaceBook", "()V");
    // The handlers refer to heard, a local of this test, so an empty set replaces them before it
    // goes out of scope.
    java::installNativeEntryPoints({});

    EXPECT_EQ(heard, (std::vector<std::string>{"hint", "click 1 7", "twitter", "facebook"}));
}
