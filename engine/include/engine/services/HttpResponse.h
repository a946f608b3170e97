#pragma once

#include "engine/services/HttpRequest.h"

#include <string>
#include <vector>

namespace engine {

// The outcome of one request. A transfer that failed (no connection, time-out, a body over
// the size cap, a TLS error) has isSucceed() false, response code -1, an empty body and the
// reason in getErrorBuffer().
class HttpResponse {
public:
    explicit HttpResponse(HttpRequest request) : _request(std::move(request)) {}

    const HttpRequest* getHttpRequest() const { return &_request; }
    bool isSucceed() const { return _succeed; }
    long getResponseCode() const { return _responseCode; }
    // The body bytes; the same object on every call, so callers may keep the pointer for
    // the duration of the callback.
    std::vector<char>* getResponseData() { return &_data; }
    const std::vector<char>& getResponseDataRef() const { return _data; }
    std::string getResponseDataString() const { return std::string(_data.begin(), _data.end()); }
    const std::string& getErrorBuffer() const { return _error; }

    void setSucceed(bool succeed) { _succeed = succeed; }
    void setResponseCode(long code) { _responseCode = code; }
    void setResponseData(std::vector<char> data) { _data = std::move(data); }
    void setErrorBuffer(const std::string& error) { _error = error; }

private:
    HttpRequest _request;
    bool _succeed = false;
    long _responseCode = -1;
    std::vector<char> _data;
    std::string _error;
};

}  // namespace engine
