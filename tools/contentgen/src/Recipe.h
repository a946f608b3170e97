#pragma once

#include "Canvas.h"

#include <map>
#include <string>
#include <vector>

namespace contentgen {

// The key=value arguments of one recipe line, read by the painters.
class Params {
public:
    void set(const std::string& key, const std::string& value) { values_[key] = value; }
    bool has(const std::string& key) const { return values_.count(key) != 0; }
    std::string str(const std::string& key, const std::string& fallback = "") const;
    double num(const std::string& key, double fallback = 0) const;
    // Colours are written as six hex digits ("ff8800").
    Rgba colour(const std::string& key, Rgba fallback) const;

private:
    std::map<std::string, std::string> values_;
};

// One picture to draw: where it goes, its size, and how to draw it.
struct ImageRecipe {
    std::string name;    // file or frame name the game asks for
    std::string folder;  // folder under the resource root for the loose file
    std::string atlas;   // atlas plist path under the resource root, or empty
    int width = 0;
    int height = 0;
    std::string painter;
    Params params;
    std::string source;  // the recipe line itself; its hash keys the cache
    int line = 0;

    std::string filePath() const { return folder.empty() ? name : folder + "/" + name; }
};

// Reads "name | folder | atlas | WxH | painter key=value ..." lines; '#' starts a comment,
// '-' stands for an empty folder or atlas. Throws std::runtime_error naming the bad line.
std::vector<ImageRecipe> readRecipes(const std::string& path);

}  // namespace contentgen
