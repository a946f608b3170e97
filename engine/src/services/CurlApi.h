#pragma once

#include <curl/curl.h>

#include <string>

namespace engine {

// The libcurl functions the HTTP client calls, found in the library opened on the first
// transfer that needs it. Loading happens once per process; later calls return the same
// table, or null again with the same reason.
struct CurlApi {
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_perform) easyPerform = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_reset) easyReset = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    decltype(&curl_slist_append) slistAppend = nullptr;
    decltype(&curl_slist_free_all) slistFreeAll = nullptr;

    static const CurlApi* load(std::string& whyNot);
};

}  // namespace engine
