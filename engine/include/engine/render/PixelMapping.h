#pragma once
// Design points to a frame's target pixels: the exact-fit stretch (separate x and y
// factors) with y turned to grow downwards.

#include "engine/core/Types.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"

namespace engine {

struct PixelMapping {
    Size designSize;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    int outputWidth = 0;
    int outputHeight = 0;

    // The stretch of `design` onto an output of the given size (a zero design side: 1).
    static PixelMapping forOutput(const Size& design, int outputWidth, int outputHeight) {
        PixelMapping mapping;
        mapping.designSize = design;
        mapping.outputWidth = outputWidth;
        mapping.outputHeight = outputHeight;
        mapping.scaleX = design.width > 0 ? float(outputWidth) / design.width : 1.0f;
        mapping.scaleY = design.height > 0 ? float(outputHeight) / design.height : 1.0f;
        return mapping;
    }

    backend::Vertex toPixels(const Vertex& v) const {
        backend::Vertex out;
        out.x = v.position.x * scaleX;
        out.y = (designSize.height - v.position.y) * scaleY;
        out.color = backend::RGBA{v.color.r, v.color.g, v.color.b, v.color.a};
        out.u = v.u;
        out.v = v.v;
        return out;
    }
};

}  // namespace engine
