#pragma once
// A texture copy turned, mirrored and scaled in one pass straight into a 32-bit surface:
// each covered target pixel takes the nearest texel under its centre (a copy scaled but
// neither turned nor mirrored mixes the four nearest, as SDL's linear stretch does),
// modulated and blended as the copy asks. SDL's software renderer draws such copies through temporary surfaces
// (scaled, then turned, then blended), several times the cost; this pass touches only the
// pixels the copy covers.

#include "engine/render/RenderBackend.h"

#include <cstdint>

namespace platform {

class AffineCopy {
public:
    // 32-bit pixels laid out B, G, R, A in memory (ARGB8888, and its alpha-less twin
    // RGB888, on little-endian machines); the texture's alpha is straight.
    struct Plane {
        uint8_t* pixels = nullptr;
        int width = 0;
        int height = 0;
        int pitch = 0;  // bytes from one row to the next
    };

    // Draws command.source of `texels` where the copy lands in `target`, inside `clip` (target
    // pixels). Blends as engine::backend::BlendMode says; a target without alpha ignores it.
    static void draw(const Plane& target, const engine::backend::IntRect& clip, const Plane& texels,
                     const engine::backend::CopyCommand& command);
};

}  // namespace platform
