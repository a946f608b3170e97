#include "app/laterContent.h"

#include "engine/render/SpriteFrameCache.h"
#include "engine/services/FileUtils.h"

#include <sstream>

namespace {

engine::FileUtils* files() { return engine::FileUtils::getInstance(); }

// The later part's files, one path (from the resource root) a line.
std::vector<std::string> laterFiles() {
    std::vector<std::string> names;
    std::istringstream lines(files()->getStringFromFile(laterContent::kListFile));
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty()) names.push_back(line);
    }
    return names;
}

}  // namespace

struct laterContent::State {
    bool arrived = true;
    std::vector<std::string> files;           // still to come, until they all have
    std::vector<std::string> pendingAtlases;  // loaded once they have
};

laterContent::State& laterContent::state() {
    static State now;
    return now;
}

void laterContent::loadAtlases(const std::vector<std::string>& atlases) {
    State& now = state();
    now = State();
    if (files()->isFileExist(kListFile)) {
        now.files = laterFiles();
        now.arrived = everyLaterFileIsThere(now);
    }
    std::vector<std::string> present;
    for (const std::string& atlas : atlases) {
        (now.arrived || files()->isFileExist(atlas) ? present : now.pendingAtlases).push_back(atlas);
    }
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFiles(present);
}

bool laterContent::everyLaterFileIsThere(State& now) {
    while (!now.files.empty() && files()->isFileExist(now.files.back())) now.files.pop_back();
    return now.files.empty();
}

bool laterContent::arrived() {
    State& now = state();
    if (now.arrived) return true;
    if (!everyLaterFileIsThere(now)) return false;
    now.arrived = true;
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFiles(now.pendingAtlases);
    now.pendingAtlases.clear();
    return true;
}
