// Property lists as the atlas reader takes them: any bytes must give a container or an
// empty one (with a log line), and any dictionary an atlas or a reason.
#include "FuzzTarget.h"

#include "engine/render/SpriteFrameCache.h"
#include "engine/services/FileUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    const engine::ValueMap map = engine::FileUtils::getValueMapFromData(text, size);
    engine::SpriteFrameCache::Atlas atlas;
    std::string error;
    engine::SpriteFrameCache::parseAtlas(map, atlas, error);
    for (const auto& [key, value] : map) {
        (void)value.asInt();
        (void)value.asString();
    }
    engine::FileUtils::getValueVectorFromData(text, size);
    return 0;
}
