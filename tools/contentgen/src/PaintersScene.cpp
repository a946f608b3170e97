// Painters for the rescue flight: skies, scrolling strips, the castle, sea, mountains,
// the flying craft, birds, and the illustrated failure pictures.

#include "BuildCache.h"
#include "Draw.h"
#include "PainterRegistry.h"

#include <algorithm>
#include <cmath>

namespace contentgen {

namespace {

const Rgba kLine = ink::outline;

struct SkyColours {
    Rgba top, bottom;
};

// Any mode not tested here, "day" included, falls through to the blue day sky, so a misspelt mode
// still paints. The sea pair runs from light down to dark, the reverse of the others.
SkyColours skyOf(const std::string& mode) {
    if (mode == "fire") return {Rgba::hex(0x5a1a1a), Rgba::hex(0xf07a2a)};
    if (mode == "dusk") return {Rgba::hex(0x3a3a8a), Rgba::hex(0xf0a070)};
    if (mode == "night") return {Rgba::hex(0x0a1238), Rgba::hex(0x2a3a7a)};
    if (mode == "sunset") return {Rgba::hex(0xf08a4a), Rgba::hex(0xfcd89a)};
    if (mode == "sea") return {Rgba::hex(0x5ab0f0), Rgba::hex(0x1a5aa8)};
    return {Rgba::hex(0x4a9ae8), Rgba::hex(0xcfeaff)};
}

// Three overlapping ellipses make the puffs and the rectangle squares off the underside. With r =
// 50 the puffs span cx - 90 to cx + 90. A translucent colour gets denser where the shapes overlap.
void cloud(Canvas& c, double cx, double cy, double r, Rgba colour) {
    c.ellipse(cx - r, cy, r * 0.8, r * 0.55, colour);
    c.ellipse(cx, cy - r * 0.3, r, r * 0.75, colour);
    c.ellipse(cx + r, cy, r * 0.8, r * 0.55, colour);
    c.rect(cx - r * 1.6, cy, r * 3.2, r * 0.5, colour);
}

// y is the baseline and the tongues rise from it, so callers pass the bottom of the fire, not its
// top. The same seed and size always give the same fire.
void flames(Canvas& c, double x, double y, double w, double h, uint64_t seed) {
    Rng rng(seed);
    for (int i = 0; i < 9; ++i) {
        // fw is half a tongue's width: w = 100 gives bases 28 wide. Since fx may land on either
        // end of the range, a base can overhang x or x + w by fw.
        double fx = x + rng.range(0, w), fh = h * rng.range(0.5, 1.0), fw = w * 0.14;
        c.polygon({{fx - fw, y}, {fx, y - fh}, {fx + fw, y}}, Rgba::hex(0xff5a1a, 0.9));
        c.polygon({{fx - fw * 0.5, y}, {fx, y - fh * 0.6}, {fx + fw * 0.5, y}}, Rgba::hex(0xffd23a, 0.95));
    }
}

// A castle with towers; burning=1 sets it alight.
void drawCastle(Canvas& c, double x, double y, double w, double h, bool burning, double s) {
    Rgba stone = burning ? Rgba::hex(0x6a4a4a) : Rgba::hex(0xd8d0c0),
         roof = burning ? Rgba::hex(0x3a1a1a) : Rgba::hex(0x3a6ad0);
    // The main block fills the middle 70% of the width and the lower 55% of the height; the towers
    // are painted after it and overlap its ends.
    c.rect(x + w * 0.15, y + h * 0.45, w * 0.7, h * 0.55, stone);
    for (int i = 0; i < 3; ++i) {
        // Towers start at 0.1, 0.45 and 0.8 of the width. The middle one is taller: 0.75h plus a
        // 0.22h roof reaches 0.97h, while the side ones reach 0.82h. The right roof's eave ends at
        // 1.03w, just outside the box.
        double tx = x + w * (0.1 + i * 0.35), tw = w * 0.2, th = h * (i == 1 ? 0.75 : 0.6);
        c.rect(tx, y + h - th, tw, th, stone.darker(0.08));
        c.polygon({{tx - tw * 0.15, y + h - th}, {tx + tw * 1.15, y + h - th}, {tx + tw / 2, y + h - th - h * 0.22}},
                  roof, kLine, s * 0.5);
        c.roundRect(tx + tw * 0.35, y + h - th + th * 0.2, tw * 0.3, th * 0.14, tw * 0.15,
                    burning ? Rgba::hex(0xffa020) : Rgba::hex(0x30406a));
    }
    c.roundRect(x + w * 0.42, y + h * 0.75, w * 0.16, h * 0.25, w * 0.08, Rgba::hex(0x5a3a1a));
    // The fire stands on the half-height line and its longest tongues reach the top of the box.
    // Seeding from the width keeps a castle of a given size identical from run to run.
    if (burning) flames(c, x, y + h * 0.5, w, h * 0.5, static_cast<uint64_t>(w));
}

void sky(Canvas& c, const Params& p) {
    double w = c.width(), h = c.height();
    SkyColours sc = skyOf(p.str("mode", "day"));
    c.verticalGradient(0, 0, w, h, sc.top, sc.bottom);
    Rng rng(static_cast<uint64_t>(p.num("seed", 1)));
    int clouds = static_cast<int>(p.num("clouds", 5));
    Rgba cc = p.str("mode") == "fire"    ? Rgba::hex(0x8a3a2a, 0.8)
              : p.str("mode") == "night" ? Rgba::hex(0x3a4a7a, 0.85)
                                         : ink::white.withAlpha(0.9);
    for (int i = 0; i < clouds; ++i) cloud(c, rng.range(0, w), rng.range(0.08, 0.6) * h, rng.range(30, 70), cc);
    if (p.num("embers", 0) > 0)
        for (int i = 0; i < 60; ++i) {
            double ex = rng.range(0, w), ey = rng.range(0.1, 1.0) * h, er = rng.range(2, 6);
            c.ellipse(ex, ey, er, er, Rgba::hex(0xffc040, rng.range(0.5, 0.95)));
        }
    if (p.str("mode") == "night")
        for (int i = 0; i < 40; ++i) star(c, rng.range(0, w), rng.range(0, h * 0.7), 4, 1.5, 4, ink::white);
    if (p.has("castle")) drawCastle(c, w * 0.2, h * 0.35, w * 0.6, h * 0.35, p.num("castle") > 1, strokeFor(c, 0.01));
    if (p.has("sea")) {
        c.rect(0, h * p.num("sea"), w, h * (1 - p.num("sea")), Rgba::hex(0x2a6ac8));
        for (double y = h * p.num("sea") + 20; y < h; y += 60)
            for (double x = 0; x < w; x += 90) c.line(x, y, x + 40, y, ink::white.withAlpha(0.5), 4);
    }
    // field= a flat field from that height down (a fraction from the top): the ground that
    // shows between the scrolling strips where they leave room for what flies low.
    if (p.has("field")) {
        double fy = h * p.num("field");
        c.verticalGradient(0, fy, w, h - fy, Rgba::hex(0x4aa84a), Rgba::hex(0x2f8a3e));
    }
    if (p.has("ground")) {
        double gy = h * p.num("ground");
        c.ellipse(w * 0.3, gy + 60, w * 0.6, 140, Rgba::hex(0x5aa84a));
        c.ellipse(w * 0.85, gy + 80, w * 0.5, 120, Rgba::hex(0x4a9a3a));
        c.rect(0, gy + 60, w, h - gy, Rgba::hex(0x4a9a3a));
    }
}

// One parallax strip (transparent above its skyline): layer=far|middle|near|front,
// theme=field|town|castle.
void strip(Canvas& c, const Params& p) {
    double w = c.width(), h = c.height(), s = strokeFor(c, 0.01);
    std::string layer = p.str("layer", "far"), theme = p.str("theme", "field");
    Rng rng(fnv1a(layer + theme));
    if (layer == "far") {
        Rgba m = Rgba::hex(0x9ab8d8);
        // Three peaks to a width, so two copies side by side join without a seam.
        const double step = w / 3;
        for (double x = -step / 2; x < w; x += step)
            c.polygon({{x, h}, {x + step * 0.6, h * 0.1}, {x + step * 1.2, h}}, m);
        c.rect(0, h * 0.8, w, h * 0.2, m);
        return;
    }
    if (theme == "town" && layer == "middle") {
        for (double x = 0; x < w; x += 80) {
            double bh = h * rng.range(0.4, 0.9);
            c.rect(x + 4, h - bh, 72, bh, Rgba::hex(0xc8a080));
            c.polygon({{x, h - bh}, {x + 80, h - bh}, {x + 40, h - bh - 40}}, Rgba::hex(0xb04a3a));
            for (int i = 0; i < 3; ++i)
                c.rect(x + 16 + (i % 2) * 30, h - bh + 20 + i * 40, 16, 20, Rgba::hex(0xffe8a0));
        }
        return;
    }
    if (theme == "castle" && layer == "middle") {
        c.rect(0, h * 0.75, w, h * 0.25, Rgba::hex(0x6a5a6a));
        drawCastle(c, w * 0.25, h * 0.05, w * 0.5, h * 0.75, true, s);
        return;
    }
    Rgba green = layer == "middle" ? Rgba::hex(0x7ac86a) : layer == "near" ? Rgba::hex(0x4aa84a) : Rgba::hex(0x2a7a3a);
    if (theme == "town") green = Rgba::hex(0x8a8a7a);
    if (theme == "castle") green = Rgba::hex(0x5a3a3a);
    c.save();
    cairo_new_path(c.cr());
    cairo_move_to(c.cr(), 0, h);
    // The skyline repeats after one width, so two copies side by side join seamlessly. The
    // front strip is only a low bank of grass, so the craft's shadow and the castle's fire
    // balls that pass over the field stay in sight; the castle's near hill reaches up to
    // the castle strip, which stands higher than the others.
    double base = 0.35, amp = 0.2;
    if (layer == "front") base = 0.58, amp = 0.03;
    if (layer == "near" && theme == "castle") base = 0.025, amp = 0.015;
    auto edge = [&](double x) { return h * (base + amp * std::sin(x / w * 4 * M_PI + layer.size())); };
    for (double x = 0; x <= w; x += w / 32) cairo_line_to(c.cr(), x, edge(x));
    cairo_line_to(c.cr(), w, h);
    cairo_close_path(c.cr());
    cairo_set_source_rgba(c.cr(), green.r, green.g, green.b, 1);
    cairo_fill(c.cr());
    c.restore();
    if (layer == "front" && theme == "field")
        for (int i = 0; i < 40; ++i) {
            double fx = rng.range(0, w), fy = rng.range(h * 0.66, h);
            c.ellipse(fx, fy, 6, 6, i % 3 ? Rgba::hex(0xffe14a) : Rgba::hex(0xff8ab0));
            c.ellipse(fx, fy, 2.5, 2.5, Rgba::hex(0xffffff));
        }
    int trees = layer == "front" ? 5 : 8;
    for (int i = 0; i < trees; ++i) {
        // Trees stand on the skyline but never poke out of the picture; in the front strip
        // they stand in the field.
        double tx = (i + 0.5) * w / trees;
        double ty = layer == "front" ? edge(tx) + h * 0.3 : std::max(edge(tx) + h * 0.02, 95.0);
        if (theme == "town") {
            c.rect(tx - 3, ty - 60, 6, 60, Rgba::hex(0x4a4a4a));
            c.ellipse(tx, ty - 64, 10, 10, Rgba::hex(0xffe070));
        } else if (theme == "castle") {
            flames(c, tx - 30, ty + 10, 60, 70, static_cast<uint64_t>(i + 3));
        } else {
            c.rect(tx - 5, ty - 30, 10, 34, Rgba::hex(0x6a4020));
            c.ellipse(tx, ty - 50, 30, 36, green.darker(0.25));
        }
    }
}

// Wide band of sea waves.
void wave(Canvas& c, const Params& p) {
    double w = c.width(), h = c.height();
    Rgba sea = p.colour("colour", Rgba::hex(0x2a78d8));
    // Rows are painted from back to front. Each fills from its crest to the bottom, and the next,
    // darker one covers its lower part: mean crests lie at 0.15h, 0.4h and 0.65h.
    for (int row = 0; row < 3; ++row) {
        double top = h * (0.15 + row * 0.25);
        Rgba col = sea.darker(row * 0.15);
        cairo_new_path(c.cr());
        cairo_move_to(c.cr(), 0, h);
        // The wavelength is fixed in pixels, about 251, so a wider canvas shows more waves, not
        // longer ones. Adding the row shifts each crest line by one radian.
        for (double x = 0; x <= w; x += 8) cairo_line_to(c.cr(), x, top + std::sin(x / 40 + row) * h * 0.06);
        cairo_line_to(c.cr(), w, h);
        cairo_close_path(c.cr());
        // Alpha is forced to 1, so a translucent colour parameter still gives opaque water and the
        // back rows do not show through.
        cairo_set_source_rgba(c.cr(), col.r, col.g, col.b, 1);
        cairo_fill(c.cr());
        // Foam sits on the mean crest height, not on the curve, and starts 30 pixels further right
        // in each row to stagger it.
        for (double x = row * 30; x < w; x += 120) c.ellipse(x, top, 22, 6, ink::white.withAlpha(0.8));
    }
}

// The paler left peak is drawn first and so stands behind the right one. Both slopes run past the
// canvas sides, leaving no outer foot in view.
void mountain(Canvas& c, const Params& p) {
    double w = c.width(), h = c.height();
    Rgba colour = p.colour("colour", Rgba::hex(0x5a8a5a));
    c.polygon({{-w * 0.1, h}, {w * 0.25, h * 0.1}, {w * 0.6, h}}, colour.lighter(0.15));
    c.polygon({{w * 0.3, h}, {w * 0.7, h * 0.25}, {w * 1.1, h}}, colour);
    // The snow caps are slightly narrower than the rock at their lower edge, 0.05w against about
    // 0.06w each side of the summit, so they never stick out past the slope.
    c.polygon({{w * 0.2, h * 0.26}, {w * 0.25, h * 0.1}, {w * 0.3, h * 0.26}}, ink::white.withAlpha(0.9));
    c.polygon({{w * 0.65, h * 0.36}, {w * 0.7, h * 0.25}, {w * 0.75, h * 0.36}}, ink::white.withAlpha(0.9));
    c.rect(0, h * 0.9, w, h * 0.1, colour.darker(0.2));
}

// The sun in a square; with at=top the square is the top of a taller, otherwise clear
// picture, so a sun placed by its bottom edge stands that much higher.
void sun(Canvas& c, const Params& p) {
    double w = c.width(), h = c.height();
    if (p.str("at") == "top") h = w;
    c.radialGlow(w / 2, h / 2, std::min(w, h) / 2, Rgba::hex(0xfff0a0, 0.9), Rgba::hex(0xffa040, 0));
    c.ellipse(w / 2, h / 2, w * 0.3, h * 0.3, Rgba::hex(0xffc83a), Rgba::hex(0xff8a1a), 4);
}

// The heroes' flying craft seen from the side; frame=1..3 flaps the wings.
void craft(Canvas& c, const Params& p) {
    double w = c.width(), h = c.height(), s = strokeFor(c, 0.018);
    int frame = static_cast<int>(p.num("frame", 1));
    bool crew = p.num("crew", 1) > 0;
    // The wing roots stay at half height and only the tips move: with h = 200 they sit at 10, 50
    // and 90 for frames 1, 2 and 3. Any other frame number counts as 3.
    double wingY = frame == 1 ? h * 0.05 : frame == 2 ? h * 0.25 : h * 0.45;
    Rgba wing = Rgba::hex(0xf4f0e0), body = Rgba::hex(0xd8a040);
    c.polygon({{w * 0.35, h * 0.5}, {w * 0.6, h * 0.5}, {w * 0.3, wingY}, {w * 0.15, wingY + h * 0.05}}, wing, kLine,
              s);
    c.polygon({{w * 0.62, h * 0.5}, {w * 0.8, h * 0.5}, {w * 0.72, wingY + h * 0.1}, {w * 0.6, wingY + h * 0.12}},
              wing.darker(0.05), kLine, s);
    // The heads come from the "character" painter, called by name. They go on before the hull so
    // that it hides their lower edges: the heads end at 0.52h to 0.54h and the hull starts at
    // 0.45h. The girl needs both crew and girl above zero.
    if (crew) {
        Params dide, reru;
        dide.set("who", "dide");
        dide.set("part", "head");
        dide.set("mood", p.str("mood", "happy"));
        reru.set("who", "reru");
        reru.set("part", "head");
        reru.set("mood", p.str("mood", "happy"));
        paintInto(c, "character", reru, w * 0.22, h * 0.12, w * 0.24, h * 0.42);
        paintInto(c, "character", dide, w * 0.44, h * 0.16, w * 0.22, h * 0.38);
        if (p.num("girl", 0) > 0) {
            Params girl;
            girl.set("who", "girl");
            girl.set("part", "head");
            girl.set("mood", "happy");
            paintInto(c, "character", girl, w * 0.62, h * 0.16, w * 0.19, h * 0.36);
        }
    }
    c.polygon(
        {{w * 0.05, h * 0.45}, {w * 0.85, h * 0.45}, {w * 0.98, h * 0.6}, {w * 0.8, h * 0.8}, {w * 0.15, h * 0.78}},
        body, kLine, s);
    c.rect(w * 0.1, h * 0.6, w * 0.8, h * 0.05, Rgba::hex(0xe8302a));
    c.polygon({{w * 0.05, h * 0.45}, {0, h * 0.25}, {w * 0.12, h * 0.3}, {w * 0.16, h * 0.45}}, body.darker(0.2), kLine,
              s);
    // Switching between a short and a long blade from frame to frame suggests spinning. Centred at
    // 0.98w with a radius of 0.02w, the blade just touches the right edge.
    double prop = frame == 2 ? h * 0.1 : h * 0.22;
    c.ellipse(w * 0.98, h * 0.6, w * 0.02, prop, Rgba::hex(0x9a9a9a, 0.8), kLine, s * 0.6);
}

// The ellipse fills the canvas, so the picture's proportions alone decide the shadow's shape.
void groundShadow(Canvas& c, const Params&) {
    c.ellipse(c.width() / 2, c.height() / 2, c.width() / 2, c.height() / 2, Rgba::hex(0, 0.35));
}

// A white bird; frame=1 wings up, 2 wings down.
void bird(Canvas& c, const Params& p) {
    double w = c.width(), h = c.height(), s = strokeFor(c, 0.04);
    bool up = p.num("frame", 1) < 2;
    Rgba colour = p.colour("colour", Rgba::hex(0xffffff));
    c.ellipse(w * 0.5, h * 0.6, w * 0.3, h * 0.18, colour, kLine, s);
    c.ellipse(w * 0.8, h * 0.5, w * 0.12, h * 0.14, colour, kLine, s);
    // Both radii derive from the width, which keeps the eye round on a canvas that is not square.
    c.ellipse(w * 0.83, h * 0.47, w * 0.02, w * 0.02, ink::black);
    c.polygon({{w * 0.9, h * 0.5}, {w * 0.99, h * 0.55}, {w * 0.9, h * 0.58}}, Rgba::hex(0xf0a030), kLine, s * 0.6);
    // The wing is drawn last so that it lies over the body in both poses. Only its tip moves, from
    // near the top edge to near the bottom one.
    c.polygon({{w * 0.35, h * 0.58}, {w * 0.6, h * 0.58}, {w * 0.4, up ? h * 0.05 : h * 0.98}}, colour.darker(0.06),
              kLine, s);
}

// Flapping-wing machine pieces of the second flight: part=flapper|wing, frame.
void flapper(Canvas& c, const Params& p) {
    double w = c.width(), h = c.height(), s = strokeFor(c, 0.02);
    if (p.str("part") == "wing") {
        int frame = static_cast<int>(p.num("frame", 1));
        double tip = frame == 1 ? h * 0.05 : frame == 2 ? h * 0.45 : h * 0.9;
        c.polygon({{w * 0.05, h * 0.5}, {w * 0.95, tip}, {w * 0.7, h * 0.55}}, Rgba::hex(0xf4ead0), kLine, s);
        for (int i = 1; i < 4; ++i)
            c.line(w * 0.05, h * 0.5, w * (0.95 - i * 0.08), tip + (h * 0.5 - tip) * i * 0.15, Rgba::hex(0xb8a070),
                   s * 0.6);
        return;
    }
    if (p.str("part") == "frame") {
        // The whole machine around the picture's centre, which is the point its riders and
        // its wing are placed from (x right, y up, in points): a spine at y 10 from the
        // figure clinging at x -230 to a tail at x 240, a basket at (-150, 140) under the
        // rider placed at (-150, 230), and a mast down to the wing's root at (-255, -120).
        auto X = [w](double x) { return w / 2 + x; };
        auto Y = [h](double y) { return h / 2 - y; };
        Rgba wood = Rgba::hex(0x8a6a4a);
        c.line(X(-150), Y(120), X(-150), Y(10), wood.darker(0.2), 12);
        c.line(X(-235), Y(10), X(-255), Y(-120), wood.darker(0.2), 12);
        c.polygon({{X(215), Y(10)}, {X(300), Y(90)}, {X(300), Y(-50)}}, Rgba::hex(0xd8a040), kLine, s);
        c.roundRect(X(-330), Y(24), 560, 28, 14, wood, kLine, s);
        c.rect(X(-280), Y(14), 460, 6, Rgba::hex(0xf2c230));
        c.ellipse(X(-150), Y(140), 100, 32, Rgba::hex(0xb0804a), kLine, s);
        c.ellipse(X(-150), Y(152), 84, 14, Rgba::hex(0x6a4a2a));
        return;
    }
    c.roundRect(w * 0.05, h * 0.3, w * 0.9, h * 0.4, h * 0.2, Rgba::hex(0x8a6a4a), kLine, s);
    c.ellipse(w * 0.9, h * 0.5, w * 0.08, h * 0.12, Rgba::hex(0xd8a040), kLine, s);
    c.rect(w * 0.2, h * 0.45, w * 0.6, h * 0.08, Rgba::hex(0xf2c230));
}

// One failure course as a comic panel: each of the twelve shows where its flight ended.
struct FailureScene {
    const char* sky;   // sky painter mode
    const char* word;  // the sound word across the bottom
    double craftTurn;  // degrees; the craft's attitude
    double craftY;     // craft centre as a fraction of the picture's height
};

// The order is fixed: failurePicture reads entry n - 1 and also branches on n, so moving a row
// would pair its sky and word with another scene's drawing.
const FailureScene kFailureScenes[12] = {
    {"day", "ビュオォ～", -35, 0.45},   // 1 no gear: blown away at take-off
    {"day", "ヒュ～ン", 150, 0.5},      // 2 no stone: falls head first
    {"dusk", "グゥ～…", 25, 0.55},      // 3 no food: hungry, going down
    {"dusk", "プスン…", 15, 0.5},       // 4 engine stops: smoke
    {"fire", "ビビビッ！", -10, 0.5},   // 5 hit by the beam
    {"fire", "アチチ！", 0, 0.55},      // 6 the wall of fire
    {"fire", "…しーん", 0, 0.62},       // 7 the call does not reach Theta
    {"fire", "ドカーン！", 40, 0.5},    // 8 crashes into the castle
    {"sea", "ザッパーン", 60, 0.62},    // 9 into the sea
    {"sunset", "まってー！", 0, 0.6},   // 10 left behind
    {"fire", "ブルブル…", 0, 0.62},     // 11 Theta too scared to jump
    {"sunset", "ムギュッ！", 0, 0.55},  // 12 caught with the face
};

// The origin moves to the craft's centre before rotating, and the box is laid evenly around it, so
// the craft turns in place. A width of 500 gives a box 290 high starting at (-250, -145). The
// restore keeps the turn from affecting later drawing.
void paintCraft(Canvas& c, double cx, double cy, double width, double turn, const std::string& mood) {
    Params craftParams;
    craftParams.set("mood", mood);
    craftParams.set("frame", "2");
    double ch = width * 0.58;
    c.save();
    c.translate(cx, cy);
    c.rotate(turn);
    paintInto(c, "craft", craftParams, -width / 2, -ch / 2, width, ch);
    c.restore();
}

// Takes the centre of the head, whereas paintInto takes a top left corner, hence the half-size
// shift.
void paintHead(Canvas& c, const std::string& who, const std::string& mood, double cx, double cy, double size) {
    Params head;
    head.set("who", who);
    head.set("part", "head");
    head.set("mood", mood);
    paintInto(c, "character", head, cx - size / 2, cy - size / 2, size, size);
}

// The illustrated failure picture of pattern n (compact=1 drops the frame's number for
// the small log tiles and the share card).
void failurePicture(Canvas& c, const Params& p) {
    double w = c.width(), h = c.height(), s = strokeFor(c, 0.01);
    // Clamping keeps the table index valid: 0 becomes 1 and 99 becomes 12.
    int n = std::clamp(static_cast<int>(p.num("n", 1)), 1, 12);
    const FailureScene& scene = kFailureScenes[n - 1];
    bool compact = p.num("compact", 0) > 0;
    double frame = compact ? s * 2 : s * 6;
    c.roundRect(0, 0, w, h, compact ? 8 : 24, Rgba::hex(0xfff8e8), kLine, s);
    double iw = w - 2 * frame, ih = h - 2 * frame;
    Params skyParams;
    skyParams.set("mode", scene.sky);
    // The pattern number seeds the sky, so each failure has its own clouds and keeps them on every
    // run.
    skyParams.set("seed", std::to_string(n));
    if (n == 9) skyParams.set("sea", "0.62");
    if (n == 1 || n == 10 || n == 12) skyParams.set("ground", "0.78");
    // Everything up to the matching restore is clipped to the inner panel, so castles and beams
    // may run past the edge without spilling over the border. The sky's fractions refer to this
    // inner area, the other positions to the whole picture.
    c.save();
    cairo_rectangle(c.cr(), frame, frame, iw, ih);
    cairo_clip(c.cr());
    paintInto(c, "sky", skyParams, frame, frame, iw, ih);
    double cw = w * 0.62, cx = w / 2, cy = h * scene.craftY;
    // These props are painted before the characters and so end up behind them. The star of pattern
    // 8 and the foam of pattern 9 come after the craft to lie over it.
    switch (n) {
    case 1:
        for (int i = 0; i < 4; ++i)
            c.line(w * 0.05, h * (0.2 + i * 0.12), w * 0.6, h * (0.16 + i * 0.12), ink::white.withAlpha(0.8), s * 2);
        break;
    case 4:
        for (int i = 0; i < 4; ++i)
            c.ellipse(w * (0.12 + i * 0.06), h * (0.45 - i * 0.07), w * (0.06 + i * 0.02), w * (0.06 + i * 0.02),
                      Rgba::hex(0x555555, 0.8));
        break;
    case 5:
        // The beam runs from the right edge to the craft's centre: a broad yellow line, then a
        // thin white one on top as its core. Drawing the craft later covers the end.
        c.line(w, h * 0.1, cx, cy, Rgba::hex(0xfff27a), s * 8);
        c.line(w, h * 0.1, cx, cy, ink::white, s * 3);
        star(c, cx, cy, w * 0.2, w * 0.08, 12, Rgba::hex(0xffd21f, 0.9));
        break;
    case 6:
    case 8:
    case 11: drawCastle(c, w * 0.45, h * 0.1, w * 0.6, h * 0.5, true, s); break;
    case 7:
        drawCastle(c, w * 0.55, h * 0.12, w * 0.4, h * 0.35, true, s);
        paintHead(c, "girl", "normal", w * 0.75, h * 0.3, w * 0.14);
        break;
    default: break;
    }
    if (n == 6) flames(c, frame, h * 0.78, iw, h * 0.4, 66);
    // Patterns 10 and 12 show no whole craft, only heads and a wing; pattern 11 draws a smaller,
    // level one. The remaining patterns use the table's position and turn.
    if (n == 10) {
        Params wing;
        wing.set("part", "wing");
        wing.set("frame", "1");
        paintInto(c, "flapper", wing, w * 0.6, h * 0.12, w * 0.3, w * 0.2);
        paintHead(c, "reru", "happy", w * 0.72, h * 0.24, w * 0.14);
        paintHead(c, "dide", "shout", w * 0.35, h * 0.62, w * 0.36);
    } else if (n == 11) {
        paintHead(c, "girl", "surprised", w * 0.68, h * 0.3, w * 0.22);
        for (int i = 0; i < 3; ++i)
            c.line(w * (0.55 + i * 0.1), h * 0.15, w * (0.58 + i * 0.1), h * 0.2, ink::white, s * 1.5);
        paintCraft(c, w * 0.35, h * 0.62, cw * 0.7, 0, "surprised");
    } else if (n == 12) {
        paintHead(c, "dide", "shout", w * 0.5, h * 0.55, w * 0.5);
        // Painted after the larger head so that it overlaps it.
        paintHead(c, "girl", "surprised", w * 0.5, h * 0.36, w * 0.34);
        star(c, w * 0.72, h * 0.42, w * 0.08, w * 0.03, 6, Rgba::hex(0xffd21f), kLine, s * 0.5);
    } else {
        paintCraft(c, cx, cy, cw, scene.craftTurn, n == 3 ? "surprised" : "shout");
    }
    if (n == 8) star(c, w * 0.62, h * 0.42, w * 0.2, w * 0.08, 11, Rgba::hex(0xffd21f, 0.9), kLine, s * 0.5);
    if (n == 9)
        for (int i = 0; i < 6; ++i)
            c.ellipse(w * (0.25 + i * 0.1), h * (0.62 - (i % 2) * 0.05), w * 0.05, h * 0.06, ink::white.withAlpha(0.9));
    c.restore();
    // On the game-over screen the text plate covers the lowest tenth of the picture.
    comicText(c, scene.word, w / 2, h * (compact ? 0.84 : 0.8), w * 0.9, h * 0.14, ink::white, Rgba::hex(0xd8302a),
              120);
    if (!compact)
        comicText(c, "しっぱい " + std::to_string(n), w / 2, h * 0.075, w * 0.5, h * 0.08, Rgba::hex(0xffe040), kLine,
                  60);
}

// The share card: the failure picture beside the game's name.
void failureShare(Canvas& c, const Params& p) {
    double w = c.width(), h = c.height();
    c.verticalGradient(0, 0, w, h, Rgba::hex(0xffe9b0), Rgba::hex(0xf8b860));
    Params pic;
    pic.set("n", p.str("n", "1"));
    pic.set("compact", "1");
    paintInto(c, "failure_picture", pic, h * 0.08, h * 0.08, h * 0.84 * 0.9, h * 0.84);
    comicText(c, "タブレル~しっぱい " + p.str("n", "1") + "/12", w * 0.68, h * 0.45, w * 0.55, h * 0.5, ink::white,
              Rgba::hex(0xd8302a), 60);
    comicText(c, "きみはクリアできる？", w * 0.68, h * 0.82, w * 0.55, h * 0.14, Rgba::hex(0x5a2d0c), ink::white, 30);
}

// A castle filling the picture; burning=1 sets it alight, tall=1 stacks it for scrolling.
void castle(Canvas& c, const Params& p) {
    double w = c.width(), h = c.height();
    bool burning = p.num("burning", 0) > 0;
    if (p.num("tall", 0) > 0) {
        Rgba wall = Rgba::hex(0x8a7a8a);
        c.rect(w * 0.3, 0, w * 0.7, h, wall);
        // One row repeats every 120 pixels: a window from y to y + 60, then a ledge at y + 90 that
        // juts out 0.02w to the left of the wall.
        for (double y = 20; y < h; y += 120) {
            c.roundRect(w * 0.5, y, w * 0.16, 60, 30, Rgba::hex(0xffb040));
            c.rect(w * 0.28, y + 90, w * 0.72, 10, wall.darker(0.25));
        }
        // Fires stand 400 pixels apart, the first on y = 200, and rise at most 160. Using y as the
        // seed makes each one different.
        if (burning)
            for (double y = 200; y < h; y += 400) flames(c, w * 0.3, y, w * 0.6, 160, static_cast<uint64_t>(y));
        return;
    }
    drawCastle(c, 0, h * 0.15, w, h * 0.85, burning, strokeFor(c, 0.01));
}

// The castle wall on the right with Theta calling from its window; her mouth (hx, hy + r
// * 0.55) is where the game lays her speaking mouth.
void castleWindow(Canvas& c, const Params& p) {
    double w = c.width(), h = c.height(), s = strokeFor(c, 0.006);
    double hx = p.num("hx", 430), hy = p.num("hy", 476), r = p.num("r", 80);
    Rgba stone = Rgba::hex(0x7a6a6a);
    c.polygon({{w * 0.48, 0}, {w, 0}, {w, h}, {w * 0.55, h}}, stone, kLine, s);
    // Blocks of 84 on a 90 pixel grid leave 6 pixel joints. Odd rows shift by 45, half a step, to
    // give a brick bond: y = 40 is row 0, y = 130 is row 1.
    for (double y = 40; y < h; y += 90)
        for (double x = w * 0.5 + (static_cast<int>(y / 90) % 2) * 45; x < w; x += 90)
            c.roundRect(x, y, 84, 84, 6, stone.lighter(0.08), stone.darker(0.2), 2);
    c.roundRect(hx - r * 1.6, hy - r * 1.6, r * 3.2, r * 3.4, r * 1.4, Rgba::hex(0x2a1010), kLine, s * 2);
    c.radialGlow(hx, hy + r, r * 2.2, Rgba::hex(0xff8a2a, 0.8), Rgba::hex(0xff8a2a, 0));
    Params girl;
    girl.set("who", "girl");
    girl.set("part", "bust");
    girl.set("mood", "shout");
    girl.set("mouth", "closed");
    girl.set("raise", "1");
    // The character painter gets the head position relative to its own box. The box starts 1.6r
    // left of and above (hx, hy), so passing 1.6r puts the head back on that point; with r = 80
    // that is 128.
    girl.set("hx", std::to_string(r * 1.6));
    girl.set("hy", std::to_string(r * 1.6));
    girl.set("r", std::to_string(r));
    paintInto(c, "character", girl, hx - r * 1.6, hy - r * 1.6, r * 3.2, r * 3.6);
    // The sill covers 1.9r to 2.2r below hy, hiding both the window's lower edge at 1.8r from view
    // beneath it and the cut end of the bust at 2r.
    c.rect(hx - r * 1.7, hy + r * 1.9, r * 3.4, r * 0.3, stone.darker(0.3));
    flames(c, w * 0.5, h, w * 0.5, h * 0.25, 21);
}

}  // namespace

// These names are the keys paintInto is called with, so renaming one means changing its callers
// too: failure_share paints failure_picture, which paints sky, craft and flapper. The "character"
// painter they rely on is not added here and must be registered as well.
void registerScenePainters(PainterRegistry& r) {
    r.add("sky", sky);
    r.add("castle", castle);
    r.add("castle_window", castleWindow);
    r.add("strip", strip);
    r.add("wave", wave);
    r.add("mountain", mountain);
    r.add("sun", sun);
    r.add("craft", craft);
    r.add("ground_shadow", groundShadow);
    r.add("bird", bird);
    r.add("flapper", flapper);
    r.add("failure_picture", failurePicture);
    r.add("failure_share", failureShare);
}

}  // namespace contentgen
