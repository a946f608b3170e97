#pragma once
// How one quad reaches a backend that prefers copies (a software rasteriser): as a texture
// copy when it shows a rectangle of whole texels (any rotation, scale, mirror, colour and
// alpha), as a plain fill when it is a one-colour upright rectangle, as triangles
// otherwise, or not at all when it covers no pixel. Decided from the quad and the frame's
// pixel mapping alone, so every case can be checked without a backend.

#include "engine/render/PixelMapping.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"

namespace engine {

struct QuadPlan {
    enum class Kind {
        Nothing,
        Copy,
        Fill,
        Triangles
    };

    Kind kind = Kind::Triangles;
    // Kind::Copy: everything but the texture handle, which only the renderer knows.
    backend::CopyCommand copy;
    // Kind::Fill.
    backend::PixelRect fillRect;
    backend::RGBA fillColor;

    // `copiesPreferred` false sends every quad that covers pixels to triangles.
    static QuadPlan decide(const QuadCommand& quad, const PixelMapping& mapping, bool copiesPreferred);
    // A quad scaled to nothing along one side (scale 0 is common: gauges, pop-ins).
    static bool isFlat(const QuadCommand& quad);
};

}  // namespace engine
