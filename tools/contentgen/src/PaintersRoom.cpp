// Painters for the escape room: the room picture, close-up backgrounds, the objects and
// the items the player gathers.

#include "Draw.h"
#include "PainterRegistry.h"

#include <algorithm>
#include <cmath>

namespace contentgen {

namespace {

const Rgba kWood = Rgba::hex(0xb87a45);
const Rgba kDarkWood = Rgba::hex(0x7a4a24);
const Rgba kWall = Rgba::hex(0xe9d3a8);
const Rgba kOutline = ink::outline;
// The plate the header's seconds stand on (see secondsPlate).
const Rgba kSecondsPlate = Rgba::hex(0x3a1c08);

// Base outline width for the object painters. They multiply it for finer or heavier strokes, such
// as s * 0.7 for small details and s * 3.5 for the bone in dish, so changing 0.03 reweights their
// linework together.
double S(const Canvas& c) { return strokeFor(c, 0.03); }

// Fills a rectangle with rows of boards, plank units high, and marks the joints between boards.
// plank must be greater than zero, because the row loop advances by it and would otherwise not
// end.
void planks(Canvas& c, double x, double y, double w, double h, Rgba colour, double plank) {
    c.rect(x, y, w, h, colour);
    // The last row may be cut short: roofBg asks for height 330 with rows of 40, so the ninth row
    // starts at 320 and its joints are clipped to 10 units by the std::min below.
    for (double py = y; py < y + h; py += plank) {
        c.line(x, py, x + w, py, colour.darker(0.25), 2);
        // Seeding from the row's own position gives neighbouring rows different joints, yet the
        // same call repeats the same picture. The sum is cast to an unsigned type, so keep py + x
        // from going negative.
        Rng rng(static_cast<uint64_t>(py + x));
        // The first joint falls within 160 units of the left edge and the later ones 120 to 260
        // apart, which keeps the joints of stacked rows from lining up.
        for (double px = x + rng.range(0, 160); px < x + w; px += rng.range(120, 260))
            c.line(px, py, px, std::min(py + plank, y + h), colour.darker(0.2), 2);
    }
}

// The rectangle passed in is the glass; the frame reaches 10 units further on each side. Leave
// that margin when placing one: glass from x 470 to 600 has a frame from 460 to 610.
void window(Canvas& c, double x, double y, double w, double h) {
    c.roundRect(x - 10, y - 10, w + 20, h + 20, 8, kDarkWood, kOutline, 3);
    c.verticalGradient(x, y, w, h, Rgba::hex(0x7cc8f2), Rgba::hex(0xd8f1ff));
    c.ellipse(x + w * 0.3, y + h * 0.35, w * 0.18, h * 0.08, ink::white.withAlpha(0.9));
    c.ellipse(x + w * 0.65, y + h * 0.6, w * 0.14, h * 0.06, ink::white.withAlpha(0.8));
    // The bars come after the sky and clouds so that they cross in front of them.
    c.line(x + w / 2, y, x + w / 2, y + h, kDarkWood, 8);
    c.line(x, y + h / 2, x + w, y + h / 2, kDarkWood, 8);
}

// The room, four screens of 640 side by side. The game lays its hot spots, loose items and
// the banquet dishes over it, so the furniture under them is drawn where they land: rx/ry
// below are room coordinates (origin bottom-left, as the game places things).
void room(Canvas& c, const Params&) {
    double w = c.width(), h = c.height();
    auto Y = [h](double roomY) { return h - roomY; };
    const double floorLine = 640;
    Rgba floor = Rgba::hex(0xc89058), wall = kWall;
    planks(c, 0, 0, w, Y(floorLine), wall, 72);
    c.verticalGradient(0, 0, w, 200, Rgba::hex(0x7a4a24), wall.withAlpha(0));
    for (double x = 40; x < w; x += 320) c.rect(x, 0, 36, 70, kDarkWood);  // ceiling beams
    c.rect(0, 40, w, 30, kDarkWood);
    // The room scrolls sideways under the header, so the seconds window may lie over any
    // part of it: a dark beam along the whole top, under the header, is its plate.
    c.rect(0, Y(1132), w, 92, kSecondsPlate);
    planks(c, 0, Y(floorLine), w, floorLine, floor, 44);
    c.verticalGradient(0, Y(floorLine), w, 120, Rgba::hex(0, 0.25), Rgba::hex(0, 0));
    c.rect(0, Y(floorLine) - 22, w, 26, kDarkWood);  // skirting board

    // Screen 1: the front door (area 9, centre (285, 863)) up two steps, a window, a rug.
    c.roundRect(170, Y(733) - 6, 230, 40, 6, Rgba::hex(0xa8a8a8), kOutline, 4);
    c.roundRect(150, Y(700), 270, 60, 6, Rgba::hex(0x9a9a9a), kOutline, 4);
    c.roundRect(186, Y(1010), 198, 290, 90, kDarkWood.darker(0.2), kOutline, 5);  // door frame
    window(c, 470, Y(1060), 130, 180);
    c.ellipse(330, Y(300), 250, 70, Rgba::hex(0xb0413e), Rgba::hex(0x7d2a28), 6);
    c.ellipse(330, Y(300), 180, 46, Rgba::hex(0xd9a441));
    c.ellipse(330, Y(300), 90, 22, Rgba::hex(0xb0413e));

    // Screen 2: the banquet table under the dishes (x 660..1110), the airship picture's nail
    // (area 10), a cupboard under the floor switch at (1230, 540).
    Rgba cloth = Rgba::hex(0xe8303a);
    for (double lx : {700.0, 1060.0}) c.rect(lx - 14, Y(430), 28, 180, kDarkWood);
    c.roundRect(650, Y(720), 470, 310, 30, Rgba::hex(0xf8f4ec), Rgba::hex(0xb0a890), 5);
    c.polygon({{650, Y(460)}, {1120, Y(460)}, {1100, Y(360)}, {670, Y(360)}}, cloth, kOutline, 4);
    for (double x = 690; x < 1100; x += 60) c.line(x, Y(455), x - 6, Y(365), cloth.darker(0.2), 3);
    window(c, 700, Y(1120), 160, 200);
    c.ellipse(1047, Y(985), 6, 6, kDarkWood);
    c.roundRect(1170, Y(492), 120, 250, 10, kWood, kOutline, 5);
    c.roundRect(1185, Y(470), 90, 90, 6, kWood.lighter(0.15), kOutline, 3);
    c.roundRect(1185, Y(360), 90, 90, 6, kWood.lighter(0.15), kOutline, 3);
    // The shelf for the honey pot and the slot box (area 5, from y 806).
    c.rect(1170, Y(834), 260, 18, kDarkWood);
    for (double bx : {1200.0, 1400.0}) c.polygon({{bx - 10, Y(808)}, {bx + 10, Y(808)}, {bx, Y(760)}}, kDarkWood);

    // Screen 3: the stove (the corner's pan at (1700, 473), area 4 its front), the drum's place on the
    // floor, the ladder and hatch to the roof above the up arrow (area 7).
    c.rect(1455, Y(1240), 40, 780, Rgba::hex(0x6a6a6a));  // stove pipe
    c.rect(1447, Y(1000), 56, 16, Rgba::hex(0x555555));
    for (double lx : {1440.0, 1790.0}) c.rect(lx - 8, Y(300), 16, 60, Rgba::hex(0x3a3f46));
    c.roundRect(1420, Y(460), 390, 170, 18, Rgba::hex(0x505862), kOutline, 6);
    c.roundRect(1404, Y(476), 422, 28, 8, Rgba::hex(0x3a3f46), kOutline, 5);
    c.roundRect(1600, Y(440), 150, 100, 12, Rgba::hex(0x2a2a2a), kOutline, 4);
    for (int i = 0; i < 4; ++i) {
        double fx = 1625 + i * 33;
        c.polygon({{fx - 14, Y(348)}, {fx, Y(400 + (i % 2) * 18)}, {fx + 14, Y(348)}}, Rgba::hex(0xff6a1a));
        c.polygon({{fx - 7, Y(348)}, {fx, Y(380 + (i % 2) * 10)}, {fx + 7, Y(348)}}, Rgba::hex(0xffd23a));
    }
    c.roundRect(1450, Y(440), 120, 14, 7, Rgba::hex(0x8a8a8a));  // oven handle
    // The pan under the corner's fried egg (1700, 473) and a saucer under its raw egg
    // (1620, 478).
    c.line(1740, Y(482), 1812, Y(496), Rgba::hex(0x2d2d2d), 12);
    c.ellipse(1700, Y(478), 50, 16, Rgba::hex(0x2d2d2d), kOutline, 4);
    c.ellipse(1620, Y(470), 30, 8, Rgba::hex(0xf8f4ec), Rgba::hex(0xb0a890), 2);
    // Hanging ladles and a spice shelf keep the kitchen wall busy.
    c.rect(1515, Y(880), 120, 12, kDarkWood);
    Rgba jars[] = {Rgba::hex(0xd94a3b), Rgba::hex(0xe6b422), Rgba::hex(0x3bb36a)};
    for (int i = 0; i < 3; ++i) c.roundRect(1521 + i * 38, Y(930), 30, 50, 6, jars[i], kOutline, 3);
    for (int i = 0; i < 3; ++i) {
        double lx = 1830 + i * 30;
        c.line(lx, Y(1000), lx, Y(880), Rgba::hex(0x8a8a8a), 5);
        c.ellipse(lx, Y(870), 12, 10, Rgba::hex(0x8a8a8a), kOutline, 2);
    }
    for (double lx : {1650.0, 1745.0}) c.rect(lx, Y(1090), 16, 450, kDarkWood);
    for (double ly = 680; ly < 1080; ly += 60) c.rect(1650, Y(ly), 110, 12, kDarkWood);
    c.roundRect(1600, Y(1210), 190, 110, 10, Rgba::hex(0x4a3020), kOutline, 5);
    for (int i = 0; i < 3; ++i) c.line(1612, Y(1180 - i * 30), 1778, Y(1180 - i * 30), Rgba::hex(0x6b4630), 4);

    // Screen 4: the side table of the book (area 3, top at y 486), the mouse hole's wall
    // (the hole itself is a button at (2000, 696)), the shelf of the model aircraft
    // (area 2, from y 746) under the photo frame (area 1), a bookcase and a window.
    c.rect(1900, Y(486), 14, 200, kDarkWood);
    c.rect(2020, Y(486), 14, 200, kDarkWood);
    c.roundRect(1870, Y(496), 190, 24, 6, kWood, kOutline, 4);
    c.rect(2100, Y(746), 320, 18, kDarkWood);
    for (double bx : {2130.0, 2390.0}) c.polygon({{bx - 12, Y(730)}, {bx + 12, Y(730)}, {bx, Y(680)}}, kDarkWood);
    c.roundRect(2430, Y(1010), 120, 370, 8, kDarkWood, kOutline, 5);
    Rgba books[] = {Rgba::hex(0xd94a3b), Rgba::hex(0x3b7dd9), Rgba::hex(0x3bb36a), Rgba::hex(0xe6b422)};
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i < 4; ++i) c.rect(2442 + i * 25, Y(990 - row * 120), 20, 100, books[(i + row) % 4]);
    window(c, 2290, Y(1220), 120, 130);
}

// Wallpaper of vertical stripes with a wainscot, for the walls of the close-ups.
void wallpaper(Canvas& c, double bottom, Rgba colour) {
    // bottom is a canvas y counted from the top, not a room height, and it marks where the wall
    // ends. The wainscot takes the last 180 units above it, so a smaller bottom would push the
    // panelling off the canvas.
    double w = c.width();
    c.rect(0, 0, w, bottom, colour);
    for (double x = 0; x < w; x += 64) c.rect(x, 0, 26, bottom, colour.darker(0.06));
    c.rect(0, bottom - 180, w, 180, kWood.lighter(0.1));
    // Panels run from 160 to 30 above the bottom, which leaves an even border inside the wainscot.
    for (double x = 20; x < w; x += 160) c.roundRect(x, bottom - 160, 120, 130, 8, kWood.lighter(0.2), kDarkWood, 3);
    // The rail covers 190 to 176 above the bottom, hiding the edge at 180 where stripes and
    // wainscot meet.
    c.rect(0, bottom - 190, w, 14, kDarkWood);
}

// Darkens the picture towards its edges, clear in the middle and up to 40 percent black outside.
// It works on what is already painted, which is why closeupBg calls it last on each of its three
// ways out.
void vignette(Canvas& c) {
    double w = c.width(), h = c.height();
    // The clear inner radius comes from the width and the outer one from the height, so the
    // proportions suit a portrait canvas. On a very wide one the inner circle would outgrow the
    // outer.
    cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h / 2, w * 0.35, w / 2, h / 2, h * 0.75);
    cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0.4);
    cairo_rectangle(c.cr(), 0, 0, w, h);
    cairo_set_source(c.cr(), g);
    cairo_fill(c.cr());
    // cairo_set_source takes its own reference to the pattern, so this releases only the one held
    // here. Without it every call would leak a pattern.
    cairo_pattern_destroy(g);
}

// The header's time bar is drawn above the seconds label, so the label shows through a
// window cut in the bar (screen x 496..626, y 1048..1124). What lies under that window is
// the room or a close-up's backdrop: each of them carries a dark plate exactly there, so
// the seconds always stand on an opaque plate. (left, top): the screen point of the
// picture's top-left corner.
void secondsPlate(Canvas& c, double left, double top) {
    c.roundRect(494 - left, top - 1126, 134, 80, 24, kSecondsPlate);
}

// The blue slider's slot beside the photo frame: the knob rests at (515, 568) and has to be
// pulled all the way down to 488 and held there before the hint shows; a shorter pull only
// lifts the photo. So the slot shows its whole travel, a lit stop at the bottom and an
// arrow with "したまで" (to the bottom) pointing at it.
void sliderTrack(Canvas& c, double h) {
    auto Y = [h](double y) { return h - y; };
    const double x = 515, rest = 568, stop = 488;
    c.roundRect(x - 13, Y(rest + 24), 26, rest - stop + 48, 13, Rgba::hex(0x3a2a4a), kOutline, 3);
    c.roundRect(x - 5, Y(rest + 14), 10, rest - stop + 28, 5, Rgba::hex(0x1a1024));
    c.roundRect(x - 24, Y(stop - 22), 48, 14, 7, Rgba::hex(0xffd21f), kOutline, 3);  // the stop
    for (double y = rest - 20; y > stop + 10; y -= 20)                               // travel marks
        c.line(x - 22, Y(y), x - 15, Y(y), Rgba::hex(0x3a2a4a), 3);
    Params cue;
    cue.set("dir", "down");
    cue.set("colour", "ffd21f");
    paintInto(c, "arrow", cue, x + 38, Y(rest + 10), 44, 90);
    comicText(c, "したまで", x + 65, Y(stop - 30), 110, 30, Rgba::hex(0xffd21f), kOutline, 26);
}

// A close-up backdrop; scene= sets what lies behind the puzzle, placed where the puzzle's
// pieces land (positions in the comments are the game's, origin bottom-left).
void closeupScene(Canvas& c, const Params& p) {
    double w = c.width(), h = c.height();
    auto Y = [h](double y) { return h - y; };
    std::string scene = p.str("scene", "wall");
    Rgba wall = p.colour("wall", kWall), table = p.colour("table", kWood);
    if (scene == "stove") {
        // A pan seen from above, big enough that the whole drop area (x 280..400, y 498..698)
        // lies on it and the fried egg's place (350, 453) inside its rim; the raw egg's home
        // (180, 460) rests on a saucer beside it. The stove top reaches above the pan.
        const double top = 770;
        c.rect(0, 0, w, Y(top), Rgba::hex(0xf4efe6));
        for (double y = 0; y < Y(top); y += 80)
            for (double x = (static_cast<int>(y / 80) % 2) * 40; x < w; x += 80)
                c.rect(x + 2, y + 2, 76, 76, Rgba::hex(0xe6ddd0));
        c.verticalGradient(0, Y(top), w, top, Rgba::hex(0x6a7078), Rgba::hex(0x3a3f46));
        c.rect(0, Y(top), w, 14, Rgba::hex(0x2a2e33));
        const double px = 352, py = 542;
        c.radialGlow(px, Y(py - 30), 230, Rgba::hex(0xff6a1a, 0.7), Rgba::hex(0xff6a1a, 0));
        c.line(px + 120, Y(py + 20), 634, Y(py + 90), Rgba::hex(0x222222), 30);  // handle
        c.ellipse(px, Y(py), 142, 152, Rgba::hex(0x222222), kOutline, 6);
        c.ellipse(px, Y(py + 4), 122, 132, Rgba::hex(0x3a3a3a));
        c.ellipse(px - 40, Y(py + 70), 40, 18, Rgba::hex(0x4a4a4a));                  // a glint on the pan
        c.ellipse(132, Y(446), 74, 32, Rgba::hex(0xf8f4ec), Rgba::hex(0xb0a890), 4);  // the egg's saucer
        for (double x : {90.0, 550.0}) c.ellipse(x, Y(200), 36, 36, Rgba::hex(0x2a2e33), kOutline, 4);
        vignette(c);
        return;
    }
    if (scene == "cage") {
        // Inside the cage: straw on the floor where the belt lies (320, 418), bars behind.
        c.verticalGradient(0, 0, w, h, Rgba::hex(0x5a8ac8), Rgba::hex(0xbfe0f6));
        c.ellipse(w / 2, Y(420), w * 0.7, 260, Rgba::hex(0xe8c870));
        Rng rng(11);
        for (int i = 0; i < 120; ++i) {
            double x = rng.range(0, w), y = Y(rng.range(180, 600));
            double a = rng.range(0, M_PI);
            c.line(x, y, x + std::cos(a) * 40, y + std::sin(a) * 12, Rgba::hex(0xc8a040), 3);
        }
        for (double x = 30; x < w; x += 90) c.rect(x, 0, 16, h, Rgba::hex(0xd8a830));
        c.rect(0, 80, w, 20, Rgba::hex(0xb8902a));
        vignette(c);
        return;
    }
    double split = h * p.num("split", 0.4);
    wallpaper(c, h - split, wall);
    planks(c, 0, h - split, w, split, table, 56);
    c.rect(0, h - split - 10, w, 16, table.darker(0.35));
    c.verticalGradient(0, h - split + 6, w, 60, Rgba::hex(0, 0.3), Rgba::hex(0, 0));
    if (scene == "frame") {
        c.ellipse(w / 2, Y(760), 8, 8, kDarkWood);  // the frame's nail
        sliderTrack(c, h);
    }
    if (scene == "display") c.radialGlow(w / 2, Y(600), 300, Rgba::hex(0xfff6c0, 0.55), Rgba::hex(0xfff6c0, 0));
    if (scene == "desk") {
        c.line(560, Y(560), 520, Y(980), Rgba::hex(0x3a3a3a), 10);
        c.polygon({{440, Y(960)}, {600, Y(960)}, {560, Y(1040)}, {480, Y(1040)}}, Rgba::hex(0x3aa050), kOutline, 4);
        c.radialGlow(520, Y(900), 220, Rgba::hex(0xfff2a0, 0.5), Rgba::hex(0xfff2a0, 0));
    }
    vignette(c);
}

void closeupBg(Canvas& c, const Params& p) {
    closeupScene(c, p);
    secondsPlate(c, 0, c.height());
}

// The upper floor: sky through the roof beams, two screens wide. The right half is what the
// roof close-up shows first (its hatch down to the room where the roof panel shuts, at
// screen (110..310, 138..210): the panel's upper part, above the item list's slots and
// badges); the left half, shown by the two-finger shortcut, holds the
// secret ladder down at screen (400, 568) where the game puts its arrow.
void roofBg(Canvas& c, const Params&) {
    double w = c.width(), h = c.height();
    auto Y = [h](double y) { return h - y; };
    c.verticalGradient(0, 0, w, h, Rgba::hex(0x4f9be0), Rgba::hex(0xc3e6fb));
    for (int i = 0; i < 6; ++i) c.ellipse(120 + i * 220, 180 + (i % 3) * 70, 90, 30, ink::white.withAlpha(0.9));
    planks(c, 0, Y(330), w, 330, kWood, 40);
    for (double x = 0; x < w; x += 160)
        c.polygon({{x, Y(330)}, {x + 20, Y(330)}, {x + 100, Y(760)}, {x + 80, Y(760)}}, kDarkWood);
    c.rect(0, Y(776), w, 30, kDarkWood);
    // The hook the cage hangs from (the cage is at screen (195, 568) until it falls open).
    for (double y = 690; y < 776; y += 14) c.ellipse(640 + 195, Y(y), 5, 8, Rgba(), Rgba::hex(0x8a8a8a), 3);
    // The hatch to the room (right half).
    c.roundRect(640 + 100, Y(220), 220, 86, 10, Rgba::hex(0x2a1a10), kOutline, 5);
    c.rect(640 + 120, Y(204), 180, 14, Rgba::hex(0x4a3020));
    // The secret way down (left half).
    c.roundRect(320, Y(700), 160, 330, 12, Rgba::hex(0x2a1a10), kOutline, 5);
    c.rect(340, Y(690), 16, 310, kDarkWood);
    c.rect(444, Y(690), 16, 310, kDarkWood);
    for (double y = 420; y < 680; y += 50) c.rect(340, Y(y), 120, 12, kDarkWood);
    comicText(c, "ぬけみち", 400, Y(760), 240, 70, ink::white, kOutline, 50);
    // At rest the right half is on screen; the shortcut slides the left half in.
    secondsPlate(c, -640, h);
    secondsPlate(c, 0, h);
}

// The blue glowing stone.
void stone(Canvas& c, const Params&) {
    double w = c.width(), h = c.height();
    // The smaller side sets the radius, so the glow fades out before the canvas edge and is not
    // cut off on a picture that is not square.
    c.radialGlow(w / 2, h / 2, std::min(w, h) / 2, Rgba::hex(0x8ff3ff, 0.9), Rgba::hex(0x8ff3ff, 0));
    std::vector<Pt> gem = {
        {w * 0.5, h * 0.12}, {w * 0.78, h * 0.35}, {w * 0.7, h * 0.8}, {w * 0.3, h * 0.82}, {w * 0.22, h * 0.38}};
    c.polygon(gem, Rgba::hex(0x2a8ff0), Rgba::hex(0x0b3e85), S(c));
    // The light facet starts at 0.16 of the height, a little below the gem's tip at 0.12, so the
    // dark outline stays visible around it.
    c.polygon({{w * 0.5, h * 0.16}, {w * 0.7, h * 0.36}, {w * 0.5, h * 0.45}, {w * 0.3, h * 0.38}},
              Rgba::hex(0x9be6ff));
    star(c, w * 0.4, h * 0.3, w * 0.09, w * 0.03, 4, ink::white);
}

// A white egg (raw), a fried egg with a yolk, or a burnt one: state=raw|fried|burnt.
void egg(Canvas& c, const Params& p) {
    double w = c.width(), h = c.height(), s = S(c);
    // Only raw and burnt are tested by name. Any other value paints the fried egg.
    std::string state = p.str("state", "raw");
    if (state == "raw") {
        c.ellipse(w / 2, h / 2, w * 0.38, h * 0.46, Rgba::hex(0xfdf8ef), Rgba::hex(0x9a8a70), s);
        c.ellipse(w * 0.4, h * 0.35, w * 0.08, h * 0.12, ink::white);
        return;
    }
    bool burnt = state == "burnt";
    std::vector<Pt> white;
    // The seed is the same for fried and burnt, so both get the same ragged outline. Swapping one
    // picture for the other changes the colour but not the shape.
    Rng rng(3);
    for (int i = 0; i < 14; ++i) {
        // Fourteen points around an ellipse, each pulled in by a random factor k. At 0.82 the
        // horizontal reach drops from 0.46 to about 0.38 of the width, still well clear of the
        // yolk.
        double a = i * 2 * M_PI / 14, k = rng.range(0.82, 1.0);
        white.push_back({w / 2 + std::cos(a) * w * 0.46 * k, h / 2 + std::sin(a) * h * 0.44 * k});
    }
    c.polygon(white, burnt ? Rgba::hex(0x4a3520) : Rgba::hex(0xffffff),
              burnt ? Rgba::hex(0x1e120a) : Rgba::hex(0xc9c2b0), s);
    c.ellipse(w * 0.52, h * 0.48, w * 0.17, h * 0.19, burnt ? Rgba::hex(0x2a1a0c) : Rgba::hex(0xffb81c),
              burnt ? Rgba::hex(0x140a04) : Rgba::hex(0xd98a00), s);
    if (!burnt) c.ellipse(w * 0.47, h * 0.42, w * 0.05, h * 0.05, ink::white.withAlpha(0.8));
}

// A loaf of bread; style=loaf|witch (in a little basket).
void bread(Canvas& c, const Params& p) {
    double w = c.width(), h = c.height(), s = S(c);
    bool basket = p.str("style") == "witch";
    // The loaf is laid out between top and bottom, so its crust and cuts scale with it. In the
    // basket it ends at 0.65 of the height, and the basket painted later starts at 0.5 and hides
    // the lowest part.
    double top = basket ? h * 0.05 : h * 0.12, bottom = basket ? h * 0.65 : h * 0.9;
    c.roundRect(w * 0.06, top, w * 0.88, bottom - top, (bottom - top) * 0.5, Rgba::hex(0xd8893a), Rgba::hex(0x7a4214),
                s);
    c.roundRect(w * 0.14, top + (bottom - top) * 0.12, w * 0.72, (bottom - top) * 0.35, (bottom - top) * 0.2,
                Rgba::hex(0xf0b060));
    // The three cuts start at 0.34, 0.50 and 0.66 of the width and lean right by 0.08.
    for (int i = 1; i <= 3; ++i)
        c.line(w * (0.18 + i * 0.16), top + (bottom - top) * 0.2, w * (0.26 + i * 0.16), top + (bottom - top) * 0.55,
               Rgba::hex(0x9a5620), s);
    if (basket) {
        c.roundRect(w * 0.02, h * 0.5, w * 0.96, h * 0.46, h * 0.1, Rgba::hex(0xc8a060), Rgba::hex(0x6a4a20), s);
        for (int i = 1; i < 6; ++i) c.line(w * i / 6.0, h * 0.52, w * i / 6.0, h * 0.94, Rgba::hex(0x8a6a30), s * 0.7);
    }
}

// A toy aircraft (biplane); variant=plain|boxed (in its display case)|box (empty case).
void toyPlane(Canvas& c, const Params& p) {
    double w = c.width(), h = c.height(), s = S(c);
    // case is accepted as well: it draws the glass cover without plane or base. An unknown name
    // draws the plane alone.
    std::string variant = p.str("variant", "plain");
    Rgba body = p.colour("colour", Rgba::hex(0xe8402f));
    // Draws the plane into any box, nose to the right. Outline widths still come from the whole
    // canvas, so the smaller boxed plane keeps the same line weight as the plain one.
    auto plane = [&](double x, double y, double pw, double ph) {
        c.roundRect(x + pw * 0.05, y + ph * 0.2, pw * 0.9, ph * 0.16, ph * 0.08, Rgba::hex(0xf5d23b), kOutline, s);
        c.roundRect(x + pw * 0.08, y + ph * 0.62, pw * 0.84, ph * 0.16, ph * 0.08, Rgba::hex(0xf5d23b), kOutline, s);
        c.line(x + pw * 0.3, y + ph * 0.3, x + pw * 0.3, y + ph * 0.66, kOutline, s);
        c.line(x + pw * 0.7, y + ph * 0.3, x + pw * 0.7, y + ph * 0.66, kOutline, s);
        // The fuselage follows the wings and struts so that it covers the middle of the struts.
        c.polygon({{x + pw * 0.12, y + ph * 0.42},
                   {x + pw * 0.85, y + ph * 0.36},
                   {x + pw * 0.95, y + ph * 0.5},
                   {x + pw * 0.85, y + ph * 0.62},
                   {x + pw * 0.12, y + ph * 0.56}},
                  body, kOutline, s);
        c.polygon(
            {{x, y + ph * 0.25}, {x + pw * 0.16, y + ph * 0.42}, {x + pw * 0.16, y + ph * 0.56}, {x, y + ph * 0.6}},
            body.darker(0.2), kOutline, s);
        c.ellipse(x + pw * 0.97, y + ph * 0.49, pw * 0.03, ph * 0.24, Rgba::hex(0x8a8a8a), kOutline, s * 0.7);
        c.ellipse(x + pw * 0.6, y + ph * 0.44, pw * 0.06, ph * 0.06, Rgba::hex(0x9be6ff), kOutline, s * 0.6);
    };
    // The boxed plane is squeezed into 0.2 to 0.75 of the height, which keeps it above the case's
    // base at 0.84.
    if (variant != "box" && variant != "case")
        plane(w * 0.08, h * (variant == "boxed" ? 0.2 : 0.1), w * 0.84, h * (variant == "boxed" ? 0.55 : 0.8));
    if (variant == "boxed" || variant == "box") {
        // The glass is translucent and painted over the plane, which tints it. The base comes last
        // and hides the lower edge of the glass.
        c.roundRect(s, s, w - 2 * s, h * 0.86, 10, Rgba::hex(0xbfe8ff, 0.35), Rgba::hex(0x6a8fa8), s);
        c.line(w * 0.15, h * 0.1, w * 0.35, h * 0.5, ink::white.withAlpha(0.7), s * 2);
        c.roundRect(0, h * 0.84, w, h * 0.16, 6, kDarkWood, kOutline, s);
    }
    if (variant == "case") {
        // The glass cover alone: it stands on the display base and flies off when solved.
        c.roundRect(s, s, w - 2 * s, h - 2 * s, 14, Rgba::hex(0xbfe8ff, 0.3), Rgba::hex(0x6a8fa8), s);
        c.line(w * 0.12, h * 0.12, w * 0.24, h * 0.6, ink::white.withAlpha(0.7), s * 2);
        c.line(w * 0.2, h * 0.12, w * 0.28, h * 0.4, ink::white.withAlpha(0.5), s);
        c.rect(s * 2, s * 2, w - 4 * s, h * 0.08, Rgba::hex(0x6a8fa8, 0.6));
    }
}

void trumpet(Canvas& c, const Params&) {
    double w = c.width(), h = c.height(), s = S(c);
    Rgba gold = Rgba::hex(0xf2c230), dark = Rgba::hex(0x9a6a10);
    c.polygon({{w * 0.62, h * 0.42}, {w * 0.96, h * 0.1}, {w * 0.96, h * 0.9}, {w * 0.62, h * 0.58}}, gold, dark, s);
    c.ellipse(w * 0.95, h * 0.5, w * 0.04, h * 0.4, gold.lighter(0.3), dark, s);
    // The tube ends at 0.66 of the width and the bell begins at 0.62, so painting the tube
    // afterwards covers the bell's narrow end.
    c.roundRect(w * 0.06, h * 0.42, w * 0.6, h * 0.16, h * 0.08, gold, dark, s);
    // A fill with alpha 0 leaves only the outline, so the loop of tubing stays see-through.
    // Rgba::hex(0, 0) is used the same way for the buckle, the cage and the time bar's rims.
    c.roundRect(w * 0.2, h * 0.22, w * 0.36, h * 0.2, h * 0.1, Rgba::hex(0, 0), dark, s * 1.5);
    for (int i = 0; i < 3; ++i)
        c.roundRect(w * (0.26 + i * 0.1), h * 0.12, w * 0.05, h * 0.32, 3, gold.lighter(0.2), dark, s * 0.8);
    c.roundRect(w * 0.02, h * 0.44, w * 0.06, h * 0.12, 3, dark);
}

void belt(Canvas& c, const Params&) {
    double w = c.width(), h = c.height(), s = S(c);
    c.roundRect(w * 0.02, h * 0.3, w * 0.96, h * 0.4, h * 0.1, Rgba::hex(0x8a4a1e), Rgba::hex(0x4a240a), s);
    // Both radii come from the height, which keeps the holes round on a wide picture. They sit at
    // 0.45 to 0.85 of the width, to the right of the buckle.
    for (double x = w * 0.45; x < w * 0.9; x += w * 0.08)
        c.ellipse(x, h * 0.5, h * 0.05, h * 0.05, Rgba::hex(0x4a240a));
    // The buckle has no fill, so the strap shows through it. The pin below stands at 0.22 of the
    // width, the buckle's middle.
    c.roundRect(w * 0.12, h * 0.12, w * 0.2, h * 0.76, 6, Rgba::hex(0, 0), Rgba::hex(0xe8c23a), s * 2.2);
    c.line(w * 0.22, h * 0.2, w * 0.22, h * 0.8, Rgba::hex(0xe8c23a), s * 1.5);
}

void goggles(Canvas& c, const Params&) {
    double w = c.width(), h = c.height(), s = S(c);
    c.roundRect(w * 0.02, h * 0.38, w * 0.96, h * 0.22, h * 0.1, Rgba::hex(0x6a3a18), kOutline, s);
    // With radius 0.19 the rims span 0.11 to 0.49 and 0.51 to 0.89 of the width. A larger radius
    // would soon make them overlap.
    for (double cx : {w * 0.3, w * 0.7}) {
        c.ellipse(cx, h * 0.5, w * 0.19, h * 0.38, Rgba::hex(0xb8892a), kOutline, s);
        c.ellipse(cx, h * 0.5, w * 0.14, h * 0.28, Rgba::hex(0x6ad0f0), kOutline, s * 0.7);
        c.ellipse(cx - w * 0.05, h * 0.4, w * 0.04, h * 0.08, ink::white.withAlpha(0.85));
    }
}

// A honey pot; state=close|lid (lid lifted)|open (empty, lid off).
void honeyPot(Canvas& c, const Params& p) {
    double w = c.width(), h = c.height(), s = S(c);
    std::string state = p.str("state", "close");
    Rgba pot = Rgba::hex(0xd9a441), dark = Rgba::hex(0x7a4a14);
    c.ellipse(w / 2, h * 0.62, w * 0.42, h * 0.33, pot, dark, s);
    c.roundRect(w * 0.22, h * 0.25, w * 0.56, h * 0.14, 8, pot.darker(0.1), dark, s);
    c.roundRect(w * 0.1, h * 0.55, w * 0.8, h * 0.1, 5, Rgba::hex(0xe86a2a));
    comicText(c, "HONEY", w / 2, h * 0.73, w * 0.6, h * 0.16, Rgba::hex(0xfff0b0), dark, 40);
    // Both opened states show the same amber mouth; the tilted lid and the drip belong to lid
    // alone. A state that is neither of these paints the closed pot.
    if (state == "lid" || state == "open") {
        c.ellipse(w / 2, h * 0.27, w * 0.26, h * 0.06, Rgba::hex(0xffb300), Rgba::hex(0xb07000), s * 0.8);
        if (state == "lid") {
            // Moving the origin to the lid's centre makes it tilt in place, with its knob at a
            // negative y so that both turn together. The restore has to come before the drip,
            // which uses plain canvas coordinates again.
            c.save();
            c.translate(w * 0.72, h * 0.14);
            c.rotate(25);
            c.ellipse(0, 0, w * 0.28, h * 0.07, pot.lighter(0.1), dark, s);
            c.ellipse(0, -h * 0.06, w * 0.06, h * 0.05, dark);
            c.restore();
            c.polygon({{w * 0.4, h * 0.27}, {w * 0.46, h * 0.27}, {w * 0.44, h * 0.42}}, Rgba::hex(0xffb300));
        }
    } else {
        c.ellipse(w / 2, h * 0.24, w * 0.3, h * 0.08, pot.lighter(0.1), dark, s);
        c.ellipse(w / 2, h * 0.16, w * 0.07, h * 0.06, dark);
    }
}

// A grey pigeon; pose=sit|takeoff|flap1|flap2.
void pigeon(Canvas& c, const Params& p) {
    double w = c.width(), h = c.height(), s = S(c);
    std::string pose = p.str("pose", "sit");
    Rgba grey = Rgba::hex(0xa8b0bc), dark = Rgba::hex(0x4a5060);
    // Any pose but sit counts as flying: the tail tip drops from 0.5 to 0.75 of the height, the
    // feet are left out and a raised or lowered wing is added at the end.
    bool flying = pose != "sit";
    c.ellipse(w * 0.5, h * 0.6, w * 0.3, h * 0.24, grey, dark, s);
    c.polygon({{w * 0.2, h * 0.55}, {w * 0.02, h * (flying ? 0.75 : 0.5)}, {w * 0.08, h * 0.78}}, grey.darker(0.15),
              dark, s);
    c.ellipse(w * 0.76, h * 0.38, w * 0.14, h * 0.15, Rgba::hex(0x7a8aa0), dark, s);
    c.ellipse(w * 0.68, h * 0.52, w * 0.1, h * 0.06, Rgba::hex(0x6ab08a));
    c.ellipse(w * 0.79, h * 0.34, w * 0.025, h * 0.03, ink::black);
    c.polygon({{w * 0.88, h * 0.36}, {w * 0.98, h * 0.41}, {w * 0.87, h * 0.44}}, Rgba::hex(0xf0a030), dark, s * 0.6);
    if (!flying) {
        c.line(w * 0.45, h * 0.82, w * 0.43, h * 0.95, Rgba::hex(0xe86a5a), s);
        c.line(w * 0.58, h * 0.82, w * 0.6, h * 0.95, Rgba::hex(0xe86a5a), s);
        c.ellipse(w * 0.45, h * 0.6, w * 0.18, h * 0.12, grey.darker(0.12), dark, s * 0.7);
        return;
    }
    // Height of the wing tip as a fraction from the top: 0.05 is fully raised, 0.85 fully lowered,
    // and takeoff uses 0.3 in between. An unknown flying pose looks like flap1.
    double up = pose == "flap2" ? 0.85 : 0.05;
    if (pose == "takeoff") up = 0.3;
    c.polygon({{w * 0.38, h * 0.55}, {w * 0.62, h * 0.55}, {w * 0.3, h * up}}, grey.lighter(0.2), dark, s);
}

// A bird cage; state=close|open|dark. "dark" is what stays on the hanging place when the
// opened cage drops to the floor: the open hook at the end of the chain, at the picture's
// top, hidden behind the ring of the hanging cage; the rest is left clear so nothing floats
// over the empty place.
void cage(Canvas& c, const Params& p) {
    double w = c.width(), h = c.height(), s = S(c);
    std::string state = p.str("state", "close");
    if (state == "dark") {
        Rgba iron = Rgba::hex(0x8a8a8a);
        c.line(w / 2, 0, w / 2, 16, iron, 4);
        c.save();
        cairo_set_line_width(c.cr(), 5);
        cairo_set_source_rgb(c.cr(), iron.r, iron.g, iron.b);
        cairo_arc(c.cr(), w / 2 + 8, 26, 10, M_PI, M_PI * 2.6);
        cairo_stroke(c.cr());
        c.restore();
        return;
    }
    // chain= draws that many pixels of chain above the cage and body= gives the cage's own
    // height, leaving the rest of the picture clear: the opened cage, placed lower than the
    // hanging one, then still hangs from the same chain end and stays mostly inside the
    // place where the game takes touches on it.
    double chain = p.num("chain", 0);
    if (chain > 0) {
        for (double y = 6; y < chain + 4; y += 14) c.ellipse(w / 2, y, 5, 8, Rgba(), Rgba::hex(0x8a8a8a), 3);
        c.translate(0, chain);
        h = p.num("body", h - chain);
    }
    Rgba gold = Rgba::hex(0xd8a830), dark = Rgba::hex(0x7a5a10);
    c.ellipse(w / 2, h * 0.06, w * 0.08, h * 0.05, Rgba::hex(0, 0), dark, s);
    c.roundRect(w * 0.08, h * 0.1, w * 0.84, h * 0.8, w * 0.4, Rgba::hex(0, 0), dark, s * 1.4);
    int bars = 7;
    for (int i = 1; i < bars; ++i) {
        double x = w * 0.08 + w * 0.84 * i / bars;
        if (state == "open" && i >= 2 && i <= 4) continue;
        c.line(x, h * 0.14, x, h * 0.88, gold, s);
    }
    c.roundRect(w * 0.02, h * 0.86, w * 0.96, h * 0.12, 8, gold, dark, s);
    if (state == "open") {
        c.polygon({{w * 0.3, h * 0.3}, {w * 0.05, h * 0.36}, {w * 0.05, h * 0.84}, {w * 0.3, h * 0.8}}, Rgba::hex(0, 0),
                  gold, s);
    }
}

// A drum; state=close (a loaf stuck in it) or open (lid off, empty).
void drum(Canvas& c, const Params& p) {
    double w = c.width(), h = c.height(), s = S(c);
    bool open = p.str("state") == "open";
    Rgba red = Rgba::hex(0xd9403a), dark = Rgba::hex(0x6a1a14);
    c.rect(w * 0.1, h * 0.3, w * 0.8, h * 0.5, red);
    c.ellipse(w / 2, h * 0.8, w * 0.4, h * 0.12, red.darker(0.2), dark, s);
    // Covers the upper half of the bottom ellipse, whose centre lies on this rectangle's lower
    // edge. Only the lower arc stays in view, as the drum's curved foot.
    c.rect(w * 0.1, h * 0.3, w * 0.8, h * 0.5, red);
    for (int i = 0; i < 5; ++i)
        c.line(w * (0.1 + i * 0.2), h * 0.32, w * (0.2 + i * 0.2), h * 0.78, Rgba::hex(0xf5e0b0), s);
    c.line(w * 0.1, h * 0.3, w * 0.1, h * 0.8, dark, s);
    c.line(w * 0.9, h * 0.3, w * 0.9, h * 0.8, dark, s);
    // Both states use the same ellipse for the top, so the rim stays put when the pictures are
    // swapped. Only open adds the loose skin beside it.
    if (open) {
        c.ellipse(w / 2, h * 0.3, w * 0.4, h * 0.12, Rgba::hex(0x3a1a10), dark, s);
        c.save();
        c.translate(w * 0.78, h * 0.12);
        c.rotate(-30);
        c.ellipse(0, 0, w * 0.3, h * 0.08, Rgba::hex(0xf8efdc), dark, s);
        c.restore();
    } else {
        c.ellipse(w / 2, h * 0.3, w * 0.4, h * 0.12, Rgba::hex(0xf8efdc), dark, s);
        c.ellipse(w / 2, h * 0.3, w * 0.3, h * 0.08, Rgba::hex(0xefe2c4));
    }
    c.line(w * 0.2, h * 0.05, w * 0.42, h * 0.24, Rgba::hex(0x8a5a2a), s * 1.4);
    c.ellipse(w * 0.2, h * 0.05, w * 0.04, w * 0.04, Rgba::hex(0xf0e0c0), dark, s * 0.6);
}

// Dishes of the banquet: kind=chicken|meat|ham|lobster|lobster_break.
void dish(Canvas& c, const Params& p) {
    double w = c.width(), h = c.height(), s = S(c);
    std::string kind = p.str("kind", "chicken");
    Rgba plate = Rgba::hex(0xffffff), rim = Rgba::hex(0x9ab0c0);
    c.ellipse(w / 2, h * 0.72, w * 0.48, h * 0.22, plate, rim, s);
    if (kind == "chicken") {
        c.ellipse(w * 0.5, h * 0.5, w * 0.34, h * 0.3, Rgba::hex(0xc8742a), Rgba::hex(0x6a3a10), s);
        c.ellipse(w * 0.42, h * 0.4, w * 0.14, h * 0.1, Rgba::hex(0xe89a4a));
        // Each x picks its side: 0.2 runs out to a bone end at 0.08 and 0.8 to one at 0.92, so the
        // legs mirror each other.
        for (double x : {0.2, 0.8}) {
            c.line(w * x, h * 0.4, w * (x < 0.5 ? 0.08 : 0.92), h * 0.22, Rgba::hex(0xc8742a), s * 3);
            c.ellipse(w * (x < 0.5 ? 0.08 : 0.92), h * 0.2, w * 0.05, h * 0.06, ink::white, rim, s * 0.6);
        }
    } else if (kind == "meat") {
        // The bone is one line across the plate, and the meat painted later hides its middle.
        c.line(w * 0.08, h * 0.5, w * 0.92, h * 0.5, Rgba::hex(0xfff6e0), s * 3.5);
        c.ellipse(w * 0.08, h * 0.5, w * 0.06, h * 0.12, Rgba::hex(0xfff6e0), rim, s * 0.6);
        c.ellipse(w * 0.92, h * 0.5, w * 0.06, h * 0.12, Rgba::hex(0xfff6e0), rim, s * 0.6);
        c.ellipse(w * 0.5, h * 0.48, w * 0.3, h * 0.3, Rgba::hex(0xa8441e), Rgba::hex(0x5a1e0a), s);
        c.ellipse(w * 0.42, h * 0.38, w * 0.1, h * 0.08, Rgba::hex(0xd0663a));
    } else if (kind == "ham") {
        c.ellipse(w * 0.5, h * 0.5, w * 0.38, h * 0.32, Rgba::hex(0xf08a8a), Rgba::hex(0x9a3a3a), s);
        c.ellipse(w * 0.5, h * 0.5, w * 0.22, h * 0.18, Rgba::hex(0xffc0c0));
        c.ellipse(w * 0.5, h * 0.5, w * 0.06, h * 0.05, ink::white);
    } else {
        bool broken = kind == "lobster_break";
        Rgba red = Rgba::hex(0xe83a24), dark = Rgba::hex(0x7a1208);
        // The halves turn in opposite directions about their own centres, and the pale ellipse
        // painted after them covers the break. Claws and feelers further down are shared with the
        // whole lobster.
        if (broken) {
            c.save();
            c.translate(w * 0.3, h * 0.5);
            c.rotate(-18);
            c.ellipse(0, 0, w * 0.2, h * 0.2, red, dark, s);
            c.restore();
            c.save();
            c.translate(w * 0.68, h * 0.52);
            c.rotate(18);
            c.ellipse(0, 0, w * 0.2, h * 0.2, red, dark, s);
            c.restore();
            c.ellipse(w * 0.5, h * 0.55, w * 0.1, h * 0.1, Rgba::hex(0xfff0e0));
        } else {
            c.ellipse(w * 0.5, h * 0.5, w * 0.3, h * 0.22, red, dark, s);
            for (int i = 0; i < 3; ++i)
                c.line(w * (0.35 + i * 0.1), h * 0.3, w * (0.33 + i * 0.1), h * 0.7, dark, s * 0.7);
        }
        for (double x : {0.12, 0.88}) {
            c.ellipse(w * x, h * 0.3, w * 0.1, h * 0.13, red, dark, s);
            c.line(w * x, h * 0.18, w * x, h * 0.28, dark, s * 0.8);
        }
        c.line(w * 0.55, h * 0.3, w * 0.7, h * 0.06, dark, s * 0.5);
        c.line(w * 0.45, h * 0.3, w * 0.3, h * 0.06, dark, s * 0.5);
    }
}

// The door; witch=1 shows the witch in the doorway.
void door(Canvas& c, const Params& p) {
    double w = c.width(), h = c.height(), s = S(c);
    // Missing or zero means off and a positive number means on. The other numeric flags here, such
    // as pushed, broken, open and on, follow the same rule.
    bool witch = p.num("witch", 0) > 0;
    c.roundRect(0, 0, w, h, w * 0.45, kDarkWood, kOutline, s);
    if (!witch) {
        c.roundRect(w * 0.08, h * 0.05, w * 0.84, h * 0.93, w * 0.4, Rgba::hex(0xa0622e), kOutline, s);
        for (int i = 1; i < 4; ++i) c.line(w * i / 4.0, h * 0.12, w * i / 4.0, h * 0.96, Rgba::hex(0x7a4a20), s);
        c.ellipse(w * 0.78, h * 0.56, w * 0.05, w * 0.05, Rgba::hex(0xf2c230), kOutline, s * 0.6);
        return;
    }
    // Fills the same shape as the closed door leaf, so frame and opening match in both pictures.
    // The figure is then built from the cloak up, ending with the hat.
    c.roundRect(w * 0.08, h * 0.05, w * 0.84, h * 0.93, w * 0.4, Rgba::hex(0x2a1e3a));
    // The witch: a black hat, a long nose, a purple cloak.
    double cx = w * 0.5;
    c.polygon({{cx - w * 0.3, h * 0.95}, {cx + w * 0.3, h * 0.95}, {cx + w * 0.2, h * 0.48}, {cx - w * 0.2, h * 0.48}},
              Rgba::hex(0x6a2a8a), kOutline, s);
    c.ellipse(cx, h * 0.38, w * 0.17, h * 0.1, Rgba::hex(0xb8d89a), kOutline, s);
    c.polygon({{cx + w * 0.1, h * 0.38}, {cx + w * 0.3, h * 0.43}, {cx + w * 0.1, h * 0.44}}, Rgba::hex(0xa0c888),
              kOutline, s * 0.6);
    c.ellipse(cx - w * 0.06, h * 0.36, w * 0.03, h * 0.02, ink::black);
    c.ellipse(cx + w * 0.05, h * 0.36, w * 0.03, h * 0.02, ink::black);
    // The brim is centred at 0.28 of the height, where the head's ellipse has its top (0.38 -
    // 0.10), so it has to come after the face.
    c.ellipse(cx, h * 0.28, w * 0.34, h * 0.035, ink::black);
    c.polygon({{cx - w * 0.17, h * 0.28}, {cx + w * 0.17, h * 0.28}, {cx + w * 0.05, h * 0.08}}, ink::black);
    c.rect(cx - w * 0.16, h * 0.25, w * 0.32, h * 0.025, Rgba::hex(0xa03ad0));
    // The opened door leaf, seen edge on along the left side of the frame.
    c.roundRect(w * 0.02, h * 0.08, w * 0.08, h * 0.88, 4, Rgba::hex(0xa0622e), kOutline, s * 0.8);
}

// A wall switch; pushed=1 for its pressed picture.
void wallSwitch(Canvas& c, const Params& p) {
    double w = c.width(), h = c.height(), s = S(c);
    bool pushed = p.num("pushed", 0) > 0;
    c.roundRect(s, s, w - 2 * s, h - 2 * s, w * 0.2, Rgba::hex(0xf4efe4), Rgba::hex(0x8a8070), s);
    c.roundRect(w * 0.3, h * 0.2, w * 0.4, h * 0.6, w * 0.1, Rgba::hex(0xd8d0c0), Rgba::hex(0x8a8070), s);
    // Top of the toggle: 0.24 to 0.48 of the height at rest, 0.52 to 0.76 when pushed. Both
    // positions stay inside the slot, which runs from 0.2 to 0.8.
    double ky = pushed ? h * 0.52 : h * 0.24;
    c.roundRect(w * 0.33, ky, w * 0.34, h * 0.24, w * 0.08, pushed ? Rgba::hex(0x38b048) : Rgba::hex(0xe84030),
                kOutline, s);
}

// The framed airship picture on the wall.
void airshipPicture(Canvas& c, const Params&) {
    double w = c.width(), h = c.height(), s = S(c);
    c.rect(0, 0, w, h, Rgba::hex(0xc89a3a));
    c.rect(w * 0.08, h * 0.08, w * 0.84, h * 0.84, Rgba::hex(0x9ad4f4));
    c.ellipse(w * 0.5, h * 0.45, w * 0.3, h * 0.16, Rgba::hex(0xe8e0d0), kOutline, s);
    c.roundRect(w * 0.42, h * 0.6, w * 0.16, h * 0.1, 3, Rgba::hex(0x8a5a2a), kOutline, s * 0.7);
    c.rect(0, 0, w, s * 2, Rgba::hex(0x8a6a1a));
    c.rect(0, h - s * 2, w, s * 2, Rgba::hex(0x8a6a1a));
}

// The photo frame of the first close-up (empty centre) or of the room.
void photoFrame(Canvas& c, const Params& p) {
    double w = c.width(), h = c.height(), s = S(c);
    c.roundRect(0, 0, w, h, 10, Rgba::hex(0xc08a2a), kOutline, s);
    c.roundRect(w * 0.06, h * 0.06, w * 0.88, h * 0.88, 6, Rgba::hex(0xe8b84a));
    // The photo goes in with empty Params, so it is the resting version without rising. It fills
    // the same rectangle as the brown backing, and the frame does not change between the two.
    if (p.num("photo", 0) > 0)
        paintInto(c, "photo", Params(), w * 0.12, h * 0.12, w * 0.76, h * 0.76);
    else
        c.rect(w * 0.12, h * 0.12, w * 0.76, h * 0.76, Rgba::hex(0x5a4030));
}

// The photo: the floating castle in the sky; rising=1 as it slides up.
void photo(Canvas& c, const Params& p) {
    double w = c.width(), h = c.height();
    bool rising = p.num("rising", 0) > 0;
    c.verticalGradient(0, 0, w, h, Rgba::hex(0x5aa8e8), Rgba::hex(0xcdeafc));
    // A negative offset moves up. It applies to castle and rock but not to the clouds, so the
    // castle moves against the sky: 60 units on a photo 500 high.
    double dy = rising ? -h * 0.12 : 0;
    c.ellipse(w * 0.5, h * 0.62 + dy, w * 0.32, h * 0.12, Rgba::hex(0x6a8a4a));
    c.polygon({{w * 0.22, h * 0.62 + dy}, {w * 0.78, h * 0.62 + dy}, {w * 0.5, h * 0.92 + dy}}, Rgba::hex(0x7a6a5a));
    c.rect(w * 0.34, h * 0.34 + dy, w * 0.32, h * 0.28, Rgba::hex(0xe0d8c8));
    c.rect(w * 0.45, h * 0.18 + dy, w * 0.1, h * 0.18, Rgba::hex(0xe0d8c8));
    c.ellipse(w * 0.5, h * 0.2 + dy, w * 0.08, h * 0.05, Rgba::hex(0x3a7ad0));
    c.ellipse(w * 0.2, h * 0.25, w * 0.12, h * 0.05, ink::white);
    c.ellipse(w * 0.8, h * 0.8, w * 0.14, h * 0.05, ink::white);
    if (rising)
        for (int i = 0; i < 3; ++i)
            c.line(w * (0.3 + i * 0.2), h * 0.96, w * (0.3 + i * 0.2), h * 0.84, ink::white.withAlpha(0.8), 3);
}

// Round push button or slider knob: colour, on=1 pressed.
void knob(Canvas& c, const Params& p) {
    double w = c.width(), h = c.height(), s = S(c);
    Rgba colour = p.colour("colour", Rgba::hex(0xe8302a));
    bool on = p.num("on", 0) > 0;
    c.ellipse(w / 2, h / 2 + s, w / 2 - s, h / 2 - s * 1.5, colour.darker(0.45), kOutline, s);
    // The cap moves while the dark base stays. With s = 4 it sits 4.8 above the middle when
    // released and 2 below it when pressed, and the text uses the same offset to travel with it.
    double lift = on ? s * 0.5 : -s * 1.2;
    c.ellipse(w / 2, h / 2 + lift, w / 2 - s * 2, h / 2 - s * 2.5, on ? colour.darker(0.15) : colour, kOutline, s);
    if (!on) c.ellipse(w * 0.4, h * 0.35 + lift, w * 0.14, h * 0.1, colour.lighter(0.5));
    if (p.has("text"))
        comicText(c, p.str("text"), w / 2, h / 2 + lift, w * 0.7, h * 0.5, ink::white, colour.darker(0.5), 60);
}

// The book; part=book|skip|roll (a page turning)|text.
// The book's hidden line, "ゴーグルはここに！" (the goggles are here), in one ink.
void bookLine(Canvas& c, double cx, double cy, Rgba ink) {
    comicText(c, "ゴーグルはここに！", cx, cy, 320, 70, ink, Rgba::hex(0xfff8e8), 60);
}

void book(Canvas& c, const Params& p) {
    double w = c.width(), h = c.height(), s = S(c);
    std::string part = p.str("part", "book");
    if (part == "book") {
        c.roundRect(s, h * 0.08, w - 2 * s, h * 0.88, 10, Rgba::hex(0x7a2a1a), kOutline, s);
        c.roundRect(w * 0.04, h * 0.06, w * 0.45, h * 0.86, 8, Rgba::hex(0xfff8e8), kOutline, s * 0.7);
        c.roundRect(w * 0.51, h * 0.06, w * 0.45, h * 0.86, 8, Rgba::hex(0xfff8e8), kOutline, s * 0.7);
        for (int i = 0; i < 7; ++i) {
            c.line(w * 0.09, h * (0.2 + i * 0.09), w * 0.44, h * (0.2 + i * 0.09), Rgba::hex(0xc8b898), 3);
            if (i < 2) continue;
            c.line(w * 0.56, h * (0.2 + i * 0.09), w * 0.91, h * (0.2 + i * 0.09), Rgba::hex(0xc8b898), 3);
        }
        // line=1 (the close-up's book): the line the game darkens page by page (part=text,
        // laid centred over the book) is already printed here in pale ink, so it can be read
        // from the first look and every page turned makes it plainly darker.
        if (p.num("line", 0) != 0) bookLine(c, w / 2, h / 2, Rgba::hex(0xa08868));
        return;
    }
    if (part == "text") {
        bookLine(c, w / 2, h / 2, Rgba::hex(0x5a2a10));
        return;
    }
    bool roll = part == "roll";
    std::vector<Pt> page =
        roll ? std::vector<Pt>{{w * 0.05, h * 0.05},
                               {w * 0.6, h * 0.0},
                               {w * 0.95, h * 0.5},
                               {w * 0.6, h},
                               {w * 0.05, h * 0.95}}
             : std::vector<Pt>{{w * 0.05, h * 0.02}, {w * 0.95, h * 0.1}, {w * 0.95, h * 0.9}, {w * 0.05, h * 0.98}};
    // A turning page shows for only two short frames, so it is drawn bold: a dark edge and
    // a shaded fold towards the side it swings over.
    c.polygon(page, Rgba::hex(0xfffdf5), kOutline, s * 1.6);
    cairo_pattern_t* fold = cairo_pattern_create_linear(roll ? w * 0.6 : w * 0.5, 0, w * 0.95, 0);
    cairo_pattern_add_color_stop_rgba(fold, 0, 0.55, 0.4, 0.25, 0);
    cairo_pattern_add_color_stop_rgba(fold, 1, 0.55, 0.4, 0.25, 0.55);
    cairo_new_path(c.cr());
    cairo_move_to(c.cr(), page[0].x, page[0].y);
    for (size_t i = 1; i < page.size(); ++i) cairo_line_to(c.cr(), page[i].x, page[i].y);
    cairo_close_path(c.cr());
    cairo_set_source(c.cr(), fold);
    cairo_fill(c.cr());
    cairo_pattern_destroy(fold);
    for (int i = 0; i < 6; ++i)
        c.line(w * 0.15, h * (0.2 + i * 0.11), w * 0.75, h * (0.22 + i * 0.11), Rgba::hex(0xb8a888), 4);
}

void waterJar(Canvas& c, const Params& p) {
    double w = c.width(), h = c.height(), s = S(c);
    bool broken = p.num("broken", 0) > 0;
    Rgba clay = Rgba::hex(0xc0673a), dark = Rgba::hex(0x6a2a14);
    if (broken) {
        // The puddle is painted first so that the shards lie in it.
        c.ellipse(w / 2, h * 0.9, w * 0.48, h * 0.08, Rgba::hex(0x6ab8e8, 0.8));
        c.polygon({{w * 0.1, h * 0.9}, {w * 0.25, h * 0.55}, {w * 0.4, h * 0.7}, {w * 0.45, h * 0.9}}, clay, dark, s);
        c.polygon({{w * 0.55, h * 0.9}, {w * 0.6, h * 0.6}, {w * 0.78, h * 0.5}, {w * 0.9, h * 0.9}}, clay, dark, s);
        c.polygon({{w * 0.35, h * 0.95}, {w * 0.5, h * 0.8}, {w * 0.6, h * 0.95}}, clay.darker(0.2), dark, s);
        return;
    }
    c.ellipse(w / 2, h * 0.58, w * 0.45, h * 0.38, clay, dark, s);
    c.roundRect(w * 0.28, h * 0.08, w * 0.44, h * 0.18, 6, clay.darker(0.1), dark, s);
    c.ellipse(w / 2, h * 0.1, w * 0.2, h * 0.04, Rgba::hex(0x3a80c8));
    c.rect(w * 0.08, h * 0.5, w * 0.84, h * 0.05, Rgba::hex(0xe8c070));
}

void firewood(Canvas& c, const Params& p) {
    double w = c.width(), h = c.height(), s = S(c);
    bool broken = p.num("broken", 0) > 0;
    Rgba bark = Rgba::hex(0x8a5a2a), cut = Rgba::hex(0xe8c890), dark = Rgba::hex(0x4a2a10);
    Rng rng(broken ? 5 : 9);
    int logs = 6;
    for (int i = 0; i < logs; ++i) {
        double row = i < 3 ? 0 : 1;
        // x is a log's left edge. Stacked log 4 is in the upper row, second place: 0.08 + 0.28 +
        // 0.14 = 0.50, which puts it across the gap between lower logs that ends at 0.64.
        double x = broken ? rng.range(0.05, 0.7) * w : w * (0.08 + (i % 3) * 0.28 + row * 0.14);
        double y = broken ? rng.range(0.55, 0.8) * h : h * (0.7 - row * 0.34);
        double len = w * (broken ? 0.35 : 0.26);
        c.save();
        // The origin moves to the middle of the log so that a scattered one turns about its
        // centre. The shapes below are placed around zero for that reason.
        c.translate(x + len / 2, y);
        if (broken) c.rotate(rng.range(-40, 40));
        c.roundRect(-len / 2, -h * 0.15, len, h * 0.3, h * 0.15, bark, dark, s);
        c.ellipse(len / 2 - h * 0.05, 0, h * 0.08, h * 0.14, cut, dark, s * 0.7);
        c.restore();
    }
}

// A grey mouse; dir=right|left, step=1|2 (legs), or part=hole.
void mouse(Canvas& c, const Params& p) {
    double w = c.width(), h = c.height(), s = S(c);
    if (p.str("part") == "hole") {
        // The height is larger than the canvas, which pushes the lower rounded corners out of
        // view. What remains is an arch with straight sides.
        c.roundRect(w * 0.08, h * 0.1, w * 0.84, h * 0.9 + w * 0.4, w * 0.42, Rgba::hex(0x2a1a10), kOutline, s);
        c.rect(0, h * 0.92, w, h * 0.08, kDarkWood);
        return;
    }
    bool left = p.str("dir") == "left";
    int step = static_cast<int>(p.num("step", 1));
    c.save();
    if (left) {
        // Shift and flip together map x to w - x, so the nose drawn at 0.95 of the width lands at
        // 0.05. The order matters: flipping first would send the mouse off the canvas.
        c.translate(w, 0);
        c.scale(-1, 1);
    }
    Rgba grey = Rgba::hex(0x9a9aa8), dark = Rgba::hex(0x40404a);
    c.line(w * 0.12, h * 0.6, w * 0.02, h * 0.3, Rgba::hex(0xe8a0a0), s);
    c.ellipse(w * 0.45, h * 0.6, w * 0.32, h * 0.26, grey, dark, s);
    c.ellipse(w * 0.78, h * 0.52, w * 0.16, h * 0.18, grey, dark, s);
    c.ellipse(w * 0.72, h * 0.3, w * 0.1, h * 0.14, Rgba::hex(0xf0b0b8), dark, s);
    c.ellipse(w * 0.84, h * 0.48, w * 0.025, h * 0.04, ink::black);
    c.ellipse(w * 0.95, h * 0.56, w * 0.03, h * 0.04, Rgba::hex(0xe86a7a));
    // Swings the two legs in opposite directions. Step 1 puts the feet at 0.25 and 0.70 of the
    // width, step 2 at 0.41 and 0.54, so alternating the pictures reads as running. Any other step
    // looks like 2.
    double a = step == 1 ? 0.08 : -0.08;
    c.line(w * (0.35 + a), h * 0.82, w * (0.33 - a), h * 0.96, dark, s);
    c.line(w * (0.6 - a), h * 0.82, w * (0.62 + a), h * 0.96, dark, s);
    c.restore();
}

// A wooden counter plate with a title (the trap counter, the mouse counter).
void plate(Canvas& c, const Params& p) {
    double w = c.width(), h = c.height(), s = S(c);
    Rgba colour = p.colour("colour", Rgba::hex(0xe8c27a));
    c.roundRect(s, s, w - 2 * s, h - 2 * s, h * 0.2, colour, kOutline, s);
    c.roundRect(s * 3, s * 3, w - 6 * s, h - 6 * s, h * 0.15, colour.lighter(0.25));
    for (double x : {s * 5, w - s * 5}) c.ellipse(x, h / 2, s, s, kDarkWood);
    // tx and tw move and narrow the title as fractions of the width, for plates that need room for
    // something beside the text.
    if (p.has("text"))
        comicText(c, p.str("text"), w * p.num("tx", 0.5), h / 2, w * p.num("tw", 0.8), h * 0.6, Rgba::hex(0x5a2a10),
                  colour.lighter(0.6), 40);
}

// The slot box: open=1 shows the empty compartment.
void slotBox(Canvas& c, const Params& p) {
    double w = c.width(), h = c.height(), s = S(c);
    bool open = p.num("open", 0) > 0;
    Rgba body = Rgba::hex(0x3a7ad0), dark = Rgba::hex(0x12306a);
    c.roundRect(s, h * 0.12, w - 2 * s, h * 0.86, 14, body, dark, s);
    // The reel window the game's dial labels sit on, bottom left.
    c.roundRect(w * 0.12, h * 0.6, w * 0.76, h * 0.26, 8, Rgba::hex(0x1a2a4a), dark, s);
    if (open) {
        c.roundRect(w * 0.1, h * 0.2, w * 0.8, h * 0.32, 8, Rgba::hex(0x1a1a2a), dark, s);
        // The raised lid reaches up to y 0. The body starts at 0.12 of the height in both states,
        // which leaves it that space.
        c.polygon({{w * 0.1, h * 0.2}, {w * 0.9, h * 0.2}, {w * 0.8, 0}, {w * 0.2, 0}}, body.lighter(0.2), dark, s);
    } else {
        c.roundRect(w * 0.1, h * 0.2, w * 0.8, h * 0.32, 8, body.lighter(0.15), dark, s);
        comicText(c, "？", w * 0.3, h * 0.36, w * 0.3, h * 0.26, Rgba::hex(0xffe040), dark,
                  80);  // the stop button sits on the right
    }
}

// A slot reel window / count-up dial face; on=1 pressed.
void dial(Canvas& c, const Params& p) {
    double w = c.width(), h = c.height(), s = S(c);
    bool on = p.num("on", 0) > 0;
    c.roundRect(s, s, w - 2 * s, h - 2 * s, 8, on ? Rgba::hex(0xd8d0b8) : Rgba::hex(0xfffaf0), kOutline, s);
    c.polygon({{w / 2, s * 2}, {w * 0.62, h * 0.16}, {w * 0.38, h * 0.16}}, Rgba::hex(0xe84030));
}

// A checkered display base or wooden stand.
void displayBase(Canvas& c, const Params&) {
    double w = c.width(), h = c.height(), s = S(c);
    c.roundRect(s, h * 0.3, w - 2 * s, h * 0.65, 10, kDarkWood, kOutline, s);
    c.roundRect(w * 0.04, h * 0.05, w * 0.92, h * 0.4, 8, kWood, kOutline, s);
    // The brass plate sits on the base's left, away from where the map fades in (520, 488).
    c.roundRect(w * 0.1, h * 0.45, w * 0.2, h * 0.4, 4, Rgba::hex(0xf2c230), kOutline, s * 0.6);
}

// The 3 x 3 grid square buttons; on=1 lit.
void gridButton(Canvas& c, const Params& p) {
    double w = c.width(), h = c.height(), s = S(c);
    bool on = p.num("on", 0) > 0;
    c.roundRect(s, s, w - 2 * s, h - 2 * s, 8, on ? Rgba::hex(0x40d060) : Rgba::hex(0x6a7080), kOutline, s);
    // A lighter band over the upper 40 percent of the inner face gives the raised look; it follows
    // the lit or unlit colour.
    c.roundRect(s * 3, s * 3, w - 6 * s, (h - 6 * s) * 0.4, 5,
                (on ? Rgba::hex(0x40d060) : Rgba::hex(0x6a7080)).lighter(0.35));
    if (on) star(c, w / 2, h * 0.55, w * 0.2, w * 0.08, 5, Rgba::hex(0xfff060));
}

// The roof panel, a plank lid that slides over the hatch: open (at rest aside) or close
// (shut over the hatch, barred while the trap runs).
void roofPanel(Canvas& c, const Params& p) {
    double w = c.width(), h = c.height(), s = S(c);
    bool closed = p.str("state") == "close";
    c.roundRect(s, s, w - 2 * s, h - 2 * s, 8, kWood, kOutline, s);
    for (int i = 1; i < 5; ++i) c.line(w * i / 5.0, s * 2, w * i / 5.0, h - s * 2, kDarkWood, s);
    c.roundRect(w * 0.42, h * 0.4, w * 0.16, h * 0.2, 4, Rgba::hex(0xb0b0b8), kOutline, s * 0.6);
    // A missing or different state leaves the bars out. They lie at a quarter and three quarters
    // of the height, clear of the handle in the middle.
    if (closed) {
        c.line(s * 2, h * 0.25, w - s * 2, h * 0.25, Rgba::hex(0x6a6a72), s * 2.5);
        c.line(s * 2, h * 0.75, w - s * 2, h * 0.75, Rgba::hex(0x6a6a72), s * 2.5);
    }
}

// Stopwatch body (part=watch) or its hands (part=hands, pivot at 20 % from the bottom).
void watch(Canvas& c, const Params& p) {
    double w = c.width(), h = c.height(), s = S(c);
    if (p.str("part") == "hands") {
        c.roundRect(w * 0.3, h * 0.04, w * 0.4, h * 0.8, w * 0.2, Rgba::hex(0xe8302a), kOutline, s * 0.5);
        c.ellipse(w / 2, h * 0.8, w * 0.45, w * 0.45, Rgba::hex(0x303030));
        return;
    }
    // The hands turn about (w / 2, h / 2 + 3) counted from the bottom: the dial is centred there.
    double cy = h / 2 - 3;
    // The nearer of the side and bottom edges limits the radius, less room for the outline and 6
    // percent of the height. For w = 200 and h = 240 the centre is at 117, so the limit is
    // min(100, 123) = 100 before those deductions.
    double r = std::min(w / 2, h - cy) - s * 1.5 - h * 0.06;
    c.roundRect(w / 2 - w * 0.1, 0, w * 0.2, h * 0.12, 4, Rgba::hex(0xc0c0c8), kOutline, s);
    c.ellipse(w / 2, cy, r, r, Rgba::hex(0xd8d8e0), kOutline, s);
    c.ellipse(w / 2, cy, r * 0.82, r * 0.82, ink::white, Rgba::hex(0x8a8a96), s * 0.6);
    // Twelve marks, 30 degrees apart, from 0.68 to 0.78 of the radius. That keeps them inside the
    // white face, which ends at 0.82.
    for (int i = 0; i < 12; ++i) {
        double a = i * M_PI / 6;
        c.line(w / 2 + std::cos(a) * r * 0.68, cy + std::sin(a) * r * 0.68, w / 2 + std::cos(a) * r * 0.78,
               cy + std::sin(a) * r * 0.78, Rgba::hex(0x404040), s * 0.7);
    }
}

// The header's time bar, the gauge fill and the gauge cover: part=bar|gauge|cover. end=
// stops the gauge, its cover and its groove that many points short of their right end: the
// stage header's gauge reaches the rim of the seconds window, where no gauge colour may show.
void timeBar(Canvas& c, const Params& p) {
    double w = c.width(), h = c.height(), s = S(c);
    std::string part = p.str("part", "bar");
    const double gaugeEnd = p.num("end", 0);
    if (part == "bar") {
        // The header plate: a groove where the gauge lies (gx, gy, gw, gh in this picture).
        // The plate is drawn above the seconds label and the cancel button, so where they
        // sit it has see-through windows (the seconds from tx on; the button as a circle at
        // hx, hy with radius hr) with a rim, instead of covering them.
        c.roundRect(s, s, w - 2 * s, h - 2 * s, h * 0.45, Rgba::hex(0x5a2d0c), ink::white, s);
        c.roundRect(s * 3, s * 3, w - 6 * s, (h - 6 * s) * 0.45, h * 0.3, Rgba::hex(0x7a4a24));
        double gx = p.num("gx", 0), gy = p.num("gy", 0), gw = p.num("gw", 0), gh = p.num("gh", 0);
        if (gw > 0)
            c.roundRect(gx - 4, gy - 4, gw - gaugeEnd + 8, gh + 8, (gh + 8) / 2, Rgba::hex(0x1a0c04),
                        Rgba::hex(0xc89a5a), 2);
        double tx = p.num("tx", 0);
        if (tx > 0) {
            double ww = w - tx - s * 2, wy = h * 0.1, wh = h * 0.8;
            cairo_save(c.cr());
            cairo_set_operator(c.cr(), CAIRO_OPERATOR_CLEAR);
            c.roundRect(tx, wy, ww, wh, h * 0.25, ink::black);
            cairo_restore(c.cr());
            c.roundRect(tx, wy, ww, wh, h * 0.25, Rgba::hex(0, 0), Rgba::hex(0xc89a5a), 3);
        }
        double hr = p.num("hr", 0);
        if (hr > 0) {
            double hx = p.num("hx", 0), hy = p.num("hy", h / 2);
            cairo_save(c.cr());
            cairo_set_operator(c.cr(), CAIRO_OPERATOR_CLEAR);
            cairo_arc(c.cr(), hx, hy, hr, 0, 2 * M_PI);
            cairo_fill(c.cr());
            cairo_restore(c.cr());
            cairo_arc(c.cr(), hx, hy, hr, 0, 2 * M_PI);
            cairo_set_source_rgb(c.cr(), 0xc8 / 255.0, 0x9a / 255.0, 0x5a / 255.0);
            cairo_set_line_width(c.cr(), 3);
            cairo_stroke(c.cr());
        }
        if (p.has("label"))
            comicText(c, p.str("label"), p.num("lx", w / 2), p.num("ly", h * 0.75), p.num("lw", w * 0.5), h * 0.35,
                      ink::white, Rgba::hex(0x3a1a08), 30);
        return;
    }
    if (part == "gauge") {
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
        cairo_pattern_add_color_stop_rgb(g, 0, 0.95, 0.2, 0.15);
        cairo_pattern_add_color_stop_rgb(g, 0.5, 1.0, 0.8, 0.1);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.3, 0.85, 0.3);
        cairo_new_path(c.cr());
        if (gaugeEnd > 0) {  // a rounded end short of the picture's
            const double r = h / 2, right = w - gaugeEnd;
            cairo_move_to(c.cr(), 0, 0);
            cairo_line_to(c.cr(), right - r, 0);
            cairo_arc(c.cr(), right - r, r, r, -M_PI / 2, M_PI / 2);
            cairo_line_to(c.cr(), 0, h);
            cairo_close_path(c.cr());
        } else {
            cairo_rectangle(c.cr(), 0, 0, w, h);
        }
        cairo_set_source(c.cr(), g);
        cairo_fill(c.cr());
        cairo_pattern_destroy(g);
        const double shine = gaugeEnd > 0 ? h / 2 : 0;
        c.rect(shine, h * 0.12, w - gaugeEnd - 2 * shine, h * 0.25, ink::white.withAlpha(0.35));
        return;
    }
    c.rect(0, 0, w - gaugeEnd, h, Rgba::hex(0x2a1608));
    c.rect(0, h * 0.6, w - gaugeEnd, h * 0.4, Rgba::hex(0x1a0c04));
}

// The picture laid over the photo while the slider is held: arrows in the order the red
// buttons are to be pressed (0 bottom, 1 left, 2 top), numbered, drawn from the answer list.
void laputaHint(Canvas& c, const Params& p) {
    double w = c.width(), h = c.height();
    std::vector<int> seq = parseInts(p.str("values"));
    c.roundRect(0, 0, w, h, 10, Rgba::hex(0xfff4d8), Rgba::hex(0x8a5a2a), 4);
    comicText(c, "ボタンのじゅんばん", w / 2, h * 0.12, w * 0.9, h * 0.18, Rgba::hex(0x8a3a10), ink::white, 30);
    // Counting an empty list as one avoids a division by zero in the cell size. The loop still
    // runs over seq itself, so only the heading is drawn then.
    size_t n = std::max<size_t>(seq.size(), 1);
    // Cells share the width less a margin of 16, but are capped by the height. For w = 400, h =
    // 300 and four steps: min(96, 165) = 96, the row starts at x 8 and the first centre is at 56.
    double cell = std::min((w - 16) / static_cast<double>(n), h * 0.55);
    double x0 = (w - cell * n) / 2;
    for (size_t i = 0; i < seq.size(); ++i) {
        double cx = x0 + cell * (i + 0.5), cy = h * 0.55;
        Params a;
        // Any value other than 0 or 1 gives an up arrow.
        a.set("dir", seq[i] == 0 ? "down" : seq[i] == 1 ? "left" : "up");
        a.set("colour", "e8302a");
        paintInto(c, "arrow", a, cx - cell * 0.4, cy - cell * 0.4, cell * 0.8, cell * 0.8);
        comicText(c, std::to_string(i + 1), cx, h * 0.88, cell * 0.6, h * 0.18, Rgba::hex(0x3a2414), ink::white, 30);
    }
}

// The map picture: the 3 x 3 grid with the squares of one solution marked.
void aircraftMap(Canvas& c, const Params& p) {
    double w = c.width(), h = c.height();
    std::vector<int> squares = parseInts(p.str("values"));
    // The game fades the map in slowly while ON is held (a quarter of full strength after a
    // second), over the glass case: so it is drawn as dark as it can be with the marked
    // squares as bright as they can be, which keeps them apart even when faint.
    c.roundRect(0, 0, w, h, 10, Rgba::hex(0x141018), ink::white, 4);
    double m = w * 0.08, cell = (w - 2 * m) / 3;
    for (int i = 0; i < 9; ++i) {
        double x = m + (i % 3) * cell, y = m + (i / 3) * cell;
        bool marked = std::find(squares.begin(), squares.end(), i) != squares.end();
        if (marked) {
            c.roundRect(x + 2, y + 2, cell - 4, cell - 4, 5, Rgba::hex(0xfff4a0), ink::white, 2);
            star(c, x + cell / 2, y + cell / 2, cell * 0.34, cell * 0.14, 5, Rgba::hex(0xe8302a));
        } else {
            c.roundRect(x + 4, y + 4, cell - 8, cell - 8, 5, Rgba::hex(0x2a2630), Rgba::hex(0x6a6470), 2);
        }
    }
}

// A slot icon: a coloured disc holding another painter's picture (subject=painter name).
void icon(Canvas& c, const Params& p) {
    double w = c.width(), h = c.height(), s = S(c);
    Rgba colour = p.colour("colour", Rgba::hex(0x3a8ad8));
    c.ellipse(w / 2, h / 2, w / 2 - s, h / 2 - s, colour, ink::white, s * 1.5);
    c.ellipse(w / 2, h / 2, w / 2 - s * 3.5, h / 2 - s * 3.5, colour.lighter(0.25));
    Params inner;
    // Only these keys reach the inner painter. colour is left out because it tints the disc, so a
    // toy plane in an icon keeps its own default red. A painter chosen by some other key needs
    // that key added here.
    for (const char* key : {"state", "variant", "style", "who", "part", "kind"})
        if (p.has(key)) inner.set(key, p.str(key));
    paintInto(c, p.str("subject", "stone"), inner, w * 0.18, h * 0.18, w * 0.64, h * 0.64);
}

// The banquet table of the room.
void table(Canvas& c, const Params&) {
    double w = c.width(), h = c.height(), s = S(c);
    c.rect(w * 0.1, h * 0.5, w * 0.06, h * 0.5, kDarkWood);
    c.rect(w * 0.84, h * 0.5, w * 0.06, h * 0.5, kDarkWood);
    // The top and the cloth are painted after the legs and hide their upper ends.
    c.ellipse(w / 2, h * 0.45, w * 0.49, h * 0.2, Rgba::hex(0xf8f4ec), Rgba::hex(0xb0a890), s);
    c.rect(w * 0.01, h * 0.45, w * 0.98, h * 0.14, Rgba::hex(0xe8303a));
}

}  // namespace

// Gives each picture painter the name by which it is requested. The functions sit in an unnamed
// namespace and cannot be reached by name from other source files, so a new painter needs a line
// here to be usable outside.
void registerRoomPainters(PainterRegistry& r) {
    r.add("room", room);
    r.add("closeup_bg", closeupBg);
    r.add("roof_bg", roofBg);
    // icon falls back to this name when no subject is given, so renaming it means changing that
    // default too.
    r.add("stone", stone);
    r.add("egg", egg);
    r.add("bread", bread);
    r.add("toy_plane", toyPlane);
    r.add("trumpet", trumpet);
    r.add("belt", belt);
    r.add("goggles", goggles);
    r.add("honey_pot", honeyPot);
    r.add("pigeon", pigeon);
    r.add("cage", cage);
    r.add("drum", drum);
    r.add("dish", dish);
    r.add("door", door);
    r.add("wall_switch", wallSwitch);
    r.add("airship_picture", airshipPicture);
    r.add("photo_frame", photoFrame);
    // photoFrame asks for this painter by its name string, and the compiler will not notice if the
    // two stop matching.
    r.add("photo", photo);
    r.add("knob", knob);
    r.add("book", book);
    r.add("water_jar", waterJar);
    r.add("firewood", firewood);
    r.add("mouse", mouse);
    r.add("plate", plate);
    r.add("slot_box", slotBox);
    r.add("dial", dial);
    r.add("display_base", displayBase);
    r.add("grid_button", gridButton);
    r.add("roof_panel", roofPanel);
    r.add("watch", watch);
    r.add("time_bar", timeBar);
    r.add("laputa_hint", laputaHint);
    r.add("aircraft_map", aircraftMap);
    r.add("icon", icon);
    r.add("table", table);
}

}  // namespace contentgen
