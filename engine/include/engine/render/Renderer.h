#pragma once
// What the scene graph draws into. Nodes submit commands in draw order during visit; the
// implementation is free to batch consecutive commands with the same texture and blend.
// All positions are in design space (640 x 1136, origin bottom-left, y up).

#include "engine/core/Types.h"

#include <cstddef>
#include <cstdint>

namespace engine {

class Texture2D;

// One corner of a quad or triangle: position, colour (already multiplied by the node's
// displayed opacity and colour), texture coordinate in [0, 1].
struct Vertex {
    Vec2 position;
    Color4B color;
    float u = 0.0f;
    float v = 0.0f;
};

// A textured (or, with a null texture, solid) quad. Corner order: bottom-left,
// bottom-right, top-left, top-right (two triangles 0-1-2 and 2-1-3).
struct QuadCommand {
    const Texture2D* texture = nullptr;
    BlendFunc blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    Vertex vertices[4];

    // The four corners (in the order above, in the node's space) placed by `transform`,
    // each with its texture coordinate and one colour.
    void setCorners(const AffineTransform& transform, const Vec2 (&corners)[4], const float (&uv)[4][2],
                    const Color4B& color) {
        for (int i = 0; i < 4; ++i) {
            vertices[i].position = transform.apply(corners[i]);
            vertices[i].color = color;
            vertices[i].u = uv[i][0];
            vertices[i].v = uv[i][1];
        }
    }
};

// Indexed triangles; the arrays stay valid only for the duration of the call.
struct TrianglesCommand {
    const Texture2D* texture = nullptr;
    BlendFunc blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    const Vertex* vertices = nullptr;
    std::size_t vertexCount = 0;
    const uint16_t* indices = nullptr;
    std::size_t indexCount = 0;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    // Frame bracket, called by the Director around the whole draw walk.
    virtual void beginFrame() {}
    virtual void endFrame() {}

    virtual void addQuad(const QuadCommand& quad) = 0;
    virtual void addTriangles(const TrianglesCommand& triangles) = 0;

    // Stencil clipping: everything drawn between beginStencil and stencilDone forms the
    // stencil (only pixels whose alpha is above the threshold count; a threshold of 1 or
    // more takes each stencil command's whole shape); content drawn between stencilDone and
    // endStencil shows only inside the stencil, or only outside it when inverted. Clips nest.
    virtual void beginStencil(float alphaThreshold, bool inverted) = 0;
    virtual void stencilDone() = 0;
    virtual void endStencil() = 0;

    // Rectangular clip in design space; nested rectangles intersect.
    virtual void pushScissor(const Rect& rect) = 0;
    virtual void popScissor() = 0;

    // Everything drawn between the pair shows only inside the circular sector around
    // `centre` that starts at `startDegrees` (0 = straight up, clockwise positive) and
    // spans `sweepDegrees` counter-clockwise. Used by the radial wipe transition.
    virtual void beginSectorMask(const Vec2& centre, float startDegrees, float sweepDegrees) = 0;
    virtual void endSectorMask() = 0;
};

}  // namespace engine
