#include "ResourceLookup.h"

#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace engine {

Texture2D* lookUpTexture(const std::string& filename) {
    if (filename.empty()) return nullptr;
    // The cache logs its own failures.
    return TextureCache::getInstance()->addImage(filename);
}

SpriteFrame* lookUpSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) log("sprite: no frame \"%s\"", frameName.c_str());
    return frame;
}

} // namespace engine
