// The window's one-pass turned and mirrored copy, on small planes whose every texel is
// distinct, so a wrong turn, mirror, scale or clip shows as a wrong value in a known place.

#include "sdl/AffineCopy.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using engine::backend::BlendMode;
using engine::backend::CopyCommand;
using engine::backend::IntRect;
using engine::backend::PixelRect;
using engine::backend::RGBA;
using platform::AffineCopy;

// 32-bit pixels as 0xAARRGGBB words: on a little-endian machine that is B, G, R, A in memory.
struct Plane32 {
    int width, height;
    std::vector<uint32_t> words;

    Plane32(int w, int h, uint32_t fill) : width(w), height(h), words(std::size_t(w) * h, fill) {}
    uint32_t& at(int x, int y) { return words[std::size_t(y) * width + x]; }
    AffineCopy::Plane plane() { return {reinterpret_cast<uint8_t*>(words.data()), width, height, width * 4}; }
};

// A 2 x 3 picture (opaque), texel (x, y) holding 0xFF0000yx.
Plane32 picture() {
    Plane32 p(2, 3, 0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x) p.at(x, y) = 0xFF000000u | uint32_t(y << 4 | x);
    return p;
}

CopyCommand copyAt(float x, float y, float w, float h, double angle, bool flipX, bool flipY) {
    CopyCommand c;
    c.source = IntRect{0, 0, 2, 3};
    c.destination = PixelRect{x, y, w, h};
    c.angleDegrees = angle;
    c.flipX = flipX;
    c.flipY = flipY;
    c.blend = BlendMode::Replace;
    return c;
}

// The target's pixels as texel codes (y << 4 | x), -1 where nothing landed.
std::vector<std::vector<int>> codes(Plane32& target) {
    std::vector<std::vector<int>> rows;
    for (int y = 0; y < target.height; ++y) {
        rows.emplace_back();
        for (int x = 0; x < target.width; ++x) {
            const uint32_t v = target.at(x, y);
            rows.back().push_back(v == 0 ? -1 : int(v & 0xFF));
        }
    }
    return rows;
}

}  // namespace

TEST(AffineCopy, TurnsMirrorsAndScalesAboutTheDestinationCentre) {
    using Rows = std::vector<std::vector<int>>;
    struct Case {
        const char* name;
        CopyCommand command;
        Plane32 target;
        Rows expected;
        Rows blended = {};  // where blending differs: scaled upright copies are smoothed
    };
    std::vector<Case> cases;
    cases.push_back({"as it is", copyAt(1, 0, 2, 3, 0, false, false), Plane32(4, 3, 0),
                     Rows{{-1, 0x00, 0x01, -1}, {-1, 0x10, 0x11, -1}, {-1, 0x20, 0x21, -1}}});
    cases.push_back({"mirrored", copyAt(0, 0, 2, 3, 0, true, false), Plane32(2, 3, 0),
                     Rows{{0x01, 0x00}, {0x11, 0x10}, {0x21, 0x20}}});
    cases.push_back({"upside down", copyAt(0, 0, 2, 3, 0, false, true), Plane32(2, 3, 0),
                     Rows{{0x20, 0x21}, {0x10, 0x11}, {0x00, 0x01}}});
    cases.push_back({"half a turn", copyAt(0, 0, 2, 3, 180, false, false), Plane32(2, 3, 0),
                     Rows{{0x21, 0x20}, {0x11, 0x10}, {0x01, 0x00}}});
    // A quarter turn clockwise about (1.5, 2): the picture's left column becomes its top row.
    cases.push_back({"quarter turn", copyAt(0.5f, 0.5f, 2, 3, 90, false, false), Plane32(3, 3, 0),
                     Rows{{-1, -1, -1}, {0x20, 0x10, 0x00}, {0x21, 0x11, 0x01}}});
    cases.push_back({"quarter turn, mirrored", copyAt(0.5f, 0.5f, 2, 3, 90, true, false), Plane32(3, 3, 0),
                     Rows{{-1, -1, -1}, {0x21, 0x11, 0x01}, {0x20, 0x10, 0x00}}});
    cases.push_back({"twice as wide", copyAt(0, 0, 4, 3, 0, false, false), Plane32(4, 3, 0),
                     Rows{{0x00, 0x00, 0x01, 0x01}, {0x10, 0x10, 0x11, 0x11}, {0x20, 0x20, 0x21, 0x21}},
                     // The middle pixels weigh both texels, 3:1 and 1:3, rounded down.
                     Rows{{0x00, 0x00, 0x00, 0x01}, {0x10, 0x10, 0x10, 0x11}, {0x20, 0x20, 0x20, 0x21}}});
    cases.push_back({"hanging off the top left", copyAt(-1, -2, 2, 3, 0, false, false), Plane32(2, 2, 0),
                     Rows{{0x21, -1}, {-1, -1}}});
    Plane32 texels = picture();
    // The picture is opaque, so blending lands the same texels as replacing does, but
    // where a blended copy is smoothed.
    for (const BlendMode blend : {BlendMode::Alpha, BlendMode::Replace}) {
        for (Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (blend == BlendMode::Alpha ? ", blended" : ", replaced"));
            Plane32 target(c.target.width, c.target.height, 0);
            CopyCommand command = c.command;
            command.blend = blend;
            AffineCopy::draw(target.plane(), IntRect{0, 0, target.width, target.height}, texels.plane(), command);
            EXPECT_EQ(codes(target), blend == BlendMode::Alpha && !c.blended.empty() ? c.blended : c.expected);
        }
    }
}

TEST(AffineCopy, TouchesNothingOutsideTheClipOrTheTarget) {
    Plane32 texels = picture();
    Plane32 target(4, 4, 0);
    // Turned by an odd angle and far larger than the target: every pixel is covered.
    const CopyCommand c = copyAt(-20, -30, 40, 60, 33, false, false);
    AffineCopy::draw(target.plane(), IntRect{1, 1, 2, 2}, texels.plane(), c);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const bool inside = x >= 1 && x < 3 && y >= 1 && y < 3;
            EXPECT_EQ(target.at(x, y) != 0, inside) << x << "," << y;
        }
    // A source rectangle reaching past the texture draws nothing rather than read past it.
    CopyCommand outside = copyAt(0, 0, 4, 4, 10, false, false);
    outside.source = IntRect{1, 1, 2, 3};
    Plane32 untouched(4, 4, 0);
    AffineCopy::draw(untouched.plane(), IntRect{0, 0, 4, 4}, texels.plane(), outside);
    EXPECT_EQ(untouched.words, std::vector<uint32_t>(16, 0));
}

TEST(AffineCopy, BlendsModulatedTexelsAsTheCopyAsks) {
    struct Case {
        const char* name;
        uint32_t texel;
        RGBA modulate;
        BlendMode blend;
        uint32_t expected;  // over a 0xFF204080 pixel
    };
    const Case cases[] = {
        {"see-through leaves the pixel", 0x00FFFFFF, RGBA{}, BlendMode::Alpha, 0xFF204080},
        {"opaque covers it", 0xFF102030, RGBA{}, BlendMode::Alpha, 0xFF102030},
        {"half alpha mixes", 0x80FFFFFF, RGBA{}, BlendMode::Alpha, 0xFF8F9FBF},
        {"copy alpha halves it too", 0xFFFFFFFF, RGBA{255, 255, 255, 128}, BlendMode::Alpha, 0xFF8F9FBF},
        {"colour multiplies", 0xFFFFFFFF, RGBA{255, 0, 128, 255}, BlendMode::Alpha, 0xFFFF0080},
        {"additive saturates", 0xFFF0F0F0, RGBA{}, BlendMode::Additive, 0xFFFFFFFF},
        {"additive weighs by alpha", 0x80404040, RGBA{}, BlendMode::Additive, 0xFF4060A0},
        {"replace keeps the alpha", 0x40102030, RGBA{}, BlendMode::Replace, 0x40102030},
    };
    // Seven pixels: rows blend four pixels at a time and the rest one by one, mirrored
    // rows are read backwards first, turned ones gathered; every way gives the same pixels.
    constexpr int kWidth = 7;
    for (const Case& c : cases) {
        for (const int shape : {0, 1, 2}) {
            SCOPED_TRACE(std::string(c.name) + (shape == 1 ? ", mirrored" : shape == 2 ? ", half a turn" : ""));
            Plane32 texels(kWidth, 1, c.texel);
            Plane32 target(kWidth, 1, 0xFF204080);
            CopyCommand command;
            command.source = IntRect{0, 0, kWidth, 1};
            command.destination = PixelRect{0, 0, kWidth, 1};
            command.flipX = shape == 1;
            command.angleDegrees = shape == 2 ? 180.0 : 0.0;
            command.modulate = c.modulate;
            command.blend = c.blend;
            AffineCopy::draw(target.plane(), IntRect{0, 0, kWidth, 1}, texels.plane(), command);
            EXPECT_EQ(target.words, std::vector<uint32_t>(kWidth, c.expected)) << std::hex << target.at(0, 0);
        }
    }
}

namespace {

// A picture whose colour and alpha change across it, with see-through texels, so any
// sampling slip between SDL's smoothing and the own pass shows.
Plane32 gradient(int w, int h) {
    Plane32 p(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t a = (x + y) % 7 == 0 ? 0 : uint32_t(40 + (x * 215) / std::max(1, w - 1));
            p.at(x, y) =
                a << 24 | uint32_t((x * 37) & 255) << 16 | uint32_t((y * 53) & 255) << 8 | uint32_t(x * y & 255);
        }
    return p;
}

// The largest difference of any colour byte between two planes.
int largestDifference(const Plane32& a, const Plane32& b) {
    int largest = 0;
    for (std::size_t i = 0; i < a.words.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8)
            largest = std::max(largest, std::abs(int((a.words[i] >> shift) & 255) - int((b.words[i] >> shift) & 255)));
    return largest;
}

// The copy as SDL's software renderer draws it, smoothing scaled copies, onto `target`.
void drawWithSdl(Plane32& target, Plane32& texels, const CopyCommand& c) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(target.words.data(), target.width, target.height, 32,
                                                              target.width * 4, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, texels.width, texels.height);
    SDL_UpdateTexture(texture, nullptr, texels.words.data(), texels.width * 4);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(texture, c.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, c.modulate.r, c.modulate.g, c.modulate.b);
    SDL_SetTextureAlphaMod(texture, c.modulate.a);
    const SDL_Rect source{c.source.x, c.source.y, c.source.w, c.source.h};
    const SDL_FRect destination{c.destination.x, c.destination.y, c.destination.w, c.destination.h};
    SDL_RenderCopyF(renderer, texture, &source, &destination);
    SDL_RenderFlush(renderer);
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

}  // namespace

TEST(AffineCopy, ScaledCopiesLandAsSdlSmoothsAndBlendsThem) {
    struct Case {
        const char* name;
        PixelRect destination;
        RGBA modulate;
        BlendMode blend;
    };
    const Case cases[] = {
        {"shrunk, blended", PixelRect{3, 2, 13, 9}, RGBA{}, BlendMode::Alpha},
        {"grown, blended", PixelRect{1, 1, 41, 30}, RGBA{}, BlendMode::Alpha},
        {"grown, tinted and translucent", PixelRect{2.6f, 1.4f, 37.5f, 28.2f}, RGBA{255, 120, 40, 170},
         BlendMode::Alpha},
        {"shrunk, additive", PixelRect{0, 0, 11, 7}, RGBA{}, BlendMode::Additive},
        {"grown, additive and faded", PixelRect{4, 3, 40, 33}, RGBA{200, 255, 90, 120}, BlendMode::Additive},
        {"stretched one way, shrunk the other", PixelRect{0, 5, 44, 6}, RGBA{255, 255, 255, 230}, BlendMode::Alpha},
        {"hanging off the right", PixelRect{30, 20, 30, 20}, RGBA{}, BlendMode::Additive},
    };
    Plane32 texels = gradient(19, 14);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CopyCommand command;
        command.source = IntRect{0, 0, texels.width, texels.height};
        command.destination = c.destination;
        command.modulate = c.modulate;
        command.blend = c.blend;
        Plane32 bySdl(48, 36, 0xFF305070), own(48, 36, 0xFF305070);
        drawWithSdl(bySdl, texels, command);
        AffineCopy::draw(own.plane(), IntRect{0, 0, own.width, own.height}, texels.plane(), command);
        EXPECT_NE(own.words, Plane32(48, 36, 0xFF305070).words) << "nothing drawn";
        // SDL keeps the weighted sum of both rows before weighing the columns; the own pass
        // rounds it down to a byte in between, a difference of one at most, and blending may
        // carry it one further.
        EXPECT_LE(largestDifference(own, bySdl), 2);
    }
}
