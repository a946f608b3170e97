// The stage makes the flight's first pictures while its finish overlay plays. The list it
// makes them from must hold every picture the flight's first screen draws, or that picture
// is decoded in the flight's first frame after all.
#include "ScenarioRun.h"

#include "rescue/ReliefLayer.h"
#include "shell/AppDelegate.h"

#include "engine/core/Value.h"
#include "engine/services/FileUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

using namespace scenario;

namespace {

// The picture file a shown name draws from: the sheet of the launch atlas that holds it as a
// frame, else the file of that name, as full paths.
std::string pictureFileOf(const std::string& image) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    for (const std::string& atlas : AppDelegate::spriteAtlases()) {
        const engine::ValueMap sheet = files->getValueMapFromFile(atlas);
        const auto frames = sheet.find("frames");
        if (frames != sheet.end() && frames->second.asValueMap().count(image)) {
            std::string texture = files->fullPathForFilename(atlas);
            return texture.replace(texture.size() - 5, 5, "png");
        }
    }
    return files->fullPathForFilename(image);
}

void collectShownImages(const picojson::value& node, std::set<std::string>& images) {
    if (node.contains("visible") && !member(node, "visible").get<bool>()) return;
    if (node.contains("image")) images.insert(member(node, "image").to_str());
    if (!node.contains("children")) return;
    for (const auto& child : member(node, "children").get<picojson::array>()) collectShownImages(child, images);
}

}  // namespace

TEST(RescuePicturesScenario, TheFlightsFirstScreenDrawsOnlyPicturesMadeAhead) {
    ScenarioRun run;
    run.seedTutorialDone();
    ASSERT_EQ(run.play(toStage() + "@scene ReliefScene 60\n+0.5 dump rescue.json\n"), 0) << run.errors();
    std::set<std::string> shown;
    collectShownImages(member(run.json("rescue.json"), "tree"), shown);
    ASSERT_FALSE(shown.empty());

    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setDefaultResourceRootPath(std::string(TAVREL_RESOURCES_DIR) + "/");
    files->setSearchPaths(AppDelegate::resourceSearchPaths());
    std::set<std::string> prepared;
    for (const std::string& name : ReliefLayer::picturesToPrepare()) prepared.insert(files->fullPathForFilename(name));
    for (const std::string& image : shown) {
        EXPECT_TRUE(prepared.count(pictureFileOf(image)))
            << image << " (" << pictureFileOf(image) << ") is not made ahead";
    }
    engine::FileUtils::destroyInstance();
}
