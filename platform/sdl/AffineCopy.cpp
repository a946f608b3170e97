#include "AffineCopy.h"

#include <algorithm>
#include <cmath>

namespace platform {

using engine::backend::BlendMode;
using engine::backend::CopyCommand;
using engine::backend::IntRect;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kFractionBits = 16;
constexpr double kOne = double(int64_t(1) << kFractionBits);

// x / 255 rounded down, exact for every product of two bytes and their sums up to 255 * 255.
inline uint32_t div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

// The copy's colour, multiplied into every texel; `plain` when it changes nothing.
struct Modulation {
    uint32_t r = 255, g = 255, b = 255, a = 255;
    bool plain = true;
};

// One texel (B, G, R, A) after modulation.
struct Texel {
    uint32_t b, g, r, a;
};

inline Texel modulated(const uint8_t* s, const Modulation& m) {
    if (m.plain) return Texel{s[0], s[1], s[2], s[3]};
    return Texel{div255(s[0] * m.b), div255(s[1] * m.g), div255(s[2] * m.r), div255(s[3] * m.a)};
}

template <BlendMode Blend>
inline void put(uint8_t* d, const uint8_t* s, const Modulation& m) {
    if constexpr (Blend == BlendMode::Replace) {
        const Texel t = modulated(s, m);
        d[0] = uint8_t(t.b), d[1] = uint8_t(t.g), d[2] = uint8_t(t.r), d[3] = uint8_t(t.a);
    } else {
        if (s[3] == 0) return;  // the see-through corners of most pictures: nothing to do
        const Texel t = modulated(s, m);
        if constexpr (Blend == BlendMode::Additive) {
            d[0] = uint8_t(std::min<uint32_t>(255, d[0] + div255(t.b * t.a)));
            d[1] = uint8_t(std::min<uint32_t>(255, d[1] + div255(t.g * t.a)));
            d[2] = uint8_t(std::min<uint32_t>(255, d[2] + div255(t.r * t.a)));
        } else if (t.a == 255) {
            d[0] = uint8_t(t.b), d[1] = uint8_t(t.g), d[2] = uint8_t(t.r), d[3] = 255;
        } else {
            const uint32_t keep = 255 - t.a;
            d[0] = uint8_t(div255(t.b * t.a + d[0] * keep));
            d[1] = uint8_t(div255(t.g * t.a + d[1] * keep));
            d[2] = uint8_t(div255(t.r * t.a + d[2] * keep));
            d[3] = uint8_t(t.a + div255(d[3] * keep));
        }
    }
}

// Where a texel coordinate starts on a row and how it moves per pixel, in 16.16 fixed point.
struct Walk {
    double start = 0;  // at the row's first pixel, in texels
    double step = 0;   // per pixel
};

// Narrows [first, last) (pixel offsets along the row) to where 0 <= start + i * step < limit,
// with a pixel of margin either side: the pixels themselves are checked exactly.
void narrow(const Walk& w, int limit, int& first, int& last) {
    if (std::abs(w.step) < 1e-12) {
        if (w.start < 0 || w.start >= limit) last = first;
        return;
    }
    const double a = -w.start / w.step, b = (limit - w.start) / w.step;
    const double lo = std::min(a, b), hi = std::max(a, b);
    if (lo > last || hi < first) {
        last = first;
        return;
    }
    first = std::max(first, int(std::floor(lo)) - 1);
    last = std::min(last, int(std::ceil(hi)) + 1);
}

struct Job {
    const AffineCopy::Plane* target;
    const AffineCopy::Plane* texels;
    IntRect source;
    Modulation modulation;
    // Texel coordinates (relative to the source rectangle) of a target point: u = u0 + x*ux +
    // y*uy, the same for v.
    double u0, ux, uy, v0, vx, vy;
    int x0, x1, y0, y1;  // target pixels to visit, half open
};

template <BlendMode Blend>
void run(const Job& job) {
    const int w = job.source.w, h = job.source.h;
    for (int y = job.y0; y < job.y1; ++y) {
        const double py = y + 0.5, px = job.x0 + 0.5;
        const Walk u{job.u0 + px * job.ux + py * job.uy, job.ux};
        const Walk v{job.v0 + px * job.vx + py * job.vy, job.vx};
        int first = 0, last = job.x1 - job.x0;
        narrow(u, w, first, last);
        narrow(v, h, first, last);
        if (first >= last) continue;
        int64_t uf = int64_t(std::floor((u.start + first * u.step) * kOne));
        int64_t vf = int64_t(std::floor((v.start + first * v.step) * kOne));
        const int64_t du = int64_t(std::llround(u.step * kOne)), dv = int64_t(std::llround(v.step * kOne));
        uint8_t* row = job.target->pixels + int64_t(y) * job.target->pitch + int64_t(job.x0) * 4;
        for (int i = first; i < last; ++i, uf += du, vf += dv) {
            const int64_t tu = uf >> kFractionBits, tv = vf >> kFractionBits;
            if (tu < 0 || tu >= w || tv < 0 || tv >= h) continue;
            const uint8_t* texel = job.texels->pixels + (job.source.y + tv) * job.texels->pitch + (job.source.x + tu) * 4;
            put<Blend>(row + i * 4, texel, job.modulation);
        }
    }
}

}  // namespace

void AffineCopy::draw(const Plane& target, const IntRect& clip, const Plane& texels, const CopyCommand& command) {
    const IntRect& source = command.source;
    const auto& dest = command.destination;
    if (source.empty() || dest.w <= 0 || dest.h <= 0 || !target.pixels || !texels.pixels) return;
    if (source.x < 0 || source.y < 0 || source.x + source.w > texels.width || source.y + source.h > texels.height)
        return;

    // Target point p maps to the copy's own frame by turning back about the centre, then to
    // texels by the scale, mirrored where the copy is.
    const double turn = command.angleDegrees * kPi / 180.0;
    const double c = std::cos(turn), s = std::sin(turn);
    const double cx = dest.x + dest.w * 0.5, cy = dest.y + dest.h * 0.5;
    double kx = source.w / double(dest.w), ky = source.h / double(dest.h);
    // local x = (px - cx) * c + (py - cy) * s + w/2, local y = -(px - cx) * s + (py - cy) * c + h/2
    Job job{};
    job.target = &target;
    job.texels = &texels;
    job.source = source;
    job.ux = c * kx;
    job.uy = s * kx;
    job.u0 = (-cx * c - cy * s + dest.w * 0.5) * kx;
    job.vx = -s * ky;
    job.vy = c * ky;
    job.v0 = (cx * s - cy * c + dest.h * 0.5) * ky;
    if (command.flipX) job.u0 = source.w - job.u0, job.ux = -job.ux, job.uy = -job.uy;
    if (command.flipY) job.v0 = source.h - job.v0, job.vx = -job.vx, job.vy = -job.vy;

    // The turned rectangle's bounds, within the clip and the target.
    const double hx = dest.w * 0.5, hy = dest.h * 0.5;
    const double reachX = std::abs(hx * c) + std::abs(hy * s), reachY = std::abs(hx * s) + std::abs(hy * c);
    job.x0 = std::max({0, clip.x, int(std::floor(cx - reachX))});
    job.x1 = std::min({target.width, clip.x + clip.w, int(std::ceil(cx + reachX))});
    job.y0 = std::max({0, clip.y, int(std::floor(cy - reachY))});
    job.y1 = std::min({target.height, clip.y + clip.h, int(std::ceil(cy + reachY))});
    if (job.x0 >= job.x1 || job.y0 >= job.y1) return;

    const auto& m = command.modulate;
    job.modulation = Modulation{m.r, m.g, m.b, m.a, m.r == 255 && m.g == 255 && m.b == 255 && m.a == 255};
    switch (command.blend) {
    case BlendMode::Alpha: run<BlendMode::Alpha>(job); break;
    case BlendMode::Additive: run<BlendMode::Additive>(job); break;
    case BlendMode::Replace: run<BlendMode::Replace>(job); break;
    }
}

}  // namespace platform
