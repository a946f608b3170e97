#include "app/AppCommon.h"
#include "rescue/rescueRoute.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Stop = rescueRoute::Stop;
constexpr int kClear = AppCommon::kClearOutcome;
constexpr const char* kCastle = "c1_c3_backimage.png";
constexpr const char* kMountains = "c14_backimage1.png";

// The names the guide writes for the route table's values, in the order of their enums.
constexpr const char* kStopNames[] = {"kAfterTakeOff",  "kBeforeSurprise",     "kBeforeBeam",  "kBeforeDiscovery",
                                      "kBeforeMeeting", "kAfterSilentMeeting", "kClash",       "kEscape",
                                      "kAfterFlyBy",    "kRefusedJump",        "kMissedCatch", "kNowhere"};
constexpr const char* kCutInNames[] = {"kTakeOff",     "kSurprise", "kDiscovery", "kMeeting", "kCastleCrash",
                                       "kOutOfTheSea", "kClimb",    "kFlyBy",     "kCatch",   "kEnding"};

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" `");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" `") - first + 1);
}

std::vector<std::string> cellsOf(const std::string& row) {
    std::vector<std::string> cells;
    std::stringstream in(row.substr(1));
    std::string cell;
    while (std::getline(in, cell, '|')) cells.push_back(trimmed(cell));
    return cells;
}

// The rows of the guide's route table (the one headed "| Outcome | `Stop` | ..."), each as
// its cells; none when the guide has no such table.
std::vector<std::vector<std::string>> guideRouteRows() {
    std::ifstream guide(TAVREL_ARCHITECTURE_DOC);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    bool inTable = false;
    while (std::getline(guide, line)) {
        if (line.starts_with("| Outcome | `Stop` |")) {
            inTable = true;
            std::getline(guide, line);  // the |---| line
            continue;
        }
        if (!inTable) continue;
        if (!line.starts_with("|")) break;
        rows.push_back(cellsOf(line));
    }
    return rows;
}

// The route table is written once, in the code; the architecture guide's copy is read back
// here row by row so the two cannot drift apart.
TEST(RescueRoute, TheGuidesRouteTableIsTheCodesTable) {
    const auto rows = guideRouteRows();
    ASSERT_EQ(rows.size(), static_cast<size_t>(kClear));
    for (int outcome = 1; outcome <= kClear; ++outcome) {
        SCOPED_TRACE("outcome " + std::to_string(outcome));
        const auto& cells = rows[static_cast<size_t>(outcome - 1)];
        ASSERT_EQ(cells.size(), 6u);
        const rescueRoute::Route& route = rescueRoute::of(outcome);
        EXPECT_EQ(cells[0], outcome == kClear ? std::to_string(kClear) + " (clear)" : std::to_string(outcome));
        EXPECT_EQ(cells[1], kStopNames[static_cast<int>(route.stop)]);
        EXPECT_EQ(cells[2], kCutInNames[static_cast<int>(route.lastCutIn)]);
        if (outcome == kClear) {
            EXPECT_EQ(cells[3], "(no game-over screen)");
            continue;
        }
        const std::string background = route.background;
        ASSERT_TRUE(background == kCastle || background == kMountains) << background;
        EXPECT_EQ(cells[3], background == kCastle ? "castle" : "mountains");
        EXPECT_EQ(cells[4], route.tint ? "yes" : "");
        EXPECT_EQ(cells[5], route.upsideDown ? "yes" : "");
    }
}

// A later failure never stops the flight earlier than a lower-numbered one.
TEST(RescueRoute, HigherOutcomesStopNoEarlierInTheFlight) {
    for (int outcome = 2; outcome <= kClear; ++outcome) {
        SCOPED_TRACE("outcome " + std::to_string(outcome));
        EXPECT_GE(static_cast<int>(rescueRoute::of(outcome).stop), static_cast<int>(rescueRoute::of(outcome - 1).stop));
        EXPECT_GE(static_cast<int>(rescueRoute::of(outcome).lastCutIn),
                  static_cast<int>(rescueRoute::of(outcome - 1).lastCutIn));
    }
}

TEST(RescueRoute, ANumberOutsideTheOutcomesFliesLikeAClear) {
    for (int outcome : {0, -1, kClear + 1, 99}) {
        SCOPED_TRACE("outcome " + std::to_string(outcome));
        EXPECT_EQ(&rescueRoute::of(outcome), &rescueRoute::of(kClear));
    }
}

// A route stops the flight at its own point and nowhere else.
TEST(RescueRoute, ARouteStopsOnlyAtItsOwnPoint) {
    EXPECT_TRUE(rescueRoute::of(8).stopsAt(Stop::kClash));
    EXPECT_FALSE(rescueRoute::of(8).stopsAt(Stop::kEscape));
    EXPECT_TRUE(rescueRoute::of(kClear).stopsAt(Stop::kNowhere));
    EXPECT_FALSE(rescueRoute::of(kClear).stopsAt(Stop::kAfterTakeOff));
}

}  // namespace
