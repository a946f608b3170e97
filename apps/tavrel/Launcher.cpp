/*
 * Takes one session of the game from the command line to its exit code. run() reads the options
 * and the script, prepare() settles the process-wide state the game starts from, and runHeadless()
 * or runWindow() creates the application and a platform for it. Both hand these to drive(), which
 * steps frames until the platform or the automation driver ends the run. The order matters: the
 * dump built in drive() uses the bridge made in prepare() and the tracker made in installMusic().
 * Handlers that refer to a platform are cleared before that platform is destroyed.
 */
#include "Launcher.h"

#include "AutomationDriver.h"
#include "ClassName.h"
#include "ContentVersion.h"
#include "DataPaths.h"
#include "DumpSections.h"
#include "FrameLog.h"
#include "InputRecorder.h"
#include "MusicLoopTracker.h"
#include "OutputFile.h"
#include "ProcessMemory.h"
#include "QuitQuestion.h"
#include "RunStats.h"
#include "StateDump.h"
#include "WindowAlert.h"

#include "DesktopAdSdkBridge.h"
#include "DesktopJavaBridge.h"

#include "AdSettings.h"
#include "app/AdManager.h"
#include "app/AdWebView.h"
#include "app/jsonManager.h"
#include "shell/AppDelegate.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/VirtualAudioBackend.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/DecodedPictureCache.h"
#include "engine/render/TextureCache.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Random.h"
#include "engine/services/UserDefault.h"
#include "engine/ui/BackKey.h"
#include "engine/ui/TouchAreaOverlay.h"
#include "headless/HeadlessPlatform.h"
#include "sdl/SdlMixerAudioBackend.h"
#include "sdl/SdlPlatform.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string_view>

namespace tavrel {

namespace {

// The game's own outline font, which every build installs; it writes the areas' names.
constexpr const char* kOverlayFont = "FOT-KurokaneStd-EB.ttf";
// The app icon of the content, the size window managers show in title bars and switchers.
constexpr const char* kWindowIcon = "icons/tavrel-64.png";

// Goes to standard error, so standard output carries the help or version text alone.
void complain(const std::string& message) { std::cerr << "tavrel: " << message << "\n"; }

// Debug lines, which a device's log keeps apart and a run's output leaves out unless
// TAVREL_DEBUG is set.
bool debugLines() {
    const char* wanted = std::getenv("TAVREL_DEBUG");
    // Unset, empty and exactly "0" mean off; other text, even "false" or "00", turns the lines on.
    // The null test comes first because the later ones read the text.
    return wanted && *wanted && std::string_view(wanted) != "0";
}

// The platform's start hook, as on a device: one debug line under the tag "main" naming
// itself, then the game's application object.
std::unique_ptr<AppDelegate> startApplication() {
    if (debugLines()) engine::log("main: startApplication");
    return std::make_unique<AppDelegate>();
}

ScriptTarget::TouchPhase scriptPhase(engine::TouchPhase phase) {
    switch (phase) {
    case engine::TouchPhase::BEGAN: return ScriptTarget::TouchPhase::Began;
    case engine::TouchPhase::MOVED: return ScriptTarget::TouchPhase::Moved;
    case engine::TouchPhase::ENDED: return ScriptTarget::TouchPhase::Ended;
    case engine::TouchPhase::CANCELLED: return ScriptTarget::TouchPhase::Cancelled;
    }
    // Reached only by a value that is none of the four phases; it is recorded as a cancel.
    return ScriptTarget::TouchPhase::Cancelled;
}

// Turns one window event into script lines. The touches of an event share its phase and time, so
// two fingers moving together give two "move" lines with the same stamp, told apart by their ids.
void record(InputRecorder& recorder, const platform::WindowInput& input) {
    using Kind = platform::WindowInput::Kind;
    switch (input.kind) {
    case Kind::Touches:
        for (const auto& touch : input.touches) {
            recorder.touch(input.time, scriptPhase(input.phase), touch.id, touch.location.x, touch.location.y);
        }
        break;
    case Kind::Acceleration:
        recorder.acceleration(input.time, input.acceleration.x, input.acceleration.y, input.acceleration.z);
        break;
    case Kind::Key:
        // The script language has one key, the back key: a press and its release make one
        // "back". Enter (a dialog's first button) has no line; a tap on the button does.
        if (input.key == engine::KeyCode::KEY_BACK && input.pressed) {
            recorder.backKey(input.time);
        }
        break;
    case Kind::Background: recorder.background(input.time); break;
    case Kind::Foreground: recorder.foreground(input.time); break;
    }
}

}  // namespace

// Returns 2 for faults found before the game starts: a bad option, a bad script or a failed
// prepare(). Later codes come from the headless or window run.
int Launcher::run(const std::vector<std::string>& arguments) {
    try {
        options_ = Options::parse(arguments);
    } catch (const UsageError& error) {
        complain(error.what());
        return kExitUsage;
    }
    // Help wins over version when both are given, and both return before the data folder is
    // created.
    if (options_.help) {
        std::cout << Options::usage();
        return kExitOk;
    }
    if (options_.version) {
        std::cout << "tavrel " << TAVREL_VERSION << "\n";
        return kExitOk;
    }
    // Loaded ahead of prepare(), so a faulty script ends the run before a folder is made or a
    // bridge installed.
    if (options_.scriptFile) {
        try {
            script_ = Script::load(*options_.scriptFile);
        } catch (const ScriptError& error) {
            // A fault of the file itself already names it.
            complain(error.lineNumber > 0 ? *options_.scriptFile + ": " + error.what() : error.what());
            return kExitUsage;
        }
    }
    if (!prepare()) {
        return kExitUsage;
    }
    const int code = options_.headless ? runHeadless() : runWindow();
    // By now the application and the platform, locals of the function that ran them, are
    // destroyed, so neither can still call the bridges or the store removed here.
    java::JavaBridge::install(nullptr);
    java::AdSdkBridge::install(nullptr);
    engine::UserDefault::destroyInstance();
    return code;
}

// The checks that can refuse a run come first. From setStoragePath() on nothing returns false, so
// a refused start leaves no bridge installed, and run() can return at once without its cleanup.
bool Launcher::prepare() {
    const std::filesystem::path dataDir =
        options_.dataDir ? std::filesystem::path(*options_.dataDir) : DataPaths::defaultDataDir();
    std::error_code error;
    // A folder that already exists is no error. The test below also refuses a path that did not
    // end up as a folder.
    std::filesystem::create_directories(dataDir, error);
    if (error || !std::filesystem::is_directory(dataDir)) {
        complain("cannot use the data folder " + dataDir.string());
        return false;
    }
    const auto resources = DataPaths::findResources(options_.resourcesDir);
    if (!resources) {
        complain(options_.resourcesDir ? "no resources folder " + *options_.resourcesDir
                                       : "the game's content was not found; pass --resources DIR");
        return false;
    }
    if (const auto missing = DataPaths::missingContent(*resources); !missing.empty()) {
        complain(resources->string() + " is not the game's content: it lacks " + missing);
        return false;
    }
    // Checked before the game starts, so a mistyped path is told now and not after a long run.
    if (!outputsCanBeWritten()) return false;
    engine::UserDefault::setStoragePath(DataPaths::storeFile(dataDir).string());
    bridge_ = std::make_shared<java::DesktopJavaBridge>(DataPaths::javaRecordsFile(dataDir));
    bridge_->setVideoAdsAvailable(options_.videoAdsAvailable);
    // The desktop's and the page's Java side reaches no ad network: no offer wall, and a
    // video ad only when one is made available.
    AdManager::getInstance()->setPlatformAds({.offerWalls = false, .videoAds = options_.videoAdsAvailable});
    java::JavaBridge::install(bridge_);
    java::AdSdkBridge::install(std::make_shared<java::DesktopAdSdkBridge>());
    const AdSettings::Result ads = AdSettings::load(AdSettings::fileIn(dataDir));
    // A fault in the ad settings is told but does not stop the start; the identifiers that came
    // back are passed on either way.
    if (!ads.error.empty()) complain(ads.error + "; the interstitials stay off");
    AdUtils::setIdentifiers(ads.identifiers);
    // Without a host the ad pages are looked for in the content folder, which has none.
    AdWebView::setAdHost(options_.adHost ? *options_.adHost
                                         : "file://" + std::filesystem::absolute(*resources).string());
    // The closing slash is needed because the root is used as a plain prefix: runWindow() joins
    // the icon's name straight to it, giving "content/" + "icons/tavrel-64.png".
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(resources->string() + "/");
    if (options_.touchAreas)
        engine::Director::getInstance()->setDebugOverlay(engine::TouchAreaOverlay::create(kOverlayFont));
    if (options_.textureBudgetMiB) {
        // The cast comes before the shift, so the multiplication by 1048576 is done in size_t: 64
        // MiB becomes 67108864 bytes.
        engine::TextureCache::getInstance()->setResidentBudget(std::size_t(*options_.textureBudgetMiB) << 20);
    }
    preparePictureCache(*resources);
    // Without a host the title reads the bundled document from the content folder.
    if (options_.configHost) jsonManager::shareJsonManager()->setConfigurationHost(*options_.configHost);
    jsonManager::shareJsonManager()->setKeepsDownloadedDocument(!options_.noConfigFallbackWrite);
    // A played game differs from one start to the next; a headless run is repeatable.
    const uint32_t seed = options_.seed       ? *options_.seed
                          : options_.headless ? engine::Random::DEFAULT_SEED
                                              : std::random_device{}();
    // An explicit seed wins in both modes. Seeding happens before the application object exists,
    // so what the game draws from this generator follows from the seed.
    engine::Random::getInstance().seed(seed);
    return true;
}

void Launcher::preparePictureCache(const std::filesystem::path& resources) {
    engine::DecodedPictureCache* cache = engine::DecodedPictureCache::getInstance();
    // Wins over the size and folder options, which are then not looked at; the content's version
    // is not worked out either.
    if (options_.noPictureCache) {
        cache->setFolder("");
        return;
    }
    // The limit is set before the folder, so the bound is already in place when the folder comes
    // into use. A limit of 256 MiB is passed as 268435456 bytes.
    cache->setSizeLimit(options_.pictureCacheMiB ? *options_.pictureCacheMiB << 20
                                                 : engine::DecodedPictureCache::kDefaultSizeLimit);
    cache->setFolder(options_.pictureCacheDir.value_or(engine::DecodedPictureCache::defaultFolder()),
                     ContentVersion::of(resources));
}

// Stops at the first problem, so one message is printed even when several outputs would fail. A
// file that fails later, during the run, shows up as kExitOutputLost instead.
bool Launcher::outputsCanBeWritten() const {
    for (const auto& [option, path] : options_.outputFiles()) {
        if (const std::string problem = OutputFile::problemWithFile(path); !problem.empty()) {
            complain(option + ": cannot write " + path + ": " + problem);
            return false;
        }
    }
    // Tested apart from the list above because the frames go into a folder, which needs a
    // different check from a single file.
    if (options_.frames) {
        const std::string& folder = options_.frames->folder;
        if (const std::string problem = OutputFile::problemWithFolder(folder); !problem.empty()) {
            complain("--frames: cannot write into " + folder + ": " + problem);
            return false;
        }
    }
    return true;
}

// Frame and time are handed over as functions, so they can be read when a dump is taken and not
// just now. The bridge is dereferenced here, so prepare() must have succeeded.
void Launcher::buildDump(StateDump& dump, std::function<long()> frame, std::function<double()> time) {
    addEngineSections(dump, {std::move(frame), std::move(time)}, music_);
    addJavaSections(dump, *bridge_);
    addGameSections(dump);
}

// Needs the music tracker installed already, since the dump takes the pointer as it stands. The
// dump is declared before the driver and so outlives it.
int Launcher::drive(platform::Platform& platform, engine::Application& app, bool endAfterScript) {
    StateDump dump;
    buildDump(
        dump, [&platform] { return static_cast<long>(platform.getFrameCount()); },
        [&platform] { return platform.getTime(); });
    AutomationDriver driver(
        {script_, options_.until, options_.shots, options_.dumpFile, options_.frames, endAfterScript}, platform, dump,
        *bridge_);
    // Set before the launch, so the back key has its answer from the first frame. The default
    // handler holds a reference to the platform, which is why both ways out of this function clear
    // it.
    engine::ui::BackKey::setLeaveHandler(leave_ ? leave_ : [&platform] { QuitQuestion::ask(platform); });
    if (!platform.launch(app)) {
        engine::ui::BackKey::setLeaveHandler(nullptr);
        complain("the game could not start");
        return kExitFailed;
    }
    // The driver acts before each step and can end the run there, in which case no further frame
    // is stepped. Once the platform has finished, the driver is not asked again.
    while (!platform.isFinished() && driver.beforeFrame()) {
        platform.step();
        if (betweenFrames_) betweenFrames_();
    }
    engine::ui::BackKey::setLeaveHandler(nullptr);
    // Called however the loop ended, also when the player closed the window; its code is the base
    // for the result.
    int code = driver.finish();
    const bool statsLost = options_.statsFile && !RunStats::write(*options_.statsFile);
    // Only a clean 0 becomes 4. A script's timeout stays 3 even when the statistics were lost too.
    if (code == kExitOk && (driver.lostOutput() || statsLost)) {
        code = kExitOutputLost;
    }
    return code;
}

int Launcher::runHeadless() {
    // Declared before the platform, so it is destroyed after it and the platform never holds an
    // application that is gone.
    const auto app = startApplication();
    platform::HeadlessPlatform platform;
    if (!platform.isReady()) {
        complain("the headless renderer could not start");
        return kExitFailed;
    }
    // Only the frames pictures are taken of are drawn, unless asked otherwise.
    platform.setDrawEveryFrame(options_.drawEveryFrame);
    installMusic(std::make_unique<engine::VirtualAudioBackend>());
    // The last argument ends the run with the script, as nobody is there to go on playing;
    // runWindow() passes false.
    const int code = drive(platform, *app, true);
    removeMusic();
    return code;
}

void Launcher::installMusic(std::unique_ptr<engine::AudioBackend> output) {
    auto tracker = std::make_unique<MusicLoopTracker>(std::move(output));
    // The plain pointer is taken before ownership moves to the audio engine. It is for reading
    // only and is good until the backend is replaced.
    music_ = tracker.get();
    engine::AudioEngine::getInstance()->setBackend(std::move(tracker));
}

void Launcher::removeMusic() {
    engine::AudioEngine::getInstance()->setBackend(nullptr);
    // Cleared together with the backend, so no later dump can follow a pointer to a tracker the
    // engine has let go.
    music_ = nullptr;
}

int Launcher::runWindow() {
    handLargeBlocksBackWhenFreed();
    // The recorder and the frame log are opened before the window, so a bad path returns 2 without
    // one appearing. They are also declared before it, and so outlive the hooks that use them by
    // reference.
    std::unique_ptr<InputRecorder> recorder;
    if (options_.recordFile) {
        recorder = std::make_unique<InputRecorder>(*options_.recordFile);
        if (!recorder->ok()) {
            complain("--record: cannot write " + recorder->failure());
            return kExitUsage;
        }
    }
    std::unique_ptr<FrameLog> frameLog;
    if (options_.frameLogFile) {
        frameLog = std::make_unique<FrameLog>(*options_.frameLogFile);
        if (!frameLog->ok()) {
            complain("--frame-log: cannot write " + frameLog->failure());
            return kExitUsage;
        }
    }
    const auto app = startApplication();
    platform::WindowConfig config;
    config.sound = false;  // installed below, behind the loop tracker
    // The window's idle cores decode pictures before the screens need them.
    engine::TextureCache::getInstance()->setDecodeAhead(true);
    // The command line's size wins over setWindowSize(). With neither, both values stay 0, which
    // leaves the size to the platform.
    config.width = options_.windowSize ? options_.windowSize->width : windowWidth_;
    config.height = options_.windowSize ? options_.windowSize->height : windowHeight_;
    platform::SdlPlatform window(config);
    if (!window.isReady()) {
        complain("no window could be opened (is a display available?); --headless runs without one");
        return kExitFailed;
    }
    window.setIcon(engine::FileUtils::getInstance()->getDefaultResourceRootPath() + kWindowIcon);
    window.setFullscreen(options_.fullscreen);
    if (recorder) {
        window.setInputHook([&recorder](const platform::WindowInput& input) { record(*recorder, input); });
    }
    if (frameLog) {
        window.setFrameDoneHook([&frameLog](uint64_t frame, double time, double busySeconds) {
            // There may be no running scene, and the frame is then logged with an empty screen
            // name.
            const engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
            frameLog->frame(frame, time, busySeconds, scene ? screenClassOf(*scene) : std::string());
        });
    }
    std::string noSound;
    std::unique_ptr<engine::AudioBackend> speakers = platform::SdlMixerAudioBackend::create(noSound);
    if (!speakers) complain("no sound device could be opened (" + noSound + "); the game plays silently");
    // Without a device the virtual backend takes the place of the speakers, so the tracker still
    // has a backend to pass calls to and the dump still has its music.
    installMusic(speakers ? std::move(speakers) : std::make_unique<engine::VirtualAudioBackend>());
    bridge_->setAlertPresenter([this, &window](const java::DesktopJavaBridge::Alert& alert) {
        showAlertInWindow(window.getWindow(), *bridge_, alert);
    });
    if (shareSheet_) {
        bridge_->setSharePresenter([this](const java::DesktopJavaBridge::Share& share) {
            // A share without a picture keeps an empty path; otherwise the content name is
            // resolved to a full path for the sheet.
            const std::string image =
                share.image.empty() ? "" : engine::FileUtils::getInstance()->fullPathForFilename(share.image);
            shareSheet_(share.text, share.url, image);
        });
    }
    int code = drive(window, *app, false);
    // Each told as it failed; the run went on to its end.
    if (code == kExitOk && ((recorder && !recorder->ok()) || (frameLog && !frameLog->ok()))) code = kExitOutputLost;
    // The bridge belongs to the launcher and outlives this function, while the alert presenter
    // refers to the local window, so the presenters must go before the return.
    bridge_->setSharePresenter(nullptr);
    bridge_->setAlertPresenter(nullptr);
    removeMusic();
    return code;
}

}  // namespace tavrel
