/*
 * Drives DesktopJavaBridge both directly and through the process-wide JavaBridge, and compares
 * what it keeps in memory with the JSON lines it writes. Calls go in by class, method and
 * signature; a known one is recorded, and some also open an alert, show a share sheet or call back
 * through the installed NativeEntryPoints. The installed bridge and entry points are global, so
 * the fixture clears them after each test.
 */
#include "DesktopJavaBridge.h"
#include "JavaCallJson.h"
#include "NativeEntryPoints.h"
#include "engine/core/Utf8.h"

#include "../support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <unistd.h>

using java::DesktopJavaBridge;
using java::JavaBridge;
using java::JavaCall;

namespace {

const char* kActivity = "com/velko/qid/AppActivity";
const char* kAlert = "com/velko/qid/AlertViewAndroid";
const char* kAlertSignature = "(Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;Ljava/lang/String;I)V";

// Gives a test its own folder name and undoes the global installs afterwards. SetUp only deletes
// leftovers and does not create the folder, so a bridge that records to a file has to make it.
class DesktopJavaBridgeTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel runs apart, and the test name keeps tests within one
        // process apart.
        dir_ = std::filesystem::temp_directory_path() / ("tavrel-java-" + std::to_string(::getpid()) + "-" +
                                                         testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
    }
    void TearDown() override {
        // Entry points installed by the tests capture locals by reference, so they must be gone
        // before another test can trigger them.
        JavaBridge::install(nullptr);
        java::installNativeEntryPoints({});
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;
};

// Returns the lines without their newlines, and an empty list if the file cannot be opened. A last
// line without a newline counts too, so a half-written record would show up as an extra line.
std::vector<std::string> readLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

TEST_F(DesktopJavaBridgeTest, RecordsKnownCallsInMemoryAndAsJsonLines) {
    // Two folder levels are missing here, which shows that the bridge creates parents and not just
    // the last folder.
    const auto records = dir_ / "sub" / "java-calls.jsonl";
    auto bridge = std::make_shared<DesktopJavaBridge>(records);
    JavaBridge::install(bridge);
    auto& java = JavaBridge::instance();

    java.callStaticVoid(kActivity, "showLocalNotification", "(Ljava/lang/String;II)V",
                        {std::string("vod「とっとと支度しな！」"), 86400, 1});
    java.callStaticVoid(kActivity, "sendScreenName", "(Ljava/lang/String;)V", {std::string("a/b")});

    const std::vector<JavaCall> expected = {
        {kActivity,
         "showLocalNotification",
         "(Ljava/lang/String;II)V",
         {std::string("vod「とっとと支度しな！」"), 86400, 1}},
        {kActivity, "sendScreenName", "(Ljava/lang/String;)V", {std::string("a/b")}},
    };
    EXPECT_EQ(bridge->calls(), expected);

    // The bridge is still alive at this point, so a call must have reached the file by the time it
    // returned, not only when the bridge is destroyed.
    const auto lines = readLines(records);
    ASSERT_EQ(lines.size(), 2u);
    picojson::value first;
    ASSERT_EQ(picojson::parse(first, lines[0]), "");
    // Parsing and serializing again puts both sides in the same form, so spacing or key order in
    // the file does not matter.
    EXPECT_EQ(first.serialize(), java::toJson(expected[0]).serialize());
    EXPECT_EQ(first.get("args").get(1).get<double>(), 86400);
}

TEST_F(DesktopJavaBridgeTest, TheRecordStaysUtf8WhateverBytesACallHeld) {
    const auto records = dir_ / "java-calls.jsonl";
    auto bridge = std::make_shared<DesktopJavaBridge>(records);
    JavaBridge::install(bridge);
    // The first run holds five bad bytes: ff, fe and the overlong sequence e0 80 80. Then comes a
    // genuine U+FFFD (ef bf bd), and last a three-byte sequence cut off after two bytes. That
    // gives five, one and two replacement characters, with the spaces between them kept.
    JavaBridge::instance().callStaticVoid(kActivity, "sendScreenName", "(Ljava/lang/String;)V",
                                          {std::string("\xff\xfe\xe0\x80\x80 \xef\xbf\xbd \xe3\x81")});

    const auto lines = readLines(records);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(engine::Utf8::isValid(lines[0])) << lines[0];
    picojson::value call;
    ASSERT_EQ(picojson::parse(call, lines[0]), "");
    // Each byte of a malformed sequence is one U+FFFD, as everywhere text is decoded; a
    // U+FFFD that was there stays one.
    EXPECT_EQ(call.get("args").get(0).get<std::string>(), "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD \uFFFD \uFFFD\uFFFD");
}

// A full disk (here a file-size limit, which cuts the line in flight short) costs the calls
// made while it lasts, with one line saying so; the record goes on once there is room, and
// every line on file is still a whole document.
TEST_F(DesktopJavaBridgeTest, AFailedWriteIsReportedOnceAndTheRecordGoesOn) {
    const auto records = dir_ / "java-calls.jsonl";
    auto bridge = std::make_shared<DesktopJavaBridge>(records);
    JavaBridge::install(bridge);
    auto& java = JavaBridge::instance();
    // Returns nothing of the outcome: a failed write is not reported to the caller, only on stderr
    // and in the file.
    const auto screen = [&java](const std::string& name) {
        java.callStaticVoid(kActivity, "sendScreenName", "(Ljava/lang/String;)V", {name});
    };
    // Long enough that the limit leaves room for the captured log, which it limits too.
    screen("before" + std::string(4000, '.'));

    testing::internal::CaptureStderr();
    {
        // Eight bytes of the next line still fit, so the write starts and is cut short. Those
        // eight bytes must be taken off again, or the line for "after" would be glued to them and
        // no longer parse.
        FileSizeLimit limit(std::filesystem::file_size(records) + 8);
        screen("while the disk is full");
        screen("still full");
    }
    const std::string whileFull = testing::internal::GetCapturedStderr();
    // A second capture separates the message about recovery from the one about the failure.
    testing::internal::CaptureStderr();
    screen("after");
    const std::string after = testing::internal::GetCapturedStderr();

    // Two calls failed but only one newline was logged, so the second failure was silent.
    EXPECT_EQ(std::count(whileFull.begin(), whileFull.end(), '\n'), 1) << whileFull;
    EXPECT_NE(whileFull.find("cannot write " + records.string() + " (File too large)"), std::string::npos) << whileFull;
    EXPECT_NE(after.find("can be written again; 2 calls were not recorded"), std::string::npos) << after;
    // The list in memory keeps the two lost calls as well. The file therefore holds calls 0 and 3
    // of the four, which is what the two comparisons below rely on.
    EXPECT_EQ(bridge->calls().size(), 4u);
    const auto lines = readLines(records);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], java::toJson(bridge->calls()[0]).serialize());
    EXPECT_EQ(lines[1], java::toJson(bridge->calls()[3]).serialize());
}

TEST_F(DesktopJavaBridgeTest, UnknownMethodsAreSilentNoOps) {
    // Built without a path, the bridge keeps its calls in memory only.
    auto bridge = std::make_shared<DesktopJavaBridge>();
    auto& java = *bridge;
    EXPECT_FALSE(java.hasStaticMethod("com/velko/qid/AdUtils", "getBannerWidth", "()I"));
    // An unresolved call yields the zero value of its return type: 0 here, null for an object and
    // nothing for void. Callers cannot tell this from a real 0, which is why hasStaticMethod
    // exists beside it.
    EXPECT_EQ(java.callStaticInt("com/velko/qid/AdUtils", "getBannerWidth", "()I"), 0);
    // A known name with another signature does not resolve either.
    java.callStaticVoid(kActivity, "sendScreenName", "()V");
    EXPECT_EQ(java.callStaticObject("no/such/Class", "createInstance", "()Ljava/lang/Object;"), nullptr);
    // A null object has no class to look the method up in, so even a valid method name and
    // signature do nothing and leave no record.
    java.callVoid(nullptr, "showAlertView", kAlertSignature, {});
    EXPECT_TRUE(bridge->calls().empty());
}

// Relies on no bridge being installed, which TearDown ensures after the other tests. instance()
// must still return something that can be called.
TEST_F(DesktopJavaBridgeTest, WithoutAnInstalledBridgeEverythingIsANoOp) {
    auto& java = JavaBridge::instance();
    EXPECT_FALSE(java.callStaticBool("com/velko/qid/AdUtils", "showUnityAdsMovie", "()Z"));
    EXPECT_EQ(java.callStaticObject(kAlert, "createInstance", "()Ljava/lang/Object;"), nullptr);
}

TEST_F(DesktopJavaBridgeTest, HasNoVideoAd) {
    // A known method that answers false differs from an unknown one: hasStaticMethod is true and
    // the call is recorded.
    DesktopJavaBridge bridge;
    EXPECT_TRUE(bridge.hasStaticMethod("com/velko/qid/AdUtils", "showUnityAdsMovie", "()Z"));
    EXPECT_FALSE(bridge.callStaticBool("com/velko/qid/AdUtils", "showUnityAdsMovie", "()Z"));
    EXPECT_EQ(bridge.calls().size(), 1u);
}

TEST_F(DesktopJavaBridgeTest, AnAlertStaysOpenUntilAnsweredAndReportsItsClickOnce) {
    std::vector<std::pair<int, int>> clicks;
    java::NativeEntryPoints entries;
    entries.alertClicked = [&](int button, int id) { clicks.emplace_back(button, id); };
    java::installNativeEntryPoints(entries);

    DesktopJavaBridge bridge;
    // The returned object stands for the Java instance. Passing it back to callVoid is what lets
    // the bridge find the class for a call that names only the method.
    const auto dialog = bridge.callStaticObject(kAlert, "createInstance", "()Ljava/lang/Object;");
    ASSERT_NE(dialog, nullptr);
    // The fifth argument comes back as button2 and the sixth as the alert's id, the number the
    // click is later reported with.
    bridge.callVoid(dialog, "showAlertView", kAlertSignature,
                    {std::string(""), std::string("データのダウンロードに失敗しました"), 2, std::string("再試行"),
                     std::string("キャンセル"), 7});

    ASSERT_TRUE(bridge.openAlert().has_value());
    EXPECT_EQ(bridge.openAlert()->button2, "キャンセル");
    EXPECT_EQ(bridge.openAlert()->id, 7);
    // The instance call is recorded under the object's class.
    EXPECT_EQ(bridge.calls().back().className, kAlert);
    EXPECT_EQ(bridge.calls().back().method, "showAlertView");

    // The first answer closes the alert and reports button 1 with id 7. The second finds no open
    // alert, so no pair {0, 7} is added.
    bridge.answerAlert(1);
    bridge.answerAlert(0);
    EXPECT_FALSE(bridge.openAlert().has_value());
    EXPECT_EQ(clicks, (std::vector<std::pair<int, int>>{{1, 7}}));
}

TEST_F(DesktopJavaBridgeTest, OnlyAHintShareEndsAtOnce) {
    int hintShares = 0;
    java::NativeEntryPoints entries;
    entries.displayHintText = [&] { ++hintShares; };
    java::installNativeEntryPoints(entries);

    DesktopJavaBridge bridge;
    const char* signature = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V";
    // A share of kind 0 must not call displayHintText, while kind 1 calls it before callStaticVoid
    // returns. The count is therefore read straight after each call, with no event loop to run.
    bridge.callStaticVoid(kActivity, "showShareAppList", signature,
                          {std::string("t"), std::string("u"), std::string("failure_3.png"), 0});
    EXPECT_EQ(hintShares, 0);
    bridge.callStaticVoid(kActivity, "showShareAppList", signature,
                          {std::string("t"), std::string("u"), std::string(""), 1});
    EXPECT_EQ(hintShares, 1);
}

TEST_F(DesktopJavaBridgeTest, APresenterSeesEveryShareSheetAsKept) {
    DesktopJavaBridge bridge;
    std::vector<std::string> shown;
    // The presenter is given the share after its arguments are unpacked, so these strings show the
    // bridge's reading of them rather than the raw call.
    bridge.setSharePresenter([&](const DesktopJavaBridge::Share& share) {
        shown.push_back(share.text + "|" + share.url + "|" + share.image + "|" + std::to_string(share.kind));
    });
    const char* signature = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V";
    bridge.callStaticVoid(kActivity, "showShareAppList", signature,
                          {std::string("t"), std::string("u"), std::string("failure_share_3.png"), 0});
    // One argument is passed where the signature names four. The missing strings read as empty and
    // the missing number as 0, giving "only text|||0".
    bridge.callStaticVoid(kActivity, "showShareAppList", signature, {std::string("only text")});
    EXPECT_EQ(shown, (std::vector<std::string>{"t|u|failure_share_3.png|0", "only text|||0"}));
}
