#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class HttpClient;
class HttpResponse;

// One request to send through HttpClient. Copied when sent.
class HttpRequest {
public:
    enum class Type {
        GET,
        POST,
        PUT,
        DELETE
    };
    // Runs on the main thread with the client and the finished response.
    using Callback = std::function<void(HttpClient*, HttpResponse*)>;

    void setRequestType(Type type) { _type = type; }
    Type getRequestType() const { return _type; }
    void setUrl(const std::string& url) { _url = url; }
    const std::string& getUrl() const { return _url; }
    // Header lines of the form "Name: value".
    void setHeaders(const std::vector<std::string>& headers) { _headers = headers; }
    const std::vector<std::string>& getHeaders() const { return _headers; }
    void setRequestData(const char* data, size_t size) { _body.assign(data, data + size); }
    const std::vector<char>& getRequestData() const { return _body; }
    void setTag(const std::string& tag) { _tag = tag; }
    const std::string& getTag() const { return _tag; }
    void setResponseCallback(Callback callback) { _callback = std::move(callback); }
    const Callback& getResponseCallback() const { return _callback; }

private:
    Type _type = Type::GET;
    std::string _url;
    std::vector<std::string> _headers;
    std::vector<char> _body;
    std::string _tag;
    Callback _callback;
};

}  // namespace engine
