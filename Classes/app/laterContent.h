#pragma once
// The content a page downloads after its title is up, in two parts: the stage's (what the
// stage, its tutorial and the failure log show, with the outline font), fetched first, and
// the rest (what only the rescue, the ending, the game over and the failure details show).
// The first part names the files of both in later-content.txt and the stage's alone in
// stage-content.txt; the launch loads the atlases that are there and keeps the others until
// their files have arrived. Where the content is whole at launch (every native build, which
// has no such lists), everything is loaded at launch and nothing ever waits.
#include <string>
#include <vector>

class laterContent {
public:
    static constexpr const char* kListFile = "later-content.txt";
    static constexpr const char* kStageListFile = "stage-content.txt";

    // What a screen needs beyond the first part: the stage's part, or every file.
    enum class Part {
        stage,
        whole
    };

    // At launch: the atlases whose files are there are loaded now, in their order, in one
    // go; the others once their files have arrived.
    static void loadAtlases(const std::vector<std::string>& atlases);
    // Whether every file of the part is there; on a call that finds files newly arrived,
    // the atlases waiting for them are loaded.
    static bool arrived(Part part = Part::whole);

private:
    struct State;
    static State& state();
    static bool everyFileIsThere(std::vector<std::string>& stillToCome);
    static void loadArrivedAtlases(State& now);
};
