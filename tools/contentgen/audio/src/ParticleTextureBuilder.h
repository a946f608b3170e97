#pragma once

#include <string>
#include <vector>

namespace contentgen {

// Draws the small white particle textures that the particle files name; the emitters tint
// them with their start and finish colours.
class ParticleTextureBuilder {
public:
    // File names of every texture this builder can draw ("particle_glow.png", ...).
    static std::vector<std::string> names();

    // Writes the named texture as a PNG; throws std::runtime_error for an unknown name.
    static void build(const std::string& name, const std::string& pngPath);
};

}  // namespace contentgen
