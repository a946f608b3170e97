#pragma once
// Masks done in software on read-back pixels, for backends without a stencil buffer: the
// clipping node's stencil (keep the new pixels where the stencil's alpha passes) and the
// radial wipe's sector (the triangles of a pie slice, cut to the target).

#include "engine/core/Types.h"
#include "engine/render/PixelMapping.h"
#include "engine/render/RenderBackend.h"

#include <vector>

namespace engine {

class SoftwareMask {
public:
    // Where the stencil's alpha is not above the threshold (a threshold of 1 or more:
    // where it is 0), `after` gets `before` back; `inverted` swaps inside and outside.
    // All three images cover the same region.
    static void applyStencil(const backend::Image& stencil, const backend::Image& before, float alphaThreshold,
                             bool inverted, backend::Image& after);

    // The sector from `startDegrees` (clockwise from up) sweeping `sweepDegrees`
    // counter-clockwise about `centre` (design points), as triangles in the mapping's
    // pixels cut to its output, with texture coordinates of the same target. Empty for
    // a sweep of 0 or less; a sweep beyond 360 is a full turn.
    static void sectorTriangles(const PixelMapping& mapping, const Vec2& centre, float startDegrees, float sweepDegrees,
                                std::vector<backend::Vertex>& vertices, std::vector<int>& indices);
};

}  // namespace engine
