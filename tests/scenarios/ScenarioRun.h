#pragma once

#include <picojson.h>

#include <sys/resource.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace scenario {

// One run of the real `tavrel --headless` in a fresh temporary folder, which is also its
// working folder (relative file names in a script land there). The data folder starts empty
// (a first installation) unless the test seeds it.
class ScenarioRun {
public:
    ScenarioRun();
    ~ScenarioRun();
    ScenarioRun(const ScenarioRun&) = delete;
    ScenarioRun& operator=(const ScenarioRun&) = delete;

    const std::filesystem::path& dir() const { return dir_; }
    std::filesystem::path dataDir() const { return dir_ / "data"; }
    // A path inside the run's folder, for shots and dumps.
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // Writes into the run's store before it starts (a returning player, say). `write` runs
    // with the engine's store pointed at the run's data folder.
    void seedStore(const std::function<void()>& write);
    // A returning player who has cleared the normal mode once, so the stage select's hard
    // page is open. toStage(true) needs it: on a first installation the hard page is locked.
    void seedNormalModeCleared();
    // A returning player who has closed the tutorial once. A first-time player's stage is
    // covered by the tutorial overlay, which takes every touch on the room.
    void seedTutorialDone();

    // Writes the script and runs it with the extra arguments; returns the exit code.
    int play(const std::string& script, const std::vector<std::string>& extraArguments = {});
    // Runs tavrel with exactly these arguments (after --headless --data-dir).
    int run(const std::vector<std::string>& arguments);
    // The same in a window, on SDL's dummy video driver (no display needed) and the audio
    // driver named (by default the dummy one, which needs no sound card).
    int runInWindow(const std::vector<std::string>& arguments, const std::string& audioDriver = "dummy");
    // Runs from here on are killed past this many seconds of wall time and then return
    // kKilled, so a test of something that must not hang ends either way. 0: no limit.
    static constexpr int kKilled = -2;
    void setTimeLimit(double seconds) { timeLimitSeconds_ = seconds; }
    // Runs from here on start with this file-size limit (RLIMIT_FSIZE), which a full disk
    // looks like to a writer: writes past it fail with EFBIG. 0: none.
    void setFileSizeLimit(rlim_t bytes) { fileSizeLimit_ = bytes; }

    // What the run wrote to stderr (its stdout goes to the file "stdout.txt").
    std::string errors() const;

    // A JSON file of the run's folder, parsed; fails the test when it does not parse.
    picojson::value json(const std::string& name) const;
    std::string text(const std::string& name) const;

private:
    int spawn(const std::vector<std::string>& command, char** environment) const;

    std::filesystem::path dir_;
    double timeLimitSeconds_ = 0;
    rlim_t fileSizeLimit_ = 0;
};

// The script lines that take a player from launch to a running stage of that mode, as a
// player gets there: a touch on the title once its configuration is loaded, on the stage
// select the right arrow to the hard page when asked, then the start button; they end with
// the wait for the stage. Every scenario that plays a stage starts with these, so the way
// in is written once (in the pieces title.txt, start-normal.txt and start-hard.txt of the
// outcome scripts). A hard stage needs the run seeded with seedNormalModeCleared().
std::string toStage(bool hardMode = false);

// The folder of the outcome scripts (tests/scenarios/outcomes): whole plays from launch,
// and under pieces/ the parts they are made of.
std::filesystem::path outcomeScripts();

// Dump helpers.
const picojson::value& member(const picojson::value& object, const std::string& key);
double number(const picojson::value& object, const std::string& key);
// The running screen's layer: the first child of the dump's tree (the scene).
const picojson::value& screenLayer(const picojson::value& dump);
// The first child with that tag, or nullptr.
const picojson::value* childWithTag(const picojson::value& node, int tag);
int countChildrenWithTag(const picojson::value& node, int tag);
// Every node of a tree for which `match` holds, depth first.
std::vector<const picojson::value*> findNodes(const picojson::value& tree,
                                              const std::function<bool(const picojson::value&)>& match);

}  // namespace scenario
