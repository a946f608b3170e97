// Property lists as the atlas reader takes them: any bytes must give a container or an
// empty one (with a log line), and any dictionary an atlas or a reason. An atlas that is
// read holds only frames with finite numbers and sizes that are not negative.
#include "FuzzTarget.h"

#include "engine/render/SpriteFrameCache.h"
#include "engine/services/FileUtils.h"

#include <cmath>
#include <cstdlib>

namespace {

bool sound(const engine::SpriteFrameCache::AtlasFrame& frame) {
    const float numbers[] = {frame.rect.origin.x,      frame.rect.origin.y,      frame.rect.size.width,
                             frame.rect.size.height,   frame.offset.x,           frame.offset.y,
                             frame.originalSize.width, frame.originalSize.height};
    for (const float number : numbers)
        if (!std::isfinite(number)) return false;
    return frame.rect.size.width >= 0 && frame.rect.size.height >= 0 && frame.originalSize.width >= 0 &&
           frame.originalSize.height >= 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    const engine::ValueMap map = engine::FileUtils::getValueMapFromData(text, size);
    engine::SpriteFrameCache::Atlas atlas;
    std::string error;
    if (!engine::SpriteFrameCache::parseAtlas(map, atlas, error)) {
        if (error.empty()) std::abort();  // a refusal always says why
    } else {
        for (const auto& frame : atlas.frames)
            if (!sound(frame)) std::abort();
    }
    for (const auto& [key, value] : map) {
        (void)value.asInt();
        (void)value.asString();
    }
    engine::FileUtils::getValueVectorFromData(text, size);
    return 0;
}
