#pragma once
// Pictures the showcase draws itself, so it needs no content files.

#include "engine/core/Types.h"
#include "engine/render/RenderBackend.h"

namespace showcase {

class ShowcaseArt {
public:
    // Four quadrants (red, green / blue, white): turns and mirrors are easy to see.
    static engine::backend::Image quadrants(int width, int height);
    // A soft round spot, white, alpha falling off to the edge.
    static engine::backend::Image glow(int size);
    // A rounded button face with a darker rim.
    static engine::backend::Image buttonFace(int width, int height, engine::Color4B fill);
    static engine::backend::Image stripes(int width, int height);
};

}  // namespace showcase
