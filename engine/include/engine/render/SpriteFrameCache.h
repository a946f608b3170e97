#pragma once
// The shared store of named sprite frames, filled from atlas property lists in the common
// texture-packer XML format (formats 0 to 3: frame rectangle, offset, rotation, original
// size). Frame names are matched exactly, spaces and punctuation included.

#include "engine/core/Types.h"
#include "engine/core/Value.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class SpriteFrame;
class Texture2D;

class SpriteFrameCache {
public:
    // One frame as an atlas describes it, before it is tied to a texture.
    struct AtlasFrame {
        std::string name;
        Rect rect;  // texels; for rotated frames the size as shown on screen
        bool rotated = false;
        Vec2 offset;  // trimmed centre relative to the original centre, y up
        Size originalSize;
    };
    struct Atlas {
        std::string textureFile;  // as named in the metadata ("" when not named)
        std::vector<AtlasFrame> frames;
        int skippedFrames = 0;     // malformed entries left out
        std::string firstSkipped;  // the first of them and why, for the log
    };

    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    // Reads an atlas property list; its texture is the one its metadata names (beside the
    // list), else the list's own name with ".png". Problems log one line; frames that
    // could be read are still added.
    void addSpriteFramesWithFile(const std::string& plist);
    void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    void addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    // Several atlases, exactly as one call each in this order would add them, with their
    // textures decoded in parallel (TextureCache::addImages).
    void addSpriteFramesWithFiles(const std::vector<std::string>& plists);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // nullptr (with one log line per name) when no atlas has the frame.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    std::size_t getSpriteFrameCount() const { return _frames.size(); }

    // Parses the property-list dictionary of an atlas; false with a reason when it is not one.
    static bool parseAtlas(const ValueMap& plist, Atlas& out, std::string& error);

private:
    SpriteFrameCache() = default;
    ~SpriteFrameCache();
    void addFramesFromFile(const std::string& plist, Texture2D* texture, const std::string& textureFile);
    void addFrames(const std::string& plist, const ValueMap& dictionary, const std::string& fullPlistPath,
                   Texture2D* texture, const std::string& textureFile);
    // The texture file an atlas uses ("" when it cannot have one).
    static std::string texturePathOf(const Atlas& atlas, const std::string& fullPlistPath,
                                     const std::string& textureFile);

    std::unordered_map<std::string, SpriteFrame*> _frames;  // retained
    std::unordered_set<std::string> _loadedFiles;
    mutable std::unordered_set<std::string> _reportedMissing;
};

}  // namespace engine
