/*
 * Keeps one replaceable function that supplies the current values, with defaults when none is set.
 */
#include "rescueConfiguration.h"

namespace {

rescueConfiguration::Source& source() {
    static rescueConfiguration::Source held;
    return held;
}

}  // namespace

void rescueConfiguration::setSource(Source newSource) { source() = std::move(newSource); }

rescueConfiguration::Values rescueConfiguration::current() { return source() ? source()() : Values{}; }

// Pattern 1 reads index 0; zero, negatives and numbers past the end give an empty string.
std::string rescueConfiguration::entryForPattern(const std::vector<std::string>& list, int patternNo) {
    if (patternNo < 1 || static_cast<size_t>(patternNo) > list.size()) return "";
    return list[static_cast<size_t>(patternNo - 1)];
}
