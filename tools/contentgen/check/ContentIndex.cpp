#include "ContentIndex.h"

#include <pugixml.hpp>

#include <filesystem>

namespace fs = std::filesystem;

namespace contentcheck {

ContentIndex::ContentIndex(std::string root, std::vector<std::string> searchPaths)
    : root_(std::move(root)), searchPaths_(std::move(searchPaths)) {}

std::string ContentIndex::resolveFile(const std::string& name) const {
    for (const auto& folder : searchPaths_) {
        fs::path p = fs::path(root_) / folder / name;
        if (fs::is_regular_file(p)) return p.string();
    }
    fs::path p = fs::path(root_) / name;
    return fs::is_regular_file(p) ? p.string() : "";
}

std::string ContentIndex::loadAtlas(const std::string& atlas) {
    fs::path plist = fs::path(root_) / atlas;
    pugi::xml_document doc;
    if (!doc.load_file(plist.c_str())) return "atlas " + atlas + " missing or not XML";
    pugi::xml_node top = doc.child("plist").child("dict");
    auto valueOf = [](pugi::xml_node dict, const char* key) {
        for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
            if (std::string(k.text().as_string()) == key) return k.next_sibling();
        return pugi::xml_node();
    };
    pugi::xml_node frames = valueOf(top, "frames");
    if (!frames) return "atlas " + atlas + " has no frames";
    pugi::xml_node texture = valueOf(valueOf(top, "metadata"), "textureFileName");
    fs::path image = plist.parent_path() / texture.text().as_string();
    if (!texture || !fs::is_regular_file(image))
        return "atlas " + atlas + " names a missing texture '" + texture.text().as_string() + "'";
    auto& names = framesByAtlas_[atlas];
    for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) names.insert(k.text().as_string());
    return "";
}

bool ContentIndex::hasFrame(const std::string& name, const std::string& atlas) const {
    if (!atlas.empty()) {
        auto it = framesByAtlas_.find(atlas);
        return it != framesByAtlas_.end() && it->second.count(name);
    }
    for (const auto& [_, names] : framesByAtlas_)
        if (names.count(name)) return true;
    return false;
}

}  // namespace contentcheck
