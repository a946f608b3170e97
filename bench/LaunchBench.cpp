// Start-up: the game's launch up to its first frame on the headless platform, against
// decoding the pictures it registers one after another and in parallel (decode and texture),
// from their PNGs and from the decoded-picture cache.

#include "shell/AppDelegate.h"

#include "engine/core/Director.h"
#include "engine/render/DecodedPictureCache.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/services/FileUtils.h"
#include "engine/services/UserDefault.h"
#include "headless/HeadlessPlatform.h"
#include "sdl/SdlRenderBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>

namespace {

// Found from the running binary, not the working directory: /b/bin/bench gives /b/Resources. It
// relies on Linux's /proc.
std::string resourcesDir() {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "Resources").string();
}

// Resets the Director before and after, so that each iteration launches anew instead of continuing
// from the last one. The second reset comes while the local platform and delegate still exist.
void launchToFirstFrame() {
    engine::Director::reset();
    engine::UserDefault::setStoragePath("");
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(resourcesDir() + "/");
    AppDelegate app;
    platform::HeadlessPlatform headless;
    headless.launch(app);
    headless.step();
    engine::Director::reset();
    engine::SpriteFrameCache::destroyInstance();
}

// The PNG files the launch leaves in the texture cache, in path order.
const std::vector<std::string>& launchedPictures() {
    // The static runs the lambda on the first call only; later benchmarks share the list without
    // launching again. The pictures are found by walking the resources and asking the cache for
    // each path, which is done before the reset, while the launched game is still up.
    static const std::vector<std::string> files = [] {
        std::vector<std::string> found;
        engine::Director::reset();
        engine::UserDefault::setStoragePath("");
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(resourcesDir() + "/");
        AppDelegate app;
        platform::HeadlessPlatform headless;
        headless.launch(app);
        headless.step();
        for (const auto& entry : std::filesystem::recursive_directory_iterator(resourcesDir())) {
            if (entry.path().extension() == ".png" &&
                engine::TextureCache::getInstance()->getTextureForKey(entry.path().string()))
                found.push_back(entry.path().string());
        }
        // Directory iteration has no fixed order; sorting gives each run the same sequence of
        // files.
        std::sort(found.begin(), found.end());
        engine::Director::reset();
        engine::SpriteFrameCache::destroyInstance();
        return found;
    }();
    return files;
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_LaunchToFirstFrame(benchmark::State& state) {
    // Asked for before the timed loop, so the extra launch that may be needed to build the list is
    // not measured.
    state.counters["pictures"] = double(launchedPictures().size());
    for (auto _ : state) launchToFirstFrame();
}
BENCHMARK(BM_LaunchToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// state.range(0): 1 decodes with the backend (libpng), 0 with SDL2_image and the RGBA
// conversion the backend did before.
void BM_DecodeOneAfterAnother(benchmark::State& state) {
    const auto& files = launchedPictures();
    auto backend = platform::SdlRenderBackend::createSoftware(64, 64);
    double pixels = 0;
    for (auto _ : state) {
        // Starts again each iteration, so the counter tells the size of one pass and not the sum
        // of them all.
        pixels = 0;
        for (const auto& file : files) {
            // Reading is timed too, equally for both decoders.
            const std::vector<uint8_t> data = readFile(file);
            engine::backend::Image image;
            if (state.range(0) == 1) {
                backend->decodeImage(data, image);
                pixels += double(image.width) * image.height;
            } else {
                // The memory stream only points into data, which therefore has to live until the
                // load is done; the final 1 lets SDL_image close the stream.
                SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(data.data(), int(data.size())), 1);
                SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
                pixels += double(rgba->w) * rgba->h;
                SDL_FreeSurface(loaded);
                SDL_FreeSurface(rgba);
            }
        }
    }
    // Four bytes a pixel, in units of a million bytes: 250,000 pixels count as 1.0.
    state.counters["MB_decoded"] = pixels * 4 / 1e6;
}
BENCHMARK(BM_DecodeOneAfterAnother)->ArgName("libpng")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same files through TextureCache::addImages, decoded ahead on its worker threads and
// every texture made, as a window that went on to draw all of them would. state.range(0):
// 1 reads the pixels from a warm decoded-picture cache, 0 decodes every PNG.
void BM_DecodeAndUploadInParallel(benchmark::State& state) {
    const auto& files = launchedPictures();
    auto backend = platform::SdlRenderBackend::createSoftware(64, 64);
    const std::string cacheFolder = std::filesystem::temp_directory_path() / "tavrel-bench-pictures";
    engine::DecodedPictureCache::getInstance()->setFolder(state.range(0) ? cacheFolder : "");
    const auto decodeAll = [&] {
        engine::TextureCache* textures = engine::TextureCache::getInstance();
        textures->setBackend(backend.get());
        textures->setDecodeAhead(true);
        textures->setResidentBudget(std::numeric_limits<std::size_t>::max());
        for (engine::Texture2D* texture : textures->addImages(files))
            if (texture) benchmark::DoNotOptimize(texture->getBackendHandle());
        textures->setBackend(nullptr);
        engine::TextureCache::destroyInstance();
    };
    if (state.range(0)) decodeAll();  // fills the cache
    for (auto _ : state) decodeAll();
    engine::DecodedPictureCache::getInstance()->setFolder("");
    std::filesystem::remove_all(cacheFolder);
}
BENCHMARK(BM_DecodeAndUploadInParallel)->ArgName("cache")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
