/*
 * Shows modal message boxes over the running scene, stacked when several are open. Calling show
 * builds the panel, records the dialog in a shared list, starts its listeners and attaches it to
 * the director's notification node. The last entry of the list is the current dialog, the one that
 * takes touches and keys. A tap on the button or a closing key leads to dismiss, which undoes
 * these steps.
 */
#include "engine/MessageBoxDialog.h"

#include "TouchListenerBinding.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventKeyboard.h"
#include "engine/EventListenerKeyboard.h"
#include "engine/EventListenerTouch.h"
#include "engine/Label.h"
#include "engine/Touch.h"

#include <algorithm>

namespace engine {

namespace {

// Fixed priorities below every other listener's, so an open dialog hears input first;
// each newer dialog goes one lower, above the ones it covers.
constexpr int kBasePriority = -100000;

constexpr float kPanelWidth = 540.0f;
constexpr float kTextWidth = 480.0f;
constexpr float kPadding = 36.0f;
constexpr float kGap = 24.0f;
const Size kOkSize(220.0f, 76.0f);

// A static inside a function is built on first use, whatever the start-up order of other files. A
// new font affects only dialogs built afterwards.
std::string& fontFile() {
    static std::string file = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
    return file;
}

EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

Label* makeText(const std::string& text, float size, const Color3B& color) {
    Label* label = Label::createWithTTF(text, fontFile(), size, Size(kTextWidth, 0), TextHAlignment::CENTER);
    if (!label) return nullptr;
    label->setColor(color);
    // Anchored at the top middle, so buildPanel can place each text by its upper edge and work
    // downwards.
    label->setAnchorPoint(Vec2(0.5f, 1.0f));
    return label;
}

Node* notificationNode() {
    Director* director = Director::getInstance();
    // The notification node is made on first need; one that is already set is shared, not
    // replaced.
    if (!director->getNotificationNode()) director->setNotificationNode(Node::create());
    return director->getNotificationNode();
}

}  // namespace

// Ordered from oldest to newest. The pointers are not owned, so a dialog must take itself out
// before it dies.
std::vector<MessageBoxDialog*>& MessageBoxDialog::openDialogs() {
    static std::vector<MessageBoxDialog*> dialogs;
    return dialogs;
}

void MessageBoxDialog::setFontFile(const std::string& file) { fontFile() = file; }
const std::string& MessageBoxDialog::getFontFile() { return fontFile(); }

MessageBoxDialog* MessageBoxDialog::show(const std::string& message, const std::string& title) {
    auto* dialog = new MessageBoxDialog();
    if (!autoreleaseOrDelete(dialog, dialog->init(message, title))) return nullptr;
    // The dialog entered the list during init, so the first gets z-order 1 and a second one 2,
    // which draws it on top.
    notificationNode()->addChild(dialog, static_cast<int>(openDialogs().size()));
    return dialog;
}

MessageBoxDialog* MessageBoxDialog::getCurrent() {
    auto& dialogs = openDialogs();
    return dialogs.empty() ? nullptr : dialogs.back();
}

MessageBoxDialog::MessageBoxDialog() = default;

MessageBoxDialog::~MessageBoxDialog() {
    // The listener callbacks capture a bare this and must not outlive the dialog.
    stopListening();
    auto& dialogs = openDialogs();
    dialogs.erase(std::remove(dialogs.begin(), dialogs.end(), this), dialogs.end());
}

bool MessageBoxDialog::init(const std::string& message, const std::string& title) {
    const Size screen(Director::DESIGN_WIDTH, Director::DESIGN_HEIGHT);
    if (!LayerColor::initWithColor(Color4B(0, 0, 0, 150), screen.width, screen.height)) return false;
    _message = message;
    _title = title;
    // The panel comes first because the touch handlers read the button it creates. The list entry
    // precedes listenForInput, whose priority counts it.
    buildPanel();
    openDialogs().push_back(this);
    listenForInput();
    return true;
}

void MessageBoxDialog::buildPanel() {
    Label* titleLabel = makeText(_title, 36.0f, Color3B(40, 40, 40));
    Label* messageLabel = makeText(_message, 28.0f, Color3B(70, 70, 70));
    // A label that could not be created counts as zero height, and the panel is still built.
    const float titleHeight = titleLabel ? titleLabel->getContentSize().height : 0.0f;
    const float messageHeight = messageLabel ? messageLabel->getContentSize().height : 0.0f;
    // With a title 40 high and a message 60 high: 36 + 40 + 24 + 60 + 36 + 76 + 36 = 308.
    const float height = kPadding + titleHeight + kGap + messageHeight + kGap * 1.5f + kOkSize.height + kPadding;

    auto* panel = LayerColor::create(Color4B(248, 246, 240, 255), kPanelWidth, height);
    // A layer is positioned by its lower-left corner, so half the leftover space on each axis
    // centres it.
    panel->setPosition((getContentSize().width - kPanelWidth) * 0.5f, (getContentSize().height - height) * 0.5f);
    addChild(panel);

    float top = height - kPadding;
    if (titleLabel) {
        titleLabel->setPosition(kPanelWidth * 0.5f, top);
        panel->addChild(titleLabel);
    }
    // In the 308-high example the title's top is at 272 and the message's at 272 - 64 = 208. The
    // message ends at 148, which is 36 above the button's top at 112.
    top -= titleHeight + kGap;
    if (messageLabel) {
        messageLabel->setPosition(kPanelWidth * 0.5f, top);
        panel->addChild(messageLabel);
    }

    auto* ok = LayerColor::create(Color4B(70, 130, 220, 255), kOkSize.width, kOkSize.height);
    ok->setPosition((kPanelWidth - kOkSize.width) * 0.5f, kPadding);
    panel->addChild(ok);
    if (Label* okLabel = makeText("OK", 32.0f, Color3B::WHITE)) {
        // Replaces the top anchor from makeText, so the text is centred in the button.
        okLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
        okLabel->setPosition(kOkSize.width * 0.5f, kOkSize.height * 0.5f);
        ok->addChild(okLabel);
    }
    _okButton = ok;
}

Rect MessageBoxDialog::getOkButtonRect() const {
    // World space, to match the touch locations it is compared with.
    return _okButton->getNodeToWorldTransform().applyToRect(Rect(Vec2::ZERO, _okButton->getContentSize()));
}

void MessageBoxDialog::listenForInput() {
    // The first dialog gets -100001, a second one open with it -100002.
    const int priority = kBasePriority - static_cast<int>(openDialogs().size());

    _touchListener = EventListenerTouchOneByOne::create();
    _touchListener->retain();
    // A claimed touch goes no further, which keeps it from the scene below.
    _touchListener->setSwallowTouches(true);
    _touchListener->onTouchBegan = [this](Touch* t, Event*) { return onPanelTouchBegan(t); };
    _touchListener->onTouchEnded = [this](Touch* t, Event*) { onPanelTouchEnded(t); };
    dispatcher()->addEventListenerWithFixedPriority(_touchListener, priority);

    _keyListener = EventListenerKeyboard::create();
    _keyListener->retain();
    _keyListener->onKeyPressed = [this](KeyCode key, Event*) {
        if (getCurrent() == this &&
            (key == KeyCode::KEY_ENTER || key == KeyCode::KEY_ESCAPE || key == KeyCode::KEY_BACK)) {
            dismiss();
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
    _okPressed = getOkButtonRect().containsPoint(touch->getLocation());
    return true;
}

void MessageBoxDialog::onPanelTouchEnded(Touch* touch) {
    // The touch must both begin and end on the button; sliding off before lifting cancels the tap.
    const bool confirmed = _okPressed && getOkButtonRect().containsPoint(touch->getLocation());
    _okPressed = false;
    if (confirmed) dismiss();
}

void MessageBoxDialog::dismiss() {
    // Removal from the parent may drop the last other reference, so the dialog holds itself until
    // the end. The final release may delete it.
    retain();
    stopListening();
    auto& dialogs = openDialogs();
    // Leaving the list before the removal means exit callbacks already see the dialog beneath as
    // current.
    dialogs.erase(std::remove(dialogs.begin(), dialogs.end(), this), dialogs.end());
    removeFromParentAndCleanup(true);
    release();
}

}  // namespace engine
