/*
 * Combines Canvas calls into the larger pieces painters use: nested pictures, stars and captions.
 * Sizes are derived from the target box or canvas, with lower limits that keep lines visible.
 */
#include "Draw.h"

#include "PainterRegistry.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace contentgen {

double strokeFor(const Canvas& c, double fraction) { return std::max(2.0, std::min(c.width(), c.height()) * fraction); }

void paintInto(Canvas& c, const std::string& painter, const Params& params, double x, double y, double w, double h) {
    PainterFn fn = PainterRegistry::instance().find(painter);
    // An unknown painter or a box under one pixel draws nothing.
    if (!fn || w < 1 || h < 1) return;
    // The painter gets a canvas of its own, so it sees the box as its whole picture and cannot
    // draw outside it.
    Canvas inner(static_cast<int>(std::ceil(w)), static_cast<int>(std::ceil(h)));
    fn(inner, params);
    c.blit(inner, x, y);
}

void star(Canvas& c, double cx, double cy, double outer, double inner, int points, Rgba fill, Rgba outline,
          double outlineWidth, double rotationDeg) {
    std::vector<Pt> pts;
    for (int i = 0; i < points * 2; ++i) {
        // Outer and inner corners alternate; five points give ten corners 36 degrees apart,
        // starting at the top for -90.
        double a = (rotationDeg + i * 180.0 / points) * M_PI / 180.0;
        double r = i % 2 ? inner : outer;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    c.polygon(pts, fill, outline, outlineWidth);
}

void comicText(Canvas& c, const std::string& text, double cx, double cy, double maxW, double maxH, Rgba fill,
               Rgba outline, double maxSize) {
    std::string t = text;
    std::replace(t.begin(), t.end(), '~', '\n');
    // The margins leave room for the outline and shadow, which fitTextSize does not measure.
    double size = c.fitTextSize(t, maxW * 0.86, maxH * 0.8, maxSize);
    double ow = std::max(2.0, size * 0.09);
    c.text(t, cx + ow * 0.6, cy + ow * 0.8, size, Rgba::hex(0x000000, 0.35), Rgba::hex(0x000000, 0.35), ow);
    c.text(t, cx, cy, size, fill, outline, ow);
}

std::vector<int> parseInts(const std::string& csv) {
    std::vector<int> out;
    std::stringstream ss(csv);
    std::string item;
    // Empty items are skipped, so "3,,5" gives 3 and 5; text that is not a number makes stoi
    // throw.
    while (std::getline(ss, item, ','))
        if (!item.empty()) out.push_back(std::stoi(item));
    return out;
}

}  // namespace contentgen
