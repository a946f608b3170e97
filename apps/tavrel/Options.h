#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tavrel {

// A command line that cannot be run; the message says which option is wrong.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The command line of the tavrel executable.
struct Options {
    struct Shot {
        double time = 0;
        std::string file;
    };
    // Every `every`-th frame, from the first, saved into `folder`.
    struct Frames {
        std::string folder;
        uint64_t every = 1;
    };

    // The window's inner size in pixels.
    struct WindowSize {
        int width = 0;
        int height = 0;
    };

    bool headless = false;
    bool help = false;
    bool version = false;
    std::optional<std::string> dataDir;
    std::optional<std::string> resourcesDir;
    std::optional<uint32_t> seed;
    std::optional<std::string> scriptFile;
    std::optional<double> until;
    std::optional<std::string> dumpFile;
    std::vector<Shot> shots;
    std::optional<Frames> frames;
    bool drawEveryFrame = false;
    bool touchAreas = false;
    std::optional<std::string> recordFile;
    // Window only: one line per frame with its busy time and the screen.
    std::optional<std::string> frameLogFile;
    // The configuration host as a URL: http, https or file (a bare host means https).
    std::optional<std::string> configHost;
    // The downloaded configuration document is applied but not stored as the copy later
    // starts fall back to.
    bool noConfigFallbackWrite = false;
    // The ad web host the ad pages come from, in the same form.
    std::optional<std::string> adHost;
    // Whether the desktop's Java side has a video ad to play (default: none).
    bool videoAdsAvailable = false;
    // The folder of decoded pictures (default $XDG_CACHE_HOME/tavrel); none when turned off.
    std::optional<std::string> pictureCacheDir;
    bool noPictureCache = false;
    // The most the picture cache keeps on disk (MiB); the engine's default when not given.
    std::optional<uint64_t> pictureCacheMiB;
    // Texture memory (MiB) past which textures the frame does not draw are let go.
    std::optional<uint64_t> textureBudgetMiB;
    // Where the run's resource figures go as JSON when it ends.
    std::optional<std::string> statsFile;
    // Window only: open on the whole screen; the size of the window (default: as large as
    // fits the screen at 640:1136).
    bool fullscreen = false;
    std::optional<WindowSize> windowSize;

    // The files the run is asked to write, each with its option: --dump, --stats, --record,
    // --frame-log and every --shot (the --frames folder is not among them).
    std::vector<std::pair<std::string, std::string>> outputFiles() const;

    // Throws UsageError.
    static Options parse(const std::vector<std::string>& arguments);
    static const char* usage();
};

}  // namespace tavrel
