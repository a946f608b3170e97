// The particle loader: a property list to emitter settings, then its embedded image.
#include "FuzzTarget.h"

#include "engine/particles/ParticleConfig.h"
#include "engine/services/FileUtils.h"
#include "render/EmbeddedImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const engine::ValueMap map = engine::FileUtils::getValueMapFromData(reinterpret_cast<const char*>(data), size);
    engine::ParticleConfig config;
    std::string error;
    if (engine::ParticleConfig::fromValueMap(map, config, error) && !config.textureImageData.empty())
        engine::decodeEmbeddedImage(config.textureImageData, &error);
    return 0;
}
