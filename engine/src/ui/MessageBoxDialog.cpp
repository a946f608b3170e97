/*
 * Shows modal dialogs over the running scene, as children of the director's notification node.
 * Showing one builds its panel, adds it to a shared list of open dialogs and then registers touch
 * and key listeners; the last entry in that list is the current dialog and the only one that
 * answers input. A tap or key ends in choose, which closes the dialog before it runs the callback.
 * The list holds plain pointers, so a dialog has to leave it both when it closes and when it is
 * destroyed.
 */
#include "engine/ui/MessageBoxDialog.h"

#include "events/RetainedTouchListener.h"

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/events/Touch.h"
#include "engine/text/Label.h"

#include <algorithm>

namespace engine {

namespace {

// Fixed priorities below every other listener's, so an open dialog hears input first;
// each newer dialog goes one lower, above the ones it covers.
constexpr int kBasePriority = -100000;

// Text is 30 narrower than the panel on either side, (540 - 480) / 2, and the button row is held
// to the same width.
constexpr float kPanelWidth = 540.0f;
constexpr float kTextWidth = 480.0f;
constexpr float kPadding = 36.0f;
constexpr float kGap = 24.0f;
const Size kOkSize(220.0f, 76.0f);

// A function-local static is built on first use, so the path is ready however early a caller asks.
// Labels read it when they are made, so a change reaches only dialogs built afterwards.
std::string& fontFile() {
    static std::string file = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
    return file;
}

EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

// A height of 0 lets the label grow with its wrapped lines. The anchor is the middle of the top
// edge, so buildPanel can place text by its top. Returns null when the label cannot be made, and
// callers then leave that text out.
Label* makeText(const std::string& text, float size, const Color3B& color) {
    Label* label = Label::createWithTTF(text, fontFile(), size, Size(kTextWidth, 0), TextHAlignment::CENTER);
    if (!label) return nullptr;
    label->setColor(color);
    label->setAnchorPoint(Vec2(0.5f, 1.0f));
    return label;
}

Node* notificationNode() {
    Director* director = Director::getInstance();
    // Created on demand, so a dialog can open before anything else has set this node.
    if (!director->getNotificationNode()) director->setNotificationNode(Node::create());
    return director->getNotificationNode();
}

}  // namespace

std::vector<MessageBoxDialog*>& MessageBoxDialog::openDialogs() {
    static std::vector<MessageBoxDialog*> dialogs;
    return dialogs;
}

void MessageBoxDialog::setFontFile(const std::string& file) { fontFile() = file; }
const std::string& MessageBoxDialog::getFontFile() { return fontFile(); }

MessageBoxDialog* MessageBoxDialog::show(const std::string& message, const std::string& title) {
    return show(message, title, {}, nullptr);
}

MessageBoxDialog* MessageBoxDialog::show(const std::string& message, const std::string& title,
                                         const std::vector<std::string>& buttons, ChoiceCallback onChoice) {
    auto* dialog = new MessageBoxDialog();
    if (!autoreleaseOrDelete(dialog, dialog->init(message, title, buttons, std::move(onChoice)))) return nullptr;
    // init has already listed this dialog, so the first one gets z-order 1, and one opened over it
    // gets 2 and draws above.
    notificationNode()->addChild(dialog, static_cast<int>(openDialogs().size()));
    return dialog;
}

MessageBoxDialog* MessageBoxDialog::getCurrent() {
    auto& dialogs = openDialogs();
    return dialogs.empty() ? nullptr : dialogs.back();
}

MessageBoxDialog::MessageBoxDialog() = default;

MessageBoxDialog::~MessageBoxDialog() {
    // Needed for a dialog destroyed without a choice. After choose both steps have been done, and
    // erasing an absent pointer changes nothing.
    stopListening();
    auto& dialogs = openDialogs();
    dialogs.erase(std::remove(dialogs.begin(), dialogs.end(), this), dialogs.end());
}

bool MessageBoxDialog::init(const std::string& message, const std::string& title) {
    return init(message, title, {}, nullptr);
}

bool MessageBoxDialog::init(const std::string& message, const std::string& title,
                            const std::vector<std::string>& buttons, ChoiceCallback onChoice) {
    const Size screen(Director::DESIGN_WIDTH, Director::DESIGN_HEIGHT);
    if (!LayerColor::initWithColor(Color4B(0, 0, 0, 150), screen.width, screen.height)) return false;
    _message = message;
    _title = title;
    // An empty list becomes one OK button, so index 0, which Enter reports, exists.
    _labels = buttons.empty() ? std::vector<std::string>{"OK"} : buttons;
    _onChoice = std::move(onChoice);
    buildPanel();
    // Listed before listening, because listenForInput takes its priority from the list's size: the
    // first dialog gets -100001, one opened over it -100002.
    openDialogs().push_back(this);
    listenForInput();
    return true;
}

// The panel's height follows its text, and a missing label counts as 0. A title 40 high and a
// message 60 high give 36 + 40 + 24 + 60 + 36 + 76 + 36 = 308.
void MessageBoxDialog::buildPanel() {
    Label* titleLabel = makeText(_title, 36.0f, Color3B(40, 40, 40));
    Label* messageLabel = makeText(_message, 28.0f, Color3B(70, 70, 70));
    const float titleHeight = titleLabel ? titleLabel->getContentSize().height : 0.0f;
    const float messageHeight = messageLabel ? messageLabel->getContentSize().height : 0.0f;
    const float height = kPadding + titleHeight + kGap + messageHeight + kGap * 1.5f + kOkSize.height + kPadding;

    auto* panel = LayerColor::create(Color4B(248, 246, 240, 255), kPanelWidth, height);
    panel->setPosition((getContentSize().width - kPanelWidth) * 0.5f, (getContentSize().height - height) * 0.5f);
    addChild(panel);

    // y grows upward, so top starts just under the upper padding and is lowered past the title and
    // a gap. The buttons are placed from the bottom instead.
    float top = height - kPadding;
    if (titleLabel) {
        titleLabel->setPosition(kPanelWidth * 0.5f, top);
        panel->addChild(titleLabel);
    }
    top -= titleHeight + kGap;
    if (messageLabel) {
        messageLabel->setPosition(kPanelWidth * 0.5f, top);
        panel->addChild(messageLabel);
    }

    // One row, centred, each button as wide as OK unless the row would not fit.
    const float count = static_cast<float>(_labels.size());
    // Two buttons could be 228 wide and stay at 220, making a row of 464 that starts at 38. Three
    // shrink to (480 - 48) / 3 = 144, and their row fills 480 from 30.
    const float width = std::min(kOkSize.width, (kTextWidth - kGap * (count - 1.0f)) / count);
    const float rowWidth = width * count + kGap * (count - 1.0f);
    float left = (kPanelWidth - rowWidth) * 0.5f;
    for (const std::string& label : _labels) {
        _buttons.push_back(addButton(panel, label, Vec2(left, kPadding), Size(width, kOkSize.height)));
        left += width + kGap;
    }
}

Node* MessageBoxDialog::addButton(Node* panel, const std::string& text, const Vec2& position, const Size& size) {
    auto* button = LayerColor::create(Color4B(70, 130, 220, 255), size.width, size.height);
    button->setPosition(position);
    panel->addChild(button);
    if (Label* label = makeText(text, 32.0f, Color3B::WHITE)) {
        // Replaces the top anchor set by makeText, so the text centres vertically too.
        label->setAnchorPoint(Vec2(0.5f, 0.5f));
        label->setPosition(size.width * 0.5f, size.height * 0.5f);
        button->addChild(label);
    }
    button->addTouchArea({text, TouchAreaKind::Button, TouchAreaSpace::Own,
                          [button] { return Rect(Vec2::ZERO, button->getContentSize()); }});
    return button;
}

// The rectangle is in world coordinates, the space touch locations are compared in. An index out
// of range gives a default Rect.
Rect MessageBoxDialog::getButtonRect(int index) const {
    if (index < 0 || index >= getButtonCount()) return Rect();
    const Node* button = _buttons[static_cast<std::size_t>(index)];
    return button->getNodeToWorldTransform().applyToRect(Rect(Vec2::ZERO, button->getContentSize()));
}

std::string MessageBoxDialog::getButtonLabel(int index) const {
    if (index < 0 || index >= static_cast<int>(_labels.size())) return std::string();
    return _labels[static_cast<std::size_t>(index)];
}

int MessageBoxDialog::buttonAt(const Vec2& worldPoint) const {
    for (int i = 0; i < getButtonCount(); ++i) {
        if (getButtonRect(i).containsPoint(worldPoint)) return i;
    }
    return -1;
}

void MessageBoxDialog::listenForInput() {
    const int priority = kBasePriority - static_cast<int>(openDialogs().size());

    _touchListener = EventListenerTouchOneByOne::create();
    _touchListener->retain();
    _touchListener->setSwallowTouches(true);
    _touchListener->onTouchBegan = [this](Touch* t, Event*) { return onPanelTouchBegan(t); };
    _touchListener->onTouchEnded = [this](Touch* t, Event*) { onPanelTouchEnded(t); };
    dispatcher()->addEventListenerWithFixedPriority(_touchListener, priority);

    _keyListener = EventListenerKeyboard::create();
    _keyListener->retain();
    // A key the dialog answers goes no further: the screen below must not hear its back.
    _keyListener->onKeyPressed = [this](KeyCode key, Event* event) {
        // Covered dialogs keep their listeners, so they must leave the key to the one on top.
        if (getCurrent() != this) return;
        if (key == KeyCode::KEY_ENTER) {
            event->stopPropagation();
            choose(0);
        } else if (key == KeyCode::KEY_ESCAPE || key == KeyCode::KEY_BACK) {
            event->stopPropagation();
            // Back picks the last button: with Yes and No, Enter reports 0 and Escape 1, while a
            // lone OK reports 0 for both.
            choose(getButtonCount() - 1);
        }
    };
    dispatcher()->addEventListenerWithFixedPriority(_keyListener, priority);
}

void MessageBoxDialog::stopListening() {
    unbindListener(_touchListener);
    unbindListener(_keyListener);
}

// Every touch is the dialog's while it is on top: the scenes below stay untouched.
bool MessageBoxDialog::onPanelTouchBegan(Touch* touch) {
    if (getCurrent() != this) return false;
    // Holds -1 when the touch misses the buttons. The touch is still claimed, but its end then
    // chooses nothing.
    _pressedButton = buttonAt(touch->getLocation());
    return true;
}

// A button counts when the touch both begins and ends on it.
void MessageBoxDialog::onPanelTouchEnded(Touch* touch) {
    // Copied and reset first, so no member is touched after choose, which may end the dialog's
    // life.
    const int pressed = _pressedButton;
    _pressedButton = -1;
    if (pressed != -1 && buttonAt(touch->getLocation()) == pressed) choose(pressed);
}

// Closes the dialog, then reports the index. The retain keeps it alive through its own removal,
// which may drop the last other reference. By the time the callback runs the dialog is off the
// list and no longer listening, so getCurrent there gives the dialog beneath, or null.
void MessageBoxDialog::choose(int index) {
    retain();
    stopListening();
    auto& dialogs = openDialogs();
    dialogs.erase(std::remove(dialogs.begin(), dialogs.end(), this), dialogs.end());
    // Taken out first: the callback may open the next dialog.
    ChoiceCallback onChoice = std::move(_onChoice);
    _onChoice = nullptr;
    removeFromParentAndCleanup(true);
    if (onChoice) onChoice(index);
    release();
}

}  // namespace engine
