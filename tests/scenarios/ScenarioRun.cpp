/*
 * Starts the game executable as a child process in a temporary folder, waits for its exit code and
 * reads back the files it left there. play() writes a script and goes through run(); run() and
 * runInWindow() build different command lines and meet in spawn(), which adds the time and
 * file-size limits. Seeding happens in the test process itself, through the engine's store, so it
 * has to come before the run that should see it. The free functions at the end walk a parsed dump
 * and return references or pointers into it, so the dump must outlive them.
 */
#include "ScenarioRun.h"

#include "../support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include "app/AppCommon.h"

#include "engine/services/UserDefault.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace scenario {

namespace {

// A file that cannot be opened reads as an empty string without an error. json() then fails on the
// parse, while text() and errors() just return nothing.
std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Waits for the child, killing it past the limit (0: none).
int waitFor(pid_t pid, double limitSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    int status = 0;
    for (;;) {
        // Without a limit this blocks until the child ends, so the deadline is not looked at. With
        // one it returns 0 while the child still runs, and the loop polls every 10 ms.
        const pid_t done = waitpid(pid, &status, limitSeconds > 0 ? WNOHANG : 0);
        if (done == pid) break;
        if (done < 0) return -1;
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(pid, SIGKILL);
            // Collects the killed child, which would otherwise stay behind as a zombie.
            waitpid(pid, &status, 0);
            return ScenarioRun::kKilled;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // An exit code of 3 gives 3; an end by signal 11 gives 139, as in a shell. Neither can be
    // negative, so they stay apart from -1 and kKilled.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Runs the command in `folder`, so the relative file names of a script land there.
int spawnAndWait(const std::vector<std::string>& command, const std::filesystem::path& folder,
                 const std::string& stderrFile, char** environment, double limitSeconds, rlim_t fileSizeLimit) {
    std::vector<char*> argv;
    for (const auto& part : command) {
        // posix_spawn takes non-const pointers. They point into the strings of `command`, which
        // must stay unchanged until the spawn has returned.
        argv.push_back(const_cast<char*>(part.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the child in the order they are added; the test process keeps its own
    // working folder.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, (folder / "stdout.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    // The child inherits the limit it starts with; this process has it only meanwhile.
    auto limit = fileSizeLimit > 0 ? std::make_unique<FileSizeLimit>(fileSizeLimit) : nullptr;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environment);
    limit.reset();
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error number directly. A failed start gives the same -1 as a failed
    // wait.
    if (spawned != 0) {
        return -1;
    }
    return waitFor(pid, limitSeconds);
}

}  // namespace

std::filesystem::path outcomeScripts() { return TAVREL_OUTCOME_SCRIPTS; }

// The way in is written once, in the script pieces the outcome scripts include too.
std::string toStage(bool hardMode) {
    const auto pieces = outcomeScripts() / "pieces";
    // The pieces are joined with nothing between them, and callers append their own lines right
    // after, so each piece has to end in a line break.
    return readFile(pieces / "title.txt") + readFile(pieces / (hardMode ? "start-hard.txt" : "start-normal.txt"));
}

ScenarioRun::ScenarioRun() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavrel-scenario-XXXXXX").string();
    // mkdtemp replaces the X's in the string itself, hence the writable copy. A constructor cannot
    // use ASSERT_*, which returns from the function, so the failure is only recorded.
    if (!mkdtemp(pattern.data())) {
        ADD_FAILURE() << "cannot make a temporary folder";
    }
    dir_ = pattern;
}

ScenarioRun::~ScenarioRun() {
    // Any value keeps the folder, even an empty one, since only the variable's presence is tested.
    if (std::getenv("TAVREL_KEEP_SCENARIOS")) {
        std::cerr << "scenario files kept in " << dir_ << "\n";
        return;
    }
    // With an error code a failed removal is not thrown; an exception leaving a destructor would
    // end the whole test program.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

void ScenarioRun::seedStore(const std::function<void()>& write) {
    // An existing folder is no error here, so a run can be seeded several times, also between
    // plays.
    std::filesystem::create_directories(dataDir());
    engine::UserDefault::setStoragePath((dataDir() / "tavrel.sqlite").string());
    write();
    // The storage path is shared by the whole test process, so the instance is dropped once
    // `write` is done and not kept for the next seed, which may belong to another run.
    engine::UserDefault::destroyInstance();
}

void ScenarioRun::seedNormalModeCleared() {
    seedStore([] { AppCommon::shareAppCommon()->setNormalModeClear(); });
}

void ScenarioRun::seedTutorialDone() {
    seedStore([] { AppCommon::shareAppCommon()->setCheckedTutorial(true); });
}

int ScenarioRun::play(const std::string& script, const std::vector<std::string>& extraArguments) {
    const auto scriptFile = dir_ / "script.txt";
    // The unnamed stream closes at the end of this statement, so the script is completely written
    // before the child starts.
    std::ofstream(scriptFile) << script;
    std::vector<std::string> arguments = {"--script", scriptFile.string()};
    arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
    return run(arguments);
}

int ScenarioRun::run(const std::vector<std::string>& arguments) {
    std::vector<std::string> command = {TAVREL_EXECUTABLE, "--headless", "--data-dir", dataDir().string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return spawn(command, environ);
}

// Both output files are truncated at each start, so errors() tells of the latest run only.
int ScenarioRun::spawn(const std::vector<std::string>& command, char** environment) const {
    return spawnAndWait(command, dir_, (dir_ / "stderr.txt").string(), environment, timeLimitSeconds_, fileSizeLimit_);
}

int ScenarioRun::runInWindow(const std::vector<std::string>& arguments, const std::string& audioDriver) {
    std::vector<std::string> command = {TAVREL_EXECUTABLE, "--data-dir", dataDir().string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::vector<std::string> variables = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=" + audioDriver};
    for (char** variable = environ; *variable; ++variable) {
        const std::string entry = *variable;
        // Inherited entries for these two are left out: with duplicates in the environment, it
        // would be open which one the child reads. The "=" in the prefix keeps longer names that
        // merely begin the same.
        if (!entry.starts_with("SDL_VIDEODRIVER=") && !entry.starts_with("SDL_AUDIODRIVER=")) {
            variables.push_back(entry);
        }
    }
    // The pointers are taken only now that `variables` is complete, because growing the vector
    // could move its strings.
    std::vector<char*> environment;
    for (auto& variable : variables) {
        environment.push_back(variable.data());
    }
    environment.push_back(nullptr);
    return spawn(command, environment.data());
}

std::string ScenarioRun::errors() const { return readFile(dir_ / "stderr.txt"); }

picojson::value ScenarioRun::json(const std::string& name) const {
    picojson::value value;
    const std::string error = picojson::parse(value, readFile(dir_ / name));
    EXPECT_EQ(error, "") << name;
    return value;
}

std::string ScenarioRun::text(const std::string& name) const { return readFile(dir_ / name); }

// A missing key is recorded as a failure but does not end the test. The static null gives the
// caller something valid to refer to, so nested calls can go on.
const picojson::value& member(const picojson::value& object, const std::string& key) {
    static const picojson::value null;
    if (!object.is<picojson::object>() || !object.contains(key)) {
        ADD_FAILURE() << "no key " << key;
        return null;
    }
    return object.get(key);
}

double number(const picojson::value& object, const std::string& key) {
    const auto& value = member(object, key);
    // A value of another type counts as 0 without a failure; only a missing key is reported.
    return value.is<double>() ? value.get<double>() : 0.0;
}

const picojson::value& screenLayer(const picojson::value& dump) {
    static const picojson::value null;
    const auto& children = member(member(dump, "tree"), "children");
    if (!children.is<picojson::array>() || children.get<picojson::array>().empty()) {
        ADD_FAILURE() << "the running scene has no screen layer";
        return null;
    }
    return children.get<picojson::array>().front();
}

// Looks at direct children only, and a node without "children" is a leaf. For deeper nodes there
// is findNodes().
const picojson::value* childWithTag(const picojson::value& node, int tag) {
    if (!node.contains("children")) {
        return nullptr;
    }
    for (const auto& child : node.get("children").get<picojson::array>()) {
        if (child.get("tag").get<double>() == tag) {
            return &child;
        }
    }
    return nullptr;
}

int countChildrenWithTag(const picojson::value& node, int tag) {
    int count = 0;
    if (node.contains("children")) {
        for (const auto& child : node.get("children").get<picojson::array>()) {
            count += child.get("tag").get<double>() == tag ? 1 : 0;
        }
    }
    return count;
}

std::vector<const picojson::value*> findNodes(const picojson::value& tree,
                                              const std::function<bool(const picojson::value&)>& match) {
    std::vector<const picojson::value*> found;
    // A std::function, because the lambda has to call itself by name. A node is tested before its
    // children, and the root is tested too.
    std::function<void(const picojson::value&)> visit = [&](const picojson::value& node) {
        if (match(node)) {
            found.push_back(&node);
        }
        if (node.contains("children")) {
            for (const auto& child : node.get("children").get<picojson::array>()) {
                visit(child);
            }
        }
    };
    // Anything but an object yields an empty list, as picojson's contains() needs an object.
    if (tree.is<picojson::object>()) {
        visit(tree);
    }
    return found;
}

}  // namespace scenario
