#pragma once

#include <string>

// Shows a native alert dialog through the Java side.
class AlertView {
public:
    static constexpr const char* kDialogClass = "com/velko/qid/AlertViewAndroid";

    // id is the callback id the dialog reports its click with; -1 when nobody listens.
    static void showAlertView(const std::string& title, const std::string& message, int buttonCount,
                              const std::string& button1, const std::string& button2, int id);
};
