/*
 * Holds the whole flight as one constant table of steps. steps() hands that table out, and
 * resumeAfter() turns the end of a cut-in into the row to go on from. A cut-in is shown, awaited
 * and then dropped, with side-view changes put in between while it is up. Row order is therefore
 * the timing, and moving a row moves its effect on screen.
 */
#include "rescue/flightPlan.h"

#include <array>

namespace {

using Act = flightPlan::Act;
using Stop = rescueRoute::Stop;
using Step = flightPlan::Step;

constexpr float kStepSeconds = 2.0f;
constexpr float kBeamSeconds = 3.0f;

constexpr Step show(CutIn cutIn) { return {Act::kShow, cutIn}; }
constexpr Step await(CutIn cutIn) { return {Act::kAwait, cutIn}; }
// Fields are filled by position, so a cut-in must be named to reach `stop`; it is the field's
// default and means nothing to a check.
constexpr Step check(Stop stop) { return {Act::kCheck, CutIn::kTakeOff, stop}; }
constexpr Step wait(float seconds) { return {Act::kWait, CutIn::kTakeOff, Stop::kNowhere, seconds}; }
constexpr Step act(Act what) { return {what}; }

// kClash, kEscape, kRefusedJump and kMissedCatch have no check row, because those stops lie inside
// the castle crash and the catch.
constexpr auto kSteps = std::to_array<Step>({
    show(CutIn::kTakeOff),
    await(CutIn::kTakeOff),
    check(Stop::kAfterTakeOff),
    act(Act::kDrop),
    act(Act::kFlyIn),
    wait(kStepSeconds),
    check(Stop::kBeforeSurprise),
    show(CutIn::kSurprise),
    act(Act::kTown),
    await(CutIn::kSurprise),
    act(Act::kDrop),
    act(Act::kTint),
    wait(kStepSeconds),
    check(Stop::kBeforeBeam),
    act(Act::kBeam),
    wait(kBeamSeconds),
    check(Stop::kBeforeDiscovery),
    show(CutIn::kDiscovery),
    act(Act::kCastle),
    await(CutIn::kDiscovery),
    act(Act::kDrop),
    act(Act::kFire),
    wait(kStepSeconds),
    check(Stop::kBeforeMeeting),
    show(CutIn::kMeeting),
    await(CutIn::kMeeting),
    act(Act::kDrop),
    act(Act::kClearSide),
    check(Stop::kAfterSilentMeeting),
    show(CutIn::kCastleCrash),
    await(CutIn::kCastleCrash),
    act(Act::kDrop),
    show(CutIn::kOutOfTheSea),
    await(CutIn::kOutOfTheSea),
    act(Act::kDrop),
    show(CutIn::kClimb),
    await(CutIn::kClimb),
    act(Act::kDrop),
    show(CutIn::kFlyBy),
    await(CutIn::kFlyBy),
    act(Act::kDrop),
    check(Stop::kAfterFlyBy),
    show(CutIn::kCatch),
    await(CutIn::kCatch),
    act(Act::kDrop),
    show(CutIn::kEnding),
    act(Act::kFinale),
    await(CutIn::kEnding),
    act(Act::kDrop),
    act(Act::kHome),
});

}  // namespace

std::span<const Step> flightPlan::steps() { return kSteps; }

// Each cut-in is awaited in one row only, so the first match is the right one: kTakeOff is awaited
// in row 1 and resumes at row 2, its check.
std::size_t flightPlan::resumeAfter(CutIn which) {
    for (std::size_t i = 0; i < kSteps.size(); ++i) {
        if (kSteps[i].act == Act::kAwait && kSteps[i].cutIn == which) return i + 1;
    }
    // One past the last row, so the result must be compared with the table's size before it is
    // used as an index.
    return kSteps.size();
}
