/*
 * Turns a file URL into a path and reads that file whole into the response. perform() gets the
 * path from pathOf(), then checks existence, kind and size before it opens the file; the first
 * check to fail ends the call through fail(). The scheme is cut off by length alone, so a URL must
 * have passed handles() first.
 */
#include "services/LocalFileTransfer.h"

#include <strings.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace engine {

namespace {

constexpr char kScheme[] = "file:";
constexpr size_t kSchemeLength = sizeof(kScheme) - 1;

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// %XX escapes decoded; a '%' not followed by two hex digits stays as it is.
std::string percentDecoded(const std::string& text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The bound keeps both digits inside the text: "%41" has size 3, so at index 0 it decodes
        // to 4 * 16 + 1 = 65, 'A', while "%4" is copied unchanged.
        const int high = text[i] == '%' && i + 2 < text.size() ? hexValue(text[i + 1]) : -1;
        const int low = high >= 0 ? hexValue(text[i + 2]) : -1;
        if (low >= 0) {
            decoded += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

void fail(HttpResponse& response, const std::string& reason) {
    response.setSucceed(false);
    response.setResponseCode(-1);
    response.setErrorBuffer(reason);
}

}  // namespace

bool LocalFileTransfer::handles(const std::string& url) {
    return url.size() >= kSchemeLength && strncasecmp(url.c_str(), kScheme, kSchemeLength) == 0;
}

std::string LocalFileTransfer::pathOf(const std::string& url, std::string& problem) {
    std::string rest = url.substr(kSchemeLength);
    // The query and fragment go before decoding, so an escaped "%3F" or "%23" stays part of the
    // file name.
    rest = rest.substr(0, rest.find_first_of("?#"));
    if (rest.rfind("//", 0) == 0) {
        // The search starts past the two slashes: "///a/b" finds the slash at 2, which leaves an
        // empty host and the path "/a/b".
        const size_t pathStart = rest.find('/', 2);
        const std::string host = rest.substr(2, pathStart == std::string::npos ? std::string::npos : pathStart - 2);
        if (!host.empty() && strcasecmp(host.c_str(), "localhost") != 0) {
            problem = "a file URL on another host (" + host + ")";
            return "";
        }
        rest = pathStart == std::string::npos ? "" : rest.substr(pathStart);
    }
    if (rest.empty() || rest[0] != '/') {
        problem = "a file URL without a path";
        return "";
    }
    std::string path = percentDecoded(rest);
    // "%00" decodes to a NUL, where a C string ends, so the system calls would see a shorter path
    // than the URL names.
    if (path.find('\0') != std::string::npos) {
        problem = "a file URL whose path holds a NUL byte";
        return "";
    }
    return path;
}

void LocalFileTransfer::perform(const std::string& url, size_t maxBodyBytes, HttpResponse& response) {
    std::string problem;
    const std::string path = pathOf(url, problem);
    if (path.empty()) return fail(response, problem);
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return fail(response, "no file " + path);
    if (!std::filesystem::is_regular_file(path, error)) return fail(response, path + " is not a regular file");
    const auto size = std::filesystem::file_size(path, error);
    // Must come before the size comparison: on failure file_size returns the largest value, which
    // would be reported as a body over the limit.
    if (error) return fail(response, "cannot read " + path + ": " + error.message());
    if (size > maxBodyBytes)
        return fail(response, "response body larger than " + std::to_string(maxBodyBytes) + " bytes");
    std::ifstream file(path, std::ios::binary);
    if (!file) return fail(response, "cannot open " + path);
    std::vector<char> body;
    body.reserve(size);
    body.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (!file.good() && !file.eof()) return fail(response, "cannot read " + path);
    // A file that grew since its size was taken is held to the limit all the same.
    if (body.size() > maxBodyBytes)
        return fail(response, "response body larger than " + std::to_string(maxBodyBytes) + " bytes");
    response.setSucceed(true);
    response.setResponseCode(200);
    response.setResponseData(std::move(body));
}

}  // namespace engine
