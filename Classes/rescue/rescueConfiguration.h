#pragma once

#include <functional>
#include <string>
#include <vector>

// The remote configuration's values that the rescue and its game-over screen read: the
// failure titles and descriptions (entry n - 1 for pattern n) and the advertising switch
// "enable". The configuration holder hands them over through setSource; until it does,
// nothing is loaded: no titles, no descriptions and the switch off, as before a download.
class rescueConfiguration {
public:
    struct Values {
        std::vector<std::string> failTitles;
        std::vector<std::string> failDescriptions;
        bool enable = false;
    };
    using Source = std::function<Values()>;

    // An empty source goes back to "nothing loaded".
    static void setSource(Source source);
    static Values current();

    // Entry pattern - 1 of a list, or "" when the list has no such entry.
    static std::string entryForPattern(const std::vector<std::string>& list, int patternNo);
};
