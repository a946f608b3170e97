#pragma once
// Where the game's 640:1136 picture sits in a window of any shape: as large as fits,
// centred, the rest of the window left black (bars at the sides of a wide window, above
// and below a tall one). Sizes and points are the renderer's output pixels.

#include "engine/core/Types.h"

namespace platform {

struct Letterbox {
    int x = 0;
    int y = 0;
    int width = 1;
    int height = 1;

    static Letterbox fit(int outputWidth, int outputHeight);
    // An output pixel as a pixel of the picture (origin at the picture's top-left corner);
    // a pixel on a bar lies outside 0..width x 0..height.
    engine::Vec2 toPicture(const engine::Vec2& outputPixel) const {
        return engine::Vec2(outputPixel.x - float(x), outputPixel.y - float(y));
    }
    bool operator==(const Letterbox&) const = default;
};

}  // namespace platform
