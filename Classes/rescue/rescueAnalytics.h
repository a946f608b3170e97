#pragma once

#include <string>

// What the rescue tells analytics about the run's outcome as the flight starts: a failure
// event with its pattern's title, and in the Japanese game the rescue count, whose second
// rescue (the first failure after the tutorial's) is worth an event of its own.
class rescueAnalytics {
public:
    static void reportOutcome(int outcome);
    // The label of an outcome: "クリア" for a clear, else the pattern's title when the
    // configuration holds all twelve descriptions and the title, else "エラー".
    static std::string label(int outcome);

private:
    static void countRescue(const std::string& label);
};
