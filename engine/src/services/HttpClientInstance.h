#pragma once
// What the two HTTP clients (libcurl on the desktop, the browser's fetch in a page) share:
// the one instance, the way work reaches the main thread, and the work that hands a finished
// response to the game there.

#include "engine/services/HttpClient.h"

#include <functional>
#include <memory>

namespace engine {

HttpClient*& httpClientSlot();

void postThroughScheduler(std::function<void()> work);

// Calls the response's callback with the client on the main thread, unless the client has
// gone by then. The work owns the response, so it is freed where the game saw it.
std::function<void()> responseDelivery(std::unique_ptr<HttpResponse> response);

}  // namespace engine
