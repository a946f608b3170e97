#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

// Keeps the callbacks of open alert dialogs until the Java side reports their click. Each
// callback runs at most once; clicks for unknown ids are ignored.
class AlertViewManager {
public:
    // 0 is the first button.
    enum ButtonType : int {
        First = 0,
        Second = 1
    };
    enum ButtonCount : int {
        One = 1,
        Two = 2
    };
    using Callback = std::function<void(ButtonType)>;

    static AlertViewManager* getInstance();

    // An empty callback shows the alert with id -1 and stores nothing.
    void showAlertView(const std::string& title, const std::string& message, Callback callback, ButtonCount count,
                       const std::string& button1, const std::string& button2);
    // Runs on the engine thread.
    void onClickCallback(ButtonType type, int id);

    int nextId() const { return nextId_; }
    // The id after `id`: ids run from 0 to INT32_MAX - 1 and then wrap to 0.
    static int idAfter(int id);
    size_t pendingCount() const { return callbacks_.size(); }

private:
    AlertViewManager() = default;
    int takeId();

    int32_t nextId_ = 0;
    std::map<int, Callback> callbacks_;
};
