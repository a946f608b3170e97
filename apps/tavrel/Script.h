#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace tavrel {

// One command of an automation script, with its arguments already checked.
struct ScriptCommand {
    enum class Kind {
        Tap,
        Down,
        Move,
        Up,
        Cancel,
        Drag,
        Accel,
        Background,
        Foreground,
        Back,
        Shot,
        Dump,
        Quit,
        Alert,
        Item,
        Wait,
    };
    Kind kind = Kind::Quit;
    int touchId = 0;
    // Tap/Down/Move/Up: x, y. Drag: x1, y1, x2, y2, seconds[, hold]. Accel: x, y, z.
    // Alert: button.
    // Item: the item number.
    std::vector<double> numbers;
    std::string file;  // Shot, Dump
};

// One line of a script: a timed command, or a wait for a screen or for a node of the
// running scene's tree to come or to go.
struct ScriptLine {
    enum class Timing {
        Absolute,
        Relative,
        SinceWait,
        WaitForScene,
        WaitForNode,
        WaitForNodeGone
    };
    int lineNumber = 0;
    // The included file the line comes from, as the @include line wrote it; empty for the
    // script itself.
    std::string file;
    Timing timing = Timing::Absolute;
    double seconds = 0;      // the time, the offset (from the line before or the last wait's
                             // end), or the wait's time-out
    std::string sceneClass;  // the class waited for: WaitForScene, WaitForNode, WaitForNodeGone
    ScriptCommand command;   // not used by the waits

    bool isWait() const {
        return timing == Timing::WaitForScene || timing == Timing::WaitForNode || timing == Timing::WaitForNodeGone;
    }
    // "line 7", or "line 3 of pieces/a.txt" for an included line.
    std::string where() const;
};

// A bad line of a script, with its 1-based line number; 0 when the fault is the file itself
// (it cannot be read, is too large), whose message then names no line.
class ScriptError : public std::runtime_error {
public:
    ScriptError(int lineNumber, const std::string& message)
        : std::runtime_error(lineNumber > 0 ? "line " + std::to_string(lineNumber) + ": " + message : message),
          lineNumber(lineNumber) {}
    const int lineNumber;
};

// An automation script: UTF-8 lines, "#" comments, each line a time and a command, an
// "@scene CLASS [TIMEOUT]", "@node CLASS [TIMEOUT]" or "@gone CLASS [TIMEOUT]" wait, or an
// "@include FILE" of another script's lines. docs/AUTOMATION.md describes the language.
class Script {
public:
    static constexpr double kDefaultWaitSeconds = 60.0;
    // Bounds that keep any script finite: times, offsets, time-outs and the time a script
    // reaches (a day of virtual time), drags and their holds (each queues a move per frame),
    // points (far off any screen, yet exact as floats) and the size of each file.
    static constexpr double kMaxSeconds = 86400.0;
    static constexpr double kMaxDragSeconds = 600.0;
    static constexpr double kMaxCoordinate = 1.0e6;
    static constexpr size_t kMaxFileBytes = 4u * 1024 * 1024;
    // Includes may nest this deep; deeper is taken for a file that includes itself.
    static constexpr int kMaxIncludeDepth = 8;
    // Bounds on the whole script with everything it includes, since includes multiply what
    // each file's own bounds allow: its lines (@include lines too), the text read, and the
    // time of all drags and holds together (each queues one move per frame of it).
    static constexpr size_t kMaxLines = 100000;
    static constexpr size_t kMaxTotalBytes = 16u * 1024 * 1024;
    static constexpr double kMaxTotalDragSeconds = 3600.0;

    // Throws ScriptError naming the first bad line. "@include" files are read relative to
    // `folder`.
    static Script parse(const std::string& text, const std::string& folder = ".");
    // Throws ScriptError (line 0) when the path is not a regular file, is larger than
    // kMaxFileBytes or cannot be read; includes are read relative to the script's own folder
    // and checked the same way.
    static Script load(const std::string& path);

    const std::vector<ScriptLine>& lines() const { return lines_; }

private:
    std::vector<ScriptLine> lines_;
};

}  // namespace tavrel
