#include "engine/ui/BackKey.h"

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/ui/Widget.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace engine::ui {

namespace {

std::function<void()>& leaveHandler() {
    static std::function<void()> handler;
    return handler;
}

// The listeners that leave the app, while they exist (each takes itself out as it goes).
std::vector<const EventListener*>& leavingListeners() {
    static std::vector<const EventListener*> listeners;
    return listeners;
}

class LeavingListener : public EventListenerKeyboard {
public:
    LeavingListener() { leavingListeners().push_back(this); }
    ~LeavingListener() override { std::erase(leavingListeners(), this); }
};

// The widget lives as long as the listener that presses it, even if its screen lets it go.
std::shared_ptr<Widget> holdWidget(Widget* widget) {
    if (!widget) return nullptr;
    widget->retain();
    return std::shared_ptr<Widget>(widget, [](Widget* held) { held->release(); });
}

EventListenerKeyboard* bind(EventListenerKeyboard* listener, Node* node) {
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    return listener;
}

// Every press is the listener's: it stops there and runs the way back.
EventListenerKeyboard* answerEveryPress(EventListenerKeyboard* listener, Node* node, std::function<void()> wayBack) {
    listener->onKeyPressed = [wayBack = std::move(wayBack)](KeyCode key, Event* event) {
        if (key != KeyCode::KEY_BACK) return;
        event->stopPropagation();
        if (wayBack) wayBack();
    };
    return bind(listener, node);
}

}  // namespace

EventListenerKeyboard* BackKey::listen(Node* node, Widget* wayBack, bool blocks) {
    if (!node) return nullptr;
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [button = holdWidget(wayBack), blocks](KeyCode key, Event* event) {
        if (key != KeyCode::KEY_BACK) return;
        if ((button && button->pressAsTouched()) || blocks) event->stopPropagation();
    };
    return bind(listener, node);
}

EventListenerKeyboard* BackKey::listenWith(Node* node, std::function<void()> wayBack) {
    if (!node) return nullptr;
    return answerEveryPress(EventListenerKeyboard::create(), node, std::move(wayBack));
}

EventListenerKeyboard* BackKey::listenToLeave(Node* node) {
    if (!node) return nullptr;
    auto* listener = new LeavingListener();
    listener->autorelease();
    return answerEveryPress(listener, node, [] { leaveApp(); });
}

void BackKey::setLeaveHandler(std::function<void()> handler) { leaveHandler() = std::move(handler); }

void BackKey::leaveApp() {
    if (const auto handler = leaveHandler()) {
        handler();
        return;
    }
    Director::getInstance()->end();
}

bool BackKey::leavesApp() {
    return std::any_of(leavingListeners().begin(), leavingListeners().end(), [](const EventListener* listener) {
        const Node* node = listener->getAssociatedNode();
        return listener->isRegistered() && listener->isEnabled() && node && node->isRunning();
    });
}

}  // namespace engine::ui
