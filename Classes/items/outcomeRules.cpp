#include "items/outcomeRules.h"

#include <algorithm>
#include <span>

namespace {

using Levels = outcomeRules::Levels;

constexpr int kNormalTopLevel = 2;
constexpr int kHardTopLevel = 3;

// One failure rule: the slot holding this level is blamed with this pattern. A mode's rules
// are read in order and the first that applies wins; the rows for level 0 come first and
// cover every slot, so a slot left empty is always blamed before a slot left short.
struct FailureRule {
    int level;
    int slot;
    int pattern;
};

constexpr FailureRule kNormalRules[] = {
    {0, 0, 1}, {0, 1, 4}, {0, 3, 5}, {0, 2, 6}, {1, 2, 8}, {1, 1, 9}, {1, 0, 10}, {1, 3, 11},
};

constexpr FailureRule kHardRules[] = {
    {0, 0, 1}, {0, 3, 2}, {0, 2, 3}, {0, 1, 4},  {1, 3, 5},  {1, 2, 6},
    {1, 0, 7}, {1, 1, 8}, {2, 1, 9}, {2, 0, 10}, {2, 2, 11}, {2, 3, 12},
};

// The items a hint can speak of, slot by slot, each with the hint text about it. The
// normal mode has no third item per slot, so it reads only the first two.
struct HintCandidate {
    int itemNumber;
    int hintIndex;
};
constexpr int kHardCandidates = 3;
constexpr int kNormalCandidates = 2;
constexpr HintCandidate kHintCandidates[outcomeRules::kSlotCount][kHardCandidates] = {
    {{6, 0}, {7, 1}, {3, 2}},
    {{12, 3}, {2, 4}, {5, 5}},
    {{4, 6}, {9, 7}, {8, 8}},
    {{10, 9}, {1, 10}, {11, 11}},
};

int topLevel(bool hardMode) { return hardMode ? kHardTopLevel : kNormalTopLevel; }

// The levels the decision reads. Normal mode has two items per slot, so a level above 2
// can only come from an item awarded twice; it counts as 2, so the run still gets an
// outcome instead of falling through every rule.
Levels decisionLevels(const Levels& levels, bool hardMode) {
    Levels result = levels;
    for (int& level : result) level = std::clamp(level, 0, topLevel(hardMode));
    return result;
}

std::span<const FailureRule> rulesOf(bool hardMode) {
    if (hardMode) return kHardRules;
    return kNormalRules;
}

bool contains(const std::vector<int>& items, int itemNumber) {
    return std::find(items.begin(), items.end(), itemNumber) != items.end();
}

}  // namespace

// The rules for the levels below the top cover every slot, so only a clear escapes them all.
bool outcomeRules::isClear(const Levels& levels, bool hardMode) { return !failure(levels, hardMode); }

std::optional<outcomeRules::Failure> outcomeRules::failure(const Levels& levels, bool hardMode) {
    const Levels read = decisionLevels(levels, hardMode);
    for (const FailureRule& rule : rulesOf(hardMode)) {
        if (read[static_cast<size_t>(rule.slot)] == rule.level) return Failure{rule.pattern, rule.slot};
    }
    return std::nullopt;
}

int outcomeRules::hintIndex(int blamedSlot, bool hardMode, bool tutorialDone, const std::vector<int>& takenItems,
                            const RandomDraw& draw) {
    if (!tutorialDone) return kTutorialHintIndex;
    if (blamedSlot < 0 || blamedSlot >= kSlotCount) return 0;
    const auto& row = kHintCandidates[blamedSlot];
    const int count = hardMode ? kHardCandidates : kNormalCandidates;
    std::vector<int> open;
    for (int i = 0; i < count; ++i) {
        if (!contains(takenItems, row[i].itemNumber)) open.push_back(row[i].hintIndex);
    }
    if (open.empty()) return row[count - 1].hintIndex;
    return open[draw() % open.size()];
}

outcomeRules::Outcome outcomeRules::decide(const Levels& levels, bool hardMode, bool tutorialDone,
                                           const std::vector<int>& takenItems, const RandomDraw& draw) {
    const auto found = failure(levels, hardMode);
    if (!found) return Outcome{AppCommon::kClearOutcome, -1, -1};
    return Outcome{found->pattern, found->blamedSlot,
                   hintIndex(found->blamedSlot, hardMode, tutorialDone, takenItems, draw)};
}
