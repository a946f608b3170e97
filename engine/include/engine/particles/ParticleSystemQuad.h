#pragma once
// An emitter drawn as one textured quad per particle, all with the emitter's texture and
// blend, so the renderer batches a whole system into a single draw.
//
// create(file) reads a particle property list through the search paths. The parsed file
// and its texture are cached, so making many emitters of one file per second is cheap.
// A missing or malformed file logs one line (once per file) and gives an inert emitter
// that draws nothing, never a null.

#include "engine/particles/ParticleSystem.h"

#include <string>

namespace engine {

class ParticleSystemQuad : public ParticleSystem {
public:
    static ParticleSystemQuad* create(const std::string& plistFile);
    static ParticleSystemQuad* createWithConfig(const ParticleConfig& config, Texture2D* texture = nullptr);
    bool init(const std::string& plistFile);
    bool initWithFile(const std::string& plistFile);
    using ParticleSystem::init;

    std::string getDescription() const override { return "ParticleSystemQuad"; }
    // The particle file it was made from.
    const std::string& getResourceName() const { return _resourceName; }

    void draw(Renderer* renderer, const AffineTransform& transform) override;

    // Forgets every parsed file (tests that rewrite content use this).
    static void purgeCache();

private:
    std::string _resourceName;
};

}  // namespace engine
