// A screenshot of a stage frame: the backend's PNG writer against SDL2_image's
// IMG_SavePNG on the same pixels, and the size of what each writes.

#include "shell/AppDelegate.h"

#include "engine/core/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/services/FileUtils.h"
#include "engine/services/UserDefault.h"
#include "headless/HeadlessPlatform.h"
#include "sdl/PngEncoder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

// Two seconds into the stage: room, header, countdown label.
const engine::backend::Image& stageFrame() {
    // Built on the first call and kept, so both benchmarks encode the same pixels, and they call
    // this before their timed loops so the rendering is not measured.
    static const engine::backend::Image frame = [] {
        engine::Director::reset();
        engine::UserDefault::setStoragePath("");
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(
            (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "Resources").string() + "/");
        // Declared before the platform, so it is destroyed after it and outlives the platform that
        // launched it.
        AppDelegate app;
        platform::HeadlessPlatform headless;
        headless.launch(app);
        headless.runFrames(120);
        engine::backend::Image image;
        headless.captureFrame(image);
        // The picture is already copied into the image, so the director and the sprite frames can
        // go before it is returned.
        engine::Director::reset();
        engine::SpriteFrameCache::destroyInstance();
        return image;
    }();
    return frame;
}

const std::string kFile = (std::filesystem::temp_directory_path() / "tavrel-bench-shot.png").string();

void BM_ShotIMG_SavePNG(benchmark::State& state) {
    const auto& frame = stageFrame();
    // The surface borrows the frame's pixels rather than copying them, and freeing it leaves them
    // alone. The pitch is four bytes a pixel, so a 640-pixel row takes 2,560 bytes.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(frame.pixels.data()), frame.width, frame.height, 32,
                                           frame.width * 4, SDL_PIXELFORMAT_RGBA32);
    for (auto _ : state) IMG_SavePNG(surface, kFile.c_str());
    SDL_FreeSurface(surface);
    state.counters["KB"] = double(std::filesystem::file_size(kFile)) / 1e3;
}
BENCHMARK(BM_ShotIMG_SavePNG)->Unit(benchmark::kMillisecond)->UseRealTime();

// state.range(0): libdeflate's level.
void BM_ShotPngEncoder(benchmark::State& state) {
    const auto& frame = stageFrame();
    // Kept outside the loop, so after the last iteration it still holds the picture whose size is
    // reported.
    std::vector<uint8_t> png;
    for (auto _ : state) {
        platform::PngEncoder::encode(frame, png, int(state.range(0)));
        // Writing the file belongs to the measured work, because IMG_SavePNG also encodes and
        // writes in one call.
        std::FILE* file = std::fopen(kFile.c_str(), "wb");
        std::fwrite(png.data(), 1, png.size(), file);
        std::fclose(file);
    }
    state.counters["KB"] = double(png.size()) / 1e3;
}
BENCHMARK(BM_ShotPngEncoder)
    ->ArgName("level")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(6)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
