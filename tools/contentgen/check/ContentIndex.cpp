/*
 * Answers whether manifest names can be found, looking files up on demand and frames in sets
 * filled beforehand. The constructor points the shared FileUtils at the root, and loadAtlas then
 * collects the frame names that hasFrame and provides consult. An atlas must be loaded before its
 * frames are asked for, or they count as absent.
 */
#include "ContentIndex.h"

#include "engine/render/SpriteFrameCache.h"
#include "engine/services/FileUtils.h"

#include <filesystem>

namespace contentcheck {

// The paths live in FileUtils, not in this object, so building a second index also redirects the
// first.
ContentIndex::ContentIndex(const std::string& root, const std::vector<std::string>& searchPaths) {
    auto* files = engine::FileUtils::getInstance();
    // Absolute, so that the full paths handed back can be read again as they are.
    files->setDefaultResourceRootPath(std::filesystem::absolute(root).string() + "/");
    files->setSearchPaths(searchPaths);
}

bool ContentIndex::hasFile(const std::string& name) const {
    return engine::FileUtils::getInstance()->isFileExist(name);
}

std::string ContentIndex::loadAtlas(const std::string& atlas) {
    auto* files = engine::FileUtils::getInstance();
    std::string plistPath = files->fullPathForFilename(atlas);
    if (plistPath.empty()) return "atlas " + atlas + " missing";
    engine::SpriteFrameCache::Atlas parsed;
    std::string error;
    if (!engine::SpriteFrameCache::parseAtlas(files->getValueMapFromFile(atlas), parsed, error))
        return "atlas " + atlas + " unreadable: " + error;
    if (parsed.skippedFrames > 0)
        return "atlas " + atlas + " has " + std::to_string(parsed.skippedFrames) + " malformed frames";
    if (parsed.textureFile.empty() || files->fullPathFromRelativeFile(parsed.textureFile, plistPath).empty())
        return "atlas " + atlas + " names a missing texture '" + parsed.textureFile + "'";
    // Names are stored only after the checks above pass, so a rejected atlas adds no frames.
    auto& names = framesByAtlas_[atlas];
    for (const auto& frame : parsed.frames) names.insert(frame.name);
    return "";
}

bool ContentIndex::hasFrame(const std::string& name, const std::string& atlas) const {
    if (!atlas.empty()) {
        auto it = framesByAtlas_.find(atlas);
        // A named atlas that was not loaded gives false, without trying the others.
        return it != framesByAtlas_.end() && it->second.count(name);
    }
    for (const auto& entry : framesByAtlas_)
        if (entry.second.count(name)) return true;
    return false;
}

bool ContentIndex::provides(const ManifestEntry& entry) const {
    // "both" sets both flags; "music" sets needFile alone, so its atlas is ignored.
    bool needFile = entry.kind != "frame";
    bool needFrame = entry.kind == "frame" || entry.kind == "both";
    return (!needFile || hasFile(entry.name)) && (!needFrame || hasFrame(entry.name, entry.atlas));
}

}  // namespace contentcheck
