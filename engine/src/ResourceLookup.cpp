#include "ResourceLookup.h"

#include "engine/Log.h"

// The caches live with the renderer; until they are part of the build, nothing resolves.
#if __has_include("engine/TextureCache.h") && __has_include("engine/SpriteFrameCache.h")
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#define ENGINE_HAS_RESOURCE_CACHES 1
#endif

namespace engine {

Texture2D* lookUpTexture(const std::string& filename) {
    if (filename.empty()) return nullptr;
#ifdef ENGINE_HAS_RESOURCE_CACHES
    if (Texture2D* texture = TextureCache::getInstance()->addImage(filename)) return texture;
#endif
    log("engine: image \"%s\" not found", filename.c_str());
    return nullptr;
}

SpriteFrame* lookUpSpriteFrame(const std::string& frameName) {
#ifdef ENGINE_HAS_RESOURCE_CACHES
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName)) return frame;
#endif
    log("engine: sprite frame \"%s\" not found", frameName.c_str());
    return nullptr;
}

} // namespace engine
