#pragma once
// The device's back key (KEY_BACK: Escape in a window, the browser's back button, a phone's
// back key) as the screens answer it. A screen listens on its own node, and each press goes
// to the listening nodes of the running scene from the front-most backwards until one
// answers it:
// - a node with a way back on screen answers by pressing that widget as a finger would
//   (Widget::pressAsTouched), so the key plays the same sound and keeps the same guards as
//   the widget; while the widget takes no touch (disabled, hidden, scaled away), the press
//   goes on to the nodes behind, unless the node blocks them;
// - a node whose way back is no widget answers every press with its handler;
// - a node that blocks, with no widget, answers every press by doing nothing, as an overlay
//   that takes every touch does;
// - the first screen answers by leaving the app, in the platform's way.
// An open MessageBoxDialog answers before every screen.

#include <functional>

namespace engine {
class EventListenerKeyboard;
class Node;
}  // namespace engine

namespace engine::ui {

class Widget;

class BackKey {
public:
    // Listens on `node` (the listener goes with it). `wayBack` may be null: with `blocks` the
    // node then takes every press, without it the node hears nothing.
    static EventListenerKeyboard* listen(Node* node, Widget* wayBack, bool blocks = false);
    // Answers every press on `node` with `wayBack`, for a way back that is no widget (a
    // screen that any touch leaves runs the touch's own handler).
    static EventListenerKeyboard* listenWith(Node* node, std::function<void()> wayBack);
    // Takes every press on `node` and does nothing with it.
    static EventListenerKeyboard* block(Node* node) { return listen(node, nullptr, true); }
    // Answers every press on `node` by leaving the app (leaveApp()).
    static EventListenerKeyboard* listenToLeave(Node* node);

    // How the platform leaves: a window asks first, a page goes back in the browser's
    // history. With none set the Director ends.
    static void setLeaveHandler(std::function<void()> handler);
    static void leaveApp();
    // Whether a node that leaves the app is on the running scene: a press now would leave
    // (unless a dialog is open), so a page lets its browser go back instead of passing it on.
    static bool leavesApp();
};

}  // namespace engine::ui
