#pragma once

#include <string>
#include <vector>

// The puzzles' answers in the content file "answerList.plist": under a key, a list of
// answers, each a list of small numbers. A visit in normal mode asks for the first answer;
// in hard mode one drawn with the engine's shared random source, so a seeded run repeats.
class answerList {
public:
    static constexpr const char* kFile = "answerList.plist";

    struct Choice {
        // The answer's numbers; empty when none could be used.
        std::vector<int> values;
        // Its place in the list, which names the picture that goes with it.
        int index = 0;
        // False when the list is missing, empty or the drawn answer is unusable: the
        // puzzle then cannot be solved.
        bool usable = false;
    };

    // The answer for this visit under `key`, every number within 0 to `maxValue`. An
    // unusable list logs one line.
    static Choice choose(const std::string& key, int maxValue);
};
