#pragma once
// The modal dialog behind MessageBox(): a dimmed screen with a panel holding the title,
// the message and an OK button. While open it takes every touch before the scenes do; OK
// (or Enter / Escape) closes it. Several may be open; the newest is on top and answers
// first. Readable from outside (the automation dump) through getCurrent().

#include "engine/LayerColor.h"

#include <string>
#include <vector>

namespace engine {

class EventListenerKeyboard;
class EventListenerTouchOneByOne;

class MessageBoxDialog : public LayerColor {
public:
    // Opens a dialog on the notification node (made when the Director has none).
    static MessageBoxDialog* show(const std::string& message, const std::string& title);
    // The top-most open dialog, or null.
    static MessageBoxDialog* getCurrent();
    static std::size_t getOpenCount() { return openDialogs().size(); }
    // The outline font the dialogs use (a path or a name on the search paths).
    static void setFontFile(const std::string& fontFile);
    static const std::string& getFontFile();

    bool init(const std::string& message, const std::string& title);
    MessageBoxDialog();
    ~MessageBoxDialog() override;
    std::string getDescription() const override { return "MessageBox"; }

    const std::string& getTitle() const { return _title; }
    const std::string& getMessage() const { return _message; }
    // The OK button in design points.
    Rect getOkButtonRect() const;
    // Closes the dialog, as pressing OK does.
    void dismiss();

private:
    static std::vector<MessageBoxDialog*>& openDialogs();
    void buildPanel();
    void listenForInput();
    void stopListening();
    bool onPanelTouchBegan(Touch* touch);
    void onPanelTouchEnded(Touch* touch);

    std::string _title;
    std::string _message;
    Node* _okButton = nullptr;
    EventListenerTouchOneByOne* _touchListener = nullptr;
    EventListenerKeyboard* _keyListener = nullptr;
    bool _okPressed = false;
};

}  // namespace engine
