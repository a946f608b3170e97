/*
 * Reads and updates the string of pattern marks held by AppCommon. Each call fetches the current
 * string, and changes are made on a copy that is written back whole. Pattern n is the character at
 * n - 1.
 */
#include "app/failureRecord.h"

#include "app/AppCommon.h"

#include <algorithm>

int failureRecord::reachedCount() {
    const std::string record = AppCommon::shareAppCommon()->failurePattern();
    // Counts whatever is not '0', so "0210" gives 4 - 2 = 2.
    return static_cast<int>(record.size() - static_cast<size_t>(std::count(record.begin(), record.end(), kNotReached)));
}

bool failureRecord::hasUnopened() {
    return AppCommon::shareAppCommon()->failurePattern().find(kReached) != std::string::npos;
}

// The old mark is not looked at, so '0' becomes opened too.
void failureRecord::markOpened(int patternNo) {
    auto* app = AppCommon::shareAppCommon();
    std::string record = app->failurePattern();
    if (patternNo < 1 || static_cast<size_t>(patternNo) > record.size()) return;
    record[static_cast<size_t>(patternNo - 1)] = kOpened;
    app->setFailurePattern(record);
}

void failureRecord::markReached(int patternNo) {
    auto* app = AppCommon::shareAppCommon();
    const std::string record = app->failurePattern();
    const std::string reached = reachedRecord(record, patternNo);
    if (reached != record) app->setFailurePattern(reached);
}

// Works on the string alone, without the store. For example, "0210" with pattern 3 is padded to
// "021000000000" and becomes "022000000000".
std::string failureRecord::reachedRecord(const std::string& record, int patternNo) {
    if (patternNo < 1 || patternNo > AppCommon::kPatternCount) return record;
    std::string marked = record;
    if (marked.size() < static_cast<size_t>(AppCommon::kPatternCount)) {
        marked.resize(static_cast<size_t>(AppCommon::kPatternCount), kNotReached);
    }
    char& mark = marked[static_cast<size_t>(patternNo - 1)];
    if (mark == kNotReached) mark = kReached;
    return marked;
}
