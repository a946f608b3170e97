#pragma once
// The content a page downloads after its title is up: what only the rescue, the ending, the
// game over and the failure details show. The first part names the later part's files in
// later-content.txt; the launch loads the atlases that are there and keeps the others until
// every later file has arrived. Where the content is whole at launch (every native build,
// which has no such list), everything is loaded at launch and nothing ever waits.
#include <string>
#include <vector>

class laterContent {
public:
    static constexpr const char* kListFile = "later-content.txt";

    // At launch: the atlases whose files are there are loaded now, in their order, in one
    // go; the others once the later content has arrived.
    static void loadAtlases(const std::vector<std::string>& atlases);
    // Whether every file of the content is there; on the call that first finds the later
    // files arrived, their atlases are loaded.
    static bool arrived();

private:
    struct State;
    static State& state();
    static bool everyLaterFileIsThere(State& now);
};
