/*
 * Turns script lines into calls on the target, one frame at a time. runFrame first sends the
 * queued touches whose frame has come, then runs lines from next_ on until one is not yet due, a
 * wait is still open or the script has timed out. Taps and drags send their first touch at once
 * and queue the rest in pending_ under later frame numbers, so lines after them can run while they
 * are still under way. Relative times count from base_ or waitEnded_, and touches of either sort
 * pass through send, which keeps the last point of each id.
 */
#include "ScriptPlayer.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace tavrel {

namespace {

// Frame times are sums of 1/60; a line due "at 12.3" must not slip a frame on rounding.
constexpr double kTimeSlack = 1e-6;

using Phase = ScriptTarget::TouchPhase;
using Kind = ScriptCommand::Kind;

}  // namespace

// The target is kept by reference, so it must outlive the player.
ScriptPlayer::ScriptPlayer(Script script, ScriptTarget& target) : lines_(script.lines()), target_(target) {}

// A script that timed out never counts as finished; a loop that waits for this alone would not
// end, so timeout() has to be checked too.
bool ScriptPlayer::finished() const { return !timeout_ && next_ == lines_.size() && pending_.empty(); }

void ScriptPlayer::runFrame(long frame, double now) {
    // Queued touches go first, so the lift of a tap made one frame ago reaches the target before a
    // new line can put the same id down again.
    sendDueTouches(frame, now);
    // Several lines can run in one frame. When runLine returns false, next_ stays put and the same
    // line is tried again next frame.
    while (!timeout_ && next_ < lines_.size() && runLine(lines_[next_], frame, now)) {
        ++next_;
        lastActivity_ = std::max(lastActivity_, now);
    }
}

void ScriptPlayer::sendDueTouches(long frame, double now) {
    // The multimap is ordered by frame and keeps insertion order within a frame, so a drag's
    // touches go out in sequence. With <=, touches of a skipped frame go out late instead of being
    // lost.
    while (!pending_.empty() && pending_.begin()->first <= frame) {
        // Send before erasing: the event passed on is a reference into the map node.
        send(pending_.begin()->second);
        pending_.erase(pending_.begin());
        lastActivity_ = std::max(lastActivity_, now);
    }
}

bool ScriptPlayer::runLine(const ScriptLine& line, long frame, double now) {
    if (line.isWait()) {
        return runWait(line, now);
    }
    // If the last wait ended at 5.0, a SinceWait line of 2 s is due at 7.0. It moves base_ to 7.0,
    // so a following line relative to base_ with 1 s is due at 8.0.
    const double due = line.timing == ScriptLine::Timing::Absolute    ? line.seconds
                       : line.timing == ScriptLine::Timing::SinceWait ? waitEnded_ + line.seconds
                                                                      : base_ + line.seconds;
    if (now + kTimeSlack < due) {
        return false;
    }
    // Takes the due time, not now, so late frames don't add up: a line due at 2.0 but run at 2.01
    // leaves the next +1 line due at 3.0. The max keeps an earlier absolute time from pulling
    // base_ back.
    base_ = std::max(base_, due);
    execute(line.command, frame);
    return true;
}

bool ScriptPlayer::runWait(const ScriptLine& line, double now) {
    // The limit counts from the first frame that reaches the wait, not from the time of the line
    // before it.
    if (!waitStarted_) {
        waitStarted_ = now;
    }
    // Tested before the limit, so a condition met on the very frame the time runs out still
    // counts. The reset lets the next wait start its own clock.
    if (waitIsOver(line)) {
        waitStarted_.reset();
        base_ = now;
        waitEnded_ = now;
        return true;
    }
    // For a wait, seconds is the longest time allowed. Setting timeout_ stops further lines for
    // good, while touches already queued still go out on later frames.
    if (now - *waitStarted_ + kTimeSlack >= line.seconds) {
        std::ostringstream message;
        message << line.where() << ": " << waitKeyword(line.timing) << " " << line.sceneClass << " timed out after "
                << line.seconds << " s";
        timeout_ = message.str();
    }
    return false;
}

bool ScriptPlayer::waitIsOver(const ScriptLine& line) {
    switch (line.timing) {
    case ScriptLine::Timing::WaitForScene: return target_.showsScene(line.sceneClass);
    case ScriptLine::Timing::WaitForNode: return target_.showsNode(line.sceneClass);
    case ScriptLine::Timing::WaitForNodeGone: return !target_.showsNode(line.sceneClass);
    default: return true;
    }
}

const char* ScriptPlayer::waitKeyword(ScriptLine::Timing timing) {
    switch (timing) {
    case ScriptLine::Timing::WaitForNode: return "@node";
    case ScriptLine::Timing::WaitForNodeGone: return "@gone";
    default: return "@scene";
    }
}

void ScriptPlayer::execute(const ScriptCommand& command, long frame) {
    const auto& n = command.numbers;
    const auto x = [&](size_t i) { return static_cast<float>(n[i]); };
    switch (command.kind) {
    case Kind::Tap:
        send({Phase::Began, kTapTouchId, x(0), x(1)});
        later(frame + 1, {Phase::Ended, kTapTouchId, x(0), x(1)});
        break;
    case Kind::Down: send({Phase::Began, command.touchId, x(0), x(1)}); break;
    case Kind::Move: send({Phase::Moved, command.touchId, x(0), x(1)}); break;
    case Kind::Up: send({Phase::Ended, command.touchId, x(0), x(1)}); break;
    case Kind::Cancel: {
        // A cancel carries no point of its own, so it reuses the last one sent for that id; an id
        // without an earlier touch gets (0, 0).
        const auto point = lastPoints_[command.touchId];
        send({Phase::Cancelled, command.touchId, point.first, point.second});
        break;
    }
    case Kind::Drag: drag(command, frame); break;
    case Kind::Accel: target_.acceleration(n[0], n[1], n[2]); break;
    case Kind::Background: target_.enterBackground(); break;
    case Kind::Foreground: target_.enterForeground(); break;
    case Kind::Back: target_.backKey(); break;
    case Kind::Shot: target_.saveShot(command.file); break;
    case Kind::Dump: target_.saveDump(command.file); break;
    case Kind::Alert: target_.answerAlert(static_cast<int>(n[0])); break;
    case Kind::Item: target_.recordItem(static_cast<int>(n[0])); break;
    case Kind::Quit: target_.quit(); break;
    case Kind::Wait: break;  // only its time counts: the lines after it count from there
    }
}

// Down now, then one move per frame along the line (the last one on the end point); a held
// drag then rests there, reported as a move on the same point each frame, so whatever it
// dragged has stopped before the lift one frame after that.
void ScriptPlayer::drag(const ScriptCommand& command, long frame) {
    const auto& n = command.numbers;
    // At least one step, so a drag of 0 s still makes a move to its end point. For 0.5 s with a
    // 0.1 s hold: moves on frames +1 to +30, rests on +31 to +36, the lift on +37.
    const long steps = std::max(1L, std::lround(n[4] * kFramesPerSecond));
    const long holdFrames = n.size() > 5 ? std::lround(n[5] * kFramesPerSecond) : 0;
    const int id = command.touchId;
    const auto endX = static_cast<float>(n[2]);
    const auto endY = static_cast<float>(n[3]);
    send({Phase::Began, id, static_cast<float>(n[0]), static_cast<float>(n[1])});
    for (long step = 1; step <= steps; ++step) {
        const double t = static_cast<double>(step) / static_cast<double>(steps);
        const auto px = static_cast<float>(n[0] + (n[2] - n[0]) * t);
        const auto py = static_cast<float>(n[1] + (n[3] - n[1]) * t);
        later(frame + step, {Phase::Moved, id, px, py});
    }
    for (long rest = 1; rest <= holdFrames; ++rest) {
        later(frame + steps + rest, {Phase::Moved, id, endX, endY});
    }
    later(frame + steps + holdFrames + 1, {Phase::Ended, id, endX, endY});
}

void ScriptPlayer::send(const TouchEvent& event) {
    // Noted when a touch goes out, not when it is queued, so a cancel in mid-drag uses the point
    // reached so far.
    lastPoints_[event.id] = {event.x, event.y};
    target_.touch(event.phase, event.id, event.x, event.y);
}

void ScriptPlayer::later(long frame, const TouchEvent& event) { pending_.emplace(frame, event); }

}  // namespace tavrel
