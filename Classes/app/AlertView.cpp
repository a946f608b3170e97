/*
 * Asks the Java side for a dialog object and shows the alert on it, passing the id through
 * unchanged so that AlertViewManager can match the later click to its callback.
 */
#include "app/AlertView.h"

#include "JavaBridge.h"

void AlertView::showAlertView(const std::string& title, const std::string& message, int buttonCount,
                              const std::string& button1, const std::string& button2, int id) {
    auto& bridge = java::JavaBridge::instance();
    const java::ObjectRef dialog = bridge.callStaticObject(kDialogClass, "createInstance", "()Ljava/lang/Object;");
    bridge.callVoid(dialog, "showAlertView",
                    "(Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;Ljava/lang/String;I)V",
                    {title, message, buttonCount, button1, button2, id});
}
