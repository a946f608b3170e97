/*
 * Paints white shapes with Cairo on a transparent square canvas and saves each one as a PNG. A
 * single static table ties a file name to an edge length in pixels and a draw function. names()
 * lists the keys of that table and build() looks a name up in it, so a new texture needs just a
 * draw function and a table row. The draw functions express positions and radii as fractions of
 * the size they are given, so changing a size in the table changes the resolution and not the
 * shape.
 */
#include "ParticleTextureBuilder.h"

#include <cairo.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>

namespace contentgen {
namespace {

constexpr double kPi = 3.141592653589793;

// Opacity falls from alpha at the centre through 55 % of it at half the radius to zero at the rim,
// so the edge of the filled circle does not show. With alpha 0.9 the halfway value is 0.495. The
// gradient stays the context's source afterwards, so a caller that draws a plain shape next must
// set its own colour.
void radialBlob(cairo_t* cr, double cx, double cy, double radius, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(p, 0.0, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, alpha * 0.55);
    cairo_pattern_add_color_stop_rgba(p, 1.0, 1, 1, 1, 0.0);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, radius, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// A soft round glow: fire, light and the general spark.
void drawGlow(cairo_t* cr, int s) { radialBlob(cr, s / 2.0, s / 2.0, s / 2.0, 1.0); }

// A four-pointed twinkle with a bright core, for the sparkles on items.
void drawStar(cairo_t* cr, int s) {
    double c = s / 2.0;
    radialBlob(cr, c, c, s * 0.28, 0.9);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    // Each arm is a thin triangle whose base runs through the centre. At size 64 the tip lies
    // 31.36 pixels out and the base reaches 4.48 pixels to either side. The arms overlap near the
    // centre, but they are rotations of one outline and wind the same way, so the single fill
    // below covers the overlap too.
    for (int arm = 0; arm < 4; ++arm) {
        double a = arm * kPi / 2.0;
        double w = s * 0.07;
        cairo_move_to(cr, c + std::cos(a) * c * 0.98, c + std::sin(a) * c * 0.98);
        cairo_line_to(cr, c + std::cos(a + kPi / 2) * w, c + std::sin(a + kPi / 2) * w);
        cairo_line_to(cr, c, c);
        cairo_line_to(cr, c + std::cos(a - kPi / 2) * w, c + std::sin(a - kPi / 2) * w);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
}

// A puffy cloud made of overlapping blobs, for smoke and steam.
void drawSmoke(cairo_t* cr, int s) {
    // Centre x, centre y and radius as fractions of the size. The blobs stay between 0.10 and 0.91
    // of the canvas, so none is cut at the border. Where two centres' worth of 0.55 opacity
    // overlap fully, the result is 1 - 0.45 * 0.45, about 0.8.
    const double blobs[][3] = {
        {0.50, 0.50, 0.34}, {0.34, 0.42, 0.24}, {0.66, 0.40, 0.25}, {0.40, 0.64, 0.24}, {0.62, 0.64, 0.26}};
    for (const auto& b : blobs) radialBlob(cr, b[0] * s, b[1] * s, b[2] * s, 0.55);
}

// A falling water drop, round at the bottom and pointed at the top.
void drawDrop(cairo_t* cr, int s) {
    double c = s / 2.0, r = s * 0.3;
    cairo_move_to(cr, c, s * 0.05);
    cairo_curve_to(cr, c + r * 0.3, s * 0.35, c + r, s * 0.5, c + r, s * 0.65);
    // Cairo's y axis points down, so the arc from 0 to pi passes through the bottom. It starts
    // where the right-hand curve ends and finishes where the left-hand one begins. At size 32 the
    // tip is at y 1.6 and the bottom at y 30.4.
    cairo_arc(cr, c, s * 0.65, r, 0, kPi);
    cairo_curve_to(cr, c - r, s * 0.5, c - r * 0.3, s * 0.35, c, s * 0.05);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_fill(cr);
    // A highlight in the body: white over white only raises opacity, here from 0.9 to 0.98 at its
    // centre.
    radialBlob(cr, c - r * 0.35, s * 0.6, r * 0.45, 0.8);
}

// A paper scrap for the ending shower; the emitter gives it its colour and spin.
void drawConfetti(cairo_t* cr, int s) {
    double w = s * 0.8, h = s * 0.45, r = s * 0.08;
    double x = (s - w) / 2, y = (s - h) / 2;
    cairo_new_sub_path(cr);
    // Only the four corners are drawn; cairo_arc joins each one to the end of the previous arc
    // with a straight line, which forms the sides.
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_fill(cr);
}

struct Texture {
    int size;
    std::function<void(cairo_t*, int)> draw;
};

// Built on the first call and shared afterwards. The map sorts its keys, so names() returns them
// alphabetically, with confetti first.
const std::map<std::string, Texture>& textures() {
    static const std::map<std::string, Texture> kTextures = {{"particle_glow.png", {64, drawGlow}},
                                                             {"particle_star.png", {64, drawStar}},
                                                             {"particle_smoke.png", {64, drawSmoke}},
                                                             {"particle_drop.png", {32, drawDrop}},
                                                             {"particle_confetti.png", {32, drawConfetti}}};
    return kTextures;
}

}  // namespace

std::vector<std::string> ParticleTextureBuilder::names() {
    std::vector<std::string> result;
    for (const auto& entry : textures()) result.push_back(entry.first);
    return result;
}

void ParticleTextureBuilder::build(const std::string& name, const std::string& pngPath) {
    auto it = textures().find(name);
    if (it == textures().end()) throw std::runtime_error("no particle texture named " + name);
    int s = it->second.size;
    // A new image surface starts fully transparent, so no clearing is needed before drawing.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, s, s);
    cairo_t* cr = cairo_create(surface);
    it->second.draw(cr, s);
    cairo_destroy(cr);
    std::filesystem::create_directories(std::filesystem::path(pngPath).parent_path());
    cairo_status_t written = cairo_surface_write_to_png(surface, pngPath.c_str());
    cairo_surface_destroy(surface);
    // Checked after the surface is destroyed, so a failed write releases it as well.
    if (written != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + pngPath);
}

}  // namespace contentgen
