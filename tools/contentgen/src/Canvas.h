#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace contentgen {

// An RGBA colour with components in 0..1.
struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
    static Rgba hex(uint32_t rgb, double alpha = 1.0);
    Rgba lighter(double amount) const;
    Rgba darker(double amount) const;
    Rgba withAlpha(double alpha) const;
};

struct Pt {
    double x = 0, y = 0;
};

// A drawing surface with the handful of flat-shape helpers the painters share.
// Coordinates are cairo's: origin top-left, y downwards, one unit per pixel
// (one pixel is one design point in the game).
class Canvas {
public:
    // opaque canvases have no alpha channel (smaller PNGs for pages meant to be looked at).
    Canvas(int width, int height, bool opaque = false);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    cairo_t* cr() { return cr_; }
    cairo_surface_t* surface() { return surface_; }

    // Filled shapes with an optional outline (outlineWidth 0 = none).
    void rect(double x, double y, double w, double h, Rgba fill);
    void roundRect(double x, double y, double w, double h, double radius, Rgba fill, Rgba outline = {},
                   double outlineWidth = 0);
    void ellipse(double cx, double cy, double rx, double ry, Rgba fill, Rgba outline = {}, double outlineWidth = 0);
    void polygon(const std::vector<Pt>& points, Rgba fill, Rgba outline = {}, double outlineWidth = 0);
    void line(double x0, double y0, double x1, double y1, Rgba colour, double width);
    void verticalGradient(double x, double y, double w, double h, Rgba top, Rgba bottom);
    void radialGlow(double cx, double cy, double radius, Rgba inner, Rgba outer);

    // Text centred at (cx, cy); size in pixels; outline drawn behind the fill.
    void text(const std::string& utf8, double cx, double cy, double size, Rgba fill, Rgba outline = {},
              double outlineWidth = 0, bool bold = true);
    // The largest size (<= maxSize) at which the text fits into maxWidth x maxHeight.
    double fitTextSize(const std::string& utf8, double maxWidth, double maxHeight, double maxSize, bool bold = true);

    void save() { cairo_save(cr_); }
    void restore() { cairo_restore(cr_); }
    void translate(double x, double y) { cairo_translate(cr_, x, y); }
    void rotate(double degrees);
    void scale(double sx, double sy) { cairo_scale(cr_, sx, sy); }

    // PNG bytes of the surface; cairo writes no time stamp, so equal pixels give equal bytes.
    std::vector<unsigned char> pngBytes();
    // Copies another canvas onto this one with its top-left corner at (x, y).
    void blit(Canvas& other, double x, double y);

private:
    void fillAndStroke(Rgba fill, Rgba outline, double outlineWidth);

    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

}  // namespace contentgen
