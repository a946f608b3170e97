#include "items/outcomeRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Levels = outcomeRules::Levels;

constexpr bool kNormal = false;
constexpr bool kHard = true;
constexpr int kClear = AppCommon::kClearOutcome;

std::string describe(bool hardMode, const Levels& l, const std::vector<int>& taken) {
    std::string text = std::string(hardMode ? "hard " : "normal ") + "(" + std::to_string(l[0]) + ", " +
                       std::to_string(l[1]) + ", " + std::to_string(l[2]) + ", " + std::to_string(l[3]) + ") taken";
    for (int item : taken) text += " " + std::to_string(item);
    return text;
}

// Every rule of both tables, the orders they are easy to get wrong in, and the hint drawn
// among the blamed slot's items left. `draws` is how often the random draw is asked: a
// decision that has nothing to choose must leave the shared random stream alone.
TEST(OutcomeRules, LevelsTakenItemsAndTheDrawDecideTheOutcome) {
    struct Case {
        bool hardMode;
        Levels levels;
        std::vector<int> taken;
        uint32_t draw;
        int pattern;
        int blamedSlot;
        int hintIndex;
        int draws;
    };
    const Case cases[] = {
        {kNormal, {0, 0, 0, 0}, {}, 0, 1, 0, 0, 1},
        {kNormal, {0, 0, 0, 0}, {}, 1, 1, 0, 1, 1},
        {kNormal, {0, 2, 2, 2}, {6}, 0, 1, 0, 1, 1},        // only item 7 is left
        {kNormal, {0, 2, 2, 2}, {6, 7, 3}, 0, 1, 0, 1, 0},  // item 3 is not a normal-mode item
        {kNormal, {2, 0, 0, 0}, {}, 0, 4, 1, 3, 1},
        {kNormal, {1, 0, 2, 2}, {}, 1, 4, 1, 4, 1},
        {kNormal, {1, 1, 0, 0}, {}, 0, 5, 3, 9, 1},  // slot 3 is examined before slot 2
        {kNormal, {2, 2, 2, 0}, {}, 0, 5, 3, 9, 1},
        {kNormal, {2, 2, 0, 2}, {}, 0, 6, 2, 6, 1},
        {kNormal, {2, 1, 1, 1}, {}, 0, 8, 2, 6, 1},  // slot 2 first once no level is 0
        {kNormal, {1, 1, 1, 1}, {}, 3, 8, 2, 7, 1},
        {kNormal, {1, 1, 2, 2}, {}, 0, 9, 1, 3, 1},
        {kNormal, {1, 2, 2, 1}, {}, 0, 10, 0, 0, 1},
        {kNormal, {2, 2, 2, 1}, {}, 0, 11, 3, 9, 1},
        {kNormal, {2, 2, 2, 1}, {10, 1}, 0, 11, 3, 10, 0},  // none left: the slot's last item
        // A level of 3 in normal mode (an item awarded twice) counts as 2.
        {kNormal, {3, 1, 2, 2}, {}, 0, 9, 1, 3, 1},
        {kNormal, {3, 2, 2, 1}, {}, 0, 11, 3, 9, 1},
        {kNormal, {2, 2, 2, 2}, {}, 0, kClear, -1, -1, 0},
        {kNormal, {3, 2, 3, 2}, {}, 0, kClear, -1, -1, 0},
        {kHard, {0, 3, 3, 3}, {}, 2, 1, 0, 2, 1},
        {kHard, {0, 3, 3, 3}, {6, 7, 3}, 0, 1, 0, 2, 0},
        {kHard, {1, 2, 3, 0}, {}, 0, 2, 3, 9, 1},
        {kHard, {3, 3, 0, 3}, {}, 0, 3, 2, 6, 1},
        {kHard, {3, 0, 3, 3}, {}, 0, 4, 1, 3, 1},
        {kHard, {3, 0, 3, 3}, {12, 5}, 7, 4, 1, 4, 1},  // only item 2 is left
        {kHard, {3, 3, 1, 1}, {}, 0, 5, 3, 9, 1},
        {kHard, {3, 3, 1, 2}, {}, 0, 6, 2, 6, 1},
        {kHard, {3, 3, 1, 2}, {4, 9, 8}, 0, 6, 2, 8, 0},
        {kHard, {1, 3, 3, 2}, {}, 0, 7, 0, 0, 1},
        {kHard, {2, 1, 2, 3}, {}, 0, 8, 1, 3, 1},
        {kHard, {3, 2, 3, 3}, {}, 0, 9, 1, 3, 1},
        {kHard, {2, 2, 2, 2}, {}, 0, 9, 1, 3, 1},
        {kHard, {2, 3, 3, 3}, {}, 0, 10, 0, 0, 1},
        {kHard, {3, 3, 2, 3}, {}, 0, 11, 2, 6, 1},
        {kHard, {3, 3, 3, 2}, {}, 0, 12, 3, 9, 1},
        {kHard, {3, 3, 3, 2}, {10, 1}, 5, 12, 3, 11, 1},
        {kHard, {3, 3, 3, 1}, {}, 4, 5, 3, 10, 1},  // the draw picks among three
        {kHard, {3, 3, 3, 1}, {}, 5, 5, 3, 11, 1},
        {kHard, {3, 3, 3, 3}, {}, 0, kClear, -1, -1, 0},
    };
    for (const auto& c : cases) {
        int draws = 0;
        const auto outcome = outcomeRules::decide(c.levels, c.hardMode, true, c.taken, [&draws, &c] {
            ++draws;
            return c.draw;
        });
        const std::string what = describe(c.hardMode, c.levels, c.taken);
        EXPECT_EQ(outcome.pattern, c.pattern) << what;
        EXPECT_EQ(outcome.blamedSlot, c.blamedSlot) << what;
        EXPECT_EQ(outcome.hintIndex, c.hintIndex) << what;
        EXPECT_EQ(outcome.isClear(), c.pattern == kClear) << what;
        EXPECT_EQ(outcomeRules::isClear(c.levels, c.hardMode), c.pattern == kClear) << what;
        EXPECT_EQ(draws, c.draws) << what;
    }
}

TEST(OutcomeRules, AFirstTimePlayerAlwaysGetsTheSecondHintWithoutADraw) {
    for (const bool hardMode : {kNormal, kHard}) {
        for (const Levels& levels : {Levels{0, 0, 0, 0}, Levels{2, 2, 2, 1}, Levels{1, 3, 3, 2}}) {
            int draws = 0;
            const auto outcome = outcomeRules::decide(levels, hardMode, false, {}, [&draws] {
                ++draws;
                return 0u;
            });
            EXPECT_EQ(outcome.hintIndex, outcomeRules::kTutorialHintIndex) << describe(hardMode, levels, {});
            EXPECT_EQ(draws, 0);
        }
    }
}

TEST(OutcomeRules, ABlamedSlotOutsideTheListGivesTheFirstHint) {
    for (const int slot : {-1, outcomeRules::kSlotCount}) {
        EXPECT_EQ(outcomeRules::hintIndex(slot, kHard, true, {}, [] { return 1u; }), 0) << slot;
    }
}

}  // namespace
