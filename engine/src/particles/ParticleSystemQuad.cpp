#include "engine/particles/ParticleSystemQuad.h"

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/services/FileUtils.h"
#include "render/EmbeddedImage.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <unordered_map>

namespace engine {

namespace {

// One parsed particle file. A broken file is remembered too, so that it is reported once
// however many emitters ask for it.
struct CachedParticleFile {
    bool valid = false;
    ParticleConfig config;
    RefPtr<Texture2D> texture;
};

std::unordered_map<std::string, std::shared_ptr<const CachedParticleFile>>& particleFileCache() {
    static std::unordered_map<std::string, std::shared_ptr<const CachedParticleFile>> cache;
    return cache;
}

Texture2D* loadEmbeddedTexture(const ParticleConfig& config, const std::string& plistPath) {
    std::string why;
    std::vector<uint8_t> image = decodeEmbeddedImage(config.textureImageData, &why);
    if (image.empty()) {
        log("particle: %s: embedded texture refused: %s", plistPath.c_str(), why.c_str());
        return nullptr;
    }
    const std::string key =
        config.textureFileName.empty() ? plistPath + "#texture" : plistPath + "#" + config.textureFileName;
    return TextureCache::getInstance()->addImageFromData(image, key);
}

// The named image beside the particle file (or anywhere on the search paths) wins; the
// embedded image is the fallback. A missing texture leaves the particles as plain quads.
Texture2D* loadTexture(const ParticleConfig& config, const std::string& plistPath) {
    FileUtils* files = FileUtils::getInstance();
    if (!config.textureFileName.empty()) {
        std::string path = files->fullPathFromRelativeFile(config.textureFileName, plistPath);
        if (!path.empty()) return TextureCache::getInstance()->addImage(path);
    }
    if (!config.textureImageData.empty()) return loadEmbeddedTexture(config, plistPath);
    if (!config.textureFileName.empty()) {
        // A name that reaches outside the content folders was refused above; it is not looked up again.
        if (!FileUtils::staysInsideItsFolder(config.textureFileName)) return nullptr;
        return TextureCache::getInstance()->addImage(config.textureFileName);
    }
    log("particle: %s: names no texture", plistPath.c_str());
    return nullptr;
}

std::shared_ptr<const CachedParticleFile> parseParticleFile(const std::string& plistFile) {
    auto entry = std::make_shared<CachedParticleFile>();
    FileUtils* files = FileUtils::getInstance();
    // Missing and malformed files are reported by the reader itself.
    ValueMap map = files->getValueMapFromFile(plistFile);
    if (map.empty()) return entry;
    std::string error;
    if (!ParticleConfig::fromValueMap(map, entry->config, error)) {
        log("particle: %s: %s", plistFile.c_str(), error.c_str());
        return entry;
    }
    entry->valid = true;
    std::string fullPath = files->fullPathForFilename(plistFile);
    entry->texture = loadTexture(entry->config, fullPath.empty() ? plistFile : fullPath);
    // Every emitter copies the settings; the embedded image has served its purpose.
    std::string().swap(entry->config.textureImageData);
    return entry;
}

std::shared_ptr<const CachedParticleFile> particleFile(const std::string& plistFile) {
    auto& cache = particleFileCache();
    auto it = cache.find(plistFile);
    if (it != cache.end()) return it->second;
    auto entry = parseParticleFile(plistFile);
    cache.emplace(plistFile, entry);
    return entry;
}

Color4B particleColor(const Color4F& c, float opacity) {
    auto channel = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return Color4B(channel(c.r), channel(c.g), channel(c.b), channel(c.a * opacity));
}

}  // namespace

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plistFile) {
    return createAutoreleased<ParticleSystemQuad>(plistFile);
}

ParticleSystemQuad* ParticleSystemQuad::createWithConfig(const ParticleConfig& config, Texture2D* texture) {
    auto* system = new ParticleSystemQuad();
    return autoreleaseOrDelete(system, system->initWithConfig(config, texture));
}

bool ParticleSystemQuad::init(const std::string& plistFile) { return initWithFile(plistFile); }

bool ParticleSystemQuad::initWithFile(const std::string& plistFile) {
    _resourceName = plistFile;
    auto entry = particleFile(plistFile);
    if (!entry->valid) return initEmpty();
    return initWithConfig(entry->config, entry->texture.get());
}

void ParticleSystemQuad::purgeCache() { particleFileCache().clear(); }

void ParticleSystemQuad::draw(Renderer* renderer, const AffineTransform& transform) {
    if (!renderer || _particles.empty() || getDisplayedOpacity() == 0) return;
    const float opacity = getDisplayedOpacity() / 255.0f;

    QuadCommand quad;
    quad.texture = _texture;
    quad.blend = _config.blendFunc;
    // Texture rows run top to bottom: v = 0 is the image's top edge.
    static constexpr float kU[4] = {0, 1, 0, 1};
    static constexpr float kV[4] = {1, 1, 0, 0};
    static constexpr float kCornerX[4] = {-1, 1, -1, 1};
    static constexpr float kCornerY[4] = {-1, -1, 1, 1};

    for (const Particle& p : _particles) {
        const Vec2 centre = particleWorldCentre(p, transform);
        const float half = p.size * 0.5f;
        // Particle spin is clockwise, like node rotation.
        const float radians = -p.rotation * std::numbers::pi_v<float> / 180.0f;
        const float cosR = std::cos(radians) * half;
        const float sinR = std::sin(radians) * half;
        const Color4B color = particleColor(p.color, opacity);
        for (int i = 0; i < 4; ++i) {
            const float lx = kCornerX[i] * cosR - kCornerY[i] * sinR;
            const float ly = kCornerX[i] * sinR + kCornerY[i] * cosR;
            // The emitter's scale and rotation apply to the quad's shape as well.
            Vertex& v = quad.vertices[i];
            v.position =
                Vec2(centre.x + transform.a * lx + transform.c * ly, centre.y + transform.b * lx + transform.d * ly);
            v.color = color;
            v.u = kU[i];
            v.v = kV[i];
        }
        renderer->addQuad(quad);
    }
}

}  // namespace engine
