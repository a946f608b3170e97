#pragma once

// Small drawing vocabulary shared by the painter families.

#include "Canvas.h"
#include "Recipe.h"

#include <cstdint>
#include <string>
#include <vector>

namespace contentgen {

// A tiny deterministic generator for scattered details (stars, planks, leaves).
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed * 2862933555777941757ull + 3037000493ull) {}
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<double>(state_ % 1000003) / 1000003.0;
    }
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }

private:
    uint64_t state_;
};

namespace ink {
inline const Rgba outline = Rgba::hex(0x3a2414);
inline const Rgba white = Rgba::hex(0xffffff);
inline const Rgba black = Rgba::hex(0x000000);
}  // namespace ink

// Line width that scales with the picture so small and big pictures look alike.
double strokeFor(const Canvas& c, double fraction = 0.025);

// Draws another painter's picture into the box (x, y, w, h) of this canvas.
void paintInto(Canvas& c, const std::string& painter, const Params& params, double x, double y, double w, double h);

// A five-pointed (or n-pointed) star or spiky burst centred at (cx, cy).
void star(Canvas& c, double cx, double cy, double outer, double inner, int points, Rgba fill, Rgba outline = {},
          double outlineWidth = 0, double rotationDeg = -90);

// Text in the game's comic caption style: heavy outline, soft shadow. '~' breaks lines.
void comicText(Canvas& c, const std::string& text, double cx, double cy, double maxW, double maxH, Rgba fill,
               Rgba outline, double maxSize = 200);

std::vector<int> parseInts(const std::string& csv);

}  // namespace contentgen
