/*
 * Keeps the one client in a function-local slot that creation, destruction and response delivery
 * share, so a delivery that runs while the slot is null drops its response without calling back.
 */
#include "services/HttpClientInstance.h"

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"

namespace engine {

HttpClient*& httpClientSlot() {
    static HttpClient* instance = nullptr;
    return instance;
}

void postThroughScheduler(std::function<void()> work) {
    Director::getInstance()->getScheduler()->performFunctionInMainThread(std::move(work));
}

std::function<void()> responseDelivery(std::unique_ptr<HttpResponse> response) {
    // std::function needs a copyable callable, and a lambda that holds a unique_ptr is not one, so
    // ownership moves into a shared_ptr.
    return [owned = std::shared_ptr<HttpResponse>(std::move(response))] {
        HttpClient* client = httpClientSlot();
        const HttpRequest::Callback& callback = owned->getHttpRequest()->getResponseCallback();
        if (client && callback) callback(client, owned.get());
    };
}

HttpClient* HttpClient::getInstance() {
    HttpClient*& instance = httpClientSlot();
    if (!instance) instance = new HttpClient();
    return instance;
}

void HttpClient::destroyInstance() {
    HttpClient*& instance = httpClientSlot();
    delete instance;
    instance = nullptr;
}

}  // namespace engine
