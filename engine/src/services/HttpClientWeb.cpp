// The HTTP client in a browser: every transfer is the browser's fetch, started on the main
// thread and answered from the browser's event loop; the response still reaches the game
// through the main-thread queue at the start of a frame, as on the desktop. file:// URLs
// read the page's own file system (the bundled content).
#include "engine/services/HttpClient.h"

#include "services/HttpClientInstance.h"

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace engine {

namespace {

const char* methodName(HttpRequest::Type type) {
    switch (type) {
    case HttpRequest::Type::GET: return "GET";
    case HttpRequest::Type::POST: return "POST";
    case HttpRequest::Type::PUT: return "PUT";
    case HttpRequest::Type::DELETE: return "DELETE";
    }
    return "GET";
}

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// A bundled document: only regular files, as on the desktop.
void readLocalFile(const std::string& url, size_t maxBodyBytes, HttpResponse& response) {
    const std::string path = url.substr(std::strlen("file://"));
    std::error_code error;
    response.setResponseCode(-1);
    if (!std::filesystem::is_regular_file(path, error)) {
        response.setErrorBuffer(std::filesystem::exists(path, error) ? path + " is not a regular file"
                                                                     : "no file " + path);
        return;
    }
    if (std::filesystem::file_size(path, error) > maxBodyBytes) {
        response.setErrorBuffer("response body larger than " + std::to_string(maxBodyBytes) + " bytes");
        return;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    response.setSucceed(true);
    response.setResponseCode(200);
    response.setResponseData(std::move(data));
}

// Owns what one fetch needs until the browser answers.
struct Transfer {
    HttpClient* client;
    std::unique_ptr<HttpResponse> response;
    size_t maxBodyBytes;
    std::vector<std::string> headerParts;
    std::vector<const char*> headerPointers;
    std::function<void(std::unique_ptr<HttpResponse>)> done;
};

void finishTransfer(emscripten_fetch_t* fetch) {
    auto* transfer = static_cast<Transfer*>(fetch->userData);
    HttpResponse& response = *transfer->response;
    if (fetch->status == 0) {
        response.setResponseCode(-1);
        response.setErrorBuffer(fetch->statusText[0] ? fetch->statusText : "the request could not be sent");
    } else if (fetch->numBytes > transfer->maxBodyBytes) {
        response.setResponseCode(-1);
        response.setErrorBuffer("response body larger than " + std::to_string(transfer->maxBodyBytes) + " bytes");
    } else {
        // Like libcurl, a transfer that got an answer succeeded, whatever its status.
        response.setSucceed(true);
        response.setResponseCode(fetch->status);
        response.setResponseData(std::vector<char>(fetch->data, fetch->data + fetch->numBytes));
    }
    emscripten_fetch_close(fetch);
    std::unique_ptr<Transfer> owned(transfer);
    // The client was shut down while the browser was busy: nobody waits for the answer.
    if (httpClientSlot() != owned->client) return;
    owned->done(std::move(owned->response));
}

// "Name: value" lines into the name, value, ..., null list fetch takes.
void splitHeaders(const std::vector<std::string>& headers, Transfer& transfer) {
    for (const std::string& header : headers) {
        const size_t colon = header.find(':');
        if (colon == std::string::npos) continue;
        const size_t valueStart = header.find_first_not_of(' ', colon + 1);
        transfer.headerParts.push_back(header.substr(0, colon));
        transfer.headerParts.push_back(valueStart == std::string::npos ? "" : header.substr(valueStart));
    }
    for (const std::string& part : transfer.headerParts) transfer.headerPointers.push_back(part.c_str());
    transfer.headerPointers.push_back(nullptr);
}

}  // namespace

HttpClient::HttpClient() : _poster(postThroughScheduler) {}

HttpClient::~HttpClient() { _stopping = true; }

void HttpClient::send(const HttpRequest& request) {
    if (_stopping) return;
    ++_inFlight;
    auto response = std::make_unique<HttpResponse>(request);
    const std::string& url = request.getUrl();
    if (startsWith(url, "file://")) {
        readLocalFile(url, _options.maxBodyBytes, *response);
        deliver(std::move(response));
        return;
    }
    if (!startsWith(url, "http://") && !startsWith(url, "https://")) {
        response->setResponseCode(-1);
        response->setErrorBuffer("unsupported URL scheme: " + url);
        deliver(std::move(response));
        return;
    }
    auto* transfer = new Transfer{
        this, std::move(response), _options.maxBodyBytes, {}, {}, [this](std::unique_ptr<HttpResponse> done) {
            deliver(std::move(done));
        }};
    splitHeaders(request.getHeaders(), *transfer);

    emscripten_fetch_attr_t attributes;
    emscripten_fetch_attr_init(&attributes);
    std::strcpy(attributes.requestMethod, methodName(request.getRequestType()));
    attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attributes.timeoutMSecs = static_cast<unsigned long>(_options.totalTimeoutSeconds) * 1000;
    attributes.requestHeaders = transfer->headerPointers.data();
    const std::vector<char>& body = transfer->response->getHttpRequest()->getRequestData();
    if (request.getRequestType() != HttpRequest::Type::GET) {
        attributes.requestData = body.data();
        attributes.requestDataSize = body.size();
    }
    attributes.userData = transfer;
    attributes.onsuccess = finishTransfer;
    attributes.onerror = finishTransfer;
    emscripten_fetch(&attributes, transfer->response->getHttpRequest()->getUrl().c_str());
}

void HttpClient::setOptions(const HttpClientOptions& options) { _options = options; }

HttpClientOptions HttpClient::getOptions() const { return _options; }

void HttpClient::setTimeoutForConnect(long seconds) { _options.connectTimeoutSeconds = seconds; }

void HttpClient::setTimeoutForRead(long seconds) { _options.totalTimeoutSeconds = seconds; }

void HttpClient::setMainThreadPoster(MainThreadPoster poster) {
    _poster = poster ? std::move(poster) : MainThreadPoster(postThroughScheduler);
}

size_t HttpClient::getInFlightCount() const { return _inFlight; }

// The answer comes from the browser's event loop, so the wait hands control back to it.
void HttpClient::waitForInFlight() {
    while (_inFlight > 0 && !_stopping) emscripten_sleep(1);
}

void HttpClient::workerLoop() {}

void HttpClient::deliver(std::unique_ptr<HttpResponse> response) {
    if (_stopping) return;
    _poster(responseDelivery(std::move(response)));
    --_inFlight;
}

}  // namespace engine
