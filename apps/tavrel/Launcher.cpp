#include "Launcher.h"

#include "AutomationDriver.h"
#include "DataPaths.h"
#include "DumpSections.h"
#include "HeadlessDriverPlatform.h"
#include "MusicLoopTracker.h"
#include "StateDump.h"

#include "DesktopJavaBridge.h"

#include "AppDelegate.h"

#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"
#include "engine/Random.h"
#include "engine/UserDefault.h"
#include "engine/VirtualAudioBackend.h"
#include "headless/HeadlessPlatform.h"

#include <filesystem>
#include <iostream>
#include <random>

namespace tavrel {

namespace {

void complain(const std::string& message) {
    std::cerr << "tavrel: " << message << "\n";
}

}  // namespace

int Launcher::run(const std::vector<std::string>& arguments) {
    try {
        options_ = Options::parse(arguments);
    } catch (const UsageError& error) {
        complain(error.what());
        return kExitUsage;
    }
    if (options_.help) {
        std::cout << Options::usage();
        return kExitOk;
    }
    if (options_.version) {
        std::cout << "tavrel " << TAVREL_VERSION << "\n";
        return kExitOk;
    }
    if (options_.scriptFile) {
        try {
            script_ = Script::load(*options_.scriptFile);
        } catch (const ScriptError& error) {
            complain(*options_.scriptFile + ": " + error.what());
            return kExitUsage;
        }
    }
    if (!prepare()) {
        return kExitUsage;
    }
    const int code = options_.headless ? runHeadless() : runWindow();
    java::JavaBridge::install(nullptr);
    engine::UserDefault::destroyInstance();
    return code;
}

bool Launcher::prepare() {
    const std::filesystem::path dataDir =
        options_.dataDir ? std::filesystem::path(*options_.dataDir) : DataPaths::defaultDataDir();
    std::error_code error;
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
    engine::UserDefault::setStoragePath(DataPaths::storeFile(dataDir).string());
    bridge_ = std::make_shared<java::DesktopJavaBridge>(DataPaths::javaRecordsFile(dataDir));
    java::JavaBridge::install(bridge_);
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(resources->string() + "/");
    // A played game differs from one start to the next; a headless run is repeatable.
    const uint32_t seed = options_.seed ? *options_.seed
                          : options_.headless ? engine::Random::DEFAULT_SEED
                                              : std::random_device{}();
    engine::Random::getInstance().seed(seed);
    return true;
}

void Launcher::buildDump(StateDump& dump, std::function<long()> frame,
                         std::function<double()> time) {
    addEngineSections(dump, {std::move(frame), std::move(time)}, music_);
    addJavaSections(dump, *bridge_);
    addGameSections(dump);
}

int Launcher::runHeadless() {
    AppDelegate app;
    platform::HeadlessPlatform platform;
    if (!platform.isReady()) {
        complain("the headless renderer could not start");
        return kExitFailed;
    }
    auto tracker = std::make_unique<MusicLoopTracker>(std::make_unique<engine::VirtualAudioBackend>());
    music_ = tracker.get();
    engine::AudioEngine::getInstance()->setBackend(std::move(tracker));

    StateDump dump;
    buildDump(dump, [&platform] { return static_cast<long>(platform.getFrameCount()); },
              [&platform] { return platform.getTime(); });
    HeadlessDriverPlatform driverPlatform(platform);
    AutomationDriver driver({script_, options_.until, options_.shots, options_.dumpFile, true},
                            driverPlatform, dump, *bridge_);
    if (!platform.launch(app)) {
        complain("the game could not start");
        return kExitFailed;
    }
    while (!platform.isFinished() && driver.beforeFrame()) {
        platform.step();
    }
    const int code = driver.finish();
    engine::AudioEngine::getInstance()->setBackend(nullptr);
    music_ = nullptr;
    return code;
}

int Launcher::runWindow() {
    complain("this build has no window; run with --headless");
    return kExitFailed;
}

}  // namespace tavrel
