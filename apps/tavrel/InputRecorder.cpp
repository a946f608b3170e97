#include "InputRecorder.h"

#include <cmath>
#include <cstdio>

namespace tavrel {

namespace {

// Design points to a hundredth: finer than any hit test, and short lines.
std::string coordinate(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", std::round(value * 100) / 100);
    std::string result = text;
    // The two decimals guarantee a point that stops this loop: 12.50 becomes 12.5, and 100.00
    // becomes "100." and then 100, not 1.
    while (result.back() == '0') {
        result.pop_back();
    }
    if (result.back() == '.') {
        result.pop_back();
    }
    // A small negative such as -0.004 rounds to -0.00, which the trimming leaves as "-0".
    return result == "-0" ? "0" : result;
}

}  // namespace

// A file that cannot take even the first line is the caller's to report.
InputRecorder::InputRecorder(const std::string& file) : out_(file) {
    out_.write("# tavrel input, recorded in the window: TIME COMMAND, seconds since launch\n");
}

void InputRecorder::touch(double time, ScriptTarget::TouchPhase phase, int id, float x, float y) {
    const std::string where = std::to_string(id) + " " + coordinate(x) + " " + coordinate(y);
    switch (phase) {
    case ScriptTarget::TouchPhase::Began: line(time, "down " + where); break;
    case ScriptTarget::TouchPhase::Moved: line(time, "move " + where); break;
    case ScriptTarget::TouchPhase::Ended: line(time, "up " + where); break;
    case ScriptTarget::TouchPhase::Cancelled: line(time, "cancel " + std::to_string(id)); break;
    }
}

void InputRecorder::acceleration(double time, double x, double y, double z) {
    line(time, "accel " + coordinate(x) + " " + coordinate(y) + " " + coordinate(z));
}

void InputRecorder::backKey(double time) { line(time, "back"); }

void InputRecorder::background(double time) { line(time, "background"); }

void InputRecorder::foreground(double time) { line(time, "foreground"); }

void InputRecorder::line(double time, const std::string& command) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%.3f", time);
    // Written at once: a crash or a kill must not lose what was recorded. A failure is told
    // the moment it happens, once.
    const bool wasOk = out_.ok();
    if (!out_.write(stamp + (' ' + command) + '\n') && wasOk) out_.report("the recording");
}

}  // namespace tavrel
