// Painters for the title, the stage select and the failure log.

#include "Draw.h"
#include "PainterRegistry.h"

#include <algorithm>
#include <cmath>

namespace contentgen {

namespace {

const Rgba kLine = ink::outline;

// The title illustration, the whole screen: the floating castle in a sunset sky, the
// heroes' craft setting off from their cabin on the hill; the logo sits over the top and
// the start prompt over the hill at the bottom.
void titleIllust(Canvas& c, const Params&) {
    double w = c.width(), h = c.height();
    Params skyP;
    skyP.set("mode", "sunset");
    skyP.set("clouds", "8");
    skyP.set("seed", "4");
    paintInto(c, "sky", skyP, 0, 0, w, h);
    c.radialGlow(w * 0.5, h * 0.42, w * 0.6, Rgba::hex(0xfff2c0, 0.6), Rgba::hex(0xfff2c0, 0));
    // The island with its castle.
    double iy = h * 0.42;
    c.polygon({{w * 0.12, iy},
               {w * 0.88, iy},
               {w * 0.62, iy + h * 0.16},
               {w * 0.5, iy + h * 0.22},
               {w * 0.38, iy + h * 0.15}},
              Rgba::hex(0x8a6a4a), kLine, 4);
    c.ellipse(w / 2, iy, w * 0.39, h * 0.03, Rgba::hex(0x6ab04a), kLine, 4);
    Params castleP;
    paintInto(c, "castle", castleP, w * 0.22, iy - h * 0.24, w * 0.56, h * 0.25);
    for (double x : {0.2, 0.45, 0.75}) c.ellipse(w * x, iy + h * 0.05, 40, 14, ink::white.withAlpha(0.85));
    // The hill with the cabin.
    c.ellipse(w * 0.3, h * 0.98, w * 0.8, h * 0.2, Rgba::hex(0x5aa84a), kLine, 4);
    c.ellipse(w * 0.9, h, w * 0.5, h * 0.16, Rgba::hex(0x4a9a3a), kLine, 4);
    double cx = w * 0.22, cy = h * 0.8;
    c.rect(cx - 70, cy, 140, 90, Rgba::hex(0xb87a45));
    c.polygon({{cx - 90, cy}, {cx + 90, cy}, {cx, cy - 70}}, Rgba::hex(0xd8302a), kLine, 4);
    c.roundRect(cx - 20, cy + 30, 40, 60, 20, Rgba::hex(0x7a4a24), kLine, 3);
    c.rect(cx + 30, cy + 20, 28, 28, Rgba::hex(0xffe08a));
    // The craft climbing away to the right.
    Params craftP;
    craftP.set("frame", "1");
    craftP.set("mood", "happy");
    c.save();
    c.translate(w * 0.62, h * 0.68);
    c.rotate(-12);
    paintInto(c, "craft", craftP, -w * 0.27, -w * 0.16, w * 0.54, w * 0.31);
    c.restore();
    for (int i = 0; i < 3; ++i)
        c.line(w * (0.2 + i * 0.04), h * (0.72 + i * 0.02), w * 0.34, h * (0.7 + i * 0.015), ink::white.withAlpha(0.7),
               5);
}

// The title logo: the game's name in big letters on a ribbon.
void logo(Canvas& c, const Params& p) {
    double w = c.width(), h = c.height(), s = strokeFor(c, 0.02);
    c.polygon({{0, h * 0.55},
               {w * 0.08, h * 0.35},
               {w * 0.92, h * 0.35},
               {w, h * 0.55},
               {w * 0.92, h * 0.95},
               {w * 0.08, h * 0.95}},
              Rgba::hex(0xd8302a), kLine, s);
    comicText(c, p.str("text", "タブレル"), w / 2, h * 0.38, w * 0.95, h * 0.7, Rgba::hex(0xffd21f),
              Rgba::hex(0x5a2d0c), 200);
    comicText(c, p.str("sub", "だっしゅつ大作戦！"), w / 2, h * 0.82, w * 0.7, h * 0.2, ink::white, Rgba::hex(0x7a1a14),
              60);
}

// The stage-select backdrop: a workshop with a spotlight stage.
void stageBackground(Canvas& c, const Params&) {
    double w = c.width(), h = c.height();
    c.verticalGradient(0, 0, w, h, Rgba::hex(0x2a1a3a), Rgba::hex(0x6a3a5a));
    for (int i = 0; i < 9; ++i) c.rect(i * w / 8 - 10, 0, 20, h * 0.55, Rgba::hex(0x3a2a4a));
    c.ellipse(w / 2, h * 0.78, w * 0.6, h * 0.12, Rgba::hex(0x8a5a3a), kLine, 4);
    c.ellipse(w / 2, h * 0.76, w * 0.55, h * 0.1, Rgba::hex(0xb8804a));
}

// A hanging spotlight beam; side=left|right.
void spotlight(Canvas& c, const Params& p) {
    double w = c.width(), h = c.height();
    bool left = p.str("side") == "left";
    double x0 = left ? w * 0.1 : w * 0.9;
    cairo_pattern_t* g = cairo_pattern_create_linear(x0, 0, w / 2, h);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.7, 0.7);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.95, 0.7, 0.0);
    cairo_new_path(c.cr());
    cairo_move_to(c.cr(), x0 - w * 0.05, 0);
    cairo_line_to(c.cr(), x0 + w * 0.05, 0);
    cairo_line_to(c.cr(), left ? w : w * 0.5, h);
    cairo_line_to(c.cr(), left ? w * 0.5 : 0, h);
    cairo_close_path(c.cr());
    cairo_set_source(c.cr(), g);
    cairo_fill(c.cr());
    cairo_pattern_destroy(g);
}

// The lookout tower beside the stage.
void tower(Canvas& c, const Params&) {
    double w = c.width(), h = c.height(), s = strokeFor(c, 0.02);
    c.polygon({{w * 0.3, h * 0.2}, {w * 0.7, h * 0.2}, {w * 0.85, h}, {w * 0.15, h}}, Rgba::hex(0x8a5a3a), kLine, s);
    for (int i = 1; i < 5; ++i)
        c.line(w * 0.2, h * (0.2 + i * 0.16), w * 0.8, h * (0.2 + i * 0.16), Rgba::hex(0x5a3a1a), s);
    c.polygon({{w * 0.15, h * 0.22}, {w * 0.85, h * 0.22}, {w / 2, 0}}, Rgba::hex(0xd8302a), kLine, s);
    c.roundRect(w * 0.4, h * 0.3, w * 0.2, h * 0.1, 4, Rgba::hex(0xffe08a));
}

// The magnifying glass (part=lens for the clipping stencil, part=handle for the button).
void loupe(Canvas& c, const Params& p) {
    double w = c.width(), h = c.height(), s = strokeFor(c, 0.04);
    std::string part = p.str("part", "lens");
    if (part == "lens") {
        c.ellipse(w / 2, h / 2, w / 2 - s, h / 2 - s, Rgba::hex(0xcdeeff), Rgba::hex(0x8a6a1a), s * 2);
        return;
    }
    double r = std::min(w, h) * 0.33;
    c.line(w * 0.58, h * 0.58, w * 0.92, h * 0.92, Rgba::hex(0x6a3a18), s * 3.5);
    c.ellipse(w * 0.4, h * 0.4, r, r, Rgba::hex(0xbfe8ff, 0.6), Rgba::hex(0xd8a830), s * 2);
    c.ellipse(w * 0.32, h * 0.3, r * 0.25, r * 0.18, ink::white.withAlpha(0.85));
}

// A page of the mode carousel: a framed stage with its theme; page=1 normal, 2 hard, 3 soon.
void stageBase(Canvas& c, const Params& p) {
    double w = c.width(), h = c.height(), s = strokeFor(c, 0.012);
    int page = static_cast<int>(p.num("page", 1));
    Rgba colours[] = {Rgba::hex(0x3a9ae8), Rgba::hex(0xe8503a), Rgba::hex(0x8a8a9a)};
    Rgba col = colours[(page - 1) % 3];
    c.roundRect(w * 0.06, s, w * 0.88, h - 2 * s, 30, col, kLine, s * 2);
    c.roundRect(w * 0.1, h * 0.05, w * 0.8, h * 0.9, 22, col.lighter(0.35));
    if (page == 3) {
        comicText(c, "？", w / 2, h * 0.5, w * 0.5, h * 0.6, ink::white, col.darker(0.4), 300);
        return;
    }
    // Normal: the cabin under a day sky with the craft; hard: the burning castle at night.
    double x = w * 0.14, y = h * 0.08, iw = w * 0.72, ih = h * 0.84;
    c.save();
    cairo_new_path(c.cr());
    cairo_rectangle(c.cr(), x, y, iw, ih);
    cairo_clip(c.cr());
    Params sky;
    sky.set("mode", page == 1 ? "day" : "night");
    sky.set("seed", page == 1 ? "3" : "8");
    sky.set("clouds", "4");
    if (page == 2) sky.set("castle", "2");
    sky.set("ground", "0.8");
    paintInto(c, "sky", sky, x, y, iw, ih);
    Params craft;
    craft.set("frame", "1");
    craft.set("mood", page == 1 ? "happy" : "shout");
    paintInto(c, "craft", craft, x + iw * 0.3, y + ih * (page == 1 ? 0.25 : 0.5), iw * 0.45, iw * 0.26);
    c.restore();
    if (page == 2)
        for (int i = 0; i < 3; ++i) star(c, w * (0.3 + i * 0.2), h * 0.14, 30, 13, 5, Rgba::hex(0xffd21f), kLine, s);
}

// A question-mark tile for a failure not yet met.
void questionTile(Canvas& c, const Params& p) {
    double w = c.width(), h = c.height();
    c.roundRect(0, 0, w, h, std::min(w, h) * 0.12, p.colour("colour", Rgba::hex(0x8a7a6a)), kLine, strokeFor(c, 0.03));
    comicText(c, p.str("text", "？"), w / 2, h / 2, w * 0.9, h * 0.8, ink::white, kLine, 200);
}

// The hint popup: a frame whose white card sits under the game's hint text box (270 x 165
// with its top-left at (278, height - 225), origin bottom-left) and the mosaic that hides it,
// Dide pondering on the left, and room for the two unlock buttons along the bottom.
void hintPopup(Canvas& c, const Params&) {
    double w = c.width(), h = c.height();
    Params frame;
    frame.set("colour", "fff3d6");
    frame.set("border", "e8742a");
    frame.set("title", "ヒント");
    frame.set("titleh", "0.16");
    paintInto(c, "panel", frame, 0, 0, w, h);
    double top = 225, left = 278;
    c.roundRect(left - 22, top - 22, 270 + 44, 165 + 44, 18, ink::white, Rgba::hex(0xe0c8a0), 3);
    Params dide;
    dide.set("who", "dide");
    dide.set("part", "bust");
    dide.set("mood", "normal");
    dide.set("hx", "110");
    dide.set("hy", "95");
    dide.set("r", "70");
    dide.set("look", "0.3");
    paintInto(c, "character", dide, 30, 100, 220, 300);
    comicText(c, "？", 225, 150, 60, 70, Rgba::hex(0x3a8ad8), ink::white, 60);
    c.line(40, h - 150, w - 40, h - 150, Rgba::hex(0xe0c8a0), 3);
}

// The party cracker of the ending: part=cone (before the pop), open (popped, its mouth
// frayed), ribbon (the streamers and confetti that fly out).
void cracker(Canvas& c, const Params& p) {
    double w = c.width(), h = c.height(), s = strokeFor(c, 0.03);
    std::string part = p.str("part", "cone");
    if (part == "ribbon") {
        Rgba colours[] = {Rgba::hex(0xff5a9a), Rgba::hex(0xffd21f), Rgba::hex(0x3ab0f0), Rgba::hex(0x5ad05a)};
        for (int i = 0; i < 4; ++i) {
            cairo_new_path(c.cr());
            cairo_move_to(c.cr(), w * 0.1, h * 0.9);
            cairo_curve_to(c.cr(), w * (0.2 + i * 0.15), h * 0.3, w * (0.5 + i * 0.1), h * 0.8, w * (0.7 + i * 0.07),
                           h * (0.1 + i * 0.08));
            cairo_set_source_rgba(c.cr(), colours[i].r, colours[i].g, colours[i].b, 1);
            cairo_set_line_width(c.cr(), s * 1.6);
            cairo_stroke(c.cr());
        }
        Rng rng(5);
        for (int i = 0; i < 24; ++i)
            c.rect(rng.range(0.2, 0.95) * w, rng.range(0.05, 0.7) * h, s * 2, s * 3, colours[i % 4]);
        return;
    }
    bool open = part == "open";
    std::vector<Pt> cone = {{w * 0.5, h * 0.97}, {w * 0.1, h * 0.2}, {w * 0.9, h * 0.2}};
    c.polygon(cone, Rgba::hex(0xf2c230), kLine, s);
    for (int i = 1; i < 4; ++i) {
        double y = h * (0.2 + i * 0.19), half = w * 0.4 * (1 - i * 0.25);
        c.line(w * 0.5 - half, y, w * 0.5 + half, y, Rgba::hex(0xe8302a), s * 2);
    }
    if (open) {
        for (int i = 0; i < 7; ++i)
            star(c, w * (0.15 + i * 0.12), h * 0.17, w * 0.07, w * 0.03, 5,
                 i % 2 ? Rgba::hex(0xff5a9a) : Rgba::hex(0x3ab0f0));
    } else {
        c.ellipse(w / 2, h * 0.2, w * 0.4, h * 0.05, Rgba::hex(0xfff0b0), kLine, s);
        c.line(w / 2, h * 0.2, w * 0.6, h * 0.04, kLine, s);
    }
}

// The failure log's page: a dark notebook with its title, room above for the return
// button (top left) and the "found / 12" count (top right).
void logBackground(Canvas& c, const Params&) {
    double w = c.width(), h = c.height();
    c.verticalGradient(0, 0, w, h, Rgba::hex(0x3a2a5a), Rgba::hex(0x1a1230));
    c.roundRect(24, 130, w - 48, h - 300, 24, Rgba::hex(0xf6ecd6), kLine, 5);
    for (double y = 190; y < h - 180; y += 48) c.line(50, y, w - 50, y, Rgba::hex(0xd8c8a8), 2);
    for (double y = 160; y < h - 190; y += 70) c.ellipse(24, y, 10, 10, Rgba::hex(0x8a8a9a), kLine, 2);
    comicText(c, "黒歴史ノート", 370, 52, 300, 70, Rgba::hex(0xffd21f), Rgba::hex(0x5a2d0c), 60);
    Rng rng(3);
    for (int i = 0; i < 30; ++i) star(c, rng.range(0, w), rng.range(0, 120), 4, 1.5, 4, ink::white.withAlpha(0.7));
}

// One row of the failure log: three framed places for the 174 x 101 tiles.
void logCell(Canvas& c, const Params&) {
    double w = c.width(), h = c.height();
    c.roundRect(2, 2, w - 4, h - 4, 16, Rgba::hex(0xfff3d6), Rgba::hex(0x8a4b1c), 4);
    for (int i = 0; i < 3; ++i)
        c.roundRect(2 + 186 * i, h - 123, 178, 105, 8, Rgba::hex(0x8a4b1c, 0.25), Rgba::hex(0x8a4b1c), 2);
}

// The slash between two counts. The game turns it by rotation= degrees (clockwise, as the
// game rotates) where it places it, so it is drawn leaning by lean= degrees more than that,
// to stand at the lean of a written slash once turned; cx= (a fraction of the width) moves
// it off the picture's centre, towards the gap between the counts.
void slash(Canvas& c, const Params& p) {
    double w = c.width(), h = c.height(), cx = w * p.num("cx", 0.5);
    double lean = (p.num("lean", 25) - p.num("rotation", 0)) * M_PI / 180;
    double half = h * 0.4, dx = std::sin(lean) * half, dy = std::cos(lean) * half;
    double x0 = cx - dx, y0 = h / 2 + dy, x1 = cx + dx, y1 = h / 2 - dy;
    c.line(x0, y0, x1, y1, Rgba::hex(0x5a2d0c), h * 0.2);
    c.line(x0, y0, x1, y1, ink::white, h * 0.1);
}

// The app icon: Dide's face in his flying goggles over a sky disc, drawn with few, bold
// shapes so that it still reads at 16 pixels. mask=1 fills the whole square (launchers cut
// their own shape from it) and keeps the face inside the central 80 %.
void appIcon(Canvas& c, const Params& p) {
    double size = std::min(c.width(), c.height()), cx = c.width() / 2.0;
    bool mask = p.num("mask", 0) > 0;
    double s = std::max(0.8, size * 0.03);
    Rgba sky = Rgba::hex(0x3a8ad8), hair = Rgba::hex(0x8a4a1a), skin = Rgba::hex(0xf8d2aa);
    if (mask) {
        c.verticalGradient(0, 0, c.width(), c.height(), sky.lighter(0.2), sky);
    } else {
        c.ellipse(cx, c.height() / 2.0, size * 0.49 - s / 2, size * 0.49 - s / 2, sky, ink::white, s);
        c.ellipse(cx, c.height() / 2.0, size * 0.41, size * 0.41, sky.lighter(0.15));
    }
    double r = size * (mask ? 0.28 : 0.32), cy = c.height() / 2.0 + r * 0.12;
    c.ellipse(cx, cy, r, r * 0.95, skin, kLine, s);
    c.polygon({{cx - r * 1.02, cy - r * 0.05},
               {cx - r * 0.82, cy - r * 0.9},
               {cx, cy - r * 1.15},
               {cx + r * 0.82, cy - r * 0.9},
               {cx + r * 1.02, cy - r * 0.05},
               {cx + r * 0.5, cy - r * 0.4},
               {cx, cy - r * 0.28},
               {cx - r * 0.5, cy - r * 0.4}},
              hair, kLine, s);
    c.roundRect(cx - r * 1.05, cy - r * 0.8, r * 2.1, r * 0.36, r * 0.16, Rgba::hex(0x6a3a18), kLine, s);
    for (double gx : {cx - r * 0.44, cx + r * 0.44})
        c.ellipse(gx, cy - r * 0.62, r * 0.32, r * 0.26, Rgba::hex(0x8ad8f4), kLine, s);
    // The eyes keep at least a pixel's width so the smallest sizes still have a face.
    double eye = std::max(r * 0.1, 0.7);
    for (double ex : {cx - r * 0.38, cx + r * 0.38}) c.ellipse(ex, cy + r * 0.08, eye, eye * 1.4, Rgba::hex(0x1a1008));
    for (double bx : {cx - r * 0.62, cx + r * 0.62})
        c.ellipse(bx, cy + r * 0.36, r * 0.15, r * 0.09, Rgba::hex(0xff8a8a, 0.7));
    cairo_new_path(c.cr());
    cairo_arc(c.cr(), cx, cy + r * 0.3, r * 0.3, M_PI * 0.2, M_PI * 0.8);
    cairo_set_source_rgb(c.cr(), 0.35, 0.1, 0.05);
    cairo_set_line_width(c.cr(), s);
    cairo_stroke(c.cr());
}

}  // namespace

void registerMenuPainters(PainterRegistry& r) {
    r.add("title_illust", titleIllust);
    r.add("logo", logo);
    r.add("stage_background", stageBackground);
    r.add("spotlight", spotlight);
    r.add("tower", tower);
    r.add("loupe", loupe);
    r.add("stage_base", stageBase);
    r.add("question_tile", questionTile);
    r.add("hint_popup", hintPopup);
    r.add("cracker", cracker);
    r.add("log_background", logBackground);
    r.add("log_cell", logCell);
    r.add("slash", slash);
    r.add("app_icon", appIcon);
}

}  // namespace contentgen
