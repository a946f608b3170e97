/*
 * Keeps one constant row per outcome and finds it by number. of() returns a reference into that
 * table, so a route stays valid for the whole run of the program and can be handed on freely.
 */
#include "rescue/rescueRoute.h"

#include "app/AppCommon.h"

#include <array>

namespace {

using Stop = rescueRoute::Stop;

// Outcomes 1 to 6 and 9 carry this picture, the others the mountain one.
constexpr const char* kCastleBackground = "c1_c3_backimage.png";
constexpr const char* kMountainBackground = "c14_backimage1.png";

// Indexed by outcome - 1: failures later in the flight carry higher numbers.
constexpr std::array<rescueRoute::Route, AppCommon::kClearOutcome> kRoutes = {{
    {Stop::kAfterTakeOff, CutIn::kTakeOff, kCastleBackground, false, false},
    {Stop::kAfterTakeOff, CutIn::kTakeOff, kCastleBackground, false, false},
    {Stop::kBeforeSurprise, CutIn::kTakeOff, kCastleBackground, false, false},
    {Stop::kBeforeBeam, CutIn::kSurprise, kCastleBackground, true, false},
    {Stop::kBeforeDiscovery, CutIn::kSurprise, kCastleBackground, true, false},
    {Stop::kBeforeMeeting, CutIn::kDiscovery, kCastleBackground, true, false},
    {Stop::kAfterSilentMeeting, CutIn::kMeeting, kMountainBackground, true, false},
    {Stop::kClash, CutIn::kCastleCrash, kMountainBackground, true, false},
    {Stop::kEscape, CutIn::kCastleCrash, kCastleBackground, false, false},
    {Stop::kAfterFlyBy, CutIn::kFlyBy, kMountainBackground, true, true},
    {Stop::kRefusedJump, CutIn::kCatch, kMountainBackground, true, true},
    {Stop::kMissedCatch, CutIn::kCatch, kMountainBackground, true, true},
    {Stop::kNowhere, CutIn::kEnding, kMountainBackground, true, true},
}};

}  // namespace

const rescueRoute::Route& rescueRoute::of(int outcome) {
    // Numbers such as 0 or 14 become the clear, which keeps the index below inside the table.
    if (outcome < 1 || outcome > AppCommon::kClearOutcome) outcome = AppCommon::kClearOutcome;
    // Outcome 4 reads row 3: stop before the beam, kSurprise as last cut-in, castle picture with
    // the glow.
    return kRoutes[static_cast<size_t>(outcome - 1)];
}
