#pragma once
// The modal dialog behind MessageBox(): a dimmed screen with a panel holding the title,
// the message and an OK button, or a row of buttons of the caller's with a callback told
// which one was chosen. While open it takes every touch before the scenes do; a button
// closes it, and so do Enter (the first button) and Escape or Back (the last), which then
// go no further. Several may be open; the newest is on top and answers first. Readable from
// outside (the automation dump) through getCurrent().

#include "engine/core/LayerColor.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class EventListenerKeyboard;
class EventListenerTouchOneByOne;

class MessageBoxDialog : public LayerColor {
public:
    // Opens a dialog on the notification node (made when the Director has none).
    static MessageBoxDialog* show(const std::string& message, const std::string& title);
    // A dialog with these buttons (at least one; an empty list gives OK), left to right;
    // `onChoice` hears the index of the one that closed it (0 for the first).
    using ChoiceCallback = std::function<void(int)>;
    static MessageBoxDialog* show(const std::string& message, const std::string& title,
                                  const std::vector<std::string>& buttons, ChoiceCallback onChoice);
    // The top-most open dialog, or null.
    static MessageBoxDialog* getCurrent();
    static std::size_t getOpenCount() { return openDialogs().size(); }
    // The outline font the dialogs use (a path or a name on the search paths).
    static void setFontFile(const std::string& fontFile);
    static const std::string& getFontFile();

    bool init(const std::string& message, const std::string& title);
    bool init(const std::string& message, const std::string& title, const std::vector<std::string>& buttons,
              ChoiceCallback onChoice);
    MessageBoxDialog();
    ~MessageBoxDialog() override;
    std::string getDescription() const override { return "MessageBox"; }

    const std::string& getTitle() const { return _title; }
    const std::string& getMessage() const { return _message; }
    // The OK button (the first button) in design points.
    Rect getOkButtonRect() const { return getButtonRect(0); }
    int getButtonCount() const { return static_cast<int>(_buttons.size()); }
    Rect getButtonRect(int index) const;
    // The text of a button (empty for an index out of range).
    std::string getButtonLabel(int index) const;
    // Closes the dialog, as pressing the first button does.
    void dismiss() { choose(0); }
    // Closes the dialog as pressing that button does.
    void choose(int index);

private:
    static std::vector<MessageBoxDialog*>& openDialogs();
    void buildPanel();
    void listenForInput();
    void stopListening();
    Node* addButton(Node* panel, const std::string& text, const Vec2& position, const Size& size);
    int buttonAt(const Vec2& worldPoint) const;
    bool onPanelTouchBegan(Touch* touch);
    void onPanelTouchEnded(Touch* touch);

    std::string _title;
    std::string _message;
    std::vector<std::string> _labels;
    std::vector<Node*> _buttons;  // children of the panel
    ChoiceCallback _onChoice;
    EventListenerTouchOneByOne* _touchListener = nullptr;
    EventListenerKeyboard* _keyListener = nullptr;
    int _pressedButton = -1;
};

}  // namespace engine
