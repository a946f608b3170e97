// The remote configuration: checking and applying documents, and the title's download
// against a real HTTP server on the loopback interface.
#include "../support/LoopbackHttpServer.h"
#include "StageFixture.h"

#include "app/AlertViewManager.h"
#include "app/NativeCodeLauncher.h"
#include "app/jsonManager.h"
#include "menus/StageSelectScene.h"
#include "menus/initScene.h"

#include "DesktopJavaBridge.h"
#include "JavaBridge.h"
#include "engine/services/HttpClient.h"

#include <picojson.h>

#include <functional>
#include <memory>

namespace {

// The loopback server is given its answers under this path, so it must equal the path the
// configuration asks for. Otherwise every download would end in a 404.
constexpr const char* kPath = "/tavrel/json/android.json";

// Numbering starts at 1 while list positions start at 0: strings("hint ", 12) holds "hint 12" at
// index 11.
picojson::array strings(const std::string& stem, int count) {
    picojson::array list;
    for (int i = 1; i <= count; ++i) list.emplace_back(stem + std::to_string(i));
    return list;
}

// The weights 1, 2 and 3 follow the order of the arguments, so two mixed-up keys show as wrong
// values. They are doubles because that is how picojson holds numbers.
picojson::object weights(const char* a, const char* b, const char* c) {
    picojson::object object;
    object[a] = picojson::value(1.0);
    object[b] = picojson::value(2.0);
    object[c] = picojson::value(3.0);
    return object;
}

// A complete document, which a test may change before it is written out.
picojson::object document() {
    picojson::object doc;
    doc["share_text"] = picojson::value("#share");
    doc["share_url"] = picojson::value("https://example.com/");
    doc["tutorial_loop_index"] = picojson::value(2.0);
    doc["hint"] = picojson::value(strings("hint ", 12));
    doc["fail_title"] = picojson::value(strings("title ", 12));
    doc["fail_desc"] = picojson::value(strings("desc ", 12));
    doc["tutorial"] = picojson::value(strings("line ", 6));
    doc["enable"] = picojson::value(true);
    // One key stands in both weight objects, and the configuration has to keep its two values
    // apart.
    doc["wall_ad"] = picojson::value(weights("amoad", "adcrops", "mtburn"));
    doc["pop_ad"] = picojson::value(weights("nend", "imobile", "mtburn"));
    return doc;
}

// Written without extra white space, so the text begins with its opening brace. withExtra() relies
// on that when it replaces the first character.
std::string text(const picojson::object& doc) { return picojson::value(doc).serialize(); }

// Every call changes its own fresh document, so one case cannot affect another.
std::string changed(const std::function<void(picojson::object&)>& change) {
    picojson::object doc = document();
    change(doc);
    return text(doc);
}

// One shared instance serves all the tests, so whatever a test sets on it lasts until it is set
// back.
jsonManager* config() { return jsonManager::shareJsonManager(); }

std::string repeated(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// Characters of three bytes each, so that a length in bytes and one in characters differ.
std::string repeatedJapanese(int characters) { return repeated("\u3042", characters); }

// The complete document with one more key holding `value` (JSON text).
std::string withExtra(const std::string& value) { return text(document()).replace(0, 1, "{\"extra\":" + value + ","); }

// Eleven ordinary entries plus the given one keep the usual length of twelve, which leaves the
// last text as the only possible ground for a refusal.
std::string withDesc(const std::string& description) {
    return changed([&](auto& d) {
        auto list = strings("desc ", 11);
        list.emplace_back(description);
        d["fail_desc"] = picojson::value(list);
    });
}

// Documents the configuration must refuse as a whole.
struct BadDocument {
    // Shown in the trace of a failing case, as the body itself may be huge or unprintable.
    const char* what;
    std::string body;
};

// Apart from the first two, every body starts from the complete document and departs from it in
// one place, so a refusal can be put down to that place. The pair nesting comes to 33 arrays and
// 33 objects, 66 levels before the document itself is counted.
std::vector<BadDocument> badDocuments() {
    return {
        {"not JSON", "<html>sorry</html>"},
        {"a list at the top", "[1, 2]"},
        {"a missing key", changed([](auto& d) { d.erase("fail_desc"); })},
        {"a string for a number", changed([](auto& d) { d["tutorial_loop_index"] = picojson::value("2"); })},
        {"a number beyond int", changed([](auto& d) { d["tutorial_loop_index"] = picojson::value(3e9); })},
        {"a number in a text list", changed([](auto& d) {
             // The list keeps its twelve entries and only the last has the wrong type, so checking
             // the first entry or the length would not be enough.
             auto list = strings("hint ", 11);
             list.emplace_back(12.0);
             d["hint"] = picojson::value(list);
         })},
        {"a text for the ads switch", changed([](auto& d) { d["enable"] = picojson::value("yes"); })},
        {"a weight missing",
         changed([](auto& d) { d["wall_ad"] = picojson::value(weights("amoad", "adcrops", "x")); })},
        {"weights not an object", changed([](auto& d) { d["pop_ad"] = picojson::value(1.0); })},
        {"a number past a double",
         [] {
             // A picojson value cannot hold infinity, so 1e999 cannot be built as a number. An
             // ordinary number is written first and its six digits are then replaced in the
             // finished text.
             std::string body = changed([](auto& d) { d["tutorial_loop_index"] = picojson::value(123456.0); });
             return body.replace(body.find("123456"), 6, "1e999");
         }()},
        // The reader recurses once per level and never counts objects: the stack would run out.
        {"objects nested 20000 deep", withExtra(repeated("{\"a\":", 20000) + "0" + repeated("}", 20000))},
        {"objects and arrays nested past 64", withExtra(repeated("[{\"a\":", 33) + "0" + repeated("}]", 33))},
        {"bytes that are not UTF-8", withDesc("\xff\xfe")},
        {"an overlong UTF-8 form", withDesc("\xc0\xaf")},
        {"a surrogate half in UTF-8", withDesc("\xed\xa0\x80")},
        {"a description longer than 200 characters", withDesc(repeatedJapanese(201))},
        {"a description of 300000 lines", withDesc(std::string(300000, '\n'))},
        {"a title longer than 40 characters", changed([](auto& d) {
             // The new title has 41 characters, one past the limit, and the list keeps its usual
             // length.
             auto list = strings("title ", 11);
             list.emplace_back(std::string(41, 'x'));
             d["fail_title"] = picojson::value(list);
         })},
        {"a share text longer than 500 characters",
         changed([](auto& d) { d["share_text"] = picojson::value(std::string(501, 'x')); })},
    };
}

}  // namespace

class ConfigurationTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        bridge_ = std::make_shared<java::DesktopJavaBridge>();
        java::JavaBridge::install(bridge_);
        // The alert tests need both halves: the question goes out through the bridge, and the
        // chosen button comes back through these entry points.
        NativeCodeLauncher::installNativeEntryPoints();
        engine::HttpClientOptions options;
        options.totalTimeoutSeconds = 1;  // keeps the silent-server case short
        // The options belong to the client instance, which TearDown() destroys, so they are set
        // afresh for each test. The limit holds for good answers too: the loopback server has one
        // second to deliver them.
        engine::HttpClient::getInstance()->setOptions(options);
    }
    void TearDown() override {
        engine::HttpClient::destroyInstance();
        // The configuration object outlives the test, so a host or a keeping switch left changed
        // would carry over into the next one.
        config()->setConfigurationHost("");
        config()->setKeepsDownloadedDocument(true);
        java::JavaBridge::install(nullptr);
        StageFixture::TearDown();
    }

    static engine::UserDefault* store() { return engine::UserDefault::getInstance(); }

    // The title, with its download answered and delivered as the headless loop does it.
    initScene* openTitle(const std::string& host) {
        // The host must be set before the title is created and run, because the title then starts
        // its download by itself.
        config()->setConfigurationHost(host);
        auto* scene = initScene::createScene();
        director()->runWithScene(scene);
        answerDownloads();
        // The title is the first child of the scene that createScene() returns. Tests need the
        // layer and not the scene, as the layer knows whether the prompt is shown.
        return static_cast<initScene*>(scene->getChildren().at(0));
    }
    // Waiting brings the answer in, and the step then hands it to the title on the engine thread.
    // Without the step the title would still look as if it were downloading.
    static void answerDownloads() {
        engine::HttpClient::getInstance()->waitForInFlight();
        step();
    }
    // load() brings a document into memory but does not write the stored copy, so the copy is
    // written here. Loading first also proves the body valid, and a refused body is not stored.
    void storeGoodCopy(const std::string& body) {
        ASSERT_TRUE(config()->load(body.c_str()));
        store()->setStringForKey(jsonManager::kInitJsonKey, body);
    }

    std::shared_ptr<java::DesktopJavaBridge> bridge_;
};

TEST_F(ConfigurationTest, AValidDocumentReplacesEveryValueAndMarksTheConfigurationLoaded) {
    ASSERT_TRUE(config()->load(text(document()).c_str()));
    EXPECT_EQ(config()->shareText(), "#share");
    EXPECT_EQ(config()->shareUrl(), "https://example.com/");
    EXPECT_TRUE(config()->adsEnabled());
    EXPECT_EQ(config()->hints().size(), 12u);
    EXPECT_EQ(config()->tutorials().size(), 6u);
    const auto w = config()->adWeights();
    // The extra parentheses keep the preprocessor from reading the commas inside the braces as
    // further macro arguments.
    EXPECT_EQ((std::vector<int>{w.amoad, w.adcrops, w.wallMtburn, w.nend, w.imobile, w.popMtburn}),
              (std::vector<int>{1, 2, 3, 1, 2, 3}));
    // A successful load also sets this mark in the user defaults, which the test of refused
    // documents uses as evidence.
    EXPECT_TRUE(store()->getBoolForKey(jsonManager::kLocalSaveKey));

    // A second document replaces the lists, never merges; extra keys are ignored and
    // escaped line breaks kept.
    ASSERT_TRUE(config()->load(changed([](auto& d) {
                                   // Two entries replace twelve, so a merge would leave some of
                                   // the old ones behind.
                                   d["hint"] = picojson::value(strings("short ", 2));
                                   // The line break is written as an escape in the JSON text and
                                   // must come back as a real one. A list of one entry is
                                   // accepted, so the usual twelve are no requirement.
                                   d["fail_desc"] = picojson::value(picojson::array{picojson::value("a\nb")});
                                   d["extra"] = picojson::value(1.0);
                               }).c_str()));
    EXPECT_EQ(config()->hints(), (std::vector<std::string>{"short 1", "short 2"}));
    EXPECT_EQ(config()->failDesc(1), "a\nb");
}

TEST_F(ConfigurationTest, TheLoopIndexIsCutTowardZero) {
    const struct {
        double given;
        int stored;
    } cases[] = {{2.9, 2}, {-0.5, 0}, {-2.9, -2}, {2147483647.5, 2147483647}};
    // The last case lies above the largest int and is still accepted, because cutting its fraction
    // brings it back to 2147483647. The 3e9 among the bad documents stays out of range and is
    // refused.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        ASSERT_TRUE(
            config()->load(changed([&c](auto& d) { d["tutorial_loop_index"] = picojson::value(c.given); }).c_str()));
        EXPECT_EQ(config()->tutorialLoopIndex(), c.stored);
    }
}

TEST_F(ConfigurationTest, ABadDocumentChangesNothingAtAll) {
    const std::string good = text(document());
    for (const auto& bad : badDocuments()) {
        SCOPED_TRACE(bad.what);
        // The good document is loaded again for every case, so the values checked below are known
        // to be in memory before the bad one is tried.
        ASSERT_TRUE(config()->load(good.c_str()));
        // Cleared after the good load, which has just set it. A refused document that still set
        // the mark would then be seen.
        store()->setBoolForKey(jsonManager::kLocalSaveKey, false);
        // The check alone and the load must agree: load() may not accept what isValidDocument()
        // turns down.
        EXPECT_FALSE(jsonManager::isValidDocument(bad.body));
        EXPECT_FALSE(config()->load(bad.body.c_str()));
        EXPECT_EQ(config()->hints().size(), 12u);
        EXPECT_EQ(config()->shareText(), "#share");
        EXPECT_FALSE(store()->getBoolForKey(jsonManager::kLocalSaveKey));
    }
}

// The deepest accepted nesting is 31 pairs of array and object, 62 levels, with the inner list and
// the document itself making 64.
TEST_F(ConfigurationTest, TextsAtTheirLimitsAreAccepted) {
    // The document itself is the first of the 64 levels.
    EXPECT_TRUE(jsonManager::isValidDocument(withExtra(repeated("[{\"a\":", 31) + "[0]" + repeated("}]", 31))));
    // These 200 characters take 600 bytes, so a limit measured in bytes would wrongly refuse them.
    EXPECT_TRUE(jsonManager::isValidDocument(withDesc(repeatedJapanese(200))));
    // U+FFFD is also what decoders put in place of broken bytes, so a genuine one must not be
    // taken for an error. The second character covers the four-byte form.
    EXPECT_TRUE(jsonManager::isValidDocument(withDesc("\xef\xbf\xbd \xf0\x9f\x98\x80")));  // U+FFFD, U+1F600
    // The address is 20 characters long before the filler, so 2028 more bring it to 2048.
    EXPECT_TRUE(jsonManager::isValidDocument(
        changed([](auto& d) { d["share_url"] = picojson::value("https://example.com/" + std::string(2028, 'a')); })));
}

TEST_F(ConfigurationTest, ListEntriesOutsideTheListsAreEmptyTexts) {
    ASSERT_TRUE(
        config()->load(changed([](auto& d) { d["fail_title"] = picojson::value(strings("title ", 3)); }).c_str()));
    EXPECT_EQ(config()->failTitle(1), "title 1");
    EXPECT_EQ(config()->failTitle(3), "title 3");
    // Patterns count from 1, so a list of three covers 1 to 3. The values 0 and 4 lie just outside
    // it, and 12 would be valid only in a list of the usual length.
    for (const int pattern : {0, 4, 12, 13, -1}) EXPECT_EQ(config()->failTitle(pattern), "") << pattern;
    // Hints count from 0, unlike the failure titles, so index 11 is the twelfth and last.
    EXPECT_EQ(config()->hintText(11), "hint 12");
    EXPECT_EQ(config()->hintText(12), "");
    EXPECT_EQ(config()->hintText(-1), "");
    // The tutorial has six lines at 0 to 5, so 6 is the first index past the end.
    EXPECT_EQ(config()->tutorialLine(6), "");
}

TEST_F(ConfigurationTest, AGoodDownloadIsStoredLoadedAndOpensThePrompt) {
    LoopbackHttpServer server;
    // This text occurs in no other document of the test, so finding it later proves that the
    // downloaded one is in use.
    const std::string body = changed([](auto& d) { d["share_text"] = picojson::value("fresh"); });
    server.answer(kPath, {"200 OK", body});
    auto* title = openTitle(server.host());
    EXPECT_EQ(server.requestsFor(kPath), 1);
    EXPECT_TRUE(title->isPromptShown());
    EXPECT_EQ(config()->source(), jsonManager::Source::Download);
    EXPECT_EQ(config()->shareText(), "fresh");
    // The stored copy is the body exactly as it was received, not a version written out again from
    // the parsed values.
    EXPECT_EQ(store()->getStringForKey(jsonManager::kInitJsonKey), body);
    EXPECT_TRUE(store()->getBoolForKey(jsonManager::kLocalSaveKey));
    EXPECT_FALSE(bridge_->openAlert());
}

// A host trusted for this visit only: its document is applied, and the copy a later failed
// download falls back to stays the one stored before (or none).
TEST_F(ConfigurationTest, ADocumentNotToBeKeptIsAppliedWithoutReplacingTheStoredCopy) {
    LoopbackHttpServer server;
    const std::string body = changed([](auto& d) { d["share_text"] = picojson::value("one visit"); });
    const std::string good = changed([](auto& d) { d["share_text"] = picojson::value("stored"); });
    server.answer(kPath, {"200 OK", body});
    // Both passes share the server and its answer and differ only in whether a copy was stored
    // beforehand.
    for (const bool storedBefore : {false, true}) {
        SCOPED_TRACE(storedBefore ? "stored copy" : "first start");
        engine::Director::reset();
        store()->setStringForKey(jsonManager::kInitJsonKey, "");
        // Also loads the "stored" text into memory, so "one visit" further down shows that the
        // download really replaced it.
        if (storedBefore) storeGoodCopy(good);
        config()->setKeepsDownloadedDocument(false);
        auto* title = openTitle(server.host());
        EXPECT_TRUE(title->isPromptShown());
        EXPECT_EQ(config()->source(), jsonManager::Source::Download);
        EXPECT_EQ(config()->shareText(), "one visit");
        // Holds in both passes: nothing is written where there was no copy, and an existing one is
        // left alone.
        EXPECT_EQ(store()->getStringForKey(jsonManager::kInitJsonKey), storedBefore ? good : "");
    }
}

// Every way a download can fail, on a first start (the alert) and after one good start
// (the stored copy, silently, and it stays as it was).
TEST_F(ConfigurationTest, AFailedDownloadFallsBackToTheStoredCopyOrAsksToRetry) {
    LoopbackHttpServer server;
    struct Case {
        std::string what;
        std::string host;
        LoopbackHttpServer::Answer answer;
        std::string reason;  // in the one line the failure logs
    };
    std::vector<Case> cases;
    // Each bad document is served with a good status, so the content check alone has to turn it
    // into a failed download.
    for (const auto& bad : badDocuments())
        cases.push_back({"200 with " + std::string(bad.what), "", {"200 OK", bad.body}, "not a valid configuration"});
    // The body is a valid document, so only the status can make this download fail.
    cases.push_back({"404", "", {"404 Not Found", text(document())}, "the server answered 404"});
    cases.push_back({"500", "", {"500 Internal Server Error", ""}, "the server answered 500"});
    // The third field makes the server keep silent, and the one-second limit set in SetUp() ends
    // the wait.
    cases.push_back({"no answer", "", {"200 OK", "", true}, "timed out"});
    // White space ahead of a JSON document is allowed, so the body would be valid if it were read
    // in full. Its padding alone is one byte over the cap of 1048576.
    cases.push_back({"over the size cap",
                     "",
                     {"200 OK", std::string(1024 * 1024 + 1, ' ') + text(document())},
                     "response body larger than 1048576 bytes"});
    cases.push_back({"refused", LoopbackHttpServer::refusingHost(), {}, "connect to"});
    const std::string good = changed([](auto& d) { d["share_text"] = picojson::value("stored"); });
    for (const bool storedBefore : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what + (storedBefore ? ", stored copy" : ", first start"));
            // The director and the stored values are put back before every case, otherwise the
            // copy or mark from an earlier case would decide how this one falls back.
            engine::Director::reset();
            store()->setBoolForKey(jsonManager::kLocalSaveKey, false);
            store()->setStringForKey(jsonManager::kInitJsonKey, "");
            if (storedBefore) {
                // The "stored" text is kept as the copy and then replaced in memory by the load
                // that follows. Reading "stored" at the end therefore proves that the copy was
                // loaded again.
                storeGoodCopy(good);
                ASSERT_TRUE(config()->load(text(document()).c_str()));  // something else in memory
            }
            server.answer(kPath, c.answer);
            // Capturing has to begin before the title opens, because the failure is logged while
            // its download is being answered.
            testing::internal::CaptureStderr();
            // A case that names its own host is sent there, and all the others go to the loopback
            // server.
            auto* title = openTitle(c.host.empty() ? server.host() : c.host);
            const std::string logged = testing::internal::GetCapturedStderr();
            const auto line = logged.find("the configuration download failed: ");
            ASSERT_NE(line, std::string::npos) << logged;
            // Searching on from just behind the first match shows that the failure is logged once
            // and not repeated.
            EXPECT_EQ(logged.find("the configuration download failed", line + 1), std::string::npos) << logged;
            // The search begins at the failure line, so the reason cannot be matched in something
            // logged earlier.
            EXPECT_NE(logged.find(c.reason, line), std::string::npos) << logged;
            EXPECT_EQ(title->isPromptShown(), storedBefore);
            // Prompt and alert exclude each other: a stored copy opens the prompt without a word,
            // and a first start brings the alert.
            EXPECT_EQ(bridge_->openAlert().has_value(), !storedBefore);
            EXPECT_EQ(store()->getStringForKey(jsonManager::kInitJsonKey), storedBefore ? good : "");
            if (storedBefore) {
                EXPECT_EQ(config()->source(), jsonManager::Source::Stored);
                EXPECT_EQ(config()->shareText(), "stored");
            }
            // The bridge serves every case of this test, so an alert left open would be mistaken
            // for one raised by the next case.
            if (bridge_->openAlert()) bridge_->answerAlert(AlertViewManager::Second);
        }
    }
}

TEST_F(ConfigurationTest, TheAlertRetriesAsOftenAsAskedAndCancelEndsTheGame) {
    LoopbackHttpServer server;
    openTitle(server.host());  // the server knows no such document: 404
    ASSERT_TRUE(bridge_->openAlert());
    // A copy, because the alert held by the bridge goes away when it is answered.
    const auto alert = *bridge_->openAlert();
    EXPECT_EQ(alert.title, "");
    EXPECT_EQ(alert.message, "データのダウンロードに失敗しました\n電波状態等を確認してください");
    EXPECT_EQ(alert.buttonCount, 2);
    EXPECT_EQ(alert.button1, "再試行");
    EXPECT_EQ(alert.button2, "キャンセル");
    for (int retry = 1; retry <= 2; ++retry) {
        bridge_->answerAlert(AlertViewManager::First);
        step();  // the click reaches the engine thread and sends again
        answerDownloads();
        // Opening the title already made one request, so the count is 2 after the first retry and
        // 3 after the second.
        EXPECT_EQ(server.requestsFor(kPath), 1 + retry);
        ASSERT_TRUE(bridge_->openAlert());
    }
    EXPECT_FALSE(director()->isEnded());
    bridge_->answerAlert(AlertViewManager::Second);
    // The cancel click takes effect on the engine thread, so the game has ended only after this
    // step.
    step();
    EXPECT_TRUE(director()->isEnded());
}

TEST_F(ConfigurationTest, ARetryThatSucceedsOpensThePrompt) {
    LoopbackHttpServer server;
    auto* title = openTitle(server.host());
    ASSERT_TRUE(bridge_->openAlert());
    EXPECT_FALSE(title->isPromptShown());
    // The server starts to answer only now, so the first attempt has failed and the retry of the
    // same title finds the document.
    server.answer(kPath, {"200 OK", text(document())});
    bridge_->answerAlert(AlertViewManager::First);
    // Without this step the click would not have sent the new request yet, and answerDownloads()
    // would have nothing to wait for.
    step();
    answerDownloads();
    EXPECT_TRUE(title->isPromptShown());
    EXPECT_FALSE(bridge_->openAlert());
}

TEST_F(ConfigurationTest, TheBundledDocumentIsTheDefaultHost) {
    config()->setConfigurationHost("");
    EXPECT_EQ(config()->documentUrl().rfind("file:///", 0), 0u) << config()->documentUrl();
    auto* title = openTitle("");
    EXPECT_TRUE(title->isPromptShown());
    // These counts check the bundled document itself, as no test document is involved here.
    EXPECT_EQ(config()->failTitles().size(), 12u);
    EXPECT_EQ(config()->failDescs().size(), 12u);
}

TEST_F(ConfigurationTest, OneTouchOnTheTitleOpensTheStageSelect) {
    auto* title = openTitle("");
    ASSERT_TRUE(title->isPromptShown());
    EXPECT_EQ(audio()->getCurrentBackgroundMusic(), "Title_BGM.mp3");
    const engine::Vec2 anywhere(100.0f, 900.0f);
    director()->getInputQueue()->pushTouchBegan(1, anywhere);
    director()->getInputQueue()->pushTouchBegan(2, anywhere);  // a second finger the same frame
    step();
    director()->getInputQueue()->pushTouchEnded(1, anywhere);
    director()->getInputQueue()->pushTouchEnded(2, anywhere);
    step();
    // The title and one stage select make two scenes. If the second finger had counted as well,
    // there would be three, and the sound would have played twice.
    EXPECT_EQ(director()->getSceneStack().size(), 2u);
    EXPECT_EQ(effectCount("SE_button.mp3"), 1);
    ASSERT_NE(dynamic_cast<StageSelectScene*>(director()->getRunningScene()->getChildren().at(0)), nullptr);

    director()->popScene();
    step();
    // Coming back clears the started state, which is why the next tap can open the stage select
    // again.
    EXPECT_FALSE(title->isStarted());
    tap(anywhere);
    EXPECT_EQ(director()->getSceneStack().size(), 2u);
}

TEST_F(ConfigurationTest, TouchesBeforeAConfigurationIsLoadedDoNothing) {
    LoopbackHttpServer server;
    // A silent answer keeps the download pending while the title is touched.
    server.answer(kPath, {"200 OK", "", true});
    config()->setConfigurationHost(server.host());
    // The scene is run directly because openTitle() would wait for the download to end, and the
    // moment under test would be over.
    director()->runWithScene(initScene::createScene());
    step();  // the download is still under way
    tap(engine::Vec2(320.0f, 568.0f));
    // The stack still holds the title alone. Once a configuration is loaded, a tap adds the stage
    // select and plays the sound.
    EXPECT_EQ(director()->getSceneStack().size(), 1u);
    EXPECT_EQ(effectCount("SE_button.mp3"), 0);
}
