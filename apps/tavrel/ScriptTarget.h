#pragma once

#include <string>

namespace tavrel {

// What a running script acts on: the game's input, lifecycle and the automation outputs.
// Points are design points, origin bottom-left.
class ScriptTarget {
public:
    enum class TouchPhase {
        Began,
        Moved,
        Ended,
        Cancelled
    };

    virtual ~ScriptTarget() = default;

    virtual void touch(TouchPhase phase, int id, float x, float y) = 0;
    virtual void acceleration(double x, double y, double z) = 0;
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;
    virtual void backKey() = 0;
    virtual void saveShot(const std::string& file) = 0;
    virtual void saveDump(const std::string& file) = 0;
    // Presses a button (0 = first) of the open alert dialog.
    virtual void answerAlert(int button) = 0;
    // A testing aid: takes item N as a close-up hands it out. Targets without the game
    // ignore it.
    virtual void recordItem(int /*itemNumber*/) {}
    virtual void quit() = 0;
    // True when the running scene's screen layer is of that class and no transition runs.
    virtual bool showsScene(const std::string& className) = 0;
    // True when no transition runs and the running scene's tree holds a shown node of that
    // class: the node and all its parents visible and none of them scaled to 0.
    virtual bool showsNode(const std::string& className) = 0;
};

}  // namespace tavrel
