/*
 * Computes pictures pixel by pixel from their coordinates. Each function makes an Image of the
 * asked size, picks a colour for a pixel by formula, stores it through put as four RGBA bytes and
 * returns the image; no state is kept between calls.
 */
#include "ShowcaseArt.h"

#include <algorithm>
#include <cmath>

namespace showcase {

using engine::backend::Image;

namespace {

void put(Image& image, int x, int y, engine::Color4B c) {
    uint8_t* p = image.at(x, y);
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

}  // namespace

Image ShowcaseArt::quadrants(int width, int height) {
    Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool right = x >= width / 2, bottom = y >= height / 2;
            put(image, x, y,
                !bottom ? (right ? engine::Color4B(60, 200, 90, 255) : engine::Color4B(230, 60, 60, 255))
                        : (right ? engine::Color4B(250, 250, 240, 255) : engine::Color4B(60, 90, 230, 255)));
        }
    return image;
}

Image ShowcaseArt::glow(int size) {
    Image image(size, size);
    const float r = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
            // Corners lie up to 1.41 radii out; unclamped, their negative value would turn bright
            // again when squared. Halfway out, 0.5 squared gives alpha 63.
            const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
            put(image, x, y, engine::Color4B(255, 255, 255, uint8_t(255 * a * a)));
        }
    return image;
}

Image ShowcaseArt::buttonFace(int width, int height, engine::Color4B fill) {
    Image image(width, height);
    const float radius = height * 0.3f;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The nearest point of an inner rectangle inset by the radius, so the distance to it
            // rounds the corners. At 300x100 the radius is 30 and pixel (0,0) is 41.7 away, hence
            // skipped. The width must be at least 0.6 of the height, or the clamp's bounds cross.
            const float cx = std::clamp(x + 0.5f, radius, width - radius);
            const float cy = std::clamp(y + 0.5f, radius, height - radius);
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            if (d > radius) continue;
            const bool rim = d > radius - 4 || x < 4 || y < 4 || x >= width - 4 || y >= height - 4;
            put(image, x, y,
                rim ? engine::Color4B(uint8_t(fill.r / 2), uint8_t(fill.g / 2), uint8_t(fill.b / 2), 255) : fill);
        }
    return image;
}

// Pixels with equal x + y share a colour, giving diagonal bands that change every 12 pixels along
// a row.
Image ShowcaseArt::stripes(int width, int height) {
    Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            put(image, x, y,
                ((x + y) / 12) % 2 ? engine::Color4B(250, 200, 40, 255) : engine::Color4B(120, 60, 20, 255));
    return image;
}

}  // namespace showcase
