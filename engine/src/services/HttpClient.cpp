/*
 * Runs HTTP requests one at a time on a worker thread and hands their responses to a poster
 * function. send() queues a request with the options of that moment; the worker takes it from the
 * front, passes it to the local file reader or to libcurl, and posts the outcome. One mutex guards
 * the queue, options, poster, in-flight count and stop flag, and it is not held during a transfer.
 * Shutdown drops queued jobs, aborts the running transfer and joins the worker.
 */
#include "engine/services/HttpClient.h"

#include "services/CurlApi.h"
#include "services/HttpClientInstance.h"
#include "services/LocalFileTransfer.h"

#include <atomic>

namespace engine {

namespace {

// Set while the client shuts down, so that a running transfer gives up at once.
std::atomic<bool>& abortTransfers() {
    static std::atomic<bool> flag{false};
    return flag;
}

// Collects one response body. overLimit separates a refusal made here from other write errors,
// which curl reports with the same code.
struct BodySink {
    std::vector<char> data;
    size_t limit = 0;
    bool overLimit = false;
};

size_t appendBody(char* bytes, size_t size, size_t count, void* userData) {
    auto* sink = static_cast<BodySink*>(userData);
    const size_t length = size * count;
    // A block that would cross the limit is refused whole: with a limit of 1000 and 900 bytes
    // held, a block of 200 adds nothing.
    if (sink->data.size() + length > sink->limit) {
        sink->overLimit = true;
        return 0;  // makes curl stop with a write error
    }
    sink->data.insert(sink->data.end(), bytes, bytes + length);
    return length;
}

// A non-zero return makes curl abandon the transfer.
int abortOnShutdown(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) { return abortTransfers().load() ? 1 : 0; }

// Sets transfer options and remembers the first one curl refused, so a request never goes
// out with a limit or a protection silently missing.
class TransferSetup {
public:
    TransferSetup(const CurlApi& api, CURL* curl) : _api(api), _curl(curl) {}

    // curl_easy_setopt is variadic and converts nothing, so T must be exactly the type the option
    // expects. That is why callers write 1L and cast sizes to curl_off_t.
    template <typename T>
    void set(CURLoption option, T value, const char* what) {
        // After one refusal the remaining options are skipped, which keeps the first failure as
        // the reason.
        if (_failure != CURLE_OK) return;
        const CURLcode result = _api.easySetopt(_curl, option, value);
        if (result != CURLE_OK) {
            _failure = result;
            _what = what;
        }
    }
    bool ok() const { return _failure == CURLE_OK; }
    std::string reason() const { return std::string("cannot set the ") + _what + ": " + _api.easyStrerror(_failure); }

private:
    const CurlApi& _api;
    CURL* _curl;
    CURLcode _failure = CURLE_OK;
    const char* _what = "";
};

void applyMethod(TransferSetup& setup, const HttpRequest& request) {
    const std::vector<char>& body = request.getRequestData();
    switch (request.getRequestType()) {
    // GET returns here and sends no body, even if the request holds data.
    case HttpRequest::Type::GET: setup.set(CURLOPT_HTTPGET, 1L, "method"); return;
    case HttpRequest::Type::POST: setup.set(CURLOPT_POST, 1L, "method"); break;
    // Only the verb is replaced; the body options below supply the rest, as for POST.
    case HttpRequest::Type::PUT: setup.set(CURLOPT_CUSTOMREQUEST, "PUT", "method"); break;
    case HttpRequest::Type::DELETE: setup.set(CURLOPT_CUSTOMREQUEST, "DELETE", "method"); break;
    }
    // The size must be set before the copy: curl then copies that many bytes, whereas without it
    // the body would end at its first zero byte.
    setup.set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()), "body size");
    // data() of an empty vector may be null, and null would make curl ask a read callback for the
    // body.
    setup.set(CURLOPT_COPYPOSTFIELDS, body.empty() ? "" : body.data(), "body");
}

void applyLimits(TransferSetup& setup, const HttpClientOptions& options) {
    // Keeps curl from using signals for time-outs, which is unsuitable in a process with several
    // threads.
    setup.set(CURLOPT_NOSIGNAL, 1L, "no-signal mode");
    setup.set(CURLOPT_CONNECTTIMEOUT, options.connectTimeoutSeconds, "connect time-out");
    setup.set(CURLOPT_TIMEOUT, options.totalTimeoutSeconds, "time-out");
    setup.set(CURLOPT_FOLLOWLOCATION, 1L, "redirect following");
    setup.set(CURLOPT_MAXREDIRS, options.maxRedirects, "redirect limit");
    setup.set(CURLOPT_SSL_VERIFYPEER, options.verifyTls ? 1L : 0L, "TLS peer check");
    setup.set(CURLOPT_SSL_VERIFYHOST, options.verifyTls ? 2L : 0L, "TLS host check");
    // This refuses a body by its announced size; BodySink counts the bytes that really arrive.
    setup.set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes), "body limit");
    // File URLs never come here; a server must not be able to redirect us into local files.
    setup.set(CURLOPT_PROTOCOLS_STR, "http,https", "allowed schemes");
    setup.set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https", "allowed redirect schemes");
    // curl calls the shutdown check only while progress reporting is on.
    setup.set(CURLOPT_NOPROGRESS, 0L, "progress calls");
    setup.set(CURLOPT_XFERINFOFUNCTION, abortOnShutdown, "shutdown check");
}

void fail(HttpResponse& response, const std::string& reason) {
    response.setSucceed(false);
    response.setResponseCode(-1);
    response.setErrorBuffer(reason);
}

// The handle keeps pointers to the sink, the error buffer and the header list, so all three must
// live until easyPerform returns. They dangle afterwards, and the reset before the next transfer
// clears them.
void performTransfer(const CurlApi& api, CURL* curl, const HttpRequest& request, const HttpClientOptions& options,
                     HttpResponse& response) {
    BodySink sink;
    sink.limit = options.maxBodyBytes;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;
    for (const std::string& header : request.getHeaders()) headers = api.slistAppend(headers, header.c_str());

    TransferSetup setup(api, curl);
    setup.set(CURLOPT_URL, request.getUrl().c_str(), "URL");
    setup.set(CURLOPT_HTTPHEADER, headers, "headers");
    setup.set(CURLOPT_ERRORBUFFER, errorBuffer, "error buffer");
    setup.set(CURLOPT_WRITEFUNCTION, appendBody, "body sink");
    setup.set(CURLOPT_WRITEDATA, &sink, "body sink");
    applyLimits(setup, options);
    applyMethod(setup, request);
    if (!setup.ok()) {
        api.slistFreeAll(headers);
        return fail(response, setup.reason());
    }

    const CURLcode result = api.easyPerform(curl);
    api.slistFreeAll(headers);

    // Success means that an answer arrived, whatever its status: a 404 counts as succeeded with
    // code 404.
    if (result == CURLE_OK) {
        long code = 0;
        api.easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &code);
        response.setSucceed(true);
        response.setResponseCode(code);
        response.setResponseData(std::move(sink.data));
        return;
    }
    std::string reason = errorBuffer[0] ? errorBuffer : api.easyStrerror(result);
    // Going over the limit shows up as a plain write error, so its reason is replaced by one that
    // names the limit.
    if (sink.overLimit || result == CURLE_FILESIZE_EXCEEDED)
        reason = "response body larger than " + std::to_string(options.maxBodyBytes) + " bytes";
    fail(response, reason);
}

// One easy handle for the worker's network transfers, made with the library on the first
// one: a run that reads only files never loads libcurl and what it links.
class NetworkTransfers {
public:
    NetworkTransfers() = default;
    NetworkTransfers(const NetworkTransfers&) = delete;
    NetworkTransfers& operator=(const NetworkTransfers&) = delete;
    ~NetworkTransfers() {
        // A handle exists only if the table was loaded, so _api is set here.
        if (_curl) _api->easyCleanup(_curl);
    }

    void perform(const HttpRequest& request, const HttpClientOptions& options, HttpResponse& response) {
        if (!_api) _api = CurlApi::load(_whyNot);
        if (_api && !_curl) _curl = _api->easyInit();
        if (!_curl) return fail(response, _api ? "could not start a transfer" : _whyNot);
        // Clears the previous request's options but keeps open connections, which later requests
        // to the same host can reuse.
        _api->easyReset(_curl);
        performTransfer(*_api, _curl, request, options, response);
    }

private:
    const CurlApi* _api = nullptr;
    CURL* _curl = nullptr;
    std::string _whyNot;
};

}  // namespace

HttpClient::HttpClient() : _poster(postThroughScheduler) {
    // Lowered before the thread starts, so the first transfer can't see an old shutdown.
    abortTransfers() = false;
    _worker = std::thread([this] { workerLoop(); });
}

HttpClient::~HttpClient() {
    {
        std::lock_guard lock(_mutex);
        // Set under the mutex, so the worker can't miss it between testing its condition and going
        // to sleep.
        _stopping = true;
        _queue.clear();
    }
    abortTransfers() = true;
    _wake.notify_all();
    _worker.join();
    // The flag is shared by the process, so it is lowered again for a later client, and only once
    // the worker has ended.
    abortTransfers() = false;
}

void HttpClient::send(const HttpRequest& request) {
    {
        std::lock_guard lock(_mutex);
        if (_stopping) return;
        // The options are stored with the job, so later changes affect only requests sent
        // afterwards.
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

// The limit covers the whole transfer, not each wait for data.
void HttpClient::setTimeoutForRead(long seconds) {
    std::lock_guard lock(_mutex);
    _options.totalTimeoutSeconds = seconds;
}

void HttpClient::setMainThreadPoster(MainThreadPoster poster) {
    std::lock_guard lock(_mutex);
    // An empty poster restores the default one.
    _poster = poster ? std::move(poster) : MainThreadPoster(postThroughScheduler);
}

size_t HttpClient::getInFlightCount() const {
    std::lock_guard lock(_mutex);
    return _inFlight;
}

// A request counts until its response has been given to the poster, which may be before its
// callback has run.
void HttpClient::waitForInFlight() {
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return _inFlight == 0 || _stopping; });
}

void HttpClient::workerLoop() {
    // Lives on the worker's stack, so the curl handle is made, used and released on this thread
    // alone.
    NetworkTransfers network;
    for (;;) {
        std::unique_lock lock(_mutex);
        _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
        if (_stopping) break;
        Job job = std::move(_queue.front());
        _queue.pop_front();
        // Released before the transfer, so send() and the setters don't wait for the network.
        lock.unlock();

        // Moved, never copied: the request carries the game's callback, whose captures may
        // only be copied or destroyed on the main thread, where the response ends.
        auto response = std::make_unique<HttpResponse>(std::move(job.request));
        const HttpRequest& request = *response->getHttpRequest();
        if (LocalFileTransfer::handles(request.getUrl()))
            LocalFileTransfer::perform(request.getUrl(), job.options.maxBodyBytes, *response);
        else
            network.perform(request, job.options, *response);
        deliver(std::move(response));
    }
}

void HttpClient::deliver(std::unique_ptr<HttpResponse> response) {
    std::unique_lock lock(_mutex);
    if (_stopping) return;
    // Copied and called without the lock, so a poster that runs the callback at once may call
    // send() without a deadlock.
    MainThreadPoster poster = _poster;
    lock.unlock();
    // The callback may outlive neither the response nor the client: it owns the first and
    // finds the second again when it runs.
    poster(responseDelivery(std::move(response)));
    lock.lock();
    --_inFlight;
    lock.unlock();
    _idle.notify_all();
}

}  // namespace engine
