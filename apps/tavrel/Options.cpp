/*
 * Turns the argument list into an Options, or throws UsageError at the first thing wrong.
 * ArgumentReader walks the list and splits "--name=value"; Options::parse matches the name and
 * hands the text to the small parsers, which check form and range as they convert. Rules that join
 * several options are tested after the loop, so the order on the command line does not matter to
 * them. checkDistinctFiles comes last and is the one step that looks at the file system.
 */
#include "Options.h"
#include "DecimalText.h"

#include "Script.h"

#include <charconv>
#include <cmath>
#include <filesystem>

namespace tavrel {

namespace {

double parseSeconds(const std::string& option, const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = parseDecimal(text.data(), end, value);
    // Text left over after the number, as in "12s", leaves ptr short of end. isfinite is needed
    // beside the range tests because a NaN compares false with everything and would pass both.
    if (error != std::errc() || ptr != end || !std::isfinite(value) || value < 0) {
        throw UsageError(option + ": '" + text + "' is not a time in seconds");
    }
    // The limit itself is accepted; the message shows it cut to whole seconds.
    if (value > Script::kMaxSeconds) {
        throw UsageError(option + ": '" + text + "' is past the longest run (" +
                         std::to_string(static_cast<long>(Script::kMaxSeconds)) + " s)");
    }
    return value;
}

uint32_t parseSeed(const std::string& text) {
    uint32_t value = 0;
    const char* end = text.data() + text.size();
    // For an unsigned type from_chars takes no sign and no leading space, so "-1" fails instead of
    // wrapping round, and 4294967296 fails as out of range.
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || ptr != end) {
        throw UsageError("--seed: '" + text + "' is not a number from 0 to 4294967295");
    }
    return value;
}

// A whole number of MiB, at most a TiB (any machine's memory).
uint64_t parseMebibytes(const std::string& option, const std::string& text) {
    // 1024 * 1024 MiB are 2^40 bytes, so a value accepted here still fits in 64 bits when counted
    // in bytes. 0 passes; a caller that has no use for it must refuse it, as --picture-cache-size
    // does.
    constexpr uint64_t kMostMiB = 1024 * 1024;
    uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || ptr != end || value > kMostMiB) {
        throw UsageError(option + ": '" + text + "' is not a whole number of MiB from 0 to " +
                         std::to_string(kMostMiB));
    }
    return value;
}

Options::Shot parseShot(const std::string& text) {
    // The first colon splits, since a time holds none while a file name may: "1.5:a:b.png" is 1.5
    // s and the file "a:b.png". Nothing after the colon, as in "2:", is refused below.
    const auto colon = text.find(':');
    if (colon == std::string::npos || colon + 1 == text.size()) {
        throw UsageError("--shot: '" + text + "' is not T:FILE");
    }
    return {parseSeconds("--shot", text.substr(0, colon)), text.substr(colon + 1)};
}

// DIR or DIR:N; a folder whose name ends in a colon and digits needs the ":N".
Options::Frames parseFrames(const std::string& text) {
    // Starts as the plain DIR form, the whole text as the folder and every frame saved; only a
    // ":N" at the end changes that.
    Options::Frames frames{text, 1};
    const auto colon = text.rfind(':');
    // The last colon counts, and only when nothing but digits follows it: "out:10" is every 10th
    // frame into "out" and "a:b:5" every 5th into "a:b", while "out:" and "a:b" stay folder names
    // as they stand.
    if (colon != std::string::npos && colon + 1 < text.size() &&
        text.find_first_not_of("0123456789", colon + 1) == std::string::npos) {
        const char* end = text.data() + text.size();
        const auto [ptr, error] = std::from_chars(text.data() + colon + 1, end, frames.every);
        // Only digits get this far, so what fails here is a number too large for 64 bits, or 0,
        // which would select no frame.
        if (error != std::errc() || ptr != end || frames.every == 0) {
            throw UsageError("--frames: '" + text + "' needs a whole number of frames from 1 after the colon");
        }
        frames.folder = text.substr(0, colon);
    }
    // Catches both an empty text and ":5", whose folder part is empty.
    if (frames.folder.empty()) {
        throw UsageError("--frames: '" + text + "' names no folder");
    }
    return frames;
}

// A host without a scheme is reached over https; only http, https and file are fetched.
std::string parseHost(const std::string& option, const std::string& text) {
    const auto separator = text.find("://");
    if (separator == std::string::npos) {
        if (text.empty() || text.find_first_of("/ ") != std::string::npos) {
            throw UsageError(option + ": '" + text + "' is not a host or a URL");
        }
        return "https://" + text;
    }
    const std::string scheme = text.substr(0, separator);
    // The comparison is exact, so a scheme in capitals is refused too.
    if (scheme != "http" && scheme != "https" && scheme != "file") {
        throw UsageError(option + ": '" + text + "' is not an http, https or file URL");
    }
    if (separator + 3 == text.size()) {
        throw UsageError(option + ": '" + text + "' names no host");
    }
    return text;
}

// An empty path would name no file: a dump to "" is lost and a folder "" is the working one.
std::string parsePath(const std::string& option, const std::string& text, const char* what) {
    if (text.empty()) {
        throw UsageError(option + " needs " + what + ", not an empty value");
    }
    return text;
}

// One file for two outputs would keep only the one written last; a dump over the script
// would lose the script. Compared as the absolute paths they resolve to, so "x" and "./x",
// or a path through a symlinked folder, are seen to be one.
void checkDistinctFiles(const Options& options) {
    std::vector<std::pair<std::string, std::string>> files;  // option, path
    if (options.scriptFile) files.emplace_back("--script", *options.scriptFile);
    // outputFiles() builds a new vector, so moving its entries out leaves the options untouched.
    for (auto& output : options.outputFiles()) files.push_back(std::move(output));
    // The folder is compared as a path of its own, so a shot saved as "out/a.png" beside --frames
    // out is no clash.
    if (options.frames) files.emplace_back("--frames", options.frames->folder);
    std::vector<std::filesystem::path> resolved;
    for (const auto& [option, path] : files) {
        std::error_code error;
        // weakly_canonical follows links in the part of the path that exists and only tidies the
        // rest, which is needed because an output often does not exist yet. In the working folder
        // /w, "x" and "./x" both become /w/x.
        std::filesystem::path full = std::filesystem::weakly_canonical(std::filesystem::absolute(path), error);
        // When the links cannot be followed, the path is still compared, by its spelling with "."
        // and ".." taken out.
        if (error) full = std::filesystem::absolute(path).lexically_normal();
        if (!full.has_filename()) full = full.parent_path();  // "out/" is the folder "out"
        // Each turn adds one entry to resolved, so resolved[i] belongs to files[i], and a path is
        // compared only with those before it. The two pushes must stay in step or the message
        // would name the wrong option.
        for (size_t i = 0; i < resolved.size(); ++i) {
            if (resolved[i] == full) {
                const std::string& other = files[i].first;
                throw UsageError((other == option ? "two " + option + " options" : other + " and " + option) +
                                 " name one file, " + full.string() + "; each output needs its own");
            }
        }
        resolved.push_back(std::move(full));
    }
}

// WxH in whole pixels; the picture keeps its shape inside whatever size is asked for.
Options::WindowSize parseWindowSize(const std::string& text) {
    constexpr int kLargest = 16384;
    const auto cross = text.find('x');
    Options::WindowSize size;
    const char* const end = text.data() + text.size();
    // A side must use up all its characters. "640x1136" splits at the first "x" into 640 and 1136;
    // "640x1136x2" leaves "x2" unread and is refused. int reads a minus sign, so the lower bound
    // is what refuses "-5" as well as 0.
    const auto readSide = [&](const char* from, const char* to, int& side) {
        const auto [ptr, error] = std::from_chars(from, to, side);
        return error == std::errc() && ptr == to && side >= 1 && side <= kLargest;
    };
    // The npos test has to come first: || stops there, so cross is not used as an offset when
    // there is no "x".
    if (cross == std::string::npos || !readSide(text.data(), text.data() + cross, size.width) ||
        !readSide(text.data() + cross + 1, end, size.height)) {
        throw UsageError("--window-size: '" + text + "' is not WIDTHxHEIGHT in pixels from 1 to " +
                         std::to_string(kLargest));
    }
    return size;
}

// Steps through the arguments one option at a time. After next(), the caller must call value() or
// noValue() for that option: without it an inline value would go unnoticed, and a separate one
// would be read as the next option. The vector is held by reference and must outlive the reader.
class ArgumentReader {
public:
    explicit ArgumentReader(const std::vector<std::string>& arguments) : arguments_(arguments) {}

    bool next() {
        if (index_ >= arguments_.size()) {
            return false;
        }
        const std::string& argument = arguments_[index_++];
        const auto equals = argument.find('=');
        // The first "=" splits, so "--dump=a=b" has the value "a=b". Only names with two dashes
        // are split: "-h=1" stays whole and ends as an unknown option.
        if (argument.starts_with("--") && equals != std::string::npos) {
            name_ = argument.substr(0, equals);
            inlineValue_ = argument.substr(equals + 1);
        } else {
            name_ = argument;
            // Without this, the inline value of an earlier option would be taken for this one's.
            inlineValue_.reset();
        }
        return true;
    }

    const std::string& name() const { return name_; }

    // Call it once per option, since a value in an argument of its own is used up by the call.
    // That argument is taken whatever it looks like: "--dump --stats" names a file "--stats".
    // "--dump=" has an empty value, not a missing one, so refusing it is left to the caller.
    std::string value() {
        if (inlineValue_) {
            return *inlineValue_;
        }
        if (index_ >= arguments_.size()) {
            throw UsageError(name_ + " needs a value");
        }
        return arguments_[index_++];
    }

    // Makes "--headless=no" an error; otherwise it would turn headless on.
    void noValue() const {
        if (inlineValue_) {
            throw UsageError(name_ + " takes no value");
        }
    }

private:
    const std::vector<std::string>& arguments_;
    size_t index_ = 0;
    std::string name_;
    std::optional<std::string> inlineValue_;
};

}  // namespace

// The order is fixed here, whatever the command line's was, and decides which option
// checkDistinctFiles names first in its message.
std::vector<std::pair<std::string, std::string>> Options::outputFiles() const {
    std::vector<std::pair<std::string, std::string>> files;
    if (dumpFile) files.emplace_back("--dump", *dumpFile);
    if (statsFile) files.emplace_back("--stats", *statsFile);
    if (recordFile) files.emplace_back("--record", *recordFile);
    if (frameLogFile) files.emplace_back("--frame-log", *frameLogFile);
    for (const auto& shot : shots) files.emplace_back("--shot", shot.file);
    return files;
}

// A repeated option replaces its earlier value, except --shot, which adds a picture each time.
// --help and --version are only noted and reading goes on, so a bad option beside them still
// throws.
Options Options::parse(const std::vector<std::string>& arguments) {
    Options options;
    ArgumentReader reader(arguments);
    while (reader.next()) {
        // Refers to the reader's own string, which next() replaces but value() leaves alone, so
        // both can be passed in one call below.
        const std::string& name = reader.name();
        if (name == "--headless") {
            reader.noValue();
            options.headless = true;
        } else if (name == "--help" || name == "-h") {
            reader.noValue();
            options.help = true;
        } else if (name == "--version") {
            reader.noValue();
            options.version = true;
        } else if (name == "--data-dir") {
            options.dataDir = parsePath(name, reader.value(), "a folder");
        } else if (name == "--resources") {
            options.resourcesDir = parsePath(name, reader.value(), "a folder");
        } else if (name == "--seed") {
            options.seed = parseSeed(reader.value());
        } else if (name == "--script") {
            options.scriptFile = parsePath(name, reader.value(), "a file");
        } else if (name == "--until") {
            options.until = parseSeconds(name, reader.value());
        } else if (name == "--dump") {
            options.dumpFile = parsePath(name, reader.value(), "a file");
        } else if (name == "--shot") {
            options.shots.push_back(parseShot(reader.value()));
        } else if (name == "--frames") {
            options.frames = parseFrames(reader.value());
        } else if (name == "--draw-every-frame") {
            reader.noValue();
            options.drawEveryFrame = true;
        } else if (name == "--touch-areas") {
            reader.noValue();
            options.touchAreas = true;
        } else if (name == "--record") {
            options.recordFile = parsePath(name, reader.value(), "a file");
        } else if (name == "--frame-log") {
            options.frameLogFile = parsePath(name, reader.value(), "a file");
        } else if (name == "--config-host") {
            options.configHost = parseHost(name, reader.value());
        } else if (name == "--no-config-fallback-write") {
            reader.noValue();
            options.noConfigFallbackWrite = true;
        } else if (name == "--ad-host") {
            options.adHost = parseHost(name, reader.value());
        } else if (name == "--video-ads") {
            // Kept in a variable because a second call of value() could take the next argument.
            const std::string value = reader.value();
            if (value != "available" && value != "unavailable") {
                throw UsageError("--video-ads: '" + value + "' is neither available nor unavailable");
            }
            options.videoAdsAvailable = value == "available";
        } else if (name == "--picture-cache") {
            options.pictureCacheDir = reader.value();
            if (options.pictureCacheDir->empty()) throw UsageError("--picture-cache names no folder");
        } else if (name == "--no-picture-cache") {
            reader.noValue();
            options.noPictureCache = true;
        } else if (name == "--picture-cache-size") {
            options.pictureCacheMiB = parseMebibytes(name, reader.value());
            // A cache that may keep nothing is --no-picture-cache.
            if (*options.pictureCacheMiB == 0)
                throw UsageError("--picture-cache-size: 0 MiB keeps nothing; use --no-picture-cache");
        } else if (name == "--texture-budget") {
            // 0 is accepted here, unlike for --picture-cache-size.
            options.textureBudgetMiB = parseMebibytes(name, reader.value());
        } else if (name == "--stats") {
            options.statsFile = parsePath(name, reader.value(), "a file");
        } else if (name == "--fullscreen") {
            reader.noValue();
            options.fullscreen = true;
        } else if (name == "--window-size") {
            options.windowSize = parseWindowSize(reader.value());
        } else {
            throw UsageError("unknown option '" + name + "' (see --help)");
        }
    }
    // Tested after the loop so that "--record x --headless" and "--headless --record x" fail
    // alike.
    if (options.headless && options.recordFile) {
        throw UsageError("--record writes the player's input and needs the window, not --headless");
    }
    if (options.headless && options.frameLogFile) {
        throw UsageError("--frame-log times the window's frames and needs the window, not --headless");
    }
    // A window size counts by being given at all, whatever its numbers. With both options present
    // the message names --fullscreen.
    if (options.headless && (options.fullscreen || options.windowSize)) {
        throw UsageError(std::string(options.fullscreen ? "--fullscreen" : "--window-size") +
                         " shapes the window and needs it, not --headless");
    }
    if (options.pictureCacheDir && options.noPictureCache) {
        throw UsageError("--picture-cache and --no-picture-cache contradict each other");
    }
    if (options.pictureCacheMiB && options.noPictureCache) {
        throw UsageError("--picture-cache-size and --no-picture-cache contradict each other");
    }
    // Needs the complete set of options, and runs after the checks above so that a contradiction
    // between options is reported before a path clash.
    checkDistinctFiles(options);
    return options;
}

// The text is a literal and stays valid for the whole run. Its limits are written out by hand and
// must follow the code: 4294967295 in parseSeed, 1048576 in parseMebibytes and 16384 in
// parseWindowSize.
const char* Options::usage() {
    return R"(Usage: tavrel [OPTIONS]

Without options tavrel opens the game in a window, with sound.

  --headless          run without window or sound device, at fixed 1/60 s steps, as fast
                      as the machine allows
  --data-dir DIR      where the saved record and the Java-side records live
                      (default $XDG_DATA_HOME/tavrel, or ~/.local/share/tavrel)
  --resources DIR     the game's content folder (default: found next to the program)
  --seed N            seed of the shared random engine (0 to 4294967295)
  --script FILE       play an automation script (see docs/AUTOMATION.md)
  --until SECONDS     stop at this virtual time
  --dump FILE         write the game's state as JSON when the run ends
  --shot T:FILE       save a PNG of the frame at virtual time T (repeatable)
  --frames DIR[:N]    save every Nth frame (default every one) as DIR/frame-000000.png ...
  --draw-every-frame  headless: draw every frame, not only those a picture is taken of
                      (the same pictures and dump, only slower)
  --touch-areas       draw the outline and name of every area the screens test touches
                      against, on screen and in shots (a debug view; the dump is unchanged)
  --record FILE       in the window: write the player's input as a script
  --frame-log FILE    in the window: write one line per frame with the milliseconds it
                      kept the program busy and the screen it showed
  --config-host URL   where the configuration document is fetched from: an http,
                      https or file URL, or a bare host (https); the game asks for
                      URL/tavrel/json/android.json (default: the bundled document)
  --no-config-fallback-write
                      apply the downloaded configuration document without storing it
                      as the copy a later start uses when its download fails
  --ad-host URL       where the ad pages come from, in the same form as --config-host
                      (default: the content folder, which holds no pages)
  --video-ads available|unavailable
                      whether the hint popup's video ad can be watched (default
                      unavailable: the popup offers no video button)
  --picture-cache DIR keep decoded pictures in DIR, so later launches skip decoding
                      (default $XDG_CACHE_HOME/tavrel, or ~/.cache/tavrel)
  --no-picture-cache  decode every picture, keep none on disk
  --picture-cache-size MIB
                      the most the picture cache keeps on disk, every content version
                      together; past it the least recently used pictures go (1 to
                      1048576, default 48)
  --texture-budget MIB
                      texture memory past which pictures not being drawn are let go
                      and decoded again when next drawn (default 64)
  --stats FILE        write the run's texture memory and picture figures as JSON at its end
  --fullscreen        in the window: start on the whole screen (F11 or Alt+Enter switches
                      back and forth at any time)
  --window-size WxH   in the window: its size in pixels, 1 to 16384 each way (default: as
                      large as fits the screen at 640:1136); the picture keeps its shape,
                      with black bars where the window's shape differs
  --help, -h          show this text
  --version           show the version

An option's value may also follow it after "=" (--seed=7).

Exit codes: 0 normal end, 1 the window or the game could not start, 2 bad arguments,
content or data folder, an output that cannot be written (seen before the run starts), or a
bad script line, 3 a script's wait (@scene, @node, @gone) timed out, 4 an output (--dump,
--shot, --frames, --stats, --frame-log, --record, a script's shot or dump) could not be
written or was cut short during the run, which still goes on to its end.
)";
}

}  // namespace tavrel
