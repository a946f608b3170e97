#include "app/AlertViewManager.h"

#include "app/AlertView.h"

#include <limits>

AlertViewManager* AlertViewManager::getInstance() {
    static AlertViewManager* instance = new AlertViewManager();
    return instance;
}

int AlertViewManager::idAfter(int id) {
    // Compared before adding, so the increment never overflows.
    return id >= std::numeric_limits<int32_t>::max() - 1 ? 0 : id + 1;
}

int AlertViewManager::takeId() {
    const int id = nextId_;
    nextId_ = idAfter(id);
    return id;
}

void AlertViewManager::showAlertView(const std::string& title, const std::string& message, Callback callback,
                                     ButtonCount count, const std::string& button1, const std::string& button2) {
    int id = -1;
    if (callback) {
        id = takeId();
        callbacks_[id] = std::move(callback);
    }
    AlertView::showAlertView(title, message, count, button1, button2, id);
}

void AlertViewManager::onClickCallback(ButtonType type, int id) {
    if (id < 0) return;
    auto found = callbacks_.find(id);
    if (found == callbacks_.end()) return;
    // Taken out before the call, so a callback that shows a new alert cannot disturb it.
    Callback callback = std::move(found->second);
    callbacks_.erase(found);
    callback(type);
}
