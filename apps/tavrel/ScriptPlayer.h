#pragma once

#include "Script.h"
#include "ScriptTarget.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tavrel {

// Plays a script against a target, frame by frame. Each frame the driver calls runFrame
// before the engine's input step; whatever is due by then reaches the target. Taps and drags
// are spread over the frames that follow (a tap lifts one frame after it went down).
class ScriptPlayer {
public:
    static constexpr int kFramesPerSecond = 60;
    // Touch id of "tap".
    static constexpr int kTapTouchId = 0;

    ScriptPlayer(Script script, ScriptTarget& target);

    // Runs what is due at the start of frame `frame`, at virtual time `now` (seconds).
    void runFrame(long frame, double now);

    // Every line has run and no tap or drag is still under way.
    bool finished() const;
    // The time the last line ran or its last touch went out; 0 before anything ran.
    double lastActivity() const { return lastActivity_; }
    // Set when an @scene wait ran out of time; the script stops there.
    const std::optional<std::string>& timeout() const { return timeout_; }

private:
    struct TouchEvent {
        ScriptTarget::TouchPhase phase;
        int id;
        float x;
        float y;
    };

    void sendDueTouches(long frame, double now);
    // False while the line has to wait for a later frame.
    bool runLine(const ScriptLine& line, long frame, double now);
    bool runWait(const ScriptLine& line, double now);
    bool waitIsOver(const ScriptLine& line);
    static const char* waitKeyword(ScriptLine::Timing timing);
    void execute(const ScriptCommand& command, long frame);
    void drag(const ScriptCommand& command, long frame);
    void send(const TouchEvent& event);
    void later(long frame, const TouchEvent& event);

    std::vector<ScriptLine> lines_;
    ScriptTarget& target_;
    size_t next_ = 0;
    double base_ = 0;
    double waitEnded_ = 0;  // when the last wait ended; launch before any
    std::optional<double> waitStarted_;
    double lastActivity_ = 0;
    std::optional<std::string> timeout_;
    std::multimap<long, TouchEvent> pending_;
    std::map<int, std::pair<float, float>> lastPoints_;
};

}  // namespace tavrel
