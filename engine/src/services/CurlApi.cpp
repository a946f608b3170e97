/*
 * Fills a table of libcurl functions from a shared library opened at run time and starts libcurl,
 * all when the table is first asked for. The outcome, a table or a reason, is then kept for the
 * rest of the process.
 */
#include "services/CurlApi.h"

#include "engine/core/SharedLibrary.h"

namespace engine {

namespace {

LoadedTable<CurlApi> loadCurl() {
    // Static, so the library outlives this call and the pointers copied out of it stay callable.
    static SharedLibrary library(TAVREL_CURL_SONAME);
    LoadedTable<CurlApi> loaded;
    CurlApi& api = loaded.table;
    const bool found =
        library.find("curl_global_init", api.globalInit) && library.find("curl_easy_init", api.easyInit) &&
        library.find("curl_easy_setopt", api.easySetopt) && library.find("curl_easy_perform", api.easyPerform) &&
        library.find("curl_easy_getinfo", api.easyGetinfo) && library.find("curl_easy_reset", api.easyReset) &&
        library.find("curl_easy_cleanup", api.easyCleanup) && library.find("curl_easy_strerror", api.easyStrerror) &&
        library.find("curl_slist_append", api.slistAppend) && library.find("curl_slist_free_all", api.slistFreeAll);
    if (!found)
        loaded.error = "the HTTP library could not be loaded: " + library.error();
    else if (api.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        loaded.error = "the HTTP library could not start";
    return loaded;
}

}  // namespace

const CurlApi* CurlApi::load(std::string& whyNot) {
    static const LoadedTable<CurlApi> loaded = loadCurl();
    return loaded.get(whyNot);
}

}  // namespace engine
