// The script examples of docs/AUTOMATION.md play as their comments say on a fresh data
// folder: every wait is met (a timed-out one exits 3), every shot and dump is written, and
// what a comment says a dump shows is there.
#include "ScenarioRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

using namespace scenario;

namespace {

// The fenced blocks marked `script`.
std::vector<std::string> scriptBlocks(const std::filesystem::path& document) {
    std::ifstream in(document);
    std::vector<std::string> blocks;
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!inside && line == "```script") {
            inside = true;
            blocks.emplace_back();
        } else if (inside && line.starts_with("```")) {
            inside = false;
        } else if (inside) {
            blocks.back() += line + "\n";
        }
    }
    return blocks;
}

// The files of the block's `shot` and `dump` lines.
std::vector<std::string> writtenFiles(const std::string& block) {
    std::istringstream lines(block);
    std::vector<std::string> files;
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string time, command, file;
        if (words >> time >> command >> file && (command == "shot" || command == "dump")) files.push_back(file);
    }
    return files;
}

// What the examples' comments say of their dumps.
const std::map<std::string, std::function<void(const picojson::value&)>> kClaims = {
    {"out/tutorial.json",
     [](const picojson::value& dump) {
         EXPECT_EQ(member(dump, "running").to_str(), "stageScene");
         EXPECT_EQ(number(member(dump, "tutorial"), "line"), 2) << "the arrow showed the second line";
     }},
    {"out/paused.json",
     [](const picojson::value& dump) {
         EXPECT_EQ(member(dump, "running").to_str(), "stageScene");
         EXPECT_TRUE(member(dump, "tutorial").is<picojson::null>()) << "no tutorial in a second stage";
     }},
};

}  // namespace

TEST(DocExamplesScenario, TheAutomationGuidesScriptsPlayAsTheirCommentsSay) {
    const auto blocks = scriptBlocks(TAVREL_AUTOMATION_DOC);
    ASSERT_FALSE(blocks.empty()) << "no ```script block in " << TAVREL_AUTOMATION_DOC;
    for (const std::string& block : blocks) {
        SCOPED_TRACE(block.substr(0, block.find('\n')));
        ScenarioRun run;
        ASSERT_EQ(run.play(block), 0) << run.errors();
        for (const std::string& file : writtenFiles(block)) {
            SCOPED_TRACE(file);
            ASSERT_TRUE(std::filesystem::exists(run.dir() / file));
            if (const auto claim = kClaims.find(file); claim != kClaims.end()) claim->second(run.json(file));
        }
    }
}
