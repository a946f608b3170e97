#pragma once

#include "engine/services/HttpRequest.h"
#include "engine/services/HttpResponse.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace engine {

// Limits applied to every transfer, fixed when a request is sent.
struct HttpClientOptions {
    long connectTimeoutSeconds = 10;
    long totalTimeoutSeconds = 30;
    long maxRedirects = 5;
    bool verifyTls = true;
    size_t maxBodyBytes = 1024 * 1024;
};

// Sends requests one after another on a worker thread (libcurl) and runs each response
// callback on the main thread, through the scheduler's main-thread queue. http, https and
// file URLs are accepted; a file:// URL reports 200 when the file was read. Redirects are
// followed only to http and https.
class HttpClient {
public:
    // Queues work to run on the main thread. By default the Director's scheduler does it.
    using MainThreadPoster = std::function<void(std::function<void()>)>;

    static HttpClient* getInstance();
    // Stops the worker; requests not yet answered are dropped without a callback.
    static void destroyInstance();

    void send(const HttpRequest& request);

    void setOptions(const HttpClientOptions& options);
    HttpClientOptions getOptions() const;
    void setTimeoutForConnect(long seconds);
    void setTimeoutForRead(long seconds);

    void setMainThreadPoster(MainThreadPoster poster);

    // Requests sent whose callback has not yet been handed to the main thread.
    size_t getInFlightCount() const;
    // Blocks until every request sent so far has been answered and its callback queued
    // for the main thread. The headless loop calls it before each virtual frame.
    void waitForInFlight();

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

private:
    struct Job {
        HttpRequest request;
        HttpClientOptions options;
    };

    HttpClient();
    ~HttpClient();
    void workerLoop();
    void deliver(std::unique_ptr<HttpResponse> response);

    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<Job> _queue;
    size_t _inFlight = 0;
    bool _stopping = false;
    HttpClientOptions _options;
    MainThreadPoster _poster;
    std::thread _worker;
};

}  // namespace engine
