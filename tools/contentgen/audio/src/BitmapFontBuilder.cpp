/*
 * Turns a style and a font file into a texture page of outlined glyphs and the text file that
 * describes it. Building runs in passes over one list of glyphs: measure and pack them into rows,
 * draw them on a cairo surface, save the page, then write a line for each glyph. The drawing and
 * the written offsets both rest on the box positions and the margin chosen while packing, so a
 * change to one pass must be carried into the others.
 */
#include "BitmapFontBuilder.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

#include "RecipeJson.h"
#include "Utf8.h"

namespace contentgen {
namespace {

struct Rgb {
    double r, g, b;
};

// Splits 0xRRGGBB into cairo's 0 to 1 range: 0xffe27a gives 255/255 = 1.0, 226/255 = 0.886 and
// 122/255 = 0.478.
Rgb rgb(unsigned hex) { return {((hex >> 16) & 0xff) / 255.0, ((hex >> 8) & 0xff) / 255.0, (hex & 0xff) / 255.0}; }

// A missing key or a value that is not a string gives the fallback, while a string of the wrong
// shape throws. "#4a2300" yields 0x4a2300.
unsigned hexColour(const picojson::object& s, const char* key, unsigned fallback) {
    auto it = s.find(key);
    if (it == s.end() || !it->second.is<std::string>()) return fallback;
    std::string text = it->second.get<std::string>();
    if (text.size() != 7 || text[0] != '#') throw std::runtime_error(std::string(key) + " must be #rrggbb");
    return static_cast<unsigned>(std::stoul(text.substr(1), nullptr, 16));
}

// A width of 0 marks a glyph with nothing to draw, which is how the space passes through the later
// steps. Cairo's y axis points down, so y_bearing is negative for ink that rises above the
// baseline.
struct Glyph {
    uint32_t codePoint;
    unsigned long index;
    cairo_text_extents_t extents;
    int x = 0, y = 0, width = 0, height = 0;
};

// Owns the FreeType face for as long as cairo keeps the font face that wraps it.
struct FontFace {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    cairo_font_face_t* cairoFace = nullptr;

    explicit FontFace(const std::string& file) {
        if (FT_Init_FreeType(&library) != 0) throw std::runtime_error("FreeType failed to start");
        if (FT_New_Face(library, file.c_str(), 0, &face) != 0) {
            // The destructor does not run when a constructor throws, so the library is released by
            // hand here.
            FT_Done_FreeType(library);
            throw std::runtime_error("cannot open font " + file);
        }
        cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
    }
    ~FontFace() {
        // Released in reverse order of creation: the cairo face uses the FreeType face, which
        // belongs to the library.
        cairo_font_face_destroy(cairoFace);
        FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;
};

// Gives the smallest power of two not below v: 184 becomes 256, 128 stays 128, and 1 or less gives
// 1.
int nextPowerOfTwo(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}

}  // namespace

// The defaults in Style serve as fallbacks for the numbers and colours; the characters are read
// without one.
BitmapFontBuilder::Style BitmapFontBuilder::styleFromJson(const picojson::object& s) {
    Style style;
    style.characters = stringAt(s, "characters");
    style.sizePx = numberOr(s, "size_px", style.sizePx);
    style.outlinePx = numberOr(s, "outline_px", style.outlinePx);
    style.shadowPx = numberOr(s, "shadow_px", style.shadowPx);
    style.fillTop = hexColour(s, "fill_top", style.fillTop);
    style.fillBottom = hexColour(s, "fill_bottom", style.fillBottom);
    style.outline = hexColour(s, "outline", style.outline);
    style.pageWidth = static_cast<int>(numberOr(s, "page_width", style.pageWidth));
    return style;
}

void BitmapFontBuilder::build(const std::string& fontFile, const Style& style, const std::string& fntPath) {
    // Declared before the scaled font made from it, so it is destroyed after it.
    FontFace font(fontFile);

    cairo_matrix_t size, identity;
    cairo_matrix_init_scale(&size, style.sizePx, style.sizePx);
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    // Without metric hinting the extents stay fractional; the rounding is done below, where boxes
    // and offsets are worked out.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    std::unique_ptr<cairo_scaled_font_t, decltype(&cairo_scaled_font_destroy)> scaled(
        cairo_scaled_font_create(font.cairoFace, &size, &identity, options), &cairo_scaled_font_destroy);
    cairo_font_options_destroy(options);

    cairo_font_extents_t metrics;
    cairo_scaled_font_extents(scaled.get(), &metrics);
    // Room on each side of the ink for the outline plus two spare pixels: an outline of 4 gives a
    // margin of 6.
    const int margin = static_cast<int>(std::ceil(style.outlinePx)) + 2;
    const int shadow = static_cast<int>(std::ceil(style.shadowPx));

    // Measure every glyph and lay them out in rows on the page.
    std::vector<Glyph> glyphs;
    // Boxes start one pixel in from the page edge and keep one empty pixel between them, so
    // texture filtering does not pick up a neighbour.
    int x = 1, y = 1, rowHeight = 0;
    for (uint32_t cp : utf8CodePoints(style.characters)) {
        Glyph g{cp, FT_Get_Char_Index(font.face, cp), {}};
        // Index 0 is FreeType's answer for a character the font lacks. The space is exempt because
        // it needs no picture, just an advance.
        if (g.index == 0 && cp != ' ') throw std::runtime_error("the font has no glyph for U+" + std::to_string(cp));
        cairo_glyph_t probe{g.index, 0.0, 0.0};
        cairo_scaled_font_glyph_extents(scaled.get(), &probe, 1, &g.extents);
        if (cp != ' ') {
            g.width = static_cast<int>(std::ceil(g.extents.width)) + 2 * margin;
            g.height = static_cast<int>(std::ceil(g.extents.height)) + 2 * margin + shadow;
            // Starts a new row when the box and its gap would pass the right edge. On a page 256
            // wide, a box of 60 fits at x = 195 but wraps at 196, since 196 + 60 + 1 = 257.
            if (x + g.width + 1 > style.pageWidth) {
                x = 1;
                y += rowHeight + 1;
                rowHeight = 0;
            }
            g.x = x;
            g.y = y;
            x += g.width + 1;
            rowHeight = std::max(rowHeight, g.height);
        }
        glyphs.push_back(g);
    }
    // Three rows 60 high start at y = 1, 62 and 123, so 123 + 60 + 1 = 184 is rounded up to 256.
    const int pageHeight = nextPowerOfTwo(y + rowHeight + 1);

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, style.pageWidth, pageHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_scaled_font(cr, scaled.get());
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // A stroke is centred on the contour, so half its width falls outside the glyph; the fill
    // drawn later covers the inner half.
    cairo_set_line_width(cr, 2.0 * style.outlinePx);
    Rgb edge = rgb(style.outline), top = rgb(style.fillTop), bottom = rgb(style.fillBottom);
    for (const Glyph& g : glyphs) {
        if (g.width == 0) continue;
        // Shifts the glyph's origin so that its ink, not its origin, begins one margin inside the
        // box. With x = 1, a margin of 6 and a bearing of 3, the origin is at 4 and the ink starts
        // at 7.
        double ox = g.x + margin - g.extents.x_bearing;
        double oy = g.y + margin - g.extents.y_bearing;
        cairo_glyph_t at{g.index, ox, oy + style.shadowPx};
        cairo_new_path(cr);
        cairo_glyph_path(cr, &at, 1);  // the shadow: the outline once more, a little lower
        cairo_set_source_rgba(cr, edge.r * 0.6, edge.g * 0.6, edge.b * 0.6, 0.85);
        cairo_stroke(cr);
        at.y = oy;
        cairo_glyph_path(cr, &at, 1);
        cairo_set_source_rgb(cr, edge.r, edge.g, edge.b);
        // Keeps the path, which the fill below uses again; a plain stroke would clear it.
        cairo_stroke_preserve(cr);
        // The gradient spans this glyph's own ink, so a low character also runs from the top
        // colour to the bottom one.
        cairo_pattern_t* fill =
            cairo_pattern_create_linear(0, oy + g.extents.y_bearing, 0, oy + g.extents.y_bearing + g.extents.height);
        cairo_pattern_add_color_stop_rgb(fill, 0.0, top.r, top.g, top.b);
        cairo_pattern_add_color_stop_rgb(fill, 1.0, bottom.r, bottom.g, bottom.b);
        cairo_set_source(cr, fill);
        cairo_fill(cr);
        cairo_pattern_destroy(fill);
    }
    cairo_destroy(cr);

    std::filesystem::path fnt(fntPath);
    std::filesystem::create_directories(fnt.parent_path());
    std::filesystem::path page = fnt;
    page.replace_extension(".png");
    cairo_status_t written = cairo_surface_write_to_png(surface, page.c_str());
    cairo_surface_destroy(surface);
    if (written != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + page.string());

    // Glyph boxes are placed relative to the top of the line; the outline needs room above.
    const int base = static_cast<int>(std::lround(metrics.ascent)) + margin;
    const int lineHeight = static_cast<int>(std::lround(metrics.ascent + metrics.descent)) + 2 * margin;
    std::ofstream out(fntPath, std::ios::trunc);
    out << "info face=\"" << FT_Get_Postscript_Name(font.face) << "\" size=" << static_cast<int>(style.sizePx)
        << " bold=1 italic=0 charset=\"\" unicode=1 stretchH=100"
        << " smooth=1 aa=1 padding=0,0,0,0 spacing=1,1 outline=" << static_cast<int>(style.outlinePx) << "\n";
    out << "common lineHeight=" << lineHeight << " base=" << base << " scaleW=" << style.pageWidth
        << " scaleH=" << pageHeight << " pages=1 packed=0\n";
    out << "page id=0 file=\"" << page.filename().string() << "\"\n";
    out << "chars count=" << glyphs.size() << "\n";
    for (const Glyph& g : glyphs) {
        int xoffset = g.width ? static_cast<int>(std::lround(g.extents.x_bearing)) - margin : 0;
        // Distance from the top of the line to the top of the box: with a base of 41, a bearing of
        // -28 and a margin of 6 it is 41 - 28 - 6 = 7.
        int yoffset = g.width ? base + static_cast<int>(std::lround(g.extents.y_bearing)) - margin : 0;
        // One outline width is added to the advance to make room between outlined neighbours: 22.3
        // + 4 gives 26.
        int advance = static_cast<int>(std::lround(g.extents.x_advance + style.outlinePx));
        out << "char id=" << g.codePoint << " x=" << g.x * (g.width > 0) << " y=" << g.y * (g.width > 0)
            << " width=" << g.width << " height=" << g.height << " xoffset=" << xoffset << " yoffset=" << yoffset
            << " xadvance=" << advance << " page=0 chnl=15\n";
    }
    out << "kernings count=0\n";
    if (!out) throw std::runtime_error("cannot write " + fntPath);
}

}  // namespace contentgen
