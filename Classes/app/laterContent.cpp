#include "app/laterContent.h"

#include "engine/render/SpriteFrameCache.h"
#include "engine/services/FileUtils.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace {

engine::FileUtils* files() { return engine::FileUtils::getInstance(); }

// A part's files, one path (from the resource root) a line; none where the list is absent.
std::vector<std::string> listedFiles(const char* listFile) {
    std::vector<std::string> names;
    if (!files()->isFileExist(listFile)) return names;
    std::istringstream lines(files()->getStringFromFile(listFile));
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty()) names.push_back(line);
    }
    return names;
}

// Asked of the file system itself: the page puts a part's files in place behind the back of
// the content's index, which lists the resource root once.
bool placedSince(const std::string& file) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(std::filesystem::path(files()->getDefaultResourceRootPath()) / file,
                                            ignored);
}

// Lists the resource root again, so every lookup finds the files that have come.
void seeArrivedFiles() { files()->setDefaultResourceRootPath(files()->getDefaultResourceRootPath()); }

}  // namespace

struct laterContent::State {
    bool arrived = true;
    bool stageArrived = true;
    std::vector<std::string> files;           // still to come, until they all have
    std::vector<std::string> stageFiles;      // of those, the stage part's
    std::vector<std::string> pendingAtlases;  // loaded once their files have come
};

laterContent::State& laterContent::state() {
    static State now;
    return now;
}

void laterContent::loadAtlases(const std::vector<std::string>& atlases) {
    State& now = state();
    now = State();
    now.files = listedFiles(kListFile);
    now.stageFiles = listedFiles(kStageListFile);
    now.arrived = everyFileIsThere(now.files);
    now.stageArrived = everyFileIsThere(now.stageFiles);
    std::vector<std::string> present;
    for (const std::string& atlas : atlases) {
        (now.arrived || files()->isFileExist(atlas) ? present : now.pendingAtlases).push_back(atlas);
    }
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFiles(present);
}

bool laterContent::everyFileIsThere(std::vector<std::string>& stillToCome) {
    while (!stillToCome.empty() && placedSince(stillToCome.back())) stillToCome.pop_back();
    return stillToCome.empty();
}

void laterContent::loadArrivedAtlases(State& now) {
    std::vector<std::string> arrivedAtlases;
    auto stillPending = std::stable_partition(now.pendingAtlases.begin(), now.pendingAtlases.end(),
                                              [](const std::string& atlas) { return files()->isFileExist(atlas); });
    arrivedAtlases.assign(now.pendingAtlases.begin(), stillPending);
    now.pendingAtlases.erase(now.pendingAtlases.begin(), stillPending);
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFiles(arrivedAtlases);
}

bool laterContent::arrived(Part part) {
    State& now = state();
    bool& there = part == Part::stage ? now.stageArrived : now.arrived;
    if (there) return true;
    if (!everyFileIsThere(part == Part::stage ? now.stageFiles : now.files)) return false;
    there = true;
    if (part == Part::whole) now.stageArrived = true;
    seeArrivedFiles();
    loadArrivedAtlases(now);
    return true;
}
