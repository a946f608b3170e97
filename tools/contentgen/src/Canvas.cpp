/*
 * Draws flat shapes, gradients and text through cairo and Pango onto an in-memory image and
 * encodes it as PNG. Shape methods build a path and then fill or stroke it, which also clears the
 * path, so nothing carries over into the next shape. Transformations set by the caller stay active
 * until restore and affect later drawing, blit included. Text is measured and drawn from the same
 * layout settings, so fitted sizes match what is painted.
 */
#include "Canvas.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace contentgen {

namespace {

void setColour(cairo_t* cr, Rgba c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

PangoLayout* makeLayout(cairo_t* cr, const std::string& utf8, double size, bool bold) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font =
        pango_font_description_from_string(bold ? "Noto Sans CJK JP Bold" : "Noto Sans CJK JP");
    // An absolute size is in device units rather than points, and Pango counts in 1/PANGO_SCALE of
    // a unit. The caller owns the returned layout and must unref it.
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
    pango_layout_set_text(layout, utf8.c_str(), -1);
    return layout;
}

}  // namespace

Rgba Rgba::hex(uint32_t rgb, double alpha) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
}

Rgba Rgba::lighter(double amount) const {
    return {r + (1 - r) * amount, g + (1 - g) * amount, b + (1 - b) * amount, a};
}

Rgba Rgba::darker(double amount) const { return {r * (1 - amount), g * (1 - amount), b * (1 - amount), a}; }

Rgba Rgba::withAlpha(double alpha) const { return {r, g, b, alpha}; }

// cr_ is created from surface_, so surface_ must stay declared before it in the class. An ARGB32
// surface starts fully transparent, an RGB24 one black.
Canvas::Canvas(int width, int height, bool opaque)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void Canvas::fillAndStroke(Rgba fill, Rgba outline, double outlineWidth) {
    setColour(cr_, fill);
    if (outlineWidth > 0) {
        // Filling normally consumes the path, so it is preserved here for the stroke. The stroke
        // is centred on the edge: an outline of 4 reaches 2 units outside the shape and covers 2
        // inside.
        cairo_fill_preserve(cr_);
        setColour(cr_, outline);
        cairo_set_line_width(cr_, outlineWidth);
        cairo_stroke(cr_);
    } else {
        cairo_fill(cr_);
    }
}

void Canvas::rect(double x, double y, double w, double h, Rgba fill) {
    cairo_rectangle(cr_, x, y, w, h);
    setColour(cr_, fill);
    cairo_fill(cr_);
}

void Canvas::roundRect(double x, double y, double w, double h, double radius, Rgba fill, Rgba outline,
                       double outlineWidth) {
    // A radius above half a side would make the corner arcs overlap. For a 40 x 100 box and radius
    // 30, r becomes 20 and the short sides turn into half circles.
    double r = std::min({radius, w / 2, h / 2});
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr_, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr_, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr_, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr_);
    fillAndStroke(fill, outline, outlineWidth);
}

void Canvas::ellipse(double cx, double cy, double rx, double ry, Rgba fill, Rgba outline, double outlineWidth) {
    // A zero scale would put the cairo context into an error state, and every later drawing call
    // on it would then do nothing.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr_);
    cairo_translate(cr_, cx, cy);
    cairo_scale(cr_, rx, ry);
    cairo_new_path(cr_);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
    // The scale is undone before stroking. The path keeps its stretched shape, but the outline
    // gets an even width instead of being stretched with it.
    cairo_restore(cr_);
    fillAndStroke(fill, outline, outlineWidth);
}

void Canvas::polygon(const std::vector<Pt>& points, Rgba fill, Rgba outline, double outlineWidth) {
    if (points.empty()) return;
    cairo_new_path(cr_);
    cairo_move_to(cr_, points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr_, points[i].x, points[i].y);
    cairo_close_path(cr_);
    fillAndStroke(fill, outline, outlineWidth);
}

void Canvas::line(double x0, double y0, double x1, double y1, Rgba colour, double width) {
    cairo_new_path(cr_);
    cairo_move_to(cr_, x0, y0);
    cairo_line_to(cr_, x1, y1);
    setColour(cr_, colour);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
}

void Canvas::verticalGradient(double x, double y, double w, double h, Rgba top, Rgba bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_rectangle(cr_, x, y, w, h);
    cairo_set_source(cr_, p);
    cairo_fill(cr_);
    // The context holds its own reference to the pattern, so ours can be dropped here.
    cairo_pattern_destroy(p);
}

void Canvas::radialGlow(double cx, double cy, double radius, Rgba inner, Rgba outer) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_new_path(cr_);
    cairo_arc(cr_, cx, cy, radius, 0, 2 * M_PI);
    cairo_set_source(cr_, p);
    cairo_fill(cr_);
    cairo_pattern_destroy(p);
}

void Canvas::text(const std::string& utf8, double cx, double cy, double size, Rgba fill, Rgba outline,
                  double outlineWidth, bool bold) {
    PangoLayout* layout = makeLayout(cr_, utf8, size, bold);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    cairo_save(cr_);
    // Centre on the ink so that glyphs sit visually in the middle of their picture.
    cairo_move_to(cr_, cx - ink.x - ink.width / 2.0, cy - ink.y - ink.height / 2.0);
    pango_cairo_layout_path(cr_, layout);
    if (outlineWidth > 0) {
        setColour(cr_, outline);
        // Half of the stroke falls inside the glyphs and is covered by the fill painted next, so
        // the width is doubled to leave outlineWidth visible outside.
        cairo_set_line_width(cr_, outlineWidth * 2);
        cairo_stroke_preserve(cr_);
    }
    setColour(cr_, fill);
    cairo_fill(cr_);
    cairo_restore(cr_);
    g_object_unref(layout);
}

// Measures once at size 100 and scales linearly. Ink of 400 x 80 in a 200 x 60 box gives 50 by
// width and 75 by height, so 50 is returned unless maxSize is smaller. The outline of the text is
// not part of the measurement.
double Canvas::fitTextSize(const std::string& utf8, double maxWidth, double maxHeight, double maxSize, bool bold) {
    PangoLayout* layout = makeLayout(cr_, utf8, 100, bold);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    g_object_unref(layout);
    // Text without ink, such as an empty string, measures 0 and would otherwise divide by zero.
    double w = std::max(1, ink.width), h = std::max(1, ink.height);
    return std::min({maxSize, 100 * maxWidth / w, 100 * maxHeight / h});
}

void Canvas::rotate(double degrees) { cairo_rotate(cr_, degrees * M_PI / 180.0); }

namespace {
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<unsigned char>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}
}  // namespace

std::vector<unsigned char> Canvas::pngBytes() {
    std::vector<unsigned char> out;
    // Pending drawing must reach the pixels before they are read; the encoder then hands over the
    // PNG in pieces, which appendBytes joins in order.
    cairo_surface_flush(surface_);
    cairo_surface_write_to_png_stream(surface_, appendBytes, &out);
    return out;
}

void Canvas::blit(Canvas& other, double x, double y) {
    cairo_save(cr_);
    // The offset is in current user space, so an active translate or scale applies to the copied
    // picture too.
    cairo_set_source_surface(cr_, other.surface(), x, y);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

}  // namespace contentgen
