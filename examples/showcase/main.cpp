// The engine showcase: `tavrel_example_showcase` opens a window (click the button; see
// docs/CONTROLS.md for the other controls). `--headless` draws the same screen without a
// window. `--frames N --shot FILE` saves frame N as a PNG and quits; `--tap X,Y` taps a
// design point once the screen is up (the button sits at 320,200).

#include "ShowcaseApp.h"

#include "headless/HeadlessPlatform.h"
#include "sdl/SdlPlatform.h"

#include "engine/events/InputQueue.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

namespace {

struct Options {
    bool headless = false;
    long frames = -1;
    std::string shot;
    std::optional<engine::Vec2> tap;
    std::string font = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
};

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames" && hasValue) {
            options.frames = std::strtol(argv[++i], nullptr, 10);
        } else if (arg == "--shot" && hasValue) {
            options.shot = argv[++i];
        } else if (arg == "--font" && hasValue) {
            options.font = argv[++i];
        } else if (arg == "--tap" && hasValue) {
            float x = 0, y = 0;
            if (std::sscanf(argv[++i], "%f,%f", &x, &y) != 2) return false;
            options.tap = engine::Vec2(x, y);
        } else {
            return false;
        }
    }
    return true;
}

// Taps at frame 10 (down) and 12 (up), then saves and stops at the requested frame.
template <typename Platform>
void script(Platform& platform, const Options& options, bool& saved) {
    platform.setFrameHook([&options, &saved](Platform& p, double) {
        const uint64_t frame = p.getFrameCount();
        if (options.tap && frame == 10) p.getInputQueue().pushTouchBegan(0, *options.tap);
        if (options.tap && frame == 12) p.getInputQueue().pushTouchEnded(0, *options.tap);
        if (options.frames >= 0 && frame >= uint64_t(options.frames)) {
            if (!options.shot.empty()) saved = p.saveFrame(options.shot);
            p.stop();
        }
    });
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::cerr
            << "usage: tavrel_example_showcase [--headless] [--frames N] [--shot FILE] [--tap X,Y] [--font TTF]\n";
        return 2;
    }
    const std::filesystem::path work = std::filesystem::temp_directory_path() / "tavrel-showcase";
    std::filesystem::create_directories(work);
    showcase::ShowcaseApp app(work.string(), options.font);
    bool saved = false;
    if (options.headless) {
        platform::HeadlessPlatform platform;
        if (!platform.launch(app)) return 1;
        script(platform, options, saved);
        platform.run(options.frames >= 0 ? double(options.frames + 1) / 60.0 + 1.0 : 10.0);
    } else {
        platform::SdlPlatform platform(platform::WindowConfig{"tavrel showcase", 0, 0, true});
        if (!platform.launch(app)) return 1;
        script(platform, options, saved);
        platform.run();
    }
    std::cout << "clicks: " << app.clicks() << "\n";
    return options.shot.empty() || saved ? 0 : 1;
}
