// Large copies onto a software window are drawn in bands of rows on several threads; the
// bands must each run once, and the window must get exactly the pixels one pass gives.

#include "sdl/AffineCopy.h"
#include "sdl/RowBands.h"
#include "sdl/SdlRenderBackend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using engine::backend::BlendMode;
using engine::backend::CopyCommand;
using engine::backend::Image;
using engine::backend::IntRect;
using engine::backend::PixelRect;
using engine::backend::RGBA;

}  // namespace

TEST(RowBands, RunsEveryBandOnceAndWaitsForAll) {
    platform::RowBands bands(3);
    ASSERT_GE(bands.threads(), 1);
    // Band counts cycle from 1 to 9 on the same object, so nothing left over from one run() may
    // upset the next.
    for (int round = 0; round < 50; ++round) {
        const int count = 1 + round % 9;  // fewer, as many and more bands than threads
        // These counters last one round and are read right after run(), so run() must not return
        // while a band is still working.
        std::vector<std::atomic<int>> runs(static_cast<std::size_t>(count));
        bands.run(count, [&](int band) { ++runs[std::size_t(band)]; });
        for (const auto& r : runs) ASSERT_EQ(r.load(), 1) << "round " << round;
    }
    // Asking for zero still gives one thread. The plain int below relies on that: no two bands add
    // at once, and bands 0, 1 and 2 give 1 + 2 + 3 = 6.
    platform::RowBands alone(0);
    EXPECT_EQ(alone.threads(), 1);
    int calls = 0;
    alone.run(3, [&](int band) { calls += band + 1; });
    EXPECT_EQ(calls, 6);
}

TEST(RowBands, LargeWindowCopiesLandAsOnePassDrawsThem) {
    // SDL reads the driver name when the video subsystem starts, so it must be set first.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    constexpr int kSize = 320;
    SDL_Window* window = SDL_CreateWindow("bands", 0, 0, kSize, kSize, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    {
        // The backend has its own block so that it is gone before its renderer is destroyed.
        platform::SdlRenderBackend backend(renderer);
        // A picture with colour, alpha and see-through texels everywhere.
        Image picture(280, 260);
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) {
                // Alpha is 0 where x * y divides by 5 and otherwise 60 to 249, so no texel is
                // opaque. Texel (1, 1) gets red 3, green 5, blue 0, alpha 62.
                uint8_t* p = picture.at(x, y);
                p[0] = uint8_t(x * 3), p[1] = uint8_t(y * 5), p[2] = uint8_t(x ^ y);
                p[3] = (x * y) % 5 == 0 ? 0 : uint8_t(60 + (x + y) % 190);
            }
        engine::backend::TextureHandle texture = backend.createTexture(picture);
        ASSERT_NE(texture, nullptr);
        // The same texels as the window's pass reads them: B, G, R, A.
        std::vector<uint32_t> texels(std::size_t(picture.width) * picture.height);
        for (std::size_t i = 0; i < texels.size(); ++i) {
            const uint8_t* p = &picture.pixels[i * 4];
            // Texel (1, 1) packs to 0x3E030500, which a little-endian machine stores as 00 05 03
            // 3E.
            texels[i] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        }
        struct Case {
            const char* name;
            PixelRect destination;
            double angle;
            RGBA modulate;
            BlendMode blend;
        };
        // The second case runs from -7.5 to 323.5 across a window 320 wide, so it is clipped at
        // both sides. The last two keep the picture's own size at whole pixels.
        const Case cases[] = {
            {"turned, additive", PixelRect{10, 20, 300, 270}, 33.0, RGBA{}, BlendMode::Additive},
            {"scaled, tinted", PixelRect{-7.5f, 3.2f, 331, 301}, 0.0, RGBA{255, 140, 60, 200}, BlendMode::Alpha},
            {"as it is, translucent", PixelRect{20, 30, 280, 260}, 0.0, RGBA{255, 255, 255, 170}, BlendMode::Alpha},
            {"as it is, blended", PixelRect{20, 30, 280, 260}, 0.0, RGBA{}, BlendMode::Alpha},
        };
        SDL_Surface* screen = SDL_GetWindowSurface(window);
        ASSERT_NE(screen, nullptr);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            backend.clear(RGBA{30, 60, 90, 255});
            // SDL queues render commands; without this flush the snapshot could miss the clear.
            SDL_RenderFlush(renderer);
            std::vector<uint32_t> expected(std::size_t(kSize) * kSize);
            // Copied row by row because the surface's pitch may exceed the 1280 bytes of a row.
            // Both ways then blend over the same background.
            for (int y = 0; y < kSize; ++y)
                std::memcpy(&expected[std::size_t(y) * kSize],
                            static_cast<uint8_t*>(screen->pixels) + y * screen->pitch, kSize * 4);
            CopyCommand command;
            command.texture = texture;
            command.source = IntRect{0, 0, picture.width, picture.height};
            command.destination = c.destination;
            command.angleDegrees = c.angle;
            command.modulate = c.modulate;
            command.blend = c.blend;
            backend.copy(command);
            SDL_RenderFlush(renderer);
            // The reference: one call with the whole window as its clip, given the same command as
            // the backend.
            platform::AffineCopy::draw(
                {reinterpret_cast<uint8_t*>(expected.data()), kSize, kSize, kSize * 4}, IntRect{0, 0, kSize, kSize},
                {reinterpret_cast<uint8_t*>(texels.data()), picture.width, picture.height, picture.width * 4}, command);
            int different = 0;
            for (int y = 0; y < kSize; ++y)
                different += std::memcmp(&expected[std::size_t(y) * kSize],
                                         static_cast<uint8_t*>(screen->pixels) + y * screen->pitch, kSize * 4) != 0;
            EXPECT_EQ(different, 0) << "rows differ";
            int drawn = 0;
            // 0x1E3C5A is the clear colour 30, 60, 90. Two untouched windows would also match, so
            // over 25600 pixels must have changed.
            for (const uint32_t pixel : expected) drawn += (pixel & 0xFFFFFF) != 0x1E3C5Au;
            EXPECT_GT(drawn, kSize * kSize / 4) << "too little drawn";
        }
        backend.destroyTexture(texture);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
