/*
 * Runs HTTP transfers one after another on a single worker thread and hands each response to the
 * main thread, where the game's callback is called. send queues a request with a copy of the
 * current options; workerLoop takes it, performTransfer fills in the response through curl, and
 * deliver passes it to the poster. One mutex guards the queue, options, poster and in-flight
 * count, while a separate atomic flag lets shutdown break off a running transfer.
 */
#include "engine/HttpClient.h"

#include "engine/Log.h"

#include "engine/Director.h"
#include "engine/Scheduler.h"

#include <curl/curl.h>

#include <atomic>
#include <strings.h>

namespace engine {

namespace {

// Separate from getInstance so that deliver's callback can look for the client without creating
// one.
HttpClient*& instanceSlot() {
    static HttpClient* instance = nullptr;
    return instance;
}

// Set while the client shuts down, so that a running transfer gives up at once.
std::atomic<bool>& abortTransfers() {
    static std::atomic<bool> flag{false};
    return flag;
}

// The one place that knows how work reaches the main thread.
void postThroughScheduler(std::function<void()> work) {
    Director::getInstance()->getScheduler()->performFunctionInMainThread(std::move(work));
}

struct BodySink {
    std::vector<char> data;
    size_t limit = 0;
    bool overLimit = false;
};

size_t appendBody(char* bytes, size_t size, size_t count, void* userData) {
    auto* sink = static_cast<BodySink*>(userData);
    const size_t length = size * count;
    // A chunk that would cross the limit is refused whole: with 90 of 100 bytes held, 20 more stop
    // the transfer. The flag lets performTransfer tell this apart from other write errors.
    if (sink->data.size() + length > sink->limit) {
        sink->overLimit = true;
        return 0; // makes curl stop with a write error
    }
    sink->data.insert(sink->data.end(), bytes, bytes + length);
    return length;
}

int abortOnShutdown(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A non-zero result makes curl abandon the transfer.
    return abortTransfers().load() ? 1 : 0;
}

void applyMethod(CURL* curl, const HttpRequest& request) {
    const std::vector<char>& body = request.getRequestData();
    switch (request.getRequestType()) {
    case HttpRequest::Type::GET:
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
        return;
    case HttpRequest::Type::POST:
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        break;
    case HttpRequest::Type::PUT:
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "PUT");
        // Only the verb is replaced; the body set below is what makes curl send the request with
        // data.
        break;
    case HttpRequest::Type::DELETE:
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "DELETE");
        break;
    }
    // The size has to be set before COPYPOSTFIELDS, which copies that many bytes; otherwise curl
    // would look for a terminating zero that the body does not have.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, body.empty() ? "" : body.data());
}

void applyLimits(CURL* curl, const HttpClientOptions& options) {
    // Keeps curl from using signals for timeouts, which do not mix with a worker thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, options.connectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, options.totalTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, options.maxRedirects);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, options.verifyTls ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, options.verifyTls ? 2L : 0L);
    // Lets curl refuse a body whose announced size is too large; appendBody counts the bytes that
    // actually arrive.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(options.maxBodyBytes));
    // A server must not be able to redirect us into local files.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,file");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // curl calls the progress function only while NOPROGRESS is off, so without this line shutdown
    // could not interrupt a transfer.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, abortOnShutdown);
}

bool isFileTransfer(CURL* curl) {
    const char* scheme = nullptr;
    curl_easy_getinfo(curl, CURLINFO_SCHEME, &scheme);
    return scheme && strcasecmp(scheme, "file") == 0;
}

// curl keeps pointers to sink, errorBuffer and headers, so all three must last until the transfer
// returns. workerLoop resets the handle before using it again, which drops those pointers.
void performTransfer(CURL* curl, const HttpRequest& request, const HttpClientOptions& options,
                     HttpResponse& response) {
    BodySink sink;
    sink.limit = options.maxBodyBytes;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;
    for (const std::string& header : request.getHeaders())
        headers = curl_slist_append(headers, header.c_str());

    curl_easy_setopt(curl, CURLOPT_URL, request.getUrl().c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    applyLimits(curl, options);
    applyMethod(curl, request);

    const CURLcode result = curl_easy_perform(curl);
    curl_slist_free_all(headers);

    if (result == CURLE_OK) {
        long code = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
        // curl reports no status for a local file; having read it is the file's success.
        if (isFileTransfer(curl))
            code = 200;
        // Success means that the exchange completed, not that the server agreed: a 404 also
        // arrives here, with its code in the response.
        response.setSucceed(true);
        response.setResponseCode(code);
        response.setResponseData(std::move(sink.data));
        return;
    }
    std::string reason = errorBuffer[0] ? errorBuffer : curl_easy_strerror(result);
    if (sink.overLimit || result == CURLE_FILESIZE_EXCEEDED)
        reason = "response body larger than " + std::to_string(options.maxBodyBytes) + " bytes";
    response.setSucceed(false);
    response.setResponseCode(-1);
    response.setErrorBuffer(reason);
}

} // namespace

HttpClient* HttpClient::getInstance() {
    HttpClient*& instance = instanceSlot();
    if (!instance)
        instance = new HttpClient();
    return instance;
}

void HttpClient::destroyInstance() {
    HttpClient*& instance = instanceSlot();
    delete instance;
    instance = nullptr;
}

// The thread starts last, once the poster is in place and the abort flag left by an earlier client
// is lowered.
HttpClient::HttpClient() : _poster(postThroughScheduler) {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    abortTransfers() = false;
    _worker = std::thread([this] { workerLoop(); });
}

HttpClient::~HttpClient() {
    {
        // _stopping is set under the lock so that a worker about to sleep cannot miss it. Requests
        // still queued are dropped without a callback.
        std::lock_guard lock(_mutex);
        _stopping = true;
        _queue.clear();
    }
    abortTransfers() = true;
    _wake.notify_all();
    // The join waits for the current transfer, which the abort flag cuts short; only then can the
    // flag be lowered again.
    _worker.join();
    abortTransfers() = false;
}

void HttpClient::send(const HttpRequest& request) {
    {
        std::lock_guard lock(_mutex);
        if (_stopping)
            return;
        // The options travel with the job, so later changes affect only requests sent afterwards.
        _queue.push_back({request, _options});
        ++_inFlight;
    }
    _wake.notify_one();
}

void HttpClient::setOptions(const HttpClientOptions& options) {
    std::lock_guard lock(_mutex);
    _options = options;
}

HttpClientOptions HttpClient::getOptions() const {
    std::lock_guard lock(_mutex);
    return _options;
}

void HttpClient::setTimeoutForConnect(long seconds) {
    std::lock_guard lock(_mutex);
    _options.connectTimeoutSeconds = seconds;
}

void HttpClient::setTimeoutForRead(long seconds) {
    std::lock_guard lock(_mutex);
    _options.totalTimeoutSeconds = seconds;
}

void HttpClient::setMainThreadPoster(MainThreadPoster poster) {
    std::lock_guard lock(_mutex);
    // An empty poster restores the default one, so deliver always has something to call.
    _poster = poster ? std::move(poster) : MainThreadPoster(postThroughScheduler);
}

size_t HttpClient::getInFlightCount() const {
    std::lock_guard lock(_mutex);
    return _inFlight;
}

// Returns once responses have been handed to the poster, which may be before their callbacks have
// run.
void HttpClient::waitForInFlight() {
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return _inFlight == 0 || _stopping; });
}

void HttpClient::workerLoop() {
    CURL* curl = curl_easy_init();
    for (;;) {
        std::unique_lock lock(_mutex);
        _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
        if (_stopping)
            break;
        Job job = std::move(_queue.front());
        _queue.pop_front();
        // Released before the transfer, so send and the setters do not wait for the network.
        lock.unlock();

        // Moved, never copied: the request carries the game's callback, whose captures may
        // only be copied or destroyed on the main thread, where the response ends.
        auto response = std::make_unique<HttpResponse>(std::move(job.request));
        if (curl) {
            // Clears the previous request's settings but keeps live connections for reuse.
            curl_easy_reset(curl);
            performTransfer(curl, *response->getHttpRequest(), job.options, *response);
        } else {
            response->setErrorBuffer("could not start a transfer");
        }
        deliver(std::move(response));
    }
    if (curl)
        curl_easy_cleanup(curl);
}

void HttpClient::deliver(std::unique_ptr<HttpResponse> response) {
    std::unique_lock lock(_mutex);
    if (_stopping)
        return;
    MainThreadPoster poster = _poster;
    // The poster runs without the lock, because it may run the work at once and a callback that
    // calls send would then lock the same mutex again.
    lock.unlock();
    // The callback may outlive neither the response nor the client: it owns the first and
    // finds the second again when it runs. The response is moved into the queued work, so
    // no reference to it stays behind here and it is freed on the main thread.
    poster([owned = std::shared_ptr<HttpResponse>(std::move(response))] {
        HttpClient* client = instanceSlot();
        const HttpRequest::Callback& callback = owned->getHttpRequest()->getResponseCallback();
        if (client && callback)
            callback(client, owned.get());
    });
    lock.lock();
    // Lowered only after the hand-over, so a count of zero means that every response has been
    // posted.
    --_inFlight;
    lock.unlock();
    _idle.notify_all();
}

} // namespace engine
