// Painters for the pieces every screen shares: letters, captions, buttons, balloons,
// panels, tints, badges, arrows, puffs and bursts.

#include "Draw.h"
#include "PainterRegistry.h"

#include <cmath>

namespace contentgen {

namespace {

const Rgba kYellow = Rgba::hex(0xffd21f);
const Rgba kBrown = Rgba::hex(0x5a2d0c);

// One big letter or a short word, as in "TIME UP!!" and "GAME OVER!!".
void glyph(Canvas& c, const Params& p) {
    Rgba fill = p.colour("fill", kYellow), outline = p.colour("outline", kBrown);
    double w = c.width(), h = c.height();
    std::string t = p.str("text", "?");
    // fit < 0.8 leaves side room for rows whose letters overlap by a fixed amount.
    // size= fixes the letter height (a fraction of the picture's) so that a word made of
    // several pictures has letters of one size.
    double fit = p.num("fit", 0.8);
    double size = c.fitTextSize(t, w * fit, h * 0.8, p.has("size") ? h * p.num("size") : h);
    double ow = std::max(3.0, size * 0.1);
    c.text(t, w / 2 + ow * 0.5, h / 2 + ow * 0.7, size, Rgba::hex(0, 0.4), Rgba::hex(0, 0.4), ow);
    c.text(t, w / 2, h / 2, size, fill, outline, ow);
    // A glossy highlight over the upper half keeps the letters lively.
    c.save();
    cairo_rectangle(c.cr(), 0, 0, w, h * 0.45);
    cairo_clip(c.cr());
    c.text(t, w / 2, h / 2, size, fill.lighter(0.45));
    c.restore();
}

// A caption with no plate (or an optional one): bold, outlined text.
void caption(Canvas& c, const Params& p) {
    double w = c.width(), h = c.height();
    // pty and pth place the plate in a band of the picture the same way.
    if (p.has("plate")) {
        Rgba plate = p.colour("plate", ink::white);
        double ph = h * p.num("pth", 1.0), py = h * p.num("pty", 0.5) - ph / 2;
        c.roundRect(3, py + 3, w - 6, ph - 6, ph * 0.3, plate, p.colour("border", kBrown), strokeFor(c, 0.05));
    }
    // ty and th place the text in a band of the picture (centre and height as fractions),
    // for captions that must leave room for something the game lays over them.
    comicText(c, p.str("text", ""), w / 2, h * p.num("ty", 0.5), w, h * p.num("th", 1.0), p.colour("fill", ink::white),
              p.colour("outline", kBrown), p.num("max", 200));
}

// A pill-shaped button with a darker lower edge and a caption.
void button(Canvas& c, const Params& p) {
    // right= keeps a clear margin on the right (a fraction of the width), for a button the
    // game sets flush against the screen's edge.
    double w = c.width() * (1 - p.num("right", 0.0)), h = c.height(), s = strokeFor(c, 0.06);
    Rgba face = p.colour("colour", Rgba::hex(0xff8a1f));
    double r = p.num("round", 0.5) * h;
    c.roundRect(s, s + h * 0.06, w - 2 * s, h - 2 * s - h * 0.06, r, face.darker(0.35), ink::outline, s);
    c.roundRect(s, s, w - 2 * s, h - 2 * s - h * 0.1, r, face, ink::outline, s);
    c.roundRect(s * 2.5, s * 2, w - 5 * s, (h - 2 * s) * 0.35, r * 0.6, face.lighter(0.35));
    if (p.has("text"))
        comicText(c, p.str("text"), w / 2, h * 0.46, w - 6 * s, h * 0.66, p.colour("textcolour", ink::white),
                  p.colour("textoutline", ink::outline));
}

// Another painter's picture (of=) drawn into the box x,y,w,h (box=, pixels) of a larger,
// otherwise clear picture: for a part whose place would leave it hidden or cut off, the
// clear margin moves what is drawn to where it can be seen. The other parameters go to
// that painter.
void inset(Canvas& c, const Params& p) {
    std::vector<int> box = parseInts(p.str("box"));
    if (box.size() != 4 || p.str("of") == "inset") return;
    paintInto(c, p.str("of"), p, box[0], box[1], box[2], box[3]);
}

// A speech balloon; tail=down|up|left|right|none, shout=1 for a spiky one.
void balloon(Canvas& c, const Params& p) {
    double w = c.width(), h = c.height(), s = strokeFor(c, 0.02);
    std::string tail = p.str("tail", "down");
    Rgba fill = p.colour("colour", ink::white);
    // top= leaves the upper part of the picture clear (a fraction of its height), for a
    // balloon whose place would otherwise cover what lies above it.
    double top = h * p.num("top", 0.0);
    double bx = s * 2, by = top + s * 2, bw = w - 4 * s, bh = h - top - 4 * s;
    double t = std::min(w, h - top) * 0.18;
    if (tail == "down") bh -= t;
    if (tail == "up") {
        by += t;
        bh -= t;
    }
    if (tail == "left") {
        bx += t;
        bw -= t;
    }
    if (tail == "right") bw -= t;
    std::vector<Pt> tailPts;
    if (tail == "down") tailPts = {{w * 0.4, by + bh - s}, {w * 0.55, by + bh - s}, {w * 0.35, h - s}};
    if (tail == "up") tailPts = {{w * 0.4, by + s}, {w * 0.55, by + s}, {w * 0.62, s}};
    if (tail == "left") tailPts = {{bx + s, h * 0.45}, {bx + s, h * 0.62}, {s, h * 0.7}};
    if (tail == "right") tailPts = {{bx + bw - s, h * 0.45}, {bx + bw - s, h * 0.62}, {w - s, h * 0.7}};
    if (p.num("shout", 0) > 0) {
        std::vector<Pt> pts;
        int spikes = 22;
        for (int i = 0; i < spikes * 2; ++i) {
            double a = i * M_PI / spikes;
            double k = i % 2 ? 0.86 : 1.0;
            pts.push_back({bx + bw / 2 + std::cos(a) * bw / 2 * k, by + bh / 2 + std::sin(a) * bh / 2 * k});
        }
        c.polygon(pts, fill, ink::black, s);
    } else {
        if (!tailPts.empty()) c.polygon(tailPts, fill, ink::black, s);
        c.ellipse(bx + bw / 2, by + bh / 2, bw / 2, bh / 2, fill, ink::black, s);
        if (!tailPts.empty()) c.polygon(tailPts, fill);
    }
    comicText(c, p.str("text", ""), bx + bw / 2, by + bh / 2, bw * 0.78, bh * 0.7,
              p.colour("textcolour", Rgba::hex(0x222222)), p.colour("textoutline", ink::white), 90);
}

// A framed panel (popup frames, plates); optional title and inner colour.
void panel(Canvas& c, const Params& p) {
    double w = c.width(), h = c.height(), s = strokeFor(c, 0.015);
    // top= leaves the upper part clear (a fraction of the height): a plate placed by its
    // centre then reaches further down than up.
    double clear = h * p.num("top", 0.0);
    h -= clear;
    c.save();
    c.translate(0, clear);
    Rgba colour = p.colour("colour", Rgba::hex(0xfff3d6));
    Rgba border = p.colour("border", Rgba::hex(0x8a4b1c));
    double r = p.num("round", 0.08) * std::min(w, h);
    if (p.str("tail") == "left") {
        // A speech-balloon tail from the lower left, towards a speaker below it.
        double tw = w * 0.12;
        h -= h * 0.08;
        c.polygon({{w * 0.1, h - s * 4}, {w * 0.1 + tw, h - s * 4}, {w * 0.04, h + h * 0.08}}, border, ink::outline, s);
    }
    c.roundRect(s, s * 2, w - 2 * s, h - 3 * s, r, Rgba::hex(0, 0.25));
    c.roundRect(s, s, w - 2 * s, h - 3 * s, r, border, ink::outline, s);
    double m = s * 4;
    c.roundRect(m, m, w - 2 * m, h - 2 * m - s, r * 0.7, colour);
    if (p.has("inner")) {
        double im = m + s * 4;
        double top = p.has("title") ? h * p.num("titleh", 0.22) : im;
        c.roundRect(im, top, w - 2 * im, h - top - im, r * 0.5, p.colour("inner", ink::white));
    }
    if (p.has("title"))
        comicText(c, p.str("title"), w / 2, m + h * p.num("titleh", 0.22) / 2 - s, w - 2 * m,
                  h * p.num("titleh", 0.22) * 0.8, p.colour("titlecolour", Rgba::hex(0xffffff)), border.darker(0.3),
                  60);
    c.restore();
}

// A full-picture tint: flat, vertical gradient or a vignette.
void shade(Canvas& c, const Params& p) {
    double w = c.width(), h = c.height();
    Rgba colour = p.colour("colour", ink::black).withAlpha(p.num("alpha", 1));
    std::string mode = p.str("mode", "flat");
    if (mode == "gradient") {
        c.verticalGradient(0, 0, w, h, colour, p.colour("to", colour).withAlpha(p.num("alpha2", 0)));
    } else if (mode == "vignette") {
        cairo_pattern_t* g =
            cairo_pattern_create_radial(w / 2, h / 2, std::min(w, h) * 0.2, w / 2, h / 2, std::max(w, h) * 0.6);
        cairo_pattern_add_color_stop_rgba(g, 0, colour.r, colour.g, colour.b, colour.a * 0.25);
        cairo_pattern_add_color_stop_rgba(g, 1, colour.r, colour.g, colour.b, colour.a);
        cairo_rectangle(c.cr(), 0, 0, w, h);
        cairo_set_source(c.cr(), g);
        cairo_fill(c.cr());
        cairo_pattern_destroy(g);
    } else {
        c.rect(0, 0, w, h, colour);
    }
}

// Frosted tiles that hide the hint text until it is unlocked.
void mosaic(Canvas& c, const Params& p) {
    double w = c.width(), h = c.height(), tile = p.num("tile", 15);
    Rng rng(7);
    Rgba base = p.colour("colour", Rgba::hex(0xc9a27a));
    c.roundRect(0, 0, w, h, 12, base);
    for (double y = 0; y < h; y += tile)
        for (double x = 0; x < w; x += tile)
            c.rect(x, y, tile - 1, tile - 1, base.lighter(rng.range(0, 0.5)).withAlpha(0.9));
    comicText(c, p.str("text", "？？？"), w / 2, h / 2, w * 0.7, h * 0.5, ink::white, base.darker(0.5), 60);
}

// A round badge with a number or a short word.
void badge(Canvas& c, const Params& p) {
    double w = c.width(), h = c.height(), s = strokeFor(c, 0.07);
    Rgba colour = p.colour("colour", Rgba::hex(0xe8322b));
    if (p.str("shape") == "burst") {
        star(c, w / 2, h / 2, std::min(w, h) / 2 - s, std::min(w, h) * 0.38, 12, colour, ink::white, s);
    } else {
        c.ellipse(w / 2, h / 2, w / 2 - s, h / 2 - s, colour, p.colour("border", ink::white), s);
    }
    if (p.has("text"))
        comicText(c, p.str("text"), w / 2, h / 2, w * 0.75, h * 0.7, p.colour("textcolour", ink::white),
                  p.colour("textoutline", colour.darker(0.5)));
}

void gear(Canvas& c, const Params& p) {
    double w = c.width(), h = c.height(), r = std::min(w, h) / 2;
    Rgba colour = p.colour("colour", Rgba::hex(0xf2b01e));
    int teeth = 8;
    std::vector<Pt> pts;
    for (int i = 0; i < teeth * 4; ++i) {
        double a = (i + 0.5) * 2 * M_PI / (teeth * 4);
        double rr = (i / 2) % 2 ? r * 0.97 : r * 0.75;
        pts.push_back({w / 2 + std::cos(a) * rr, h / 2 + std::sin(a) * rr});
    }
    c.polygon(pts, colour, colour.darker(0.45), strokeFor(c, 0.05));
    c.ellipse(w / 2, h / 2, r * 0.3, r * 0.3, colour.darker(0.3));
}

// An arrow pointing dir=up|down|left|right, optionally on a round or pill button.
void arrow(Canvas& c, const Params& p) {
    double w = c.width(), h = c.height(), s = strokeFor(c, 0.05);
    Rgba colour = p.colour("colour", Rgba::hex(0xffffff));
    std::string style = p.str("style", "plain");
    if (style == "round")
        c.ellipse(w / 2, h / 2, w / 2 - s, h / 2 - s, p.colour("bg", Rgba::hex(0x2f7fd6)), ink::white, s);
    if (style == "pill")
        c.roundRect(s, s, w - 2 * s, h - 2 * s, h / 2, p.colour("bg", Rgba::hex(0x2f7fd6)), ink::white, s);
    double m = style == "plain" ? s : std::min(w, h) * 0.22;
    double aw = w - 2 * m, ah = h - 2 * m;
    std::string dir = p.str("dir", "up");
    c.save();
    c.translate(w / 2, h / 2);
    double turn = dir == "right" ? 90 : dir == "down" ? 180 : dir == "left" ? 270 : 0;
    c.rotate(turn);
    if (dir == "left" || dir == "right") std::swap(aw, ah);
    std::vector<Pt> pts = {{0, -ah / 2},         {aw / 2, 0},     {aw * 0.18, 0}, {aw * 0.18, ah / 2},
                           {-aw * 0.18, ah / 2}, {-aw * 0.18, 0}, {-aw / 2, 0}};
    c.polygon(pts, colour, p.colour("outline", ink::outline), s);
    c.restore();
    if (p.has("text")) comicText(c, p.str("text"), w / 2, h * 0.8, w * 0.9, h * 0.3, ink::white, ink::outline, 40);
}

// One of three frames of a puff of steam or smoke (step=1..3), growing and thinning out.
void fog(Canvas& c, const Params& p) {
    double w = c.width(), h = c.height();
    int step = static_cast<int>(p.num("step", 1));
    Rgba colour = p.colour("colour", Rgba::hex(0xf4f4f4));
    double alpha = 0.95 - step * 0.18;
    Rng rng(static_cast<uint64_t>(step));
    double k = 0.55 + step * 0.13;
    for (int i = 0; i < 5; ++i) {
        double cx = w / 2 + rng.range(-0.22, 0.22) * w * k, cy = h / 2 + rng.range(-0.2, 0.2) * h * k;
        double r = std::min(w, h) * rng.range(0.18, 0.26) * k;
        c.ellipse(cx, cy, r, r, colour.withAlpha(alpha), colour.darker(0.25).withAlpha(alpha * 0.6), 1.5);
    }
}

// A radiating burst: knife flashes, impacts and pulsing effects.
void burst(Canvas& c, const Params& p) {
    double w = c.width(), h = c.height();
    Rgba colour = p.colour("colour", Rgba::hex(0xfff27a));
    int rays = static_cast<int>(p.num("rays", 16));
    c.radialGlow(w / 2, h / 2, std::min(w, h) / 2, colour.withAlpha(0.9), colour.withAlpha(0));
    star(c, w / 2, h / 2, std::min(w, h) / 2 * 0.98, std::min(w, h) * p.num("inner", 0.16), rays,
         colour.withAlpha(p.num("alpha", 0.85)), {}, 0, p.num("turn", -90));
    star(c, w / 2, h / 2, std::min(w, h) * 0.25, std::min(w, h) * 0.1, rays / 2, ink::white.withAlpha(0.9));
}

// A startle or exclamation mark.
void exclaim(Canvas& c, const Params& p) {
    double w = c.width(), h = c.height();
    comicText(c, p.str("text", "！"), w / 2, h / 2, w, h, p.colour("fill", Rgba::hex(0xff3b2f)),
              p.colour("outline", ink::white), 400);
}

// A soft rounded halo that pulses behind a button.
void halo(Canvas& c, const Params& p) {
    double w = c.width(), h = c.height();
    Rgba colour = p.colour("colour", Rgba::hex(0xfff27a));
    for (int i = 0; i < 8; ++i) {
        double m = i * std::min(w, h) * 0.04;
        c.roundRect(m, m, w - 2 * m, h - 2 * m, (h - 2 * m) / 2, colour.withAlpha(0.12));
    }
}

}  // namespace

void registerCommonPainters(PainterRegistry& r) {
    r.add("glyph", glyph);
    r.add("caption", caption);
    r.add("button", button);
    r.add("balloon", balloon);
    r.add("inset", inset);
    r.add("panel", panel);
    r.add("shade", shade);
    r.add("mosaic", mosaic);
    r.add("badge", badge);
    r.add("gear", gear);
    r.add("arrow", arrow);
    r.add("fog", fog);
    r.add("burst", burst);
    r.add("exclaim", exclaim);
    r.add("halo", halo);
}

}  // namespace contentgen
