#include "render/ResourceLookup.h"

#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace engine {

Texture2D* lookUpTexture(const std::string& filename) {
    if (filename.empty()) return nullptr;
    // The cache logs its own failures.
    return TextureCache::getInstance()->addImage(filename);
}

SpriteFrame* lookUpSpriteFrame(const std::string& frameName) {
    // The cache logs a missing frame once per name; a second line here would only repeat it.
    return SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
}

}  // namespace engine
