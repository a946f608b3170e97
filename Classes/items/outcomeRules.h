#pragma once

#include "app/AppCommon.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// How a run ends, from the four slot levels alone: a clear, or a failure pattern that blames
// one slot, and the hint that speaks of an item of that slot. Knows no screen and no store,
// so every rule can be checked from a table of levels.
class outcomeRules {
public:
    static constexpr int kSlotCount = 4;
    // A player who has not finished the tutorial always gets this hint.
    static constexpr int kTutorialHintIndex = 1;

    using Levels = std::array<int, kSlotCount>;
    // Called once when the hint has items left to choose from and never otherwise, so a
    // decision takes from the shared random stream only when it chooses.
    using RandomDraw = std::function<uint32_t()>;

    struct Failure {
        int pattern;
        int blamedSlot;
    };

    struct Outcome {
        int pattern;
        // For a clear: the slot and the hint are not decided (-1).
        int blamedSlot;
        int hintIndex;
        bool isClear() const { return pattern == AppCommon::kClearOutcome; }
    };

    // Every level at the mode's top level (a normal level above 2 counts as 2).
    static bool isClear(const Levels& levels, bool hardMode);
    // The first failure rule of the mode that applies; none for a clear.
    static std::optional<Failure> failure(const Levels& levels, bool hardMode);
    // The hint about one of the blamed slot's items not yet taken, drawn at random; the
    // slot's last item when each has been taken.
    static int hintIndex(int blamedSlot, bool hardMode, bool tutorialDone, const std::vector<int>& takenItems,
                         const RandomDraw& draw);
    static Outcome decide(const Levels& levels, bool hardMode, bool tutorialDone, const std::vector<int>& takenItems,
                          const RandomDraw& draw);
};
