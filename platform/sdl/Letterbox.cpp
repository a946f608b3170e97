#include "Letterbox.h"

#include "engine/core/Director.h"

#include <algorithm>
#include <cmath>

namespace platform {

Letterbox Letterbox::fit(int outputWidth, int outputHeight) {
    const int w = std::max(1, outputWidth), h = std::max(1, outputHeight);
    const double design = double(engine::Director::DESIGN_WIDTH) / double(engine::Director::DESIGN_HEIGHT);
    Letterbox box;
    // The full height when the picture that tall fits across; otherwise the full width.
    const int widthAtFullHeight = std::max(1, int(std::lround(h * design)));
    if (widthAtFullHeight <= w) {
        box.width = widthAtFullHeight;
        box.height = h;
    } else {
        box.width = w;
        box.height = std::min(h, std::max(1, int(std::lround(w / design))));
    }
    box.x = (w - box.width) / 2;
    box.y = (h - box.height) / 2;
    return box;
}

}  // namespace platform
