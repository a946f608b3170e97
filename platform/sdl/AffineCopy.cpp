#include "AffineCopy.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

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

// Four pixels' bytes, and the same widened to 16-bit lanes so that a product of two bytes
// fits (GCC and Clang vector extensions; the compiler picks the instructions).
using Bytes16 = uint8_t __attribute__((vector_size(16)));
using Words16 = uint16_t __attribute__((vector_size(32)));
using Quads = uint32_t __attribute__((vector_size(16)));

// Every lane divided by 255 as div255 does. (Vectors go by reference: passing them by
// value would depend on the instruction set the caller was built for.)
inline void divide255(Words16& x) { x = (x + 1 + (x >> 8)) >> 8; }

// Blends `count` texels (B, G, R, A each) onto a row, four at a time. A see-through texel
// leaves its pixel exactly as it was, so texels outside the copy may be passed as 0.
template <BlendMode Blend>
void blendSpan(uint8_t* row, const uint32_t* texels, int count, const Modulation& m) {
    const Words16 mod{uint16_t(m.b), uint16_t(m.g), uint16_t(m.r), uint16_t(m.a), uint16_t(m.b), uint16_t(m.g),
                      uint16_t(m.r), uint16_t(m.a), uint16_t(m.b), uint16_t(m.g), uint16_t(m.r), uint16_t(m.a),
                      uint16_t(m.b), uint16_t(m.g), uint16_t(m.r), uint16_t(m.a)};
    const Words16 alphaLanes{0, 0, 0, 0xFFFF, 0, 0, 0, 0xFFFF, 0, 0, 0, 0xFFFF, 0, 0, 0, 0xFFFF};
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        Bytes16 sourceBytes, targetBytes;
        std::memcpy(&sourceBytes, texels + i, sizeof sourceBytes);
        if (!m.plain) {
            Words16 scaled = __builtin_convertvector(sourceBytes, Words16) * mod;
            divide255(scaled);
            sourceBytes = __builtin_convertvector(scaled, Bytes16);
        }
        // Each pixel's alpha into all four of its bytes, with shifts alone: a general lane
        // shuffle would need instructions beyond the baseline the build targets.
        Quads spread;
        std::memcpy(&spread, &sourceBytes, sizeof spread);
        spread >>= 24;
        // Four see-through texels (glows and particles are mostly that) change nothing.
        if ((spread[0] | spread[1] | spread[2] | spread[3]) == 0) continue;
        if constexpr (Blend == BlendMode::Alpha) {
            // Four opaque texels (the inside of most pictures) cover their pixels.
            if ((spread[0] & spread[1] & spread[2] & spread[3]) == 255) {
                std::memcpy(row + i * 4, &sourceBytes, sizeof sourceBytes);
                continue;
            }
        }
        std::memcpy(&targetBytes, row + i * 4, sizeof targetBytes);
        spread |= spread << 8;
        spread |= spread << 16;
        Bytes16 alphaBytes;
        std::memcpy(&alphaBytes, &spread, sizeof alphaBytes);
        const Words16 source = __builtin_convertvector(sourceBytes, Words16);
        const Words16 alpha = __builtin_convertvector(alphaBytes, Words16);
        if constexpr (Blend == BlendMode::Additive) {
            // The target's alpha stays; the colour adds, saturating at 255 byte by byte.
            Words16 added = (source * alpha) & ~alphaLanes;
            divide255(added);
            const Bytes16 addedBytes = __builtin_convertvector(added, Bytes16);
            const Bytes16 sum = targetBytes + addedBytes;
            targetBytes = sum | Bytes16(sum < targetBytes);  // all ones where a byte wrapped
        } else {
            // The alpha lane works out to a + target alpha * (255 - a) / 255.
            const Words16 target = __builtin_convertvector(targetBytes, Words16);
            const Words16 colour = (source & ~alphaLanes) | (alphaLanes & 255);
            Words16 blended = colour * alpha + target * (255 - alpha);
            divide255(blended);
            targetBytes = __builtin_convertvector(blended, Bytes16);
        }
        std::memcpy(row + i * 4, &targetBytes, sizeof targetBytes);
    }
    for (; i < count; ++i) put<Blend>(row + i * 4, reinterpret_cast<const uint8_t*>(texels + i), m);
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

// A copy not turned, at one texel a pixel: each row of the copy is a run of one texel row,
// read backwards where the copy is mirrored.
template <BlendMode Blend>
void runUpright(const Job& job, int offsetX, int offsetY, bool flipX, bool flipY) {
    constexpr int kChunk = 256;
    uint32_t reversed[kChunk];
    const int x0 = std::max(job.x0, offsetX), x1 = std::min(job.x1, offsetX + job.source.w);
    const int y0 = std::max(job.y0, offsetY), y1 = std::min(job.y1, offsetY + job.source.h);
    for (int y = y0; y < y1; ++y) {
        const int texelRow = flipY ? job.source.h - 1 - (y - offsetY) : y - offsetY;
        const auto* texels = reinterpret_cast<const uint32_t*>(
            job.texels->pixels + int64_t(job.source.y + texelRow) * job.texels->pitch + int64_t(job.source.x) * 4);
        uint8_t* row = job.target->pixels + int64_t(y) * job.target->pitch + int64_t(x0) * 4;
        if (!flipX) {
            blendSpan<Blend>(row, texels + (x0 - offsetX), x1 - x0, job.modulation);
            continue;
        }
        for (int start = x0; start < x1; start += kChunk) {
            const int count = std::min(kChunk, x1 - start);
            const uint32_t* last = texels + (job.source.w - 1 - (start - offsetX));
            for (int i = 0; i < count; ++i) std::memcpy(&reversed[i], last - i, sizeof reversed[i]);
            blendSpan<Blend>(row + (start - x0) * 4, reversed, count, job.modulation);
        }
    }
}

// Where one row of the copy lies: the pixel offsets [first, last) that may take texels, the
// texel coordinates at `first` and their steps (fixed point), and the row's first pixel.
struct RowSpan {
    int first = 0, last = 0;
    int64_t uf = 0, vf = 0, du = 0, dv = 0;
    uint8_t* row = nullptr;
};

bool rowSpan(const Job& job, int y, RowSpan& span) {
    const double py = y + 0.5, px = job.x0 + 0.5;
    const Walk u{job.u0 + px * job.ux + py * job.uy, job.ux};
    const Walk v{job.v0 + px * job.vx + py * job.vy, job.vx};
    span.first = 0;
    span.last = job.x1 - job.x0;
    narrow(u, job.source.w, span.first, span.last);
    narrow(v, job.source.h, span.first, span.last);
    if (span.first >= span.last) return false;
    span.uf = int64_t(std::floor((u.start + span.first * u.step) * kOne));
    span.vf = int64_t(std::floor((v.start + span.first * v.step) * kOne));
    span.du = int64_t(std::llround(u.step * kOne));
    span.dv = int64_t(std::llround(v.step * kOne));
    span.row = job.target->pixels + int64_t(y) * job.target->pitch + int64_t(job.x0) * 4;
    return true;
}

// Whether the point `steps` pixels along the span lies on a texel of the copy.
bool insideAt(const Job& job, const RowSpan& span, int steps) {
    const int64_t tu = (span.uf + steps * span.du) >> kFractionBits, tv = (span.vf + steps * span.dv) >> kFractionBits;
    return tu >= 0 && tu < job.source.w && tv >= 0 && tv < job.source.h;
}

// Trims the span's margin to the pixels that take a texel: a straight row crosses the
// copy's rectangle once, so they are one run.
bool trimToCopy(const Job& job, RowSpan& span) {
    while (span.first < span.last && !insideAt(job, span, 0)) {
        ++span.first;
        span.uf += span.du;
        span.vf += span.dv;
    }
    while (span.first < span.last && !insideAt(job, span, span.last - 1 - span.first)) --span.last;
    return span.first < span.last;
}

// Any other copy: the texels under a row's pixels are gathered, a chunk at a time, then
// blended as one run.
template <BlendMode Blend>
void runGathered(const Job& job) {
    constexpr int kChunk = 256;
    uint32_t gathered[kChunk];
    const uint8_t* origin = job.texels->pixels + int64_t(job.source.y) * job.texels->pitch + int64_t(job.source.x) * 4;
    const int64_t pitch = job.texels->pitch;
    for (int y = job.y0; y < job.y1; ++y) {
        RowSpan span;
        if (!rowSpan(job, y, span) || !trimToCopy(job, span)) continue;
        for (int start = span.first; start < span.last; start += kChunk) {
            const int count = std::min(kChunk, span.last - start);
            for (int i = 0; i < count; ++i, span.uf += span.du, span.vf += span.dv)
                std::memcpy(&gathered[i], origin + (span.vf >> kFractionBits) * pitch + (span.uf >> kFractionBits) * 4,
                            sizeof gathered[i]);
            blendSpan<Blend>(span.row + start * 4, gathered, count, job.modulation);
        }
    }
}

// How one axis of an upright scaled copy samples its texels: pixel i's centre lands at
// start + i * step texels (16.16 fixed point, less half a texel), the two texels either side
// weighted by a 7-bit fraction, and pixels beyond the first or last texel centre take that
// texel. The same steps and weights as SDL's linear stretch, so scaled copies look as
// they did when SDL drew them.
struct LinearAxis {
    int64_t start = 0, step = 0;
    int texels = 0;

    LinearAxis(int sourceTexels, int pixels) : texels(sourceTexels) {
        step = (int64_t(sourceTexels) << 16) / pixels;
        start = ((step * 0x8000 + 0x8000) >> 16) - 0x8000;
    }

    struct Sample {
        int first, second;
        uint16_t weight;  // of the second, out of 128
    };
    Sample at(int pixel) const {
        const int64_t position = start + pixel * step;
        if (position < 0 || texels < 2) return {0, 0, 0};
        const int index = int(position >> 16);
        if (index > texels - 2) return {texels - 1, texels - 1, 0};
        return {index, index + 1, uint16_t((position >> 9) & 127)};
    }
};

// Bytes of four pixels mixed in 16-bit lanes, into a: (a * (128 - w) + b * w) / 128 with w
// per lane, rounded down.
inline void mix(Words16& a, const Words16& b, const Words16& weight) { a = (a * (128 - weight) + b * weight) >> 7; }

// A copy not turned nor mirrored but scaled: each row's two texel rows are mixed first
// (four texels at a time), then each pixel mixes the two columns either side of it, four
// pixels at a time, and the run is blended. The copy covers whole pixels from its corner
// rounded towards zero, as SDL places it.
template <BlendMode Blend>
void runStretched(const Job& job, const IntRect& dest) {
    const LinearAxis across(job.source.w, dest.w), down(job.source.h, dest.h);
    const int x0 = std::max(job.x0, dest.x), x1 = std::min(job.x1, dest.x + dest.w);
    const int y0 = std::max(job.y0, dest.y), y1 = std::min(job.y1, dest.y + dest.h);
    if (x0 >= x1 || y0 >= y1) return;
    // Per pixel of the run: its two columns and the second one's weight, in all four lanes.
    // (Kept from copy to copy: a frame makes hundreds of these.)
    const int width = x1 - x0;
    const int leftmost = across.at(x0 - dest.x).first;
    thread_local std::vector<int> firstColumn, secondColumn;
    thread_local std::vector<uint16_t> weights;
    thread_local std::vector<uint32_t> rowMix, mixed;
    firstColumn.assign(std::size_t(width + 3), leftmost);
    secondColumn.assign(std::size_t(width + 3), leftmost);
    weights.assign(std::size_t(width + 3) * 4, 0);
    for (int i = 0; i < width; ++i) {
        const LinearAxis::Sample column = across.at(x0 + i - dest.x);
        firstColumn[i] = column.first;
        secondColumn[i] = column.second;
        for (int lane = 0; lane < 4; ++lane) weights[std::size_t(i) * 4 + lane] = column.weight;
    }
    const int rightmost = secondColumn[width - 1];
    rowMix.assign(std::size_t(rightmost - leftmost + 4), 0);
    mixed.assign(std::size_t(width + 3), 0);
    const uint8_t* origin =
        job.texels->pixels + int64_t(job.source.y) * job.texels->pitch + int64_t(job.source.x + leftmost) * 4;
    const int columns = rightmost - leftmost + 1;
    for (int y = y0; y < y1; ++y) {
        const LinearAxis::Sample row = down.at(y - dest.y);
        const auto* top = reinterpret_cast<const uint32_t*>(origin + int64_t(row.first) * job.texels->pitch);
        const uint32_t* texels = top;
        if (row.weight != 0) {
            const auto* bottom = origin + int64_t(row.second) * job.texels->pitch;
            const Words16 vertical = Words16{} + row.weight;
            int c = 0;
            for (; c + 4 <= columns; c += 4) {
                Bytes16 upper, lower;
                std::memcpy(&upper, top + c, sizeof upper);
                std::memcpy(&lower, bottom + c * 4, sizeof lower);
                Words16 a = __builtin_convertvector(upper, Words16);
                mix(a, __builtin_convertvector(lower, Words16), vertical);
                const Bytes16 bytes = __builtin_convertvector(a, Bytes16);
                std::memcpy(&rowMix[std::size_t(c)], &bytes, sizeof bytes);
            }
            for (; c < columns; ++c) {
                uint8_t out[4];
                const auto* u = reinterpret_cast<const uint8_t*>(top + c);
                const uint8_t* l = bottom + c * 4;
                for (int k = 0; k < 4; ++k) out[k] = uint8_t((u[k] * (128 - row.weight) + l[k] * row.weight) >> 7);
                std::memcpy(&rowMix[std::size_t(c)], out, sizeof out);
            }
            texels = rowMix.data();
        }
        for (int i = 0; i < width; i += 4) {
            uint32_t left[4], right[4];
            for (int k = 0; k < 4; ++k) {
                left[k] = texels[firstColumn[i + k] - leftmost];
                right[k] = texels[secondColumn[i + k] - leftmost];
            }
            Bytes16 leftBytes, rightBytes;
            std::memcpy(&leftBytes, left, sizeof leftBytes);
            std::memcpy(&rightBytes, right, sizeof rightBytes);
            Words16 weight;
            std::memcpy(&weight, &weights[std::size_t(i) * 4], sizeof weight);
            Words16 a = __builtin_convertvector(leftBytes, Words16);
            mix(a, __builtin_convertvector(rightBytes, Words16), weight);
            const Bytes16 bytes = __builtin_convertvector(a, Bytes16);
            std::memcpy(&mixed[std::size_t(i)], &bytes, sizeof bytes);
        }
        blendSpan<Blend>(job.target->pixels + int64_t(y) * job.target->pitch + int64_t(x0) * 4, mixed.data(), width,
                         job.modulation);
    }
}

// Replacing writes every pixel it covers, see-through or not: pixel by pixel, and only
// inside the copy.
void runReplace(const Job& job) {
    const uint8_t* origin = job.texels->pixels + int64_t(job.source.y) * job.texels->pitch + int64_t(job.source.x) * 4;
    for (int y = job.y0; y < job.y1; ++y) {
        RowSpan span;
        if (!rowSpan(job, y, span) || !trimToCopy(job, span)) continue;
        for (int i = span.first; i < span.last; ++i, span.uf += span.du, span.vf += span.dv)
            put<BlendMode::Replace>(
                span.row + i * 4,
                origin + (span.vf >> kFractionBits) * job.texels->pitch + (span.uf >> kFractionBits) * 4,
                job.modulation);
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
    // Not turned, at one texel a pixel, with the copy's corner on a pixel corner (as near
    // as a hundredth): texel rows are blended as they are, or read backwards.
    const int offsetX = int(std::lround(dest.x)), offsetY = int(std::lround(dest.y));
    const bool upright = command.angleDegrees == 0.0 && std::abs(dest.w - source.w) < 0.01 &&
                         std::abs(dest.h - source.h) < 0.01 && std::abs(dest.x - offsetX) < 0.01 &&
                         std::abs(dest.y - offsetY) < 0.01;
    const bool flipX = command.flipX, flipY = command.flipY;
    // Scaled but neither turned nor mirrored: smoothed, as SDL smooths such copies. (SDL
    // draws turned and mirrored ones through its rotation, which takes the nearest texel.)
    const IntRect stretchedTo{int(dest.x), int(dest.y), int(dest.w), int(dest.h)};
    const bool stretched = !upright && command.angleDegrees == 0.0 && !flipX && !flipY && !stretchedTo.empty();
    switch (command.blend) {
    case BlendMode::Alpha:
        upright     ? runUpright<BlendMode::Alpha>(job, offsetX, offsetY, flipX, flipY)
        : stretched ? runStretched<BlendMode::Alpha>(job, stretchedTo)
                    : runGathered<BlendMode::Alpha>(job);
        break;
    case BlendMode::Additive:
        upright     ? runUpright<BlendMode::Additive>(job, offsetX, offsetY, flipX, flipY)
        : stretched ? runStretched<BlendMode::Additive>(job, stretchedTo)
                    : runGathered<BlendMode::Additive>(job);
        break;
    case BlendMode::Replace: runReplace(job); break;
    }
}

}  // namespace platform
