// The cast: Dide (the boy pilot with goggles), Reru (the big mechanic in a red cap),
// Theta (the girl in blue), the witch, and the stage-select robot. A picture shows one
// person whole or one part of them, so the game can move heads, arms and legs on its own.

#include "Draw.h"
#include "PainterRegistry.h"

#include <cmath>

namespace contentgen {

namespace {

// Draws the cast and the stage-select robot as layered vector shapes, for two painters registered
// by name. The character painter reads its parameters, takes a palette from the person's name and
// hands one requested part to a routine for a figure, bust, head, body, limb or mouth. Nearly
// every size is a fraction of the canvas or of the head radius, so one routine serves pictures of
// many sizes. Later shapes cover earlier ones, so the order of calls is the depth order, back to
// front.
struct Look {
    Rgba skin, hair, top, bottom, accent;
};

// An unknown name gets the same palette as "dide", but head() compares names exactly, so such a
// person has Dide's colours and no hair or goggles.
Look lookOf(const std::string& who) {
    if (who == "reru")
        return {Rgba::hex(0xf6cfa4), Rgba::hex(0x3a2a1a), Rgba::hex(0x3aa050), Rgba::hex(0x4a5a8a),
                Rgba::hex(0xe8302a)};
    if (who == "girl")
        return {Rgba::hex(0xfbdcc0), Rgba::hex(0x2a1a3a), Rgba::hex(0x3a78d8), Rgba::hex(0x2a58a8),
                Rgba::hex(0xffffff)};
    if (who == "witch")
        return {Rgba::hex(0xb8d89a), Rgba::hex(0x6a6a6a), Rgba::hex(0x6a2a8a), Rgba::hex(0x4a1a6a),
                Rgba::hex(0x111111)};
    return {Rgba::hex(0xf8d2aa), Rgba::hex(0x8a4a1a), Rgba::hex(0x2a6ad0), Rgba::hex(0x6a4a2a), Rgba::hex(0xf2c230)};
}

const Rgba kLine = ink::outline;

// r is the radius of the head, not of an eye; s is the line width. A mood not named here gets the
// ordinary open eyes.
void eyes(Canvas& c, double cx, double cy, double r, const std::string& mood, double s) {
    double dx = r * 0.38, ey = cy - r * 0.05;
    if (mood == "happy") {
        for (double x : {cx - dx, cx + dx}) {
            // Clears any leftover path; cairo_arc would otherwise join its current point to the
            // arc with a straight line.
            cairo_new_path(c.cr());
            // Cairo's y axis points down, so 1.1 to 1.9 pi (198 to 342 degrees) passes over the
            // top and gives the upward arch of a laughing, closed eye.
            cairo_arc(c.cr(), x, ey + r * 0.06, r * 0.13, M_PI * 1.1, M_PI * 1.9);
            cairo_set_source_rgb(c.cr(), 0.1, 0.06, 0.03);
            cairo_set_line_width(c.cr(), s);
            cairo_stroke(c.cr());
        }
        return;
    }
    double er = mood == "surprised" || mood == "shout" ? r * 0.16 : r * 0.11;
    for (double x : {cx - dx, cx + dx}) {
        c.ellipse(x, ey, er, er * 1.25, ink::white, kLine, s * 0.6);
        // The pupil sits low, reaching 0.9 er below the centre, and stays inside the white, which
        // reaches 1.25 er.
        c.ellipse(x, ey + er * 0.2, er * 0.55, er * 0.7, Rgba::hex(0x1a1008));
        c.ellipse(x - er * 0.2, ey - er * 0.2, er * 0.2, er * 0.2, ink::white);
    }
}

void mouthShape(Canvas& c, double cx, double cy, double r, const std::string& mood, double s) {
    if (mood == "shout" || mood == "surprised") {
        c.ellipse(cx, cy, r * 0.18, r * (mood == "shout" ? 0.2 : 0.14), Rgba::hex(0x8a1a1a), kLine, s * 0.6);
        // The tongue ends 0.14 r below the centre, just where the smaller "surprised" mouth ends,
        // so lowering it or shrinking that mouth makes it stick out.
        c.ellipse(cx, cy + r * 0.08, r * 0.1, r * 0.06, Rgba::hex(0xe86a6a));
        return;
    }
    cairo_new_path(c.cr());
    // Here 36 to 144 degrees runs through the bottom of the circle, which makes a smile. With the
    // centre raised by 0.12 r, the curve lies between about 0.01 r and 0.10 r below cy.
    cairo_arc(c.cr(), cx, cy - r * 0.12, r * 0.22, M_PI * 0.2, M_PI * 0.8);
    cairo_set_source_rgb(c.cr(), 0.35, 0.1, 0.05);
    cairo_set_line_width(c.cr(), s * 0.8);
    cairo_stroke(c.cr());
}

// How a face is drawn: its expression, where it looks (-1 left .. 1 right, as a fraction
// of the head's radius) and whether the mouth is left closed for an overlay to open it.
struct Face {
    // Sets eyes and mouth together, unless the mouth field overrides the latter. The order of
    // these three fields matters, because character() fills them by position.
    std::string mood = "normal";
    double look = 0;
    std::string mouth = "mood";  // "mood", "closed" or "none"
};

// A head of radius r centred at (cx, cy).
void head(Canvas& c, const std::string& who, double cx, double cy, double r, const Face& f, bool face, double s) {
    const std::string& mood = f.mood;
    Look look = lookOf(who);
    // Her back hair goes under the skin and shows as a rim that hangs to 1.35 r below the centre,
    // past the chin at 0.95 r.
    if (who == "girl") c.ellipse(cx, cy + r * 0.3, r * 1.08, r * 1.05, look.hair, kLine, s);
    c.ellipse(cx, cy, r, r * 0.95, look.skin, kLine, s);
    if (who == "dide") {
        c.polygon({{cx - r, cy - r * 0.1},
                   {cx - r * 0.8, cy - r * 0.9},
                   {cx, cy - r * 1.15},
                   {cx + r * 0.8, cy - r * 0.9},
                   {cx + r, cy - r * 0.1},
                   {cx + r * 0.5, cy - r * 0.45},
                   {cx, cy - r * 0.3},
                   {cx - r * 0.5, cy - r * 0.45}},
                  look.hair, kLine, s);
        // The goggle strap must follow the hair, and the lenses the strap, or each would be hidden
        // by the layer below it.
        c.roundRect(cx - r * 0.95, cy - r * 0.78, r * 1.9, r * 0.34, r * 0.15, Rgba::hex(0x6a3a18), kLine, s * 0.8);
        for (double gx : {cx - r * 0.42, cx + r * 0.42})
            c.ellipse(gx, cy - r * 0.62, r * 0.26, r * 0.2, Rgba::hex(0x8ad8f4), kLine, s * 0.8);
    } else if (who == "reru") {
        c.ellipse(cx, cy - r * 0.55, r * 1.02, r * 0.55, look.accent, kLine, s);
        c.roundRect(cx - r * 1.1, cy - r * 0.35, r * 2.2, r * 0.22, r * 0.1, look.accent.darker(0.25), kLine, s * 0.8);
        // This patch of hair covers 0.40 r to 0.84 r below the centre, so the mouth, drawn later
        // at 0.55 r, lands on top of it.
        c.ellipse(cx, cy + r * 0.62, r * 0.55, r * 0.22, look.hair);
    } else if (who == "girl") {
        c.polygon({{cx - r * 0.95, cy - r * 0.05},
                   {cx - r * 0.7, cy - r * 0.85},
                   {cx + r * 0.7, cy - r * 0.85},
                   {cx + r * 0.95, cy - r * 0.05},
                   {cx + r * 0.4, cy - r * 0.5},
                   {cx - r * 0.4, cy - r * 0.5}},
                  look.hair, kLine, s);
        c.ellipse(cx + r * 0.75, cy - r * 0.7, r * 0.2, r * 0.16, Rgba::hex(0xff6a8a), kLine, s * 0.6);
    } else if (who == "witch") {
        c.ellipse(cx, cy - r * 0.75, r * 1.6, r * 0.25, ink::black);
        c.polygon({{cx - r * 0.8, cy - r * 0.75}, {cx + r * 0.8, cy - r * 0.75}, {cx + r * 0.3, cy - r * 2.0}},
                  ink::black);
    }
    // The features come after hair and hats, so a low cap or fringe can't cover the eyes.
    if (!face) return;
    // Only the features shift while skull and hair stay put, which makes the head seem to turn.
    // With look 0.3 and r 70 they move 21 units to the right.
    double fx = cx + f.look * r;
    eyes(c, fx, cy + r * 0.1, r, mood, s);
    if (who == "witch")
        c.polygon({{fx, cy + r * 0.1}, {fx + r * 0.6, cy + r * 0.35}, {fx, cy + r * 0.38}}, look.skin.darker(0.1),
                  kLine, s * 0.6);
    c.ellipse(fx - r * 0.62, cy + r * 0.35, r * 0.14, r * 0.08, Rgba::hex(0xff8a8a, 0.6));
    c.ellipse(fx + r * 0.62, cy + r * 0.35, r * 0.14, r * 0.08, Rgba::hex(0xff8a8a, 0.6));
    if (f.mouth == "none") return;
    // "closed" swaps in the resting smile while the eyes keep their mood. Any value other than
    // "none" or "closed" acts as "mood".
    mouthShape(c, fx, cy + r * 0.55, r, f.mouth == "closed" ? "normal" : mood, s);
}

// The outline is a wider line beneath the coloured one: width 20 with s 2 draws 24, then 20,
// leaving 2 on each side. The hand or foot goes at (x1, y1), so the first point must be the
// shoulder or hip.
void limb(Canvas& c, double x0, double y0, double x1, double y1, double width, Rgba colour, Rgba end, double s) {
    c.line(x0, y0, x1, y1, kLine, width + s * 2);
    c.line(x0, y0, x1, y1, colour, width);
    c.ellipse(x1, y1, width * 0.6, width * 0.6, end, kLine, s * 0.8);
}

void body(Canvas& c, const std::string& who, double cx, double top, double bw, double bh, double s) {
    Look look = lookOf(who);
    if (who == "girl" || who == "witch") {
        // The robe flares to 1.1 times bw at the hem, so it needs more room than the width passed
        // in.
        c.polygon({{cx - bw * 0.3, top}, {cx + bw * 0.3, top}, {cx + bw * 0.55, top + bh}, {cx - bw * 0.55, top + bh}},
                  look.top, kLine, s);
        c.rect(cx - bw * 0.3, top + bh * 0.3, bw * 0.6, bh * 0.08, look.accent);
        return;
    }
    c.roundRect(cx - bw / 2, top, bw, bh * 0.62, bw * 0.25, look.top, kLine, s);
    // The trousers start at 0.55 bh, above the end of the top at 0.62, so no gap shows. They end
    // at 0.75 bh, and the legs have to fill the rest.
    c.roundRect(cx - bw * 0.45, top + bh * 0.55, bw * 0.9, bh * 0.2, bw * 0.08, look.bottom, kLine, s);
    c.rect(cx - bw * 0.08, top + bh * 0.05, bw * 0.16, bh * 0.5, look.accent.withAlpha(0.7));
}

// Whole figure filling the canvas; pose=stand|cheer|run|fly|fall|wave; mood as the face.
void figure(Canvas& c, const std::string& who, const std::string& pose, const Face& face) {
    double w = c.width(), h = c.height(), s = strokeFor(c, 0.012);
    Look look = lookOf(who);
    // The tighter side sets the scale: a 100 x 200 canvas gives min(28, 34) = 28.
    double r = std::min(w * 0.28, h * 0.17);
    // Dide's hair peaks 1.15 r above the head's centre, so this places the peak at the top edge.
    double cx = w / 2, headY = r * 1.15;
    // The body starts 0.8 r below the head's centre, inside the head's 0.95 r, so the head drawn
    // last hides the join.
    double bodyTop = headY + r * 0.8, bodyH = h * 0.42, bw = r * 1.6;
    double legTop = bodyTop + bodyH * 0.7, legW = r * 0.42;
    bool air = pose == "fly" || pose == "fall" || pose == "run";
    double spread = air ? r * 0.8 : r * 0.35;
    // Legs come before the body, which covers their upper ends. In a run the second foot goes out
    // to 1.28 r and is lifted to 0.8 r above the bottom edge.
    limb(c, cx - r * 0.35, legTop, cx - spread, h - r * 0.35, legW, look.bottom, Rgba::hex(0x4a2a14), s);
    limb(c, cx + r * 0.35, legTop, cx + spread * (pose == "run" ? 1.6 : 1), h - r * (pose == "run" ? 0.8 : 0.35), legW,
         look.bottom, Rgba::hex(0x4a2a14), s);
    body(c, who, cx, bodyTop, bw, bodyH, s);
    // Raised hands end 0.4 r above the head's centre. For "wave" this height serves only the
    // left-hand arm of the picture; the other is lowered below.
    double handY = pose == "cheer" || pose == "fall" || pose == "wave" ? headY - r * 0.4 : bodyTop + bodyH * 0.55;
    double armW = r * 0.36;
    if (pose != "noarms") {
        limb(c, cx - bw * 0.45, bodyTop + r * 0.3, cx - bw * 1.05, handY, armW, look.top, look.skin, s);
        limb(c, cx + bw * 0.45, bodyTop + r * 0.3, cx + bw * 1.05, pose == "wave" ? bodyTop + bodyH * 0.5 : handY, armW,
             look.top, look.skin, s);
    }
    head(c, who, cx, headY, r, face, true, s);
}

// Head and shoulders with the head at (hx, hy), radius r, the body down to the bottom edge;
// raise=1 lifts an arm (reaching, cheering). Pictures whose mouth an overlay opens place
// the head so that the overlay lands on it.
void bust(Canvas& c, const std::string& who, double hx, double hy, double r, const Face& face, bool raise) {
    double h = c.height(), s = strokeFor(c, 0.012);
    Look look = lookOf(who);
    double top = hy + r * 0.8, bw = r * 1.9;
    // The right-hand arm exists only when raised, while the left one hangs in either case. Drawing
    // it before the torso hides its shoulder end.
    if (raise) limb(c, hx + bw * 0.4, top + r * 0.4, hx + bw * 1.1, hy - r * 0.6, r * 0.4, look.top, look.skin, s);
    // A tall picture shows the whole person: the body ends and legs reach the bottom edge.
    bool legs = h - top > r * 3.6;
    // With h 300, hy 95 and r 70, top is 151 and the 149 left is under 252, so there are no legs.
    // The body then runs s past the bottom edge, which keeps its lower outline out of the picture.
    double bodyBottom = legs ? top + r * 2.4 : h + s;
    if (legs) {
        double legW = r * 0.5;
        // The foot has radius 0.6 legW and its centre is 0.7 legW above the bottom edge, so its
        // fill just clears the edge.
        limb(c, hx - r * 0.45, bodyBottom - r * 0.3, hx - r * 0.6, h - legW * 0.7, legW, look.bottom,
             Rgba::hex(0x4a2a14), s);
        limb(c, hx + r * 0.45, bodyBottom - r * 0.3, hx + r * 0.6, h - legW * 0.7, legW, look.bottom,
             Rgba::hex(0x4a2a14), s);
    }
    if (who == "girl" || who == "witch") {
        c.polygon(
            {{hx - bw * 0.32, top}, {hx + bw * 0.32, top}, {hx + bw * 0.62, bodyBottom}, {hx - bw * 0.62, bodyBottom}},
            look.top, kLine, s);
    } else {
        c.roundRect(hx - bw / 2, top, bw, bodyBottom - top, bw * 0.3, look.top, kLine, s);
        if (legs) c.roundRect(hx - bw * 0.46, bodyBottom - r * 0.6, bw * 0.92, r * 0.6, r * 0.2, look.bottom, kLine, s);
    }
    // With legs, the stripe stops 0.6 r above bodyBottom, exactly where the trousers begin.
    c.rect(hx - bw * 0.07, top + r * 0.1, bw * 0.14, bodyBottom - top - r * (legs ? 0.7 : 0),
           look.accent.withAlpha(0.75));
    limb(c, hx - bw * 0.42, top + r * 0.4, hx - bw * 0.7, top + r * 1.6, r * 0.4, look.top, look.skin, s);
    head(c, who, hx, hy, r, face, true, s);
}

// The robot of the stage select: a round tin head on a square body.
void robot(Canvas& c, const Params& p) {
    double w = c.width(), h = c.height(), s = strokeFor(c, 0.012);
    std::string part = p.str("part", "full");
    Rgba tin = Rgba::hex(0xb8c4d0), dark = Rgba::hex(0x4a5868);
    if (part == "hands") {
        // Two tin hands at the ends, fingers up, as if holding up what lies between them.
        for (int side = 0; side < 2; ++side) {
            double x = side == 0 ? w * 0.1 : w * 0.9;
            c.roundRect(x - w * 0.07, h * 0.45, w * 0.14, h * 0.5, w * 0.04, tin, dark, s * 2);
            for (int f = 0; f < 3; ++f) {
                double fx = x - w * 0.05 + f * w * 0.05;
                c.roundRect(fx - w * 0.018, h * 0.08, w * 0.036, h * 0.45, w * 0.018, tin.lighter(0.15), dark, s * 2);
            }
            // The thumb points inwards on both hands. roundRect takes a left edge, hence the min:
            // the thumbs cover 0.09 w to 0.18 w and 0.81 w to 0.90 w, a little past the palms'
            // inner edges.
            double tx = side == 0 ? x + w * 0.08 : x - w * 0.08;
            c.roundRect(std::min(tx, x) - w * 0.01, h * 0.5, w * 0.09, h * 0.14, h * 0.07, tin, dark, s * 2);
            c.ellipse(x, h * 0.75, w * 0.025, w * 0.025, Rgba::hex(0xd8302a));
        }
        return;
    }
    if (part == "eye") {
        c.radialGlow(w / 2, h / 2, std::min(w, h) / 2, Rgba::hex(0xfff27a, 0.95), Rgba::hex(0xff9a1a, 0));
        return;
    }
    c.roundRect(w * 0.15, h * 0.45, w * 0.7, h * 0.5, 20, tin, dark, s);
    // The head reaches down to 0.47 h, over the body's top edge at 0.45 h, so the two join without
    // a neck.
    c.roundRect(w * 0.2, h * 0.05, w * 0.6, h * 0.42, w * 0.2, tin.lighter(0.2), dark, s);
    for (double x : {w * 0.36, w * 0.64}) c.ellipse(x, h * 0.25, w * 0.07, w * 0.07, Rgba::hex(0x303a48), dark, s);
    c.rect(w * 0.35, h * 0.58, w * 0.3, h * 0.12, Rgba::hex(0x40d060));
}

// A part that matches no branch draws nothing, whereas an unknown pose falls back to standing.
void character(Canvas& c, const Params& p) {
    std::string who = p.str("who", "dide"), part = p.str("part", "full");
    std::string mood = p.str("mood", "normal"), pose = p.str("pose", "stand");
    Face face{mood, p.num("look", 0), p.str("mouth", "mood")};
    double w = c.width(), h = c.height(), s = strokeFor(c, 0.02);
    Look look = lookOf(who);
    if (part == "full") {
        figure(c, who, pose, face);
    } else if (part == "head" || part == "face") {
        double r = p.num("r", std::min(w, h) * 0.4);
        head(c, who, p.num("hx", w / 2), p.num("hy", h * 0.55), r, face, true, s);
    } else if (part == "bust") {
        double r = p.num("r", w * 0.25);
        bust(c, who, p.num("hx", w / 2), p.num("hy", r * 1.2), r, face, p.num("raise", 0) > 0);
    } else if (part == "mouth") {
        // Mouth sizes are fractions of a head radius, so a radius larger than the picture is
        // passed to fill it: on 100 x 100 it is 160, and a shouting mouth is about 58 x 64.
        mouthShape(c, w / 2, h / 2, std::min(w, h) * 1.6, mood, strokeFor(c, 0.06));
    } else if (part == "body") {
        // The inset by s leaves room for the outline at the top and bottom.
        body(c, who, w / 2, s, w * 0.7, h - 2 * s, s);
    } else if (part == "hand" || part == "arm") {
        // The shoulder at the left, the hand at the right (flip=1 the other way round).
        if (p.num("flip", 0) > 0) {
            // Together these map x to w - x, so the shoulder moves from 0.1 w to 0.9 w. The
            // mirroring stays in force for the held item, which follows the hand.
            c.translate(w, 0);
            c.scale(-1, 1);
        }
        limb(c, w * 0.1, h * 0.5, w * 0.85, h * 0.5, h * 0.3, look.top, look.skin, s);
        if (p.has("holds")) {
            std::string holds = p.str("holds");
            if (holds == "knife")
                c.polygon({{w * 0.85, h * 0.4}, {w * 0.99, h * 0.1}, {w * 0.92, h * 0.45}}, Rgba::hex(0xe0e8f0), kLine,
                          s);
            if (holds == "loupe") {
                // The handle ends at 0.3 h, inside the lens that reaches down to 0.34 h, so the
                // lens drawn next covers the joint.
                c.line(w * 0.85, h * 0.5, w * 0.92, h * 0.3, Rgba::hex(0x6a3a18), s * 3);
                c.ellipse(w * 0.92, h * 0.18, w * 0.07, h * 0.16, Rgba::hex(0xbfe8ff, 0.7), kLine, s * 1.5);
            }
        }
    } else if (part == "leg" || part == "legs") {
        if (part == "leg") {
            limb(c, w * 0.5, s, w * 0.5, h * 0.82, w * 0.42, look.bottom, Rgba::hex(0x4a2a14), s);
        } else {
            limb(c, w * 0.3, s, w * 0.27, h * 0.85, w * 0.26, look.bottom, Rgba::hex(0x4a2a14), s);
            limb(c, w * 0.7, s, w * 0.73, h * 0.85, w * 0.26, look.bottom, Rgba::hex(0x4a2a14), s);
        }
    } else if (part == "upper") {
        // Head and body without legs: busts for the cut-ins.
        double r = std::min(w * 0.3, h * 0.24);
        body(c, who, w / 2, h * 0.5, w * 0.7, h * 0.52, s);
        // The head follows the body, to overlap its top edge as in a whole figure.
        head(c, who, w / 2, h * 0.3, r, face, true, s);
    }
}

}  // namespace

// These names are the keys other painters use, as the hint popup does for "character"; renaming
// one means changing its users too.
void registerCharacterPainters(PainterRegistry& r) {
    r.add("character", character);
    r.add("robot", robot);
}

}  // namespace contentgen
