/*
 * Drives the HTTP client against a loopback server and local file URLs, checking results, limits,
 * and the thread on which callbacks run. Nearly all tests go through fetch(), which sends a
 * request, waits for the transfer to end and then runs the scheduler's main-thread queue; that
 * order is needed because the callback fires only when the queue is run. The tests with their own
 * sending code follow the same three steps. The client is a shared instance, destroyed after each
 * test so its options don't carry over.
 */
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/services/HttpClient.h"

#include "../support/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;

namespace {

// Equals the client's default body limit, which the last test checks; bodies of this size and one
// byte more probe both sides of it.
constexpr size_t kCap = 1024 * 1024;

// The answers every test server here gives.
void answerTheTestPaths(LoopbackHttpServer& server) {
    using Answer = LoopbackHttpServer::Answer;
    server.answer("/ok", Answer{"200 OK", "hello"});
    server.answer("/missing", Answer{"404 Not Found", "nope"});
    server.answer("/error", Answer{"500 Internal Server Error", ""});
    // 1048576 bytes must still be accepted, while the 1048577 of the next two answers must not.
    server.answer("/exact", Answer{"200 OK", std::string(kCap, 'a')});
    server.answer("/big", Answer{"200 OK", std::string(kCap + 1, 'b')});
    server.answer("/big-unannounced", Answer{"200 OK", std::string(kCap + 1, 'c'), false, "", false});
    server.answer("/redirect", Answer{"302 Found", "", false, "Location: /ok\r\n"});
    // Points at itself, so the client's redirect limit is what ends it.
    server.answer("/loop", Answer{"302 Found", "", false, "Location: /loop\r\n"});
    // The client does read file URLs it is given directly, so this one has to be refused because
    // it comes from a redirect.
    server.answer("/to-file", Answer{"302 Found", "", false, "Location: file:///etc/hostname\r\n"});
    server.answer("/stall", Answer{"200 OK", "", true});
}

// Holds what the callback saw, for checking after it has returned. `called` tells a callback that
// never ran from one that reported a failure, and the code starts at 0 because failures report -1.
struct Outcome {
    bool called = false;
    bool succeed = false;
    long code = 0;
    std::string body;
    std::string error;
    std::thread::id thread;
};

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        client = HttpClient::getInstance();
        // Starts from the default options, so just the time-out differs from what the game would
        // get.
        engine::HttpClientOptions options;
        options.totalTimeoutSeconds = 2;  // keeps the stalled-server case short
        client->setOptions(options);
    }
    void TearDown() override { HttpClient::destroyInstance(); }

    // Sends a GET, waits for it the way the headless loop does, then runs the main-thread
    // queue as the next frame would.
    Outcome fetch(const std::string& url) {
        Outcome outcome;
        HttpRequest request;
        request.setUrl(url);
        // Writes into a local by reference, so the queue must be run before fetch returns.
        request.setResponseCallback([&outcome](HttpClient*, HttpResponse* response) {
            outcome.called = true;
            outcome.succeed = response->isSucceed();
            outcome.code = response->getResponseCode();
            outcome.body = response->getResponseDataString();
            outcome.error = response->getErrorBuffer();
            outcome.thread = std::this_thread::get_id();
        });
        client->send(request);
        // Ends when the transfer is finished, but the callback is still queued then, as the next
        // check demands.
        client->waitForInFlight();
        EXPECT_FALSE(outcome.called) << "the callback must wait for the main thread";
        engine::Director::getInstance()->getScheduler()->runFunctionsFromMainThread();
        EXPECT_TRUE(outcome.called);
        return outcome;
    }

    HttpClient* client = nullptr;
};

TEST_F(HttpClientTest, AnswersFromALoopbackServerArriveOnTheMainThread) {
    LoopbackHttpServer server;
    answerTheTestPaths(server);
    struct Case {
        const char* path;
        long code;
        size_t bodySize;
        // Doubles as the success flag: null expects success and an empty error, anything else a
        // failure whose text contains this part.
        const char* errorPart;  // null for a completed transfer
    };
    const Case cases[] = {
        {"/ok", 200, 5, nullptr},
        {"/missing", 404, 4, nullptr},
        {"/error", 500, 0, nullptr},
        {"/redirect", 200, 5, nullptr},
        {"/exact", 200, kCap, nullptr},
        // Failures: no status, no body, the reason.
        {"/big", -1, 0, "larger than 1048576 bytes"},
        {"/big-unannounced", -1, 0, "larger than 1048576 bytes"},
        {"/loop", -1, 0, "redirects"},
        {"/to-file", -1, 0, "file"},  // a server may not send us into local files
        {"/stall", -1, 0, "timed out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const Outcome outcome = fetch(server.url(c.path));
        EXPECT_EQ(outcome.code, c.code);
        // Success means that the transfer completed, whatever the status: 404 and 500 both count
        // as succeeded, with their codes kept.
        EXPECT_EQ(outcome.succeed, c.errorPart == nullptr);
        EXPECT_EQ(outcome.body.size(), c.bodySize);
        if (c.errorPart)
            EXPECT_NE(outcome.error.find(c.errorPart), std::string::npos) << outcome.error;
        else
            EXPECT_EQ(outcome.error, "");
        EXPECT_EQ(outcome.thread, std::this_thread::get_id());
    }
    // Asked again after the failures, to show that a refused or timed-out transfer leaves the
    // client usable. This also checks the text, where the table compares sizes only.
    EXPECT_EQ(fetch(server.url("/ok")).body, "hello");
}

TEST_F(HttpClientTest, RefusedConnectionStillCallsBack) {
    const Outcome outcome = fetch(LoopbackHttpServer::refusingHost() + "/ok");
    EXPECT_FALSE(outcome.succeed);
    EXPECT_EQ(outcome.code, -1);
    // The wording isn't fixed here; the failure just has to give some reason.
    EXPECT_FALSE(outcome.error.empty());
}

TEST_F(HttpClientTest, FileUrlsReadOnlyRegularFiles) {
    const std::string folder = testing::TempDir() + std::to_string(getpid()) + "_http_files";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string document = folder + "/document.json";
    // The unnamed stream closes at the end of the statement, so the file is complete before it is
    // fetched.
    std::ofstream(document) << "{\"enable\":true}";
    const std::string fifo = folder + "/fifo";
    // Must succeed, or the pipe case would fail for lack of a file and not for its kind.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::ofstream(folder + "/two words.json") << "[2]";
    std::ofstream(folder + "/exact.json") << std::string(kCap, 'e');
    std::ofstream(folder + "/big.json") << std::string(kCap + 1, 'f');
    struct Case {
        std::string url;
        long code;
        // Searched for as a part, in the body when the code is 200 and in the error text
        // otherwise. "eeee" therefore only samples the large file.
        const char* bodyOrError;
    };
    const Case cases[] = {
        {"file://" + document, 200, "{\"enable\":true}"},
        {"file://" + folder + "/absent.json", -1, "no file"},
        {"file://" + folder, -1, "is not a regular file"},  // would read as an empty body
        {"file://" + fifo, -1, "is not a regular file"},    // would block past the time-out
        {"file:///dev/zero", -1, "is not a regular file"},
        {"file://" + folder + "/two%20words.json?x#y", 200, "[2]"},  // escapes decoded, query dropped
        {"file://localhost" + document, 200, "{\"enable\":true}"},
        {"FILE://" + document, 200, "{\"enable\":true}"},
        {"file://" + folder + "/exact.json", 200, "eeee"},
        {"file://" + folder + "/big.json", -1, "larger than 1048576 bytes"},  // the cap holds for files too
        {"file://elsewhere" + document, -1, "another host"},
        {"file://" + folder + "/x%00.json", -1, "NUL"},
        {"file:relative/path", -1, "without a path"},
        // An option curl refuses (here a URL past its length limit) fails the request.
        {"http://127.0.0.1/" + std::string(9'000'000, 'a'), -1, "cannot set the URL"},
    };
    for (const Case& c : cases) {
        // Cut to 80 characters because the last URL is about nine million long and would flood a
        // failure message.
        SCOPED_TRACE(c.url.substr(0, 80));
        const Outcome outcome = fetch(c.url);
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_EQ(outcome.succeed, c.code == 200);
        const std::string& seen = c.code == 200 ? outcome.body : outcome.error;
        EXPECT_NE(seen.find(c.bodyOrError), std::string::npos) << seen;
    }
    std::filesystem::remove_all(folder);
}

// The bundled configuration is a file URL: reading it must not load libcurl and the TLS,
// Kerberos and LDAP libraries behind it, which cost a launch several milliseconds.
TEST_F(HttpClientTest, FileUrlsLeaveTheNetworkLibraryUnloaded) {
    // Looks through the process's own memory map, where Linux lists each loaded library with its
    // path.
    const auto curlMapped = [] {
        std::ifstream maps("/proc/self/maps");
        std::string line;
        while (std::getline(maps, line))
            if (line.find("/libcurl") != std::string::npos) return true;
        return false;
    };
    // The check below means something only while the library has not been loaded yet, and tests in
    // one process share what is loaded.
    if (curlMapped()) GTEST_SKIP() << "an earlier case in this process made a network transfer";
    const std::string path = testing::TempDir() + std::to_string(getpid()) + "_http_unloaded.json";
    std::ofstream(path) << "{}";
    // Must come before any network URL in this test, since that loads the library.
    EXPECT_EQ(fetch("file://" + path).code, 200);
    EXPECT_FALSE(curlMapped());
    std::filesystem::remove(path);
    LoopbackHttpServer server;
    answerTheTestPaths(server);
    EXPECT_EQ(fetch(server.url("/ok")).body, "hello");  // and a network URL loads it when needed
    EXPECT_TRUE(curlMapped());
}

// What a callback captures belongs to the game's thread: the worker may neither copy nor
// destroy it, or a captured reference count would be changed from two threads at once.
TEST_F(HttpClientTest, WhatACallbackCapturesIsCopiedAndFreedOnlyOnTheMainThread) {
    // Locked because a copy or destruction on the worker, the very thing being looked for, could
    // happen alongside one on this thread.
    struct ThreadLog {
        std::mutex mutex;
        std::vector<std::thread::id> threads;
        void note() {
            std::lock_guard lock(mutex);
            threads.push_back(std::this_thread::get_id());
        }
    };
    // Reports the thread of each copy and each destruction. Declaring the copy constructor and
    // destructor leaves it without a move constructor, so moving one is also noted as a copy.
    struct Capture {
        ThreadLog* log;
        explicit Capture(ThreadLog* l) : log(l) {}
        Capture(const Capture& other) : log(other.log) { log->note(); }
        ~Capture() { log->note(); }
    };
    // Declared outside the inner block because captures point to it: it has to outlive the request
    // and whatever the client still holds.
    ThreadLog log;
    bool called = false;
    {
        const std::string path = testing::TempDir() + std::to_string(getpid()) + "_http_capture.json";
        std::ofstream(path) << "{}";
        HttpRequest request;
        request.setUrl("file://" + path);
        // The capture is built in place from a temporary, and that first construction isn't noted;
        // passing the callback along is what fills the log.
        request.setResponseCallback([capture = Capture(&log), &called](HttpClient*, HttpResponse*) {
            (void)capture;
            called = true;
        });
        client->send(request);
        client->waitForInFlight();
        engine::Director::getInstance()->getScheduler()->runFunctionsFromMainThread();
        std::filesystem::remove(path);
    }
    // Comes before the log is read, so that destructions at shutdown are included. The fixture
    // destroys the instance again afterwards, so a second call has to be harmless.
    HttpClient::destroyInstance();  // the worker is done with everything it held
    EXPECT_TRUE(called);
    std::lock_guard lock(log.mutex);
    // Without an entry the loop below would pass having checked nothing.
    EXPECT_FALSE(log.threads.empty());
    for (const std::thread::id& thread : log.threads) EXPECT_EQ(thread, std::this_thread::get_id());
}

TEST_F(HttpClientTest, DefaultsAndCallbacksRunInSendingOrder) {
    // The instance from SetUp has its total time-out set to 2, so a new one is needed to see the
    // default of 30.
    HttpClient::destroyInstance();
    client = HttpClient::getInstance();
    const engine::HttpClientOptions defaults = client->getOptions();
    EXPECT_EQ(defaults.connectTimeoutSeconds, 10);
    EXPECT_EQ(defaults.totalTimeoutSeconds, 30);
    EXPECT_EQ(defaults.maxRedirects, 5);
    EXPECT_TRUE(defaults.verifyTls);
    EXPECT_EQ(defaults.maxBodyBytes, kCap);

    LoopbackHttpServer server;
    answerTheTestPaths(server);
    std::vector<std::string> order;
    // All three are sent before any waiting, so they can be pending together. Their answers differ
    // in status and size, and none of that may change the order.
    for (const char* path : {"/ok", "/missing", "/error"}) {
        HttpRequest request;
        request.setUrl(server.url(path));
        // The tag travels with the request and comes back through the response, which lets one
        // callback body tell the three apart.
        request.setTag(path);
        request.setResponseCallback(
            [&order](HttpClient*, HttpResponse* response) { order.push_back(response->getHttpRequest()->getTag()); });
        client->send(request);
    }
    client->waitForInFlight();
    // A request stops counting as in flight once its transfer is done, even though its callback
    // has not run yet.
    EXPECT_EQ(client->getInFlightCount(), 0u);
    // A single run of the queue must deliver all three callbacks.
    engine::Director::getInstance()->getScheduler()->runFunctionsFromMainThread();
    EXPECT_EQ(order, (std::vector<std::string>{"/ok", "/missing", "/error"}));
}

}  // namespace
